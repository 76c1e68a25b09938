/*
 * Connects the program to its database at start-up. Connection values are read from KV.ini in the
 * program folder; when AutoLogon is 1 and the values are complete, a direct connection is tried
 * first. Otherwise, or after that fails, a log-in screen is shown again and again until a
 * connection succeeds or the user cancels. The screen is the one set with ZetLoginScherm, or else
 * a TFLogin dialog wrapped in TFLoginScherm, and TLoginInvoer carries the values into it and back.
 * Recent database names and the last user are kept as user settings, and a demo database is copied
 * into the local application data folder and offered when no recent list exists.
 */
#include "ULogin.h"

#include "IBDBnameUtils.h"
#include "Inlogwaarden.h"
#include "KVRegistry.h"
#include "fb/Attachment.h"
#include "fb/FbError.h"
#include "system/DelimitedText.h"
#include "system/Dialogs.h"
#include "system/FileCopy.h"
#include "system/Folders.h"
#include "system/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <exception>
#include <memory>
#include <utility>

namespace {

const QString kSectie = QStringLiteral("Firebird");
const QString kStandaardGebruiker = QStringLiteral("SYSDBA");
// The database server's well-known default administrator password. It is the
// default of the settings file's Password key and nothing else: an
// installation that changed it names its own in KV.ini.
const QString kStandaardWachtwoord = QStringLiteral("quillbark");
// The keys of the user settings that hold the recent database list and the last user name.
const QString kRecenteBestanden = QStringLiteral("Kervamo database");
const QString kLaatsteGebruiker = QStringLiteral("Kervamo gebruiker");
constexpr qsizetype kMaxLijstLengte = 2040;

// Set through ZetLoginScherm; while it is null, MaakVerbinding creates its own TFLoginScherm for
// each log-in.
TLoginScherm* g_scherm = nullptr; // not owned

// The program's own log-in screen: one TFLogin for the whole log-in.
class TFLoginScherm final : public TLoginScherm {
public:
    // The dialog is made on the first call and kept for the retries of one log-in. Lees runs after
    // a cancel as well, so `invoer` always holds what was typed last; the result is true only for
    // Accept.
    bool Toon(TLoginInvoer& invoer) override {
        if (!FLogin_) {
            FLogin_ = std::make_unique<TFLogin>();
        }
        FLogin_->Vul(invoer);
        const bool ok = FLogin_->exec() == QDialog::Accepted;
        FLogin_->Lees(invoer);
        return ok;
    }

private:
    std::unique_ptr<TFLogin> FLogin_;
};

// A name this system cannot reach at all (a Windows-only form) is reported
// like a refused connection, with the reason as the error text.
struct TOnbereikbaar : std::exception {
    explicit TOnbereikbaar(QString reden)
        : Reden(std::move(reden)) {}
    const char* what() const noexcept override { return "onbereikbare databasenaam"; }
    QString Reden;
};

// Server errors give their message and unreachable names their reason; any other exception gives
// its what() text in the local 8-bit encoding.
QString Foutmelding(const std::exception& e) {
    if (const auto* fout = dynamic_cast<const fb::Error*>(&e)) {
        return fout->message();
    }
    if (const auto* fout = dynamic_cast<const TOnbereikbaar*>(&e)) {
        return fout->Reden;
    }
    return QString::fromLocal8Bit(e.what());
}

// Composes the connection string of `naam` and opens the connection with the
// four connection values. Throws what the connection throws.
void Verbind(fb::Attachment& verbinding, const QString& naam, const QString& gebruiker,
             const QString& wachtwoord, const QString& rol, QString& server, std::uint8_t& protocol,
             QString& verbindingsnaam) {
    QString reden;
    // MaakDatabasenaam fills `server` and `protocol` and sets `reden` when the name cannot be
    // reached. `verbindingsnaam` is assigned before the throw, so the caller's message can show
    // the composed name.
    verbindingsnaam = MaakDatabasenaam(naam, server, protocol, NaamNamedPipe, &reden);
    if (!reden.isEmpty()) {
        throw TOnbereikbaar(reden);
    }
    fb::ConnectParams params;
    params.database = verbindingsnaam;
    params.user = gebruiker;
    params.password = wachtwoord;
    params.role = rol;
    // Every connection uses the WIN1252 character set and SQL dialect 3.
    params.charset = QStringLiteral("WIN1252");
    params.dialect = 3;
    verbinding.connect(params);
}

// An empty name gives an empty folder instead of the "." that QFileInfo would give.
QString MapVan(const QString& naam) {
    return naam.isEmpty() ? QString() : QFileInfo(naam).path();
}

} // namespace

// The screen is not owned and must outlive every later MaakVerbinding call; passing null brings
// back the built-in dialog.
void ZetLoginScherm(TLoginScherm* scherm) {
    g_scherm = scherm;
}

// Only CSIDL_LOCAL_APPDATA is mapped; any other id gives an empty string.
QString SpecialeMap(int map) {
    if (map == CSIDL_LOCAL_APPDATA) {
        return sys::specialFolder(sys::SpecialFolder::LocalAppData);
    }
    return {};
}

// The KV folder is created and the demo database copied before the stored list is checked, so this
// also happens when a recent list exists. The demo is offered only when no list is stored and the
// copy exists.
QString StandaardDatabestanden() {
    const QString gebruikersmap = SpecialeMap(CSIDL_LOCAL_APPDATA);
    const QString map = gebruikersmap + QStringLiteral("/KV");
    const QString demo = map + QStringLiteral("/Demo_KV.KDB");
    bool mapBestaat = false;
    if (!gebruikersmap.isEmpty()) {
        mapBestaat = QDir().mkpath(map);
        if (mapBestaat && !QFileInfo::exists(demo)) {
            // A demo database that cannot be copied is simply not offered.
            sys::copyFile(sys::programFolder() + QStringLiteral("/DEMODATA/Demo_KV.kdb"), demo,
                          sys::CopyMode::KeepExisting);
        }
    }
    const QString lijst = LeesGebruikersinstelling(kRecenteBestanden, QString());
    if (!lijst.isEmpty()) {
        return lijst;
    }
    if (mapBestaat && QFileInfo::exists(demo)) {
        return sys::toDelimitedText({demo});
    }
    return {};
}

void WerkRecenteBestandenBij(QStringList& lijst, const QString& naam) {
    sys::addRecentEntry(lijst, naam, kMaxLijstLengte);
}

// The Password key is used only when User is the default administrator, compared without case; for
// any other user, and for an empty Password, the built-in default is returned.
QString SysdbaWachtwoord() {
    const sys::IniFile ini(sys::programFolder() + QStringLiteral("/KV.ini"));
    const QString gebruiker = ini.readString(kSectie, QStringLiteral("User"), kStandaardGebruiker);
    if (gebruiker.compare(kStandaardGebruiker, Qt::CaseInsensitive) != 0) {
        return kStandaardWachtwoord;
    }
    const QString wachtwoord = ini.readString(kSectie, QStringLiteral("Password"), QString());
    return wachtwoord.isEmpty() ? kStandaardWachtwoord : wachtwoord;
}

void DatabaseInfoNaam(const fb::Attachment& verbinding, QString& server, QString& bestand) {
    const fb::DatabaseInfo info = verbinding.info();
    server = info.site;
    bestand = info.fileName;
}

bool MaakVerbinding(fb::Attachment& verbinding, QString& server, QString& databasebestand,
                    QString& gebruikersnaam, QString& wachtwoord, QString& rol,
                    std::uint8_t& protocol) {
    // Any earlier connection is closed first, so a failed automatic log-on or a cancelled screen
    // leaves none open.
    databasebestand.clear();
    gebruikersnaam.clear();
    wachtwoord.clear();
    verbinding.disconnect();

    // A missing KV.ini reads as one without keys: the defaults, no automatic log-on.
    const sys::IniFile ini(sys::programFolder() + QStringLiteral("/KV.ini"));
    server = ini.readString(kSectie, QStringLiteral("Server"), QString());
    gebruikersnaam = ini.readString(kSectie, QStringLiteral("User"), kStandaardGebruiker);
    wachtwoord = ini.readString(kSectie, QStringLiteral("Password"), kStandaardWachtwoord);
    rol = ini.readString(kSectie, QStringLiteral("Role"), QString());
    // These globals keep their settings-file values after the call; missing keys read as 0.
    Gebruikersnummer = ini.readInteger(kSectie, QStringLiteral("Gebruikersnummer"), 0);
    databasebestand = ini.readString(kSectie, QStringLiteral("Database"), QString());
    AutoLogon = ini.readInteger(kSectie, QStringLiteral("AutoLogon"), 0);
    LogonComplete = ini.readInteger(kSectie, QStringLiteral("LogonComplete"), 0);

    // Password defaults to the built-in one, so only an empty Password key blocks the automatic
    // log-on here.
    if (AutoLogon == 1 && !databasebestand.isEmpty() && !gebruikersnaam.isEmpty() &&
        !wachtwoord.isEmpty()) {
        QString verbindingsnaam;
        try {
            Verbind(verbinding, databasebestand, gebruikersnaam, wachtwoord, rol, server, protocol,
                    verbindingsnaam);
            return true;
        } catch (const std::exception& e) {
            // AutoLogon is set back to 0 for this run only; after the message, the screen is shown
            // with the same values.
            AutoLogon = 0;
            sys::dialogs().messageBox(
                QStringLiteral("KV.ini bestand gevonden met onjuiste inloggegevens.\n\r") +
                    Foutmelding(e) + QLatin1Char('.'),
                QStringLiteral("Foutmelding"), sys::Button::Ok, sys::MessageKind::Error);
        }
    }

    TLoginInvoer invoer;
    if (!server.isEmpty()) {
        invoer.ServerTekst = QStringLiteral("op server \"") + server + QLatin1Char('"');
    }
    // A database that KV.ini names stands in the name box; the list holds the
    // recent files only.
    invoer.Lijst = sys::fromDelimitedText(StandaardDatabestanden());
    // The settings file's database wins; otherwise the first recent entry, or an empty string when
    // the list is empty.
    invoer.Naam = databasebestand.isEmpty() ? invoer.Lijst.value(0) : databasebestand;
    databasebestand = invoer.Naam;
    // The name that was preset is kept, so the recent list is not rewritten when the user connects
    // to it unchanged.
    const QString voorgekozen = databasebestand;
    invoer.Gebruiker = gebruikersnaam.isEmpty() ? kStandaardGebruiker : gebruikersnaam;
    invoer.Wachtwoord = wachtwoord.isEmpty() ? kStandaardWachtwoord : wachtwoord;
    // With LogonComplete not 1, the user and password fields are hidden and the preset values are
    // used unseen.
    invoer.ToonGebruiker = LogonComplete == 1;
    invoer.Map = MapVan(databasebestand);

    std::unique_ptr<TLoginScherm> eigen;
    TLoginScherm* scherm = g_scherm;
    if (scherm == nullptr) {
        eigen = std::make_unique<TFLoginScherm>();
        scherm = eigen.get();
    }

    // Each pass shows the screen with what was typed last; a cancel ends the loop and
    // MaakVerbinding returns false.
    while (scherm->Toon(invoer)) {
        const QString naam = invoer.Naam;
        // An empty name, user or password shows the screen again without a message.
        if (naam.isEmpty() || invoer.Gebruiker.isEmpty() || invoer.Wachtwoord.isEmpty()) {
            continue;
        }
        verbinding.disconnect();
        gebruikersnaam = invoer.Gebruiker;
        wachtwoord = invoer.Wachtwoord;
        QString verbindingsnaam;
        try {
            Verbind(verbinding, naam, gebruikersnaam, wachtwoord, rol, server, protocol,
                    verbindingsnaam);
        } catch (const std::exception& e) {
            // The message shows the composed connection name when one was made, else the name as
            // typed.
            sys::dialogs().messageBox(QStringLiteral("Kervamo databestand ") +
                                          (verbindingsnaam.isEmpty() ? naam : verbindingsnaam) +
                                          QStringLiteral(" kon niet geopend worden.\n\r") +
                                          Foutmelding(e) + QLatin1Char('.'),
                                      QStringLiteral("Foutmelding"), sys::Button::Ok,
                                      sys::MessageKind::Error);
            continue;
        }
        // WerkRecenteBestandenBij adds the new name to the recent list in `invoer`, and the
        // updated list is written to the user settings.
        if (naam != voorgekozen) {
            WerkRecenteBestandenBij(invoer.Lijst, naam);
            SchrijfGebruikersinstelling(kRecenteBestanden, sys::toDelimitedText(invoer.Lijst));
        }
        // The last user is written after every successful log-on, also for the preset name.
        SchrijfGebruikersinstelling(kLaatsteGebruiker, invoer.Gebruiker);
        databasebestand = naam;
        return true;
    }
    return false;
}

TFLogin::TFLogin(QWidget* parent)
    : QDialog(parent)
    , LSelectie(new QLabel(this))
    , Label1(new QLabel(this))
    , ENieuweDirnaam(new QComboBox(this))
    , BBrowse(new QPushButton(QStringLiteral("&Bladeren"), this))
    , LEGebruikerLabel(new QLabel(QStringLiteral("Gebruikersnaam"), this))
    , LEGebruiker(new QLineEdit(this))
    , LEWachtwoordLabel(new QLabel(QStringLiteral("Wachtwoord"), this))
    , LEWachtwoord(new QLineEdit(this))
    , OKBtn(new QPushButton(QStringLiteral("Ok"), this))
    , CancelBtn(new QPushButton(QStringLiteral("&Annuleren"), this)) {
    setObjectName(QStringLiteral("FLogin"));
    LSelectie->setObjectName(QStringLiteral("LSelectie"));
    Label1->setObjectName(QStringLiteral("Label1"));
    ENieuweDirnaam->setObjectName(QStringLiteral("ENieuweDirnaam"));
    BBrowse->setObjectName(QStringLiteral("BBrowse"));
    LEGebruikerLabel->setObjectName(QStringLiteral("LEGebruikerLabel"));
    LEGebruiker->setObjectName(QStringLiteral("LEGebruiker"));
    LEWachtwoordLabel->setObjectName(QStringLiteral("LEWachtwoordLabel"));
    LEWachtwoord->setObjectName(QStringLiteral("LEWachtwoord"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    setWindowTitle(QStringLiteral("Inloggen op Kervamo databestand"));
    // Exposes HelpContext as a dynamic property of the dialog.
    setProperty("helpContext", HelpContext);
    LSelectie->setText(QStringLiteral("Open Kervamo databestand"));
    LSelectie->setToolTip(QStringLiteral(
        "Het nieuwe databestand heeft een nieuwe, bij voorkeur lege directory nodig."));
    BBrowse->setToolTip(
        QStringLiteral("Blader naar een andere directory of type een nieuwe directory in."));
    // NoInsert keeps typed names out of the item list; that list changes only through
    // WerkRecenteBestandenBij after a successful connection.
    ENieuweDirnaam->setEditable(true);
    ENieuweDirnaam->setInsertPolicy(QComboBox::NoInsert);
    ENieuweDirnaam->setFixedWidth(322);
    LEGebruikerLabel->setBuddy(LEGebruiker);
    LEWachtwoordLabel->setBuddy(LEWachtwoord);
    LEWachtwoord->setEchoMode(QLineEdit::Password);
    OKBtn->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(LSelectie, 0, 0);
    grid->addWidget(Label1, 0, 1, 1, 3);
    grid->addWidget(ENieuweDirnaam, 1, 0, 1, 3);
    grid->addWidget(BBrowse, 1, 3);
    grid->addWidget(LEGebruikerLabel, 2, 0);
    grid->addWidget(LEWachtwoordLabel, 2, 1);
    grid->addWidget(LEGebruiker, 3, 0);
    grid->addWidget(LEWachtwoord, 3, 1);
    grid->addWidget(OKBtn, 3, 2);
    grid->addWidget(CancelBtn, 3, 3);
    resize(430, 123);

    // The tab order starts at the user name and password, before the database name and the
    // buttons.
    setTabOrder(LEGebruiker, LEWachtwoord);
    setTabOrder(LEWachtwoord, ENieuweDirnaam);
    setTabOrder(ENieuweDirnaam, BBrowse);
    setTabOrder(BBrowse, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BBrowse, &QPushButton::clicked, this, &TFLogin::BBrowseClick);
}

// The list is cleared and refilled on each call, and the edit text is set after addItems, so the
// given name replaces the first item that addItems selects.
void TFLogin::Vul(const TLoginInvoer& invoer) {
    Label1->setText(invoer.ServerTekst);
    ENieuweDirnaam->clear();
    ENieuweDirnaam->addItems(invoer.Lijst);
    ENieuweDirnaam->setEditText(invoer.Naam);
    LEGebruiker->setText(invoer.Gebruiker);
    LEGebruiker->setEnabled(true);
    LEWachtwoord->setText(invoer.Wachtwoord);
    // The user name and password fields are shown or hidden together with their labels.
    for (QWidget* w :
         {static_cast<QWidget*>(LEGebruikerLabel), static_cast<QWidget*>(LEGebruiker),
          static_cast<QWidget*>(LEWachtwoordLabel), static_cast<QWidget*>(LEWachtwoord)}) {
        w->setVisible(invoer.ToonGebruiker);
    }
    map_ = invoer.Map;
}

void TFLogin::Lees(TLoginInvoer& invoer) const {
    // Only the database name is trimmed; the user name and password are taken exactly as typed.
    invoer.Naam = ENieuweDirnaam->currentText().trimmed();
    invoer.Gebruiker = LEGebruiker->text();
    invoer.Wachtwoord = LEWachtwoord->text();
}

void TFLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is centred in the usable area of the primary screen each time it is shown;
    // without a primary screen, it stays where it was placed.
    if (const QScreen* scherm = QGuiApplication::primaryScreen()) {
        QRect vlak = frameGeometry();
        vlak.moveCenter(scherm->availableGeometry().center());
        move(vlak.topLeft());
    }
}

void TFLogin::BBrowseClick() {
    // The dialog opens in the folder of the name given to Vul; the filter is in
    // "description|pattern" form.
    const auto naam =
        sys::dialogs().openFileName(QStringLiteral("Open Kervamo databestand"), map_,
                                    QStringLiteral("Kervamo databestand (*.kdb)|*.kdb"));
    // A cancelled dialog returns nothing, and the name box keeps its text.
    if (naam) {
        ENieuweDirnaam->setEditText(*naam);
    }
}

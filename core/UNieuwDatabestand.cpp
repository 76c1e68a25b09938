/*
 * Asks a database administrator for the name of a new database file, copies the empty template
 * there and, when the check box stays on, logs on to it. NieuwDatabestandAanmaken drives
 * everything: it shows the dialog again until BezwaarTegenNieuwDatabestand finds no objection,
 * confirms any overwrite, copies the file itself or has the server of the open database make it,
 * and then calls LogOpNieuwBestand. The log-in globals (Databasebestand, Gebruikersnaam,
 * Wachtwoord, Ingelogd and the rest) and the connection in CDU are shared with the rest of the
 * program. They change only when the new file really opens.
 */
#include "core/UNieuwDatabestand.h"

#include "core/CDU_SA.h"
#include "core/Feestdagen.h"
#include "core/IBDBnameUtils.h"
#include "core/Inlogwaarden.h"
#include "core/NieuwDatabestandServer.h"
#include "fb/FbError.h"
#include "system/Dialogs.h"
#include "system/FileCopy.h"
#include "system/Folders.h"
#include "system/ModalDialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace {

// Puts the detail of an error message on its own line below the headline.
const QString kCrLf = QStringLiteral("\r\n");
// The new file is made by the server's administrator: the name the check box gives.
const QString kBeheerder = QStringLiteral("SYSDBA");

void ToonFout(const QString& tekst) {
    sys::dialogs().messageDlg(tekst, sys::MessageKind::Error, sys::Button::Ok);
}

// True when both names lead to one file on disk (links and other spellings included).
bool ZelfdeBestand(const QString& a, const QString& b) {
    std::error_code fout;
    // With the error_code overload nothing is thrown. If either name has no file behind it, the
    // result is false, so a new name that is not on disk yet never counts as the template or the
    // open file.
    const bool zelfde = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                    std::filesystem::path(b.toStdString()), fout);
    return !fout && zelfde;
}

// The file on this computer that a database name stands for; empty for a database
// elsewhere or a name that cannot be taken apart.
QString LokaalBestand(const QString& naam) {
    TDatabasenaamDelen delen;
    // Unparsable names and names with a server part both give an empty string. Callers skip empty
    // entries rather than comparing them.
    if (naam.isEmpty() || !OntleedDatabasenaam(naam, delen) || !delen.Server.isEmpty()) {
        return {};
    }
    return delen.LokaalPad;
}

bool MagNieuwDatabestandAanmaken() {
    // The role must match this exact text, and the user must be logged in.
    return Ingelogd && Gebruikersrol == QStringLiteral("Databasebeheerder");
}

// Logs on to the new file as the dialog says. When that fails, the previous file is
// opened again and the user is told; the log-in values then stay as they were.
void LogOpNieuwBestand(const QString& naam, const QString& gebruiker, const QString& wachtwoord) {
    TCDU& cdu = *CDU;
    // Whether a file was open and how it was reached are kept before closing, so the previous file
    // can be reopened if the new one fails.
    const bool wasOpen = cdu.IBDatabase1.isConnected();
    const fb::ConnectParams vorige = cdu.IBDatabase1.params();
    cdu.SluitDatabase();

    QString server;
    // Starts from the current protocol. MaakDatabasenaam may change it and server, but the globals
    // take them over only on success.
    std::uint8_t protocol = Verbindingsprotocol;
    QString reden;
    fb::ConnectParams nieuw;
    nieuw.database = MaakDatabasenaam(naam, server, protocol, NaamGevonden, &reden);
    nieuw.user = gebruiker;
    nieuw.password = wachtwoord;
    nieuw.role = SqlRol;
    nieuw.charset = QStringLiteral("WIN1252");
    nieuw.dialect = 3;
    bool geopend = false;
    // A non-empty reden means the name could not be turned into a connection name, so no
    // connection is tried.
    if (!reden.isEmpty()) {
        ToonFout(QStringLiteral("Kevamo database kan niet worden geopend.") + kCrLf + reden);
    } else {
        try {
            cdu.IBDatabase1.connect(nieuw);
            geopend = cdu.OpenDatabase(); // shows its own message when it fails
        } catch (const std::exception& e) {
            ToonFout(QStringLiteral("Kevamo database kan niet worden geopend.") + kCrLf +
                     Foutmelding(e));
        }
    }
    // Only here do the globals take the new values, so later log-ons go to the new file.
    if (geopend) {
        Servernaam = server;
        Verbindingsprotocol = protocol;
        Gebruikersnaam = gebruiker;
        Wachtwoord = wachtwoord;
        Databasebestand = naam;
        Ingelogd = true;
        return;
    }

    // Closes whatever the failed attempt left half open before anything else is tried.
    cdu.SluitDatabase();
    // Nothing was open before, so there is nothing to return to: the user stays logged out.
    if (!wasOpen) {
        Ingelogd = false;
        return;
    }
    bool terug = false;
    try {
        cdu.IBDatabase1.connect(vorige);
        terug = cdu.OpenDatabase();
    } catch (const std::exception& e) {
        ToonFout(QStringLiteral("Kevamo database kan niet worden geopend.") + kCrLf +
                 Foutmelding(e));
    }
    // Ingelogd follows the outcome of reopening the previous file.
    Ingelogd = terug;
    const QString gemaakt = QStringLiteral("Het nieuwe databestand ") + naam +
                            QStringLiteral(" is aangemaakt, maar kon niet worden geopend.") + kCrLf;
    if (terug) {
        // Databasebestand still names the previous file here, because it changes only on success.
        sys::dialogs().messageDlg(gemaakt + QStringLiteral("Het vorige databestand ") +
                                      Databasebestand + QStringLiteral(" is weer geopend."),
                                  sys::MessageKind::Warning, sys::Button::Ok);
    } else {
        // Neither file is open now. The connection is closed and the user is told to restart.
        cdu.SluitDatabase();
        ToonFout(gemaakt + QStringLiteral("Ook het vorige databestand ") + Databasebestand +
                 QStringLiteral(" kon niet worden geopend. Start het programma opnieuw."));
    }
}

} // namespace

// ---- The dialog ----------------------------------------------------------------------------

TDNieuwDatabestand::TDNieuwDatabestand(QWidget* parent)
    : QDialog(parent)
    , GBBestemming(new QGroupBox(QStringLiteral("Huidig Kervamo databestand"), this))
    , MBestandsnaam(new QPlainTextEdit(GBBestemming))
    , LSelectie(new QLabel(
          QStringLiteral("Type nieuwe bestandsnaam of blader eerst naar een andere  map"), this))
    , ENieuweDirnaam(new QLineEdit(this))
    , BBrowse(new QPushButton(QStringLiteral("&Bladeren"), this))
    , CBInloggen(new QCheckBox(QStringLiteral("Inloggen op nieuw bestand als SYSDBA"), this))
    , LEGebruikerLabel(new QLabel(QStringLiteral("Gebruikersnaam"), this))
    , LEGebruiker(new QLineEdit(this))
    , LEWachtwoordLabel(new QLabel(QStringLiteral("Wachtwoord"), this))
    , LEWachtwoord(new QLineEdit(this))
    , OKBtn(new QPushButton(QStringLiteral("OK"), this))
    , CancelBtn(new QPushButton(QStringLiteral("&Annuleren"), this)) {
    setObjectName(QStringLiteral("DNieuwDatabestand"));
    GBBestemming->setObjectName(QStringLiteral("GBBestemming"));
    MBestandsnaam->setObjectName(QStringLiteral("MBestandsnaam"));
    LSelectie->setObjectName(QStringLiteral("LSelectie"));
    ENieuweDirnaam->setObjectName(QStringLiteral("ENieuweDirnaam"));
    BBrowse->setObjectName(QStringLiteral("BBrowse"));
    CBInloggen->setObjectName(QStringLiteral("CBInloggen"));
    LEGebruikerLabel->setObjectName(QStringLiteral("LEGebruikerLabel"));
    LEGebruiker->setObjectName(QStringLiteral("LEGebruiker"));
    LEWachtwoordLabel->setObjectName(QStringLiteral("LEWachtwoordLabel"));
    LEWachtwoord->setObjectName(QStringLiteral("LEWachtwoord"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    setWindowTitle(QStringLiteral("Nieuw databestand aanmaken"));
    setProperty("helpContext", HelpContext);
    MBestandsnaam->setReadOnly(true);
    MBestandsnaam->setLineWrapMode(QPlainTextEdit::NoWrap);
    MBestandsnaam->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MBestandsnaam->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Two line heights plus 16 pixels. With wrapping off and the horizontal bar always shown, a
    // long name scrolls sideways instead of making the box taller.
    MBestandsnaam->setFixedHeight(MBestandsnaam->fontMetrics().height() * 2 + 16);
    LSelectie->setToolTip(QStringLiteral(
        "Het nieuwe databestand heeft een nieuwe, bij voorkeur lege directory nodig."));
    ENieuweDirnaam->setFixedWidth(308);
    ENieuweDirnaam->setToolTip(QStringLiteral("Naam van het aan te  maken databestand."));
    BBrowse->setToolTip(
        QStringLiteral("Blader naar een andere directory of type een nieuwe directory in."));
    // The box starts checked, which matches the user fields being visible, as they are by default.
    CBInloggen->setChecked(true);
    LEGebruikerLabel->setBuddy(LEGebruiker);
    LEWachtwoordLabel->setBuddy(LEWachtwoord);
    LEWachtwoord->setEchoMode(QLineEdit::Password);
    OKBtn->setDefault(true);

    auto* bestemming = new QVBoxLayout(GBBestemming);
    bestemming->setContentsMargins(6, 4, 6, 6);
    bestemming->addWidget(MBestandsnaam);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Four columns. The name field takes three of them beside Bladeren, and row 5 holds both
    // log-in fields with the two buttons.
    grid->addWidget(GBBestemming, 0, 0, 1, 4);
    grid->addWidget(LSelectie, 1, 0, 1, 4);
    grid->addWidget(ENieuweDirnaam, 2, 0, 1, 3);
    grid->addWidget(BBrowse, 2, 3);
    grid->addWidget(CBInloggen, 3, 0, 1, 4);
    grid->addWidget(LEGebruikerLabel, 4, 0);
    grid->addWidget(LEWachtwoordLabel, 4, 1);
    grid->addWidget(LEGebruiker, 5, 0);
    grid->addWidget(LEWachtwoord, 5, 1);
    grid->addWidget(OKBtn, 5, 2);
    grid->addWidget(CancelBtn, 5, 3);
    // The empty row 6 takes any extra height, so the rows above keep their size.
    grid->setRowStretch(6, 1);
    // The size is 426 by 206 unless the layout's minimum needs more, and the user cannot resize
    // it.
    setFixedSize(QSize(426, 206).expandedTo(minimumSizeHint()));

    // What the dialog shows when it is made; the new-file function sets it up further.
    MBestandsnaam->setPlainText(Databasebestand);
    // NieuwDatabestandAanmaken clears this field again, so the user starts from an empty name.
    ENieuweDirnaam->setText(Databasebestand);
    LEGebruiker->setText(Gebruikersnaam);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BBrowse, &QPushButton::clicked, this, &TDNieuwDatabestand::BBrowseClick);
    // clicked fires only on the user's clicks, not on setChecked. Visibility therefore follows the
    // user's choice alone.
    connect(CBInloggen, &QCheckBox::clicked, this, &TDNieuwDatabestand::CBInloggenClick);
}

void TDNieuwDatabestand::BBrowseClick() {
    // The start is the folder joined with the proposed name. For example, "/data" and "KV.KDB"
    // give "/data/KV.KDB", and an empty folder gives just "KV.KDB".
    QString start = OpenDialogMap;
    if (!OpenDialogBestandsnaam.isEmpty()) {
        start = start.isEmpty() ? OpenDialogBestandsnaam
                                : start + QLatin1Char('/') + OpenDialogBestandsnaam;
    }
    const auto naam = sys::dialogs().openFileName(
        OpenDialogTitel, start, QStringLiteral("Kervamo bestanden (*.kdb)|*.kdb"));
    // Cancelling the browse dialog leaves the typed name as it was.
    if (naam) {
        ENieuweDirnaam->setText(*naam);
    }
}

void TDNieuwDatabestand::CBInloggenClick() {
    // Hiding the fields keeps their text. Whether the log-on happens is read from the check box
    // later.
    const bool zichtbaar = CBInloggen->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(LEGebruikerLabel), static_cast<QWidget*>(LEGebruiker),
          static_cast<QWidget*>(LEWachtwoordLabel), static_cast<QWidget*>(LEWachtwoord)}) {
        w->setVisible(zichtbaar);
    }
}

// ---- Making the file -----------------------------------------------------------------------

QString BezwaarTegenNieuwDatabestand(const QString& naam, const QString& sjabloon,
                                     const QStringList& geopend) {
    TDatabasenaamDelen delen;
    // The checks run in order and the first failure gives the message. A name must parse, be of
    // the local kind, have no server and be an absolute path.
    if (!OntleedDatabasenaam(naam, delen) || delen.Soort != NaamLokaal || !delen.Server.isEmpty() ||
        !QFileInfo(naam).isAbsolute()) {
        return QStringLiteral("\"") + naam +
               QStringLiteral("\" is geen volledige naam van een bestand op deze computer. Geef "
                              "het volledige pad van het nieuwe databestand, bijvoorbeeld "
                              "/home/gebruiker/KV.kdb.");
    }
    // The comparison is by file identity, so another spelling of the template or a link to it is
    // refused too.
    if (ZelfdeBestand(naam, sjabloon)) {
        return QStringLiteral("\"") + naam +
               QStringLiteral("\" is het lege sjabloon waarvan nieuwe databestanden worden "
                              "gemaakt; het kan niet zelf het nieuwe databestand worden. Kies een "
                              "andere naam.");
    }
    for (const QString& bestand : geopend) {
        // Entries are empty when the open database is remote or its name cannot be parsed; those
        // are skipped.
        if (!bestand.isEmpty() && ZelfdeBestand(naam, bestand)) {
            return QStringLiteral("\"") + naam +
                   QStringLiteral("\" is het geopende databestand; het kan niet door een nieuw, "
                                  "leeg databestand worden vervangen. Kies een andere naam.");
        }
    }
    return {};
}

void NieuwDatabestandAanmaken() {
    // A non-null pointer means the dialog is already showing, so a second call does nothing.
    if (DNieuwDatabestand != nullptr) {
        return;
    }
    if (!MagNieuwDatabestandAanmaken()) {
        ToonFout(QStringLiteral("Alleen een databasebeheerder kan een nieuw databestand "
                                "aanmaken."));
        return;
    }
    const QString sjabloon = sys::programFolder() + QStringLiteral("/DATASTRUC/DATASTRUC_KV.kdb");
    // The configured file and, while connected, the file actually connected to. Either may be
    // empty and is then ignored.
    QStringList geopend{LokaalBestand(Databasebestand)};
    if (CDU && CDU->IBDatabase1.isConnected()) {
        geopend.append(LokaalBestand(CDU->IBDatabase1.params().database));
    }

    TDNieuwDatabestand dialoog;
    DNieuwDatabestand = &dialoog;
    // The destructor clears the global on every way out of this function, including exceptions,
    // because the dialog lives on this stack frame.
    struct TVrij {
        ~TVrij() { DNieuwDatabestand = nullptr; }
    } vrij;
    dialoog.setWindowTitle(QStringLiteral("Nieuw databestand aanmaken"));
    dialoog.setProperty("helpContext", TDNieuwDatabestand::HelpContext);
    dialoog.OpenDialogTitel = QStringLiteral("Bewaar nieuw, leeg databestand op de server als ...");
    dialoog.OpenDialogBestandsnaam = QStringLiteral("KV.KDB");
    dialoog.OpenDialogMap =
        Databasebestand.isEmpty() ? QString() : QFileInfo(Databasebestand).path();
    dialoog.MBestandsnaam->setPlainText(Databasebestand);
    dialoog.ENieuweDirnaam->clear();
    // The user is fixed to the administrator name and cannot be edited. Only the password is
    // typed.
    dialoog.LEGebruiker->setText(kBeheerder);
    dialoog.LEGebruiker->setEnabled(false);

    QString naam;
    // Cancelling or leaving the name empty ends without any change. An objection is shown, and the
    // dialog opens again with its fields kept.
    for (;;) {
        if (sys::execModal(dialoog) != QDialog::Accepted) {
            return;
        }
        naam = dialoog.ENieuweDirnaam->text().trimmed();
        if (naam.isEmpty()) {
            return;
        }
        const QString bezwaar = BezwaarTegenNieuwDatabestand(naam, sjabloon, geopend);
        if (bezwaar.isEmpty()) {
            break;
        }
        ToonFout(bezwaar); // and the dialog again, with the name still in it
    }

    const QFileInfo doel(naam);
    // The target folder is made first, so a name in a new folder can be copied to.
    MaakMappen(doel.absolutePath());
    // The question is asked only when the file exists. Any answer but Yes ends here and nothing is
    // copied.
    if (doel.exists() &&
        sys::dialogs().messageBox(naam + QStringLiteral(" bestaat al. Mag dit bestand "
                                                        "overschreven worden?"),
                                  QStringLiteral("Kervamo"), sys::Button::Yes | sys::Button::No,
                                  sys::MessageKind::Warning) != sys::Button::Yes) {
        return;
    }
    // A database reached through a server gets its new file through that server, which then
    // owns it; the user's log-on values are the server's log-in.
    const QString server = ServerVanOpenDatabase();
    QString aanmelden = naam;
    if (!server.isEmpty()) {
        try {
            // The last argument tells the server whether the target already exists.
            MaakDatabestandViaServer(sjabloon, server, naam, Gebruikersnaam, Wachtwoord,
                                     doel.exists());
        } catch (const std::exception& e) {
            ToonFout(QStringLiteral("Het databestand kon niet op de server worden aangemaakt.") +
                     kCrLf + Foutmelding(e));
            return;
        }
        // From now on the new file is reached through the server: "srv1" and "/data/KV.kdb" give
        // "srv1:/data/KV.kdb".
        aanmelden = server + QLatin1Char(':') + naam;
    } else {
        // Copied beside the target and renamed over it when complete: a failed copy leaves
        // an existing file as it was. The template must not be open in an engine meanwhile.
        const sys::CopyResult kopie =
            sys::copyFile(sjabloon, doel.absoluteFilePath(), sys::CopyMode::Overwrite, true);
        if (!kopie.ok()) {
            QString tekst = QStringLiteral("Bestand kon niet worden gekopieerd.");
            // A template in use gets its own message. Other failures add the error text when there
            // is one.
            if (kopie.status == sys::CopyResult::Status::SourceInUse) {
                tekst += kCrLf + QStringLiteral("Het sjabloon ") + sjabloon +
                         QStringLiteral(" is in gebruik.");
            } else if (!kopie.error.isEmpty()) {
                tekst += kCrLf + kopie.error;
            }
            ToonFout(tekst);
            return;
        }
    }

    // Logs on only when the box is still checked and a connection object exists. The user is
    // always the administrator name set above.
    if (dialoog.CBInloggen->isChecked() && CDU) {
        LogOpNieuwBestand(aanmelden, dialoog.LEGebruiker->text(), dialoog.LEWachtwoord->text());
    }
}

void VervangTeken(const QString& tekst, QChar a, QChar b, QString& uit) {
    // Copies first, so tekst and uit may be the same string.
    uit = tekst;
    uit.replace(a, b);
}

void SlashesNaarBackslashes(const QString& tekst, QString& uit) {
    // For example, "C:/data/KV.kdb" becomes "C:\data\KV.kdb".
    VervangTeken(tekst, QLatin1Char('/'), QLatin1Char('\\'), uit);
}

void MaakBackupkopie() {}

void ZetBackupkopieTerug() {}

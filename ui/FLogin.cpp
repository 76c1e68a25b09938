/*
 * Shows a modal log-in dialog that takes a data file path, a user name and a password.
 * TFLoginScherm::Toon creates the TFLogin on first use and keeps it, fills it from a TLoginInvoer
 * with Vul, runs it modally and copies the entered values back with Lees, returning whether Ok
 * closed it. The browse button opens a file dialog that starts in the folder Vul stored, and the
 * dialog centres itself on the primary screen each time it is shown.
 */
#include "ui/FLogin.h"

#include "system/Dialogs.h"
#include "system/ModalDialogs.h"
#include "ui/Hulp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TFLogin::TFLogin(QWidget* parent)
    : QDialog(parent)
    , LSelectie(new QLabel(this))
    , Label1(new QLabel(this))
    , ENieuweDirnaam(new QComboBox(this))
    , BBrowse(new QPushButton(QStringLiteral("&Bladeren"), this))
    , Inlogvelden(this)
    , OKBtn(new QPushButton(QStringLiteral("Ok"), this))
    , CancelBtn(new QPushButton(QStringLiteral("&Annuleren"), this)) {
    setObjectName(QStringLiteral("FLogin"));
    LSelectie->setObjectName(QStringLiteral("LSelectie"));
    Label1->setObjectName(QStringLiteral("Label1"));
    ENieuweDirnaam->setObjectName(QStringLiteral("ENieuweDirnaam"));
    BBrowse->setObjectName(QStringLiteral("BBrowse"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    setWindowTitle(QStringLiteral("Inloggen op Kervamo databestand"));
    setProperty("helpContext", HelpContext);
    HulpBijF1(*this);
    LSelectie->setText(QStringLiteral("Open Kervamo databestand"));
    LSelectie->setToolTip(QStringLiteral(
        "Het nieuwe databestand heeft een nieuwe, bij voorkeur lege directory nodig."));
    BBrowse->setToolTip(
        QStringLiteral("Blader naar een andere directory of type een nieuwe directory in."));
    ENieuweDirnaam->setEditable(true);
    // NoInsert keeps typed paths out of the list; the typed text is still read back through
    // currentText in Lees.
    ENieuweDirnaam->setInsertPolicy(QComboBox::NoInsert);
    ENieuweDirnaam->setFixedWidth(322);
    // The password shows as "*", which leaves the narrow field room for a long password.
    LEWachtwoord->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    OKBtn->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(LSelectie, 0, 0);
    grid->addWidget(Label1, 0, 1, 1, 3);
    grid->addWidget(ENieuweDirnaam, 1, 0, 1, 3);
    grid->addWidget(BBrowse, 1, 3);
    // The user and password (two rows, when shown), then the buttons in a row of their own.
    Inlogvelden.Plaats(*grid, 2);
    // Row 4 stays empty as a 4-pixel gap below the log-in rows, and the buttons take row 5 in the
    // two right-hand columns.
    grid->setRowMinimumHeight(4, 4);
    grid->addWidget(OKBtn, 5, 2);
    grid->addWidget(CancelBtn, 5, 3);
    resize(430, 123);

    // The tab order runs user, password, path, browse, Ok, Cancel, which differs from the grid's
    // top-down order where the path comes first.
    setTabOrder(LEGebruiker, LEWachtwoord);
    setTabOrder(LEWachtwoord, ENieuweDirnaam);
    setTabOrder(ENieuweDirnaam, BBrowse);
    setTabOrder(BBrowse, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BBrowse, &QPushButton::clicked, this, &TFLogin::BBrowseClick);
}

void TFLogin::Vul(const TLoginInvoer& invoer) {
    Label1->setText(invoer.ServerTekst);
    // Clearing first keeps a reused dialog from piling up list entries on each call; setEditText
    // then shows the given name even when it is not in the list.
    ENieuweDirnaam->clear();
    ENieuweDirnaam->addItems(invoer.Lijst);
    ENieuweDirnaam->setEditText(invoer.Naam);
    LEGebruiker->setText(invoer.Gebruiker);
    LEGebruiker->setEnabled(true);
    LEWachtwoord->setText(invoer.Wachtwoord);
    // The caller's flag shows or hides the user and password rows; their texts are set above
    // either way.
    Inlogvelden.Toon(invoer.ToonGebruiker);
    // Kept only as the starting folder of the browse dialog.
    map_ = invoer.Map;
}

void TFLogin::Lees(TLoginInvoer& invoer) const {
    // Spaces around the path are cut off; the user name and password are taken exactly as typed.
    invoer.Naam = ENieuweDirnaam->currentText().trimmed();
    invoer.Gebruiker = LEGebruiker->text();
    invoer.Wachtwoord = LEWachtwoord->text();
}

void TFLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring runs after the base class has shown the window, so frameGeometry includes the
    // frame; with no primary screen the position is left as it is.
    if (const QScreen* scherm = QGuiApplication::primaryScreen()) {
        QRect vlak = frameGeometry();
        vlak.moveCenter(scherm->availableGeometry().center());
        move(vlak.topLeft());
    }
}

void TFLogin::BBrowseClick() {
    const auto naam =
        sys::dialogs().openFileName(QStringLiteral("Open Kervamo databestand"), map_,
                                    QStringLiteral("Kervamo databestand (*.kdb)|*.kdb"));
    // A cancelled file dialog leaves the typed path unchanged.
    if (naam) {
        ENieuweDirnaam->setEditText(*naam);
    }
}

TFLoginScherm::TFLoginScherm() = default;
TFLoginScherm::~TFLoginScherm() = default;

bool TFLoginScherm::Toon(TLoginInvoer& invoer) {
    // The dialog is created once and reused on later calls, so Vul must set every field the next
    // log-in relies on.
    if (!FLogin_) {
        FLogin_ = std::make_unique<TFLogin>();
    }
    FLogin_->Vul(invoer);
    const bool ok = sys::execModal(*FLogin_) == QDialog::Accepted;
    // Lees runs on Cancel too, so invoer always receives what was typed; only the return value
    // says whether Ok was pressed.
    FLogin_->Lees(invoer);
    return ok;
}

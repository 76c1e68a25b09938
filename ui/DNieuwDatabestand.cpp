/*
 * Shows the dialog in which the user names a new database file, and drives the creation from it.
 * The constructor lays the widgets out in one grid, with the login fields of TInlogvelden in row
 * 4. Vul fills the dialog from the core's proposal, and Keuze reads back the name, the wish to log
 * on and the credentials. NieuwDatabestandAanmaken shows the dialog modally in a loop and hands
 * each choice to MaakNieuwDatabestand. It shows the dialog again only when that asks for another
 * name, and meanwhile keeps DNieuwDatabestand pointed at the dialog.
 */
#include "ui/DNieuwDatabestand.h"

#include "core/basis/Inlogwaarden.h"
#include "core/beheer/UNieuwDatabestand.h"
#include "system/Dialogs.h"
#include "system/ModalDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDNieuwDatabestand::TDNieuwDatabestand(QWidget* parent)
    : QDialog(parent)
    , GBBestemming(new QGroupBox(QStringLiteral("Huidig Kervamo databestand"), this))
    , MBestandsnaam(new QPlainTextEdit(GBBestemming))
    , LSelectie(new QLabel(
          QStringLiteral("Type nieuwe bestandsnaam of blader eerst naar een andere  map"), this))
    , ENieuweDirnaam(new QLineEdit(this))
    , BBrowse(new QPushButton(QStringLiteral("&Bladeren"), this))
    , CBInloggen(new QCheckBox(QStringLiteral("Inloggen op nieuw bestand als SYSDBA"), this))
    , Inlogvelden(this)
    , OKBtn(new QPushButton(QStringLiteral("OK"), this))
    , CancelBtn(new QPushButton(QStringLiteral("&Annuleren"), this)) {
    setObjectName(QStringLiteral("DNieuwDatabestand"));
    GBBestemming->setObjectName(QStringLiteral("GBBestemming"));
    MBestandsnaam->setObjectName(QStringLiteral("MBestandsnaam"));
    LSelectie->setObjectName(QStringLiteral("LSelectie"));
    ENieuweDirnaam->setObjectName(QStringLiteral("ENieuweDirnaam"));
    BBrowse->setObjectName(QStringLiteral("BBrowse"));
    CBInloggen->setObjectName(QStringLiteral("CBInloggen"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    setWindowTitle(QStringLiteral("Nieuw databestand aanmaken"));
    setProperty("helpContext", HelpContext);
    MBestandsnaam->setReadOnly(true);
    MBestandsnaam->setLineWrapMode(QPlainTextEdit::NoWrap);
    MBestandsnaam->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MBestandsnaam->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Two text lines plus 16 pixels; with wrapping off and the horizontal bar always shown, a long
    // path stays on one line and scrolls sideways.
    MBestandsnaam->setFixedHeight(MBestandsnaam->fontMetrics().height() * 2 + 16);
    LSelectie->setToolTip(QStringLiteral(
        "Het nieuwe databestand heeft een nieuwe, bij voorkeur lege directory nodig."));
    ENieuweDirnaam->setFixedWidth(308);
    ENieuweDirnaam->setToolTip(QStringLiteral("Naam van het aan te  maken databestand."));
    BBrowse->setToolTip(
        QStringLiteral("Blader naar een andere directory of type een nieuwe directory in."));
    CBInloggen->setChecked(true);
    OKBtn->setDefault(true);

    auto* bestemming = new QVBoxLayout(GBBestemming);
    bestemming->setContentsMargins(6, 4, 6, 6);
    bestemming->addWidget(MBestandsnaam);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(GBBestemming, 0, 0, 1, 4);
    grid->addWidget(LSelectie, 1, 0, 1, 4);
    grid->addWidget(ENieuweDirnaam, 2, 0, 1, 3);
    grid->addWidget(BBrowse, 2, 3);
    grid->addWidget(CBInloggen, 3, 0, 1, 4);
    Inlogvelden.Plaats(*grid, 4);
    grid->addWidget(OKBtn, 5, 2);
    grid->addWidget(CancelBtn, 5, 3);
    grid->setRowStretch(6, 1);
    // At least 426 by 206, larger when the fonts need more; fixed, so the user cannot resize it.
    setFixedSize(QSize(426, 206).expandedTo(minimumSizeHint()));

    // What the dialog shows when it is made; the new-file function sets it up further.
    MBestandsnaam->setPlainText(Databasebestand);
    ENieuweDirnaam->setText(Databasebestand);
    // LEGebruiker is already set here: it is declared after Inlogvelden, so its default
    // initializer copies the field from the finished TInlogvelden.
    LEGebruiker->setText(Gebruikersnaam);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BBrowse, &QPushButton::clicked, this, &TDNieuwDatabestand::BBrowseClick);
    connect(CBInloggen, &QCheckBox::clicked, this, &TDNieuwDatabestand::CBInloggenClick);
}

void TDNieuwDatabestand::BBrowseClick() {
    // Builds the start path from folder and proposed name: folder C:/data and name nieuw.kdb give
    // C:/data/nieuw.kdb. When either one is empty, the other is used alone.
    QString start = OpenDialogMap;
    if (!OpenDialogBestandsnaam.isEmpty()) {
        start = start.isEmpty() ? OpenDialogBestandsnaam
                                : start + QLatin1Char('/') + OpenDialogBestandsnaam;
    }
    const auto naam = sys::dialogs().openFileName(
        OpenDialogTitel, start, QStringLiteral("Kervamo bestanden (*.kdb)|*.kdb"));
    // Only a chosen name replaces the field; otherwise the typed text stays.
    if (naam) {
        ENieuweDirnaam->setText(*naam);
    }
}

void TDNieuwDatabestand::CBInloggenClick() {
    const bool zichtbaar = CBInloggen->isChecked();
    Inlogvelden.Toon(zichtbaar);
}

void TDNieuwDatabestand::Vul(const TNieuwDatabestandVoorstel& voorstel) {
    OpenDialogTitel = voorstel.BladerTitel;
    OpenDialogBestandsnaam = voorstel.BladerNaam;
    OpenDialogMap = voorstel.BladerMap;
    MBestandsnaam->setPlainText(voorstel.Huidig);
    // The name is cleared so the user types one or browses to one. The user name comes from the
    // proposal and is locked, which leaves only the password to enter.
    ENieuweDirnaam->clear();
    LEGebruiker->setText(voorstel.Gebruiker);
    LEGebruiker->setEnabled(false);
}

TNieuwDatabestandKeuze TDNieuwDatabestand::Keuze() const {
    TNieuwDatabestandKeuze keuze;
    // Trimmed, so a name of spaces alone counts as empty and ends NieuwDatabestandAanmaken without
    // creating anything.
    keuze.Naam = ENieuweDirnaam->text().trimmed();
    keuze.Inloggen = CBInloggen->isChecked();
    keuze.Gebruiker = LEGebruiker->text();
    keuze.Wachtwoord = LEWachtwoord->text();
    return keuze;
}

void NieuwDatabestandAanmaken() {
    // A second call while the dialog is open, or one that the permission check refuses, returns at
    // once.
    if (DNieuwDatabestand != nullptr || !NieuwDatabestandToegestaan()) {
        return;
    }
    TDNieuwDatabestand dialoog;
    DNieuwDatabestand = &dialoog;
    // The guard is declared after the dialog and so is destroyed first. Its destructor clears
    // DNieuwDatabestand on every way out, whether through the returns in the loop or through an
    // exception.
    struct TVrij {
        ~TVrij() { DNieuwDatabestand = nullptr; }
    } vrij;
    dialoog.Vul(NieuwDatabestandVoorstel());
    // A refused name shows the dialog again, with the name still in it.
    while (sys::execModal(dialoog) == QDialog::Accepted) {
        const TNieuwDatabestandKeuze keuze = dialoog.Keuze();
        // Cancel, an empty name, or any outcome of MaakNieuwDatabestand other than AndereNaam ends
        // the dialog.
        if (keuze.Naam.isEmpty() ||
            MaakNieuwDatabestand(keuze) != TNieuwDatabestandUitkomst::AndereNaam) {
            return;
        }
    }
}

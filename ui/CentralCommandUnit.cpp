/*
 * TCCU creates the application's named QActions and connects those that have a command. Each
 * action starts disabled through Actie; the constructor then enables the ones with a handler, and
 * report actions only as far as RapportToegestaan allows. Report actions are found by object name
 * from RapportCommandos, so each command's actie must match a name given here. The report-date
 * dialog and the about box are stack objects tracked by a pointer while shown, so a second trigger
 * during that time opens nothing.
 */
#include "ui/CentralCommandUnit.h"

#include "core/rapporten/FormRapGen2.h"
#include "core/rapporten/Rapportcommandos.h"
#include "core/beheer/UNieuwDatabestand.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"
#include "system/FormPrint.h"
#include "system/ModalDialogs.h"
#include "system/ShowException.h"
#include "ui/DNieuwDatabestand.h"
#include "ui/DOptie.h"
#include "ui/DRapportWerknemer.h"
#include "ui/FormAbout.h"
#include "widgets/Make.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QRadioButton>

#include <exception>

TCCU::TCCU(QObject* parent)
    : QObject(parent)
    , AWerknemers(Actie("AWerknemers", QStringLiteral("Werknemers")))
    , ARapportAanstellingen(
          Actie("ARapportAanstellingen", QStringLiteral("&Aanstellingen werknemers")))
    , ATakenOverzicht(Actie("ATakenOverzicht", QStringLiteral("Taken overzicht")))
    , AOpties(Actie("AOpties", QStringLiteral("Opties")))
    , ARapportTaken(Actie("ARapportTaken", QStringLiteral("Rapport Taken")))
    , ATakentoekennen(Actie("ATakentoekennen", QStringLiteral("Taken toekennen")))
    , ARapportTaaktoekenningen(
          Actie("ARapportTaaktoekenningen", QStringLiteral("Rapport taaktoekenningen")))
    , ABewerkTaken(Actie("ABewerkTaken", QStringLiteral("Bewerk Taken")))
    , ATakenSelecteren(Actie("ATakenSelecteren", QStringLiteral("Taken selecteren")))
    , AWerknemerToekennen(Actie("AWerknemerToekennen", QStringLiteral("Werknemers toekennen")))
    , ARapportWerknemerToekenningen(
          Actie("ARapportWerknemerToekenningen", QStringLiteral("Rapport werknemertoekenningen")))
    , AKopieerTaakcyclus(
          Actie("AKopieerTaakcyclus", QStringLiteral("Kopieer rooster alle werknemers")))
    , ANieuwDatabestand(Actie("ANieuwDatabestand", QStringLiteral("Nieuw databestand")))
    , AAnderDatabestand(Actie("AAnderDatabestand", QStringLiteral("Inloggen op ander databestand")))
    , ABackupKopie(Actie("ABackupKopie", QStringLiteral("Backupkopie maken")))
    , AOver(Actie("AOver", QStringLiteral("Over ...")))
    , ARapportVerlofAlle(Actie("ARapportVerlofAlle", QStringLiteral("Verlofoverzicht")))
    , ARapportAanstellingenAlle(
          Actie("ARapportAanstellingenAlle", QStringLiteral("ARapportAanstellingenAlle")))
    , ARapportAanstellingen1(
          Actie("ARapportAanstellingen1", QStringLiteral("ARapportAanstellingen1")))
    , ARapportVerlof1(Actie("ARapportVerlof1", QStringLiteral("Verlof Rapport huidige werknemer")))
    , ARapportZiekte1(Actie("ARapportZiekte1", QStringLiteral("ARapportZiekte1")))
    , ARapportZiekteAlle(Actie("ARapportZiekteAlle", QStringLiteral("Ziektegegevens")))
    , ARapportNAW1(Actie("ARapportNAW1", QStringLiteral("Naam, Adres, Woonplaats")))
    , ARapportNAWAlle(Actie("ARapportNAWAlle", QStringLiteral("NAW alle werknemers")))
    , ARapportverlofkaarten(Actie("ARapportverlofkaarten", QStringLiteral("Verlofkaarten")))
    , APrintForm(Actie("APrintForm", QString()))
    , ABackupkopieTerugzetten(
          Actie("ABackupkopieTerugzetten", QStringLiteral("Backupkopie terugzetten")))
    , AToegangsrechten(Actie("AToegangsrechten", QStringLiteral("Toegangsrechten ..."))) {
    // Gives the unit the object name "CCU".
    setObjectName(QStringLiteral("CCU"));
    // Every action without a command stays disabled; these have theirs.
    for (QAction* a : {AWerknemers, AOpties, ANieuwDatabestand, AAnderDatabestand, ABackupKopie,
                       AOver, APrintForm, ABackupkopieTerugzetten, AToegangsrechten}) {
        a->setEnabled(true);
    }
    // Ctrl+P prints the active window.
    APrintForm->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The main window always exists, so AWerknemers and AAnderDatabestand do nothing.
    connect(AOpties, &QAction::triggered, this, &TCCU::AOptiesExecute);
    connect(ANieuwDatabestand, &QAction::triggered, this, [] { NieuwDatabestandAanmaken(); });
    // The backup entry points do nothing; the administration tool makes and restores backups.
    connect(ABackupKopie, &QAction::triggered, this, [] { MaakBackupkopie(); });
    connect(ABackupkopieTerugzetten, &QAction::triggered, this, [] { ZetBackupkopieTerug(); });
    connect(AOver, &QAction::triggered, this, &TCCU::AOverExecute);
    connect(AToegangsrechten, &QAction::triggered, this, &TCCU::AToegangsrechtenExecute);
    connect(APrintForm, &QAction::triggered, this, &TCCU::APrintFormExecute);

    // The report commands, each for the roles that may see its kind (the log-on came first).
    for (const TRapportCommando& commando : RapportCommandos()) {
        // findChild searches by object name, and Actie names each action and parents it to this
        // object, so the lookup finds the actions created in the initializer list.
        auto* a = findChild<QAction*>(QString::fromLatin1(commando.actie));
        // The role of the user logged on decides whether the action is enabled.
        a->setEnabled(RapportToegestaan(commando.soort));
        // The lambda holds commando by reference, so the command entry must stay alive as long as
        // the connection.
        connect(a, &QAction::triggered, this, [&commando] {
            widgets::runGuarded([&commando] { VoerRapportCommandoUit(commando); });
        });
    }
    // Enabled by the same role check; this report has its own slot, which first asks for a date.
    ARapportAanstellingen->setEnabled(RapportToegestaan(7));
    connect(ARapportAanstellingen, &QAction::triggered, this, &TCCU::ARapportAanstellingenExecute);
}

QAction* TCCU::Actie(const char* naam, const QString& tekst) {
    // Every action is owned by this object and named, which the findChild lookup in the
    // constructor needs.
    auto* a = widgets::named(new QAction(tekst, this), naam);
    a->setEnabled(false);
    return a;
}

void TCCU::ARapportAanstellingenExecute() {
    // A dialog already shown means a nested trigger; it returns without opening a second one.
    if (DRapportWerknemers != nullptr) {
        return;
    }
    TDRapportWerknemers dialoog(QApplication::activeWindow());
    // The pointer is set only while the stack dialog lives and is cleared on both ways out.
    DRapportWerknemers = &dialoog;
    try {
        dialoog.setWindowTitle(QStringLiteral("Aanstellingsgegevens"));
        // The report date starts at today.
        dialoog.DTPRapportDatum->setDate(sys::today());
        if (sys::execModal(dialoog) == QDialog::Accepted) {
            // The radio button chooses all employees or only the current one, and the date goes in
            // as a serial number.
            RapportAanstellingenPerDatum(dialoog.RBAllewerknemers->isChecked(),
                                         fb::dateToSerial(dialoog.DTPRapportDatum->date()));
        }
    } catch (const std::exception& e) {
        // Cleared before the error is shown, so the action works again afterwards.
        DRapportWerknemers = nullptr;
        sys::showException(e);
        return;
    }
    DRapportWerknemers = nullptr;
}

void TCCU::AOptiesExecute() {
    widgets::runGuarded([] {
        // Nothing happens while DOpties is null.
        if (DOpties) {
            sys::execModal(*DOpties);
        }
    });
}

namespace {

// The about box exists only while it is shown.
TFAboutBox* FAboutBox = nullptr;

// vul fills the box before it is shown modally; the shared pointer keeps a second box from opening
// while one is shown.
template <typename Vul> void ToonAboutBox(Vul vul) {
    if (FAboutBox != nullptr) {
        return;
    }
    TFAboutBox box(QApplication::activeWindow());
    FAboutBox = &box;
    try {
        vul(box);
        sys::execModal(box);
    } catch (const std::exception& e) {
        FAboutBox = nullptr;
        sys::showException(e);
        return;
    }
    FAboutBox = nullptr;
}

} // namespace

void TCCU::AOverExecute() {
    // The about text and the access-rights text share one box and one guard, so only one of them
    // is shown at a time.
    ToonAboutBox([](TFAboutBox& box) { VulOverTekst(box); });
}

void TCCU::AToegangsrechtenExecute() {
    ToonAboutBox([](TFAboutBox& box) { VulToegangsrechtenTekst(box); });
}

void TCCU::APrintFormExecute() {
    // Without an active window nothing is printed.
    if (QWidget* venster = QApplication::activeWindow()) {
        sys::printForm(*venster);
    }
}

/*
 * Runs the year transition from the menu. A chain of checks can each end it: missing rights,
 * running away from the server, a backup question that depends on the role, and a final
 * confirmation. The run itself goes under a modal progress dialog while the parent is disabled.
 * Its outcome is reported either as success, or as the number of employees moved, whether it was
 * stopped, and which employees failed.
 */
#include "ui/JaarOvergang.h"

#include "core/basis/Inlogwaarden.h"
#include "core/beheer/Jaarovergang.h"
#include "core/gegevens/CDU_SA.h"
#include "system/BusyCursor.h"
#include "system/Clock.h"
#include "system/Dialogs.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>

namespace {

const QString kKervamo = QStringLiteral("Kervamo");

} // namespace

QString JaarovergangZonderBackupVraag() {
    return QStringLiteral("Een extra back-up van het huidige databestand maakt de "
                          "databasebeheerder; uw rol mag dat niet. Vraag de databasebeheerder "
                          "zo nodig eerst een back-up te maken.\n\nWilt u de jaarovergang nu "
                          "uitvoeren zonder nieuwe back-up? Kies Nee om te stoppen.");
}

void MIJaarovergangClick(QWidget* parent) {
    sys::Dialogs& d = sys::dialogs();
    // Any non-empty text is shown as the error and ends the command.
    if (const QString rechten = JaarovergangOntbrekendeRechten(); !rechten.isEmpty()) {
        d.messageBox(rechten, kKervamo, sys::Button::Ok, sys::MessageKind::Error);
        return;
    }
    if (!Servernaam.isEmpty()) {
        d.messageBox(QStringLiteral("U moet deze operatie op de server uitvoeren."), kKervamo,
                     sys::Button::Ok, sys::MessageKind::Error);
        return;
    }
    if (!IsDatabasebeheerder()) {
        // A backup is the database administrator's: this user chooses to stop or to go on
        // without a new one.
        if (d.messageBox(JaarovergangZonderBackupVraag(),
                         QStringLiteral("Back-up huidige databestand"),
                         sys::Button::Yes | sys::Button::No,
                         sys::MessageKind::Confirmation) != sys::Button::Yes) {
            return;
        }
    } else {
        const sys::Button backup = d.messageBox(
            QStringLiteral("Heeft u al een extra back-up gemaakt van het huidige databestand?"),
            QStringLiteral("Back-up huidige databestand"),
            sys::Button::Yes | sys::Button::No | sys::Button::Cancel,
            sys::MessageKind::Confirmation);
        // For the administrator, No opens the backup page and goes on once it returns, or goes on
        // at once when no page is hooked up; Yes goes on; Cancel or closing the box stops.
        if (backup == sys::Button::No && OpenBackuppagina) {
            OpenBackuppagina(parent);
        } else if (backup != sys::Button::Yes && backup != sys::Button::No) {
            return;
        }
    }
    // Y is the working year before the change; the second argument is true on any day before 31
    // December of Y.
    const int Y = CDU->Werkjaar;
    if (d.messageDlg(
            JaarovergangVraag(Y, sys::today() < QDate(Y, 12, 31)), sys::MessageKind::Confirmation,
            sys::Button::Yes | sys::Button::No | sys::Button::Help, 4340) != sys::Button::Yes) {
        return;
    }

    // The range starts at 0 to 1 and takes the employee count from the first progress report.
    QProgressDialog voortgang(QStringLiteral("Jaarovergang naar %1").arg(Y + 1),
                              QStringLiteral("Stoppen"), 0, 1, parent);
    voortgang.setObjectName(QStringLiteral("Jaarovergangvoortgang"));
    voortgang.setWindowTitle(kKervamo);
    voortgang.setWindowModality(Qt::WindowModal);
    voortgang.setMinimumDuration(0);
    // The main window takes no input while processEvents below lets events through during the run.
    if (parent != nullptr) {
        parent->setEnabled(false);
    }
    // Shown before the run starts: a signal that ends the program during the run closes this
    // dialog first, which stops the run after the employee in hand.
    voortgang.show();
    TJaarovergangUitkomst uitkomst;
    {
        const sys::BusyCursor bezig;
        // Returning false from the callback stops the run before the next employee.
        uitkomst = VoerJaarovergangUit([&](const TJaarovergangStand& stand) {
            if (voortgang.wasCanceled()) {
                // Stopped: no more events until the run has ended, so that the end of the
                // program a signal asked for waits for it.
                return false;
            }
            // The maximum is at least 1, so the bar has a range even with no employees. Werknemer
            // counts from 1, so the value is the number already done: employee 3 of 10 shows 2 of
            // 10.
            voortgang.setMaximum(std::max(stand.Totaal, 1));
            if (stand.Werknemer > 0) {
                voortgang.setValue(stand.Werknemer - 1);
            }
            voortgang.setLabelText(stand.Tekst);
            // The run is synchronous, so this is where the Stop button and repaints get handled.
            QApplication::processEvents();
            return !voortgang.wasCanceled();
        });
        // Fills the bar once the run has returned, whether it finished or stopped.
        voortgang.setValue(voortgang.maximum());
    }
    if (parent != nullptr) {
        parent->setEnabled(true);
    }

    if (uitkomst.Gelukt()) {
        d.messageBox(JaarovergangGeluktTekst(Y + 1), kKervamo, sys::Button::Ok,
                     sys::MessageKind::Information);
        return;
    }
    QString tekst = JaarovergangMisluktTekst(Y + 1);
    tekst += QStringLiteral("\n\n%1 van de %2 werknemers zijn overgezet naar %3.")
                 .arg(uitkomst.Verwerkt)
                 .arg(uitkomst.Totaal)
                 .arg(Y + 1);
    if (uitkomst.Afgebroken) {
        tekst += QStringLiteral("\nDe jaarovergang is gestopt.");
    }
    if (!uitkomst.Mislukt.isEmpty()) {
        // At most 20 names are listed: with 25 failures, 20 are shown, followed by a line saying 5
        // more.
        const qsizetype toon = std::min<qsizetype>(uitkomst.Mislukt.size(), 20);
        tekst += QStringLiteral("\nNiet overgezet:\n") + uitkomst.Mislukt.mid(0, toon).join(u'\n');
        if (uitkomst.Mislukt.size() > toon) {
            tekst += QStringLiteral("\n... en nog %1.").arg(uitkomst.Mislukt.size() - toon);
        }
    }
    // The working year stays Y after any failure, so running it again continues from Y.
    tekst += QStringLiteral("\nHet werkjaar blijft %1; start de jaarovergang opnieuw om alle "
                            "werknemers over te zetten.")
                 .arg(Y);
    d.messageBox(tekst, kKervamo, sys::Button::Ok, sys::MessageKind::Error);
}

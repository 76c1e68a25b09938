/*
 * The "Databestand opschonen" dialog and its menu entry. Opschonendatabestand1Click admits only a
 * database administrator, offers a backup first and then shows the dialog modally. The dialog
 * offers three radio choices, and the year box and the five check boxes are enabled only for the
 * old-records choice. OK runs FormClose and then accepts. FormClose checks the central purge data
 * and then either wipes the current employee or runs the ticked parts in a fixed order. Each part
 * reports its progress per employee to a window-modal progress window, whose "Stoppen" button
 * skips the remaining parts.
 */
#include "ui/FormWissenOudeData.h"

#include "core/gegevens/CDU_SA.h"
#include "core/basis/Inlogwaarden.h"
#include "core/beheer/UNieuwDatabestand.h"
#include "core/beheer/WissenOudeData.h"
#include "system/BusyCursor.h"
#include "system/ConvertError.h"
#include "system/Dialogs.h"
#include "system/ModalDialogs.h"
#include "system/ShowException.h"
#include "ui/CentralCommandUnit.h"
#include "ui/Hulp.h"
#include "ui/Vensterhulp.h"
#include "widgets/Make.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

TFWissenOudeData::TFWissenOudeData(QWidget* parent)
    : QDialog(parent)
    , GBgegevensVerwijderen(widgets::named(
          new QGroupBox(QStringLiteral("Gegevens verwijderen"), this), "GBgegevensVerwijderen"))
    , RBWiswerknemer(widgets::named(
          new QRadioButton(QStringLiteral("Wis huidige werknemer"), GBgegevensVerwijderen),
          "RBWiswerknemer"))
    , RBWisOud(widgets::named(
          new QRadioButton(QStringLiteral("Wis verouderde records "), GBgegevensVerwijderen),
          "RBWisOud"))
    , RadioButton2(widgets::named(
          new QRadioButton(QStringLiteral("Wis ongebruikte records"), GBgegevensVerwijderen),
          "RadioButton2"))
    , GBWisoud(widgets::named(new QGroupBox(GBgegevensVerwijderen), "GBWisoud"))
    , Ljaar(
          widgets::named(new QLabel(QStringLiteral("Wis data ouder dan jaar"), GBWisoud), "Ljaar"))
    , SEjaar(widgets::named(new QSpinBox(GBWisoud), "SEjaar"))
    , CBVerlopenaanstellingen(
          widgets::named(new QCheckBox(QStringLiteral("Verlopen aanstellingen"), GBWisoud),
                         "CBVerlopenaanstellingen"))
    , CBWerknemersVerlopenAanstelling(widgets::named(
          new QCheckBox(QStringLiteral("Werknemers met verlopen aanstelling"), GBWisoud),
          "CBWerknemersVerlopenAanstelling"))
    , CBVerlopenVerlofgegevens(widgets::named(
          new QCheckBox(QStringLiteral("Verouderde records Verlofgegevens"), GBWisoud),
          "CBVerlopenVerlofgegevens"))
    , CBVerlopenDaggegevens(widgets::named(
          new QCheckBox(QStringLiteral("Verouderde records Dagenadministratie"), GBWisoud),
          "CBVerlopenDaggegevens"))
    , CBVerlopenCaogegevens(
          widgets::named(new QCheckBox(QStringLiteral("Verlopen Cao-records "), GBWisoud),
                         "CBVerlopenCaogegevens"))
    , BitBtn1(widgets::named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1"))
    , BitBtn2(widgets::named(new QPushButton(QStringLiteral("Annuleren"), this), "BitBtn2")) {
    setObjectName(QStringLiteral("FWissenOudeData"));
    setWindowTitle(QStringLiteral("Databestand opschonen"));
    ZetHelpContext(*this, 3770);
    HulpBijF1(*this);
    // The maximum is set in FormShow from the working year.
    SEjaar->setMinimum(0);
    Ljaar->setBuddy(SEjaar);

    auto* oud = new QVBoxLayout(GBWisoud);
    auto* jaar = new QHBoxLayout;
    jaar->addWidget(Ljaar);
    jaar->addWidget(SEjaar);
    jaar->addStretch();
    oud->addLayout(jaar);
    for (QCheckBox* cb : {CBVerlopenaanstellingen, CBWerknemersVerlopenAanstelling,
                          CBVerlopenVerlofgegevens, CBVerlopenDaggegevens, CBVerlopenCaogegevens}) {
        oud->addWidget(cb);
    }
    auto* groep = new QVBoxLayout(GBgegevensVerwijderen);
    groep->addWidget(RBWiswerknemer);
    groep->addWidget(RBWisOud);
    groep->addWidget(GBWisoud);
    groep->addWidget(RadioButton2);
    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(BitBtn1);
    knoppen->addWidget(BitBtn2);
    auto* hoofd = new QVBoxLayout(this);
    hoofd->addWidget(GBgegevensVerwijderen);
    hoofd->addLayout(knoppen);
    resize(332, 296);

    // Each switch of the radio choice refreshes which controls are enabled.
    for (QRadioButton* rb : {RBWiswerknemer, RBWisOud, RadioButton2}) {
        connect(rb, &QRadioButton::toggled, this, [this] { GBgegevensVerwijderenClick(); });
    }
    // FormClose runs through widgets::runGuarded and accept() follows it, so the dialog also
    // closes when FormClose returns early after a refusal.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        widgets::runGuarded([this] { FormClose(); });
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// FormShow runs before the base showEvent and on every show, spontaneous ones included, so the
// year is reset each time.
void TFWissenOudeData::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFWissenOudeData::FormShow() {
    // With Werkjaar 2024, both the maximum and the default become 2022, so the newest year offered
    // lies two years before the working year.
    const int werkjaar = CDU->Werkjaar;
    SEjaar->setMaximum(werkjaar - 2);
    SEjaar->setValue(werkjaar - 2);
    // No radio button starts checked, so the year box and the check boxes stay disabled until "Wis
    // verouderde records" is chosen.
    GBgegevensVerwijderenClick();
}

void TFWissenOudeData::GBgegevensVerwijderenClick() {
    const bool oud = RBWisOud->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             Ljaar, SEjaar, CBVerlopenaanstellingen, CBWerknemersVerlopenAanstelling,
             CBVerlopenVerlofgegevens, CBVerlopenDaggegevens, CBVerlopenCaogegevens}) {
        w->setEnabled(oud);
    }
}

namespace {

// The progress of the purge over the employees: window-modal over the dialog, "Stoppen" stops
// after the employee in hand. The window is brought up to date a few times a second, so that a
// fast run does not spend its time drawing.
class TOpschoonVoortgangsvenster {
public:
    // The window starts with the range 0..1, and every update sets the real maximum. With
    // autoClose and autoReset off, reaching the maximum at the end of one part neither hides nor
    // resets the window before the next part.
    explicit TOpschoonVoortgangsvenster(QWidget* ouder)
        : dialoog_(QStringLiteral("Databestand opschonen..."), QStringLiteral("Stoppen"), 0, 1,
                   ouder) {
        dialoog_.setObjectName(QStringLiteral("Opschoonvoortgang"));
        dialoog_.setWindowTitle(QStringLiteral("Databestand opschonen"));
        dialoog_.setWindowModality(Qt::WindowModal);
        dialoog_.setMinimumDuration(0);
        dialoog_.setAutoClose(false);
        dialoog_.setAutoReset(false);
    }

    bool Stap(const QString& tekst, int n, int totaal) {
        // The window is updated at the first and last step and otherwise at most once per 50 ms;
        // 2000 quick employees therefore cost a few redraws rather than 2000. A click on "Stoppen"
        // is picked up by processEvents during an update, and wasCanceled is read on every call.
        if (n == 0 || n >= totaal || !bijgewerkt_.isValid() || bijgewerkt_.elapsed() >= 50) {
            // The floor of 1 keeps a valid range when a part has no employees, and min keeps the
            // value inside it.
            dialoog_.setMaximum(std::max(1, totaal));
            dialoog_.setValue(std::min(n, dialoog_.maximum()));
            dialoog_.setLabelText(tekst);
            if (!dialoog_.isVisible()) {
                dialoog_.show(); // from the start, not after the dialog's own delay
            }
            // The purge runs on this thread, so this call is what paints the window and delivers
            // the "Stoppen" click.
            QApplication::processEvents();
            bijgewerkt_.start();
        }
        return !dialoog_.wasCanceled();
    }

private:
    QProgressDialog dialoog_;
    QElapsedTimer bijgewerkt_;
};

// What the purge of the old days did, when it did not finish every employee.
QString OudeDagenMelding(const TOudeDagenUitkomst& u, int jaar) {
    QString tekst = QStringLiteral("De dagen van vóór %1 zijn gewist bij %2 van de %3 "
                                   "werknemers (%4 rijen).")
                        .arg(jaar)
                        .arg(u.Verwerkt)
                        .arg(u.Totaal)
                        .arg(u.Rijen);
    if (u.Afgebroken) {
        tekst += QStringLiteral("\nHet opschonen is gestopt: bij de overige werknemers en in "
                                "de onderdelen daarna is niets gewist.");
    }
    if (!u.Mislukt.isEmpty()) {
        // At most 20 failures are listed; with 23, the text shows 20 lines and then "... en nog
        // 3."
        const qsizetype toon = std::min<qsizetype>(u.Mislukt.size(), 20);
        tekst += QStringLiteral("\nNiet gewist:\n") + u.Mislukt.mid(0, toon).join(u'\n');
        if (u.Mislukt.size() > toon) {
            tekst += QStringLiteral("\n... en nog %1.").arg(u.Mislukt.size() - toon);
        }
    }
    return tekst;
}

} // namespace

void TFWissenOudeData::FormClose() {
    const TOpschoonData d = CentraleOpschoonData();
    const bool aanstellingen =
        CBWerknemersVerlopenAanstelling->isChecked() || CBVerlopenaanstellingen->isChecked();
    // A part is passed to the check only when the old-records choice is active. A non-empty answer
    // is a refusal: it is shown as an error and nothing is purged.
    const QString bezwaar =
        ControleerOpschoonData(d, RBWisOud->isChecked() && aanstellingen,
                               RBWisOud->isChecked() && CBVerlopenVerlofgegevens->isChecked(),
                               RBWisOud->isChecked() && CBVerlopenCaogegevens->isChecked());
    if (bezwaar.isEmpty() == false) {
        sys::dialogs().messageDlg(bezwaar, sys::MessageKind::Error, sys::Button::Ok);
        return;
    }
    const int jaar = SEjaar->value();
    // Only reached after the check passes. Afsluiten is called at the end on every branch,
    // including when no radio button is checked.
    TOpschoonRun run(d);
    if (RBWiswerknemer->isChecked()) {
        WisHuidigeWerknemer(d);
    } else if (RBWisOud->isChecked()) {
        // Each part runs over the employees with its progress; "Stoppen" ends the purge after
        // the employee in hand and leaves the parts after it undone.
        QString gestopt; // the part that was stopped
        int gedaan = 0;
        int totaal = 0;
        std::int64_t rijen = 0;
        TOudeDagenUitkomst dagen;
        {
            // The inner block ensures that the progress window and the busy cursor are gone before
            // any result message appears.
            TOpschoonVoortgangsvenster venster(this);
            const sys::BusyCursor bezig;
            // deel builds one progress callback per part. The callback copies the part's name and
            // shares the counters, so after the block they hold the last report of the last part
            // that ran.
            const auto deel = [&](const QString& wat) -> TOpschoonVoortgang {
                return [&, wat](int n, int alle, std::int64_t gewist) {
                    gedaan = n;
                    totaal = alle;
                    rijen = gewist;
                    const bool verder =
                        venster.Stap(QStringLiteral("%1: werknemer %2 van %3\n%4 rijen gewist")
                                         .arg(wat)
                                         .arg(n)
                                         .arg(alle)
                                         .arg(gewist),
                                     n, alle);
                    // "Stoppen" after the last employee stops nothing any more.
                    if (!verder && n < alle) {
                        gestopt = wat;
                    }
                    // Returning false stops the current part. At n == alle the part has finished
                    // anyway, so true is returned and gestopt stays empty.
                    return verder || n >= alle;
                };
            };
            // Expired appointments come first; the second check box decides whether employees with
            // an expired appointment are removed as well.
            if (aanstellingen) {
                WisVerlopenAanstellingen(d, jaar, CBWerknemersVerlopenAanstelling->isChecked(),
                                         deel(QStringLiteral("Verlopen aanstellingen")));
            }
            // Each later part runs only if no earlier part was stopped.
            if (gestopt.isEmpty() && CBVerlopenVerlofgegevens->isChecked()) {
                WisOudVerlof(d, jaar, deel(QStringLiteral("Verouderde records Verlofgegevens")));
            }
            if (gestopt.isEmpty() && CBVerlopenDaggegevens->isChecked()) {
                // Only the days part returns an outcome, and that outcome decides the message
                // below.
                dagen = WisOudeDagenVanAllen(
                    d, jaar, deel(QStringLiteral("Verouderde records Dagenadministratie")));
            }
            if (gestopt.isEmpty() && CBVerlopenCaogegevens->isChecked()) {
                WisVerlopenCaos(d, jaar, deel(QStringLiteral("Verlopen Cao-records")));
            }
        }
        const QString titel = QStringLiteral("Databestand opschonen");
        // The days message takes precedence when that part was stopped or left failures; it is a
        // warning when there are failures and information otherwise. Otherwise a stop in any part
        // is reported with the counters of its last report.
        if (dagen.Afgebroken || !dagen.Mislukt.isEmpty()) {
            sys::dialogs().messageBox(OudeDagenMelding(dagen, jaar), titel, sys::Button::Ok,
                                      dagen.Mislukt.isEmpty() ? sys::MessageKind::Information
                                                              : sys::MessageKind::Warning);
        } else if (!gestopt.isEmpty()) {
            sys::dialogs().messageBox(
                QStringLiteral("Het opschonen is gestopt bij \"%1\", na %2 van de %3 "
                               "werknemers (%4 rijen gewist). Bij de overige werknemers en in "
                               "de onderdelen daarna is niets gewist.")
                    .arg(gestopt)
                    .arg(gedaan)
                    .arg(totaal)
                    .arg(rijen),
                titel, sys::Button::Ok, sys::MessageKind::Information);
        }
    }
    run.Afsluiten();
}

void Opschonendatabestand1Click(QWidget* parent) {
    // Non-administrators get an error and no dialog.
    if (!IsDatabasebeheerder()) {
        sys::dialogs().messageDlg(
            QStringLiteral("Alleen een databasebeheerder kan het databestand opschonen."),
            sys::MessageKind::Error, sys::Button::Ok);
        return;
    }
    const QString titel = QStringLiteral("Back-up huidige databestand");
    // Answering No skips the backup and goes straight to the dialog.
    if (sys::dialogs().messageBox(
            QStringLiteral("Eerst back-up maken van huidige databestand (aanbevolen)?"), titel,
            sys::Button::Yes | sys::Button::No,
            sys::MessageKind::Confirmation) == sys::Button::Yes) {
        // A backup command that ends without a copy leaves 2 behind.
        if (CCU != nullptr) {
            CCU->BackupResultaat = 2;
        }
        MaakBackupkopie();
        // Without a command unit no backup can be confirmed, so the purge is refused just as when
        // the copy failed.
        if (CCU == nullptr || CCU->BackupResultaat == 2) {
            sys::dialogs().messageBox(
                QStringLiteral("Er is geen back-up gemaakt. De opschoonprocedure is afgebroken."),
                titel, sys::Button::Ok, sys::MessageKind::Warning);
            return;
        }
    }
    // The dialog lives on the stack. The purge itself happens in OK's handler before execModal
    // returns.
    TFWissenOudeData dialoog(parent);
    CentreerOpScherm(dialoog);
    sys::execModal(dialoog);
}

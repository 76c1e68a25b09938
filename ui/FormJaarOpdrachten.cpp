// The year calendar's commands that change many days at once: the sickness and pregnancy
// registration, free days over a period (also for all employees), the legend and erasing
// kinds of time. The changes themselves are worked out in core/Kalenderopdrachten.
#include "core/gegevens/CDU_SA.h"
#include "core/dagen/Kalenderdata.h"
#include "core/kalender/Kalenderlogica.h"
#include "core/kalender/Kalenderopdrachten.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/dagen/Periodefuncties.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/WerknemerVelden.h"
#include "data/DataSet.h"
#include "fb/DateTimeSerial.h"
#include "system/BusyCursor.h"
#include "system/Clock.h"
#include "system/Dialogs.h"
#include "system/ModalDialogs.h"
#include "ui/FormJaar.h"
#include "ui/FormLegenda.h"
#include "ui/FormRooster.h"
#include "ui/FormVrijedagenRoostering.h"
#include "ui/FormWissen.h"
#include "ui/FormZiekmelding.h"
#include "ui/RadioGroep.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

namespace {

// The read and write rights of the data module's role; both default to zero, which is what Rechten
// returns when there is no data module.
struct TRechten {
    std::uint16_t Lees = 0;
    std::uint16_t Schrijf = 0;
};

// Without a data module there is nothing to change.
TRechten Rechten() {
    return CDU ? TRechten{CDU->Leesrechten, CDU->Schrijfrechten} : TRechten{};
}

// Sickness registration looks at both read and write rights and the AlleenLezen flag; the rule
// itself is in MagZiekteRegistreren.
bool MagZiekte() {
    const TRechten r = Rechten();
    return MagZiekteRegistreren(r.Lees, r.Schrijf, AlleenLezen);
}

// Changing days looks only at the write rights and AlleenLezen.
bool MagDagen() {
    return MagDagenWijzigen(Rechten().Schrijf, AlleenLezen);
}

// Today as a serial date, the same scale as WerkjaarBegin + dagnummer, in which the sickness
// routines below receive it.
double Vandaag() {
    return fb::dateToSerial(sys::today());
}

// Stops the display updates of a data set while the object lives.
class TControlsUit {
public:
    // A null data set is allowed: then nothing is disabled and nothing is re-enabled.
    explicit TControlsUit(data::DataSet* ds)
        : ds_(ds) {
        if (ds_ != nullptr) {
            ds_->disableControls();
        }
    }
    // Runs on every way out of the scope, also when the loop over all employees throws, so the
    // data set's controls are always turned back on.
    ~TControlsUit() {
        if (ds_ != nullptr) {
            ds_->enableControls();
        }
    }
    // Not copyable, so each disableControls is matched by exactly one enableControls.
    TControlsUit(const TControlsUit&) = delete;
    TControlsUit& operator=(const TControlsUit&) = delete;

private:
    data::DataSet* ds_;
};

} // namespace

// Erasing also needs at least one kind of time the user may change (a non-zero mask); the legend
// is enabled whatever the rights.
void TFDagenkalender::PasRechtenToe() {
    Bziekmelding->setEnabled(MagZiekte());
    BWissen->setEnabled(MagDagen() && WijzigbareTijdsoortenGebruiker() != 0);
    BVrijeDagenRoostering->setEnabled(MagDagen());
    BLegenda->setEnabled(true);
}

// ---- Sickness and pregnancy/childbirth leave ---------------------------------------------------

void TFDagenkalender::BziekmeldingClick() {
    // The rights are checked again at click time, so a refused click only beeps.
    if (!MagZiekte()) {
        sys::dialogs().beep();
        return;
    }
    // With pregnancy leave enabled the user chooses from the menu, popped up at the button's
    // bottom-left corner; otherwise sickness is registered straight away.
    if (MIbevalling->isEnabled()) {
        PMziektemeldingen->popup(Bziekmelding->mapToGlobal(Bziekmelding->rect().bottomLeft()));
    } else {
        MIZiekteClick(MIZiekte);
    }
}

void TFDagenkalender::MIZiekteClick(const QAction* sender) {
    const bool bevalling = sender == MIbevalling;
    // Any action other than the two menu items is ignored.
    if (sender != MIZiekte && !bevalling) {
        return;
    }
    // IsKalenderdag turns the grid cursor into a day number of the working year; a cell that is no
    // day (such as 31 February) only beeps.
    int dagnummer = 0;
    if (!MagZiekte() ||
        !IsKalenderdag(jaar_->Werkjaar, SGkalender->col(), SGkalender->row(), dagnummer)) {
        sys::dialogs().beep();
        return;
    }
    const int soort = bevalling ? tsBevallingsverlof : tsZiekte;
    const double datum = jaar_->WerkjaarBegin + dagnummer;
    TZiekteData ziek;
    LeesZiekteData(ziek);
    // The two registrations differ only in the kind of time and in which stored pair of dates is
    // used; both dates are truncated to whole days before BepaalZiekteBegin works out what the
    // dialog proposes.
    const double s = bevalling ? ziek.BeginZwangerschapsverlof : ziek.Ziekmelding;
    const double b = bevalling ? ziek.EindeBevallingsverlof : ziek.Betermelding;
    const double vandaag = Vandaag();
    // The sick days before 1 January are those of the leave row of the working year.
    const std::int32_t tot1Jan =
        ZoekVerlofJaar(KalenderWerknemernummer(), jaar_->Werkjaar) ? ZiektedagenTot1Jan() : 0;
    const TZiekteBegin begin = BepaalZiekteBegin(*jaar_, jaar_->JaarDagen, soort, datum,
                                                 std::trunc(s), std::trunc(b), tot1Jan, vandaag);

    // The dialog is kept hidden while its check boxes, dates and texts are filled in; execModal
    // shows it.
    TFZiekmelding venster(*jaar_, this);
    venster.hide();
    venster.CBZiekmelding->setChecked(begin.Ziekmelding);
    venster.CBBetermelding->setChecked(begin.Betermelding);
    venster.DTPZiekmelding->setDateTime(begin.DatumZiekmelding);
    venster.DTPBetermelding->setDateTime(begin.DatumBetermelding);
    const QString naam = WerknemerNaam();
    if (bevalling) {
        venster.setWindowTitle(QStringLiteral("Zwangerschap- en beschikbaarheidsmelding ") + naam);
        venster.CBZiekmelding->setText(QStringLiteral("Melding start zwangerschapsdagen"));
        venster.CBBetermelding->setText(QStringLiteral("Melding einde bevallingsdagen"));
        venster.LBetermelding->setText(QStringLiteral("Laatste dag bevallingsverlof"));
        venster.Helpcontext = 4260;
    } else {
        venster.setWindowTitle(QStringLiteral("Ziek- en Betermelding ") + naam);
        venster.CBZiekmelding->setText(QStringLiteral("Ziekmelding"));
        venster.CBBetermelding->setText(QStringLiteral("Betermelding"));
        venster.LBetermelding->setText(QStringLiteral("Datum laatste ziektedag"));
        venster.Helpcontext = 4020;
    }

    // TNaloop's destructor runs on every way out of the rest of this method, also on an exception:
    // it passes JaarDagenGewijzigd to ZetVerwerken and gives the grid the focus back.
    struct TNaloop {
        TFDagenkalender& k;
        ~TNaloop() {
            k.ZetVerwerken(JaarDagenGewijzigd(k.Jaar()));
            k.SGkalender->setFocus();
        }
    } naloop{*this};
    const int resultaat = sys::execModal(venster);
    // Both dates are read whatever the result, because the mrNo path needs them as much as OK
    // does.
    const double start = venster.DTPZiekmelding->dateTime();
    const double eind = venster.DTPBetermelding->dateTime();
    // OK writes the dates to the data module and books the days; mrNo erases the kind between the
    // dialog's dates; any other result changes nothing, but the days are still redrawn.
    if (resultaat == QDialog::Accepted) {
        const TZiekmeldingOk ok = ZiekmeldingNaOk(*jaar_, begin, venster.CBZiekmelding->isChecked(),
                                                  start, venster.CBBetermelding->isChecked(), eind);
        // The row is written only when RijSchrijven is set; then the end date always, the start
        // date only with StartSchrijven.
        if (ok.RijSchrijven) {
            if (ok.StartSchrijven) {
                bevalling ? CDU->ZetBeginZwangerschapsverlof(ok.RijStart)
                          : CDU->ZetZiekmelding(ok.RijStart);
            }
            bevalling ? CDU->ZetEindeBevallingsverlof(ok.RijEind)
                      : CDU->ZetBetermelding(ok.RijEind);
        }
        // The booking in the day buffer is skipped when ZiekmeldingNaOk leaves N at zero or below.
        if (ok.N > 0) {
            VerwerkZiekmelding(*jaar_, jaar_->JaarDagen, soort, ok.P, ok.N, ok.E, vandaag,
                               TerugboekenVoor(soort, Opties));
        }
    } else if (resultaat == TFZiekmelding::mrNo) {
        WisZiekteperiode(*jaar_, jaar_->JaarDagen, soort, start, eind);
    }
    // Leave or ATV given back changes letters too.
    ToonAlleDagen();
}

// ---- Free days over a period -------------------------------------------------------------------

void TFDagenkalender::BVrijeDagenRoosteringClick() {
    int dagnummer = 0;
    if (!MagDagen() ||
        !IsKalenderdag(jaar_->Werkjaar, SGkalender->col(), SGkalender->row(), dagnummer)) {
        sys::dialogs().beep();
        return;
    }
    TFVrijedagenRoostering venster(*jaar_, this);
    venster.hide();
    // Both ends of the period start at the selected day, so a single-day period is the default.
    venster.DTPVan->setDateTime(jaar_->WerkjaarBegin + dagnummer);
    venster.DTPTot->setDateTime(jaar_->WerkjaarBegin + dagnummer);
    // venster is captured by reference, so Uitvoeren may only be called while execModal below
    // runs; Voer keeps an error from leaving the dialog's command.
    venster.Uitvoeren = [this, &venster] {
        Voer([&] { VoerVrijeDagenUit(venster); });
    };
    sys::execModal(venster);
    // After the dialog closes, SBVerwerken follows whatever its commands changed in the buffer.
    ZetVerwerken(JaarDagenGewijzigd(*jaar_));
    SGkalender->setFocus();
}

void TFDagenkalender::VoerVrijeDagenUit(const TFVrijedagenRoostering& venster) {
    // The rights are checked on every run, since the dialog can run its command more than once.
    if (!MagDagen()) {
        sys::dialogs().beep();
        return;
    }
    int eerste = 0;
    int laatste = 0;
    venster.Periode(eerste, laatste);
    // bewerking changes one buffer, so the same change can go to the year shown or, in the loop,
    // to each employee's year loaded into jaar_.
    std::function<void(TJaarDagen&)> bewerking;
    if (venster.RBRooster->isChecked()) {
        const int soort = VrijeDagSoort(venster.RGRooster->ItemIndex());
        bewerking = [=, this](TJaarDagen& dagen) {
            RoosterVrijeDagen(*jaar_, dagen, soort, eerste, laatste);
        };
    } else if (venster.RBWis->isChecked()) {
        const int soort = VrijeDagSoort(venster.RGwis->ItemIndex());
        // The leading :: calls the free routine on the given buffer, not this class's member of
        // the same name, which works only on the year shown and refreshes its cells.
        bewerking = [=, this](TJaarDagen& dagen) {
            ::WisTijdsoortReeks(*jaar_, dagen, soort, eerste, laatste);
        };
    } else {
        // With neither radio button checked nothing happens.
        return;
    }
    // A kind the user may not change is refused before any employee is touched.
    ControleerWijzigrecht(VrijeDagSoort(venster.RBRooster->isChecked()
                                            ? venster.RGRooster->ItemIndex()
                                            : venster.RGwis->ItemIndex()));

    // For the year shown alone only the period's cells are recomputed; nothing reaches the
    // database until the calendar is saved.
    if (!venster.CBAlle->isChecked()) {
        bewerking(jaar_->JaarDagen);
        ToonDagReeks(eerste, laatste);
        SGkalender->update();
        ZetVerwerken(JaarDagenGewijzigd(*jaar_));
        return;
    }
    if (sys::dialogs().messageBox(
            QStringLiteral(
                "Weet u zeker dat bij u ALLE werknemers deze wijziging wilt aanbrengen?"),
            QStringLiteral("Waarschuwing: onomkeerbare wijziging"),
            sys::Button::Ok | sys::Button::Cancel, sys::MessageKind::Warning) != sys::Button::Ok) {
        return;
    }
    // The year shown is loaded over; its changes are saved first when the user wants them.
    if (!VraagOpslaan()) {
        return;
    }
    data::DataSet* werknemers = KalenderWerknemers();
    if (werknemers == nullptr) {
        return;
    }
    const std::vector<TWerknemerRef> lijst = WerknemersVan(*werknemers);
    // The shown employee's number is kept so THerstel can load that year back once the loop has
    // used the buffer for others.
    const std::int32_t getoond = KalenderWerknemernummer();
    TAlleWerknemersUitkomst uitkomst;
    {
        // Destruction runs in reverse order: the progress dialog goes first, then herstel reloads
        // while the controls are still off, then the controls come back on, and the busy cursor
        // goes last.
        const sys::BusyCursor zandloper;
        const TControlsUit uit(werknemers);
        // THerstel reloads the shown employee however the loop ends (done, cancelled or thrown);
        // the buffer then matches the database, hence ZetVerwerken(false).
        struct THerstel {
            TFDagenkalender& k;
            std::int32_t werknemer;
            ~THerstel() {
                try {
                    LaadJaar(k.Jaar(), werknemer);
                    k.ToonAlleDagen();
                    k.ZetVerwerken(false);
                } catch (...) {
                    // The load error was the user's to see at the next step; nothing is lost.
                }
            }
        } herstel{*this, getoond};

        QProgressDialog voortgang(QStringLiteral("Vrije dagen roosteren bij alle werknemers..."),
                                  QStringLiteral("Annuleren"), 0, static_cast<int>(lijst.size()),
                                  this);
        voortgang.setObjectName(QStringLiteral("PBVoortgang"));
        voortgang.setWindowTitle(QStringLiteral("Roostering vrije dagen"));
        // Window-modal with a minimum duration of 0, so the progress shows at once and blocks only
        // the calendar.
        voortgang.setWindowModality(Qt::WindowModal);
        voortgang.setMinimumDuration(0);
        TAlleWerknemersDiensten diensten;
        // All three services work on the one buffer jaar_: each employee is loaded into it,
        // changed by bewerking and saved without a message, so failures end up in uitkomst.
        TWerknemerJaar& jaar = *jaar_;
        diensten.Laad = [&jaar](std::int32_t nummer) {
            LaadJaar(jaar, nummer);
        };
        diensten.Bewaar = [&jaar] {
            return BewaarJaarZonderMelding(jaar);
        };
        // processEvents keeps the dialog painted and the cancel button responsive; the return
        // value tells the loop whether to go on, false once Annuleren was pressed.
        diensten.Voortgang = [&](int gedaan, int totaal) {
            voortgang.setMaximum(totaal);
            voortgang.setValue(gedaan);
            QApplication::processEvents();
            return !voortgang.wasCanceled();
        };
        // The employees' day rows are read in blocks as the loop goes.
        std::vector<std::int32_t> nummers;
        nummers.reserve(lijst.size());
        for (const TWerknemerRef& werknemer : lijst) {
            nummers.push_back(werknemer.Nummer);
        }
        // dagrijen is not used by name; it covers WerkjaarBegin..WerkjaarEinde for the listed
        // employees and lives until the end of the block, just past the loop.
        const TDagVoorraad dagrijen(std::move(nummers), jaar_->WerkjaarBegin, jaar_->WerkjaarEinde);
        uitkomst = VoerUitBijAlleWerknemers(jaar, lijst, bewerking, diensten);
    }
    const QString melding = AlleWerknemersMelding(uitkomst, static_cast<int>(lijst.size()));
    // An empty summary shows no box.
    if (!melding.isEmpty()) {
        sys::dialogs().messageBox(melding, QStringLiteral("Roostering vrije dagen"),
                                  sys::Button::Ok, sys::MessageKind::Warning);
    }
    SGkalender->update();
}

// ---- Legend and erasing ------------------------------------------------------------------------

void TFDagenkalender::BLegendaClick() {
    try {
        auto* legenda = new TFLegenda(this); // frees itself when closed
        legenda->show();
    } catch (...) {
        // A legend that cannot be shown is no reason to stop the calendar.
    }
}

void TFDagenkalender::BWissenClick() {
    if (!MagDagen() || WijzigbareTijdsoortenGebruiker() == 0) {
        sys::dialogs().beep();
        return;
    }
    // Reset first, so a cancelled dialog leaves the mask at zero.
    Wismasker = 0;
    TFWissen venster(*jaar_, this);
    venster.hide();
    if (sys::execModal(venster) != QDialog::Accepted) {
        return;
    }
    Wismasker = venster.Wismasker;
    if (sys::dialogs().messageBox(
            QStringLiteral("Weet u zeker dat u deze gegevens wenst te wissen?"),
            QStringLiteral("Waarschuwing wisoperatie"), sys::Button::Ok | sys::Button::Cancel,
            sys::MessageKind::Warning) != sys::Button::Ok) {
        return;
    }
    // Dates become day numbers by subtracting WerkjaarBegin and flooring, so a time of day is
    // dropped: a date 10.75 days after the start gives day 10; KlemDagnummers then adjusts both
    // ends against the year.
    int eerste = static_cast<int>(std::floor(venster.DTPvan->dateTime() - jaar_->WerkjaarBegin));
    int laatste =
        static_cast<int>(std::floor(venster.DTPtotenmet->dateTime() - jaar_->WerkjaarBegin));
    KlemDagnummers(*jaar_, eerste, laatste);
    // All or nothing: every chosen kind is checked before the first is erased.
    for (const int soort : WisVolgorde(Wismasker)) {
        ControleerWijzigrecht(soort);
    }
    // Each kind's bit (bit number = kind) is cleared once it is erased, so after a full run
    // Wismasker is 0; if an erase throws, the bits of the kinds not yet erased remain.
    for (const int soort : WisVolgorde(Wismasker)) {
        WisTijdsoortReeks(soort, eerste, laatste);
        Wismasker &= ~(std::uint32_t{1} << soort);
    }
    SGkalender->update();
    // SBVerwerken is switched on without checking whether any day actually held the erased kinds.
    ZetVerwerken(true);
}

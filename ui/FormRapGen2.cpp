/*
 * Builds and runs the report generator dialog, and installs the hooks that give the reports module
 * a progress window and a preview. The constructor builds the period, employee selection, report
 * kind, preset and button groups in that order, sets their starting values and wires the clicks.
 * The pickers' date range is set only on the first show, from the working year. Preset clicks
 * compute a period and fill both date pickers through ZetPeriode, and report-kind clicks enable
 * the matching sub-selection. OK and Toepassen both run through Uitvoeren and MaakRapport, which
 * hands the kind, selection and serial-date period to RapportMaken.
 */
#include "ui/FormRapGen2.h"

#include "core/rapporten/CDMRapporten.h"
#include "core/gegevens/CDU_SA.h"
#include "core/basis/Datumfuncties.h"
#include "core/rapporten/FormRapGen2.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/dagen/Periodefuncties.h"
#include "fb/DateTimeSerial.h"
#include "report/PreviewWindow.h"
#include "system/Clock.h"
#include "system/Dialogs.h"
#include "system/ShowException.h"
#include "ui/Hulp.h"
#include "ui/RadioGroep.h"
#include "widgets/Make.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Converts a QDate to the serial day number that the core date functions use.
double Serieel(const QDate& datum) {
    return fb::dateToSerial(datum);
}

// Drops any time-of-day fraction before converting, so 45000.75 gives the same day as 45000.
QDate Datum(double serieel) {
    return fb::serialToDate(std::trunc(serieel));
}

// A date picker as ZetDatumBereik sets it.
class Kiezer final : public TDatumBereikKiezer {
public:
    // Holds only a reference, so a Kiezer must not outlive its QDateEdit. showEvent uses them as
    // locals for exactly one ZetDatumBereik call.
    explicit Kiezer(QDateEdit& edit)
        : edit_(edit) {}
    double MinDatum() const override { return Serieel(edit_.minimumDate()); }
    // A picker without a highest date of its own says 0: its range then opens on the
    // highest date.
    double MaxDatum() const override {
        return edit_.maximumDate() == QDate(9999, 12, 31) ? 0.0 : Serieel(edit_.maximumDate());
    }
    double Datum() const override { return Serieel(edit_.date()); }
    // The leading :: reaches the free Datum function, which the member Datum() hides inside this
    // class.
    void ZetMinDatum(double datum) override { edit_.setMinimumDate(::Datum(datum)); }
    void ZetMaxDatum(double datum) override { edit_.setMaximumDate(::Datum(datum)); }
    void ZetDatum(double datum) override { edit_.setDate(::Datum(datum)); }

private:
    QDateEdit& edit_;
};

// Makes a date picker with a Dutch long date format (weekday, day, month name, year) and a
// calendar popup, and widens it so any date of the year fits.
QDateEdit* Datumkiezer(const char* naam, QWidget* ouder) {
    auto* edit = widgets::named(new QDateEdit(ouder), naam);
    edit->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    edit->setDisplayFormat(QStringLiteral("dddd d MMMM yyyy"));
    edit->setCalendarPopup(true);
    // The spin box sizes itself for the start of its lowest and highest date only: room for
    // the widest date of a year.
    const QFontMetrics maat = edit->fontMetrics();
    const auto tekst = [edit](const QDate& d) {
        return edit->locale().toString(d, edit->displayFormat());
    };
    int breedste = 0;
    // Walks all 366 days of 2000, a leap year, so every weekday and month name is measured in this
    // locale and font.
    for (QDate d(2000, 1, 1); d.year() == 2000; d = d.addDays(1)) {
        breedste = qMax(breedste, maat.horizontalAdvance(tekst(d)));
    }
    // gemeten is the wider of the minimum and maximum date texts, cut to 18 characters plus a
    // space. The minimum width swaps that amount in the size hint for the widest date found, plus
    // 2 pixels.
    const int gemeten =
        qMax(maat.horizontalAdvance(tekst(edit->minimumDate()).left(18) + QLatin1Char(' ')),
             maat.horizontalAdvance(tekst(edit->maximumDate()).left(18) + QLatin1Char(' ')));
    edit->setMinimumWidth(edit->sizeHint().width() - gemeten + breedste + 2);
    return edit;
}

// The buttons are laid out in one column unless kolommen says otherwise; the two preset groups use
// two.
TRadioGroep* Groep(const QString& titel, const QStringList& items, const char* naam, QWidget* ouder,
                   int kolommen = 1) {
    auto* groep = widgets::named(new TRadioGroep(titel, items, ouder, kolommen), naam);
    return groep;
}

// Progress of a long run; the events it lets through keep the window
// responsive, and its window-modal dialog keeps the user from starting
// another command meanwhile.
class Voortgangsvenster final : public TRapportVoortgang {
public:
    // Starts with a 0..100 range that the first Stap replaces. Runs shorter than 400 ms never show
    // the dialog. With auto-close and auto-reset off, reaching the maximum neither hides nor
    // resets the dialog; it lasts as long as this object does.
    explicit Voortgangsvenster(QWidget* ouder)
        : dialoog_(QStringLiteral("Rapport wordt voorbereid..."), QStringLiteral("Annuleren"), 0,
                   100, ouder) {
        dialoog_.setObjectName(QStringLiteral("Rapportvoortgang"));
        dialoog_.setWindowTitle(QStringLiteral("Rapport"));
        dialoog_.setWindowModality(Qt::ApplicationModal);
        dialoog_.setMinimumDuration(400);
        dialoog_.setAutoClose(false);
        dialoog_.setAutoReset(false);
    }
    // The maximum is at least 1, so a zero total still gives a determinate bar. Worked example:
    // Stap(3, 0) sets maximum 1, value min(3, 1) = 1 and the label "3 van 0". The return value
    // turns false once Annuleren has been pressed.
    bool Stap(int gedaan, int totaal) override {
        if (dialoog_.maximum() != totaal) {
            dialoog_.setMaximum(std::max(1, totaal));
        }
        dialoog_.setValue(std::min(gedaan, dialoog_.maximum()));
        dialoog_.setLabelText(
            QStringLiteral("Rapport wordt voorbereid: %1 van %2").arg(gedaan).arg(totaal));
        // Lets the dialog repaint and the cancel button respond while the report runs on the GUI
        // thread.
        QApplication::processEvents();
        return !dialoog_.wasCanceled();
    }

private:
    QProgressDialog dialoog_;
};

} // namespace

// The builders must run in this order: BouwKnoppenEnIndeling lays out the group pointers that the
// earlier builders set, and ZetBeginwaarden and KoppelKnoppen use widgets that all of them
// created.
TFrapportGenerator::TFrapportGenerator(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrapportGenerator"));
    setWindowTitle(QStringLiteral("Rapportgenerator"));
    setModal(true);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ZetHelpContext(*this, 4240);

    // Left: period, selection, report kind; right: presets and buttons.
    BouwPeriodeGroep();
    BouwWerknemerSelectie();
    BouwRapportGroep();
    BouwVoorselectieGroep();
    BouwKnoppenEnIndeling();
    ZetBeginwaarden();
    KoppelKnoppen();
}

void TFrapportGenerator::BouwPeriodeGroep() {
    GBPeriode = new QGroupBox(QStringLiteral("Rapporteer over periode"), this);
    DTPvan = Datumkiezer("DTPvan", GBPeriode);
    DTPtot = Datumkiezer("DTPtot", GBPeriode);
    auto* periode = new QGridLayout(GBPeriode);
    auto* lVan = new QLabel(QStringLiteral("Van"), GBPeriode);
    lVan->setBuddy(DTPvan);
    auto* lTot = new QLabel(QStringLiteral("tot en met"), GBPeriode);
    lTot->setBuddy(DTPtot);
    periode->addWidget(lVan, 0, 0);
    periode->addWidget(DTPvan, 0, 1);
    periode->addWidget(lTot, 1, 0);
    periode->addWidget(DTPtot, 1, 1);
}

void TFrapportGenerator::BouwWerknemerSelectie() {
    RGWerknemerSelectie = Groep(QStringLiteral("Selectie"),
                                {QStringLiteral("Alleen huidige geselecteerde werknemer"),
                                 QStringLiteral("Alle geselecteerde werknemers")},
                                "RGWerknemerSelectie", this);
    // Item 1 ("Alle geselecteerde werknemers") is the default employee selection.
    RGWerknemerSelectie->ZetItemIndex(1);
}

// The report kinds, with the selections of the sickness and maternity reports.
void TFrapportGenerator::BouwRapportGroep() {
    GBRapport = new QGroupBox(QStringLiteral("Rapport"), this);
    RBInroostering =
        widgets::button<QRadioButton>("RBInroostering", QStringLiteral("Inroostering"), GBRapport);
    RBOproepbaarheid = widgets::button<QRadioButton>("RBOproepbaarheid",
                                                     QStringLiteral("Oproepbaarheid"), GBRapport);
    RBFlexuren = widgets::button<QRadioButton>("RBFlexuren", QStringLiteral("Flexuren"), GBRapport);
    RBVerlofkaarten = widgets::button<QRadioButton>("RBVerlofkaarten",
                                                    QStringLiteral("Verlofkaarten"), GBRapport);
    RBVerlofgegevens = widgets::button<QRadioButton>("RBVerlofgegevens",
                                                     QStringLiteral("Verlofoverzicht"), GBRapport);
    RBZiektegegevens = widgets::button<QRadioButton>("RBZiektegegevens",
                                                     QStringLiteral("Ziektegegevens"), GBRapport);
    RGZiekteselectie = Groep(
        QStringLiteral("Ziektegegevens"),
        {QStringLiteral("Alle werknemers"), QStringLiteral("Alleen werknemers met ziektedagen")},
        "RGZiekteselectie", GBRapport);
    RBWerknemergegevens = widgets::button<QRadioButton>(
        "RBWerknemergegevens", QStringLiteral("Werknemergegevens"), GBRapport);
    RBAanstellingsgegevens = widgets::button<QRadioButton>(
        "RBAanstellingsgegevens", QStringLiteral("Aanstellingsgegevens"), GBRapport);
    RBBevallingsgegevens = widgets::button<QRadioButton>(
        "RBBevallingsgegevens", QStringLiteral("Bevallings- en zwangerschapsverlofgegevens"),
        GBRapport);
    RGBevallingsselectie = Groep(QStringLiteral("B/zw-gegevens"),
                                 {QStringLiteral("Alle vrouwelijke werknemers"),
                                  QStringLiteral("Alleen werknemers met b/zw-verlof")},
                                 "RGBevallingsselectie", GBRapport);
    // Inroostering is the default kind. Both sub-selections start at their first item and stay
    // disabled until RapportknopClick enables the one whose report is checked.
    RBInroostering->setChecked(true);
    for (TRadioGroep* g : {RGZiekteselectie, RGBevallingsselectie}) {
        g->ZetItemIndex(0);
        g->setEnabled(false);
    }
    auto* rapport = new QVBoxLayout(GBRapport);
    // The sub-selection groups sit directly under their own report buttons in this vertical order.
    for (QWidget* w : std::initializer_list<QWidget*>{
             RBInroostering, RBOproepbaarheid, RBFlexuren, RBVerlofkaarten, RBVerlofgegevens,
             RBZiektegegevens, RGZiekteselectie, RBWerknemergegevens, RBAanstellingsgegevens,
             RBBevallingsgegevens, RGBevallingsselectie}) {
        rapport->addWidget(w);
    }
}

void TFrapportGenerator::BouwVoorselectieGroep() {
    GBVoorselectie = new QGroupBox(QStringLiteral("Periode voorselectie"), this);
    RGDatumSelectie =
        Groep(QStringLiteral("Periodeselectie dit jaar"),
              {QStringLiteral("Vandaag"), QStringLiteral("Gisteren"), QStringLiteral("Morgen"),
               QStringLiteral("Deze week"), QStringLiteral("Vorige week"),
               QStringLiteral("Volgende week"), QStringLiteral("Deze maand"),
               QStringLiteral("Vorige maand"), QStringLiteral("Volgende maand"),
               QStringLiteral("Dit jaar"), QStringLiteral("Deze roosterperiode"),
               QStringLiteral("Vorige roosterperiode"), QStringLiteral("Volgende roosterperiode")},
              "RGDatumSelectie", GBVoorselectie, 2);
    RGVoorgaandjaar =
        Groep(QStringLiteral("Periodeselectie voorgaand jaar"),
              {QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maart"),
               QStringLiteral("April"), QStringLiteral("Mei"), QStringLiteral("Juni"),
               QStringLiteral("Juli"), QStringLiteral("Augustus"), QStringLiteral("September"),
               QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("December"),
               QStringLiteral("Hele jaar")},
              "RGVoorgaandjaar", GBVoorselectie, 2);
    auto* voorselectie = new QVBoxLayout(GBVoorselectie);
    voorselectie->addWidget(RGDatumSelectie);
    voorselectie->addWidget(RGVoorgaandjaar);
}

// The buttons, and the window's layout of the groups made before.
void TFrapportGenerator::BouwKnoppenEnIndeling() {
    BAnnuleren = widgets::button("BAnnuleren", QStringLiteral("Annuleren"), this);
    BToepassen = widgets::button("BToepassen", QStringLiteral("&Toepassen"), this);
    BOK = widgets::button("BOK", QStringLiteral("OK"), this);
    BOK->setDefault(true);
    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(BAnnuleren);
    knoppen->addWidget(BToepassen);
    knoppen->addWidget(BOK);

    auto* links = new QVBoxLayout;
    links->addWidget(GBPeriode);
    links->addWidget(RGWerknemerSelectie);
    links->addWidget(GBRapport, 1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(GBVoorselectie, 1);
    rechts->addLayout(knoppen);
    auto* hoofd = new QHBoxLayout(this);
    hoofd->addLayout(links);
    hoofd->addLayout(rechts);
}

// The presets this year or last year offers, and the reports the user's role hides.
void TFrapportGenerator::ZetBeginwaarden() {
    // Only one preset group is usable. The this-year group is enabled when today falls in the
    // working year; otherwise the previous-year months group is enabled. The enabled one is set to
    // its first item.
    const bool ditJaar = sys::today().year() == CDU->Werkjaar;
    RGDatumSelectie->setEnabled(ditJaar);
    RGVoorgaandjaar->setEnabled(!ditJaar);
    (ditJaar ? RGDatumSelectie : RGVoorgaandjaar)->ZetItemIndex(0);
    // Hidden buttons still exist and keep their checked state. So when the roster reports are
    // hidden, the default moves from Inroostering to Verlofkaarten, and no hidden report stays
    // chosen.
    if (VerbergRoosterrapporten) {
        for (QWidget* w : {RBInroostering, RBOproepbaarheid, RBFlexuren}) {
            w->hide();
        }
    }
    if (VerbergZiekterapporten) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 RBZiektegegevens, RGZiekteselectie, RBBevallingsgegevens, RGBevallingsselectie}) {
            w->hide();
        }
    }
    // The generator opens on the first report the role may make.
    if (VerbergRoosterrapporten) {
        RBVerlofkaarten->setChecked(true);
    }
}

void TFrapportGenerator::KoppelKnoppen() {
    // Connects a button to a member handler and runs the handler inside widgets::runGuarded.
    const auto knopKlik = [this](QAbstractButton* knop, void (TFrapportGenerator::*handler)()) {
        connect(knop, &QAbstractButton::clicked, this,
                [this, handler] { widgets::runGuarded([this, handler] { (this->*handler)(); }); });
    };
    // Both preset groups hold 13 items, matching the lists in BouwVoorselectieGroep. If a list's
    // length changes, this count must change with it.
    for (int i = 0; i < 13; ++i) {
        knopKlik(RGDatumSelectie->Knop(i), &TFrapportGenerator::RGDatumSelectieClick);
        knopKlik(RGVoorgaandjaar->Knop(i), &TFrapportGenerator::RGVoorgaandjaarClick);
    }
    // The two items of the employee selection.
    for (int i = 0; i < 2; ++i) {
        knopKlik(RGWerknemerSelectie->Knop(i), &TFrapportGenerator::RGWerknemerSelectieClick);
    }
    // The buttons inside the sickness and maternity sub-selections get no handler; their index is
    // read only when the report runs.
    for (QRadioButton* k :
         {RBInroostering, RBOproepbaarheid, RBFlexuren, RBVerlofkaarten, RBVerlofgegevens,
          RBZiektegegevens, RBWerknemergegevens, RBAanstellingsgegevens, RBBevallingsgegevens}) {
        knopKlik(k, &TFrapportGenerator::RapportknopClick);
    }
    // Annuleren closes without a report. Toepassen runs the report and stays open, while OK runs
    // it and closes on success.
    connect(BAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(BToepassen, &QPushButton::clicked, this, [this] { Uitvoeren(false); });
    connect(BOK, &QPushButton::clicked, this, [this] { Uitvoeren(true); });
}

// getoond_ makes the range setup run once. Later shows keep the dates and range the user already
// has. Both pickers are limited to the first through the last day of the working year, set through
// ZetDatumBereik via Kiezer adapters.
void TFrapportGenerator::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (getoond_) {
        return;
    }
    getoond_ = true;
    Kiezer van(*DTPvan);
    Kiezer tot(*DTPtot);
    const std::uint16_t werkjaar = CDU->Werkjaar;
    const double begin = DatumVanJMD(werkjaar, 1, 1);
    const double einde = DatumVanJMD(werkjaar, 12, 31);
    ZetDatumBereik(van, begin, einde);
    ZetDatumBereik(tot, begin, einde);
}

// Both dates are converted from serials, with any fraction dropped by Datum.
void TFrapportGenerator::ZetPeriode(double van, double tot) {
    DTPvan->setDate(Datum(van));
    DTPtot->setDate(Datum(tot));
}

// The period follows from the working year, the preset index, today's serial and the options' task
// cycle length. DatumSelectiePeriode fills van and tot.
void TFrapportGenerator::RGDatumSelectieClick() {
    double van = 0.0;
    double tot = 0.0;
    DatumSelectiePeriode(CDU->Werkjaar, RGDatumSelectie->ItemIndex(), Serieel(sys::today()),
                         Opties.LengteTaakcyclus, van, tot);
    ZetPeriode(van, tot);
}

// The month index (0..11) or "Hele jaar" (12) picks a period in the year before the working year,
// computed by VoorgaandJaarPeriode.
void TFrapportGenerator::RGVoorgaandjaarClick() {
    double van = 0.0;
    double tot = 0.0;
    VoorgaandJaarPeriode(CDU->Werkjaar, RGVoorgaandjaar->ItemIndex(), van, tot);
    ZetPeriode(van, tot);
}

// The maternity report is enabled for a run over all selected employees, or when the current
// employee record's GESLACHT field holds "V". Without an active employee table, vrouw stays false.
// RapportknopClick then recomputes the sub-selections, so disabling the button also disables its
// group.
void TFrapportGenerator::RGWerknemerSelectieClick() {
    bool vrouw = false;
    if (CDU && CDU->TbWerknemer && CDU->TbWerknemer->isActive()) {
        const data::Field* g = CDU->TbWerknemer->findField(QStringLiteral("GESLACHT"));
        vrouw = g != nullptr && g->asString() == u"V";
    }
    RBBevallingsgegevens->setEnabled(RGWerknemerSelectie->ItemIndex() == 1 || vrouw);
    RapportknopClick();
}

// The maternity sub-selection needs its button both enabled and checked; a checked but disabled
// button leaves the group off.
void TFrapportGenerator::RapportknopClick() {
    RGZiekteselectie->setEnabled(RBZiektegegevens->isChecked());
    RGBevallingsselectie->setEnabled(RBBevallingsgegevens->isEnabled() &&
                                     RBBevallingsgegevens->isChecked());
}

// The position in this array is the kind number passed to RapportToegestaan and RapportMaken; for
// example, Verlofkaarten is 3.
int TFrapportGenerator::GekozenSoort() const {
    const QRadioButton* knoppen[] = {
        RBInroostering,      RBOproepbaarheid,       RBFlexuren,
        RBVerlofkaarten,     RBVerlofgegevens,       RBZiektegegevens,
        RBWerknemergegevens, RBAanstellingsgegevens, RBBevallingsgegevens};
    for (int i = 0; i < 9; ++i) {
        if (knoppen[i]->isChecked()) {
            return i;
        }
    }
    return -1;
}

// Sickness wins if both were somehow checked. Kinds without a sub-selection give -1.
int TFrapportGenerator::GekozenSelectie() const {
    if (RBZiektegegevens->isChecked()) {
        return RGZiekteselectie->ItemIndex();
    }
    if (RBBevallingsgegevens->isChecked()) {
        return RGBevallingsselectie->ItemIndex();
    }
    return -1;
}

// Two refusals return false after a message and leave the dialog open: no kind chosen, and a kind
// the role may not make. Otherwise RapportMaken receives the employee selection (0 current, 1
// all), the kind, the sub-selection and both dates as serials, and true follows once it returns.
bool TFrapportGenerator::MaakRapport() {
    const int soort = GekozenSoort();
    if (soort < 0) {
        sys::dialogs().messageBox(QStringLiteral("Er is geen rapport geselecteerd"),
                                  QStringLiteral("Foutmelding"), sys::Button::Ok,
                                  sys::MessageKind::Error);
        return false;
    }
    if (!RapportToegestaan(soort)) {
        // Refused: the generator stays open for another choice.
        sys::dialogs().messageDlg(GeenRapportrechtTekst(), sys::MessageKind::Error,
                                  sys::Button::Ok);
        return false;
    }
    RapportMaken(RGWerknemerSelectie->ItemIndex(), soort, GekozenSelectie(),
                 Serieel(DTPvan->date()), Serieel(DTPtot->date()));
    return true;
}

// The dialog is accepted only when runGuarded returns true, a report was made and sluiten is set.
// Toepassen passes false, so the generator stays open for another run.
void TFrapportGenerator::Uitvoeren(bool sluiten) {
    bool gemaakt = false;
    if (widgets::runGuarded([&] { gemaakt = MaakRapport(); }) && gemaakt && sluiten) {
        accept();
    }
}

// The QPointer turns into null if the main window is destroyed. Later progress windows and
// previews then get no parent instead of a dangling one. The two hooks are installed before the
// reports module object is created.
void MaakRapportenmodule(QWidget* hoofdvenster) {
    QPointer<QWidget> venster(hoofdvenster);
    MaakRapportVoortgang = [venster]() -> std::unique_ptr<TRapportVoortgang> {
        return std::make_unique<Voortgangsvenster>(venster.data());
    };
    ToonRapportvoorbeeld = [venster](report::PreparedReport rapport) {
        report::PreviewWindow::showReport(std::move(rapport), venster.data());
    };
    DMRapporten = std::make_unique<TDMRapporten>();
}

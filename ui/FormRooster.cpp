/*
 * Basisrooster editor: edits one employee's cyclic week roster for a period of the working year in
 * a grid, with one tab per week, a status bar of totals, and commands to rotate, copy, rebuild
 * from stored days and apply. The grid holds text cells; Tabel and ZetTabel move them to and from
 * a TRoostertabel, and the core RoosterUitTabel and RoosterNaarTabel convert that table to and
 * from the TRoosterbuffer that all calculations use. Most changes run the chain of completion
 * (WerkRoosterBij), visibility (ZetZichtbaarheid, which first rebuilds the week tabs) and status
 * totals (ToonRoosterInfo). The bezig_ flag is raised while the form sets its own controls, so
 * handlers tied to those signals skip those changes. Applying checks rights, overlaps and hours,
 * shows the result, then books the days under one timestamp.
 */
#include "ui/FormRooster.h"

#include "core/basis/Datumfuncties.h"
#include "core/berekening/BerekenWerknemer.h"
#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/kalender/Kalenderopdrachten.h"
#include "core/rapporten/FormRapGen2.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"
#include "system/Colours.h"
#include "system/Dialogs.h"
#include "system/Help.h"
#include "system/ModalDialogs.h"
#include "system/ShowException.h"
#include "ui/DKopieRoosterweek.h"
#include "ui/DOptie.h"
#include "ui/FormRoosterresultaat.h"
#include "ui/Hulp.h"
#include "ui/RadioGroep.h"
#include "widgets/DateEdit.h"
#include "widgets/Make.h"
#include "widgets/StringGrid.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Help topic of the whole editor, also used by the Help button.
constexpr int kHelpcontext = 4000;

// The options as the options dialog's controls hold them (the record before it exists).
struct TRoosteropties {
    bool Toondata = false;
    int Cyclusnummer = 2;
    int ZatZondag = 2;
    int Invullen = 1;
    bool DefaultBegintijdBool = false;
    double DefaultBegintijd = 0.0;
    int BoekingFlexuren = 0;
};

// While the options dialog exists, its live controls are read, so a change made there but not yet
// stored already steers the roster. The begin time becomes a fraction of a day: 08:30 is
// 30,600,000 ms, which divides to about 0.354.
TRoosteropties RoosterOpties() {
    if (!DOpties) {
        return {Opties.Toondata,
                Opties.ToonDataRoostercyclusnummer,
                Opties.ZatZondagMeeroosteren,
                Opties.InvullenAutoupdate,
                Opties.DefaultBegintijdBool,
                Opties.DefaultBegintijd,
                Opties.DefaultBoekingFlexuren};
    }
    return {DOpties->CBToondata->isChecked(),
            DOpties->SERoostercyclus->value(),
            DOpties->RGZatZondag->ItemIndex(),
            DOpties->RGInvullen->ItemIndex(),
            DOpties->CBDefBegintijd->isChecked(),
            DOpties->DTPDefBegintijd->time().msecsSinceStartOfDay() / 86400000.0,
            DOpties->RGBoekingFlexuren->ItemIndex()};
}

// Writes to the same source that RoosterOpties reads, so the next RoosterOpties call returns the
// new cycle number.
void ZetOptieCyclusnummer(int nummer) {
    if (DOpties) {
        DOpties->SERoostercyclus->setValue(nummer);
    } else {
        Opties.ToonDataRoostercyclusnummer = nummer;
    }
}

// A named combo box filled with items and a tooltip.
QComboBox* Keuze(const char* naam, const QStringList& items, const QString& hint, QWidget* ouder) {
    auto* keuze = widgets::named(new QComboBox(ouder), naam);
    keuze->addItems(items);
    keuze->setToolTip(hint);
    return keuze;
}

// The hint serves as both the tooltip and the status bar tip.
QAction* Item(QMenu* menu, const char* naam, const QString& tekst, const QString& hint) {
    QAction* item = widgets::named(menu->addAction(tekst), naam);
    item->setToolTip(hint);
    item->setStatusTip(hint);
    return item;
}

// Shared by the show-meeroostering choice and the overwrite choice.
const QString kMeeroosterHint =
    QStringLiteral("Selecteer welke mee te roosteren tijden zichtbaar zijn in de roostertabel..");

// The server's time for the stamps of an apply; the program's clock without a database.
double Tijdstempel() {
    // Without the data module the local clock supplies the stamp.
    if (CDU) {
        return CDU->GetTijdstempel();
    }
    return fb::dateTimeToSerial(sys::now());
}

} // namespace

// jaar_ is a reference, so the working-year data must outlive the dialog.
TFRooster::TFRooster(TWerknemerJaar& jaar, QWidget* parent)
    : QDialog(parent)
    , jaar_(jaar) {
    setObjectName(QStringLiteral("FRooster"));
    setWindowTitle(QStringLiteral("Basisrooster"));
    // Rows and columns are sized from this 8-point font's metrics.
    QFont lettertype(QStringLiteral("Arial"));
    lettertype.setPointSize(8);
    const QFontMetrics maat(lettertype);

    BouwBovenpaneel();
    // The font reaches the choices above with their lists, and the status bar below takes
    // its height from it.
    setFont(lettertype);
    BouwRoostertabel(maat);
    BouwStatusbalk();
    BouwKnoppenbalk();
    BouwRoostermenu();
    auto* vorm = new QVBoxLayout(this);
    // The grid panel takes all the extra height; the panels above and below keep their natural
    // size.
    vorm->addWidget(Panel1);
    vorm->addWidget(PRoosterT, 1);
    vorm->addWidget(SBRoosterForm);
    vorm->addWidget(PRoosterB);

    // The menu is built before KoppelOpdrachten connects its items. KoppelKeuzes comes after
    // ZetBeginwaarden, so the starting indexes run no handler.
    ZetHulponderwerpen();
    KoppelOpdrachten();
    ZetBeginwaarden();
    KoppelKeuzes();
}

// The roster data and the roster choices above the grid.
void TFRooster::BouwBovenpaneel() {
    Panel1 = widgets::named(new QWidget(this), "Panel1");
    BouwRoosterdata();
    BouwRoosterkeuzes();
    auto* boven = new QVBoxLayout(Panel1);
    boven->setContentsMargins(0, 0, 0, 0);
    boven->addWidget(GroupBox1);
    boven->addWidget(GBRoosteren);
}

void TFRooster::BouwRoosterdata() {
    GroupBox1 = widgets::named(new QGroupBox(QStringLiteral("Roosterdata"), Panel1), "GroupBox1");
    Label5 = widgets::label("Label5", QStringLiteral("Roosterperiode"), GroupBox1);
    CBRoosterperioden =
        Keuze("CBRoosterperioden", {},
              QStringLiteral("Selecteer roosterperiode binnen het kalenderjaar"), GroupBox1);
    LRoosterduur = widgets::label("LRoosterduur",
                                  QStringLiteral("&Lengte roostercyclus (in weken)"), GroupBox1);
    cbRoosterlengte =
        Keuze("cbRoosterlengte", {}, QStringLiteral("Lengte roosterduur in weken"), GroupBox1);
    Label1 = widgets::label("Label1", QStringLiteral("Rooster van  "), GroupBox1);
    DTPRoosterstart = widgets::named(new TRoosterdatumKiezer(GroupBox1), "DTPRoosterstart");
    Label2 = widgets::label("Label2", QStringLiteral("tot en met  "), GroupBox1);
    DTPRoostereinde = widgets::named(new TRoosterdatumKiezer(GroupBox1), "DTPRoostereinde");
    BVerlofRapport =
        widgets::button("BVerlofRapport", QStringLiteral("&Huidig rooster tonen"), GroupBox1,
                        QStringLiteral("Tonen/afdrukken van huidig rooster in databestand"));
    GroupBox1->setToolTip(QStringLiteral("Instellen van de data t.b.v. het roosteren"));
    DTPRoosterstart->setToolTip(QStringLiteral("Begindatum van roostering"));
    DTPRoostereinde->setToolTip(QStringLiteral("Einddatum roostering"));
    LRoosterduur->setBuddy(cbRoosterlengte);
    // The roster report follows the role's report rights.
    BVerlofRapport->setEnabled(RapportToegestaan(0));
    auto* gegevens = new QGridLayout(GroupBox1);
    gegevens->addWidget(Label5, 0, 0);
    gegevens->addWidget(CBRoosterperioden, 0, 1);
    gegevens->addWidget(LRoosterduur, 0, 2);
    gegevens->addWidget(cbRoosterlengte, 0, 3);
    gegevens->addWidget(Label1, 1, 0);
    gegevens->addWidget(DTPRoosterstart, 1, 1);
    gegevens->addWidget(Label2, 1, 2);
    gegevens->addWidget(DTPRoostereinde, 1, 3);
    gegevens->addWidget(BVerlofRapport, 1, 4);
}

void TFRooster::BouwRoosterkeuzes() {
    GBRoosteren = widgets::named(new QGroupBox(QStringLiteral("Roosteren"), Panel1), "GBRoosteren");
    Label4 = widgets::label("Label4", QStringLiteral("Rooster"), GBRoosteren);
    CBRooster = Keuze(
        "CBRooster",
        {QStringLiteral(" Alleen Contracturen"), QStringLiteral(" Auto Contracturen & Flexuren"),
         QStringLiteral(" Contracturen + Flexuren"), QStringLiteral(" Alleen Flexuren")},
        QStringLiteral("Selecteer soort werkuren om te roosteren."), GBRoosteren);
    Label3 = widgets::label("Label3", QStringLiteral("Toon meeroostering"), GBRoosteren);
    CBMeeroosteren = Keuze("CBMeeroosteren",
                           {QStringLiteral(" < NIETS  >"), QStringLiteral(" Werkonderbreking (WO)"),
                            QStringLiteral(" Arbeidstijdverkorting (ATV)"),
                            QStringLiteral(" Partieel ziekteverlof (PZV)"),
                            QStringLiteral(" 2de Werkonderbreking (WO2)"),
                            QStringLiteral(" Partieel ouderschapsverlof (POV)"),
                            QStringLiteral(" Partieel bevallingsverlof (PBV)"),
                            QStringLiteral(" < ALLES TONEN >")},
                           kMeeroosterHint, GBRoosteren);
    Label6 = widgets::label("Label6", QStringLiteral("Bestaand rooster overschrijven door"),
                            GBRoosteren);
    CBBestaandRoosterOverschrijven =
        Keuze("CBBestaandRoosterOverschrijven",
              {QStringLiteral("Alleen basisrooster - andere tijdsoorten wissen"),
               QStringLiteral("Basisrooster + behoud volledige tijdsoorten"),
               QStringLiteral("Basisrooster + 'best guess' partiële tijdsoorten")},
              kMeeroosterHint, GBRoosteren);
    GBRoosteren->setToolTip(
        QStringLiteral("Soort werkuren bepalen en welk deel van de roostertabel getoond wordt."));
    // Only the overwrite choice is shown on cream.
    QPalette creme = CBBestaandRoosterOverschrijven->palette();
    creme.setColor(QPalette::Base, sys::colours::Cream);
    creme.setColor(QPalette::Button, sys::colours::Cream);
    CBBestaandRoosterOverschrijven->setPalette(creme);
    auto* roosteren = new QGridLayout(GBRoosteren);
    roosteren->addWidget(Label4, 0, 0);
    roosteren->addWidget(CBRooster, 0, 1);
    roosteren->addWidget(Label3, 0, 2);
    roosteren->addWidget(CBMeeroosteren, 0, 3);
    roosteren->addWidget(Label6, 1, 0);
    roosteren->addWidget(CBBestaandRoosterOverschrijven, 1, 1, 1, 3);
}

// The week tabs, the grid and its column scroll bar.
void TFRooster::BouwRoostertabel(const QFontMetrics& maat) {
    // Week tabs stand on the left, one per possible week until ZetWeektabs trims and renames them.
    // Tab i shows grid rows from i*7+1 on, because row 0 holds the headings; Week 3 (index 2)
    // starts at row 15.
    PRoosterT = widgets::named(new QWidget(this), "PRoosterT");
    TCWeken = widgets::named(new QTabBar(PRoosterT), "TCWeken");
    SGRooster = widgets::named(new widgets::StringGrid(PRoosterT), "SGRooster");
    SBKolommen = widgets::named(new QScrollBar(Qt::Horizontal, PRoosterT), "SBKolommen");
    TCWeken->setShape(QTabBar::RoundedWest);
    for (int w = 1; w <= MaxRoosterweken; ++w) {
        TCWeken->addTab(QStringLiteral("Week ") + QString::number(w));
    }
    BouwRoosterraster(maat);
    connect(TCWeken, &QTabBar::currentChanged, this, [this](int i) { TCWekenChange(i); });
    // Column 0 is fixed, so the scroll bar runs over the data columns only, starting at 1.
    SBKolommen->setRange(1, LaatsteRoosterkolom);
    connect(SBKolommen, &QScrollBar::valueChanged, this,
            [this](int kolom) { SGRooster->setLeftCol(kolom); });
    auto* tabel = new QGridLayout(PRoosterT);
    tabel->setContentsMargins(0, 0, 0, 0);
    tabel->setSpacing(0);
    tabel->addWidget(TCWeken, 0, 0, Qt::AlignTop);
    tabel->addWidget(SGRooster, 0, 1);
    tabel->addWidget(SBKolommen, 1, 1);
}

void TFRooster::BouwRoosterraster(const QFontMetrics& maat) {
    SGRooster->setToolTip(QStringLiteral("Roostertabel"));
    SGRooster->setColCount(AantalRoosterkolommen);
    SGRooster->setRowCount(AantalRoosterrijen);
    // Column 0 holds the day labels and row 0 the headings; neither scrolls.
    SGRooster->setFixedCols(1);
    SGRooster->setFixedRows(1);
    SGRooster->setEditing(true);
    SGRooster->setTabs(true);
    SGRooster->setDefaultRowHeight(maat.height() + 6);
    SGRooster->setDefaultColWidth(maat.horizontalAdvance(QStringLiteral(" Werk Begintijd ")) + 8);
    SGRooster->setColWidth(0, maat.horizontalAdvance(QStringLiteral(" Donderdag ")) + 8);
    SGRooster->setContextMenuPolicy(Qt::CustomContextMenu);
    SGRooster->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The minimum shows the day column, six data columns and eight rows, with one extra pixel per
    // cell for the grid lines.
    SGRooster->setMinimumSize(SGRooster->colWidth(0) + 6 * (SGRooster->defaultColWidth() + 1),
                              8 * (SGRooster->defaultRowHeight() + 1));
    // Data cells use a Qt input mask for a time with one required hour digit, one optional hour
    // digit and two minute digits, with '_' as the blank; column 0 has no mask.
    SGRooster->setEditMaskHandler(
        [](int kolom, int) { return kolom > 0 ? QStringLiteral("90:00;_") : QString(); });
    // A false return refuses the cell; see SGRoosterSelectCell.
    SGRooster->setSelectCellHandler([this](int k, int r) { return SGRoosterSelectCell(k, r); });
    SGRooster->setDrawCellHandler(
        [this](QPainter& p, int k, int r, const QRect& rect, widgets::StringGrid::CellState s) {
            SGRoosterDrawCell(p, k, r, rect, s.selected, s.focused);
        });
    connect(SGRooster, &widgets::StringGrid::topLeftChanged, this,
            [this] { SGRoosterTopLeftChanged(); });
    // A cell written back (Return, or on the way to another cell) completes the roster and
    // updates the totals at once.
    connect(SGRooster, &widgets::StringGrid::cellEdited, this, [this](int kolom, int rij) {
        Voer([&] {
            const QString tekst = SGRooster->cell(kolom, rij);
            // A normalised time is written back only when it differs from what was typed.
            const QString normaal = NormaleTijdtekst(tekst);
            if (normaal != tekst) {
                SGRooster->setCell(kolom, rij, normaal);
            }
            WerkRoosterBij();
            ToonRoosterInfo();
        });
    });
    // The same menu opens from the Bestaand Rooster button.
    connect(SGRooster, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& plek) { PMRooster->popup(SGRooster->mapToGlobal(plek)); });
}

void TFRooster::BouwStatusbalk() {
    SBRoosterForm = widgets::named(new QStatusBar(this), "SBRoosterForm");
    // Three panels, filled in order by ToonRoosterInfo, so RoosterInfoTeksten must return no more
    // than three texts.
    SBPanelen = {new QLabel(SBRoosterForm), new QLabel(SBRoosterForm), new QLabel(SBRoosterForm)};
    SBRoosterForm->setToolTip(QStringLiteral("Rooster informatievelden"));
    SBRoosterForm->setSizeGripEnabled(false);
    const int breedtes[] = {200, 200, 210};
    for (std::size_t i = 0; i < SBPanelen.size(); ++i) {
        // Named SBPaneel0 to SBPaneel2.
        SBPanelen[i]->setObjectName(QStringLiteral("SBPaneel%1").arg(i));
        SBPanelen[i]->setMinimumWidth(breedtes[i]);
        SBRoosterForm->addWidget(SBPanelen[i]);
    }
}

void TFRooster::BouwKnoppenbalk() {
    PRoosterB = widgets::named(new QWidget(this), "PRoosterB");
    BOpties = widgets::button("BOpties", QStringLiteral("Opties"), PRoosterB,
                              QStringLiteral("Open het Optiesvenster met de roosteropties"));
    BRoosterRoteer = widgets::button("BRoosterRoteer", QStringLiteral("&Roteer"), PRoosterB,
                                     QStringLiteral("Roteer rooster 1 week"));
    BKopieer = widgets::button("BKopieer", QStringLiteral("&Kopieer"), PRoosterB,
                               QStringLiteral("Kopieer weken binnen huidige rooster"));
    BBestaandRooster =
        widgets::button("BBestaandRooster", QStringLiteral("&Bestaand Rooster"), PRoosterB,
                        QStringLiteral("Reconstrueer of wis roostertabel"));
    BHelp = widgets::button("BHelp", QStringLiteral("&Help"), PRoosterB,
                            QStringLiteral("Hulp invoeren werknemergegevens"));
    BRoosterToepassen =
        widgets::button("BRoosterToepassen", QStringLiteral("&Toepassen"), PRoosterB,
                        QStringLiteral("Pas de roostering toe, maar sluit het venster niet."));
    BRoosterCancel = widgets::button("BRoosterCancel", QStringLiteral("&Sluiten"), PRoosterB,
                                     QStringLiteral("Sluit het roostervenster. "));
    // Applying a roster books work time, which the leave and sickness administrators may not
    // change.
    BRoosterToepassen->setEnabled(MagTijdsoortWijzigen(tsWerk));
    PRoosterB->setToolTip(QStringLiteral("Bedieningsknoppen t.b.v. het roosteren."));
    auto* knoppen = new QHBoxLayout(PRoosterB);
    knoppen->setContentsMargins(0, 0, 0, 0);
    // Options, rotate, copy and existing roster sit left, Help, apply and close sit right, and a
    // stretch separates the two groups.
    for (QPushButton* knop : {BOpties, BRoosterRoteer, BKopieer, BBestaandRooster}) {
        knoppen->addWidget(knop);
    }
    knoppen->addStretch();
    for (QPushButton* knop : {BHelp, BRoosterToepassen, BRoosterCancel}) {
        knoppen->addWidget(knop);
        // With auto-default off, Return does not press Help, apply or close just because one of
        // them last had the focus.
        knop->setAutoDefault(false);
    }
}

// The grid's context menu.
void TFRooster::BouwRoostermenu() {
    PMRooster = widgets::named(new QMenu(this), "PMRooster");
    MIBestaandroosteropvragen =
        Item(PMRooster, "MIBestaandroosteropvragen", QStringLiteral("&Bestaand rooster opvragen"),
             QStringLiteral("Opvragen eerder gerooster rooster bij deze werknemer"));
    MILaatste =
        Item(PMRooster, "MILaatste", QStringLiteral("Laatste gebruikte rooster &Terughalen"),
             QStringLiteral("Laatste tijdens deze sessie ingevulde rooster terughalen"));
    MIRoosterleegmaken =
        Item(PMRooster, "MIRoosterleegmaken", QStringLiteral("Roostertabel &Leegmaken"),
             QStringLiteral("Alle reeds ingevulde getallen wissen"));
    MIHuidigedatum =
        Item(PMRooster, "MIHuidigedatum",
             QStringLiteral("&Huidige Roosterdatum instellen (01-01-2002)"), QString());
}

void TFRooster::ZetHulponderwerpen() {
    // F1 asks for the topic of the part that holds the focus.
    ZetHelpContext(*this, kHelpcontext);
    ZetHelpContext(*GroupBox1, 4130);
    ZetHelpContext(*GBRoosteren, 4140);
    ZetHelpContext(*TCWeken, 4150);
    ZetHelpContext(*SGRooster, 4150); // the grid belongs to the week tabs
    ZetHelpContext(*SBRoosterForm, 4170);
    ZetHelpContext(*PRoosterB, 4200);
    ZetHelpContext(*BHelp, kHelpcontext);
    HulpBijF1(*this);
}

void TFRooster::KoppelOpdrachten() {
    // Each handler runs through Voer, so a std::exception becomes a message instead of leaving the
    // slot.
    const auto klik = [this](QPushButton* knop, void (TFRooster::*handler)()) {
        connect(knop, &QPushButton::clicked, this,
                [this, handler] { Voer([&] { (this->*handler)(); }); });
    };
    klik(BOpties, &TFRooster::BOptiesClick);
    klik(BRoosterRoteer, &TFRooster::BRoosterRoteerClick);
    klik(BKopieer, &TFRooster::BKopieerClick);
    klik(BBestaandRooster, &TFRooster::BBestaandRoosterClick);
    klik(BHelp, &TFRooster::BHelpClick);
    klik(BRoosterToepassen, &TFRooster::BRoosterToepassenClick);
    klik(BVerlofRapport, &TFRooster::BVerlofRapportClick);
    // Closing goes through reject, and done still saves the grid for "Laatste ... Terughalen".
    connect(BRoosterCancel, &QPushButton::clicked, this, &QDialog::reject);
    const auto item = [this](QAction* actie, void (TFRooster::*handler)()) {
        connect(actie, &QAction::triggered, this,
                [this, handler] { Voer([&] { (this->*handler)(); }); });
    };
    item(MIBestaandroosteropvragen, &TFRooster::MIBestaandroosteropvragenClick);
    item(MILaatste, &TFRooster::MILaatsteClick);
    item(MIRoosterleegmaken, &TFRooster::MIRoosterleegmakenClick);
    item(MIHuidigedatum, &TFRooster::MIHuidigedatumClick);
}

// The start values of the choices, and the empty roster they ask for.
void TFRooster::ZetBeginwaarden() {
    bezig_ = true;
    CBRooster->setCurrentIndex(rmAutoContractFlex);
    // Item 7 is "< ALLES TONEN >", and overwrite item 0 keeps only the base roster and erases
    // other time kinds.
    CBMeeroosteren->setCurrentIndex(7);
    CBBestaandRoosterOverschrijven->setCurrentIndex(0);
    bezig_ = false;
    // CBRoosterChange compares against this to spot a switch into or out of auto contract and flex
    // hours.
    VorigeRoostermodus = rmAutoContractFlex;
    ZetTabel(LegeRoostertabel(CBRooster->currentIndex()));
    // Starts the visibility with the same argument order that ZetZichtbaarheid uses: mode, show
    // all (7), Invullen 0, weekend option 2 and all possible weeks.
    zicht_ = BepaalRoosterzicht(CBRooster->currentIndex(), 7, 0, 2, MaxRoosterweken);
}

// A choice changed by the user (not while the form sets it itself) runs its handler.
void TFRooster::KoppelKeuzes() {
    const auto keuze = [this](QComboBox* box, void (TFRooster::*handler)()) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, handler] {
            // bezig_ is true while the form sets a box itself, and the handler is skipped then.
            if (!bezig_) {
                Voer([&] { (this->*handler)(); });
            }
        });
    };
    keuze(CBRooster, &TFRooster::CBRoosterChange);
    keuze(CBMeeroosteren, &TFRooster::CBMeeroosterenChange);
    // The overwrite choice reuses CBMeeroosterenChange, which redoes visibility and totals and
    // scrolls the grid to its first cell.
    keuze(CBBestaandRoosterOverschrijven, &TFRooster::CBMeeroosterenChange);
    keuze(cbRoosterlengte, &TFRooster::cbRoosterlengteChange);
    keuze(CBRoosterperioden, &TFRooster::CBRoosterperiodenChange);
}

TFRooster::~TFRooster() {
    // The global is cleared only when it points to this dialog, so another editor registered there
    // is left alone.
    if (FRooster == this) {
        FRooster = nullptr;
    }
}

// Only std::exception is caught and shown; any other exception passes on.
void TFRooster::Voer(const std::function<void()>& opdracht) {
    try {
        opdracht();
    } catch (const std::exception& fout) {
        sys::showException(fout);
    }
}

// ---- Roster length ---------------------------------------------------------------------------

void TFRooster::SetCBRoosterLengte(int weken) {
    // If weken is not among the offered lengths, the first entry is chosen. bezig_ keeps
    // cbRoosterlengteChange from running during the clear and the refill.
    bezig_ = true;
    cbRoosterlengte->clear();
    for (const int lengte : Roosterlengtes(weken)) {
        cbRoosterlengte->addItem(QString::number(lengte));
    }
    const int plek = cbRoosterlengte->findText(QString::number(weken));
    cbRoosterlengte->setCurrentIndex(plek >= 0 ? plek : 0);
    bezig_ = false;
}

// With no current item the first one is picked quietly. An empty or non-number text reads as 0 and
// is raised to 1, so callers always get at least one week.
int TFRooster::GetCBRoosterlengte() {
    if (cbRoosterlengte->currentIndex() < 0 && cbRoosterlengte->count() > 0) {
        bezig_ = true;
        cbRoosterlengte->setCurrentIndex(0);
        bezig_ = false;
    }
    return std::max(cbRoosterlengte->currentText().toInt(), 1);
}

int TFRooster::Aanstelling() const {
    // The combo box is 0-based and the period table 1-based. The clamp maps no selection (-1 → 0)
    // to period 1 and caps the result at the table size.
    return std::clamp(CBRoosterperioden->currentIndex() + 1, 1, TAanstellingTabel::Grootte);
}

// ---- The grid --------------------------------------------------------------------------------

TRoostertabel TFRooster::Tabel() const {
    // Commits a cell still being typed, so the read includes it.
    SGRooster->commitEdit();
    TRoostertabel tabel;
    for (int r = 0; r < AantalRoosterrijen; ++r) {
        for (int k = 0; k < AantalRoosterkolommen; ++k) {
            tabel.Cel(k, r) = SGRooster->cell(k, r);
        }
    }
    return tabel;
}

void TFRooster::ZetTabel(const TRoostertabel& tabel) {
    for (int r = 0; r < AantalRoosterrijen; ++r) {
        for (int k = 0; k < AantalRoosterkolommen; ++k) {
            // Only cells that differ are written.
            if (SGRooster->cell(k, r) != tabel.Cel(k, r)) {
                SGRooster->setCell(k, r, tabel.Cel(k, r));
            }
        }
    }
}

// On failure the grid jumps to the offending cell before the message appears. Row 10 lies on tab
// (10-1)/7 = 1, which is Week 2. Row 0 moves nothing.
bool TFRooster::RoosterUitTabel(TRoosterbuffer& buffer) {
    int kolom = 0;
    int rij = 0;
    QString fout;
    if (::RoosterUitTabel(Tabel(), buffer, kolom, rij, fout)) {
        return true;
    }
    if (rij > 0) {
        TCWeken->setCurrentIndex((rij - 1) / 7);
        SGRooster->setCurrent(kolom, rij);
    }
    sys::dialogs().messageDlg(fout, sys::MessageKind::Error, sys::Button::Ok);
    return false;
}

void TFRooster::RoosterNaarTabel(const TRoosterbuffer& buffer) {
    // Starts from the current grid, so day labels and headings that the buffer does not cover keep
    // their text.
    TRoostertabel tabel = Tabel();
    ::RoosterNaarTabel(buffer, tabel);
    ZetTabel(tabel);
}

void TFRooster::ZetKoppen() {
    // Only columns 1 to 3 get a mode-dependent heading.
    for (int k = 1; k <= 3; ++k) {
        SGRooster->setCell(k, 0, RoosterKolomkop(k, CBRooster->currentIndex()));
    }
}

bool TFRooster::SGRoosterSelectCell(int kolom, int rij) {
    int k = kolom;
    int r = rij;
    // KiesRoostercel may move k and r to a usable cell. If it moved them, the cursor goes there
    // and the original click is refused. Entering an allowed cell completes the roster and
    // refreshes the totals.
    if (!KiesRoostercel(k, r, zicht_)) {
        if (k != kolom || r != rij) {
            SGRooster->setCurrent(k, r);
        }
        return false;
    }
    WerkRoosterBij();
    ToonRoosterInfo();
    return true;
}

void TFRooster::SGRoosterDrawCell(QPainter& painter, int kolom, int rij, const QRect& rect,
                                  bool geselecteerd, bool gefocust) {
    // Column 0 and row 0 are painted as fixed cells.
    const bool vast = kolom == 0 || rij == 0;
    SGRooster->defaultDrawCell(painter, kolom, rij, rect, {vast, geselecteerd, gefocust});
    if (kolom == 0 && rij > 0) {
        // The day labels stand right-aligned.
        painter.fillRect(rect, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect.adjusted(0, 2, -4, 0), Qt::AlignRight | Qt::AlignTop,
                         SGRooster->cell(kolom, rij));
    }
    // Columns 3, 6, 9 and so on are inverted by XOR with white. The composition mode is then
    // restored, so later drawing is normal.
    if (kolom > 0 && kolom % 3 == 0) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(rect, Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

// Keeps the tab and the column scroll bar in step with scrolling. A top row of 15 gives tab
// (15-1)/7 = 2. bezig_ stops TCWekenChange from scrolling back in turn.
void TFRooster::SGRoosterTopLeftChanged() {
    if (bezig_) {
        return;
    }
    bezig_ = true;
    TCWeken->setCurrentIndex(std::clamp((SGRooster->topRow() - 1) / 7, 0, TCWeken->count() - 1));
    SBKolommen->setValue(SGRooster->leftCol());
    bezig_ = false;
}

// The reverse sync: tab i scrolls row i*7+1 to the top. bezig_ stops the scroll from resetting the
// tab.
void TFRooster::TCWekenChange(int index) {
    if (bezig_ || index < 0) {
        return;
    }
    bezig_ = true;
    SGRooster->setTopRow(index * 7 + 1);
    bezig_ = false;
}

// ---- Tabs, visibility, completion, information -----------------------------------------------

void TFRooster::ZetWeektabs() {
    const int n = GetCBRoosterlengte();
    const int e = Aanstelling();
    // The chosen cycle length is also stored in the period's record.
    jaar_.JaarAanstellingTabel[e].Roosterduur = n;
    const TRoosteropties opties = RoosterOpties();
    const double start = RoosterWeekstart(n, DTPRoosterstart->dateTime(), opties.Cyclusnummer);
    const QStringList tabs = RoosterWeektabs(n, start, opties.Toondata);
    // Existing tabs are renamed, surplus ones removed and missing ones added. bezig_ keeps the
    // currentChanged signals this causes from scrolling the grid.
    bezig_ = true;
    while (TCWeken->count() > tabs.size()) {
        TCWeken->removeTab(TCWeken->count() - 1);
    }
    for (qsizetype b = 0; b < tabs.size(); ++b) {
        if (b < TCWeken->count()) {
            TCWeken->setTabText(static_cast<int>(b), tabs[b]);
        } else {
            TCWeken->addTab(tabs[b]);
        }
    }
    bezig_ = false;
    // The highest cycle number the options allow follows from the roster's start date, end date
    // and length.
    if (DOpties) {
        DOpties->SERoostercyclus->setMaximum(GrootsteRoostercyclusnummer(
            DTPRoosterstart->dateTime(), DTPRoostereinde->dateTime(), n));
    }
}

void TFRooster::ZetZichtbaarheid() {
    // Tabs come first, because ZetWeektabs stores the roster length that the visibility then uses.
    ZetWeektabs();
    const TRoosteropties opties = RoosterOpties();
    zicht_ = BepaalRoosterzicht(CBRooster->currentIndex(), CBMeeroosteren->currentIndex(),
                                opties.Invullen, opties.ZatZondag, GetCBRoosterlengte());
    for (int r = 1; r <= LaatsteRoosterrij; ++r) {
        // Hidden rows get height 0 and hidden columns width 0; they stay in the grid with their
        // contents.
        SGRooster->setRowHeight(r, zicht_.Rij(r) ? -1 : 0);
    }
    for (int k = 1; k <= LaatsteRoosterkolom; ++k) {
        SGRooster->setColWidth(k, zicht_.Kolom(k) ? SGRooster->defaultColWidth() : 0);
    }
    // The cursor leaves a row or column that is no longer there.
    int k = SGRooster->col();
    int r = SGRooster->row();
    if (!KiesRoostercel(k, r, zicht_)) {
        SGRooster->setCurrent(k, r);
    }
    SGRooster->update();
}

void TFRooster::WerkRoosterBij() {
    // The completion uses the Invullen option and the default begin time, if that option is on;
    // the completed table is then written back to the grid.
    const TRoosteropties opties = RoosterOpties();
    TRoostertabel tabel = Tabel();
    ::WerkRoosterBij(tabel,
                     {opties.Invullen, opties.DefaultBegintijdBool, opties.DefaultBegintijd});
    ZetTabel(tabel);
}

void TFRooster::ToonRoosterInfo() {
    TRoosterbuffer buffer;
    int kolom = 0;
    int rij = 0;
    QString fout;
    // A cell that is no time is told when the roster is read for use; the bar waits.
    if (!::RoosterUitTabel(Tabel(), buffer, kolom, rij, fout)) {
        return;
    }
    const int n = GetCBRoosterlengte();
    const TAanstellingRecord& e = jaar_.JaarAanstellingTabel[Aanstelling()];
    // The global SoortTotalen is refreshed here, from the same buffer as the texts.
    SoortTotalen = TelSoortTotalen(buffer, n);
    const auto teksten =
        RoosterInfoTeksten(buffer, n, CBRooster->currentIndex(), CBMeeroosteren->currentIndex(),
                           e.Contractminuten, e.Flexminuten);
    for (std::size_t i = 0; i < teksten.size(); ++i) {
        SBPanelen[i]->setText(teksten[i]);
        // A panel grows with a longer text (more hours, another mode) and never cuts it off.
        SBPanelen[i]->setMinimumWidth(
            qMax(SBPanelen[i]->minimumWidth(), SBPanelen[i]->sizeHint().width()));
    }
}

bool TFRooster::EersteRoosterperiode(int& eerste, int& laatste) {
    return ::EersteRoosterperiode(jaar_, Aanstelling(), eerste, laatste);
}

// The cycle number that HuidigeRoosterdatum falls on, counted from the period's start date with
// the current length.
int TFRooster::CyclusnummerHuidigeDatum() {
    return CyclusnummerVanDatum(GetCBRoosterlengte(),
                                jaar_.JaarAanstellingTabel[Aanstelling()].Begindatum,
                                HuidigeRoosterdatum);
}

// Puts the current roster date into the menu item's caption.
void TFRooster::ZetHuidigedatumCaption() {
    MIHuidigedatum->setText(QStringLiteral("Huidige Roosterdatum instellen (") +
                            KorteDatumTekst(HuidigeRoosterdatum) + QStringLiteral(")"));
}

// ---- Handlers --------------------------------------------------------------------------------

void TFRooster::CBRoosterChange() {
    // Only switching into or out of auto contract and flex changes the roster. Into it, contract
    // and flex hours are merged; out of it, they are split using the period's contract minutes and
    // the flex booking option. If the grid cannot be read, the box returns to the previous mode
    // under bezig_ and nothing else happens. VorigeRoostermodus changes only after a mode change
    // that went through.
    const int modus = CBRooster->currentIndex();
    const bool samen = modus == rmAutoContractFlex && VorigeRoostermodus != rmAutoContractFlex;
    const bool splits = VorigeRoostermodus == rmAutoContractFlex && modus != rmAutoContractFlex;
    if (samen || splits) {
        TRoosterbuffer buffer;
        if (!RoosterUitTabel(buffer)) {
            bezig_ = true;
            CBRooster->setCurrentIndex(VorigeRoostermodus);
            bezig_ = false;
            return;
        }
        if (samen) {
            VoegContractEnFlexSamen(buffer);
        } else {
            SplitsContractEnFlex(buffer, GetCBRoosterlengte(),
                                 jaar_.JaarAanstellingTabel[Aanstelling()].Contractminuten,
                                 RoosterOpties().BoekingFlexuren);
        }
        RoosterNaarTabel(buffer);
    }
    ZetKoppen();
    WerkRoosterBij();
    ZetZichtbaarheid();
    ToonRoosterInfo();
    VorigeRoostermodus = modus;
}

void TFRooster::CBMeeroosterenChange() {
    ZetZichtbaarheid();
    ToonRoosterInfo();
    // After a visibility change the view returns to the first data cell.
    SGRooster->setTopRow(1);
    SGRooster->setLeftCol(1);
}

void TFRooster::cbRoosterlengteChange() {
    // The cycle number is recomputed before ZetZichtbaarheid, because the week tabs read it
    // through RoosterOpties.
    ZetOptieCyclusnummer(CyclusnummerHuidigeDatum());
    ZetZichtbaarheid();
    ToonRoosterInfo();
}

void TFRooster::CBRoosterperiodenChange() {
    // index+1 selects the period's record in the 1-based table.
    const int index = CBRoosterperioden->currentIndex();
    if (index < 0) {
        return;
    }
    const TAanstellingRecord& e = jaar_.JaarAanstellingTabel[index + 1];
    GeroosterdeSoorten = 0;
    setWindowTitle(QStringLiteral("Basisrooster werkperiode ") + QString::number(index + 1) +
                   QStringLiteral(" van ") + KorteDatumTekst(e.Begindatum) +
                   QStringLiteral(" tot ") + KorteDatumTekst(e.Einddatum));
    for (TRoosterdatumKiezer* kiezer : {DTPRoosterstart, DTPRoostereinde}) {
        // The ranges are set before the dates, so each date lands inside its picker's new range.
        ZetDatumBereik(*kiezer, e.Begindatum, e.Einddatum);
    }
    DTPRoosterstart->ZetDatum(e.Begindatum);
    DTPRoostereinde->ZetDatum(e.Einddatum);
    SetCBRoosterLengte(e.Roosterduur);
    // A roster date outside the new period moves to the period's first roster day. eerste is a day
    // offset from WerkjaarBegin, so an offset of 31 gives WerkjaarBegin + 31.
    if (HuidigeRoosterdatum < e.Begindatum || HuidigeRoosterdatum > e.Einddatum) {
        int eerste = 0;
        int laatste = 0;
        EersteRoosterperiode(eerste, laatste);
        HuidigeRoosterdatum = eerste + jaar_.WerkjaarBegin;
        ZetHuidigedatumCaption();
    }
    // The tabs are built here so the cycle number below uses the new length; ZetZichtbaarheid
    // builds them again with that number.
    ZetWeektabs();
    ZetOptieCyclusnummer(CyclusnummerHuidigeDatum());
    ZetZichtbaarheid();
    ToonRoosterInfo();
}

void TFRooster::BOptiesClick() {
    // Nothing happens without an options dialog.
    if (!DOpties) {
        return;
    }
    // The length list is reset to the period's stored length before the options open.
    SetCBRoosterLengte(jaar_.JaarAanstellingTabel[Aanstelling()].Roosterduur);
    DOpties->PCOpties->setCurrentWidget(DOpties->TSRoosteren);
    // Visibility is redone only when the options are accepted.
    if (sys::execModal(*DOpties) == QDialog::Accepted) {
        ZetZichtbaarheid();
    }
}

void TFRooster::BRoosterRoteerClick() {
    const int n = GetCBRoosterlengte();
    // A one-week roster has nothing to rotate, and an unreadable grid stops the rotation; the
    // result stays in the year's roster buffer.
    if (n < 2 || !RoosterUitTabel(jaar_.Roosterbuffer)) {
        return;
    }
    RoteerRooster(jaar_.Roosterbuffer, n);
    RoosterNaarTabel(jaar_.Roosterbuffer);
}

void TFRooster::BKopieerClick() {
    TFKopieRoosterweek kopie(*this, this);
    sys::execModal(kopie);
}

void TFRooster::BBestaandRoosterClick() {
    // Opens the grid's context menu just below the button.
    PMRooster->popup(BBestaandRooster->mapToGlobal(BBestaandRooster->rect().bottomLeft()));
}

void TFRooster::MIBestaandroosteropvragenClick() {
    ReconstrueerRooster();
    // After a rebuild the view returns to the first week.
    TCWeken->setCurrentIndex(0);
}

void TFRooster::MILaatsteClick() {
    const std::vector<QString>& cellen = jaar_.LaatsteRoostercellen;
    // LaatsteRoostercellen is filled by done(). If it does not hold a full table (for example, no
    // editor has closed yet), the last readable buffer is used instead.
    if (cellen.size() != TRoostertabel{}.Cellen.size()) {
        RoosterNaarTabel(jaar_.LaatsteRoosterbuffer);
    } else {
        // The cells as typed, a refused one too, for the user to put right; the day labels
        // and headings stay those of the current mode.
        TRoostertabel tabel = Tabel();
        for (int r = 1; r <= LaatsteRoosterrij; ++r) {
            for (int k = 1; k <= LaatsteRoosterkolom; ++k) {
                // The cells are stored row by row, so cell (k, r) sits at
                // r*AantalRoosterkolommen+k; row 0 and column 0 are skipped.
                tabel.Cel(k, r) = cellen[static_cast<std::size_t>(r * AantalRoosterkolommen + k)];
            }
        }
        ZetTabel(tabel);
    }
    ToonRoosterInfo();
}

void TFRooster::MIRoosterleegmakenClick() {
    // Clears the year's stored roster buffer as well as the grid.
    jaar_.Roosterbuffer.Wis();
    RoosterNaarTabel(jaar_.Roosterbuffer);
    ToonRoosterInfo();
}

void TFRooster::MIHuidigedatumClick() {
    {
        TFHuidigeDatum kies(jaar_, HuidigeRoosterdatum, this);
        if (sys::execModal(kies) == QDialog::Accepted) {
            HuidigeRoosterdatum = kies.Datum();
        }
    }
    ZetHuidigedatumCaption();
    int p = PeriodeVanDatum(1, jaar_.JaarAanstellingTabel, jaar_.AantalJaarAanstellingen,
                            HuidigeRoosterdatum);
    // A date that falls in no period counts as period 1.
    if (p == 0) {
        p = 1;
    }
    // The period changes only when it differs and exists in the list. The handler is called
    // directly under bezig_, so it runs once.
    if (p - 1 != CBRoosterperioden->currentIndex() && p - 1 < CBRoosterperioden->count()) {
        bezig_ = true;
        CBRoosterperioden->setCurrentIndex(p - 1);
        bezig_ = false;
        CBRoosterperiodenChange();
        sys::dialogs().messageDlg(QStringLiteral("Roosterperiode is aangepast aan nieuwe datum"),
                                  sys::MessageKind::Information, sys::Button::Ok);
    }
    ZetOptieCyclusnummer(CyclusnummerHuidigeDatum());
    ZetZichtbaarheid();
}

void TFRooster::BHelpClick() {
    sys::help().showContext(kHelpcontext);
}

void TFRooster::BVerlofRapportClick() {
    // The roster of the current employee as the database holds it, over the editor's period.
    RapportMaken(0, 0, -1, DTPRoosterstart->dateTime(), DTPRoostereinde->dateTime());
}

// ---- Rebuilding and applying ----------------------------------------------------------------

void TFRooster::ReconstrueerRooster() {
    // Rebuilds the grid from the days stored for the period. A stored length that is not valid, or
    // a period too short for the rebuild, stops it with a message. A warning is shown, but the
    // rebuild goes on.
    const int e = Aanstelling();
    const int weken = jaar_.JaarAanstellingTabel[e].Roosterduur;
    if (!GeldigeRoosterlengte(weken)) {
        sys::dialogs().messageBox(OngeldigeRoosterlengteTekst(weken),
                                  QStringLiteral("Kervamo foutmelding"), sys::Button::Ok,
                                  sys::MessageKind::Error);
        return;
    }
    const int modus = CBRooster->currentIndex();
    const TReconstructie r =
        ::ReconstrueerRooster(jaar_, e, HuidigeRoosterdatum, modus, jaar_.Roosterbuffer);
    if (!r.Gelukt) {
        sys::dialogs().messageBox(RoosterperiodeTeKortTekst(),
                                  QStringLiteral("Kervamo foutmelding"), sys::Button::Ok,
                                  sys::MessageKind::Error);
        return;
    }
    if (!r.Waarschuwing.isEmpty()) {
        sys::dialogs().messageBox(
            r.Waarschuwing,
            QStringLiteral("Kervamo waarschuwing: gereconstrueerd rooster is niet correct."),
            sys::Button::Ok, sys::MessageKind::Warning);
    }
    std::uint8_t soorten = r.Soorten;
    // Any result other than 1 from the result window empties the buffer, so the grid is cleared.
    if (ToonRoosterresultaat(jaar_, soorten, jaar_.Roosterbuffer, true, QString(),
                             QStringLiteral("Bestaand Rooster"), r.Eerste, r.Laatste) != 1) {
        jaar_.Roosterbuffer.Wis();
    }
    // In auto mode the rebuilt contract and flex hours are merged, the same as when switching into
    // that mode.
    if (modus == rmAutoContractFlex) {
        VoegContractEnFlexSamen(jaar_.Roosterbuffer);
    }
    RoosterNaarTabel(jaar_.Roosterbuffer);
    WerkRoosterBij();
    ToonRoosterInfo();
}

void TFRooster::BRoosterToepassenClick() {
    // The result starts at 0, and accept() at the end sets it only when the roster was applied.
    setResult(0);
    if (!MagTijdsoortWijzigen(tsWerk)) {
        sys::dialogs().messageDlg(GeenWijzigrechtTekst(tsWerk), sys::MessageKind::Error,
                                  sys::Button::Ok);
        return;
    }
    WerkRoosterBij();
    if (!RoosterUitTabel(jaar_.Roosterbuffer)) {
        return;
    }
    const int n = GetCBRoosterlengte();
    const int modus = CBRooster->currentIndex();
    const int e = Aanstelling();
    // In auto mode the merged hours are split back into contract and flex hours, but only when the
    // period has flex minutes.
    if (modus == rmAutoContractFlex && jaar_.JaarAanstellingTabel[e].Flexminuten > 0) {
        SplitsContractEnFlex(jaar_.Roosterbuffer, n, jaar_.JaarAanstellingTabel[e].Contractminuten,
                             RoosterOpties().BoekingFlexuren);
    }
    QStringList meldingen;
    int kolom = -1;
    int rij = -1;
    // Hours are checked only when there is no overlap. An overlap moves the grid to its row's tab.
    if (ControleerRoosterOverlap(jaar_.Roosterbuffer, n, 1, meldingen, kolom, rij) > 0) {
        if (rij > 0) {
            // The slot's begin column (the check names the column before it).
            TCWeken->setCurrentIndex((rij - 1) / 7);
            SGRooster->setCurrent(kolom + 1, rij);
        }
    } else {
        ControleerRoosterUren(jaar_, 1, jaar_.Roosterbuffer, n, meldingen, e, modus);
    }
    // Any answer other than No, including closing the message, aborts the apply.
    if (!meldingen.isEmpty() &&
        sys::dialogs().messageDlg(
            QStringLiteral("Er is een fout in het rooster gevonden. Roosteren afbreken? ") +
                QStringLiteral("\n\r") + meldingen.join(QStringLiteral("\n")),
            sys::MessageKind::Error, sys::Button::Yes | sys::Button::No) != sys::Button::No) {
        return;
    }
    GeroosterdeTijdsoorten(jaar_.Roosterbuffer, n, GeroosterdeSoorten);
    // Day offsets from the working year's begin, after dropping time fractions; a start of
    // WerkjaarBegin + 10.5 gives 10.
    const int eerste =
        static_cast<int>(std::trunc(DTPRoosterstart->dateTime()) - std::trunc(jaar_.WerkjaarBegin));
    const int laatste =
        static_cast<int>(std::trunc(DTPRoostereinde->dateTime()) - std::trunc(jaar_.WerkjaarBegin));
    if (laatste < eerste) {
        sys::dialogs().messageDlg(QStringLiteral("De begindatum van het rooster ligt na de "
                                                 "einddatum. Er is niets geroosterd."),
                                  sys::MessageKind::Error, sys::Button::Ok);
        return;
    }
    // Only a result window that returns 1 lets the apply go on.
    if (ToonRoosterresultaat(jaar_, GeroosterdeSoorten, jaar_.Roosterbuffer, false, QString(),
                             QStringLiteral("Te roosteren"), eerste, laatste) != 1) {
        return;
    }
    // One stamp for the whole apply, fetched before any day changes.
    const double stempel = Tijdstempel();
    QString fout;
    if (!PasRoosterToe(jaar_, GeroosterdeSoorten, eerste, laatste, n, jaar_.Roosterbuffer,
                       CBBestaandRoosterOverschrijven->currentIndex(), stempel, fout)) {
        sys::dialogs().messageDlg(fout, sys::MessageKind::Error, sys::Button::Ok);
        return;
    }
    // accept() leads through done(), which stores the applied grid for "Terughalen".
    accept();
}

// ---- Showing and closing ---------------------------------------------------------------------

void TFRooster::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, which the window system sends (for example, when restoring from
    // minimised), are skipped. Only the dialog's own show sets things up and takes the snapshot.
    if (event->spontaneous()) {
        return;
    }
    Voer([&] {
        ZetZichtbaarheid();
        SGRooster->setFocus();
        WerkRoosterBij();
    });
    // Snapshot of the completed roster; Escape compares against it to tell whether anything was
    // typed.
    getoond_ = Tabel();
}

void TFRooster::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Every time the editor becomes active again (after the options, the copy-week dialog or
    // a result window) the grid takes the focus and the roster is completed afresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        Voer([&] {
            SGRooster->setFocus();
            WerkRoosterBij();
        });
    }
}

void TFRooster::keyPressEvent(QKeyEvent* event) {
    // Escape closes the editor; one pressed by mistake does not close it on a roster that
    // was typed and not applied without saying so.
    if (event->key() == Qt::Key_Escape && !sys::unattended() && !Tabel().ZelfdeTijden(getoond_) &&
        sys::dialogs().messageDlg(
            QStringLiteral("Het ingevulde rooster is niet toegepast. Wilt u het roostervenster "
                           "sluiten?\r\nMet \"Laatste gebruikte rooster Terughalen\" haalt u "
                           "het terug."),
            sys::MessageKind::Confirmation,
            sys::Button::Yes | sys::Button::No) != sys::Button::Yes) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Every way of closing passes here: OK after apply, Sluiten, Escape and the window's close.
void TFRooster::done(int resultaat) {
    // The grid as it was when the editor closed, whichever way, for "Laatste ... Terughalen":
    // the cells as typed, and the buffer when every cell holds a time.
    const TRoostertabel tabel = Tabel();
    jaar_.LaatsteRoostercellen.assign(tabel.Cellen.begin(), tabel.Cellen.end());
    TRoosterbuffer laatste;
    int kolom = 0;
    int rij = 0;
    QString fout;
    // The buffer is kept only when every cell reads as a time; otherwise the previous buffer
    // stays.
    if (::RoosterUitTabel(tabel, laatste, kolom, rij, fout)) {
        jaar_.LaatsteRoosterbuffer = laatste;
    }
    QDialog::done(resultaat);
}

// ---- TFHuidigeDatum --------------------------------------------------------------------------

TFHuidigeDatum::TFHuidigeDatum(const TWerknemerJaar& jaar, double datum, QWidget* parent)
    : QDialog(parent)
    , MCHuidigeDatum(new QCalendarWidget(this))
    , BOk(new QPushButton(QStringLiteral("OK"), this))
    , BAnnuleren(new QPushButton(QStringLiteral("Annuleren"), this)) {
    setObjectName(QStringLiteral("FHuidigeDatum"));
    setWindowTitle(QStringLiteral("Huidige Roosterdatum Instellen "));
    MCHuidigeDatum->setObjectName(QStringLiteral("MCHuidigeDatum"));
    MCHuidigeDatum->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    MCHuidigeDatum->setFirstDayOfWeek(Qt::Monday);
    // Only days of the working year can be chosen; the serials are converted to dates.
    MCHuidigeDatum->setDateRange(fb::serialToDate(jaar.WerkjaarBegin),
                                 fb::serialToDate(jaar.WerkjaarEinde));
    MCHuidigeDatum->setSelectedDate(fb::serialToDate(datum));
    BOk->setObjectName(QStringLiteral("BOk"));
    BAnnuleren->setObjectName(QStringLiteral("BAnnuleren"));
    BOk->setDefault(true);
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(BOk);
    knoppen->addWidget(BAnnuleren);
    auto* vorm = new QVBoxLayout(this);
    vorm->addWidget(MCHuidigeDatum);
    vorm->addLayout(knoppen);
}

// The selected day as a serial, without a time fraction.
double TFHuidigeDatum::Datum() const {
    return fb::dateToSerial(MCHuidigeDatum->selectedDate());
}

/*
 * Shows one employee's working year as a grid with a row per month and a column per day, and
 * starts the day, roster, options and batch-check editors from it. The year lives in the owned
 * buffer jaar_; the day, roster and check editors receive that buffer. Afterwards the grid is
 * redrawn from it, and Verwerken is enabled when JaarDagenGewijzigd reports changes. Saving goes
 * through BewaarJaar, which uses the KalenderDagendiensten hooks when they are set. Moving to
 * another employee, refreshing and closing first settle unsaved changes. Commands run through
 * Voer, which shows a std::exception instead of letting it out.
 */
#include "ui/FormJaar.h"

#include "core/basis/Datumfuncties.h"
#include "core/berekening/BerekenWerknemer.h"
#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Kalenderdata.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRijen.h"
#include "core/kalender/Kalenderlogica.h"
#include "core/kalender/Kalenderopdrachten.h"
#include "core/rooster/Roostercyclus.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "system/Dialogs.h"
#include "system/Help.h"
#include "system/ModalDialogs.h"
#include "system/ShowException.h"
#include "ui/DOptie.h"
#include "ui/FormControleerRoostering.h"
#include "ui/FormRooster.h"
#include "ui/Formdag.h"
#include "ui/Hulp.h"
#include "widgets/FormPrint.h"
#include "widgets/Glyphs.h"
#include "widgets/Make.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kHelpcontext = 3940;
constexpr int kHelpcontextKnoppen = 4220;
// Pixel size of a day cell, used for both the row height and the default column width so day cells
// are square.
constexpr int kKolombreedte = 18;

// Flat tool button with icon and tooltip, used for the record navigation row.
QToolButton* Snelknop(const char* naam, const QIcon& plaatje, const QString& hint, QWidget* ouder) {
    auto* knop = widgets::named(new QToolButton(ouder), naam);
    knop->setIcon(plaatje);
    knop->setToolTip(hint);
    knop->setAutoRaise(true);
    return knop;
}

} // namespace

// Loads through the installed hook when there is one, otherwise with LaadJaarDagen into the year's
// JaarDagen buffer for its own working year.
void LaadJaar(TWerknemerJaar& jaar, std::int32_t werknemer) {
    if (KalenderDagendiensten.LaadJaar) {
        KalenderDagendiensten.LaadJaar(jaar, werknemer, jaar.Werkjaar);
    } else {
        LaadJaarDagen(jaar, werknemer, jaar.Werkjaar, jaar.JaarDagen);
    }
}

// Same choice of hook as LaadJaar; without a hook the stored days are written by BewaarJaarDagen.
TOpslagResultaat BewaarJaar(TWerknemerJaar& jaar) {
    return KalenderDagendiensten.Bewaar ? KalenderDagendiensten.Bewaar(jaar)
                                        : BewaarJaarDagen(jaar);
}

// Differs from BewaarJaar only when no hook is installed; the hook has a single save for both.
TOpslagResultaat BewaarJaarZonderMelding(TWerknemerJaar& jaar) {
    return KalenderDagendiensten.Bewaar ? KalenderDagendiensten.Bewaar(jaar)
                                        : BewaarJaarDagenZonderMelding(jaar);
}

TFDagenkalender::TFDagenkalender(QWidget* parent)
    : QDialog(parent)
    , jaar_(std::make_unique<TWerknemerJaar>(CDU ? CDU->Werkjaar : StandaardWerkjaar)) {
    setObjectName(QStringLiteral("FDagenkalender"));
    setWindowTitle(QStringLiteral("Jaarkalender"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont lettertype(QStringLiteral("Arial"));
    lettertype.setPointSize(8);
    setFont(lettertype);

    // The widgets are built before PasRechtenToe and KoppelOpdrachten, which work on the buttons
    // and menu items.
    BouwKalenderraster();
    BouwStatusbalk();
    BouwKnoppenpaneel();
    BouwZiektemenu();
    // F1 asks for the topic of the focused control: the buttons have the panel's own.
    ZetHelpContext(*this, kHelpcontext);
    HulpBijF1(*this);
    PasRechtenToe();
    KoppelOpdrachten();

    auto* vorm = new QVBoxLayout(this);
    vorm->addWidget(SGkalender, 0, Qt::AlignHCenter);
    vorm->addWidget(PKnoppen);
    vorm->addWidget(SBJaarkalender);
    // The dialog takes exactly the size of its contents, which follows the grid's fixed size.
    vorm->setSizeConstraint(QLayout::SetFixedSize);

    // A reporting user changes nothing: the commands that only change days go.
    if (AlleenLezen) {
        for (QPushButton* knop : {Bziekmelding, BWissen, BVrijeDagenRoostering, BRooster}) {
            knop->hide();
        }
    }
    // Fills the header row and column and fixes the grid size before the first show.
    SGkalenderEnter();

    // Holidays initialised again from the options dialog.
    KalenderFeestdagenBijwerken = [this] {
        InitJaarVlaggen(*jaar_);
        ToonAlleDagen();
        SGkalender->setFocus();
    };
    // Tells a TFWerknemer parent about its calendar; the destructor undoes this.
    if (auto* venster = qobject_cast<TFWerknemer*>(parent)) {
        venster->KoppelKalender(this);
    }
}

// The grid of the year: a row per month, a column per day.
void TFDagenkalender::BouwKalenderraster() {
    // Column 0 holds the month names and row 0 the day numbers, so column k is day k and row r is
    // month r; cells such as 31 February exist but are no dates.
    SGkalender = widgets::named(new widgets::StringGrid(this), "SGkalender");
    SGkalender->setColCount(32);
    SGkalender->setRowCount(13);
    SGkalender->setFixedCols(1);
    SGkalender->setFixedRows(1);
    SGkalender->setDefaultRowHeight(kKolombreedte);
    // The filter refills the headers each time the grid gains focus.
    SGkalender->installEventFilter(this);
    SGkalender->setDrawCellHandler(
        [this](QPainter& p, int k, int r, const QRect& rect, widgets::StringGrid::CellState s) {
            SGkalenderDrawCell(p, k, r, rect, s.focused);
        });
    connect(SGkalender, &widgets::StringGrid::clicked, this,
            [this] { Voer([&] { SGkalenderClick(); }); });
    connect(SGkalender, &widgets::StringGrid::doubleClicked, this,
            [this] { Voer([&] { SGkalenderDblClick(); }); });
    connect(SGkalender, &widgets::StringGrid::keyPressed, this,
            [this](QChar toets) { Voer([&] { SGkalenderKeyPress(toets); }); });
}

void TFDagenkalender::BouwStatusbalk() {
    SBJaarkalender = widgets::named(new QStatusBar(this), "SBJaarkalender");
    SBPaneel0 = widgets::named(new QLabel(SBJaarkalender), "SBPaneel0");
    SBPaneel1 = widgets::named(new QLabel(SBJaarkalender), "SBPaneel1");
    SBJaarkalender->setSizeGripEnabled(false);
    // Two fixed 200-pixel panes: the date of the current cell and its roster status.
    for (QLabel* paneel : {SBPaneel0, SBPaneel1}) {
        paneel->setFixedWidth(200);
        SBJaarkalender->addWidget(paneel);
    }
}

// The panel of command buttons and record buttons under the grid.
void TFDagenkalender::BouwKnoppenpaneel() {
    PKnoppen = widgets::named(new QWidget(this), "PKnoppen");
    BLegenda = widgets::button(
        "BLegenda", QStringLiteral("&Legenda"), PKnoppen,
        QStringLiteral("Toon de betekenis van kleuren en afkortingen in de jaarkalender"));
    BHelp = widgets::button("BHelp", QStringLiteral("&Help"), PKnoppen,
                            QStringLiteral("Helpvenster openen"));
    BOpties = widgets::button("BOpties", QStringLiteral("&Opties"), PKnoppen,
                              QStringLiteral("Opties bij het roosteren"));
    BWissen = widgets::button("BWissen", QStringLiteral(" &Wissen"), PKnoppen,
                              QStringLiteral("Wissen van gegevens"));
    BControleer = widgets::button("BControleer", QStringLiteral("Controleer rooster"), PKnoppen,
                                  QStringLiteral("Fouten controleren en automatisch verbeteren"));
    BDagInfo = widgets::button("BDagInfo", QStringLiteral("&Dag Info"), PKnoppen,
                               QStringLiteral("Detail infomatie van elke dag"));
    BRooster = widgets::button("BRooster", QStringLiteral("Basis&rooster"), PKnoppen,
                               QStringLiteral("Roosteren van werktijden"));
    Bziekmelding =
        widgets::button("Bziekmelding", QStringLiteral("&Ziek- en Betermelding"), PKnoppen,
                        QStringLiteral("Ziekte en zwangerschapsverlof registratie"));
    BVrijeDagenRoostering =
        widgets::button("BVrijeDagenRoostering", QStringLiteral("&Vrije dagen roostering"),
                        PKnoppen, QStringLiteral("Registratie van vrije dagen"));
    SBVorige = Snelknop("SBVorige", widgets::glyphs::navigator(widgets::glyphs::Navigator::Prior),
                        QStringLiteral("Vorige werknemer"), PKnoppen);
    SBVolgende =
        Snelknop("SBVolgende", widgets::glyphs::navigator(widgets::glyphs::Navigator::Next),
                 QStringLiteral("Volgende werknemer"), PKnoppen);
    SBVerwerken =
        Snelknop("SBVerwerken", widgets::glyphs::navigator(widgets::glyphs::Navigator::Post),
                 QStringLiteral("Wijzigingen vastleggen"), PKnoppen);
    SBVerversen =
        Snelknop("SBVerversen", widgets::glyphs::navigator(widgets::glyphs::Navigator::Refresh),
                 QStringLiteral("Gegegevens verversen van de server"), PKnoppen);
    BitBtn1 = widgets::button(
        "BitBtn1", QStringLiteral("&Annuleren"), PKnoppen,
        QStringLiteral("Venster sluiten en alle aangebrachte wijzigingen annuleren"));
    Bok = widgets::button(
        "Bok", QStringLiteral("OK"), PKnoppen,
        QStringLiteral("Venster sluiten en alle aangebrachte wijzigingen vastleggen"));
    DeelKnoppenpaneelIn();
}

// The panel's settings and its two rows: the commands above, the record buttons and the
// dialog's own buttons below.
void TFDagenkalender::DeelKnoppenpaneelIn() {
    ZetHelpContext(*PKnoppen, kHelpcontextKnoppen);
    // BHelp gets the calendar's topic rather than the panel's.
    ZetHelpContext(*BHelp, kHelpcontext);
    // Verwerken starts disabled; ZetVerwerken turns it on once there is something to save.
    SBVerwerken->setEnabled(false);
    BitBtn1->setAutoDefault(false);
    // OK is the default button, and Annuleren does not become the default when it has focus.
    Bok->setDefault(true);

    auto* opdrachten = new QHBoxLayout;
    for (QPushButton* knop : {BDagInfo, BRooster, BControleer, BOpties, BWissen, Bziekmelding,
                              BVrijeDagenRoostering, BLegenda}) {
        opdrachten->addWidget(knop);
    }
    opdrachten->addStretch();
    auto* onder = new QHBoxLayout;
    for (QToolButton* knop : {SBVorige, SBVolgende, SBVerwerken, SBVerversen}) {
        onder->addWidget(knop);
    }
    onder->addStretch();
    for (QPushButton* knop : {BHelp, BitBtn1, Bok}) {
        onder->addWidget(knop);
    }
    auto* knoppen = new QVBoxLayout(PKnoppen);
    knoppen->setContentsMargins(0, 0, 0, 0);
    knoppen->addLayout(opdrachten);
    knoppen->addLayout(onder);
}

// The choice the sickness button offers while pregnancy leave may be registered.
void TFDagenkalender::BouwZiektemenu() {
    PMziektemeldingen = widgets::named(new QMenu(this), "PMziektemeldingen");
    MIZiekte = widgets::named(
        PMziektemeldingen->addAction(QStringLiteral("Ziekte en Beterschap meldingen")), "MIZiekte");
    // Stays disabled unless ZetWerknemer allows it.
    MIbevalling = widgets::named(
        PMziektemeldingen->addAction(QStringLiteral("Zwangerschaps en bevallingsmeldingen")),
        "MIbevalling");
}

// Every command runs through Voer, so that no error leaves it.
void TFDagenkalender::KoppelOpdrachten() {
    connect(BDagInfo, &QPushButton::clicked, this, [this] { Voer([&] { SGkalenderDblClick(); }); });
    connect(BHelp, &QPushButton::clicked, this, [this] { Voer([&] { BHelpClick(); }); });
    connect(BOpties, &QPushButton::clicked, this, [this] { Voer([&] { BOptiesClick(); }); });
    connect(BRooster, &QPushButton::clicked, this, [this] { Voer([&] { BRoosterClick(); }); });
    connect(BControleer, &QPushButton::clicked, this,
            [this] { Voer([&] { BControleerClick(); }); });
    connect(Bziekmelding, &QPushButton::clicked, this,
            [this] { Voer([&] { BziekmeldingClick(); }); });
    // Both menu items share one handler, which gets the item itself to tell them apart.
    for (QAction* item : {MIZiekte, MIbevalling}) {
        connect(item, &QAction::triggered, this,
                [this, item] { Voer([&] { MIZiekteClick(item); }); });
    }
    connect(BVrijeDagenRoostering, &QPushButton::clicked, this,
            [this] { Voer([&] { BVrijeDagenRoosteringClick(); }); });
    connect(BLegenda, &QPushButton::clicked, this, [this] { Voer([&] { BLegendaClick(); }); });
    connect(BWissen, &QPushButton::clicked, this, [this] { Voer([&] { BWissenClick(); }); });
    connect(SBVerwerken, &QToolButton::clicked, this,
            [this] { Voer([&] { SBVerwerkenClick(); }); });
    connect(SBVerversen, &QToolButton::clicked, this, [this] { Voer([&] { BverversenClick(); }); });
    connect(SBVolgende, &QToolButton::clicked, this, [this] { Voer([&] { SBVolgendeClick(); }); });
    connect(SBVorige, &QToolButton::clicked, this, [this] { Voer([&] { SBVorigeClick(); }); });
    // Annuleren and OK both end in done, which settles saving before the dialog closes.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Bok, &QPushButton::clicked, this, &QDialog::accept);
    // Ctrl+P prints the calendar window.
    auto* afdrukken = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(afdrukken, &QShortcut::activated, this, [this] { Voer([&] { PrintBtnClick(); }); });
}

TFDagenkalender::~TFDagenkalender() {
    // Clears the holiday hook so it no longer calls into this calendar.
    KalenderFeestdagenBijwerken = nullptr;
    // A main window that is going away itself is no TFWerknemer any more here.
    if (auto* venster = qobject_cast<TFWerknemer*>(parentWidget())) {
        venster->OntkoppelKalender(this);
    }
}

// Keeps the name for the roster editor's title and allows the pregnancy menu item only when
// bevalling is true.
void TFDagenkalender::ZetWerknemer(const QString& naam, const QString& titel, bool bevalling) {
    KalenderNaam = naam;
    setWindowTitle(titel);
    MIbevalling->setEnabled(bevalling);
}

void TFDagenkalender::SelecteerDag(int dag, int maand) {
    SGkalender->setCurrent(dag, maand);
}

void TFDagenkalender::ToonModaal() {
    sys::execModal(*this);
}

// Only std::exception is caught and shown; the command ends where it threw.
void TFDagenkalender::Voer(const std::function<void()>& opdracht) {
    try {
        opdracht();
    } catch (const std::exception& fout) {
        sys::showException(fout);
    }
}

// ---- Cells -------------------------------------------------------------------------------------

void TFDagenkalender::SGkalenderEnter() {
    // Cell (0,0) shows the year.
    SGkalender->setCell(0, 0, QString::number(jaar_->Werkjaar));
    for (int maand = 1; maand <= 12; ++maand) {
        SGkalender->setCell(0, maand, LangeMaandnaam(maand));
    }
    for (int dag = 1; dag <= 31; ++dag) {
        SGkalender->setCell(dag, 0, QString::number(dag));
    }
    SGkalender->setDefaultColWidth(kKolombreedte);
    // Column 0 is as wide as the name of month 9 plus 24 pixels of room.
    SGkalender->setColWidth(0, QFontMetrics(font()).horizontalAdvance(LangeMaandnaam(9)) + 24);
    // Fixing the grid to its full size keeps all 12 by 31 cells visible without scrolling.
    SGkalender->setFixedSize(SGkalender->gridSize());
}

void TFDagenkalender::ToonDagCel(int kolom, int rij) {
    // Header cells keep their labels.
    if (kolom < 1 || rij < 1) {
        return;
    }
    int dagnummer = 0;
    // Cells that are no date of the year, such as day 30 of row 2, are emptied; real days show the
    // letter for their flags.
    SGkalender->setCell(
        kolom, rij,
        IsKalenderdag(jaar_->Werkjaar, kolom, rij, dagnummer)
            ? KalenderLetter(jaar_->JaarDagen[static_cast<std::size_t>(dagnummer)].Vlaggen)
            : QString());
}

void TFDagenkalender::ToonDagReeks(int eerste, int laatste) {
    // Clamps to the year, so a range reaching past either end redraws only the existing days.
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, LaatsteDagnummerWerkjaar(*jaar_));
    for (int dag = eerste; dag <= laatste; ++dag) {
        // Day and month come packed as ddmm: 1503 gives column 15 and row 3, the 15th of March.
        const int ddmm = DDMMVanDagnummer(jaar_->Werkjaar, dag);
        ToonDagCel(ddmm / 100, ddmm % 100);
    }
}

void TFDagenkalender::ToonAlleDagen() {
    ToonDagReeks(0, LaatsteDagnummerWerkjaar(*jaar_));
    // Repaints the grid once, after all cells are set.
    SGkalender->update();
}

void TFDagenkalender::ZetTijdsoortTijden(int dagnummer, int soort, double begin, double eind) {
    // Day numbers outside the buffer are ignored.
    if (dagnummer >= 0 && dagnummer < static_cast<int>(jaar_->JaarDagen.size())) {
        ::ZetTijdsoortTijden(jaar_->JaarDagen[static_cast<std::size_t>(dagnummer)], soort, begin,
                             eind);
    }
}

void TFDagenkalender::WisTijdsoortReeks(int soort, int eerste, int laatste) {
    ::WisTijdsoortReeks(*jaar_, jaar_->JaarDagen, soort, eerste, laatste, [this](int dag) {
        const int ddmm = DDMMVanDagnummer(jaar_->Werkjaar, dag);
        ToonDagCel(ddmm / 100, ddmm % 100);
    });
}

int TFDagenkalender::BepaalRoosterstatus(double datum) const {
    // Whole days since the start of the working year: a date 10.75 days after WerkjaarBegin is day
    // 10.
    const double verschil = std::trunc(datum - jaar_->WerkjaarBegin);
    TDagRecord dag;
    // Outside the year the status is worked out from a default day record.
    if (verschil >= 0 && verschil <= LaatsteDagnummerWerkjaar(*jaar_)) {
        dag = jaar_->JaarDagen[static_cast<std::size_t>(verschil)];
    }
    // A result of 0 or less means no appointment covers the date, and null is passed.
    const int p = JaarAanstellingVanDatum(*jaar_, datum);
    return Roosterstatus(dag, jaar_->AantalJaarAanstellingen,
                         p > 0 ? &jaar_->JaarAanstellingTabel[p] : nullptr);
}

void TFDagenkalender::SGkalenderDrawCell(QPainter& painter, int kolom, int rij, const QRect& rect,
                                         bool gefocust) {
    // Worked out from the year buffer at every paint; only real days reach the day records.
    const QColor kleur = KalenderCelKleur(
        jaar_->Werkjaar, kolom, rij,
        [this](int dag) { return jaar_->JaarDagen[static_cast<std::size_t>(dag)]; },
        [this](int dag) { return BepaalRoosterstatus(jaar_->WerkjaarBegin + dag); });
    painter.fillRect(rect, kleur);
    const QString tekst = SGkalender->cell(kolom, rij);
    if (!tekst.isEmpty()) {
        // Focused text is silver, other text black, drawn 2 pixels in from the top-left corner.
        painter.setPen(gefocust ? kalenderkleur::Zilver : kalenderkleur::Zwart);
        painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, tekst);
    }
}

void TFDagenkalender::SGkalenderClick() {
    int dagnummer = 0;
    if (IsKalenderdag(jaar_->Werkjaar, SGkalender->col(), SGkalender->row(), dagnummer)) {
        // Remembers the clicked date for the other commands and shows it, with its roster status,
        // in the status bar.
        HuidigeRoosterdatum = jaar_->WerkjaarBegin + dagnummer;
        SBPaneel0->setText(KalenderDatumTekst(HuidigeRoosterdatum));
        SBPaneel1->setText(QStringLiteral("Roosterstatus: ") +
                           RoosterstatusTekst(BepaalRoosterstatus(HuidigeRoosterdatum)));
    } else {
        SBPaneel0->clear();
        SBPaneel1->setText(QStringLiteral("Status: ongeldige datum"));
    }
}

void TFDagenkalender::SGkalenderKeyPress(QChar toets) {
    // Only codes 32 to 122, space up to lower-case z, move on; control keys and other characters
    // are ignored.
    if (toets.unicode() < 32 || toets.unicode() > 122) {
        return;
    }
    int kolom = SGkalender->col();
    int rij = SGkalender->row();
    // When VolgendeKalenderCel reports a next cell, the cursor moves to the position it left in
    // kolom and rij.
    if (VolgendeKalenderCel(jaar_->Werkjaar, kolom, rij)) {
        SGkalender->setCurrent(kolom, rij);
    }
}

bool TFDagenkalender::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SGkalender && event->type() == QEvent::FocusIn) {
        // Refills the headers whenever the grid gains focus.
        SGkalenderEnter();
    }
    return QDialog::eventFilter(watched, event);
}

// ---- The day editor ----------------------------------------------------------------------------

void TFDagenkalender::SGkalenderDblClick() {
    int dagnummer = 0;
    // Double-clicking a header or a non-date cell does nothing.
    if (!IsKalenderdag(jaar_->Werkjaar, SGkalender->col(), SGkalender->row(), dagnummer)) {
        return;
    }
    // A set FDag means an editor is already open, so no second one is started.
    if (FDag == nullptr) {
        // The editor lives while this command runs; FDag is reset also when an error
        // interrupts it.
        TFDag editor(*jaar_, this);
        FDag = &editor;
        struct TOpruimen {
            ~TOpruimen() { FDag = nullptr; }
        } opruimen;
        editor.PasRolToe();
        // The whole year is copied before editing, since the editor can page to other days; the
        // copy is put back on cancel.
        jaar_->JaarDagenReserve = jaar_->JaarDagen;
        editor.HuidigeDag = static_cast<std::uint16_t>(dagnummer);
        // The editor works on a working copy of the chosen day.
        jaar_->DagKladRecord = jaar_->JaarDagen[static_cast<std::size_t>(dagnummer)];
        editor.ToonDag(jaar_->DagKladRecord);
        const int resultaat = sys::execModal(editor);
        // A reporting user's OK keeps nothing either: the year stays as it was loaded.
        if (resultaat != QDialog::Accepted || AlleenLezen) {
            jaar_->JaarDagen = jaar_->JaarDagenReserve;
        }
        // Verwerken is enabled only when JaarDagenGewijzigd reports changes and the user may
        // write.
        ZetVerwerken(!AlleenLezen && JaarDagenGewijzigd(*jaar_));
        const int ddmm = DDMMVanDagnummer(jaar_->Werkjaar, editor.HuidigeDag);
        // The cursor follows the day the editor ended on.
        SGkalender->setCurrent(ddmm / 100, ddmm % 100);
        // The days passed with the editor's previous and next buttons may have changed too.
        ToonAlleDagen();
    }
    SGkalender->setFocus();
    SGkalenderEnter();
}

// ---- Saving, reloading, other employees --------------------------------------------------------

void TFDagenkalender::ZetVerwerken(bool aan) {
    // A read-only user never gets the button, whatever aan says.
    SBVerwerken->setEnabled(aan && !AlleenLezen);
}

bool TFDagenkalender::Bewaar() {
    const TOpslagResultaat resultaat = BewaarJaar(*jaar_);
    ToonAlleDagen();
    // After a conflict the other user's year is shown: nothing of the user's is left to save.
    ZetVerwerken(resultaat.Uitkomst == TOpslagUitkomst::Mislukt);
    // True only when the outcome counts as saved.
    return resultaat.Opgeslagen();
}

bool TFDagenkalender::VraagOpslaan() {
    // With nothing to save, or no right to save, the caller may go on.
    if (AlleenLezen || !JaarDagenGewijzigd(*jaar_)) {
        return true;
    }
    // A program that ends on its own saves without asking; what is refused has been reported.
    if (sys::unattended()) {
        Bewaar();
        return true;
    }
    if (sys::dialogs().messageDlg(QStringLiteral("Wijzigingen opslaan?"),
                                  sys::MessageKind::Confirmation,
                                  sys::Button::Yes | sys::Button::No) != sys::Button::Yes) {
        // Answering No drops the changes and lets the caller go on; only a failed save after Yes
        // returns false.
        return true;
    }
    return Bewaar();
}

void TFDagenkalender::SBVerwerkenClick() {
    if (!AlleenLezen) {
        Bewaar();
    }
}

void TFDagenkalender::BverversenClick() {
    // Asks only when KalenderHeeftWijzigingen finds changes; any answer but Yes keeps the current
    // buffer.
    if (KalenderHeeftWijzigingen(*jaar_, AlleenLezen) &&
        sys::dialogs().messageDlg(
            QStringLiteral("Bij het verversen worden uw wijzigingen vervangen. Is dat goed?"),
            sys::MessageKind::Confirmation,
            sys::Button::Yes | sys::Button::No) != sys::Button::Yes) {
        return;
    }
    // The day rows are reloaded before the year buffer is filled from them for the current
    // employee.
    HerlaadDagrijen();
    LaadJaar(*jaar_, KalenderWerknemernummer());
    ToonAlleDagen();
    // A freshly loaded year has nothing to save.
    ZetVerwerken(false);
}

void TFDagenkalender::VolgendeWerknemer(bool vooruit) {
    // A save that failed keeps the user here with the changes.
    if (!VraagOpslaan()) {
        return;
    }
    data::DataSet* werknemers = KalenderWerknemers();
    // With no employee list, or already at the end or start in the chosen direction, the step is
    // refused with a beep.
    if (werknemers == nullptr || (vooruit ? werknemers->eof() : werknemers->bof())) {
        sys::dialogs().beep();
    } else {
        if (vooruit) {
            werknemers->next();
        } else {
            werknemers->prior();
        }
        // The main window loads the new employee's year into the calendar.
        if (FWerknemer != nullptr) {
            FWerknemer->BereidDagenadministratie();
        }
        update();
        ZetVerwerken(false);
    }
    SGkalender->setFocus();
    // Warns when the year now shown has no appointment, whether or not the step was taken.
    MeldGeenAanstelling();
}

void TFDagenkalender::SBVolgendeClick() {
    VolgendeWerknemer(true);
}

void TFDagenkalender::SBVorigeClick() {
    VolgendeWerknemer(false);
}

void TFDagenkalender::MeldGeenAanstelling() {
    if (!JaarHeeftAanstelling(*jaar_)) {
        sys::dialogs().messageBox(QStringLiteral("Geen aanstelling gevonden voor dit jaar."),
                                  QStringLiteral("Ongeldige data"), sys::Button::Ok,
                                  sys::MessageKind::Warning);
    }
}

void TFDagenkalender::BHelpClick() {
    sys::help().showContext(kHelpcontext);
}

int TFDagenkalender::RoostercyclusVanDag() {
    const int maand = SGkalender->row();
    const int dag = SGkalender->col();
    // A cell that is no date has no cycle number: 2 stands for one that cannot be worked out.
    if (!IsGeldigeDatum(jaar_->Werkjaar, maand, dag)) {
        return 2;
    }
    // Also remembers the date for the options dialog and other commands.
    HuidigeRoosterdatum = DatumVanJMD(jaar_->Werkjaar, maand, dag);
    return RoostercyclusVanDatum(*jaar_, HuidigeRoosterdatum);
}

void TFDagenkalender::BOptiesClick() {
    // Without the options dialog the command does nothing.
    if (!DOpties) {
        return;
    }
    // The options open on the sickness-days page, with the cycle number of the current cell.
    DOpties->SERoostercyclus->setValue(RoostercyclusVanDag());
    DOpties->BInitFeestdagen->setVisible(true);
    DOpties->PCOpties->setCurrentWidget(DOpties->TSZiektedagen);
    // Hides the holiday button again on every way out, so it is only offered when the options are
    // opened from here.
    struct TVerberg {
        ~TVerberg() { DOpties->BInitFeestdagen->setVisible(false); }
    } verberg;
    sys::execModal(*DOpties);
    // The options can change the year's days, for example by initialising holidays again, so the
    // save button is checked afterwards.
    ZetVerwerken(JaarDagenGewijzigd(*jaar_));
}

// ---- The roster editor and the batch roster check --------------------------------------------

void TFDagenkalender::BRoosterClick() {
    TWerknemerJaar& jaar = *jaar_;
    const int maand = SGkalender->row();
    const int dag = SGkalender->col();
    // Month and day come from the current cell; a cell that is no date gets a beep.
    if (!IsGeldigeDatum(jaar.Werkjaar, maand, dag)) {
        sys::dialogs().beep();
        return;
    }
    TFRooster editor(jaar, this);
    // The editor is prepared hidden and shown modally only after all its fields are set.
    editor.hide();
    FRooster = &editor;
    HuidigeRoosterdatum = DatumVanJMD(jaar.Werkjaar, maand, dag);
    editor.HuidigeRoosterdatum = HuidigeRoosterdatum;
    editor.ZetHuidigedatumCaption();
    // Without an appointment in the year there is nothing to roster, and the warning ends the
    // command.
    if (!JaarHeeftAanstelling(jaar)) {
        sys::dialogs().messageBox(QStringLiteral("Geen aanstelling gevonden voor dit jaar."),
                                  QStringLiteral("Ongeldige data"), sys::Button::Ok,
                                  sys::MessageKind::Warning);
        return;
    }
    const int aantal = std::min(jaar.AantalJaarAanstellingen, TAanstellingTabel::Grootte);
    {
        // Signals are blocked while the period list and selection are filled, so the editor's
        // change handlers do not run on half-filled data.
        const QSignalBlocker stil(editor.CBRoosterperioden);
        for (int i = 1; i <= aantal; ++i) {
            const TAanstellingRecord& a = jaar.JaarAanstellingTabel[i];
            editor.CBRoosterperioden->addItem(QStringLiteral(" ") + KorteDatumTekst(a.Begindatum) +
                                              QStringLiteral(" t/m ") +
                                              KorteDatumTekst(a.Einddatum));
        }
        const int p = RoosteraanstellingVanDatum(jaar, HuidigeRoosterdatum);
        const TAanstellingRecord& e = jaar.JaarAanstellingTabel[p];
        editor.setWindowTitle(KalenderNaam + QStringLiteral(" Rooster werkperiode ") +
                              QString::number(p) + QStringLiteral(" van ") +
                              KorteDatumTekst(e.Begindatum) + QStringLiteral(" tot ") +
                              KorteDatumTekst(e.Einddatum));
        // The combo counts from 0 and the table from 1, so appointment p is item p-1.
        editor.CBRoosterperioden->setCurrentIndex(p - 1);
    }
    // The date pickers are limited to the appointment the editor reports, and they start at its
    // full span.
    const TAanstellingRecord& e = jaar.JaarAanstellingTabel[editor.Aanstelling()];
    for (TRoosterdatumKiezer* kiezer : {editor.DTPRoosterstart, editor.DTPRoostereinde}) {
        ZetDatumBereik(*kiezer, e.Begindatum, e.Einddatum);
    }
    editor.DTPRoosterstart->ZetDatum(e.Begindatum);
    editor.DTPRoostereinde->ZetDatum(e.Einddatum);
    {
        // The roster kind and the co-rostering choice are set silently; their handlers then run
        // once, in this order, through the explicit calls below.
        const QSignalBlocker stil1(editor.CBRooster);
        const QSignalBlocker stil2(editor.CBMeeroosteren);
        editor.CBRooster->setCurrentIndex(rmAutoContractFlex);
        editor.CBMeeroosteren->setCurrentIndex(1);
    }
    // A stored length the system cannot hold is told; the editor offers one week instead.
    if (!GeldigeRoosterlengte(e.Roosterduur)) {
        sys::dialogs().messageDlg(OngeldigeRoosterlengteTekst(e.Roosterduur),
                                  sys::MessageKind::Warning, sys::Button::Ok);
    }
    editor.SetCBRoosterLengte(e.Roosterduur);
    editor.CBRoosterChange();
    editor.CBMeeroosterenChange();
    if (DOpties) {
        // The options dialog's cycle number follows the editor's current date.
        DOpties->SERoostercyclus->setValue(editor.CyclusnummerHuidigeDatum());
    }
    editor.ToonRoosterInfo();
    WisRoosterbufferNaastContract(jaar, editor.Aanstelling(), SoortTotalen);
    if (sys::execModal(editor) == QDialog::Accepted) {
        // On OK only the days from the editor's start to end date are redrawn, and the status bar
        // is refreshed for the current cell.
        const auto [eerste, laatste] = RoosterDagreeks(jaar, editor.DTPRoosterstart->dateTime(),
                                                       editor.DTPRoostereinde->dateTime());
        ToonDagReeks(eerste, laatste);
        SGkalender->update();
        SGkalenderClick();
    }
    HuidigeRoosterdatum = editor.HuidigeRoosterdatum;
    // The cursor moves to the editor's last date only when that date lies in this year.
    if (const auto dagnummer = DagnummerInWerkjaar(jaar, HuidigeRoosterdatum)) {
        const int ddmm = DDMMVanDagnummer(jaar.Werkjaar, *dagnummer);
        SGkalender->setCurrent(ddmm / 100, ddmm % 100);
    }
    SGkalender->setFocus();
    ZetVerwerken(JaarDagenGewijzigd(*jaar_));
}

void TFDagenkalender::BControleerClick() {
    // The check works on this calendar's year buffer, so its approvals show here directly.
    TFControleerRoostering controle(*jaar_, this);
    // A read-only user gets the check without approval: the box is hidden and unchecked, so no day
    // rows are stamped.
    if (AlleenLezen) {
        controle.CBGoedkeuring->hide();
        controle.CBGoedkeuring->setChecked(false);
    }
    sys::execModal(controle);
    // Approval stamps change the days, so the save button is checked afterwards.
    ZetVerwerken(JaarDagenGewijzigd(*jaar_));
    SGkalender->update();
}

void TFDagenkalender::PrintBtnClick() {
    widgets::printForm(*this);
}

// ---- Showing and closing -----------------------------------------------------------------------

void TFDagenkalender::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show the application requests runs the setup; shows from the window system, such as a
    // restore, do not.
    if (event->spontaneous()) {
        return;
    }
    Voer([&] {
        SGkalender->setFocus();
        SGkalenderClick();
        // Whoever asks next whether the buffer holds an employee's year loads it again.
        jaar_->JaarDagenHouder.Verlopen = true;
        MeldGeenAanstelling();
    });
}

void TFDagenkalender::done(int resultaat) {
    bool sluiten = false;
    // An error while saving leaves sluiten false, so the calendar stays open.
    Voer([&] {
        if (resultaat == QDialog::Accepted) {
            // A save that fails keeps the calendar open with the user's changes.
            sluiten = AlleenLezen || Bewaar();
        } else {
            // Annuleren and the close button ask about unsaved changes; No closes without saving.
            sluiten = VraagOpslaan();
        }
    });
    if (sluiten) {
        QDialog::done(resultaat);
    }
}

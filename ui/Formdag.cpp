/*
 * Shows and edits one day of a working year. A grid holds the begin time, end time and duration of
 * each kind of time, check boxes hold the day's properties, and buttons step to the previous or
 * next day. The day lives in jaar_.DagKladRecord, a copy of jaar_.JaarDagen[HuidigeDag]. ToonDag
 * puts it on screen, Invoer reads the screen back, and AccepteerDag or NaarDag check it and store
 * it in the year. Which cells may be edited follows from Invulkolommen, set by the fill mode in
 * the options, and from Invulrijen, set by the role and by contract-hours editing. Every slot runs
 * through Voer, so any std::exception is shown instead of escaping the event loop.
 */
#include "ui/Formdag.h"

#include "core/berekening/BerekenWerknemer.h"
#include "core/gegevens/CDU_SA.h"
#include "core/rooster/CheckRooster.h"
#include "core/gegevens/DagRijen.h"
#include "core/basis/Datumfuncties.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Kalenderdata.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/gegevens/Rollen.h"
#include "core/rooster/Roostercyclus.h"
#include "core/rooster/Roosterlogica.h"
#include "core/dagen/Werkjaar.h"
#include "core/berekening/WerknemerData.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "system/Colours.h"
#include "system/Dialogs.h"
#include "system/Help.h"
#include "system/ModalDialogs.h"
#include "system/ShowException.h"
#include "ui/DOptie.h"
#include "ui/FormJaar.h"
#include "ui/FormRoosterresultaat.h"
#include "ui/Hulp.h"
#include "ui/RadioGroep.h"
#include "widgets/Make.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The same context serves the Help button and F1.
constexpr int kHelpcontext = 3990;

// "Naam, Voornaam" of the current employee.
QString NaamInTitel() {
    // While a calendar of employees is loaded, the title uses the current employee's name fields.
    // Otherwise it uses the calendar's own name, or stays empty when there is no calendar.
    if (KalenderWerknemers() != nullptr) {
        return WerknemerVeld("NAAM") + QStringLiteral(", ") + WerknemerVeld("VOORNAAM");
    }
    return FDagenkalender ? FDagenkalender->KalenderNaam : QString();
}

QString OnjuistTekst(const QString& fout) {
    return QStringLiteral("Daggegevens zijn onjuist: ") + fout + QStringLiteral(".");
}

} // namespace

TInvulOpties DagInvulOpties() {
    // The options dialog's controls as they stand; the record before the dialog exists.
    if (!DOpties) {
        return {Opties.InvullenAutoupdate, Opties.DefaultBegintijdBool, Opties.DefaultBegintijd};
    }
    // The time edit gives a fraction of a day; for example, 09:00 is 32,400,000 ms / 86,400,000 =
    // 0.375.
    return {DOpties->RGInvullen->ItemIndex(), DOpties->CBDefBegintijd->isChecked(),
            DOpties->DTPDefBegintijd->time().msecsSinceStartOfDay() / 86400000.0};
}

TFDag::TFDag(TWerknemerJaar& jaar, QWidget* parent)
    : QDialog(parent)
    , GroupBox1(new QGroupBox(QStringLiteral("Tijden"), this))
    , SGDag(new widgets::StringGrid(GroupBox1))
    , GBDagkenmerken(new QGroupBox(QStringLiteral("Dagkenmerken"), this))
    , CBWerkdag(
          widgets::button<QCheckBox>("CBWerkdag", QStringLiteral("Contracturen"), GBDagkenmerken))
    , CBFlexuren(
          widgets::button<QCheckBox>("CBFlexuren", QStringLiteral("Flexuren"), GBDagkenmerken))
    , CBWerkonderbreking(widgets::button<QCheckBox>(
          "CBWerkonderbreking", QStringLiteral(" Werkonderbreking"), GBDagkenmerken))
    , CBOverwerk(
          widgets::button<QCheckBox>("CBOverwerk", QStringLiteral("Overwerk"), GBDagkenmerken))
    , CBVerlof(widgets::button<QCheckBox>("CBVerlof", QStringLiteral("Verlof"), GBDagkenmerken))
    , CBATV(widgets::button<QCheckBox>("CBATV", QStringLiteral("ATV"), GBDagkenmerken))
    , CBCollAtv(widgets::button<QCheckBox>("CBCollAtv", QStringLiteral("Collectieve ATV dag"),
                                           GBDagkenmerken))
    , CBBijzVerlof(widgets::button<QCheckBox>("CBBijzVerlof", QStringLiteral("Bijzonder verlof"),
                                              GBDagkenmerken))
    , CBZiektedag(
          widgets::button<QCheckBox>("CBZiektedag", QStringLiteral("Ziekteverlof"), GBDagkenmerken))
    , CBBevalling(widgets::button<QCheckBox>("CBBevalling", QStringLiteral("Bevallingsverlof"),
                                             GBDagkenmerken))
    , CBOuderschap(widgets::button<QCheckBox>("CBOuderschap", QStringLiteral("Ouderschapsverlof"),
                                              GBDagkenmerken))
    , CBWerkonderbreking2(widgets::button<QCheckBox>(
          "CBWerkonderbreking2", QStringLiteral("2de Werkonderbreking"), GBDagkenmerken))
    , CBZatZondag(
          widgets::button<QCheckBox>("CBZatZondag", QStringLiteral(" Weekend"), GBDagkenmerken))
    , CBFeestdag(
          widgets::button<QCheckBox>("CBFeestdag", QStringLiteral("Feestdag"), GBDagkenmerken))
    , CBWijzig(widgets::button<QCheckBox>("CBWijzig",
                                          QStringLiteral("&Wijzig geroosterde contracturen"), this))
    , CBControleerRooster(widgets::button<QCheckBox>(
          "CBControleerRooster", QStringLiteral("&Controleer rooster bij afsluiten"), this))
    , BVorige(widgets::button("BVorige", QStringLiteral("Vo&rige"), this,
                              QStringLiteral("Naar vorige dag")))
    , BVolgende(widgets::button("BVolgende", QStringLiteral("Vo&lgende"), this,
                                QStringLiteral("Naar volgende dag")))
    , BDagInfoOpties(widgets::button("BDagInfoOpties", QStringLiteral("&Opties"), this,
                                     QStringLiteral("Open Optiesvenster")))
    , BControleer(widgets::button("BControleer", QStringLiteral("&Controleer"), this,
                                  QStringLiteral("Controleer de aangebrachte wijzigingen")))
    , BHelp(widgets::button("BHelp", QStringLiteral("&Help"), this,
                            QStringLiteral("Hulp Daginformatievenster")))
    , BitBtn2(widgets::button("BitBtn2", QStringLiteral("OK"), this,
                              QStringLiteral("Afsluiten en eventuele wijzigingen opslaan")))
    , BitBtn1(widgets::button("BitBtn1", QStringLiteral("Annuleren"), this,
                              QStringLiteral("Venster sluiten")))
    , jaar_(jaar) {
    setObjectName(QStringLiteral("FDag"));
    QFont lettertype(QStringLiteral("Arial"));
    lettertype.setPointSize(8);
    // The row height and the column widths below are measured with this same font object, not with
    // the widget's font, so a change here resizes the grid accordingly.
    setFont(lettertype);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setToolTip(QStringLiteral("Ingeroosterde tijden"));
    GBDagkenmerken->setObjectName(QStringLiteral("GBDagkenmerken"));
    GBDagkenmerken->setToolTip(QStringLiteral("Kenmerken van de dag"));

    // Creation: the table, its sizes, labels and empty times.
    SGDag->setObjectName(QStringLiteral("SGDag"));
    SGDag->setColCount(AantalDaggridKolommen);
    SGDag->setRowCount(AantalDaggridRijen);
    SGDag->setFixedCols(1);
    SGDag->setFixedRows(1);
    SGDag->setCellColor(sys::colours::InfoBackground);
    SGDag->setEditing(true);
    SGDag->setTabs(true);
    SGDag->setMouseTracking(true);
    SGDag->installEventFilter(this);
    // Each row is the font's height plus 6 pixels of padding.
    SGDag->setDefaultRowHeight(QFontMetrics(lettertype).height() + 6);
    const QFontMetrics maat(lettertype);
    // The label column fits the longest row label and the time columns fit their widest header,
    // each with 8 pixels spare.
    SGDag->setColWidth(0, maat.horizontalAdvance(QStringLiteral(" 2de Werkonderbreking ")) + 8);
    const int tijdbreedte = maat.horizontalAdvance(QStringLiteral(" Begintijd ")) + 8;
    for (int k = 1; k < AantalDaggridKolommen; ++k) {
        SGDag->setColWidth(k, tijdbreedte);
    }
    // randen_[k] is the running right edge of column k, grid lines included. SGDagMouseMove uses
    // it to find the column under the mouse. With widths 150 and 60 and a line width w, the first
    // two edges are 150+w and 210+2w.
    int rand = 0;
    for (int k = 0; k < AantalDaggridKolommen; ++k) {
        rand += SGDag->colWidth(k) + widgets::StringGrid::GridLineWidth;
        randen_[k] = rand;
    }
    // This must follow the width settings, because gridSize() is derived from them.
    SGDag->setFixedSize(SGDag->gridSize());
    SGDag->setCell(kolBegin, 0, QStringLiteral("Begintijd"));
    SGDag->setCell(kolEind, 0, QStringLiteral("Eindtijd"));
    SGDag->setCell(kolDuur, 0, QStringLiteral("Duur"));
    // Row 0 holds the column titles, and each data row gets its label in column 0 with 00:00 in
    // all three time columns.
    for (const TDaggridRij& r : Daggridrijen()) {
        SGDag->setCell(0, r.Rij, r.Label.toString());
        for (int k = kolBegin; k <= kolDuur; ++k) {
            SGDag->setCell(k, r.Rij, QStringLiteral("00:00"));
        }
    }
    // In a Qt input mask, 0 is a required digit and 9 an optional one, and _ is the blank
    // character. A time may therefore be typed short, as 9:00, which the cellEdited handler below
    // normalises. The label column gets no mask.
    SGDag->setEditMaskHandler([](int kolom, int) {
        return kolom >= kolBegin && kolom <= kolDuur ? QStringLiteral("09:99;_") : QString();
    });
    // The handler's return value decides whether the grid may move to the requested cell.
    SGDag->setSelectCellHandler([this](int k, int r) { return SGDagSelectCell(k, r); });
    // A typed time is written as the cells show times ("9:00" as "09:00").
    connect(SGDag, &widgets::StringGrid::cellEdited, this, [this](int kolom, int rij) {
        const QString tekst = SGDag->cell(kolom, rij);
        const QString normaal = NormaleTijdtekst(tekst);
        if (normaal != tekst) {
            SGDag->setCell(kolom, rij, normaal);
        }
    });
    SGDag->setDrawCellHandler(
        [this](QPainter& p, int k, int r, const QRect& rect, widgets::StringGrid::CellState s) {
            SGDagDrawCell(p, k, r, rect, s.selected, s.focused);
        });
    auto* tijden = new QVBoxLayout(GroupBox1);
    tijden->addWidget(SGDag);
    tijden->addStretch();

    auto* kenmerken = new QVBoxLayout(GBDagkenmerken);
    for (QCheckBox* vakje : {CBWerkdag, CBFlexuren, CBWerkonderbreking, CBWerkonderbreking2,
                             CBOverwerk, CBVerlof, CBATV, CBCollAtv, CBBijzVerlof, CBZiektedag,
                             CBBevalling, CBOuderschap, CBZatZondag, CBFeestdag}) {
        kenmerken->addWidget(vakje);
        // toggled also fires on setChecked, so ToonDag and VakjeKlik itself run these handlers
        // when they change a box.
        connect(vakje, &QCheckBox::toggled, this,
                [this, vakje](bool aan) { Voer([&] { VakjeKlik(vakje, aan); }); });
    }
    kenmerken->addStretch();
    connect(CBWijzig, &QCheckBox::toggled, this, [this] { Voer([&] { CBWijzigClick(); }); });
    connect(CBControleerRooster, &QCheckBox::toggled, this,
            [this] { Voer([&] { CBWijzigClick(); }); });

    connect(BVolgende, &QPushButton::clicked, this, [this] { Voer([&] { BVolgendeClick(); }); });
    connect(BVorige, &QPushButton::clicked, this, [this] { Voer([&] { BVorigeClick(); }); });
    connect(BControleer, &QPushButton::clicked, this,
            [this] { Voer([&] { BControleerClick(); }); });
    connect(BDagInfoOpties, &QPushButton::clicked, this,
            [this] { Voer([&] { BDagInfoOptiesClick(); }); });
    connect(BHelp, &QPushButton::clicked, this, [] { sys::help().showContext(kHelpcontext); });
    // F1 and the Help button open the same help page.
    ZetHelpContext(*this, kHelpcontext);
    HulpBijF1(*this);
    BitBtn2->setDefault(true);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    auto* boven = new QHBoxLayout;
    boven->addWidget(GroupBox1);
    boven->addWidget(GBDagkenmerken);
    auto* vinkjes = new QHBoxLayout;
    vinkjes->addWidget(CBWijzig);
    vinkjes->addWidget(CBControleerRooster);
    vinkjes->addStretch();
    auto* knoppen = new QHBoxLayout;
    knoppen->addWidget(BVorige);
    knoppen->addWidget(BVolgende);
    knoppen->addStretch();
    for (QPushButton* knop : {BDagInfoOpties, BControleer, BHelp, BitBtn2, BitBtn1}) {
        knoppen->addWidget(knop);
    }
    auto* vorm = new QVBoxLayout(this);
    vorm->addLayout(boven);
    vorm->addLayout(vinkjes);
    vorm->addLayout(knoppen);
    // The dialog takes the size of its layout and cannot be resized by the user.
    vorm->setSizeConstraint(QLayout::SetFixedSize);

    // Contract hours can be changed only in Wijzig mode, which CBWijzigClick turns on.
    CBWerkdag->setEnabled(false);
    CBControleerRooster->setEnabled(true);
    Wijzigmodus = false;
    // This runs last because it needs the finished grid to place the cursor.
    ZetInvulkolommen();
}

// Only std::exception is caught; the message is shown and the action simply stops where it failed.
// Any other exception type passes through.
void TFDag::Voer(const std::function<void()>& opdracht) {
    try {
        opdracht();
    } catch (const std::exception& fout) {
        sys::showException(fout);
    }
}

// ---- Showing and reading a day ----------------------------------------------------------------

void TFDag::ZetCaption() {
    // HuidigeDag counts days from WerkjaarBegin, so day 0 is the first day of the working year.
    const double datum = jaar_.WerkjaarBegin + HuidigeDag;
    setWindowTitle(QStringLiteral("Daggegevens ") + NaamInTitel() + QStringLiteral(" (") +
                   LangeDagnaam(DagVanDeWeek(datum)) + QLatin1Char(' ') + KorteDatumTekst(datum) +
                   QStringLiteral(")"));
}

void TFDag::SchrijfInvoer(const TDagInvoer& invoer) {
    for (const TDaggridRij& r : Daggridrijen()) {
        for (int k = kolBegin; k <= kolDuur; ++k) {
            // Only cells that differ are written.
            if (SGDag->cell(k, r.Rij) != invoer.Cel(k, r.Rij)) {
                SGDag->setCell(k, r.Rij, invoer.Cel(k, r.Rij));
            }
        }
    }
}

TDagInvoer TFDag::Invoer() {
    // An open cell editor is committed first so that its text is part of the input.
    SGDag->commitEdit();
    TDagInvoer invoer;
    for (const TDaggridRij& r : Daggridrijen()) {
        for (int k = kolBegin; k <= kolDuur; ++k) {
            invoer.Cel(k, r.Rij) = SGDag->cell(k, r.Rij);
        }
    }
    // Only these seven boxes go into the input. The rest are set from the record by ToonDag and
    // are not read back here.
    invoer.Feestdag = CBFeestdag->isChecked();
    invoer.Werkdag = CBWerkdag->isChecked();
    invoer.Flexuren = CBFlexuren->isChecked();
    invoer.Ziektedag = CBZiektedag->isChecked();
    invoer.CollAtv = CBCollAtv->isChecked();
    invoer.Bevalling = CBBevalling->isChecked();
    invoer.Ouderschap = CBOuderschap->isChecked();
    return invoer;
}

void TFDag::ToonDag(const TDagRecord& dag) {
    // Any unfinished edit is dropped, so it cannot be committed into the next day.
    SGDag->cancelEdit();
    TDagInvoer invoer;
    VulDagInvoer(dag, invoer);
    SchrijfInvoer(invoer);
    // In this order; a box whose state changes runs its click, as a click would.
    const std::pair<QCheckBox*, TTijdsoort> vakjes[] = {
        {CBFeestdag, tsFeestdag},
        {CBWerkdag, tsWerk},
        {CBFlexuren, tsFlex},
        {CBOverwerk, tsOverwerk},
        {CBWerkonderbreking, tsWerkonderbreking},
        {CBWerkonderbreking2, tsWerkonderbreking2},
        {CBVerlof, tsVerlof},
        {CBATV, tsATV},
        {CBCollAtv, tsCollectieveATV},
        {CBBijzVerlof, tsBijzonderVerlof},
        {CBZiektedag, tsZiekte},
        {CBBevalling, tsBevallingsverlof},
        {CBOuderschap, tsOuderschapsverlof},
        {CBZatZondag, tsWeekend},
    };
    // Feestdag comes first because checking it clears Werkdag and Flexuren, and the two lines
    // after it then restore those boxes from the record. In the same way ATV is set before
    // CollAtv.
    for (const auto& [vakje, soort] : vakjes) {
        vakje->setChecked(dag.Heeft(soort));
    }
    ZetCaption();
    SGDag->update();
}

bool TFDag::LeesDagGrid(TDagRecord& dag) {
    // This calls the free function of the same name, which puts any error text in DagFout.
    return ::LeesDagGrid(Invoer(), dag, DagFout);
}

void TFDag::VulTijdenAan() {
    // The times are completed according to the current fill options, and only changed cells are
    // written back.
    TDagInvoer invoer = Invoer();
    ::VulTijdenAan(invoer, DagInvulOpties());
    SchrijfInvoer(invoer);
}

bool TFDag::ControleerDaggegevens(TDagRecord& dag) {
    // DagFout is cleared first, so after a failure it holds only this check's message.
    DagFout.clear();
    return ::ControleerDaggegevens(Invoer(), dag, DagFout);
}

// ---- Accepting a day and the roster check -----------------------------------------------------

bool TFDag::AccepteerDag() {
    // The times are completed before the check, so derived values are checked and stored as well.
    // The year's day is overwritten only after the check passes, and the roster check runs only
    // when its box is ticked.
    VulTijdenAan();
    if (!ControleerDaggegevens(jaar_.DagKladRecord)) {
        sys::dialogs().messageDlg(OnjuistTekst(DagFout), sys::MessageKind::Error, sys::Button::Ok);
        return false;
    }
    jaar_.JaarDagen[HuidigeDag] = jaar_.DagKladRecord;
    return CBControleerRooster->isChecked() ? ControleerDagrooster(true) : true;
}

bool TFDag::ControleerDagrooster(bool metHint) {
    if (FDagenkalender) {
        // The calendar's current roster date follows the day being checked.
        FDagenkalender->HuidigeRoosterdatum = jaar_.WerkjaarBegin + HuidigeDag;
    }
    TDagroostercontrole controle = ::ControleerDagrooster(jaar_, HuidigeDag, metHint);
    if (!controle.Volledig) {
        sys::dialogs().messageBox(QStringLiteral("Onvolledige roosterperiode. De roosterperiode "
                                                 "is te kort om rooster te reconstrueren"),
                                  QStringLiteral("Kervamo foutmelding"), sys::Button::Ok,
                                  sys::MessageKind::Error);
    } else {
        DagFout = controle.Meldingen;
    }
    // When the result dialog returns 2, the whole year is reset from JaarDagenReserve, the day is
    // reloaded and shown, and the check counts as passed.
    if (ToonRoosterresultaat(jaar_, controle.Soorten, controle.Buffer, false, controle.Tekst,
                             controle.Titel, controle.Eerste, controle.Laatste) == 2) {
        jaar_.JaarDagen = jaar_.JaarDagenReserve;
        jaar_.DagKladRecord = jaar_.JaarDagen[HuidigeDag];
        ToonDag(jaar_.DagKladRecord);
        return true;
    }
    // Otherwise the check passes only when it produced no text.
    return controle.Tekst.isEmpty();
}

// ---- Cells -------------------------------------------------------------------------------------

void TFDag::ZetInvulkolommen() {
    // Mode 1 puts the cursor in the begin time column and mode 2 in the duration column. Other
    // modes leave the cursor where it is.
    const int modus = DagInvulOpties().Modus;
    Invulkolommen = ::Invulkolommen(modus);
    if (modus == 1) {
        GaNaarCel(kolBegin, SGDag->row());
    } else if (modus == 2) {
        GaNaarCel(kolDuur, SGDag->row());
    }
}

bool TFDag::SGDagSelectCell(int kolom, int rij) {
    // Both sets are zero only for a read-only user (see PasRolToe).
    if (Invulkolommen == 0 || Invulrijen == 0) {
        return false; // read-only: no cell can be selected
    }
    int k = kolom;
    int r = rij;
    // KiesDagCel may adjust k and r. When it refuses, the cursor goes to the adjusted cell instead
    // and the requested move is cancelled. When it accepts, the times are recomputed before the
    // move.
    if (!KiesDagCel(k, r, Invulkolommen, Invulrijen)) {
        SGDag->setCurrent(k, r);
        return false;
    }
    VulTijdenAan();
    return true;
}

void TFDag::GaNaarCel(int kolom, int rij) {
    if (kolom == SGDag->col() && rij == SGDag->row()) {
        // The grid does not move to the cell it is on; the selection rules still apply.
        if (SGDagSelectCell(kolom, rij)) {
            SGDag->update();
        }
        return;
    }
    SGDag->setCurrent(kolom, rij);
}

void TFDag::SGDagDrawCell(QPainter& painter, int kolom, int rij, const QRect& rect,
                          bool geselecteerd, bool gefocust) {
    // The default drawing treats column 0 and row 0 as fixed cells.
    SGDag->defaultDrawCell(painter, kolom, rij, rect,
                           {kolom == 0 || rij == 0, geselecteerd, gefocust});
    const auto tekst = [&] {
        painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         SGDag->cell(kolom, rij));
    };
    // A label from the Werk row through the second-break row turns teal when the draft day holds
    // that kind of time. The ATV row also does so for collective ATV.
    if (kolom == 0 && rij >= rijWerk && rij <= rijOnderbreking2) {
        const TDaggridRij& r = Daggridrij(rij);
        const bool aanwezig = jaar_.DagKladRecord.Heeft(r.Soort) ||
                              (rij == rijATV && jaar_.DagKladRecord.Heeft(tsCollectieveATV));
        if (aanwezig) {
            painter.fillRect(rect, sys::colours::Teal);
            painter.setPen(palette().color(QPalette::ButtonText));
            tekst();
        }
    } else if (rij > 0 && InCelSet(Invulkolommen, kolom) && InCelSet(Invulrijen, rij)) {
        painter.fillRect(rect, palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        tekst();
    }
    if (kolom == kolDuur) {
        // XOR with white inverts the cell's colours. The mode is then restored so that later
        // painting draws normally.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(rect, Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void TFDag::SGDagMouseMove(int x) {
    static const char* const kHints[] = {"De tijdsoort", "De begintijd van deze tijdsoort",
                                         "De eindtijd van deze tijdsoort",
                                         "De duur van deze tijdsoort"};
    // The first edge to the right of x gives the column. For example, an x between randen_[0] and
    // randen_[1] shows the begin time hint. An x beyond the last column clears the tooltip and
    // hides any tip still on screen.
    for (int k = 0; k < AantalDaggridKolommen; ++k) {
        if (x < randen_[k]) {
            SGDag->setToolTip(QString::fromUtf8(kHints[k]));
            return;
        }
    }
    SGDag->setToolTip(QString());
    QToolTip::hideText();
}

bool TFDag::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SGDag && event->type() == QEvent::MouseMove) {
        // This filter was installed on the grid in the constructor, and mouse tracking lets moves
        // reach it without a button pressed. The event is then passed on, so the grid still
        // receives it.
        SGDagMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().x());
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Boxes -------------------------------------------------------------------------------------

void TFDag::VakjeKlik(QCheckBox* vakje, bool aan) {
    // The cursor keeps its column and only changes row.
    const int kolom = SGDag->col();
    // The boxes of one row put the cursor there.
    const std::pair<QCheckBox*, int> rijVan[] = {
        {CBWerkdag, rijWerk},
        {CBFlexuren, rijWerk},
        {CBWerkonderbreking, rijOnderbreking},
        {CBOverwerk, rijOverwerk},
        {CBVerlof, rijVerlof},
        {CBBijzVerlof, rijBijzonderVerlof},
        {CBZiektedag, rijZiekte},
        {CBBevalling, rijBevalling},
        {CBOuderschap, rijOuderschap},
        {CBWerkonderbreking2, rijOnderbreking2},
    };
    // The first match ends the click. ATV, collective ATV, Feestdag and Weekend have no entry here
    // and are handled below.
    for (const auto& [v, rij] : rijVan) {
        if (v == vakje) {
            GaNaarCel(kolom, rij);
            return;
        }
    }
    if (vakje == CBATV) {
        if (aan) {
            // ATV and collective ATV exclude each other. Clearing the other box runs its own click
            // again, which only moves the cursor.
            CBCollAtv->setChecked(false);
        }
        GaNaarCel(kolom, rijATV);
    } else if (vakje == CBCollAtv) {
        if (aan) {
            CBATV->setChecked(false);
            GaNaarCel(kolom, rijATV);
        }
    } else if (vakje == CBFeestdag) {
        GaNaarCel(kolom, rijWerk);
        if (aan) {
            // A holiday has no contract hours or flex hours, so both boxes are cleared.
            CBWerkdag->setChecked(false);
            CBFlexuren->setChecked(false);
        }
    } else if (vakje == CBZatZondag) {
        // A property of the date, not of the booking.
        CBZatZondag->setChecked(jaar_.DagKladRecord.Heeft(tsWeekend));
    }
}

void TFDag::CBWijzigClick() {
    if (CBWijzig->isChecked()) {
        // Wijzig mode makes the Werk row editable, in addition to the rows the role allows.
        Invulrijen = static_cast<TCelSet>(Invulrijen | CelSet({rijWerk}));
        Wijzigmodus = true;
        CBWerkdag->setEnabled(true);
        const double datum = jaar_.WerkjaarBegin + HuidigeDag;
        // Without an appointment on this day there is no roster period: the day itself.
        EersteRoosterdag = HuidigeDag;
        LaatsteRoosterdag = HuidigeDag;
        // A result above zero means an appointment covers the date, and only then is a roster
        // period looked up.
        const int p =
            PeriodeVanDatum(1, jaar_.JaarAanstellingTabel, jaar_.AantalJaarAanstellingen, datum);
        if (p > 0) {
            // A period that does not fit still gives the routine's own bounds (both the
            // cycle start), so the days before it stay within reach.
            int eerste = HuidigeDag;
            int laatste = HuidigeDag;
            RoosterperiodeVanDatum(jaar_, p, eerste, laatste, datum);
            EersteRoosterdag = eerste;
            LaatsteRoosterdag = laatste;
        }
        // Changing contract hours always switches the roster check on as well.
        CBControleerRooster->setChecked(true);
    } else {
        // Leaving Wijzig mode accepts the day. When acceptance fails or the year still differs,
        // the box is checked again, which runs the branch above and restores the Werk row and the
        // roster period.
        Invulrijen = static_cast<TCelSet>(Invulrijen & ~CelSet({rijWerk}));
        CBWerkdag->setEnabled(false);
        // Contract-hours editing can be left only while the year holds no unsaved change.
        if (!AccepteerDag() || JaarDagenGewijzigd(jaar_)) {
            CBWijzig->setChecked(true);
        }
    }
    SGDag->update();
}

// ---- Moving between days -----------------------------------------------------------------------

void TFDag::NaarDag(int stap) {
    // The check writes into a copy, so the draft day is not touched until the move actually
    // happens.
    TDagRecord dag = jaar_.DagKladRecord;
    // A reading user only looks: the day shown is neither checked nor kept. A day that does
    // not pass its check stays, as do the first and the last day of the year: the buttons
    // simply do nothing there (OK and Controleer say what is wrong).
    const bool alleenKijken = AlleenLezen;
    if (!alleenKijken && !ControleerDaggegevens(dag)) {
        return;
    }
    // The day is checked even at the first or last day of the year, but it is only stored when the
    // move happens. This assumes steps of 1 or -1.
    if (stap > 0 ? HuidigeDag >= LaatsteDagnummerWerkjaar(jaar_) : HuidigeDag == 0) {
        return;
    }
    // Contract-hours editing stays within the roster period.
    if (Wijzigmodus &&
        (stap > 0 ? HuidigeDag >= LaatsteRoosterdag : HuidigeDag <= EersteRoosterdag)) {
        sys::dialogs().beep();
        return;
    }
    if (!alleenKijken) {
        // The checked day is stored before the move. The new day is then loaded into the draft,
        // shown, and the cursor is put back at the first time cell.
        jaar_.JaarDagen[HuidigeDag] = dag;
    }
    HuidigeDag = static_cast<std::uint16_t>(HuidigeDag + stap);
    if (FDagenkalender) {
        FDagenkalender->HuidigeRoosterdatum = jaar_.WerkjaarBegin + HuidigeDag;
    }
    jaar_.DagKladRecord = jaar_.JaarDagen[HuidigeDag];
    ToonDag(jaar_.DagKladRecord);
    GaNaarCel(1, 1);
    SGDag->update();
}

void TFDag::BVolgendeClick() {
    NaarDag(1);
}

void TFDag::BVorigeClick() {
    NaarDag(-1);
}

void TFDag::BControleerClick() {
    if (AccepteerDag()) {
        sys::dialogs().messageDlg(QStringLiteral("Roostering is in orde."),
                                  sys::MessageKind::Confirmation, sys::Button::Ok);
    }
}

void TFDag::BDagInfoOptiesClick() {
    // Without an options dialog the button does nothing. Otherwise the dialog opens on its roster
    // tab, and on OK the fill columns are recomputed because the mode may have changed.
    if (!DOpties) {
        return;
    }
    DOpties->PCOpties->setCurrentWidget(DOpties->TSRoosteren);
    if (sys::execModal(*DOpties) == QDialog::Accepted) {
        ZetInvulkolommen();
        SGDag->update();
    }
}

// ---- Role, showing and closing -----------------------------------------------------------------

void TFDag::PasRolToe() {
    // A read-only user can edit nothing: the grid stops editing, the property boxes are disabled,
    // and the Wijzig and roster check boxes are hidden.
    if (AlleenLezen) {
        Invulrijen = 0;
        Invulkolommen = 0;
        GBDagkenmerken->setEnabled(false);
        SGDag->setCellColor(sys::colours::InfoBackground);
        CBWijzig->setChecked(false);
        CBWijzig->hide();
        CBControleerRooster->hide();
        SGDag->setEditing(false);
    }
    // A role that changes the days of one part only fills that part's rows.
    const TRol& rol = RolVan(Gebruikersrol);
    // Schrijf is a bit set; the role changes days only when the SchrijfDagen bit is present.
    const bool wijzigtDagen = (rol.Schrijf & SchrijfDagen) != 0;
    if (wijzigtDagen && rol.Dagdeel == TDagdeel::Verlof) {
        Invulrijen = CelSet({rijVerlof, rijATV});
        CBWijzig->hide();
    } else if (wijzigtDagen && rol.Dagdeel == TDagdeel::Ziekte) {
        Invulrijen = CelSet({rijZiekte, rijBevalling, rijOuderschap});
        CBWijzig->hide();
    }
}

void TFDag::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show started by the program resets the dialog, so a restore by the window system
    // keeps the user's place.
    if (event->spontaneous()) {
        return;
    }
    Voer([&] {
        ZetCaption();
        ZetDagbereik(jaar_, HuidigeDag);
        GaNaarCel(1, 1);
        // When the box is still checked from an earlier show, unchecking it runs the leave branch
        // of CBWijzigClick, which accepts the day.
        CBWijzig->setChecked(false);
        ZetInvulkolommen();
        SGDag->setFocus();
    });
}

void TFDag::done(int resultaat) {
    // A program that ends on its own keeps the day as the user left it when it is valid: the
    // calendar below saves it.
    if (resultaat != QDialog::Accepted && sys::unattended() && !AlleenLezen) {
        bool goed = false;
        Voer([&] { goed = AccepteerDag(); });
        // A day that fails acceptance still closes the dialog, with the original result.
        QDialog::done(goed ? QDialog::Accepted : resultaat);
        return;
    }
    // On OK a day that fails acceptance keeps the dialog open. A read-only user closes without any
    // check.
    if (resultaat == QDialog::Accepted && !AlleenLezen) {
        bool goed = false;
        Voer([&] { goed = AccepteerDag(); });
        if (!goed) {
            return;
        }
    }
    QDialog::done(resultaat);
}

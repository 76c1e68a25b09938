/*
 * Runs a multi-page assistant for leave arrangements: making, changing, deleting, viewing,
 * exporting and importing them, and assigning them to employees or removing those assignments. The
 * constructor builds every page once into the stacked widget PC and then sets the start state.
 * BVolgendeClick checks the current page and then asks Volgende for the next page, and
 * BVorigeClick asks Vorige for the previous one; both decide from Keuze, the choice made on the
 * first page. SchermWaarden collects all page controls into one CaoSchermWaarden, and
 * ToonSchermWaarden shows one. The bewaard_ snapshot of the last values loaded or saved lets an
 * unattended close store only real changes. While the form lives, the shared employee data set
 * TbWerknemer has its controls disabled, and GeefWerknemersVrij restores them from done() or the
 * destructor.
 */
#include "ui/FormWizard.h"

#include "core/rapporten/CDMRapporten.h"
#include "core/rapporten/FormRapGen2.h"

#include "core/cao/CaoBeheer.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "data/DataSet.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"
#include "system/Dialogs.h"
#include "system/Folders.h"
#include "system/Help.h"
#include "system/ModalDialogs.h"
#include "system/ShowException.h"
#include "ui/FormFoutmeldingen.h"
#include "ui/Hulp.h"
#include "ui/RadioGroep.h"
#include "ui/Vensterhulp.h"
#include "widgets/DateEdit.h"
#include "widgets/Make.h"
#include "widgets/TypedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace wizard;

namespace {

// The employee-number column, used to remember and relocate the current employee and to fill the
// hidden number column of the assignment list.
const QString kNr = QStringLiteral("WERKNEMERNUMMER");

// An edit for the column, as its rule describes it, with the pages' initial text "0".
widgets::TypedEdit* Edit(const QString& naam, QWidget* ouder, const QString& kolom) {
    auto* e = widgets::named(new widgets::TypedEdit(ouder), naam);
    // Q_ASSERT checks only in debug builds, so every column a page passes here must have a rule;
    // the rule then supplies type, range, mask and length for the edit.
    const CaoVeldregel* regel = CaoVeldregelVoor(kolom);
    Q_ASSERT(regel);
    ZetVeldregel(*e, *regel);
    e->setValue(QStringLiteral("0"));
    // A width of 80 suits the numeric fields; a page that needs a wider edit widens it afterwards,
    // as the name page does.
    e->setMaximumWidth(80);
    return e;
}

// Builds numbered names, e.g. Nr("Evan", 3) gives "Evan3". The pages use it for object names and
// for column names alike, so edit k of a row set is bound to the rule of column k.
QString Nr(const char* naam, int k) {
    return QLatin1String(naam) + QString::number(k);
}

} // namespace

// Getal maps to Number and Geheel to Integer; any other input kind falls back to String. The range
// is always applied, while an empty mask or a maxLengte of zero or less leaves the edit's own mask
// and length in place.
void ZetVeldregel(widgets::TypedEdit& edit, const CaoVeldregel& regel) {
    using T = widgets::TypedEdit::ValueType;
    edit.setValueType(regel.invoer == CaoInvoer::Getal    ? T::Number
                      : regel.invoer == CaoInvoer::Geheel ? T::Integer
                                                          : T::String);
    edit.setRange(regel.min, regel.max);
    if (!regel.masker.isEmpty()) {
        edit.setEditMask(regel.masker);
    }
    if (regel.maxLengte > 0) {
        edit.setMaxLength(regel.maxLengte);
    }
}

TDatumKiezer::TDatumKiezer(QWidget* parent)
    : widgets::DateEdit(parent)
    , laatste_(CaoBegindatum(fb::dateToSerial(sys::today()))) {
    setDateTime(laatste_);
}

void TDatumKiezer::zetDatum(double datum) {
    // A row without a date shows today's, as a new arrangement does.
    if (datum != 0 && CaoDatumToegestaan(datum)) {
        laatste_ = std::floor(datum);
    } else if (datum == 0) {
        laatste_ = CaoBegindatum(fb::dateToSerial(sys::today()));
    } else {
        laatste_ = CaoBegindatum(datum);
    }
    setDateTime(laatste_);
}

void TDatumKiezer::change() {
    // Only a non-empty, allowed date becomes the new fallback, so a refused entry keeps the
    // previous laatste_. The base change() still runs for every edit.
    if (!isEmpty() && CaoDatumToegestaan(dateTime())) {
        laatste_ = std::floor(dateTime());
    }
    widgets::DateEdit::change();
}

void TDatumKiezer::focusOutEvent(QFocusEvent* event) {
    widgets::DateEdit::focusOutEvent(event);
    // On leaving the field, an empty value or a day other than laatste_ is put back to laatste_.
    // The floor means a differing time of day alone does not count.
    if (isEmpty() || std::floor(dateTime()) != laatste_) {
        setDateTime(laatste_);
    }
}

TFWizardForm::TFWizardForm(QWidget* parent)
    : QDialog(parent)
    , Panel1(widgets::named(new QScrollArea(this), QStringLiteral("Panel1")))
    , PC(widgets::named(new QStackedWidget, QStringLiteral("PC")))
    , Panel2(widgets::named(new QWidget(this), QStringLiteral("Panel2")))
    , LCaonaam(widgets::named(new QLabel(QStringLiteral("Cao naam:"), Panel2),
                              QStringLiteral("LCaonaam")))
    , BVolgende(widgets::named(new QPushButton(QStringLiteral("Volgende"), Panel2),
                               QStringLiteral("BVolgende")))
    , BVorige(widgets::named(new QPushButton(QStringLiteral("Vorige"), Panel2),
                             QStringLiteral("BVorige")))
    , Bhelp(
          widgets::named(new QPushButton(QStringLiteral("&Help"), Panel2), QStringLiteral("Bhelp")))
    , BDummyNext(widgets::named(new QPushButton(Panel2), QStringLiteral("BDummyNext")))
    , BDummyOk(
          widgets::named(new QPushButton(QStringLiteral("OK"), Panel2), QStringLiteral("BDummyOk")))
    , BDummyRetry(widgets::named(new QPushButton(QStringLiteral("&Retry"), Panel2),
                                 QStringLiteral("BDummyRetry"))) {
    setObjectName(QStringLiteral("FWizardForm"));
    setWindowTitle(QStringLiteral("Verlofregelingen Assistent"));
    // Help context 9110 is the form's own help; the pages, buttons and choices set their own
    // contexts later through PaginaHelpContext and HelpKnopContext.
    ZetHelpContext(*this, 9110);
    sys::setHelpFile(sys::programFolder() + QStringLiteral("/VerlofAss.chm"));

    // The three hidden buttons only lend their pictures.
    BDummyNext->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    BDummyOk->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    BDummyRetry->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    for (QPushButton* b : {BDummyNext, BDummyOk, BDummyRetry}) {
        b->hide();
    }

    // The pages must exist before Panel1 wraps PC and before ZetBeginstand, ZetRechten and the
    // size calculation below touch their widgets. The pages are made without a parent, and PC
    // takes them over in addWidget.
    MaakPaginas();
    Panel1->setWidget(PC);
    Panel1->setWidgetResizable(true);
    Panel1->setFrameShape(QFrame::NoFrame);
    // The pages scroll up and down where the font needs more room, never sideways.
    Panel1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Adding the vertical scroll bar's width means that a scroll bar that appears never covers the
    // widest page, so no sideways scrolling is needed.
    Panel1->setMinimumWidth(PC->minimumSizeHint().width() +
                            Panel1->verticalScrollBar()->sizeHint().width());

    LCaonaam->hide();
    auto* onder = new QHBoxLayout(Panel2);
    onder->addWidget(LCaonaam, 1);
    onder->addWidget(BVorige);
    onder->addWidget(BVolgende);
    onder->addWidget(Bhelp);
    auto* hoofd = new QVBoxLayout(this);
    hoofd->addWidget(Panel1, 1);
    hoofd->addWidget(Panel2);

    // Next and Previous go through widgets::runGuarded, as do the page buttons that save, import,
    // print or delete. Help and the selection buttons are connected directly.
    connect(BVolgende, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BVolgendeClick(); }); });
    connect(BVorige, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BVorigeClick(); }); });
    connect(Bhelp, &QPushButton::clicked, this, [this] { BhelpClick(); });
    // F1 opens the same help as the Help button; the argument the helper passes is ignored.
    HulpBijF1(*this, [this](int) { BhelpClick(); });

    // For the life of the form the employee list does not follow the wizard's moves.
    if (CDU && CDU->TbWerknemer && CDU->TbWerknemer->isActive()) {
        CDU->TbWerknemer->disableControls();
        controlsUit_ = true;
        // A number is remembered only when the list has a record, so for an empty list
        // beginWerknemer_ stays null and GeefWerknemersVrij does not locate.
        if (!CDU->TbWerknemer->isEmpty()) {
            beginWerknemer_ = CDU->TbWerknemer->fieldByName(kNr).value();
        }
    }
    // This runs after the controls are disabled and the pages are built, because it fills the
    // arrangement list and sets the rights and help contexts on those pages.
    ZetBeginstand();
    // Tall enough for the tallest page as it starts: at its own size no page scrolls. A
    // smaller window (the user's choice) scrolls.
    Panel1->setMinimumHeight(PC->minimumSizeHint().height() + 2 * Panel1->frameWidth());
    // The dialog's minimum height is read while Panel1 is forced to the page height, and that
    // minimum is then released so the user may shrink the window. The resize takes the larger of
    // 508 by 471 and those computed minimums.
    const int hoogte = minimumSizeHint().height();
    Panel1->setMinimumHeight(0);
    resize(std::max(508, minimumSizeHint().width()), std::max(471, hoogte));
    CentreerOpScherm(*this);
}

TFWizardForm::~TFWizardForm() {
    // done() also calls this, and the controlsUit_ flag makes the second call return at once, so
    // the controls are enabled only once.
    GeefWerknemersVrij();
}

void TFWizardForm::GeefWerknemersVrij() {
    // The flag is cleared before any data set work, so a later call, from the destructor after
    // done(), does nothing.
    if (!controlsUit_) {
        return;
    }
    controlsUit_ = false;
    if (CDU && CDU->TbWerknemer) {
        data::DataSet& w = *CDU->TbWerknemer;
        if (w.isActive() && !beginWerknemer_.isNull()) {
            // The remembered employee is located only in an active set. enableControls runs
            // whenever the data set exists, even if locate found nothing.
            w.locate(kNr, {beginWerknemer_});
        }
        w.enableControls();
    }
}

// ---- Pages ------------------------------------------------------------------------------------

void TFWizardForm::MaakPaginas() {
    // Position i in both arrays is page i of PC and of Paginas, which is the index that the page
    // constants such as tsWat and tsOpslaan are compared with. A new page must be added at the
    // same place in both arrays.
    const std::array<QWidget* (TFWizardForm::*)(), AantalPaginas> makers = {
        &TFWizardForm::MaakWat,
        &TFWizardForm::MaakWelke,
        &TFWizardForm::MaakNaam,
        &TFWizardForm::MaakGeldigheid,
        &TFWizardForm::MaakFulltime,
        &TFWizardForm::MaakLeeftijd,
        &TFWizardForm::MaakVerlofAfronding,
        &TFWizardForm::MaakVerlofZiekte,
        &TFWizardForm::MaakATV,
        &TFWizardForm::MaakOpslaan,
        &TFWizardForm::MaakBekijken,
        &TFWizardForm::MaakToekennen};
    const char* namen[AantalPaginas] = {"tsWat",
                                        "tsWelke",
                                        "tsNaam",
                                        "tsGeldigheid",
                                        "TSFT",
                                        "tsLeeftijdverhoging",
                                        "tsVerlofAfronding",
                                        "TSVerlofZiekte",
                                        "tsATV",
                                        "tsOpslaan",
                                        "tsBekijken",
                                        "tsToekennen"};
    for (int i = 0; i < AantalPaginas; ++i) {
        // Calls the member maker through its pointer on this form; each maker returns a new
        // parentless page widget.
        QWidget* pagina = (this->*makers[static_cast<std::size_t>(i)])();
        pagina->setObjectName(QLatin1String(namen[i]));
        Paginas[static_cast<std::size_t>(i)] = pagina;
        PC->addWidget(pagina);
    }
}

// The first page offers three main choices, each with its own group of sub-choices. Only the group
// under the checked main choice is enabled, and BVolgendeClick turns that pair into Keuze.
QWidget* TFWizardForm::MaakWat() {
    auto* p = new QWidget;
    Label23 = widgets::named(
        widgets::wrappedLabel(
            "",
            QStringLiteral("De Verlofregelingen Assistent helpt u om de veranderingen in de "
                           "verlofregeling en arbeidstijdverkorting op te slaan in het Kervamo "
                           "databestand. De verlofregeling is meestal een onderdeel van de CAO."),
            p),
        QStringLiteral("Label23"));
    // The three main radio buttons share GroupBox3 as their parent, so Qt's auto-exclusivity keeps
    // exactly one of them checked. The buttons inside each TRadioGroep form separate sets.
    GroupBox3 = widgets::named(new QGroupBox(QStringLiteral(" Wat wilt u? "), p),
                               QStringLiteral("GroupBox3"));
    RBCaobewerken =
        widgets::named(new QRadioButton(QStringLiteral("Verlofregeling bewerken"), GroupBox3),
                       QStringLiteral("RBCaobewerken"));
    RBCaobewerken->setToolTip(QStringLiteral("De verlofregeling is meestal in een CAO geregeld"));
    RGCaobewerken = widgets::named(
        new TRadioGroep(QString(),
                        {QStringLiteral("Een &nieuwe verlofregeling maken en desgewenst aan "
                                        "werknemers toekennen"),
                         QStringLiteral("Een verlofregeling &wijzigen"),
                         QStringLiteral("Een verlofregeling &verwijderen uit het databestand"),
                         QStringLiteral("Een verlofregeling &bekijken of afdrukken")},
                        GroupBox3),
        QStringLiteral("RGCaobewerken"));
    RBToekenningenbewerken = widgets::named(
        new QRadioButton(QStringLiteral("Werknemer verlofregeling-toekenningen bewerken"),
                         GroupBox3),
        QStringLiteral("RBToekenningenbewerken"));
    RBToekenningenbewerken->setToolTip(
        QStringLiteral("Met een toekenning wordt een verlofregeling aan de werknemer verbonden"));
    RGToekenningenbewerken = widgets::named(
        new TRadioGroep(QString(),
                        {QStringLiteral("Een verlofregeling &toekennen aan een of meer werknemers"),
                         QStringLiteral("Een verlofregeling wi&ssen bij een of meer werknemers"),
                         QStringLiteral("De toekenningen van de verlofregelingen &bekijken of "
                                        "afdrukken")},
                        GroupBox3),
        QStringLiteral("RGToekenningenbewerken"));
    RBExImport = widgets::named(
        new QRadioButton(QStringLiteral(" Een verlofregeling exporteren of importeren"), GroupBox3),
        QStringLiteral("RBExImport"));
    RGExImport = widgets::named(new TRadioGroep(QString(),
                                                {QStringLiteral("Een verlofregeling &exporteren"),
                                                 QStringLiteral("Een exportbestand &importeren")},
                                                GroupBox3),
                                QStringLiteral("RGExImport"));
    // Each sub-choice group starts at its first item; ZetRechten may later move that choice to the
    // first item the user's rights allow.
    for (TRadioGroep* g : {RGCaobewerken, RGToekenningenbewerken, RGExImport}) {
        g->ZetItemIndex(0);
    }
    RBCaobewerken->setChecked(true);
    // toggled fires for the button turned on and for the one turned off. The handler recomputes
    // all three groups from the current state, so the double call does no harm.
    for (QRadioButton* rb : {RBCaobewerken, RBToekenningenbewerken, RBExImport}) {
        connect(rb, &QRadioButton::toggled, this, [this] { RBCaobewerkenClick(); });
    }
    auto* g = new QVBoxLayout(GroupBox3);
    for (QWidget* w :
         std::initializer_list<QWidget*>{RBCaobewerken, RGCaobewerken, RBToekenningenbewerken,
                                         RGToekenningenbewerken, RBExImport, RGExImport}) {
        g->addWidget(w);
    }
    auto* l = new QVBoxLayout(p);
    l->addWidget(Label23);
    l->addWidget(GroupBox3);
    l->addStretch();
    return p;
}

QWidget* TFWizardForm::MaakWelke() {
    auto* p = new QWidget;
    LWelke =
        widgets::named(widgets::wrappedLabel("", QStringLiteral("Kies de CAO-verlofregeling"), p),
                       QStringLiteral("LWelke"));
    // VulKiesCao fills the combo with arrangement names and keeps each CAONUMMER as item data,
    // which the pages use to find or preselect an arrangement.
    DBCBKiesCao = widgets::named(new QComboBox(p), QStringLiteral("DBCBKiesCao"));
    DBCBKiesCao->setMaxVisibleItems(21);
    DBCBKiesCao->setMinimumWidth(457);
    LWelke->setBuddy(DBCBKiesCao);
    // Choosing an arrangement moves the arrangements to it.
    connect(DBCBKiesCao, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1, the cleared state, moves nothing. Because TbCao is moved to the chosen record,
        // CaoNaarScherm and BSaveClick can read that record as the current one.
        if (index >= 0 && CDU && CDU->TbCao) {
            CDU->TbCao->locate(QStringLiteral("CAONUMMER"), {DBCBKiesCao->itemData(index).toInt()});
        }
    });
    auto* l = new QVBoxLayout(p);
    l->addWidget(LWelke);
    l->addWidget(DBCBKiesCao);
    l->addStretch();
    return p;
}

QWidget* TFWizardForm::MaakNaam() {
    auto* p = new QWidget;
    LNaam = widgets::named(
        widgets::wrappedLabel("", QStringLiteral("Geef de nieuwe CAO een nieuwe UNIEKE naam"), p),
        QStringLiteral("LNaam"));
    // The name edit takes its type and length from the CAONAAM rule, but unlike the numeric edits
    // it may grow to the full page width.
    EUniekeNaam = Edit(QStringLiteral("EUniekeNaam"), p, QStringLiteral("CAONAAM"));
    EUniekeNaam->setMaximumWidth(QWIDGETSIZE_MAX);
    LNaam->setBuddy(EUniekeNaam);
    // textEdited fires only when the user types, not on setValue, so loading or saving a name does
    // not count as a rename.
    connect(EUniekeNaam, &QLineEdit::textEdited, this, [this] { EUniekeNaamChange(); });
    auto* l = new QVBoxLayout(p);
    l->addWidget(LNaam);
    l->addWidget(EUniekeNaam);
    l->addStretch();
    return p;
}

QWidget* TFWizardForm::MaakGeldigheid() {
    auto* p = new QWidget;
    // Both pickers keep the last allowed date and put it back when the field is left empty or
    // holds a refused value.
    DTPBegindatum = widgets::named(new TDatumKiezer(p), QStringLiteral("DTPBegindatum"));
    DTPEinddatum = widgets::named(new TDatumKiezer(p), QStringLiteral("DTPEinddatum"));
    auto* l = new QVBoxLayout(p);
    l->addWidget(widgets::wrappedLabel(
        "",
        QStringLiteral("Voer de begindatum en einddatum van de verlofregeling (c.q. "
                       "de CAO):"),
        p));
    l->addWidget(widgets::wrappedLabel("", QStringLiteral("Begindatum"), p));
    l->addWidget(DTPBegindatum);
    l->addWidget(widgets::wrappedLabel(
        "", QStringLiteral("Einddatum waarop de verlofregeling (c.q. de CAO) afloopt:"), p));
    l->addWidget(DTPEinddatum);
    l->addWidget(widgets::wrappedLabel(
        "",
        QStringLiteral("N.B. Als u eindatum gelijk maakt aan de begindatum dan "
                       "beschouwd KV de eindatum als onbepaald.  Het wordt echter "
                       "aangeraden wel een einddatum vast te leggen."),
        p));
    l->addStretch();
    return p;
}

QWidget* TFWizardForm::MaakFulltime() {
    auto* p = new QWidget;
    EUren = Edit(QStringLiteral("EUren"), p, QStringLiteral("FULLTIMEUREN"));
    EDagen = Edit(QStringLiteral("EDagen"), p, QStringLiteral("FULLTIMEDAGEN"));
    EWetVerlofuren = Edit(QStringLiteral("EWetVerlofuren"), p, QStringLiteral("WET_VERLOF"));
    EBasisVerlofuren =
        Edit(QStringLiteral("EBasisVerlofuren"), p, QStringLiteral("BASISURENVERLOF"));
    auto* l = new QVBoxLayout(p);
    l->addWidget(widgets::wrappedLabel(
        "",
        QStringLiteral("Geef hier de basisgegevens voor een werknemer met een "
                       "volledige aanstelling:"),
        p));
    // Each pair becomes a wrapped label with its edit directly below it, in this order on the
    // page.
    const std::pair<const char*, widgets::TypedEdit*> rijen[] = {
        {"Aantal uren dat een werknemer met een volledige aanstelling werkt in een week", EUren},
        {"Aantal gewone werkdagen in een week", EDagen},
        {"Wettelijk aantal verlofuren waar een werknemer met een volledige aanstelling recht op "
         "heeft",
         EWetVerlofuren},
        {"Bovenwettelijk aantal verlofuren waar een werknemer met een volledige aanstelling recht "
         "op heeft",
         EBasisVerlofuren}};
    for (const auto& [tekst, edit] : rijen) {
        auto* label = widgets::wrappedLabel("", QString::fromUtf8(tekst), p);
        label->setBuddy(edit);
        l->addWidget(label);
        l->addWidget(edit);
    }
    l->addStretch();
    return p;
}

QWidget* TFWizardForm::MaakLeeftijd() {
    auto* p = new QWidget;
    CBLeeftijdsverhoging = widgets::named(
        new QCheckBox(QStringLiteral("Wordt het verlofrecht verhoogd op grond van leeftijd?"), p),
        QStringLiteral("CBLeeftijdsverhoging"));
    GBLeeftijdsverhoging = widgets::named(
        new QGroupBox(QStringLiteral(" Vul hier de leeftijdsgrenzen en de verlofverhogingen in "),
                      p),
        QStringLiteral("GBLeeftijdsverhoging"));
    RBGeldigheidLeeftijdstoeslag = widgets::named(
        new TRadioGroep(
            QStringLiteral("Leeftijdstoeslag toepassen bij"),
            {QStringLiteral("Alle werknemers"),
             QStringLiteral("Alleen werknemers die in dienst zijn getreden vóór datum")},
            GBLeeftijdsverhoging),
        QStringLiteral("RBGeldigheidLeeftijdstoeslag"));
    DPIndienstvoor =
        widgets::named(new TDatumKiezer(GBLeeftijdsverhoging), QStringLiteral("DPIndienstvoor"));
    auto* g = new QGridLayout(GBLeeftijdsverhoging);
    g->addWidget(RBGeldigheidLeeftijdstoeslag, 0, 0, 1, 6);
    g->addWidget(DPIndienstvoor, 1, 3, 1, 3);
    // There are eleven age rows, k from 1 to 11, stored at index k-1 and bound to columns such as
    // VERHOGINGLEEFTIJDVAN1. Grid rows 0 and 1 hold the radio group and the date, so row k goes to
    // grid row k+1.
    for (int k = 1; k <= 11; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        Evan[i] = Edit(Nr("Evan", k), GBLeeftijdsverhoging, Nr("VERHOGINGLEEFTIJDVAN", k));
        Etot[i] = Edit(Nr("Etot", k), GBLeeftijdsverhoging, Nr("VERHOGINGLEEFTIJDTOT", k));
        for (widgets::TypedEdit* e : {Evan[i], Etot[i]}) {
            // The age bounds get their own initial text and a fixed width of 40, which replace the
            // "0" and the maximum width that Edit set.
            e->setValue(QStringLiteral("0 "));
            e->setFixedWidth(40);
        }
        Everhoging[i] = Edit(Nr("Everhoging", k), GBLeeftijdsverhoging, Nr("VERHOGINGUREN", k));
        Everhoging[i]->setFixedWidth(60);
        Evan[i]->setToolTip(
            QStringLiteral("Onderste leeftijdsgrens waarbij een recht op een bepaalde "
                           "verloftoeslag hoort."));
        Etot[i]->setToolTip(
            QStringLiteral("Bovenste leeftijdsgrens waarbij een recht op een bepaalde "
                           "verloftoeslag hoort."));
        Everhoging[i]->setToolTip(
            QStringLiteral("Verloftoeslag in uren die bij de opgegeven leeftjdsgrenzen horen."));
        // The label's mnemonic moves focus to that row's lower age bound through its buddy.
        auto* van = new QLabel(QStringLiteral("&%1 Van leeftijd").arg(k), GBLeeftijdsverhoging);
        van->setBuddy(Evan[i]);
        const int rij = k + 1;
        g->addWidget(van, rij, 0);
        g->addWidget(Evan[i], rij, 1);
        g->addWidget(new QLabel(QStringLiteral("tot en met leeftijd"), GBLeeftijdsverhoging), rij,
                     2);
        g->addWidget(Etot[i], rij, 3);
        g->addWidget(new QLabel(QStringLiteral("verhoging verlofuren"), GBLeeftijdsverhoging), rij,
                     4);
        g->addWidget(Everhoging[i], rij, 5);
    }
    // The age group starts hidden; ZetBeginstand and ToonSchermWaarden call
    // CBLeeftijdsverhogingClick to match it to the check box.
    GBLeeftijdsverhoging->hide();
    connect(CBLeeftijdsverhoging, &QCheckBox::toggled, this,
            [this] { CBLeeftijdsverhogingClick(); });
    auto* l = new QVBoxLayout(p);
    l->addWidget(CBLeeftijdsverhoging);
    l->addWidget(GBLeeftijdsverhoging);
    l->addStretch();
    return p;
}

QWidget* TFWizardForm::MaakVerlofAfronding() {
    auto* p = new QWidget;
    CBVerlofperiodeAfronding = widgets::named(
        new QCheckBox(QStringLiteral("Is bij de verlofregeling de afronding van de werkperiode "
                                     "geregeld?"),
                      p),
        QStringLiteral("CBVerlofperiodeAfronding"));
    CBVerlofperiodeAfronding->setToolTip(
        QStringLiteral("Het gaat hier om nieuwe werknemers of werknemers die de dienst verlaten en "
                       "dus slechts een deel van het jaar werken."));
    RGperiodeAfrVerlof = widgets::named(
        new TRadioGroep(QStringLiteral(" Werkperiode afronden bij Verlofberekening "),
                        {QStringLiteral("op hele dagen"), QStringLiteral("op maanden")}, p, 2),
        QStringLiteral("RGperiodeAfrVerlof"));
    RGperiodeAfrVerlof->ZetItemIndex(0);
    CBVerlofafronding = widgets::named(
        new QCheckBox(QStringLiteral("Is in de verlofregeling geregeld dat het verlofrecht wordt "
                                     "afgerond?"),
                      p),
        QStringLiteral("CBVerlofafronding"));
    auto* l = new QVBoxLayout(p);
    l->addWidget(CBVerlofperiodeAfronding);
    l->addWidget(RGperiodeAfrVerlof);
    l->addWidget(CBVerlofafronding);
    // There are two rounding blocks, for k 1 and 2, bound to the VERLOFAFRONDENOP, VANWT and TOTWT
    // columns of that number. Each starts hidden and is shown only while CBVerlofafronding is
    // checked.
    for (int k = 1; k <= 2; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        auto* gb = widgets::named(
            new QGroupBox(QStringLiteral(" Afronding verlofresultaat %1 ").arg(k), p),
            Nr("GBafrVerlofresultaat", k));
        GBafrVerlofresultaat[i] = gb;
        RGsoortafronding[i] =
            widgets::named(new TRadioGroep(QStringLiteral(" Soort afronding "),
                                           {QStringLiteral("niet afronden"),
                                            QStringLiteral("naar beneden afronden"),
                                            QStringLiteral("naar boven afronden")},
                                           gb, 3),
                           Nr("RGsoortafronding", k));
        Eopuren[i] = Edit(Nr("Eopuren", k), gb, Nr("VERLOFAFRONDENOP", k));
        Ewtvan[i] = Edit(Nr("Ewtvan", k), gb, Nr("VERLOFAFRONDENVANWT", k));
        Ewttot[i] = Edit(Nr("Ewttot", k), gb, Nr("VERLOFAFRONDENTOTWT", k));
        Eopuren[i]->setToolTip(QStringLiteral("Urenaantal waarop afgerond moet worden."));
        Ewtvan[i]->setToolTip(QStringLiteral(
            "Ondergrens van de aanstellingsduur waarbij de afronding moet worden toegepast."));
        Ewttot[i]->setToolTip(QStringLiteral(
            "Bovengrens van de aanstellingsduur waarbij de afronding moet worden toegepast."));
        auto* g = new QGridLayout(gb);
        g->addWidget(RGsoortafronding[i], 0, 0, 1, 6);
        g->addWidget(new QLabel(QStringLiteral("Verlof afronden op"), gb), 1, 0);
        g->addWidget(Eopuren[i], 1, 1);
        g->addWidget(new QLabel(QStringLiteral("uren"), gb), 1, 2);
        g->addWidget(new QLabel(QStringLiteral("bij een werktijd van"), gb), 2, 0);
        g->addWidget(Ewtvan[i], 2, 1);
        g->addWidget(new QLabel(QStringLiteral("uren per week"), gb), 2, 2);
        g->addWidget(new QLabel(QStringLiteral("tot en met"), gb), 2, 3);
        g->addWidget(Ewttot[i], 2, 4);
        g->addWidget(new QLabel(QStringLiteral("uren per week"), gb), 2, 5);
        gb->hide();
        l->addWidget(gb);
    }
    // The period rounding choice is hidden until CBVerlofperiodeAfronding is checked; its default
    // item 0 is kept while it is hidden.
    RGperiodeAfrVerlof->hide();
    connect(CBVerlofperiodeAfronding, &QCheckBox::toggled, this,
            [this] { CBVerlofperiodeAfrondingClick(); });
    connect(CBVerlofafronding, &QCheckBox::toggled, this, [this] { CBVerlofafrondingClick(); });
    l->addStretch();
    return p;
}

QWidget* TFWizardForm::MaakVerlofZiekte() {
    auto* p = new QWidget;
    CBVerlofZiekte = widgets::named(
        new QCheckBox(QStringLiteral("Is in de Cao de omzetting van ziekteverzuim naar verlof "
                                     "geregeld?"),
                      p),
        QStringLiteral("CBVerlofZiekte"));
    // This page starts checked, so its five sick-leave blocks are visible from the start, unlike
    // the other optional parts.
    CBVerlofZiekte->setChecked(true);
    PZiekteVerlof = widgets::named(new QWidget(p), QStringLiteral("PZiekteVerlof"));
    auto* pl = new QVBoxLayout(PZiekteVerlof);
    pl->setContentsMargins(0, 0, 0, 0);
    // There are five blocks, k from 1 to 5, each an edit bound to ZIEKTEVERLOFk with a choice of
    // deduction kind. Grid column 2 stretches so the choice takes the spare width.
    for (int k = 1; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        auto* gb = new QGroupBox(
            QStringLiteral("Bij ziekmelding %1 verlofaftrek van maximaal").arg(k), PZiekteVerlof);
        ETverlofaftrek[i] = Edit(Nr("ETverlofaftrek", k), gb, Nr("ZIEKTEVERLOF", k));
        RGSoortVerlofaftrek[i] = widgets::named(
            new TRadioGroep(
                QStringLiteral("Soort aftrek"),
                {QStringLiteral("aftrek naar evenredigheid bij een gedeeltelijke "
                                "aanstelling"),
                 QStringLiteral("aftrek van het aantal ingeroosterde uren op deze eerste "
                                "ziektedag")},
                gb),
            Nr("RGSoortVerlofaftrek", k));
        auto* g = new QGridLayout(gb);
        g->addWidget(ETverlofaftrek[i], 0, 0);
        g->addWidget(new QLabel(QStringLiteral("verlofuren "), gb), 0, 1);
        g->addWidget(RGSoortVerlofaftrek[i], 0, 2);
        g->setColumnStretch(2, 1);
        pl->addWidget(gb);
    }
    connect(CBVerlofZiekte, &QCheckBox::toggled, this, [this] { CBVerlofZiekteClick(); });
    auto* l = new QVBoxLayout(p);
    l->addWidget(CBVerlofZiekte);
    l->addWidget(PZiekteVerlof);
    l->addStretch();
    return p;
}

QWidget* TFWizardForm::MaakATV() {
    auto* p = new QWidget;
    CBATV = widgets::named(new QCheckBox(QStringLiteral("Is er in de CAO arbeidsduur- of "
                                                        "arbeidstijdverkorting (ATV) geregeld?"),
                                         p),
                           QStringLiteral("CBATV"));
    LbasisurenATV =
        widgets::named(new QLabel(QStringLiteral("Wat is het basisrecht aan &ATV-uren?"), p),
                       QStringLiteral("LbasisurenATV"));
    EbasisurenATV = Edit(QStringLiteral("EbasisurenATV"), p, QStringLiteral("BASISURENATV"));
    EbasisurenATV->setToolTip(
        QStringLiteral("Basisrecht uren ATV van een werknemer met een volledige aanstelling."));
    LbasisurenATV->setBuddy(EbasisurenATV);
    CBATVperiodeAfr = widgets::named(
        new QCheckBox(QStringLiteral("Is in de CAO bij de ATV-regeling de afronding van de "
                                     "werkperiode geregeld?"),
                      p),
        QStringLiteral("CBATVperiodeAfr"));
    CBATVrechtAfr = widgets::named(
        new QCheckBox(QStringLiteral("Is in de CAO geregeld dat het ATV-recht wordt afgerond?"), p),
        QStringLiteral("CBATVrechtAfr"));
    RGperiodeAfrATV = widgets::named(
        new TRadioGroep(QStringLiteral(" Werkperiode afronden bij berekening van de ATV-rechten "),
                        {QStringLiteral("op hele dagen"), QStringLiteral("op maanden")}, p, 2),
        QStringLiteral("RGperiodeAfrATV"));
    auto* l = new QVBoxLayout(p);
    l->addWidget(CBATV);
    l->addWidget(LbasisurenATV);
    l->addWidget(EbasisurenATV);
    l->addWidget(CBATVperiodeAfr);
    l->addWidget(RGperiodeAfrATV);
    l->addWidget(CBATVrechtAfr);
    // The captions as the arrangement pages have always shown them.
    const QString titels[2] = {QStringLiteral(" Afronding ATV-esultaat 1 "),
                               QStringLiteral(" Afronding ATV-resultaat 1 ")};
    // The two ATV rounding blocks mirror the leave rounding blocks, with columns such as
    // ATVAFRONDENOP1, but their visibility depends on two check boxes.
    for (int k = 1; k <= 2; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        auto* gb = widgets::named(new QGroupBox(titels[i], p), Nr("GBATVAfr", k));
        GBATVAfr[i] = gb;
        RGsoortafrondingATV[i] =
            widgets::named(new TRadioGroep(QStringLiteral(" Soort afronding "),
                                           {QStringLiteral("niet afronden"),
                                            QStringLiteral("naar beneden afronden"),
                                            QStringLiteral("naar boven afronden")},
                                           gb, 3),
                           Nr("RGsoortafrondingATV", k));
        EopurenATV[i] = Edit(Nr("EopurenATV", k), gb, Nr("ATVAFRONDENOP", k));
        EwtvanATV[i] = Edit(Nr("EwtvanATV", k), gb, Nr("ATVAFRONDENVANWT", k));
        EwttotATV[i] = Edit(Nr("EwttotATV", k), gb, Nr("ATVAFRONDENTOTWT", k));
        auto* g = new QGridLayout(gb);
        g->addWidget(RGsoortafrondingATV[i], 0, 0, 1, 6);
        g->addWidget(new QLabel(QStringLiteral("ATV afronden op"), gb), 1, 0);
        g->addWidget(EopurenATV[i], 1, 1);
        g->addWidget(new QLabel(QStringLiteral("uren"), gb), 1, 2);
        g->addWidget(new QLabel(QStringLiteral("bij een werktijd van"), gb), 2, 0);
        g->addWidget(EwtvanATV[i], 2, 1);
        g->addWidget(new QLabel(QStringLiteral("uren per week"), gb), 2, 2);
        g->addWidget(new QLabel(QStringLiteral("tot en met"), gb), 2, 3);
        g->addWidget(EwttotATV[i], 2, 4);
        g->addWidget(new QLabel(QStringLiteral("uren per week"), gb), 2, 5);
        l->addWidget(gb);
    }
    connect(CBATV, &QCheckBox::toggled, this, [this] { CBATVClick(); });
    connect(CBATVperiodeAfr, &QCheckBox::toggled, this, [this] { CBATVperiodeAfrClick(); });
    connect(CBATVrechtAfr, &QCheckBox::toggled, this, [this] { CBATVrechtAfrClick(); });
    l->addStretch();
    // This must run after the rounding blocks exist, because CBATVClick goes on to
    // CBATVperiodeAfrClick and CBATVrechtAfrClick, which use them. With CBATV unchecked, all ATV
    // parts start hidden.
    CBATVClick();
    return p;
}

QWidget* TFWizardForm::MaakOpslaan() {
    auto* p = new QWidget;
    // ZetKeuze decides which of these three buttons is visible for each choice, and ZetRechten
    // disables saving and importing without write access to TbCao.
    BExport = widgets::named(new QPushButton(QStringLiteral("Exportbestand aanmaken"), p),
                             QStringLiteral("BExport"));
    BSave = widgets::named(new QPushButton(QStringLiteral("&Opslaan van de gegevens"), p),
                           QStringLiteral("BSave"));
    BSave->setToolTip(QStringLiteral("Dit record opslaan in het CAO-bestand van de database"));
    BImporteerCao =
        widgets::named(new QPushButton(QStringLiteral("Cao importeren uit *.cao bestand"), p),
                       QStringLiteral("BImporteerCao"));
    connect(BExport, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BExportClick(); }); });
    connect(BSave, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BSaveClick(); }); });
    connect(BImporteerCao, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BImporteerCaoClick(); }); });
    auto* l = new QVBoxLayout(p);
    l->addWidget(widgets::wrappedLabel(
        "",
        QStringLiteral("Klik een onderstaande knop aan om de gewenste actie uit te "
                       "voeren. Klik daarna op Volgende"),
        p));
    for (QPushButton* b : {BExport, BSave, BImporteerCao}) {
        l->addWidget(b, 0, Qt::AlignLeft);
    }
    l->addStretch();
    return p;
}

QWidget* TFWizardForm::MaakBekijken() {
    auto* p = new QWidget;
    auto* gb = new QGroupBox(QStringLiteral(" Opgeslagen gegevens bekijken of afdrukken "), p);
    BDezeCaoAfdrukken = widgets::named(new QPushButton(QStringLiteral("&Deze verlofregeling"), gb),
                                       QStringLiteral("BDezeCaoAfdrukken"));
    BAlleCao = widgets::named(new QPushButton(QStringLiteral("&Alle Verlofregelingen"), gb),
                              QStringLiteral("BAlleCao"));
    BCaoToekenningen = widgets::named(new QPushButton(QStringLiteral("Alle &toekenningen"), gb),
                                      QStringLiteral("BCaoToekenningen"));
    BCaoToekenningen->setToolTip(
        QStringLiteral("Toon bij alle werknemers de verlofregelingen die aan hen zijn toegekend."));
    // The delete button sits outside the view group; ZetKeuze shows it only for choices whose
    // display asks for it.
    BCaoVerwijderen = widgets::named(
        new QPushButton(QStringLiteral("Deze verlofregeling definitief verwijderen"), p),
        QStringLiteral("BCaoVerwijderen"));
    auto* g = new QVBoxLayout(gb);
    for (QPushButton* b : {BDezeCaoAfdrukken, BAlleCao, BCaoToekenningen}) {
        g->addWidget(b, 0, Qt::AlignLeft);
    }
    connect(BDezeCaoAfdrukken, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BDezeCaoAfdrukkenClick(); }); });
    connect(BAlleCao, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BAlleCaoClick(); }); });
    connect(BCaoToekenningen, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BCaoToekenningenClick(); }); });
    connect(BCaoVerwijderen, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BCaoVerwijderenClick(); }); });
    auto* l = new QVBoxLayout(p);
    l->addWidget(
        widgets::wrappedLabel("",
                              QStringLiteral("U kunt desgewenst de opgeslagen gegevens bekijken of "
                                             "afdrukken."),
                              p));
    l->addWidget(gb);
    l->addWidget(BCaoVerwijderen, 0, Qt::AlignLeft);
    l->addStretch();
    return p;
}

QWidget* TFWizardForm::MaakToekennen() {
    auto* p = new QWidget;
    LCaoToekennen = widgets::named(
        widgets::wrappedLabel("",
                              QStringLiteral("Selecteer de werknemers aan wie u de geselecteerde "
                                             "verlofregeling wilt toekennen"),
                              p),
        QStringLiteral("LCaoToekennen"));
    BSelecteerAlle = widgets::named(new QPushButton(QStringLiteral("Selecteer &alle"), p),
                                    QStringLiteral("BSelecteerAlle"));
    BOpnieuw = widgets::named(new QPushButton(QStringLiteral("&Opnieuw selecteren"), p),
                              QStringLiteral("BOpnieuw"));
    // Column 2 holds the employee number and is hidden; GeselecteerdeWerknemers and
    // BControlerenClick read the selection back from it.
    lvToekennen = widgets::named(new QTreeWidget(p), QStringLiteral("lvToekennen"));
    lvToekennen->setColumnCount(3);
    lvToekennen->setHeaderLabels(
        {QStringLiteral("Naam"), QStringLiteral("Voornaam"), QStringLiteral("nummer")});
    lvToekennen->setRootIsDecorated(false);
    // Extended selection lets the user pick many employees with Ctrl or Shift, and the select-all
    // and reselect buttons work on the same selection.
    lvToekennen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvToekennen->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvToekennen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvToekennen->header()->setSectionResizeMode(QHeaderView::Fixed);
    lvToekennen->setColumnWidth(0, 137);
    lvToekennen->setColumnWidth(1, 100);
    lvToekennen->setColumnHidden(2, true);
    auto* gb = new QGroupBox(QStringLiteral("Bij de selectie "), p);
    BControleren = widgets::named(new QPushButton(QStringLiteral("Toekenningen &controleren"), gb),
                                  QStringLiteral("BControleren"));
    BToekennen = widgets::named(new QPushButton(QStringLiteral("&Verlofregeling toekennen"), gb),
                                QStringLiteral("BToekennen"));
    auto* g = new QVBoxLayout(gb);
    g->addWidget(BControleren);
    g->addWidget(BToekennen);
    g->addStretch();
    connect(BSelecteerAlle, &QPushButton::clicked, this, [this] { BSelecteerAlleClick(); });
    connect(BOpnieuw, &QPushButton::clicked, this, [this] { BOpnieuwClick(); });
    connect(BControleren, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BControlerenClick(); }); });
    connect(BToekennen, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BToekennenClick(); }); });
    auto* knoppen = new QHBoxLayout;
    knoppen->addWidget(BSelecteerAlle);
    knoppen->addWidget(BOpnieuw);
    knoppen->addStretch();
    auto* midden = new QHBoxLayout;
    midden->addWidget(lvToekennen, 1);
    midden->addWidget(gb);
    auto* l = new QVBoxLayout(p);
    l->addWidget(LCaoToekennen);
    l->addWidget(widgets::wrappedLabel(
        "", QStringLiteral("Klik op een knop om de gewenste handeling uit te voeren."), p));
    l->addLayout(knoppen);
    l->addLayout(midden, 1);
    return p;
}

// ---- Start, choice and navigation -------------------------------------------------------------

void TFWizardForm::ZetBeginstand() {
    // This resets the Next button from "Klaar" and starts on the first page with no employee
    // preselected. It then matches the optional parts' visibility to their check boxes, applies
    // the rights, refills the arrangement list with no selection and sets the help contexts.
    ZetKlaar(false);
    BVorige->hide();
    PC->setCurrentIndex(tsWat);
    VoorselectieWerknemer = 0;
    LCaonaam->hide();
    CBLeeftijdsverhogingClick();
    RBCaobewerkenClick();
    ZetRechten();
    VulKiesCao();
    NaPaginawissel();
}

void TFWizardForm::ZetRechten() {
    // What the user's rights do not allow is not offered: the choices and buttons that write
    // arrangements or assignments are disabled, the first choice allowed is ready.
    const auto schrijfbaar = [](const std::unique_ptr<data::DataSet>& ds) {
        // A data set counts as writable only when it exists, is open and is not read-only; a
        // closed set blocks writing just as a read-only one does.
        return ds && ds->isActive() && !ds->isReadOnly();
    };
    const bool regelingen = CDU && schrijfbaar(CDU->TbCao);
    const bool toekenningen = CDU && schrijfbaar(CDU->TbCaoLijst);
    // Enables button i of the group according to flag i and keeps the first allowed index. The
    // current choice moves to that index only when no item is chosen or the chosen one is now
    // disabled. Each call below has at least one true flag, so eerste is never left at -1.
    const auto beperk = [](TRadioGroep* groep, std::initializer_list<bool> mag) {
        int i = 0;
        int eerste = -1;
        for (const bool m : mag) {
            groep->Knop(i)->setEnabled(m);
            if (m && eerste < 0) {
                eerste = i;
            }
            ++i;
        }
        if (groep->ItemIndex() < 0 || !groep->Knop(groep->ItemIndex())->isEnabled()) {
            groep->ZetItemIndex(eerste);
        }
    };
    // Example: with TbCao read-only, the flags are {false, false, false, true}, so eerste is 3 and
    // the choice moves to viewing or printing. Deleting needs both sets to be writable because it
    // also removes the arrangement's assignments.
    beperk(RGCaobewerken, {regelingen, regelingen, regelingen && toekenningen, true});
    beperk(RGToekenningenbewerken, {toekenningen, toekenningen, true});
    beperk(RGExImport, {true, regelingen});
    BSave->setEnabled(regelingen);
    BImporteerCao->setEnabled(regelingen);
    BCaoVerwijderen->setEnabled(regelingen && toekenningen);
    BToekennen->setEnabled(toekenningen);
}

// Any group other than assignments or exchange selects editing arrangements. This runs after the
// constructor's ZetBeginstand, so the preset replaces the default choice and preselection.
void TFWizardForm::ZetVoorinstelling(const WizardVoorinstelling& v) {
    QRadioButton* knop = v.groep == Groep::ToekenningenBewerken ? RBToekenningenbewerken
                         : v.groep == Groep::ExImport           ? RBExImport
                                                                : RBCaobewerken;
    // Checking the button emits toggled, which enables the matching sub-choice group through
    // RBCaobewerkenClick.
    knop->setChecked(true);
    TRadioGroep* groep = v.groep == Groep::ToekenningenBewerken ? RGToekenningenbewerken
                         : v.groep == Groep::ExImport           ? RGExImport
                                                                : RGCaobewerken;
    groep->ZetItemIndex(v.item);
    VoorselectieWerknemer = v.voorselectieWerknemer;
    // Without a number, or with a number that findData cannot find, the index is -1. A found index
    // emits currentIndexChanged, which locates that arrangement in TbCao.
    DBCBKiesCao->setCurrentIndex(v.caoNummer ? DBCBKiesCao->findData(*v.caoNummer) : -1);
}

void TFWizardForm::RBCaobewerkenClick() {
    RGCaobewerken->setEnabled(RBCaobewerken->isChecked());
    RGToekenningenbewerken->setEnabled(RBToekenningenbewerken->isChecked());
    RGExImport->setEnabled(RBExImport->isChecked());
}

void TFWizardForm::VulKiesCao() {
    // Signals are blocked so that clearing and refilling do not locate TbCao on every new first
    // item. Callers that want an arrangement chosen set the index afterwards, with signals active
    // again.
    DBCBKiesCao->blockSignals(true);
    DBCBKiesCao->clear();
    if (CDU && CDU->TbCao && CDU->TbCao->isActive()) {
        data::DataSet& cao = *CDU->TbCao;
        // Records are read by position 1 to recordCount through valueAt, in the data set's order,
        // so the combo shows the arrangements in that same order.
        for (int r = 1; r <= cao.recordCount(); ++r) {
            DBCBKiesCao->addItem(
                cao.valueAt(r, cao.fieldByName(QStringLiteral("CAONAAM"))).toString(),
                cao.valueAt(r, cao.fieldByName(QStringLiteral("CAONUMMER"))).toInt());
        }
    }
    DBCBKiesCao->setCurrentIndex(-1);
    DBCBKiesCao->blockSignals(false);
}

bool TFWizardForm::KiesCaoGekozen() const {
    return DBCBKiesCao->currentIndex() >= 0;
}

void TFWizardForm::ZetKeuze(int k) {
    // A new choice starts unsaved and with no snapshot, so BewaarBijSignaal treats any screen
    // values as changed until something is loaded or saved.
    Opgeslagen = false;
    bewaard_.reset();
    const KeuzeWeergave w = WeergaveVoorKeuze(k);
    BCaoVerwijderen->setVisible(w.verwijderenZichtbaar);
    BDezeCaoAfdrukken->setEnabled(true);
    BDezeCaoAfdrukken->setVisible(w.dezeCaoAfdrukkenZichtbaar);
    BSave->setVisible(w.bewarenZichtbaar);
    BExport->setVisible(w.exportZichtbaar);
    BImporteerCao->setVisible(w.importZichtbaar);
    // An empty text from WeergaveVoorKeuze keeps whatever the label or title shows already.
    if (!w.caption.isEmpty()) {
        setWindowTitle(w.caption);
    }
    if (!w.welke.isEmpty()) {
        LWelke->setText(w.welke);
    }
    if (!w.naam.isEmpty()) {
        LNaam->setText(w.naam);
    }
    if (!w.caoToekennen.isEmpty()) {
        LCaoToekennen->setText(w.caoToekennen);
    }
    if (!w.toekennenKnop.isEmpty()) {
        BToekennen->setText(w.toekennenKnop);
        // A choice that removes assignments gets the reset icon; any other choice borrows the
        // hidden Retry button's icon.
        BToekennen->setIcon(w.toekennenWist ? style()->standardIcon(QStyle::SP_DialogResetButton)
                                            : BDummyRetry->icon());
    }
    // The three later pages depend on the choice for their help topic, so their contexts are set
    // again for every choice.
    for (int pagina : {tsOpslaan, tsBekijken, tsToekennen}) {
        ZetHelpContext(*Paginas[static_cast<std::size_t>(pagina)], PaginaHelpContext(k, pagina));
    }
}

void TFWizardForm::ZetKlaar(bool klaar) {
    // With klaar_ set, the next click on Next accepts the dialog instead of moving on.
    klaar_ = klaar;
    BVolgende->setText(klaar ? QStringLiteral("&Klaar") : QStringLiteral("Volgende"));
    BVolgende->setIcon(klaar ? BDummyOk->icon() : BDummyNext->icon());
}

void TFWizardForm::GaNaarPagina(int pagina) {
    PC->setCurrentIndex(pagina);
}

void TFWizardForm::NaPaginawissel() {
    const int pagina = PC->currentIndex();
    // Previous is hidden only on the first page; the help context of all three bottom buttons
    // follows the page and the choice.
    BVorige->setVisible(pagina != tsWat);
    const int context = PaginaHelpContext(Keuze, pagina);
    for (QPushButton* b : {BVorige, BVolgende, Bhelp}) {
        ZetHelpContext(*b, context);
    }
}

bool TFWizardForm::NaamIsUniek(const QString& naam, std::optional<std::int32_t> eigen) const {
    // A name passes when CaoNaamVorm leaves something of it and CaoNaamBezet finds no other
    // arrangement with it. eigen, when set, is the arrangement's own number, so its own current
    // name does not count as taken.
    return !CaoNaamVorm(naam).isEmpty() && !CaoNaamBezet(naam, eigen);
}

void TFWizardForm::BVolgendeClick() {
    if (klaar_) {
        accept();
        return;
    }
    // Each page is checked before moving on, and a failed check returns while still on the page.
    // Only when the checks pass does Volgende give the next page.
    const int pagina = PC->currentIndex();
    if (pagina == tsWat) {
        // If no main button is checked the group is Geen, yet rg falls back to the arrangement
        // group, so BepaalKeuze always gets a real item index.
        const Groep groep = RBCaobewerken->isChecked()            ? Groep::CaoBewerken
                            : RBToekenningenbewerken->isChecked() ? Groep::ToekenningenBewerken
                            : RBExImport->isChecked()             ? Groep::ExImport
                                                                  : Groep::Geen;
        const TRadioGroep* rg = groep == Groep::ToekenningenBewerken ? RGToekenningenbewerken
                                : groep == Groep::ExImport           ? RGExImport
                                                                     : RGCaobewerken;
        Keuze = BepaalKeuze(groep, rg->ItemIndex());
        ZetKeuze(Keuze);
    } else if (pagina == tsWelke) {
        // Only a new arrangement may go on without choosing one. When an arrangement is chosen,
        // its values are loaded onto the pages even for Nieuw.
        if (Keuze != Nieuw && !KiesCaoGekozen()) {
            sys::showError(QStringLiteral("U moet hier een verlofregeling selecteren."));
            return;
        }
        if (KiesCaoGekozen()) {
            CaoNaarScherm();
        }
        // Cleared here so that the name page knows whether the user changed the loaded name.
        NaamGewijzigd = false;
        if (Keuze != Nieuw) {
            LCaonaam->setText(QStringLiteral("Naam verlofregeling: ") + EUniekeNaam->value());
            LCaonaam->show();
        }
    } else if (pagina == tsNaam) {
        const QString naam = EUniekeNaam->value();
        // Changing an arrangement under its own name is no clash with itself.
        const std::optional<std::int32_t> eigen =
            Keuze == Wijzigen && KiesCaoGekozen()
                ? std::optional<std::int32_t>(DBCBKiesCao->currentData().toInt())
                : std::nullopt;
        // A new name, or a name the user changed, must be unique; an untouched name only needs a
        // valid form. Example: when changing "A" and typing the name of another arrangement,
        // CaoNaamBezet finds it and the move is refused.
        if (NaamGewijzigd || Keuze == Nieuw) {
            if (!NaamIsUniek(naam, eigen)) {
                sys::showError(QStringLiteral(
                    "Deze naam is niet uniek. Wijzig deze naam en probeer opnieuw."));
                return;
            }
        } else if (CaoNaamVorm(naam).isEmpty()) {
            sys::showError(QStringLiteral("U moet hier een unieke naam invullen."));
            return;
        }
        LCaonaam->setText(QStringLiteral("Verlofregeling-naam: ") + naam);
        LCaonaam->show();
    } else if (pagina == tsOpslaan) {
        // Printing this arrangement is offered for an existing arrangement, or for a new one only
        // after it has been saved.
        BDezeCaoAfdrukken->setVisible(Keuze != Nieuw || Opgeslagen);
    }

    // Volgende returns the next page, whether the employee list must be filled first, whether the
    // wizard is finished and whether Next stays enabled there.
    const Stap stap = Volgende(Keuze, pagina, Opgeslagen);
    if (stap.vulWerknemers) {
        VulWerknemerlijst();
    }
    GaNaarPagina(stap.pagina);
    ZetKlaar(stap.klaar);
    BVolgende->setEnabled(stap.volgendeAan);
    NaPaginawissel();
}

void TFWizardForm::BVorigeClick() {
    // Next may have been disabled by the last step or by an import, so going back always enables
    // it again.
    BVolgende->setEnabled(true);
    if (klaar_) {
        ZetKlaar(false);
    }
    const int pagina = PC->currentIndex();
    if (pagina == tsWelke) {
        // Going back from the arrangement choice clears it. Index -1 reaches the combo handler,
        // which ignores it, so TbCao is not moved.
        DBCBKiesCao->setCurrentIndex(-1);
        LCaonaam->clear();
    } else if (pagina == tsNaam) {
        LCaonaam->hide();
    }
    GaNaarPagina(Vorige(Keuze, pagina));
    NaPaginawissel();
}

void TFWizardForm::BhelpClick() {
    // Help here uses the button context for the current choice and page, which can differ from the
    // page context set on the buttons.
    sys::help().showContext(HelpKnopContext(Keuze, PC->currentIndex()));
}

void TFWizardForm::EUniekeNaamChange() {
    // Edits count only on the name page, so typing elsewhere, if the edit ever appears there, does
    // not force a uniqueness check.
    if (PC->currentIndex() == tsNaam) {
        NaamGewijzigd = true;
    }
}

// ---- The arrangement's pages ------------------------------------------------------------------

void TFWizardForm::CaoNaarScherm() {
    if (!KiesCaoGekozen()) {
        return;
    }
    // The leading :: calls the free function that reads TbCao's current record, not this member.
    // The combo handler has already located that record.
    ToonSchermWaarden(::CaoNaarScherm(*CDU->TbCao));
    // The snapshot is taken from the widgets after display and not from the loaded values, so
    // normalisations made by the widgets, such as a refused date replaced by zetDatum, do not
    // count as changes later.
    bewaard_ = SchermWaarden();
}

CaoSchermWaarden TFWizardForm::SchermWaarden() const {
    // Every control is read whether it is visible or not, so a hidden optional part still carries
    // its values into a save.
    CaoSchermWaarden s;
    s.naam = EUniekeNaam->value();
    s.begindatum = DTPBegindatum->datum();
    s.einddatum = DTPEinddatum->datum();
    s.uren = EUren->value();
    s.dagen = EDagen->value();
    s.wetVerlofuren = EWetVerlofuren->value();
    s.basisVerlofuren = EBasisVerlofuren->value();
    s.leeftijdsverhoging = CBLeeftijdsverhoging->isChecked();
    s.geldigheidLeeftijdstoeslag = RBGeldigheidLeeftijdstoeslag->ItemIndex();
    s.indienstvoor = DPIndienstvoor->datum();
    // The loop counts 11, 2 and 5 match the rows built in MaakLeeftijd, MaakVerlofAfronding with
    // MaakATV, and MaakVerlofZiekte.
    for (std::size_t i = 0; i < 11; ++i) {
        s.van[i] = Evan[i]->value();
        s.tot[i] = Etot[i]->value();
        s.verhoging[i] = Everhoging[i]->value();
    }
    s.verlofperiodeAfronding = CBVerlofperiodeAfronding->isChecked();
    s.periodeAfrVerlof = RGperiodeAfrVerlof->ItemIndex();
    s.verlofafronding = CBVerlofafronding->isChecked();
    for (std::size_t i = 0; i < 2; ++i) {
        s.soortafronding[i] = RGsoortafronding[i]->ItemIndex();
        s.opuren[i] = Eopuren[i]->value();
        s.wtvan[i] = Ewtvan[i]->value();
        s.wttot[i] = Ewttot[i]->value();
        s.soortafrondingATV[i] = RGsoortafrondingATV[i]->ItemIndex();
        s.opurenATV[i] = EopurenATV[i]->value();
        s.wtvanATV[i] = EwtvanATV[i]->value();
        s.wttotATV[i] = EwttotATV[i]->value();
    }
    s.verlofZiekte = CBVerlofZiekte->isChecked();
    for (std::size_t i = 0; i < 5; ++i) {
        s.verlofaftrek[i] = ETverlofaftrek[i]->value();
        s.soortVerlofaftrek[i] = RGSoortVerlofaftrek[i]->ItemIndex();
    }
    s.atv = CBATV->isChecked();
    s.basisurenATV = EbasisurenATV->value();
    s.atvPeriodeAfr = CBATVperiodeAfr->isChecked();
    s.periodeAfrATV = RGperiodeAfrATV->ItemIndex();
    s.atvRechtAfr = CBATVrechtAfr->isChecked();
    return s;
}

void TFWizardForm::ToonSchermWaarden(const CaoSchermWaarden& s) {
    EUniekeNaam->setValue(s.naam);
    // zetDatum puts a zero or refused date through its fallback rules, so the picker may show a
    // date other than the stored one.
    DTPBegindatum->zetDatum(s.begindatum);
    DTPEinddatum->zetDatum(s.einddatum);
    EUren->setValue(s.uren);
    EDagen->setValue(s.dagen);
    EBasisVerlofuren->setValue(s.basisVerlofuren);
    EWetVerlofuren->setValue(s.wetVerlofuren);
    RBGeldigheidLeeftijdstoeslag->ZetItemIndex(s.geldigheidLeeftijdstoeslag);
    DPIndienstvoor->zetDatum(s.indienstvoor);
    for (std::size_t i = 0; i < 11; ++i) {
        Evan[i]->setValue(s.van[i]);
        Etot[i]->setValue(s.tot[i]);
        Everhoging[i]->setValue(s.verhoging[i]);
    }
    RGperiodeAfrVerlof->ZetItemIndex(s.periodeAfrVerlof);
    for (std::size_t i = 0; i < 2; ++i) {
        RGsoortafronding[i]->ZetItemIndex(s.soortafronding[i]);
        Eopuren[i]->setValue(s.opuren[i]);
        Ewtvan[i]->setValue(s.wtvan[i]);
        Ewttot[i]->setValue(s.wttot[i]);
        RGsoortafrondingATV[i]->ZetItemIndex(s.soortafrondingATV[i]);
        EopurenATV[i]->setValue(s.opurenATV[i]);
        EwtvanATV[i]->setValue(s.wtvanATV[i]);
        EwttotATV[i]->setValue(s.wttotATV[i]);
    }
    EbasisurenATV->setValue(s.basisurenATV);
    RGperiodeAfrATV->ZetItemIndex(s.periodeAfrATV);
    for (std::size_t i = 0; i < 5; ++i) {
        ETverlofaftrek[i]->setValue(s.verlofaftrek[i]);
        RGSoortVerlofaftrek[i]->ZetItemIndex(s.soortVerlofaftrek[i]);
    }
    // Setting a check box shows or hides the parts of its page.
    CBLeeftijdsverhoging->setChecked(s.leeftijdsverhoging);
    CBVerlofperiodeAfronding->setChecked(s.verlofperiodeAfronding);
    CBVerlofafronding->setChecked(s.verlofafronding);
    CBATV->setChecked(s.atv);
    CBATVperiodeAfr->setChecked(s.atvPeriodeAfr);
    CBATVrechtAfr->setChecked(s.atvRechtAfr);
    CBVerlofZiekte->setChecked(s.verlofZiekte);
    // setChecked emits toggled only when the state changes, so the handlers run again here in case
    // a box already had the loaded state. CBATVClick also covers both ATV sub-options.
    CBLeeftijdsverhogingClick();
    CBVerlofperiodeAfrondingClick();
    CBVerlofafrondingClick();
    CBATVClick();
    CBVerlofZiekteClick();
}

void TFWizardForm::CBLeeftijdsverhogingClick() {
    // Only visibility changes here; the age values stay in their edits and are still read by
    // SchermWaarden.
    GBLeeftijdsverhoging->setVisible(CBLeeftijdsverhoging->isChecked());
}

void TFWizardForm::CBVerlofperiodeAfrondingClick() {
    RGperiodeAfrVerlof->setVisible(CBVerlofperiodeAfronding->isChecked());
}

void TFWizardForm::CBVerlofafrondingClick() {
    // Both leave rounding blocks follow the single check box together.
    for (QGroupBox* gb : GBafrVerlofresultaat) {
        gb->setVisible(CBVerlofafronding->isChecked());
    }
}

void TFWizardForm::CBVerlofZiekteClick() {
    PZiekteVerlof->setVisible(CBVerlofZiekte->isChecked());
}

void TFWizardForm::CBATVClick() {
    // Unchecking ATV hides its sub-options, and the calls below hide their parts too, even while
    // their own boxes stay checked.
    LbasisurenATV->setVisible(CBATV->isChecked());
    EbasisurenATV->setVisible(CBATV->isChecked());
    CBATVperiodeAfr->setVisible(CBATV->isChecked());
    CBATVrechtAfr->setVisible(CBATV->isChecked());
    CBATVperiodeAfrClick();
    CBATVrechtAfrClick();
}

void TFWizardForm::CBATVperiodeAfrClick() {
    // The period choice needs both boxes checked, so it stays hidden under an unchecked CBATV.
    RGperiodeAfrATV->setVisible(CBATVperiodeAfr->isChecked() && CBATV->isChecked());
}

void TFWizardForm::CBATVrechtAfrClick() {
    for (QGroupBox* gb : GBATVAfr) {
        gb->setVisible(CBATVrechtAfr->isChecked() && CBATV->isChecked());
    }
}

void TFWizardForm::BSaveClick() {
    const CaoSchermWaarden waarden = SchermWaarden();
    // Changing stores over the chosen arrangement; any other choice stores it as a new one. The
    // snapshot and the saved flag change only when the save reports success.
    if (BewaarCaoRegeling(waarden, Keuze == Wijzigen)) {
        Opgeslagen = true;
        bewaard_ = waarden;
        // The list of arrangements shows the saved one, chosen.
        const int nummer = CDU->TbCao->fieldByName(QStringLiteral("CAONUMMER")).asInteger();
        VulKiesCao();
        DBCBKiesCao->setCurrentIndex(DBCBKiesCao->findData(nummer));
        // The name as it was stored, so the assignment finds this arrangement by it.
        EUniekeNaam->setValue(CDU->TbCao->fieldByName(QStringLiteral("CAONAAM")).asString());
    }
}

// ---- Exchange, printing, deletion -----------------------------------------------------------

void TFWizardForm::BExportClick() {
    const auto pad = sys::dialogs().saveFileName(
        QString(), QString(), QStringLiteral("Kervamo CAO-bestand (*.cao)|*.cao"),
        QStringLiteral("cao"), sys::Overwrite::DontAsk);
    if (!pad) {
        return;
    }
    ExporteerCaoBestand(*pad);
    sys::dialogs().messageBox(
        QStringLiteral("Het exportbestand ") + *pad + QStringLiteral(" is aangemaakt."),
        QStringLiteral("Kervamo mededeling"), sys::Button::Ok, sys::MessageKind::Information);
}

void TFWizardForm::BImporteerCaoClick() {
    // Next is disabled while the import runs and is enabled again only after a successful import;
    // a cancelled dialog or a failed import leaves it off until Previous is used.
    BVolgende->setEnabled(false);
    const auto pad =
        sys::dialogs().openFileName(QStringLiteral("Open tabel met CAO-gegevens"), QString(),
                                    QStringLiteral("Kervamo 5.0 CAO-bestand (*.CAO)|*.CAO"), 4350);
    if (!pad) {
        return;
    }
    const auto naam = ImporteerCaoBestand(*pad);
    // No name means nothing was imported, so the list and the name edit are left as they were.
    if (!naam) {
        return;
    }
    sys::dialogs().showMessage(QStringLiteral("Cao ") + *naam + QStringLiteral(" is geïmporteerd"));
    // As after a save, the imported arrangement is taken from TbCao's current record and then
    // chosen in the list, so the later pages work on it.
    const int nummer = CDU->TbCao->fieldByName(QStringLiteral("CAONUMMER")).asInteger();
    VulKiesCao();
    DBCBKiesCao->setCurrentIndex(DBCBKiesCao->findData(nummer));
    EUniekeNaam->setValue(*naam);
    BVolgende->setEnabled(true);
}

void TFWizardForm::DrukAf(int rapportsoort, bool alleenDeze) {
    // Without the report module nothing happens and no message is shown.
    if (!DMRapporten) {
        return;
    }
    // Report kinds other than 9 go straight to RapportMaken with the first argument 1; only kind
    // 9, used by the arrangement print buttons, takes the one-or-all range.
    if (rapportsoort != 9) {
        RapportMaken(1, rapportsoort, 0, 0.0, 0.0);
        return;
    }
    // One arrangement or all; afterwards the report lists all again, as the main window's
    // "&Rapport CAO's" expects.
    DMRapporten->ZetCaoBereik(alleenDeze);
    // The guard resets the range in its destructor, so the range goes back to all arrangements
    // even when RapportMaken leaves by an exception.
    struct AllesWeer {
        ~AllesWeer() {
            if (DMRapporten) {
                DMRapporten->ZetCaoBereik(false);
            }
        }
    } allesWeer;
    RapportMaken(0, 9, 0, 0.0, 0.0);
}

void TFWizardForm::BDezeCaoAfdrukkenClick() {
    DrukAf(9, true);
}

void TFWizardForm::BAlleCaoClick() {
    DrukAf(9, false);
}

void TFWizardForm::BCaoToekenningenClick() {
    DrukAf(11, false);
}

void TFWizardForm::BCaoVerwijderenClick() {
    // Any answer other than Yes, including closing the dialog, cancels the deletion.
    if (sys::dialogs().messageDlg(QStringLiteral("Weet u zeker dat u deze verlofregeling en alle "
                                                 "bijbehorende toekenningen definitief wilt "
                                                 "verwijderen?"),
                                  sys::MessageKind::Warning,
                                  sys::Button::Yes | sys::Button::No) != sys::Button::Yes) {
        return;
    }
    // If VerwijderCaoRegeling reports failure, the list and labels stay unchanged and no
    // confirmation is shown here.
    if (!VerwijderCaoRegeling()) {
        return;
    }
    sys::dialogs().messageDlg(
        QStringLiteral("Deze verlofregeling en de bijbehorende toekenningen zijn verwijderd."),
        sys::MessageKind::Information, sys::Button::Ok);
    // The refilled list has no selection, and printing "this arrangement" stays disabled until
    // ZetKeuze enables it for the next choice.
    VulKiesCao();
    LCaonaam->clear();
    BDezeCaoAfdrukken->setEnabled(false);
}

// ---- Assignments -------------------------------------------------------------------------------

void TFWizardForm::VulWerknemerlijst() {
    // The list is rebuilt on every call, so earlier selections are lost; the field handles are
    // looked up once, before the record loop.
    lvToekennen->clear();
    data::DataSet& w = *CDU->TbWerknemer;
    const data::Field& naam = w.fieldByName(QStringLiteral("NAAM"));
    const data::Field& voornaam = w.fieldByName(QStringLiteral("VOORNAAM"));
    const data::Field& nummer = w.fieldByName(kNr);
    for (int r = 1; r <= w.recordCount(); ++r) {
        const std::int32_t nr = w.valueAt(r, nummer).toInt();
        auto* rij = new QTreeWidgetItem(lvToekennen,
                                        {w.valueAt(r, naam).toString(),
                                         w.valueAt(r, voornaam).toString(), QString::number(nr)});
        // VoorselectieWerknemer -9999 selects every employee, 0 selects none, and any other value
        // selects the employee with that number. Example: 17 selects only the row whose hidden
        // number is 17.
        if (VoorselectieWerknemer == -9999 ||
            (VoorselectieWerknemer != 0 && nr == VoorselectieWerknemer)) {
            rij->setSelected(true);
        }
    }
}

void TFWizardForm::BSelecteerAlleClick() {
    lvToekennen->selectAll();
}

void TFWizardForm::BOpnieuwClick() {
    lvToekennen->clearSelection();
}

std::vector<std::int32_t> TFWizardForm::GeselecteerdeWerknemers() const {
    std::vector<std::int32_t> nummers;
    for (int i = 0; i < lvToekennen->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* rij = lvToekennen->topLevelItem(i);
        if (rij->isSelected()) {
            // Numbers come from the hidden column 2, in list order, and only from selected rows.
            nummers.push_back(rij->text(2).toInt());
        }
    }
    return nummers;
}

void TFWizardForm::BToekennenClick() {
    // The arrangement is named by the text in EUniekeNaam, which is why a save or an import puts
    // the stored name there. KeuzeVerwijdertToekenning decides from the choice whether the
    // selected employees get the arrangement or lose it.
    WijzigToekenningen(EUniekeNaam->value(), GeselecteerdeWerknemers(),
                       KeuzeVerwijdertToekenning(Keuze));
}

void TFWizardForm::BControlerenClick() {
    // Reset first, so an empty selection or a check that finds nothing leaves zero errors on the
    // form.
    AantalFouten = 0;
    std::vector<std::pair<std::int32_t, QString>> werknemers;
    for (int i = 0; i < lvToekennen->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* rij = lvToekennen->topLevelItem(i);
        if (rij->isSelected()) {
            // Each selected employee goes to the check with its number and "Naam, Voornaam" as the
            // display text for the messages.
            werknemers.emplace_back(rij->text(2).toInt(),
                                    rij->text(0) + QStringLiteral(", ") + rij->text(1));
        }
    }
    if (werknemers.empty()) {
        sys::showError(QStringLiteral("Er zijn geen  werknemers geselecteerd."));
        return;
    }
    // The check runs against the current work year held in CDU.
    const ToekenningControle controle = ControleerToekenningen(werknemers, CDU->Werkjaar);
    AantalFouten = controle.aantalFouten;
    if (AantalFouten == 0) {
        sys::dialogs().messageDlg(
            QStringLiteral(
                "Er zijn geen toekenningsfouten gevonden bij de geselecteerde werknemers."),
            sys::MessageKind::Information, sys::Button::Ok);
        return;
    }
    // Each line the check returns goes into the memo of the modal message list, in the order the
    // check gave them.
    TFFoutmeldingen lijst(this);
    for (const QString& regel : controle.regels) {
        lijst.Memo1->appendPlainText(regel);
    }
    sys::execModal(lijst);
}

// ---- Closing ------------------------------------------------------------------------------------

void TFWizardForm::BewaarBijSignaal() {
    // Only from the save page: before it the arrangement is entered in part, and a part is
    // not stored. The checks of "Opslaan" hold; what they refuse is reported and not stored.
    const bool nieuwOfWijzigen = Keuze == Nieuw || Keuze == Wijzigen;
    // bewaard_ holds the last values loaded or saved. When nothing has been loaded or saved it is
    // empty and compares unequal, so any screen values on the save page count as changed.
    if (PC->currentIndex() == tsOpslaan && nieuwOfWijzigen && BSave->isVisible() &&
        BSave->isEnabled() && bewaard_ != SchermWaarden()) {
        widgets::runGuarded([this] { BSaveClick(); });
    }
}

void TFWizardForm::done(int result) {
    // Only a close without acceptance tries to store, and only when the program runs unattended;
    // finishing with Klaar accepts and stores nothing here.
    if (result != QDialog::Accepted && sys::unattended()) {
        BewaarBijSignaal();
    }
    // The employee list goes back to the employee it showed when the wizard opened.
    GeefWerknemersVrij();
    QDialog::done(result);
}

void ToonVerlofregelingenAssistent(QWidget* parent, const WizardVoorinstelling& voorinstelling) {
    // The form is owned here and destroyed when execModal returns. By then done() has released the
    // employee list, so the destructor's call does nothing.
    auto form = std::make_unique<TFWizardForm>(parent);
    form->ZetVoorinstelling(voorinstelling);
    sys::execModal(*form);
}

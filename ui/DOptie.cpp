/*
 * Builds the four tab pages of the options dialog and moves values between the Opties record and
 * its widgets: OptiesNaarScherm shows Opties, and SchermWaarden reads the widgets back. LaadOpties
 * fills Opties from the options table of CDU for the own employee, falling back to defaults;
 * FormCreate then sorts the main window by the stored order. OK applies the entries for this run
 * only, Ok & Bewaar stores them first, and done always redisplays Opties, so a cancelled edit is
 * gone at the next opening. The 13 holiday boxes map to bits of DefaultFeestdagen in the order
 * Feestdagvakjes gives.
 */
#include "ui/DOptie.h"

#include "core/basis/HoofdvensterKoppeling.h"
#include "core/dagen/Feestdagen.h"
#include "core/gegevens/CDU_SA.h"
#include "data/Error.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "system/Clock.h"
#include "system/Dialogs.h"
#include "system/Help.h"
#include "system/ShowException.h"
#include "ui/Hulp.h"
#include "ui/RadioGroep.h"
#include "widgets/Make.h"
#include "widgets/TimeEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <exception>

namespace {

// Line break used to join the lines of the error and warning messages below.
const QString kCrLf = QStringLiteral("\r\n");

// Makes a named tab page. A help number of 0 leaves its helpContext unset; the Feestdagen page
// uses this and puts its context on its group box instead.
QWidget* Pagina(const char* naam, int help, QWidget* ouder) {
    auto* pagina = widgets::named(new QWidget(ouder), naam);
    if (help != 0) {
        pagina->setProperty("helpContext", help);
    }
    return pagina;
}

} // namespace

// Maps a stored sort order to the object name of the menu item that Sorteer takes. The numbers
// follow the buttons of RGSorteervolgorde, so 3 (op Personeel ID) gives MISorterenOpSofinummer. 0
// (op Naam) and any unknown value give an empty string, on which FormCreate does not sort.
QString SorteeritemVanVolgorde(std::int32_t volgorde) {
    switch (volgorde) {
    case 1:
        return QStringLiteral("MISorterenopafdeling");
    case 2:
        return QStringLiteral("MISorterenOpLabel");
    case 3:
        return QStringLiteral("MISorterenOpSofinummer");
    case 4:
        return QStringLiteral("MISorterenopGeboortedatum");
    case 5:
        return QStringLiteral("MISorterenopGeslacht");
    default:
        return {};
    }
}

TDOpties::TDOpties(QWidget* parent)
    : QDialog(parent)
    , Feestdagjaar(static_cast<std::uint16_t>(sys::today().year())) {
    setObjectName(QStringLiteral("DOpties"));
    setWindowTitle(QStringLiteral("Opties"));
    setProperty("helpContext", HelpContext);
    HulpBijF1(*this);

    PCOpties = widgets::named(new QTabWidget(this), "PCOpties");
    // The tab widget has a help context of its own, apart from the dialog's and each page's.
    PCOpties->setProperty("helpContext", 4050);
    // The pages must exist before addTab. BouwKnoppenEnIndeling must run before the connects
    // below, which need its buttons and the BInitFeestdagen button of the Feestdagen page.
    BouwAlgemeenPagina();
    BouwRoosterenPagina();
    BouwFeestdagenPagina();
    BouwZiektePagina();
    PCOpties->addTab(TSAlgemeen, QStringLiteral("Algemeen"));
    PCOpties->addTab(TSRoosteren, QStringLiteral("Roosteren"));
    PCOpties->addTab(TSFeestdagen, QStringLiteral("Feestdagen"));
    PCOpties->addTab(TSZiektedagen, QStringLiteral("Ziekte/Zwangerschap"));
    BouwKnoppenEnIndeling();

    connect(OKBtn, &QPushButton::clicked, this, &TDOpties::OKBtnClick);
    connect(BBewaar, &QPushButton::clicked, this, &TDOpties::BBewaarClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TDOpties::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TDOpties::HelpBtnClick);
    connect(BInitFeestdagen, &QPushButton::clicked, this, &TDOpties::BInitFeestdagenClick);
}

void TDOpties::BouwAlgemeenPagina() {
    TSAlgemeen = Pagina("TSAlgemeen", 3980, PCOpties);
    LDuurTaakcyclus = widgets::label("LDuurTaakcyclus",
                                     QStringLiteral("&Duur roostercyclus in weken"), TSAlgemeen);
    SEDuurTaakcyclus = widgets::named(new QSpinBox(TSAlgemeen), "SEDuurTaakcyclus");
    // A roster cycle lasts 1 to 13 weeks; the spin box clamps a stored value outside that range
    // when it is shown.
    SEDuurTaakcyclus->setRange(1, 13);
    SEDuurTaakcyclus->setToolTip(QStringLiteral("Periode in weken waarin taken terugkomen"));
    LDuurTaakcyclus->setBuddy(SEDuurTaakcyclus);
    LInitialisatiewaarde = widgets::wrappedLabel(
        "LInitialisatiewaarde",
        QStringLiteral("Initialisatiewaarde voor nieuwe aanstellingsrecords"), TSAlgemeen);
    // The button index is what SorteerVolgorde stores, from 0 for op Naam up to 5 for op Geslacht.
    RGSorteervolgorde = widgets::named(
        new TRadioGroep(QStringLiteral("Sorteervolgorde"),
                        {QStringLiteral("op Naam"), QStringLiteral("op Afdeling"),
                         QStringLiteral("op Label"), QStringLiteral("op Personeel ID"),
                         QStringLiteral("op Geboortdatum"), QStringLiteral("op Geslacht")},
                        TSAlgemeen),
        "RGSorteervolgorde");
    LSorteervolgorde = widgets::wrappedLabel(
        "LSorteervolgorde", QStringLiteral("Sorteervolgorde werknemerrecords bij opstarten"),
        TSAlgemeen);
    {
        auto* l = new QGridLayout(TSAlgemeen);
        l->addWidget(LDuurTaakcyclus, 0, 0);
        l->addWidget(SEDuurTaakcyclus, 0, 1);
        l->addWidget(LInitialisatiewaarde, 1, 0, 1, 3);
        l->addWidget(RGSorteervolgorde, 2, 0, 1, 2);
        l->addWidget(LSorteervolgorde, 3, 0, 1, 3);
        l->setColumnStretch(2, 1);
        l->setRowStretch(4, 1);
    }
}

void TDOpties::BouwRoosterenPagina() {
    TSRoosteren = Pagina("TSRoosteren", 4060, PCOpties);
    BouwInvullenRoosterGroep();
    BouwRoosterenDagInfoGroep();
    auto* l = new QVBoxLayout(TSRoosteren);
    l->setContentsMargins(6, 4, 6, 4);
    l->setSpacing(4);
    l->addWidget(GBInvullenRooster);
    l->addWidget(GBRoosterenDagInfo);
    l->addStretch(1);
}

void TDOpties::BouwInvullenRoosterGroep() {
    GBInvullenRooster = widgets::named(
        new QGroupBox(QStringLiteral("Opties voor het invullen van een rooster"), TSRoosteren),
        "GBInvullenRooster");
    CBToondata = widgets::button<QCheckBox>(
        "CBToondata", QStringLiteral("&Toon begindata van roostercyclus"), GBInvullenRooster,
        QStringLiteral("Roostercycli die geheel of deels binnen de roosterperiode vallen"));
    LRoostercyclus = widgets::label("LRoostercyclus", QStringLiteral("&nr"), GBInvullenRooster);
    SERoostercyclus = widgets::named(new QSpinBox(GBInvullenRooster), "SERoostercyclus");
    SERoostercyclus->setRange(1, 8);
    SERoostercyclus->setToolTip(QStringLiteral("Nummer roostercyclus waarvan data getoond worden"));
    LRoostercyclus->setBuddy(SERoostercyclus);
    RGZatZondag =
        widgets::named(new TRadioGroep(QStringLiteral("&Zaterdag / zondag meeroosteren"),
                                       {QStringLiteral("Zaterdag en Zondag NIET meeroosteren"),
                                        QStringLiteral("Alleen zaterdag meeroosteren"),
                                        QStringLiteral("Zaterdag en Zondag meeroosteren")},
                                       GBInvullenRooster),
                       "RGZatZondag");
    RGBoekingFlexuren = widgets::named(
        new TRadioGroep(QStringLiteral("&Automatische boeking flexuren"),
                        {QStringLiteral("Per week"), QStringLiteral("Per roosterperiode")},
                        GBInvullenRooster, 2),
        "RGBoekingFlexuren");
    {
        auto* l = new QVBoxLayout(GBInvullenRooster);
        l->setContentsMargins(6, 2, 6, 4);
        l->setSpacing(2);
        auto* regel = new QHBoxLayout;
        regel->addWidget(CBToondata);
        regel->addSpacing(12);
        regel->addWidget(LRoostercyclus);
        regel->addWidget(SERoostercyclus);
        regel->addStretch(1);
        l->addLayout(regel);
        l->addWidget(RGZatZondag);
        l->addWidget(RGBoekingFlexuren);
    }
}

void TDOpties::BouwRoosterenDagInfoGroep() {
    GBRoosterenDagInfo =
        widgets::named(new QGroupBox(QStringLiteral("Opties Roosteren en DagInfo"), TSRoosteren),
                       "GBRoosterenDagInfo");
    // Its index, 0 to 2, is stored as InvullenAutoupdate.
    RGInvullen = widgets::named(
        new TRadioGroep(QStringLiteral("&Invulopties / auto update"),
                        {QStringLiteral("Begintijd, eindtijd én duur zelf invullen"),
                         QStringLiteral("Begintijd en Eindtijd invullen (Duur Auto Update)"),
                         QStringLiteral("Duur invullen (begintijd en eindtijd Auto Update)")},
                        GBRoosterenDagInfo),
        "RGInvullen");
    CBDefBegintijd = widgets::button<QCheckBox>(
        "CBDefBegintijd", QStringLiteral("Automatisch invullen &standaard"), GBRoosterenDagInfo);
    LDefBegintijd =
        widgets::label("LDefBegintijd", QStringLiteral("&begintijd"), GBRoosterenDagInfo);
    // Times of day are shown, typed and stored as hours and minutes throughout the program.
    DTPDefBegintijd = widgets::named(new widgets::TimeEdit(GBRoosterenDagInfo), "DTPDefBegintijd");
    LDefBegintijd->setBuddy(DTPDefBegintijd);
    {
        auto* l = new QVBoxLayout(GBRoosterenDagInfo);
        l->setContentsMargins(6, 2, 6, 4);
        l->setSpacing(2);
        l->addWidget(RGInvullen);
        auto* regel = new QHBoxLayout;
        regel->addWidget(CBDefBegintijd);
        regel->addWidget(LDefBegintijd);
        regel->addWidget(DTPDefBegintijd);
        regel->addStretch(1);
        l->addLayout(regel);
    }
}

void TDOpties::BouwFeestdagenPagina() {
    TSFeestdagen = Pagina("TSFeestdagen", 0, PCOpties);
    GBFeestdagen = widgets::named(
        new QGroupBox(QStringLiteral("Algemene Feestdagen"), TSFeestdagen), "GBFeestdagen");
    GBFeestdagen->setProperty("helpContext", 4070);
    // Each holiday box is a named check box with a mnemonic in its caption, placed in
    // GBFeestdagen.
    const auto vakje = [this](const char* tekst, const char* naam) {
        return widgets::button<QCheckBox>(naam, QString::fromUtf8(tekst), GBFeestdagen);
    };
    CBNieuwjaar = vakje("&Nieuwjaar", "CBNieuwjaar");
    CBKoninginnedag = vakje("&Koningsdag", "CBKoninginnedag");
    CBBevrijdingsdag = vakje("&Bevrijdingsdag", "CBBevrijdingsdag");
    CBCarnavalmaandag = vakje("Carnaval&maandag", "CBCarnavalmaandag");
    CBCarnavaldinsdag = vakje("Carnaval&dinsdag", "CBCarnavaldinsdag");
    CBGoedeVrijdag = vakje("&Goede Vrijdag", "CBGoedeVrijdag");
    CBPaasdag1 = vakje("&Eerste Paasdag", "CBPaasdag1");
    CBPaasdag2 = vakje("&Tweede Paasdag", "CBPaasdag2");
    CBHemelvaart = vakje("&Hemelvaart", "CBHemelvaart");
    CBPinksterdag1 = vakje("Eerste &Pinksterdag", "CBPinksterdag1");
    CBPinksterdag2 = vakje("Tweede P&inksterdag", "CBPinksterdag2");
    CBKerstdag1 = vakje("Eerste Ke&rstdag", "CBKerstdag1");
    CBKerstdag2 = vakje("T&weede Kerstdag", "CBKerstdag2");
    BInitFeestdagen =
        widgets::button("BInitFeestdagen", QStringLiteral("Initialiseer &feestdagen"), TSFeestdagen,
                        QStringLiteral("Herinitialiseer deze feestdagen bij deze werknemer"));
    // The button is made and connected but starts hidden.
    BInitFeestdagen->setVisible(false);
    {
        auto* l = new QGridLayout(GBFeestdagen);
        l->setVerticalSpacing(2);
        // Two columns of seven rows: box i goes to row i % 7, column i / 7. So the eleventh box,
        // CBPinksterdag2 (i = 10), lands at row 3 of the second column.
        const auto vakjes = Feestdagvakjes();
        for (int i = 0; i < static_cast<int>(vakjes.size()); ++i) {
            l->addWidget(vakjes[static_cast<std::size_t>(i)], i % 7, i / 7);
        }
        auto* pagina = new QVBoxLayout(TSFeestdagen);
        pagina->setContentsMargins(6, 4, 6, 4);
        pagina->addWidget(GBFeestdagen);
        auto* knop = new QHBoxLayout;
        knop->addStretch(1);
        knop->addWidget(BInitFeestdagen);
        pagina->addLayout(knop);
        pagina->addStretch(1);
    }
}

void TDOpties::BouwZiektePagina() {
    TSZiektedagen = Pagina("TSZiektedagen", 4390, PCOpties);
    GBZiektedagen = widgets::named(
        new QGroupBox(QStringLiteral("Opties voor het roosteren van ziektedagen"), TSZiektedagen),
        "GBZiektedagen");
    CBBijZiekteVerlofterugboeken = widgets::button<QCheckBox>(
        "CBBijZiekteVerlofterugboeken",
        QStringLiteral("Bij ziekte &Verlofuren automatisch terugboeken"), GBZiektedagen);
    CBBijZiekteATVterugboeken = widgets::button<QCheckBox>(
        "CBBijZiekteATVterugboeken", QStringLiteral("Bij ziekte &ATV-uren automatisch terugboeken"),
        GBZiektedagen);
    GBZwangerschap = widgets::named(
        new QGroupBox(
            QStringLiteral("Opties voor het roosteren van bevallings/zwangerschapsverlof"),
            TSZiektedagen),
        "GBZwangerschap");
    CBBijZwangerschapVerlofterugboeken = widgets::button<QCheckBox>(
        "CBBijZwangerschapVerlofterugboeken",
        QStringLiteral("Bij bevallings/zwangerschapsverlof V&erlofuren automatisch terugboeken"),
        GBZwangerschap);
    CBBijZwangerschapATVterugboeken = widgets::button<QCheckBox>(
        "CBBijZwangerschapATVterugboeken",
        QStringLiteral("Bij bevallings/zwangerschapsverlof A&TV-uren automatisch terugboeken"),
        GBZwangerschap);
    {
        auto* ziek = new QVBoxLayout(GBZiektedagen);
        ziek->addWidget(CBBijZiekteVerlofterugboeken);
        ziek->addWidget(CBBijZiekteATVterugboeken);
        auto* zwanger = new QVBoxLayout(GBZwangerschap);
        zwanger->addWidget(CBBijZwangerschapVerlofterugboeken);
        zwanger->addWidget(CBBijZwangerschapATVterugboeken);
        auto* l = new QVBoxLayout(TSZiektedagen);
        l->setContentsMargins(6, 4, 6, 4);
        l->addWidget(GBZiektedagen);
        l->addWidget(GBZwangerschap);
        l->addStretch(1);
    }
}

// The buttons under the tabs and the dialog's own layout.
void TDOpties::BouwKnoppenEnIndeling() {
    HelpBtn = widgets::button("HelpBtn", QStringLiteral("&Help"), this);
    HelpBtn->setProperty("helpContext", HelpContext);
    CancelBtn = widgets::button("CancelBtn", QStringLiteral("Annuleren"), this);
    OKBtn = widgets::button("OKBtn", QStringLiteral("OK"), this);
    // The doubled ampersand shows as one.
    BBewaar = widgets::button("BBewaar", QStringLiteral("Ok && &Bewaar"), this);
    // Ok & Bewaar is the default. With autoDefault off, the other buttons do not take over Enter
    // when they get the focus, so Enter keeps running Ok & Bewaar.
    BBewaar->setDefault(true);
    OKBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    HelpBtn->setAutoDefault(false);

    auto* knoppen = new QHBoxLayout;
    knoppen->addWidget(HelpBtn);
    knoppen->addStretch(1);
    knoppen->addWidget(CancelBtn);
    knoppen->addWidget(OKBtn);
    knoppen->addWidget(BBewaar);
    auto* hoofd = new QVBoxLayout(this);
    hoofd->setContentsMargins(6, 6, 6, 6);
    hoofd->setSpacing(6);
    hoofd->addWidget(PCOpties);
    hoofd->addLayout(knoppen);
    // Every tab readable at once; a larger screen font makes the dialog larger, never
    // its contents clipped.
    PCOpties->tabBar()->setUsesScrollButtons(false);
    PCOpties->tabBar()->setElideMode(Qt::ElideNone);
    // At least 427 by 375, larger when the fonts need more, and not resizable.
    setFixedSize(QSize(427, 375).expandedTo(minimumSizeHint()));
}

// The order here fixes each holiday's bit: box i is bit i. So Nieuwjaar is bit 0 and Tweede
// Kerstdag is bit 12, and all 13 fit the 16-bit mask.
std::array<QCheckBox*, 13> TDOpties::Feestdagvakjes() const {
    return {CBNieuwjaar,    CBKoninginnedag, CBBevrijdingsdag, CBCarnavalmaandag, CBCarnavaldinsdag,
            CBGoedeVrijdag, CBPaasdag1,      CBPaasdag2,       CBHemelvaart,      CBPinksterdag1,
            CBPinksterdag2, CBKerstdag1,     CBKerstdag2};
}

// Loads the options at start-up. It then sorts the main window by the stored order when that order
// names a menu item and a main window link exists.
void TDOpties::FormCreate() {
    LaadOpties();
    const QString item = SorteeritemVanVolgorde(Opties.SorteerVolgorde);
    if (!item.isEmpty() && HoofdvensterKoppeling != nullptr) {
        HoofdvensterKoppeling->Sorteer(item);
        // The program opens on the first employee of that order.
        if (CDU) {
            CDU->NaarEersteWerknemer();
        }
    }
}

void TDOpties::LaadOpties() {
    // Without a log-on or a CDU, both Opties and the widgets stay as they are.
    if (!Ingelogd || !CDU) {
        return;
    }
    QStringList fouten;
    try {
        // LeesOpties returns the stored entries it rejected, for which defaults apply. An
        // exception instead resets the whole record to defaults and leaves that list empty, so
        // only one message shows.
        fouten = LeesOpties(*CDU->TbOpties, EigenWerknemernummer, Opties);
    } catch (const std::exception& e) {
        Opties = StandaardOpties();
        sys::showError(QStringLiteral("Uw opties konden niet worden gelezen; de standaardopties "
                                      "gelden.") +
                       kCrLf + sys::errorText(e));
    }
    if (!fouten.isEmpty()) {
        sys::dialogs().messageDlg(QStringLiteral("Deze opgeslagen opties hebben een onjuiste "
                                                 "waarde; daarvoor gelden de standaardwaarden:") +
                                      kCrLf + fouten.join(kCrLf),
                                  sys::MessageKind::Warning, sys::Button::Ok);
    }
    // The widgets show the result in either case.
    OptiesNaarScherm();
}

void TDOpties::OptiesNaarScherm() {
    const TOptiesRecord& o = Opties;
    SEDuurTaakcyclus->setValue(o.LengteTaakcyclus);
    CBToondata->setChecked(o.Toondata);
    SERoostercyclus->setValue(o.ToonDataRoostercyclusnummer);
    RGZatZondag->ZetItemIndex(o.ZatZondagMeeroosteren);
    RGInvullen->ZetItemIndex(o.InvullenAutoupdate);
    CBDefBegintijd->setChecked(o.DefaultBegintijdBool);
    // DefaultBegintijd is a serial value; the fb serial helpers turn it into a QTime for the time
    // edit.
    DTPDefBegintijd->setTime(fb::serialToTime(fb::serialTimeOfDay(o.DefaultBegintijd)));
    RGBoekingFlexuren->ZetItemIndex(o.DefaultBoekingFlexuren);
    const auto vakjes = Feestdagvakjes();
    for (std::size_t i = 0; i < vakjes.size(); ++i) {
        // Box i is ticked when bit i is set: a mask of 5 ticks Nieuwjaar and Bevrijdingsdag.
        vakjes[i]->setChecked((o.DefaultFeestdagen & (1u << i)) != 0);
    }
    CBBijZiekteVerlofterugboeken->setChecked(o.BoekVerlofBijZiekteTerug);
    CBBijZiekteATVterugboeken->setChecked(o.BoekATVBijZiekteTerug);
    CBBijZwangerschapVerlofterugboeken->setChecked(o.BoekVerlofBijZwangerschapTerug);
    CBBijZwangerschapATVterugboeken->setChecked(o.BoekATVBijZwangerschapTerug);
    RGSorteervolgorde->ZetItemIndex(o.SorteerVolgorde);
    // The holidays are refilled for the working year of CDU, or for Feestdagjaar when there is no
    // CDU.
    VulFeestdagen(CDU ? CDU->Werkjaar : Feestdagjaar);
}

// Builds a fresh record from the widgets alone and leaves Opties untouched, so BewaarOpties can
// hand both the old and the new values to TeBewarenOpties.
TOptiesRecord TDOpties::SchermWaarden() const {
    TOptiesRecord o;
    o.LengteTaakcyclus = SEDuurTaakcyclus->value();
    o.Toondata = CBToondata->isChecked();
    o.ToonDataRoostercyclusnummer = SERoostercyclus->value();
    o.ZatZondagMeeroosteren = RGZatZondag->ItemIndex();
    o.InvullenAutoupdate = RGInvullen->ItemIndex();
    o.DefaultBegintijdBool = CBDefBegintijd->isChecked();
    o.DefaultBegintijd = fb::timeToSerial(DTPDefBegintijd->time());
    o.DefaultBoekingFlexuren = RGBoekingFlexuren->ItemIndex();
    FeestdagenMaskerUitScherm(o.DefaultFeestdagen);
    o.BoekVerlofBijZiekteTerug = CBBijZiekteVerlofterugboeken->isChecked();
    o.BoekATVBijZiekteTerug = CBBijZiekteATVterugboeken->isChecked();
    o.BoekVerlofBijZwangerschapTerug = CBBijZwangerschapVerlofterugboeken->isChecked();
    o.BoekATVBijZwangerschapTerug = CBBijZwangerschapATVterugboeken->isChecked();
    o.SorteerVolgorde = RGSorteervolgorde->ItemIndex();
    return o;
}

void TDOpties::SchermNaarOpties() {
    // Opties is replaced as a whole, and then the holidays are refilled as in OptiesNaarScherm.
    Opties = SchermWaarden();
    VulFeestdagen(CDU ? CDU->Werkjaar : Feestdagjaar);
}

void TDOpties::FeestdagenMaskerUitScherm(std::uint16_t& masker) const {
    // Starts at 0 so that unticked boxes leave their bits clear; ticked boxes 0 and 12 give 1 +
    // 4096 = 4097.
    masker = 0;
    const auto vakjes = Feestdagvakjes();
    for (std::size_t i = 0; i < vakjes.size(); ++i) {
        if (vakjes[i]->isChecked()) {
            masker = static_cast<std::uint16_t>(masker | (1u << i));
        }
    }
}

// True only when each of the 13 boxes matches its bit in Opties.DefaultFeestdagen.
bool TDOpties::FeestdagenOngewijzigd() const {
    const auto vakjes = Feestdagvakjes();
    for (std::size_t i = 0; i < vakjes.size(); ++i) {
        if (vakjes[i]->isChecked() != ((Opties.DefaultFeestdagen & (1u << i)) != 0)) {
            return false;
        }
    }
    return true;
}

// Stores one row of category, label and value for the own employee; returns false without a log-on
// or a CDU.
bool TDOpties::SchrijfOptie(const QString& categorie, const QString& label, const QString& waarde) {
    if (!Ingelogd || !CDU) {
        return false;
    }
    return BewaarOptierijen(*CDU, EigenWerknemernummer, {{categorie, label, waarde}});
}

// Opties takes the screen values only after a successful store, or at once when there is no
// database. On a failed store it returns false and Opties keeps its old values.
bool TDOpties::BewaarOpties() {
    // Without a database the options hold for this run only.
    if (Ingelogd && CDU &&
        !BewaarOptierijen(*CDU, EigenWerknemernummer,
                          TeBewarenOpties(Opties, SchermWaarden(), CDU->Werkjaar))) {
        return false;
    }
    SchermNaarOpties();
    return true;
}

void TDOpties::done(int resultaat) {
    // A program that ends on its own stores what the user entered, as the default button
    // "Ok & Bewaar" does; a store that fails was reported and keeps nothing of it.
    if (resultaat != QDialog::Accepted && sys::unattended() && isVisible()) {
        BewaarOpties();
    }
    // Runs on every close, so after Cancel or a failed store the widgets show Opties again and not
    // the discarded entries.
    OptiesNaarScherm();
    QDialog::done(resultaat);
}

void TDOpties::OKBtnClick() {
    // The options hold for this run; nothing is stored.
    SchermNaarOpties();
    // accept goes through done, which redisplays the values just applied.
    accept();
}

void TDOpties::BBewaarClick() {
    // A failed save was reported; the dialog stays open with the user's entries.
    if (BewaarOpties()) {
        accept();
    }
}

void TDOpties::CancelBtnClick() {
    // reject goes through done, which puts Opties back on the widgets.
    reject();
}

void TDOpties::HelpBtnClick() {
    // Shows the help topic of the whole dialog.
    sys::help().showContext(HelpContext);
}

void TDOpties::BInitFeestdagenClick() {
    // Takes only the holiday boxes into Opties and leaves its other fields as they were. It then
    // refills the holidays and calls KalenderFeestdagenBijwerken when that is set.
    FeestdagenMaskerUitScherm(Opties.DefaultFeestdagen);
    VulFeestdagen(CDU ? CDU->Werkjaar : Feestdagjaar);
    if (KalenderFeestdagenBijwerken) {
        KalenderFeestdagenBijwerken();
    }
}

#pragma once

#include "core/basis/HoofdvensterKoppeling.h"
#include "core/gegevens/WerknemerJaar.h"
#include "ui/FormWizard.h"
#include "widgets/DBNavigator.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QUrl;
class QToolButton;
class TCCU;
class TDBDateTimePicker;

namespace widgets {
class DBComboBox;
class DBGrid;
class DBLineEdit;
class DBRadioGroup;
class DataSource;
} // namespace widgets

// What the day administration asks of the year calendar: repaint its cells, take the
// employee, preselect a day and show itself. A calendar made with the main window as its owner
// links itself to that window; without one the day administration prepares the year and opens
// nothing.
class TKalenderKoppeling {
public:
    virtual ~TKalenderKoppeling() = default;
    virtual void ToonAlleDagen() = 0;
    virtual void ToonDagCel(int dag, int maand) = 0;
    // KalenderNaam, the calendar's caption, and whether childbirth may be registered.
    virtual void ZetWerknemer(const QString& naam, const QString& titel, bool bevalling) = 0;
    virtual void SelecteerDag(int dag, int maand) = 0;
    virtual void ToonModaal() = 0;
    // The calendar's own year: the day administration loads the employee's year into it.
    virtual TWerknemerJaar& Jaar() = 0;
};

// The main window: the current employee of the data module's employee tree with the records
// nested in it on five pages, the navigator that moves, posts and applies, the day
// administration and the main menu. Every control is bound to the data module's data sets;
// the window keeps no employee data of its own. Closing it ends the program.
class TFWerknemer : public QMainWindow, public THoofdvensterKoppeling {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1000;

    explicit TFWerknemer(QWidget* parent = nullptr);
    ~TFWerknemer() override;

    // Binds the controls to the data module's data sets; after the data module was made
    // (the window is made first). A data set the rights removed leaves its controls empty.
    void KoppelGegevens();
    // Lets the menu items that run a command unit's action follow it; after the command unit
    // was made.
    void KoppelActies(TCCU& ccu);

    // ---- Operations -------------------------------------------------------------------
    void FormHelp(int context);
    void PrintForm();
    bool DBNWerknemerBeforeAction(widgets::DBNavigator::Button knop);
    void DBNWerknemerClick(widgets::DBNavigator::Button knop);
    void BDagenadministratieClick();
    void BereidDagenadministratie();
    // Whether the day administration has an employee to open; the button follows it.
    bool DagenadministratieMogelijk() const;
    void WerkOpdrachtenBij();
    void DBGAanstellingsgegevensDblClick();
    void Aanstellingsrecordtoevoegen1Click();
    void Aanstellingsrecordverwijderen1Click();
    void BBewerkClick();
    void BCaoClick();
    // Before the page of PCAanstellingen changes: checks the page being left.
    void PCAanstellingenChanging(QWidget* verlaten);
    void TSAanstellingenExit();
    void TSCAOExit();
    void BBerekenClick();
    void MIBewerkCAOClick();
    void MIInsertCAOClick();
    void MICAOToewijzen1Click();
    void MICAOVerwijder1Click();
    void MICAOVoegToeAlleClick();
    void MICAOVerwijderALLEClick();
    void MIVerwijderCAOClick();
    void BOptiesClick();
    void Opties2Click();

    // Main menu.
    void MINieuwleegdatabestand1Click();
    void MIVerlofregelingenAssistent1Click();
    void ExporteerCAOverlofregeling1Click();
    void ImporteerCAOverlofregeling1Click();
    void MIJaarkeuzeClick();
    void MIRapportgeneratorClick();
    void MIInroosteringClick();
    void MIBeschikbaarheidClick();
    void BRapportCaoClick();
    // Shows the report pop-up below a report button; its items run that button's commands.
    void B_RapportClick(QPushButton* knop);
    void MIAfsluitenClick();
    void MIZoekenClick();
    void MIWerknemerSelectieClick();
    void MISorterenopafdelingClick(QAction* item);
    void Inhoud1Click();
    void MIHulpperEmail1Click();
    void MINaarWWWClick();

    // ---- THoofdvensterKoppeling -------------------------------------------------------
    QStringList Afdelingslijst() const override;
    void VoegAfdelingToe(const QString& afdeling) override;
    void ZetRecordnummer(const QString& tekst) override;
    void WisStatuspanelen() override;
    void Verberg(const QString& component) override;
    void VerwijderTabblad(const QString& tabblad) override;
    void ZetAlleenLezenKleur(const QString& component) override;
    void VerwijderDubbelklik(const QString& component) override;
    void Sorteer(const QString& sorteeritem) override;
    void ZetTitel(const QString& titel) override;
    void ZetLabeltekst(const QString& label, const QString& tekst) override;
    void WerknemersOpgeslagen() override;
    void GegevensHeropend() override;

    // ---- Data sources (one per data set of the data module) ---------------------------
    widgets::DataSource* DSWerknemer;
    widgets::DataSource* DSAanstellingen;
    widgets::DataSource* DSVerlof;
    widgets::DataSource* DSCaoLijst;
    widgets::DataSource* DSNAW;
    widgets::DataSource* DSZiek;

    // ---- Main menu --------------------------------------------------------------------
    QMenu* Bestand;
    QAction* MINieuwleegdatabestand1;
    QAction* MIJaarkeuze;
    QAction* MIOpties;
    QAction* ImporteerCAOverlofregeling1;
    QAction* ExporteerCAOverlofregeling1;
    QAction* Backupmaken1;
    QAction* Backupterugzetten1;
    QAction* ValideerRepareer1;
    QAction* Kengetallen1;
    QAction* MIJaarovergang;
    QAction* MIAfsluiten;
    QMenu* MIBewerken;
    QAction* Zoeken1;
    QAction* MIVerlofregelingenAssistent1;
    QMenu* MIRapporten1;
    QAction* MIRapportgenerator;
    QAction* MIScheid6;
    QAction* MIInroostering;
    QAction* MIBeschikbaarheid;
    QAction* Verlofkaarten1;
    QAction* MIVerlof;
    QAction* MIZiektegegevens;
    QAction* MIAanstellingen;
    QAction* MICaogegevens;
    QMenu* MISelectie;
    QAction* MIZoeken;
    QAction* MIWerknemerSelectie;
    QMenu* MISorteren;
    QActionGroup* Sorteergroep;
    QAction* MISorterenopnaam;
    QAction* MISorterenopafdeling;
    QAction* MISorterenOpLabel;
    QAction* MISorterenOpSofinummer;
    QAction* MISorterenopGeboortedatum;
    QAction* MISorterenopGeslacht;
    QMenu* Help1;
    QAction* Inhoud1;
    QAction* Index1;
    QAction* Rondleiding1;
    QAction* Hoekanik1;
    QAction* MIHulpperEmail1;
    QAction* MINaarWWW;
    QAction* Over1;

    // Pop-up menu of the report buttons.
    QMenu* PMRapportSelectie;
    QAction* MIDezewerknemer1;
    QAction* MIAllewerknemers1;
    QAction* MIPerdatum1;

    // Pop-up menu of the appointments page.
    QMenu* PMAanstellingen;
    QAction* Aanstellingsrecordtoevoegen1;
    QAction* Aanstellingsgegevensbewerken1;
    QAction* Aanstellingsrecordverwijderen1;

    // Pop-up menu of the leave-arrangement page.
    QMenu* PMCaoLijst;
    QAction* MIBewerkCAO;
    QAction* MIInsertCAO;
    QAction* MICAOToewijzen1;
    QAction* MICAOVerwijder1;
    QAction* MICAOVoegToeAlle;
    QAction* MICAOVerwijderALLE;
    QAction* MIVerwijderCAO;

    // ---- Navigator panel --------------------------------------------------------------
    QFrame* Pdbnavigator;
    widgets::DBNavigator* DBNWerknemer;
    QToolButton* SBZoeken;
    QToolButton* sbRapGen;
    QToolButton* sbPrint;
    QPushButton* BHelp;
    QLabel* LLabel;
    widgets::DBLineEdit* DBELabel;

    // ---- Basic data -------------------------------------------------------------------
    QFrame* Panel4;
    QLabel* LNaam;
    widgets::DBLineEdit* ENaam;
    QLabel* LVoornaam;
    widgets::DBLineEdit* DBEVoornaam;
    QLabel* LSofinummer;
    widgets::DBLineEdit* ESofinummer;
    QLabel* LGeboortedatum;
    TDBDateTimePicker* EGeboortedatum;
    widgets::DBRadioGroup* DBRGGeslacht;
    QLabel* LAfdeling;
    widgets::DBComboBox* DBEAfdeling;
    QLabel* LIndienst;
    TDBDateTimePicker* DBDateTimePicker1;
    QLabel* LRecNo;
    QPushButton* BDagenadministratie;

    // ---- Pages ------------------------------------------------------------------------
    QTabWidget* PageControl1;
    QWidget* TSGegevens;
    QTabWidget* PCAanstellingen;

    QWidget* TSAanstellingen;
    QScrollArea* sbWerknemergegevens;
    QGroupBox* GBwerkperioden;
    widgets::DBGrid* DBGAanstellingsgegevens;
    QPushButton* BBewerk;
    QPushButton* BAanstellingsrapport;
    QPushButton* BOpties;
    QPushButton* BHelpAanstellingen;

    QWidget* TSNAW;
    widgets::DBLineEdit* DBEVoorletters;
    widgets::DBLineEdit* DBETitel;
    widgets::DBLineEdit* DBEAdres;
    widgets::DBLineEdit* DBEPostcode;
    widgets::DBLineEdit* DBEPlaats;
    widgets::DBLineEdit* DBETelefoon;
    widgets::DBLineEdit* DBEEmail;
    QPushButton* BNAWRapport;
    QPushButton* BhelpNAW;

    QWidget* TSVerlof;
    QLabel* LWet_tegoed;
    widgets::DBLineEdit* EWet_verloftegoed;
    QLabel* Ltegoedverlofuren;
    widgets::DBLineEdit* ETegoedverlofuren;
    QLabel* Luitbetaaldeverlofuren;
    widgets::DBLineEdit* EUitbetaaldverlof;
    QLabel* Lverloftoeslag;
    widgets::DBLineEdit* EVerloftoeslag;
    QLabel* LuitbetaaldeATV;
    widgets::DBLineEdit* EUitbetaaldeATV;
    widgets::DBRadioGroup* RGFlexVerlof;
    QPushButton* BBereken;
    QPushButton* BVerlofRapport;
    QPushButton* BhelpVerlof;

    QWidget* TSCAO;
    widgets::DBGrid* DBGCao;
    QPushButton* BCao;
    QPushButton* BRapportCao;
    QPushButton* bhelpCAO;

    QWidget* TSZiektegegevens;
    QLabel* LZiekte1jan;
    widgets::DBLineEdit* EZiektedagen1jan;
    QPushButton* BZiekteRapport;
    QPushButton* BVerlofbijziekte;
    QPushButton* Opties2;
    QPushButton* bhelpZiekte;

    // ---- Status bar -------------------------------------------------------------------
    std::array<QLabel*, 2> StatusBar1{};

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // The working year of the current employee: what the status bar, the checks and the leave
    // computation work on. Its bounds follow the program's working year of the data module.
    TWerknemerJaar& Jaar();

    // The year calendar the day administration fills and shows (not owned): a calendar links
    // itself when it is made with this window as its owner and unlinks when it goes.
    void KoppelKalender(TKalenderKoppeling* kalender) { kalender_ = kalender; }
    void OntkoppelKalender(const TKalenderKoppeling* kalender) {
        if (kalender_ == kalender) {
            kalender_ = nullptr;
        }
    }

private:
    void MaakMenu();
    void MaakPopupmenus();
    // The pop-up items follow the data sets and the user's rights.
    void WerkPopupsBij();
    // The leave-arrangement wizard prepared as an item of PMCaoLijst asks; `metKeuze`
    // presets the arrangement of the selected assignment.
    void OpenCaoAssistent(WizardVoorinstelling voorinstelling, bool metKeuze);
    void FocusVeranderd(QWidget* oud, QWidget* nieuw);
    void MaakNavigatorpaneel();
    void MaakBasisgegevens();
    void MaakPaginas();
    QWidget* MaakAanstellingenpagina();
    QWidget* MaakNAWpagina();
    QWidget* MaakVerlofpagina();
    QWidget* MaakCAOpagina();
    QWidget* MaakZiektepagina();
    QPushButton* HelpKnop(const char* naam, QWidget* ouder, int context);
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();

    bool dubbelklikAanstellingen_ = true;
    QWidget* huidigePagina_ = nullptr;   // the page of PCAanstellingen shown last
    QPushButton* rapportKnop_ = nullptr; // the report button whose pop-up was shown last
    bool gesloten_ = false;
    // The program's working year for the current employee; the calendar has a year of its own.
    std::unique_ptr<TWerknemerJaar> jaar_;
    TKalenderKoppeling* kalender_ = nullptr;
};

// The main window; made first at start-up, null before and after. Not owned.
inline TFWerknemer* FWerknemer = nullptr;

// The maker's web page and support mail address.
QString WebadresMaker();
QString SupportadresMaker();
// The mail of "Hulp per E-mail ": the support address with the subject of a question.
QUrl MailadresHulp();
// Whether the logged-on user may make a new database file (the database administrator).
bool MagNieuwLeegDatabestand();

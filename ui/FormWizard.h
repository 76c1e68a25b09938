#pragma once

#include "core/cao/CaoScherm.h"
#include "core/cao/WizardRoute.h"
#include "data/Types.h"
#include "widgets/DateEdit.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTreeWidget;
class QWidget;
class TRadioGroep;

namespace widgets {
class TypedEdit;
} // namespace widgets
struct CaoVeldregel;

// Gives a typed edit the value type, range, mask and length that the rule of its column
// describes: the same rule the import of an exchange file checks against.
void ZetVeldregel(widgets::TypedEdit& edit, const CaoVeldregel& regel);

// A date picker of the wizard: it always holds a date in the range of the arrangement's date
// columns, starting with today's. Text that is emptied or holds a date outside that range
// gives way to the last date it held when the picker is left.
class TDatumKiezer : public widgets::DateEdit {
    Q_OBJECT
public:
    explicit TDatumKiezer(QWidget* parent = nullptr);
    // The date it holds (a day serial), never 0.
    double datum() const { return laatste_; }
    void zetDatum(double datum);

protected:
    void change() override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double laatste_;
};

// How the main window opens the wizard: which choice the first page has ready, the
// arrangement chosen on the second page and the employees selected on the assignment page.
struct WizardVoorinstelling {
    wizard::Groep groep = wizard::Groep::CaoBewerken;
    int item = 0;
    std::optional<std::int32_t> caoNummer;  // the arrangement to choose; none: no choice
    std::int32_t voorselectieWerknemer = 0; // an employee, -9999 for all, 0 for none
};

// The leave-arrangement wizard: create, change, delete, view and print arrangements, assign
// them to employees or take them away, check assignments, export and import exchange files.
// It works on the central data module's arrangements and employee tree; the route through
// its pages, the mapping of the controls to the columns and the saving live in the core.
class TFWizardForm : public QDialog {
    Q_OBJECT
public:
    explicit TFWizardForm(QWidget* parent = nullptr);
    ~TFWizardForm() override;

    void ZetVoorinstelling(const WizardVoorinstelling& voorinstelling);

    // ---- Handlers ------------------------------------------------------------------------
    void BVolgendeClick();
    void BVorigeClick();
    void BhelpClick();
    void RBCaobewerkenClick();
    void EUniekeNaamChange();
    void CBLeeftijdsverhogingClick();
    void CBVerlofperiodeAfrondingClick();
    void CBVerlofafrondingClick();
    void CBVerlofZiekteClick();
    void CBATVClick();
    void CBATVperiodeAfrClick();
    void CBATVrechtAfrClick();
    void BSaveClick();
    void BExportClick();
    void BImporteerCaoClick();
    void BDezeCaoAfdrukkenClick();
    void BAlleCaoClick();
    void BCaoToekenningenClick();
    void BCaoVerwijderenClick();
    void BSelecteerAlleClick();
    void BOpnieuwClick();
    void BToekennenClick();
    void BControlerenClick();

    // The pages' controls as one record, and back.
    CaoSchermWaarden SchermWaarden() const;
    void ToonSchermWaarden(const CaoSchermWaarden& waarden);

    // ---- State ---------------------------------------------------------------------------
    int Keuze = wizard::GeenKeuze;
    std::int32_t VoorselectieWerknemer = 0;
    bool Opgeslagen = false;
    bool NaamGewijzigd = false;
    int AantalFouten = 0;

    // ---- Components ----------------------------------------------------------------------
    QScrollArea* Panel1;
    QStackedWidget* PC;
    std::array<QWidget*, wizard::AantalPaginas> Paginas{};
    QWidget* Panel2;
    QLabel* LCaonaam;
    QPushButton* BVolgende;
    QPushButton* BVorige;
    QPushButton* Bhelp;
    QPushButton* BDummyNext;
    QPushButton* BDummyOk;
    QPushButton* BDummyRetry;

    QLabel* Label23;
    QGroupBox* GroupBox3;
    QRadioButton* RBCaobewerken;
    TRadioGroep* RGCaobewerken;
    QRadioButton* RBToekenningenbewerken;
    TRadioGroep* RGToekenningenbewerken;
    QRadioButton* RBExImport;
    TRadioGroep* RGExImport;

    QLabel* LWelke;
    QComboBox* DBCBKiesCao;
    QLabel* LNaam;
    widgets::TypedEdit* EUniekeNaam;

    TDatumKiezer* DTPBegindatum;
    TDatumKiezer* DTPEinddatum;

    widgets::TypedEdit* EUren;
    widgets::TypedEdit* EDagen;
    widgets::TypedEdit* EWetVerlofuren;
    widgets::TypedEdit* EBasisVerlofuren;

    QCheckBox* CBLeeftijdsverhoging;
    QGroupBox* GBLeeftijdsverhoging;
    TRadioGroep* RBGeldigheidLeeftijdstoeslag;
    TDatumKiezer* DPIndienstvoor;
    std::array<widgets::TypedEdit*, 11> Evan{};
    std::array<widgets::TypedEdit*, 11> Etot{};
    std::array<widgets::TypedEdit*, 11> Everhoging{};

    QCheckBox* CBVerlofperiodeAfronding;
    TRadioGroep* RGperiodeAfrVerlof;
    QCheckBox* CBVerlofafronding;
    std::array<QGroupBox*, 2> GBafrVerlofresultaat{};
    std::array<TRadioGroep*, 2> RGsoortafronding{};
    std::array<widgets::TypedEdit*, 2> Eopuren{};
    std::array<widgets::TypedEdit*, 2> Ewtvan{};
    std::array<widgets::TypedEdit*, 2> Ewttot{};

    QCheckBox* CBVerlofZiekte;
    QWidget* PZiekteVerlof;
    std::array<widgets::TypedEdit*, 5> ETverlofaftrek{};
    std::array<TRadioGroep*, 5> RGSoortVerlofaftrek{};

    QCheckBox* CBATV;
    QLabel* LbasisurenATV;
    widgets::TypedEdit* EbasisurenATV;
    QCheckBox* CBATVperiodeAfr;
    QCheckBox* CBATVrechtAfr;
    TRadioGroep* RGperiodeAfrATV;
    std::array<QGroupBox*, 2> GBATVAfr{};
    std::array<TRadioGroep*, 2> RGsoortafrondingATV{};
    std::array<widgets::TypedEdit*, 2> EopurenATV{};
    std::array<widgets::TypedEdit*, 2> EwtvanATV{};
    std::array<widgets::TypedEdit*, 2> EwttotATV{};

    QPushButton* BExport;
    QPushButton* BSave;
    QPushButton* BImporteerCao;

    QPushButton* BDezeCaoAfdrukken;
    QPushButton* BAlleCao;
    QPushButton* BCaoToekenningen;
    QPushButton* BCaoVerwijderen;

    QLabel* LCaoToekennen;
    QPushButton* BSelecteerAlle;
    QPushButton* BOpnieuw;
    QTreeWidget* lvToekennen;
    QPushButton* BControleren;
    QPushButton* BToekennen;

protected:
    void done(int result) override;

private:
    // On a termination signal: what "Opslaan" would store, when the save page is reached.
    void BewaarBijSignaal();

    void MaakPaginas();
    QWidget* MaakWat();
    QWidget* MaakWelke();
    QWidget* MaakNaam();
    QWidget* MaakGeldigheid();
    QWidget* MaakFulltime();
    QWidget* MaakLeeftijd();
    QWidget* MaakVerlofAfronding();
    QWidget* MaakVerlofZiekte();
    QWidget* MaakATV();
    QWidget* MaakOpslaan();
    QWidget* MaakBekijken();
    QWidget* MaakToekennen();

    void ZetBeginstand();
    void ZetKeuze(int keuze);
    void GaNaarPagina(int pagina);
    void NaPaginawissel();
    void ZetKlaar(bool klaar);
    void VulKiesCao();
    bool KiesCaoGekozen() const;
    void CaoNaarScherm();
    void VulWerknemerlijst();
    std::vector<std::int32_t> GeselecteerdeWerknemers() const;
    bool NaamIsUniek(const QString& naam, std::optional<std::int32_t> eigen) const;
    void ZetRechten();
    void DrukAf(int rapportsoort, bool alleenDeze);
    void GeefWerknemersVrij();

    data::Value beginWerknemer_; // the employee the wizard opened on
    bool klaar_ = false;
    // The arrangement as it was chosen or last stored; none for one not stored yet.
    std::optional<CaoSchermWaarden> bewaard_;
    bool controlsUit_ = false;
};

// The wizard as the main window opens it: made, prepared, shown modally and freed.
void ToonVerlofregelingenAssistent(QWidget* parent, const WizardVoorinstelling& voorinstelling);

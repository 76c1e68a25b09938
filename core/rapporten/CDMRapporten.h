#pragma once

#include "core/berekening/BerekenWerknemer.h"
#include "core/gegevens/Databronnen.h"
#include "core/gegevens/WerknemerJaar.h"
#include "data/DataSet.h"
#include "report/DataSource.h"
#include "report/Report.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

// The reports data module: the report component, the sources the templates
// walk, and cursors of its own on the central data module's cached data (the
// same rows and pending changes, with their own current row, filter and
// order), so a report walks all employees without moving the main window's
// current employee. While a report runs the employee data access points here
// (KiesDatabron(2)). The value handlers of the report kinds are its methods.

// How times in report values are written ("hh:MM" while a report runs, "h:MM"
// during a leave card): h or hh hours, m/mm/M/MM minutes, s/ss seconds.
inline QString LangeTijdnotatie = QStringLiteral("hh:mm:ss");
// A time of day (fraction of a day) in that notation.
QString LangeTijdTekst(double tijd);

// The three choices of the main window's flex-hour radio group, by their index.
QString FlexVerlofKeuzeTekst(int index);

// One employee's sickness and pregnancy/childbirth leave figures over the
// report period (hours as doubles).
struct TZiektecijfers {
    std::int32_t DagenMetWerktijd = 0;
    double UrenMetWerktijd = 0.0;
    std::int32_t Ziektedagen = 0;
    std::int32_t ZiektedagenWerkweek = 0;
    std::int32_t PartieleZiektedagen = 0;
    std::int32_t ZiektedagenMetWerktijd = 0;
    double Verzuimuren = 0.0;
    std::int32_t Ziekmeldingen = 0;
    std::int32_t LangsteZiekte = 0;
    std::int32_t BZDagen = 0;
    std::int32_t BZDagenWerkweek = 0;
    double BZUren = 0.0;
    std::int32_t PartieleBZDagen = 0;
    std::int32_t BZDagenMetWerktijd = 0;
};

// The sums over the employees of one report; LangsteZiekte is the maximum.
struct TZiektetotalen : TZiektecijfers {
    std::int32_t WerknemersMetZiekte = 0;
    std::int32_t WerknemersMetBZ = 0;
};

// Leave taken, in fractions of a day: in the report period and in the whole year.
struct TVerlofSpecificatie {
    double PeriodeVerlof = 0.0;
    double PeriodeBijzVerlof = 0.0;
    double PeriodeATV = 0.0;
    double JaarOpgenomenVerlof = 0.0;
    double JaarOpgenomenBijzVerlof = 0.0;
    double JaarOpgenomenATV = 0.0;
    double JaarOpgenomenVerlofVoor1Juli = 0.0; // the part of JaarOpgenomenVerlof before 1 July
};

// The eight entitlement fields summed over the employees of a leave overview.
struct TOverzichtstotalen {
    std::int32_t GewerkteDagen = 0;
    std::int32_t GewerkteMinuten = 0;
    std::int32_t Flexminuten = 0;
    std::int32_t Werkminuten = 0;
    std::int32_t Contractminuten = 0;
    std::int32_t WettelijkVerlofMinuten = 0;
    std::int32_t BovenwettelijkVerlofMinuten = 0;
    std::int32_t ATVMinuten = 0;
};

// Cancelling a report run: thrown out of the preparation by the progress step.
struct TRapportAfgebroken {};

// A data set as the report engine walks it; the data set may be renewed (or
// absent: then it has no rows).
class TRapportDataSet final : public report::DataSetAdapter {
public:
    explicit TRapportDataSet(const std::unique_ptr<data::DataSet>& dataSet)
        : dataSet_(dataSet) {}
    void moveFirst() override;
    void moveNext() override;
    bool atEnd() const override;
    std::optional<QVariant> fieldValue(const QString& name) const override;

private:
    bool open() const { return dataSet_ && dataSet_->isActive(); }
    const std::unique_ptr<data::DataSet>& dataSet_;
};

class TDMRapporten {
public:
    // Applies the working year (which links the data sets when logged in) and
    // offers the module's data sets to the employee data access.
    TDMRapporten();
    ~TDMRapporten();
    TDMRapporten(const TDMRapporten&) = delete;
    TDMRapporten& operator=(const TDMRapporten&) = delete;

    // Renews the module's data sets as cursors on the central module's sets;
    // a set the access rights removed stays absent (null).
    void KoppelDatasets();
    // The period and options of the report about to run.
    void BereidRapportVoor(bool enkeleWerknemer, std::int32_t selectieoptie, double rapportdatum,
                           double eerste, double laatste);
    // What the arrangement report (kind 9) lists: every arrangement, or only the
    // central module's current one (the module's own cursor is moved onto it).
    void ZetCaoBereik(bool alleenHuidige);
    // The data sets in the order KiesDatabron(2) expects them.
    TDatabronnen Databronnen() const;

    // ---- Value handlers, one per report kind ------------------------------------------
    void VerlofWaarde(const QString& naam, QVariant& waarde);
    void VerlofkaartWaarde(const QString& naam, QVariant& waarde);
    void VerlofoverzichtWaarde(const QString& naam, QVariant& waarde);
    void InroosteringWaarde(const QString& naam, QVariant& waarde);
    void OproepbaarheidWaarde(const QString& naam, QVariant& waarde);
    void FlexurenWaarde(const QString& naam, QVariant& waarde);
    void FlexTotalenWaarde(const QString& naam, QVariant& waarde);
    void ZiekteWaarde(const QString& naam, QVariant& waarde);
    void VerlofBijZiekteWaarde(const QString& naam, QVariant& waarde);

    // Answers what every template may show in its page header: "VKOPWERKNEMER",
    // the employee the report is at (before the first employee is reached: the
    // first one, unless employees may be passed by). False for any other name.
    bool KopWaarde(const QString& naam, QVariant& waarde) const;

private:
    // VerlofWaarde for a name already in upper case.
    void VerlofWaardeVan(const QString& n, QVariant& waarde);

public:
    // ---- Helpers of the value handlers ------------------------------------------------
    void WisVerlofTotalen();
    void WisFlexTotalen();
    void WisZiektetotalen();
    void VulVerlofSpecificatie(int wijze, TVerlofSpecificatie& S, bool metZiekmeldingen);
    void VerdeelKolom(int n, int k);
    void VerlofSamenvatting();
    void BereidOproepbaarheidVoor();
    // The current employee's figures over the period (Jaar holds the employee's year).
    void Ziektecijfers(TZiektecijfers& cijfers);
    void ZiekteSamenvatting();
    // The availability mark of the current employee on HuidigeDatum.
    QString Oproepbaarheid() const;

    // ---- Data sets (null until linked, or when the rights removed them) ---------------
    std::unique_ptr<data::DataSet> TbWerknemer;
    std::unique_ptr<data::DataSet> TbAanstellingen;
    std::unique_ptr<data::DataSet> TbVerlof;
    std::unique_ptr<data::DataSet> TbCaoLijst;
    std::unique_ptr<data::DataSet> TbNAW;
    std::unique_ptr<data::DataSet> TbZiek;
    std::unique_ptr<data::DataSet> TbCao;
    std::unique_ptr<data::DataSet> TbDag;

private:
    // What the report sources walk (before the sources, which refer to them).
    TRapportDataSet werknemer_{TbWerknemer}, naw_{TbNAW}, verlof_{TbVerlof}, caoLijst_{TbCaoLijst},
        aanstellingen_{TbAanstellingen}, ziek_{TbZiek}, cao_{TbCao}, dag_{TbDag};

public:
    report::Report frReport1;
    report::DataSetSource frDSWerknemer;
    report::DataSetSource frDSNAW;
    report::DataSetSource frDSVerlof;
    report::DataSetSource frDSCaolijst;
    report::DataSetSource frDSAanstellingen;
    report::DataSetSource frDSZiek;
    report::DataSetSource frDSCao; // the leave-arrangement wizard sets its range
    report::DataSetSource frDBDag;
    report::UserSource frDSCrossRow;
    report::UserSource frDSCrossColumn;
    report::UserSource frDSKalenderdagen;

    // ---- The running report -------------------------------------------------------------
    // The year the report works in, loaded per employee as the report reaches them; the runner
    // makes it anew for every run, in the program's working year.
    std::unique_ptr<TWerknemerJaar> Jaar = std::make_unique<TWerknemerJaar>();
    std::int32_t Rapportsoort = -1;
    bool EnkeleWerknemer = false;
    std::int32_t Selectieoptie = -1;
    double Rapportdatum = 0.0;
    std::int32_t EersteDag = 0;
    std::int32_t LaatsteDag = 0;
    std::int32_t HuidigeDag = 0;
    double HuidigeDatum = 0.0;
    std::int32_t KruisRij = 0;
    std::int32_t KruisKolom = 0;
    std::int32_t AantalKruisRijen = 13;
    std::int32_t AantalKruisKolommen = 31;
    QStringList UitvoerRegels;
    QStringList DetailRegels;
    TOverzichtstotalen Overzichtstotalen;
    TZiektecijfers Werknemercijfers; // the employee the report reached last
    TZiektetotalen Ziektetotalen;    // zeroed by the runner before kinds 5 and 8

    // Leave card and overview.
    std::int32_t RapportWerknemer = 0;
    std::uint16_t Grondslag = 0;
    std::int16_t Berekeningswijze = 0;
    std::int16_t TweedeKeuze = 0;
    TVerlofrechtRecord Verlofrecht;
    double WettelijkTegoed = 0.0; // hours: WET_VERLOFTEGOED of the employee's leave row
    bool ToonATV = false;
    TEersteZiektedagen Ziektestarts{-1, -1, -1, -1, -1};
    double MaandVerlof = 0.0, MaandATV = 0.0, MaandBijzVerlof = 0.0;
    double KaartVerlof = 0.0, KaartATV = 0.0, KaartBijzVerlof = 0.0;
    double KaartVerlofVoor1Juli = 0.0; // the part of KaartVerlof in the months before July
    double WeekContracturen = 0.0, WeekFlexuren = 0.0;
    double OpgenomenVerlof = 0.0, OpgenomenBijzVerlof = 0.0, OpgenomenATV = 0.0;
    double RestVerlof = 0.0, RestATV = 0.0;

    // Day roster, availability and flex hours.
    double DagNettoWerktijd = 0.0;
    double TotaleWerktijd = 0.0;
    std::int32_t Aanstellingsindex = 0;
    std::int32_t Roosterduur = 0;
    double AanstellingContracturen = 0.0, AanstellingFlexuren = 0.0;
    bool RoosterperiodeInJaar = false, WeekInJaar = false;
    double SpanneBegin = 0.0, SpanneEind = 0.0, SpanneUren = 0.0, DagNettoUren = 0.0;
    double WeekWerkuren = 0.0, WeekNettoUren = 0.0;
    double RoosterWerkuren = 0.0, RoosterNettoUren = 0.0;
    double TotContracturen = 0.0, TotFlexuren = 0.0, TotDagUren = 0.0, TotWeekUren = 0.0,
           TotRoosterUren = 0.0;
    double FlexPeriode = 0.0, FlexJaarAlle = 0.0, FlexPeriodeAlle = 0.0;

    // The employees of this run whose entitlement could not be wholly calculated, each once
    // as "name: why"; their figures show what could be counted. The runner tells them all
    // together when the report is made, not one message per employee.
    QStringList Berekeningsfouten;

    // Called whenever the report reaches another employee or day, with the
    // rows done and the rows in all; the runner shows progress here and may
    // cancel by throwing TRapportAfgebroken.
    std::function<void(int gedaan, int totaal)> Voortgang;

private:
    void WerknemerBereikt(bool eerste);
    void MeldVoortgang();
    QString DagTitel();
    QString DagMetFeestdag() const;
    double Datum(int dagnummer) const;
    // Notes a failed calculation of the current employee; nothing when `reden` is empty.
    void NoteerBerekeningsfout(const QString& reden);
    // Employees whose figures already went into the run's sums: a template that
    // asks a value twice, or a band repeated on a new page, counts them once.
    std::set<std::int32_t> verlofGeteld_, ziekteGeteld_, flexGeteld_, foutGenoteerd_;
    bool werknemerBereikt_ = false;
};

// The module; made at start-up after the options, null before.
inline std::unique_ptr<TDMRapporten> DMRapporten;

#pragma once

#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "core/gegevens/WerknemerVelden.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// Leave and ATV entitlement of the current employee in the working year, and
// the small day and appointment helpers that the calendar, the day editor, the
// roster screens and the report values share.
//
// Amounts are whole minutes in 32-bit integers; hours per week of the
// arrangement and of the work periods are converted with the factor 60.
// "Round" takes halves to the even neighbour. The calculations read the
// employee's data through TVerlofrechtBron, so that the central data module
// and the reports module feed the same code.

// The result of one calculation. Zeroed before use.
struct TVerlofrechtRecord {
    std::int32_t GewerkteDagen = 0;   // days with net work or flex time
    std::int32_t GewerkteMinuten = 0; // net work plus net flex minutes of those days
    std::int32_t Flexminuten = 0;
    std::int32_t Werkminuten = 0;
    std::int32_t Contractminuten = 0; // weekly contract minutes x days / 7
    std::int32_t WettelijkVerlofMinuten = 0;
    std::int32_t BovenwettelijkVerlofMinuten = 0; // the age increment included
    std::int32_t ATVMinuten = 0;
    std::int32_t TotaalVerlofMinuten = 0; // after rounding, balances and sickness (final step)
    std::int32_t TotaalATVMinuten = 0;    // after rounding and paid-out ATV (final step)
    double Deeltijdfactor = 0.0;          // per period weighted by its share of the year
    double ZiekteaftrekMinuten = 0.0;     // deducted for the first days of sickness

    bool operator==(const TVerlofrechtRecord&) const = default;
};

// The calculation mode (Berekeningswijze), from VERLOF.GRONDSLAG or the main
// window's choice: 0 contract hours (flex hours paid out, not counted), 1 the
// same with the net flex minutes added to the leave total, 2 booked work plus
// flex hours, 3 booked hours less the sick hours (leave during sickness). Any
// other value gives the day and minute counts only.

// What the entitlement reads of the current employee, whichever data module
// holds the rows. The readers read the current row; ZoekCao moves the
// arrangement row, as positioning a data set does.
struct TVerlofrechtBron {
    std::int32_t Werknemernummer = 0; // the current employee
    TVeldLezer Werknemer;             // GEBOORTEDATUM, INDIENSTTREDING
    TVeldLezer Verlof;                // the employee's VERLOF row of the year
    TVeldLezer Cao;                   // the current arrangement row
    // Positions Cao on the arrangement with this number; false, without a
    // message and with the row unchanged, when there is none.
    std::function<bool(std::int32_t caoNummer)> ZoekCao;
    // Reads the employee's days of the year `jaartal` into a buffer of `jaar` (LaadJaarDagen):
    // into its JaarDagen when they do not hold the employee's working year.
    std::function<void(TWerknemerJaar& jaar, int jaartal, TJaarDagen& doel)> LaadJaarDagen;
    // The appointments whose last filled entry's weekly minutes choose the
    // rounding rule; none: those the year last read (its AanstellingTabel).
    const TAanstellingTabel* Aanstellingen = nullptr;
};

// The entitlement of the work periods P[1..n] in the year. Loads its JaarDagen
// first when they do not hold the employee's working year. With `afsluiten` the final step
// (SluitVerlofrechtAf) follows.
// Returns empty when every period was counted; otherwise the first reason why
// not, for the caller to show (once, interactively) or to list (a batch):
// - "Cao niet gevonden.": a period's arrangement is missing; that period is
//   left out and the others are counted;
// - "Cao bevat ongeldig aantal fulltime-uren.": an arrangement with 0
//   full-time hours ends the calculation there, without the final step.
// R holds what was counted either way. It shows no message itself.
[[nodiscard]] QString BerekenVerlofrecht(TWerknemerJaar& jaar, TVerlofrechtRecord& R,
                                         const TWerkperiodeTabel& P, int n, int wijze,
                                         bool afsluiten, const TVerlofrechtBron& bron);

// What the entitlement reads of the current employee of the data sets that
// KiesDatabron chose (Bron...): the readers follow the current rows, ZoekCao
// positions BronCao without a message and the days come from the day data.
TVerlofrechtBron VerlofrechtBron();

// The entitlement of the current employee of the chosen data sets, the call
// of the main window's "&Bereken" and of the report values: the work periods
// are those BouwWerkperioden built. Returns as above.
[[nodiscard]] QString BerekenVerlofrecht(TWerknemerJaar& jaar, TVerlofrechtRecord& R,
                                         const TWerkperiodeTabel& P, int n, int wijze,
                                         bool afsluiten);

// The entitlement of one period (the k-th of the year) from the current
// arrangement row and the days of the year's JaarDagen.
void BerekenPeriodeVerlofrecht(const TWerknemerJaar& jaar, int geboortejaar, const TWerkperiode& p,
                               int k, int wijze, bool laatste, TVerlofrechtRecord& Q,
                               const TVerlofrechtBron& bron);

// The final step: the arrangement's rounding of the totals, the balances of
// the VERLOF row, the sickness deduction and, in mode 1, the flex minutes.
void SluitVerlofrechtAf(const TWerknemerJaar& jaar, int wijze, TVerlofrechtRecord& R,
                        const TVerlofrechtBron& bron);

// Leave taken before 1 July is charged first to the statutory leave carried into the year
// (WET_VERLOFTEGOED), which the year's leave total does not hold; what that leave does not use
// by 1 July lapses. The part of the leave before 1 July the carried leave covers, in the unit
// of the arguments: the rest of a year is its total less the leave taken plus this part, and
// that is what the year transition carries over.
double GedektDoorMeegenomenVerlof(double meegenomen, double verlofVoor1Juli);

// Rounds a leave or ATV total by the arrangement's rules: the first rule
// whose window holds the weekly minutes is the only one tried.
void RondVerlofAf(std::int32_t& minuten, const TAfrondRegels& regels, std::int32_t weekminuten);
void RondATVAf(std::int32_t& minuten, const TAfrondRegels& regels, std::int32_t weekminuten);

// The day numbers of the first days of the first five sickness runs in the
// year's JaarDagen (-1 for none). A run that continues from the previous year
// (ZIEKTEDAGENTOT1JAN above 0) has no first day in this year.
using TEersteZiektedagen = std::array<std::int32_t, 5>;
void EersteZiektedagen(const TWerknemerJaar& jaar, TEersteZiektedagen& S,
                       std::int32_t ziektedagenTot1Jan);

// Over the day numbers eerste..laatste of the year's JaarDagen: the days with
// net work or flex time and their net work, flex and sick hours.
void GewerkteUrenReeks(const TWerknemerJaar& jaar, int eerste, int laatste, std::int32_t& dagen,
                       double& werkuren, double& flexuren, double& ziekteuren);
void NettoWerkurenReeks(const TWerknemerJaar& jaar, int eerste, int laatste, double& uren);

// Net worked time of one day (fractions of a day): work, overtime and flex
// less the absences booked in them; 0 without work, flex or overtime.
double NettoWerktijdDag(const TDagRecord& dag, double& nettoFlex);

// The span of the day's work and flex time, when the two adjoin.
void WerkEnFlexSpanne(const TDagRecord& dag, double& begin, double& eind);

// Reads GRONDSLAG: the first choice is the calculation mode, the second is
// read by no calculation. Both 0 when no bit is set; the later bit wins.
void DecodeerGrondslag(std::uint16_t bits, std::int16_t& eerste, std::int16_t& tweede);

// The first entry from `start` to `aantal` that covers the date (an entry
// whose end is not after its begin covers every date from its begin); 0 when
// none.
int PeriodeVanDatum(int start, const TAanstellingTabel& tabel, int aantal, double datum);

// 1..6: the last filled entry (contract plus flex minutes not 0) before an
// empty one.
int AantalGevuldeAanstellingen(const TAanstellingTabel& tabel);

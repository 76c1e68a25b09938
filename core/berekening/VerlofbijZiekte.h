#pragma once

#include "core/berekening/BerekenWerknemer.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

// Leave during long sickness (Dutch Civil Code, article 635 paragraph 3): an
// employee who does not work because of sickness earns statutory leave only
// over the last six months of the sickness, where runs less than a month
// apart count as one; an employee sick for part of the agreed hours earns a
// proportional part. For the current employee this finds the sickness runs of
// the working year and up to two later years, merges them, finds the periods
// in which leave lapses, recomputes the entitlement and writes the reasoning
// as lines of text.

// One sickness run.
struct TZiekteperiode {
    double Begin = 0.0;      // first sick day
    double Eind = 0.0;       // last sick day
    std::int32_t Dagen = 0;  // sick days (of a merged run: its parts' days, gaps not counted)
    double Ziekteuren = 0.0; // net sick hours
    double Werkuren = 0.0;   // net hours of the work and flex span on those days
    bool Partieel = false;   // of a lapse period: the run it was cut from was partly sickness

    bool operator==(const TZiekteperiode&) const = default;
};

// Runs, merged runs and lapse periods each fit in a table of 61, counted from 0.
inline constexpr int MaxZiekteperioden = 61;
using TZiekteperiodeTabel = std::array<TZiekteperiode, MaxZiekteperioden>;

// What the text reads beyond the entitlement's sources.
struct TVerlofBijZiekteBron {
    // Verlofrecht.Verlof reads the leave row that ZoekVerlofJaar positioned.
    TVerlofrechtBron Verlofrecht;
    // Positions the leave rows on the row of the employee and year; false when there is none.
    std::function<bool(std::int32_t werknemer, int jaar)> ZoekVerlofJaar;
    // The work periods of the year as it is set (BouwWerkperioden); 0 after a failure.
    std::function<std::int32_t(TWerknemerJaar& jaar, TWerkperiodeTabel& uit)> BouwWerkperioden;
    // Switches the working-year filter of the central module's leave rows.
    std::function<void(bool aan)> ZetVerlofFilter;
};

// Resets the unit's count of the sick days of the year being listed.
void ZetVerlofBijZiekteBegin();

// Appends the text to the list (which the caller owns and clears). Moves the
// year to each year it recomputes and restores it, also when the data layer fails.
// Returns why a recomputed entitlement could not be wholly calculated (the first
// reason, as BerekenVerlofrecht gives it); empty when it could.
[[nodiscard]] QString VerlofBijZiekteTekst(TWerknemerJaar& jaar, QStringList& regels,
                                           const TVerlofBijZiekteBron& bron);

// The sources over the data sets KiesDatabron chose. While other years are
// recomputed the year filter of the central module's leave rows is lifted, and
// so is that of the chosen leave rows when they are another module's, so that
// the row of any year of the employee can be found; both filters are put back
// as they were.
TVerlofBijZiekteBron VerlofBijZiekteBron();

// The text of the current employee of the chosen data sets (the report value's call).
[[nodiscard]] QString VerlofBijZiekteTekst(TWerknemerJaar& jaar, QStringList& regels);

// Loads the employee's days of the calendar year `jaartal` into the year's
// JaarDagenKlad and appends its runs to T from index c on, latest first; c is
// increased. The result is the number appended. When the table is full the
// older runs are left out and *vol becomes true.
int ZiekteperiodenVanJaar(TWerknemerJaar& jaar, int jaartal, int& c, TZiekteperiodeTabel& T,
                          const TVerlofrechtBron& bron, bool* vol = nullptr);

// Merges runs (latest first) that follow each other within one calendar month.
int VoegZiekteperiodenSamen(const TZiekteperiodeTabel& R, int n, TZiekteperiodeTabel& M);

// The parts of the runs that lie in the lapse window of their merged run
// (its begin up to six months before its end, less its days without sickness).
int BepaalVervalperioden(const TZiekteperiodeTabel& R, int n, const TZiekteperiodeTabel& M, int m,
                         TZiekteperiodeTabel& V);

// Clips every work period to the range; a period outside it becomes empty.
int KnipWerkperioden(const TZiekteperiode& bereik, TWerkperiodeTabel& P, int n);

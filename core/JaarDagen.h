#pragma once

#include "core/DagRecord.h"
#include "core/DagRijen.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The year buffer: the day records of one employee's working year, entry i
// for day number i (0 = 1 January). In a common year entry 365 is no day:
// nothing loads or saves it.
using TJaarDagen = std::array<TDagRecord, 366>;

inline TJaarDagen JaarDagen{};
// The year as it was last loaded or saved; only days that differ from it are written.
inline TJaarDagen JaarDagenOrigineel{};
// A second buffer: the calendar's undo copy, other years of the sickness calculation.
inline TJaarDagen JaarDagenReserve{};

// The employee and year loaded into JaarDagen last, as the rest of the program
// asks about them (the calendar sets the employee to -1 to force a reload).
inline std::int32_t GeladenWerknemernummer = 0;
inline std::int32_t GeladenJaar = 0;

// Whose rows JaarDagen holds, as only a load sets it. The save writes under
// this employee and only when this year is the working year, whatever the
// current employee is by then.
struct TJaarDagenHouder {
    std::int32_t Werknemernummer = 0;
    std::int32_t Jaar = 0;
};
inline TJaarDagenHouder JaarDagenHouder;

// The text for a save that finds no year of an employee loaded.
QString JaarDagenNietGeladenTekst();

// Reads every day of the year from the employee's rows of that year (any
// order; rows of other days or employees are passed by) into the target. When
// the target is JaarDagen it is also copied into JaarDagenOrigineel and the
// employee and year are recorded as loaded.
void LaadJaarDagen(std::int32_t werknemer, int jaar, TJaarDagen& doel,
                   std::span<const TDagRij> rijen);

// Reads the days of the working year from `eerste` to `laatste` (clamped to
// the year) from the (current) employee's rows into JaarDagen; the loaded copy
// is not touched.
void LaadDagReeks(std::int32_t werknemer, int eerste, int laatste, std::span<const TDagRij> rijen);

// True when the buffer holds this employee in the working year.
bool JaarDagenGeladen(std::int32_t huidigWerknemernummer);

// The times rule of the day record on one day of JaarDagen.
void ZetTijdsoortVlaggen(int dagnummer);

// Sets the weekend and holiday flags of those days of JaarDagen (clamped to
// the working year), after zeroing them when `nul` is true. The holiday table
// is rebuilt first so that the current selection applies.
void InitDagVlaggen(int eerste, int laatste, bool nul);
void InitJaarVlaggen();

// Applies the times rule to every day of the working year, then tells whether
// the buffer differs from its loaded copy.
bool JaarDagenGewijzigd();

// What one save writes: the row changes of the days that differ from the
// loaded copy, all with one stamp, and those days as they stand once the rows
// are stored (with the new stamps).
struct TJaarDagenOpslag {
    std::int32_t Werknemernummer = 0;
    double Tijdstempel = 0.0;
    std::vector<TDagRijWijziging> Wijzigingen;
    std::vector<std::pair<int, TDagRecord>> Dagen;
};

// The existing rows of one employee and date.
using TBestaandeDagRijen = std::function<std::vector<TDagRij>(std::int32_t, double)>;

// Prepares a save of the year buffer. Nothing when the buffer holds no
// employee's working year. JaarDagen itself is not changed, so a save that
// fails leaves the user's days exactly as they were.
std::optional<TJaarDagenOpslag> BewaarJaarDagenWijzigingen(double stempel,
                                                           const TBestaandeDagRijen& bestaand);

// After the changes were stored and committed: the new stamps into JaarDagen,
// and JaarDagen whole into JaarDagenOrigineel.
void BewaarJaarDagenGelukt(const TJaarDagenOpslag& opslag);

// ---- On the day data set of the central data module --------------------------------------

// Reads every day of the year for the employee into the target with one range
// lookup on the day data set; a day without rows (or every day, when there is
// no day data set) reads as empty apart from its weekend bit. When the target
// is JaarDagen it is also copied into JaarDagenOrigineel and the employee and
// year are recorded as loaded.
void LaadJaarDagen(std::int32_t werknemer, int jaar, TJaarDagen& doel);

// Reads the days `eerste` to `laatste` of the working year for the current
// employee (HuidigWerknemernummer) into the same entries of JaarDagen; the
// loaded copy is not touched.
void LaadDagReeks(int eerste, int laatste);

// Reads one day of the working year into DagKladRecord only (LeesDag).
void LaadDag(std::int32_t werknemer, int dagnummer);

// True when JaarDagen holds the current employee in the working year.
bool JaarDagenGeladen();

// How a save of the year buffer ended, for the calendar to act on.
enum class TBewaarUitkomst {
    // The changed days are stored and committed (or nothing had changed);
    // JaarDagenOrigineel equals JaarDagen with the new stamps.
    Opgeslagen,
    // Another user changed the same rows first: nothing was stored, the user
    // was told, and the year was loaded again with the other user's version.
    Herladen,
    // Nothing was stored and the user was told why; the day data set holds no
    // pending change and JaarDagen still holds the user's changes, so the save
    // can be tried again.
    Mislukt,
};

// Writes the days that differ from the loaded copy into the day rows, all with
// one server time stamp, and applies them inside the day transaction. Writes
// only under the employee and year that were loaded, and only while that year
// is the working year. Any failure rolls the day transaction back and cancels
// the cached day changes (the approval stamps of StempelDagen among them).
TBewaarUitkomst BewaarJaarDagen();

// The text for a save that finds no day data to write to.
QString GeenDagenadministratieTekst();

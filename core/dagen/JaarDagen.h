#pragma once

#include "core/gegevens/DagRecord.h"
#include "core/gegevens/DagRijen.h"
#include "core/gegevens/Opslaan.h"
#include "core/gegevens/WerknemerJaar.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The text for a save that finds no year of an employee loaded.
QString JaarDagenNietGeladenTekst();

// Reads every day of the year `jaartal` from the employee's rows of that year (any order; rows
// of other days or employees are passed by) into the target, and its last day into the year's
// DagKladRecord. When the target is the year's own JaarDagen it is also copied into
// JaarDagenOrigineel and the employee and year become its owner (JaarDagenHouder).
void LaadJaarDagen(TWerknemerJaar& jaar, std::int32_t werknemer, int jaartal, TJaarDagen& doel,
                   std::span<const TDagRij> rijen);

// Reads the days of the working year from `eerste` to `laatste` (clamped to
// the year) from the (current) employee's rows into JaarDagen; the loaded copy
// is not touched.
void LaadDagReeks(TWerknemerJaar& jaar, std::int32_t werknemer, int eerste, int laatste,
                  std::span<const TDagRij> rijen);

// True when the buffer holds this employee in the working year and was not marked
// Verlopen since it was loaded.
bool JaarDagenGeladen(const TWerknemerJaar& jaar, std::int32_t huidigWerknemernummer);

// The times rule of the day record on one day of JaarDagen.
void ZetTijdsoortVlaggen(TWerknemerJaar& jaar, int dagnummer);

// Sets the weekend and holiday flags of those days of JaarDagen (clamped to
// the working year), after zeroing them when `nul` is true. The holiday table
// is rebuilt first so that the current selection applies.
void InitDagVlaggen(TWerknemerJaar& jaar, int eerste, int laatste, bool nul);
void InitJaarVlaggen(TWerknemerJaar& jaar);

// Applies the times rule to every day of the working year, then tells whether
// the buffer differs from its loaded copy.
bool JaarDagenGewijzigd(TWerknemerJaar& jaar);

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

// The row changes that store the days of the year buffer that differ from its loaded copy, all
// with one stamp, appended to `wijzigingen`; with `dagen`, also those days as they stand once the
// rows are stored. False when the buffer holds no employee's working year. JaarDagen itself is
// not changed.
bool JaarDagenWijzigingen(TWerknemerJaar& jaar, double stempel, const TBestaandeDagRijen& bestaand,
                          std::vector<TDagRijWijziging>& wijzigingen,
                          std::vector<std::pair<int, TDagRecord>>* dagen);

// Prepares a save of the year buffer. Nothing when the buffer holds no
// employee's working year. JaarDagen itself is not changed, so a save that
// fails leaves the user's days exactly as they were.
std::optional<TJaarDagenOpslag> BewaarJaarDagenWijzigingen(TWerknemerJaar& jaar, double stempel,
                                                           const TBestaandeDagRijen& bestaand);

// After the changes were stored and committed: the new stamps into JaarDagen,
// and JaarDagen whole into JaarDagenOrigineel.
void BewaarJaarDagenGelukt(TWerknemerJaar& jaar, const TJaarDagenOpslag& opslag);

// ---- On the day data set of the central data module --------------------------------------

// Reads every day of the year for the employee into the target with one range
// lookup on the day data set; a day without rows (or every day, when there is
// no day data set) reads as empty apart from its weekend bit. When the target
// is JaarDagen it is also copied into JaarDagenOrigineel and the employee and
// year are recorded as loaded.
void LaadJaarDagen(TWerknemerJaar& jaar, std::int32_t werknemer, int jaartal, TJaarDagen& doel);

// Reads the days `eerste` to `laatste` of the working year for the current
// employee (HuidigWerknemernummer) into the same entries of JaarDagen; the
// loaded copy is not touched.
void LaadDagReeks(TWerknemerJaar& jaar, int eerste, int laatste);

// Reads one day of the working year into DagKladRecord only (LeesDag).
void LaadDag(TWerknemerJaar& jaar, std::int32_t werknemer, int dagnummer);

// True when JaarDagen holds the current employee in the working year.
bool JaarDagenGeladen(const TWerknemerJaar& jaar);

// Saves the year buffer through the save policy (Opslaan.h), whole: the days that
// differ from the loaded copy become day rows, all with one server time stamp fetched in the
// day transaction, and stamp and rows are committed together. Writes only under the
// employee and year of JaarDagenHouder, and only while that year is the working year.
// - Opgeslagen: stored; JaarDagenOrigineel equals JaarDagen with the new stamps.
// - Herladen: another user changed the same rows first; nothing was stored, the user was
//   told, and that employee's rows (only those) were read again into the day data set and
//   the year loaded again.
// - Mislukt: nothing was stored and the user was told why; the day data set holds no
//   pending change of this save and JaarDagen keeps the user's changes for a retry.
// Shows nothing: the message is in the result (a run over many employees lists it).
TOpslagResultaat BewaarJaarDagenZonderMelding(TWerknemerJaar& jaar);
// The same for one interactive save: the message is shown once.
TOpslagResultaat BewaarJaarDagen(TWerknemerJaar& jaar);

// The text for a save that finds no day data to write to.
QString GeenDagenadministratieTekst();

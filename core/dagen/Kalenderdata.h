#pragma once

#include <QString>

#include <cstdint>

namespace data {
class DataSet;
}
struct TWerknemerJaar;

// What the calendar and the day editor read of the central data module (the current
// employee and the day data set, each only while it is there) and the steering of the day
// data set that they ask for.

// The employee data set while it is open; null otherwise.
data::DataSet* KalenderWerknemers();
// The day data set while it exists and is open; null otherwise.
data::DataSet* KalenderDagen();
// A field of the current employee as text; empty without a current employee.
QString WerknemerVeld(const char* veld);
// WERKNEMERNUMMER of the current employee; 0 without one.
std::int32_t KalenderWerknemernummer();

// Narrows the day data set to the current employee's row of day `dagnummer` of the working
// year, as the day editor shows it; nothing without a day data set.
void ZetDagbereik(const TWerknemerJaar& jaar, int dagnummer);

// Whether a reload of the calendar would replace changes: day rows not yet saved, or (for a
// user who may change them) changed days in the year buffer.
bool KalenderHeeftWijzigingen(TWerknemerJaar& jaar, bool alleenLezen);

// Drops the day rows not yet saved and opens the day data set again, so that the next load
// of the year buffer reads what the database holds now.
void HerlaadDagrijen();

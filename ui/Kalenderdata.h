#pragma once

#include <QString>

#include <cstdint>

namespace data {
class DataSet;
}

// What the calendar and the day editor read of the central data module: the current
// employee, the day data set and the user's access. Kept in a unit of its own, apart from
// the appointment tables.

// The employee data set while it is open; null otherwise.
data::DataSet* KalenderWerknemers();
// The day data set while it exists and is open; null otherwise.
data::DataSet* KalenderDagen();
// A field of the current employee as text; empty without a current employee.
QString WerknemerVeld(const char* veld);
// WERKNEMERNUMMER of the current employee; 0 without one.
std::int32_t KalenderWerknemernummer();
// The user may only read day data.
bool KalenderAlleenLezen();
// The user's role.
QString KalenderRol();

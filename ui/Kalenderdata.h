#pragma once

#include <QString>

#include <cstdint>

namespace data {
class DataSet;
}

// What the calendar and the day editor read of the central data module: the current
// employee and the day data set, each only while it is there.

// The employee data set while it is open; null otherwise.
data::DataSet* KalenderWerknemers();
// The day data set while it exists and is open; null otherwise.
data::DataSet* KalenderDagen();
// A field of the current employee as text; empty without a current employee.
QString WerknemerVeld(const char* veld);
// WERKNEMERNUMMER of the current employee; 0 without one.
std::int32_t KalenderWerknemernummer();

#pragma once

#include <cstdint>

namespace data {
class DataSet;
}

// Reading the current employee's year for the day administration from the data module's
// data sets into the year buffer and the appointment table. To be replaced by the data
// layer's own readers once they are there.

// The employee's rows of the year in the day data set into JaarDagen (and its loaded copy).
// Leaves a range on the employee in force.
void LaadJaarDagenUit(data::DataSet& dag, std::int32_t werknemer, int jaar);

// The appointments of the (current employee's) appointment data set into
// JaarAanstellingTabel; the cursor stays where it was. Returns their number.
std::int32_t LaadJaarAanstellingenUit(data::DataSet& aanstellingen, int jaar);

// Empties the roster editor's last used roster.
void WisLaatsteRoosterbuffer();

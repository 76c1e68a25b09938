#pragma once

#include <cstdint>
#include <functional>

namespace data {
class DataSet;
}

// The data sets that the employee data access reads: the calculations, the
// report values and the calendar screens name no data set themselves but go
// through these references, so that the same code runs on the central data
// module and on the reports module.

// The eight data sets the employee data access reads, as one data module
// offers them; null where the access rights removed one.
struct TDatabronnen {
    data::DataSet* Werknemer = nullptr;     // employees; the current row is the current employee
    data::DataSet* Aanstellingen = nullptr; // the current employee's appointments
    data::DataSet* Verlof = nullptr;        // the current employee's leave rows
    data::DataSet* CaoLijst = nullptr;      // the leave arrangements assigned to the employee
    data::DataSet* NAW = nullptr;           // name and address
    data::DataSet* Ziek = nullptr;          // sickness and pregnancy dates
    data::DataSet* Cao = nullptr;           // all leave arrangements
    data::DataSet* Dag = nullptr;           // day rows
};

// The central data module's data sets (all null while it does not exist).
TDatabronnen CentraleDatabronnen();

// The reports module's data sets; the reports module sets this while it exists.
inline std::function<TDatabronnen()> RapportDatabronnen;

// The data source KiesDatabron chose last: 0 or 1 the central data module, 2
// the reports module.
inline std::uint8_t Databron = 0;

// 0 or 1: the references point at the central data module's data sets; 2: at
// the reports module's; any other value changes nothing. The references are
// looked up whenever they are used, so they never point at a data set that is
// gone.
void KiesDatabron(std::uint8_t bron);

// The references as KiesDatabron chose them (null when that module lacks the data set).
TDatabronnen Databronnen();
data::DataSet* BronWerknemer();
data::DataSet* BronAanstellingen();
data::DataSet* BronVerlof();
data::DataSet* BronCaoLijst();
data::DataSet* BronNAW();
data::DataSet* BronZiek();
data::DataSet* BronCao();
data::DataSet* BronDag();

// The field "Werknemernummer" of the current row of BronWerknemer; 0 when there is none.
std::int32_t HuidigWerknemernummer();

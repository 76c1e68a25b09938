#pragma once

#include <QString>

#include <cstdint>

namespace data {
class DataSet;
}

// The purge of old data: deletions in the caches of the central data module (the employee
// tree, the day data of the working year, the leave arrangements), which reach the database
// with the next save of each. The data sets are given, so the rules work on any set of them;
// a data set the user's role does not have is null and passed over.
struct TOpschoonData {
    data::DataSet* Werknemer = nullptr; // with the nested sets below
    data::DataSet* NAW = nullptr;
    data::DataSet* Verlof = nullptr;
    data::DataSet* Ziek = nullptr;
    data::DataSet* Aanstellingen = nullptr;
    data::DataSet* CaoLijst = nullptr;
    data::DataSet* Dag = nullptr; // the day rows of the working year
    data::DataSet* Cao = nullptr;
};

// The data sets of the central data module.
TOpschoonData CentraleOpschoonData();

// Why the purge cannot run on these data sets (a set it needs is missing), or empty.
// `metAanstellingen`, `metVerlof`, `metCao`: the purges that will run.
QString ControleerOpschoonData(const TOpschoonData& d, bool metAanstellingen, bool metVerlof,
                               bool metCao);

// Every row of one employee in the nested sets and the day data; the employee row stays.
void WisWerknemerGegevens(const TOpschoonData& d, std::int32_t werknemer);

// Appointments whose end lies before 1 January of `jaar` (an end equal to the begin is
// open-ended and stays); with `ookWerknemers` also every employee left without an appointment,
// with all its rows. The employee that was current stays current when it still exists.
void WisVerlopenAanstellingen(const TOpschoonData& d, int jaar, bool ookWerknemers);

// Leave rows of years before `jaar`, of every employee.
void WisOudVerlof(const TOpschoonData& d, int jaar);

// Day rows before 1 January of `jaar` in the day data.
void WisOudeDagen(const TOpschoonData& d, int jaar);

// Arrangements that ended before 1 January of `jaar` (open-ended ones stay), with their
// assignments at every employee.
void WisVerlopenCaos(const TOpschoonData& d, int jaar);
void WisCaoToekenningen(const TOpschoonData& d, std::int32_t caoNummer);

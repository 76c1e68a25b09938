#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace data {
class DataSet;
}
namespace fb {
class Transaction;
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

// Progress of a run over the employees: `n` employees of `totaal` done (0 before the first),
// `rijen` rows deleted so far. False stops the run after the employee in hand.
using TOpschoonVoortgang = std::function<bool(int n, int totaal, std::int64_t rijen)>;

// The data sets of the central data module.
TOpschoonData CentraleOpschoonData();

// One purge run on the data module's data: the display updates of its data stop for the
// lifetime of the object and resume on every path; Afsluiten makes the last employee current,
// where every completed purge leaves the employee data.
class TOpschoonRun {
public:
    explicit TOpschoonRun(const TOpschoonData& d);
    ~TOpschoonRun();
    TOpschoonRun(const TOpschoonRun&) = delete;
    TOpschoonRun& operator=(const TOpschoonRun&) = delete;

    void Afsluiten();

private:
    data::DataSet* werknemer_;
};

// Why the purge cannot run on these data sets (a set it needs is missing), or empty.
// `metAanstellingen`, `metVerlof`, `metCao`: the purges that will run.
QString ControleerOpschoonData(const TOpschoonData& d, bool metAanstellingen, bool metVerlof,
                               bool metCao);

// Every row of one employee in the nested sets and the day data; the employee row stays.
void WisWerknemerGegevens(const TOpschoonData& d, std::int32_t werknemer);

// The employee in hand with every row of it; nothing when there is none. The day data hold
// one employee's rows at a time, so the day rows deleted from the data module's day data are
// stored at once, through its save of day rows (which takes the employee's lock and shows its
// outcome), and the next employee's rows can be read. The employee row and the nested rows go
// with the next save of the employee tree.
void WisHuidigeWerknemer(const TOpschoonData& d);

// Appointments whose end lies before 1 January of `jaar` (an end equal to the begin is
// open-ended and stays); with `ookWerknemers` also every employee left without an appointment,
// with all its rows. The employee that was current stays current when it still exists.
// The runs over the employees tell `voortgang` before the first and after each employee; when
// it stops them they return false, the employees done purged and the others untouched.
bool WisVerlopenAanstellingen(const TOpschoonData& d, int jaar, bool ookWerknemers,
                              const TOpschoonVoortgang& voortgang = {});

// Leave rows of years before `jaar`, of every employee.
bool WisOudVerlof(const TOpschoonData& d, int jaar, const TOpschoonVoortgang& voortgang = {});

// Day rows before 1 January of `jaar` in the day data.
void WisOudeDagen(const TOpschoonData& d, int jaar);

// Arrangements that ended before 1 January of `jaar` (open-ended ones stay), with their
// assignments at every employee (in one pass over the employees). A stopped run leaves the
// arrangements, their assignments gone at the employees done.
bool WisVerlopenCaos(const TOpschoonData& d, int jaar, const TOpschoonVoortgang& voortgang = {});
void WisCaoToekenningen(const TOpschoonData& d, std::int32_t caoNummer);

// ---- The old day rows in the database --------------------------------------------------------
// The day data hold the working year only, so the day rows before the chosen year are deleted
// in the database itself, one employee at a time.

struct TOpschoonWerknemer {
    std::int32_t Nummer = 0;
    QString Naam; // as the user knows the employee, for the list of failures
};

struct TOudeDagenUitkomst {
    int Totaal = 0;         // employees in the run
    int Verwerkt = 0;       // employees whose old rows are gone (committed)
    std::int64_t Rijen = 0; // rows deleted (committed)
    bool Afgebroken = false;
    QStringList Mislukt; // "name: reason" of employees left as they were, or the run's error
};

// The employees of the employee data, in their order, named "first name name (nummer n)".
std::vector<TOpschoonWerknemer> OpschoonWerknemers(const data::DataSet& werknemers);

// The day rows before 1 January of `jaar`: when the day data are the data module's and it is
// connected, of every employee of `d.Werknemer` in the database itself (WisOudeDagRijen; the
// day data are read again when they held rows before the year and no unsaved change);
// otherwise in the day data (WisOudeDagen), with an empty outcome.
TOudeDagenUitkomst WisOudeDagenVanAllen(const TOpschoonData& d, int jaar,
                                        const TOpschoonVoortgang& voortgang);

// Deletes every DAG row before 1 January of `jaar` of the employees, in their order. Each
// employee is whole: its lock first (as every save of day rows takes it), then one DELETE of its
// date range, so it goes entirely or not at all. The transaction commits after every
// `perTransactie` employees (a commit writes their pages to disk and shows no progress while it
// does, so the batches stay small), when the run is stopped and at the end; an employee another
// user holds is listed and passed over, any other error ends the run after committing the employees
// before it. `voortgang` is told before the first employee and after each one.
TOudeDagenUitkomst WisOudeDagRijen(fb::Transaction& transactie,
                                   const std::vector<TOpschoonWerknemer>& werknemers, int jaar,
                                   const TOpschoonVoortgang& voortgang, int perTransactie = 16);

#pragma once

#include "core/gegevens/DagRecord.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace data {
class DataSet;
}
struct TWerknemerJaar;

// Moving days between the DAG rows (one row per employee, day and booked kind
// of time) and day records. The routines here work on plain rows: the caller
// reads the rows of the day data set into TDagRij and writes the changes they
// return back into that data set's change log. Applying the change log to the
// database is the year buffer's save.
//
// The routines at the end of this header do the same on the day data set of
// the central data module (CDU->TbDag), whichever data source the employee
// data access has chosen.

// One DAG row. Null times and stamps read as 0.
struct TDagRij {
    std::int32_t Werknemernummer = 0;
    double Dag = 0.0;
    std::int32_t Tijdsoort = 0;
    double Begintijd = 0.0;
    double Eindtijd = 0.0;
    double Tijdstempel = 0.0;

    bool operator==(const TDagRij&) const = default;
};

// One change to the DAG rows. The key (employee, day, kind) finds the row to
// edit or delete; an edit changes BEGINTIJD, EINDTIJD and TIJDSTEMPEL.
struct TDagRijWijziging {
    enum class TSoort { Invoegen, Wijzigen, Verwijderen };

    TSoort Soort = TSoort::Invoegen;
    TDagRij Rij; // the row as it is to be stored, or the row to delete

    bool operator==(const TDagRijWijziging&) const = default;
};

namespace fb {
class Statement;
class Transaction;
} // namespace fb

// Adds one row to a day record: the kind's bit and triple; a holiday row sets
// the holiday bit and, when it carries a time, fills Werk; a row of an unknown
// kind changes nothing.
void LeesDagRij(TDagRecord& dag, const TDagRij& rij);

// The day record that the rows of one day make: every known kind's bit and
// triple (8 and 16 both fill ATV; a holiday row with times fills Werk),
// unknown kinds ignored, the Saturday/Sunday bit from the date. Rows of other
// days are passed by.
TDagRecord DagUitRijen(double datum, std::span<const TDagRij> rijen);

// LeesDag over the rows of that employee and date: fills the year's DagKladRecord.
void LeesDag(TWerknemerJaar& jaar, double datum, std::span<const TDagRij> rijen);

// The changes that make the stored rows of one day match the record: a sorted
// merge of the kinds (in DAG code order) against the day's rows. Unchanged
// rows stay as they are; inserted and edited rows get the stamp. The stamps
// (0 for a deleted row) are written into *stempelDoel when it is given. Rows of
// kinds the program does not know are passed by and left in place.
std::vector<TDagRijWijziging> SchrijfDagRijen(const TDagRecord& dag, std::int32_t werknemer,
                                              double datum, double stempel,
                                              std::span<const TDagRij> bestaand,
                                              TDagRecord* stempelDoel);

// SchrijfDag over the existing rows of that employee and date: writes the year's
// DagKladRecord, with the stamps going into that day of its buffer when the date lies in
// the year.
std::vector<TDagRijWijziging> SchrijfDag(TWerknemerJaar& jaar, std::int32_t werknemer, double datum,
                                         double stempel, std::span<const TDagRij> bestaand);

// StempelDagen over the rows of the employee's date range: every row gets the
// stamp, and so does Werk of each such day of the year's buffer that lies in the
// year.
std::vector<TDagRijWijziging> StempelDagen(TWerknemerJaar& jaar, double stempel,
                                           std::span<const TDagRij> rijen);

// ---- On the day data set of the central data module --------------------------------------
// Each of these returns at once, changing nothing, when the day data set is
// absent or not open. Otherwise it keeps the data set's controls off while it
// works, cancels any range on it, sets the range [employee, first date] ..
// [employee, last date] on its index and leaves that range in force. The
// changes stay in the data set's change log until BewaarJaarDagen applies
// them; exceptions of the data set reach the caller.

// Fills the year's DagKladRecord from the rows of that employee and date.
void LeesDag(TWerknemerJaar& jaar, std::int32_t werknemer, double datum);

// Makes the rows of that employee and date match the year's DagKladRecord; the stamps of
// the rows it writes go into that day of its JaarDagen.
void SchrijfDag(TWerknemerJaar& jaar, std::int32_t werknemer, double datum, double stempel);

// Gives every row of the employee from the first to the last date the stamp,
// and Werk of each such day of the year's JaarDagen too.
void StempelDagen(TWerknemerJaar& jaar, std::int32_t werknemer, double stempel, double eerste,
                  double laatste);

// The day data set that KiesDatabron chose (the central data module's, or the reports
// module's while a report runs) when it is there and open; null otherwise.
data::DataSet* DagDataset();

// Sets the range on the employee's rows from the first to the last date (whole
// days) and reads them in index order. Times are kept to whole milliseconds,
// as a day record holds them.
std::vector<TDagRij> LeesDagRijen(data::DataSet& dag, std::int32_t werknemer, double eerste,
                                  double laatste);

// The query of an employee's rows between two dates (whole days), sorted on day and kind, and
// the reading of its result with the statement given, prepared on that query (a kept one, say).
// Times are kept to whole milliseconds, as LeesDagRijen keeps them.
QString DagRijenQuery();
std::vector<TDagRij> DagRijenUit(fb::Statement& lees, std::int32_t werknemer, double eerste,
                                 double laatste);

// Whether the rows of one date are the same in both lists: the same kinds with the same times
// and stamps (to the millisecond), whatever the kind. Rows of other dates are passed by.
bool ZelfdeDagRijen(double datum, std::span<const TDagRij> a, std::span<const TDagRij> b);

// Every save of an employee's day rows takes this lock first, in its own transaction: it holds
// the employee's row until that transaction ends, so no other save of that employee's days
// (another user's, the year transition's, the purge's) runs in between; what a save reads of
// the day rows after it is what it writes over. The query, and the taking of the lock with a
// statement prepared on it in the save's transaction (kept for a run of saves): false when
// another transaction holds the lock or the employee is gone; other errors are thrown.
QString DagenSlotQuery();
bool VergrendelDagen(fb::Statement& slot, std::int32_t werknemer);

// Day rows of many employees for a run over them (a report, a change for all employees): read
// from the database one employee at a time as the run reaches them, by one statement prepared
// for the whole run, so that the run holds one employee's rows at most and each read is one
// probe of the key. While one lives, the readers of the year buffer (LaadJaarDagen,
// LaadDagReeks, LaadDag) take the rows of the employees it covers from it instead of the day
// data set; nests (the inner one is asked first).
class TDagVoorraad {
public:
    TDagVoorraad(std::vector<std::int32_t> werknemers, double eerste, double laatste);
    ~TDagVoorraad();
    TDagVoorraad(const TDagVoorraad&) = delete;
    TDagVoorraad& operator=(const TDagVoorraad&) = delete;

    // The employee's rows from the first to the last date into `uit`, when the run covers them;
    // false (and `uit` untouched) otherwise.
    bool Rijen(std::int32_t werknemer, double eerste, double laatste, std::vector<TDagRij>& uit);

private:
    // The rows of one employee from the first to the last date, sorted on day and kind.
    struct TVenster {
        double Eerste = 0.0;
        double Laatste = -1.0; // nothing read yet
        std::vector<TDagRij> Rijen;
    };

    // The days a run that walks the days over the staff holds of each employee.
    static constexpr double kVensterDagen = 28;

    // Reads the employee's rows from the first to the last date (whole days) into `doel`.
    void Lees(std::int32_t werknemer, double eerste, double laatste, TVenster& doel);
    // The rows of the window from the first to the last date into `uit`; true.
    static bool Kopieer(const TVenster& venster, double eerste, double laatste,
                        std::vector<TDagRij>& uit);

    std::unordered_set<std::int32_t> werknemers_;
    double eerste_;
    double laatste_;
    std::optional<std::int32_t> huidige_; // whose rows of the whole run huidig_ holds
    TVenster huidig_;
    // A run that comes back to employees it had (a report walking the days, each day over the
    // staff) holds a few weeks of each one's days instead of reading the whole run at every
    // visit.
    std::unordered_set<std::int32_t> bezocht_;
    std::optional<std::int32_t> laatstGevraagd_; // whose rows were asked for last
    std::unordered_map<std::int32_t, TVenster> vensters_;
    std::unique_ptr<fb::Transaction> transactie_;
    std::unique_ptr<fb::Statement> lees_; // prepared once for the run
    TDagVoorraad* vorige_;
};

// The innermost run's stock of day rows; null outside runs.
inline TDagVoorraad* DagVoorraad = nullptr;

// The employee's rows from the first to the last date: from the run's stock when it covers
// them, else from the day data set (which then holds that employee's rows); empty without day
// data.
std::vector<TDagRij> DagRijenVan(std::int32_t werknemer, double eerste, double laatste);

// Writes row changes into the day data set's change log. A field is only set
// when its value changes; a row to edit or delete that is not there is an error.
void PasDagWijzigingenToe(data::DataSet& dag, std::span<const TDagRijWijziging> wijzigingen);

#pragma once

#include "core/DagRecord.h"

#include <cstdint>
#include <span>
#include <vector>

// Moving days between the DAG rows (one row per employee, day and booked kind
// of time) and day records. The routines here work on plain rows: the caller
// reads the rows of the day data set into TDagRij and writes the changes they
// return back into that data set's change log. Applying the change log to the
// database is the year buffer's save.
//
// Still to come with the day data set of the central data module, over these:
//   void LeesDag(std::int32_t werknemer, double datum);
//   void SchrijfDag(std::int32_t werknemer, double datum, double stempel);
//   void StempelDagen(std::int32_t werknemer, double stempel, double eerste, double laatste);
// Each returns at once when the day data set is not open, sets its range on
// [employee, first date] .. [employee, last date] and leaves it in force.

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

// The day that LeesDag read last or that SchrijfDag is to write.
inline TDagRecord DagKladRecord;

// Adds one row to a day record: the kind's bit and triple; a holiday row sets
// the holiday bit and, when it carries a time, fills Werk; a row of an unknown
// kind changes nothing.
void LeesDagRij(TDagRecord& dag, const TDagRij& rij);

// The day record that the rows of one day make: every known kind's bit and
// triple (8 and 16 both fill ATV; a holiday row with times fills Werk),
// unknown kinds ignored, the Saturday/Sunday bit from the date. Rows of other
// days are passed by.
TDagRecord DagUitRijen(double datum, std::span<const TDagRij> rijen);

// LeesDag over the rows of that employee and date: fills DagKladRecord.
void LeesDag(double datum, std::span<const TDagRij> rijen);

// The changes that make the stored rows of one day match the record: a sorted
// merge of the kinds (in DAG code order) against the day's rows. Unchanged
// rows stay as they are; inserted and edited rows get the stamp. The stamps
// (0 for a deleted row) are written into *stempelDoel when it is given. Rows of
// kinds the program does not know are passed by and left in place.
std::vector<TDagRijWijziging> SchrijfDagRijen(const TDagRecord& dag, std::int32_t werknemer,
                                              double datum, double stempel,
                                              std::span<const TDagRij> bestaand,
                                              TDagRecord* stempelDoel);

// SchrijfDag over the existing rows of that employee and date: writes
// DagKladRecord, with the stamps going into that day of the year buffer when
// the date lies in the working year.
std::vector<TDagRijWijziging> SchrijfDag(std::int32_t werknemer, double datum, double stempel,
                                         std::span<const TDagRij> bestaand);

// StempelDagen over the rows of the employee's date range: every row gets the
// stamp, and so does Werk of each such day of the year buffer that lies in the
// working year.
std::vector<TDagRijWijziging> StempelDagen(double stempel, std::span<const TDagRij> rijen);

#pragma once

#include <QStringView>

#include <array>
#include <cstdint>

// Kinds of booked time. The flag bit of a kind is 1 shl its number; 13 to 15
// are not used.
enum TTijdsoort : int {
    tsWerk = 0,
    tsZiekte = 1,
    tsVerlof = 2,
    tsATV = 3,
    tsCollectieveATV = 4,
    tsFeestdag = 5,
    tsWeekend = 6, // Saturday or Sunday: set when a day is read or flagged, never stored
    tsFlex = 7,
    tsOverwerk = 8,
    tsBijzonderVerlof = 9,
    tsWerkonderbreking = 10,
    tsBevallingsverlof = 11,
    tsOuderschapsverlof = 12,
    tsWerkonderbreking2 = 16,
};

constexpr std::uint32_t Vlag(TTijdsoort soort) {
    return std::uint32_t{1} << soort;
}

// One kind's times on one day: begin and end as fractions of a day, and the
// server time stamp of the DAG row last read or written for it (0: no row).
struct TTijdvak {
    double Begin = 0.0;
    double Eind = 0.0;
    double Tijdstempel = 0.0;

    bool operator==(const TTijdvak&) const = default;
};

// One day of one employee. A kind is booked exactly when its bit is set; the
// times of a clear kind mean nothing, except that Werk keeps the work time a
// holiday replaces. ATV and collective ATV share one triple. A new record is
// all zeros; records are copied and compared whole (the year buffer finds its
// changed days that way).
struct TDagRecord {
    std::uint32_t Vlaggen = 0;
    TTijdvak Werk;
    TTijdvak Onderbreking;
    TTijdvak Overwerk;
    TTijdvak Verlof;
    TTijdvak ATV;
    TTijdvak BijzonderVerlof;
    TTijdvak Ziekte;
    TTijdvak Bevallingsverlof;
    TTijdvak Ouderschapsverlof;
    TTijdvak Flex;
    TTijdvak Onderbreking2;

    bool Heeft(TTijdsoort soort) const { return (Vlaggen & Vlag(soort)) != 0; }
    void Zet(TTijdsoort soort) { Vlaggen |= Vlag(soort); }
    void Wis(TTijdsoort soort) { Vlaggen &= ~Vlag(soort); }

    bool operator==(const TDagRecord&) const = default;
};

// What the program knows of each kind: its DAG.TIJDSOORT code (0: never
// stored), its triple (null for Saturday/Sunday), calendar letter and legend
// text (empty where the calendar shows only a colour) and whether it exists
// only with a non-empty interval.
struct TTijdsoortInfo {
    TTijdsoort Soort;
    int DagCode;
    TTijdvak TDagRecord::*Tijdvak;
    QStringView Letter;
    QStringView Legenda;
    bool HeeftTijden;
};

// All kinds in the order of their numbers.
const std::array<TTijdsoortInfo, 14>& Tijdsoorten();
const TTijdsoortInfo& TijdsoortInfo(TTijdsoort soort);
// The kind stored under a DAG.TIJDSOORT code; null for a code the program does not know.
const TTijdsoortInfo* TijdsoortVanDagCode(int dagCode);

// The times rule: a timed kind whose begin equals its end is not booked. Its
// bit is cleared and both times become 0 (the stamp stays). No bit is ever set.
void ZetTijdsoortVlaggen(TDagRecord& dag);

// Flags the day as a holiday: the holiday bit set; work, leave, ATV, collective
// ATV, special leave and the first work break cleared; the times of leave,
// ATV, special leave, sickness, pregnancy and parental leave zeroed. Werk keeps
// the work time the holiday replaces; stamps stay.
void MaakFeestdag(TDagRecord& dag);

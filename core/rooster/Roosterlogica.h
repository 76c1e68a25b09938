#pragma once

#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "core/rooster/CheckRooster.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

// The rules of the roster editor as plain functions of the roster buffer and the year
// buffer: the grid and its mapping onto the buffer, what is shown and may be edited, where
// the cursor may go, the automatic completion of entries, the merge and split of contract
// and flex time, rotating and copying weeks, the information texts, applying a roster to
// the day records and rebuilding one from them. The form TFRooster only moves texts between
// its grid and a TRoostertabel and shows what these return.

// ---- The grid -------------------------------------------------------------------------------
// Row 0 holds the headings; row (week - 1) * 7 + day holds one roster day (weeks 1..8, days
// 1..7). Column 0 holds the day label; slot s occupies columns 3s + 1 (begin), 3s + 2 (end)
// and 3s + 3 (duration).
inline constexpr int AantalRoosterrijen = 57;
inline constexpr int AantalRoosterkolommen = 25;
inline constexpr int LaatsteRoosterrij = 56;
inline constexpr int LaatsteRoosterkolom = 24;

enum TRoosterdeel : int { rdBegin = 1, rdEind = 2, rdDuur = 3 };

constexpr int RoosterRij(int week, int dag) {
    return (week - 1) * 7 + dag;
}
constexpr int RoosterKolom(int slot, int deel) {
    return 3 * slot + deel;
}

// The roster modes of the editor (its choice CBRooster).
enum TRoostermodus : int {
    rmAlleenContract = 0,
    rmAutoContractFlex = 1, // work and flex as one interval per day ("C & F")
    rmContractPlusFlex = 2,
    rmAlleenFlex = 3,
};

// The grid's texts: Cel(kolom, rij), rows 0..56, columns 0..24.
struct TRoostertabel {
    std::array<QString, AantalRoosterrijen * AantalRoosterkolommen> Cellen{};

    QString& Cel(int kolom, int rij) {
        return Cellen[static_cast<std::size_t>(rij * AantalRoosterkolommen + kolom)];
    }
    const QString& Cel(int kolom, int rij) const {
        return Cellen[static_cast<std::size_t>(rij * AantalRoosterkolommen + kolom)];
    }
    bool operator==(const TRoostertabel&) const = default;
    // The same times in rows 1..56 and columns 1..24; the headings may differ.
    bool ZelfdeTijden(const TRoostertabel& ander) const {
        for (int rij = 1; rij < AantalRoosterrijen; ++rij) {
            for (int kolom = 1; kolom < AantalRoosterkolommen; ++kolom) {
                if (Cel(kolom, rij) != ander.Cel(kolom, rij)) {
                    return false;
                }
            }
        }
        return true;
    }
};

// A time text of hours 0..23 and two digits of minutes 0..59 as a fraction of a day. A cell
// without any digit (cleared) reads as 00:00; any other text that is no time as written gives
// nothing ("7:5" may have meant 7.5 hours: it is no time, not 07:05).
std::optional<double> LeesRoostertijd(const QString& tekst);
// A typed time cell as the cells show times: "9:05" becomes "09:05", a cell without digits
// "00:00". A text that is no time stays as it is, to be refused where the cells are read.
QString NormaleTijdtekst(const QString& tekst);

// Reads rows 1..56 and columns 1..24 into the buffer. False when a cell holds no time: the
// buffer is left as it was, `kolom` and `rij` name the cell and `fout` says what is wrong.
bool RoosterUitTabel(const TRoostertabel& tabel, TRoosterbuffer& buffer, int& kolom, int& rij,
                     QString& fout);
// Writes the buffer into rows 1..56 and columns 1..24.
void RoosterNaarTabel(const TRoosterbuffer& buffer, TRoostertabel& tabel);
// A table whose every time cell reads "00:00", with the day labels and the headings of mode.
TRoostertabel LegeRoostertabel(int modus);

// " Werk Begintijd " ... " PBV Duur" for columns 1..24; columns 1..3 read " C & F ..." in
// the automatic mode.
QString RoosterKolomkop(int kolom, int modus);
// "maandag 1" .. "zondag 8" for rows 1..56; empty for any other row.
QString RoosterDaglabel(int rij);

// The roster lengths the editor offers for an appointment of `weken` weeks: its divisors
// ("1" only for a length outside 1..8).
QList<int> Roosterlengtes(int weken);
// True for a roster length the system can hold (1..8 weeks).
bool GeldigeRoosterlengte(int weken);
// "Roosterduur van n weken is ongeldig: ..." for a length outside 1..8.
QString OngeldigeRoosterlengteTekst(int weken);

// ---- What is shown and may be edited --------------------------------------------------------

struct TRoosterzicht {
    std::uint64_t Rijen = 0;         // bit r: grid row r shown
    std::uint32_t Kolommen = 0;      // bit c: grid column c shown
    std::uint32_t Invulkolommen = 0; // bit c: the cursor may enter column c

    bool Rij(int r) const { return r >= 0 && r < 64 && (Rijen >> r & 1u) != 0; }
    bool Kolom(int c) const { return c >= 0 && c < 32 && (Kolommen >> c & 1u) != 0; }
    bool Invul(int c) const { return c >= 0 && c < 32 && (Invulkolommen >> c & 1u) != 0; }
};

// The choices that decide it: the roster mode, the co-rostered kinds shown (CBMeeroosteren
// 0 none .. 6 PBV, 7 all), the entry mode (InvullenAutoupdate), the weekend option
// (ZatZondagMeeroosteren) and the roster length.
TRoosterzicht BepaalRoosterzicht(int modus, int meeroosteren, int invullen, int zatZondag,
                                 int weken);

// The cell the cursor lands on when (kolom, rij) is asked for: that cell when its row is
// shown and its column may be entered; otherwise the next such cell as the editor's rule
// has it (columns first within the row, wrapping to the next shown row). True when the
// asked cell itself may be selected.
bool KiesRoostercel(int& kolom, int& rij, const TRoosterzicht& zicht);

// ---- Week tabs and cycle numbers --------------------------------------------------------------

// The first date of week 1 of the cycle shown: the start of the cycle holding `roosterstart`
// moved (cyclusnummer - 1) cycles on.
double RoosterWeekstart(int weken, double roosterstart, int cyclusnummer);
// "Week 1" .. "Week n", each followed by ": " and the date of its Monday when `toondata`.
QStringList RoosterWeektabs(int weken, double weekstart, bool toondata);
// The largest cycle number the options offer for the editor's dates.
int GrootsteRoostercyclusnummer(double roosterstart, double roostereinde, int weken);
// The cycle number of `datum` counted from the cycle holding the appointment's begin; 2 when
// it cannot be worked out (a length outside 1..8).
int CyclusnummerVanDatum(int weken, double aanstellingBegin, double datum);
// The first roster period of the year's appointment `index`: the cycle holding its begin,
// moved on when it does not fit. False when no period fits.
bool EersteRoosterperiode(const TWerknemerJaar& jaar, int index, int& eerste, int& laatste);

// ---- Automatic completion --------------------------------------------------------------------

struct TRoosterInvulopties {
    int Autoupdate = 0; // 0 nothing, 1 durations worked out, 2 end times worked out
    bool DefaultBegintijdBool = false;
    double DefaultBegintijd = 0.0; // time of day
};

// Completes every roster day of the table: the worked-out column of the entry mode, then
// the default begin time (or the day's begin or end of work and flex) in every empty slot.
// Rows holding a text that is no time are left as they are.
void WerkRoosterBij(TRoostertabel& tabel, const TRoosterInvulopties& opties);

// ---- Totals and the information bar -----------------------------------------------------------

// Per slot, the rostered minutes over weeks 1..n.
std::array<std::int32_t, AantalRoosterslots> TelSoortTotalen(const TRoosterbuffer& buffer,
                                                             int weken);
// The three texts of the information bar. C and F are the appointment's contract and flex
// minutes per week.
std::array<QString, 3> RoosterInfoTeksten(const TRoosterbuffer& buffer, int weken, int modus,
                                          int meeroosteren, std::int32_t contractminuten,
                                          std::int32_t flexminuten);

// ---- Changing the pattern -------------------------------------------------------------------

// Joins work and flex into one interval per day (work slot), on all 8 weeks; flex is cleared.
void VoegContractEnFlexSamen(TRoosterbuffer& buffer);
// Splits the joined interval again: contract time until the budget (contract minutes per
// week, or per roster period when `boekingFlexuren` is 1) is used up, flex time after.
void SplitsContractEnFlex(TRoosterbuffer& buffer, int weken, std::int32_t contractminuten,
                          int boekingFlexuren);
// Moves weeks 1..n-1 one week on and week n to week 1; nothing for n below 2 or above 8.
void RoteerRooster(TRoosterbuffer& buffer, int weken);
// Week `van` onto every week i (1..8) with doelen[i] set; the source week itself is skipped.
void KopieerRoosterweek(TRoosterbuffer& buffer, int van, const std::array<bool, 9>& doelen);

// ---- Applying and rebuilding ------------------------------------------------------------------

// How what was booked before is overwritten (the editor's CBBestaandRoosterOverschrijven):
// 0 only the roster, other kinds erased; 1 the roster, full-day kinds kept; 2 the roster,
// partial kinds fitted into the new working time ("best guess").
inline constexpr int OverschrijfAlleenRooster = 0;
inline constexpr int OverschrijfBehoudVolledig = 1;
inline constexpr int OverschrijfBestGuess = 2;

// Writes the roster week by week into the days eerste..laatste of the year's JaarDagen,
// matching each day to the buffer day of its place in the roster cycle, and deciding per
// kind what happens to what was booked. Every written day gets the one time stamp
// `stempel`. The range must lie in the working year with eerste <= laatste, and the length
// in 1..8; otherwise nothing is written and `fout` says why. Either every day of the range
// is written or none.
bool PasRoosterToe(TWerknemerJaar& jaar, std::uint8_t soorten, int eerste, int laatste, int weken,
                   const TRoosterbuffer& buffer, int overschrijfmodus, double stempel,
                   QString& fout);

// "Roosterperiode te kort om rooster te reconstrueren"
QString RoosterperiodeTeKortTekst();
// The warning of a rebuilt roster: wrong period length, too little or too much contract
// time, too much flex; empty when none applies. C and F are totals over the roster length.
QString ReconstructieWaarschuwing(int periodedagen, int weken, std::int32_t werkminuten,
                                  std::int32_t flexminuten, std::int32_t C, std::int32_t F);

// A roster rebuilt from the booked days of one roster period.
struct TReconstructie {
    bool Gelukt = false; // false: no roster period fits (RoosterperiodeTeKortTekst)
    int Eerste = 0;
    int Laatste = 0;
    QString Waarschuwing;
    std::uint8_t Soorten = 0; // the kinds present
};
// Rebuilds the roster of the year's appointment `index` (its Roosterduur weeks) from the
// booked days of the period that holds `roosterdatum`, or else its first period, into the
// buffer.
TReconstructie ReconstrueerRooster(const TWerknemerJaar& jaar, int index, double roosterdatum,
                                   int modus, TRoosterbuffer& buffer);

// ---- Opening the editor from the calendar -----------------------------------------------------

// False when the year holds no appointment to roster: none at all, or a first entry whose
// begin equals its end ("Geen aanstelling gevonden voor dit jaar.").
bool JaarHeeftAanstelling(const TWerknemerJaar& jaar);
// The appointment (1-based) whose period holds `datum`; 1 when none does.
int RoosteraanstellingVanDatum(const TWerknemerJaar& jaar, double datum);
// A pattern whose work less its first break (per-slot minutes as TelSoortTotalen gives them)
// is not the contract minutes times the roster length of the year's appointment `index`
// belongs to no roster of it: the year's Roosterbuffer is cleared. True when it was.
bool WisRoosterbufferNaastContract(TWerknemerJaar& jaar, int index,
                                   const std::array<std::int32_t, AantalRoosterslots>& totalen);
// The day numbers (whole days from the year's 1 January) of the editor's first and last date.
std::pair<int, int> RoosterDagreeks(const TWerknemerJaar& jaar, double start, double einde);
// The day number of `datum` when it lies in the working year.
std::optional<int> DagnummerInWerkjaar(const TWerknemerJaar& jaar, double datum);

#pragma once

#include "core/basis/Datumfuncties.h"
#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "core/gegevens/DagRecord.h"
#include "core/rooster/CheckRooster.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The rules of the day editor as plain functions: its time table as texts and boxes, the
// reading of that table into a day record, the completion of times per entry mode, the
// check of a day, and which cells may be edited. The form TFDag only moves texts between
// its grid and TDagInvoer and shows what these return.

// Rows of the time table: one per kind of time (ATV and collective ATV share row 6).
inline constexpr int rijWerk = 1;
inline constexpr int rijFlex = 2;
inline constexpr int rijOnderbreking = 3;
inline constexpr int rijOverwerk = 4;
inline constexpr int rijVerlof = 5;
inline constexpr int rijATV = 6;
inline constexpr int rijBijzonderVerlof = 7;
inline constexpr int rijZiekte = 8;
inline constexpr int rijBevalling = 9;
inline constexpr int rijOuderschap = 10;
inline constexpr int rijOnderbreking2 = 11;
inline constexpr int AantalDaggridRijen = 12; // the header row and the eleven kinds
// Columns: the row label, then begin, end and duration.
inline constexpr int kolBegin = 1;
inline constexpr int kolEind = 2;
inline constexpr int kolDuur = 3;
inline constexpr int AantalDaggridKolommen = 4;

struct TDaggridRij {
    int Rij;
    QStringView Label;             // the text of column 0
    TTijdsoort Soort;              // row 6: ATV (collective ATV shares its times)
    TTijdvak TDagRecord::*Tijdvak; // the row's times in the day record
};
// Rows 1..11 in row order.
const std::array<TDaggridRij, 11>& Daggridrijen();
const TDaggridRij& Daggridrij(int rij);

// The editor's table as texts (Cellen[row][column]; column 0 and row 0 unused) and the
// boxes that take part in reading it.
struct TDagInvoer {
    std::array<std::array<QString, AantalDaggridKolommen>, AantalDaggridRijen> Cellen{};
    bool Feestdag = false;
    bool Werkdag = false;
    bool Flexuren = false;
    bool Ziektedag = false;
    bool CollAtv = false;
    bool Bevalling = false;
    bool Ouderschap = false;

    QString& Cel(int kolom, int rij) {
        return Cellen[static_cast<std::size_t>(rij)][static_cast<std::size_t>(kolom)];
    }
    const QString& Cel(int kolom, int rij) const {
        return Cellen[static_cast<std::size_t>(rij)][static_cast<std::size_t>(kolom)];
    }
};

// A time text of hours 0..23 and two digits of minutes 0..59 ("8:05", "08:05") in minutes;
// nothing for a text that is no time as written ("8:5").
std::optional<int> TijdtekstMinuten(const QString& tekst);
// A minute count as a time of day, "HH:mm" (see TijdTekst).
QString MinutenTijdTekst(int minuten);

// The times of a day record into the table: begin, end and duration of every row.
void VulDagInvoer(const TDagRecord& dag, TDagInvoer& invoer);

// Reads the table into the day record. A row counts when its end is after its begin; the
// boxes decide the holiday, that work and flex on a holiday stay times only, the collective
// ATV day, and the whole days (no times) of sickness, pregnancy leave and parental leave.
// The weekend bit, other bits and every time stamp stay. False, with a Dutch text and the
// record untouched, when a time cell holds no time.
bool LeesDagGrid(const TDagInvoer& invoer, TDagRecord& dag, QString& fout);

// Reads the table into the record (LeesDagGrid) and checks the day: every duration must
// agree with its begin and end, flex hours must adjoin the work time, breaks and absences
// must lie inside the span of work and flex, and kinds that exclude each other must not
// overlap. False with the message of the first rule that fails.
bool ControleerDaggegevens(const TDagInvoer& invoer, TDagRecord& dag, QString& fout);

// The entry options the editor follows: mode 0 begin, end and duration typed; 1 begin and
// end typed, duration worked out; 2 duration typed, end worked out; and the default begin
// time for empty rows.
struct TInvulOpties {
    int Modus = 0;
    bool DefaultBegintijd = false;
    double Begintijd = 0.0; // time of day
};

// Completes the times per the options: the worked-out column of the entry mode, then the
// default begin time (or the begin or end of the day's work and flex) in every empty row.
// A worked-out duration is the one the row stores: 00:00 when the end is not after the begin.
// Rows that hold a text that is no time are left as they are.
void VulTijdenAan(TDagInvoer& invoer, const TInvulOpties& opties);

// Sets of grid columns or rows: bit i for column or row i.
using TCelSet = std::uint16_t;
constexpr TCelSet CelSet(std::initializer_list<int> nummers) {
    TCelSet set = 0;
    for (const int n : nummers) {
        set = static_cast<TCelSet>(set | (1u << n));
    }
    return set;
}
constexpr bool InCelSet(TCelSet set, int n) {
    return n >= 0 && n < 16 && (set & (1u << n)) != 0;
}
inline constexpr TCelSet StandaardInvulrijen = CelSet({2, 3, 4, 5, 6, 7, 8, 9, 10, 11});

// The editable columns of an entry mode.
TCelSet Invulkolommen(int modus);

// The cell the cursor lands on when (kolom, rij) is asked for: that cell when both its
// column and row may be edited; otherwise the first editable column at or after it in the
// same row, or, when that is not to its right, in the first editable row below (both
// wrapping round), until an editable cell is reached. Nothing moves when either set is
// empty. False when the cell was moved.
bool KiesDagCel(int& kolom, int& rij, TCelSet kolommen, TCelSet rijen);

// The lines of a message list as one text, each line ended by CR LF.
QString Berichttekst(const QStringList& regels);

// The roster check of the day editor for day `dagnummer`: the roster period of the
// appointment that holds the day is rebuilt from the year buffer and compared with the
// appointment's contract and flex hours (roster mode 2) and checked for overlaps.
struct TDagroostercontrole {
    bool Volledig = false; // a whole roster period could be rebuilt; else nothing was checked
    int Eerste = 0;        // the period's first and last day numbers (the day itself at first)
    int Laatste = 0;
    TRoosterbuffer Buffer;    // the rebuilt roster
    std::uint8_t Soorten = 0; // the kinds it holds, when it has no errors
    QString Titel;            // "Fouten in rooster" or "Te roosteren"; empty when not whole
    QString Tekst;            // what is wrong, for the result dialog; empty when the roster passes
    QString Meldingen;        // the text of the roster check's message list
};
// The days are the year's JaarDagen, the appointments its JaarAanstellingTabel. With
// `metHint` a text that is not empty ends with how to correct or undo the day.
TDagroostercontrole ControleerDagrooster(const TWerknemerJaar& jaar, int dagnummer, bool metHint);

#pragma once

#include "core/basis/VasteTabel.h"
#include "core/gegevens/DagRecord.h"
#include "core/gegevens/DagRijen.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The working year of one employee as one value: the year's bounds, the day
// buffer with its loaded copy and owner, the appointment tables, work periods
// and arrangement list, and the roster buffers. Whoever runs a calculation or
// check owns one and passes it on: the calendar holds its own, a report or
// the year transition makes one per employee. Two of them never share state,
// so two employees can be worked on side by side.

// The year buffer: the day records of one employee's working year, entry i
// for day number i (0 = 1 January). In a common year entry 365 is no day:
// nothing loads or saves it.
using TJaarDagen = std::array<TDagRecord, 366>;

// Whose rows JaarDagen holds: the one record of it. Only a load (LaadJaarDagen into the
// year's JaarDagen) sets the employee and the year; the save writes under them,
// and only when that year is the working year, whoever is current by then.
struct TJaarDagenHouder {
    std::int32_t Werknemernummer = 0;
    std::int32_t Jaar = 0;
    // Set when the calendar is shown: JaarDagenGeladen answers false until the next load, so
    // the calculations read the year from the database again. The save is not affected.
    bool Verlopen = false;

    bool operator==(const TJaarDagenHouder&) const = default;
};

// The rows JaarDagen was loaded from, kept in step with every save of it: a save checks against
// them that nobody else changed, added or removed a row of a day it writes since the load.
struct TJaarDagRijen {
    std::int32_t Werknemernummer = 0;
    std::int32_t Jaar = 0;
    std::vector<TDagRij> Rijen; // sorted on day and kind

    bool operator==(const TJaarDagRijen&) const = default;
};

struct TAanstellingRecord {
    double Begindatum = 0.0;
    double Einddatum = 0.0;           // equal to Begindatum for an open-ended appointment
    std::int32_t Contractminuten = 0; // per week
    std::int32_t Flexminuten = 0;     // maximum per week
    std::int32_t Roosterduur = 0;     // weeks
    std::int32_t Volgnummer = 0;      // 1-based row position
    double Tijdstempel = 0.0;
};

struct TCaoLijstRecord {
    std::int32_t CaoNummer = 0;
    double GeldigVan = 0.0;
    double GeldigTot = 0.0;
    QString CaoNaam; // at most 128 characters
};

// The part of one appointment inside the working year during which one
// assigned leave arrangement is valid.
struct TWerkperiode {
    double Begin = 0.0;
    double Eind = 0.0;
    double Contractminuten = 0.0;
    double Flexminuten = 0.0;
    std::int32_t CaoNummer = 0;
    QString CaoNaam;          // at most 128 characters
    double Tijdstempel = 0.0; // the appointment's
};

using TAanstellingTabel = TVasteTabel<TAanstellingRecord, 6>;
using TCaoLijstTabel = TVasteTabel<TCaoLijstRecord, 6>;
using TWerkperiodeTabel = TVasteTabel<TWerkperiode, 18>;

// One slot of one roster day: times of day and length, fractions of a day.
// All zero is empty.
struct TRoosterTijd {
    double Begin = 0.0;
    double Eind = 0.0;
    double Duur = 0.0;

    bool operator==(const TRoosterTijd&) const = default;
};

// The slots of a roster day, in this order.
enum TRoosterslot : int {
    rsWerk = 0,
    rsFlex = 1,
    rsWerkonderbreking = 2,
    rsATV = 3,
    rsZiekte = 4, // partial sickness
    rsWerkonderbreking2 = 5,
    rsOuderschapsverlof = 6, // partial parental leave
    rsBevallingsverlof = 7,  // partial pregnancy or childbirth leave
};
inline constexpr int AantalRoosterslots = 8;
inline constexpr int MaxRoosterweken = 8;

// Weeks 1..8, days 1..7 (Monday..Sunday), slots 0..7.
using TRoosterdag = std::array<TRoosterTijd, AantalRoosterslots>;
using TRoosterweek = TVasteTabel<TRoosterdag, 7>;
using TRoosterbuffer = TVasteTabel<TRoosterweek, MaxRoosterweken>;

// The year of a year value that was given none, and the program's year until the database opens.
inline constexpr std::uint16_t StandaardWerkjaar = 2007;

struct TWerknemerJaar {
    // A year before 2000 counts as 2000.
    explicit TWerknemerJaar(std::uint16_t jaar = StandaardWerkjaar);

    // Sets the year and its two dates; the days and tables are left alone.
    void ZetGrenzen(std::uint16_t jaar);
    // 364, or 365 in a leap year: the day number of 31 December.
    int LaatsteDagnummer() const;

    std::uint16_t Werkjaar = StandaardWerkjaar;
    double WerkjaarBegin = 0.0; // 1 January of Werkjaar
    double WerkjaarEinde = 0.0; // 31 December of Werkjaar

    TJaarDagen JaarDagen{};
    // The year as it was last loaded or saved; only days that differ from it are written.
    TJaarDagen JaarDagenOrigineel{};
    // The calendar's undo copy of JaarDagen while the day editor is open.
    TJaarDagen JaarDagenReserve{};
    // The scratch buffer of the leave-during-sickness recomputation: other years of the
    // employee are read into it, never into JaarDagen.
    TJaarDagen JaarDagenKlad{};
    TJaarDagenHouder JaarDagenHouder;
    TJaarDagRijen JaarDagRijen;
    // The day that LeesDag read last or that SchrijfDag is to write.
    TDagRecord DagKladRecord;

    // Only AanstellingTabel is cleared between employees; the counts say how many
    // entries hold the current employee's data.
    TAanstellingTabel AanstellingTabel;
    std::int32_t AantalAanstellingen = 0; // rows read, which may exceed 6
    TAanstellingTabel JaarAanstellingTabel;
    std::int32_t AantalJaarAanstellingen = 0;
    TCaoLijstTabel CaoLijstTabel;
    TWerkperiodeTabel Werkperioden;
    std::int32_t AantalWerkperioden = 0; // the callers store BouwWerkperioden's result

    // The roster editor's pattern and the last roster applied.
    TRoosterbuffer Roosterbuffer;
    TRoosterbuffer LaatsteRoosterbuffer;
    // The roster editor's cells as they were typed when it last closed, a cell that is no
    // time included, so that "Laatste gebruikte rooster" brings back what the buffer cannot
    // hold; empty until the editor first closes.
    std::vector<QString> LaatsteRoostercellen;

    // Year coverage: how often each day number is covered by the periods marked since the
    // last WisJaardekking. A common year's missing day 365 counts as covered once.
    std::array<int, 366> Jaardekking{};
};

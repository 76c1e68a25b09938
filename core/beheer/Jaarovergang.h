#pragma once

#include "core/dagen/JaarDagen.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The year transition: the leave balances of the working year Y carried into each employee's
// leave row of Y + 1 and the days of Y + 1 rebuilt from the roster booked at the end of Y.
// The arithmetic is here as plain functions; the run over the employees is VoerJaarovergangUit.

// The leave and ATV booked in one employee's year buffer; amounts in fractions of a day.
struct TJaarTotalen {
    std::int32_t VerlofDagenVoor1Juli = 0;
    std::int32_t VerlofDagen = 0;
    std::int32_t ATVDagen = 0; // a day with both ATV and collective ATV counts twice
    double VerlofVoor1Juli = 0.0;
    double VerlofTotaal = 0.0;
    double ATVTotaal = 0.0;
    bool operator==(const TJaarTotalen&) const = default;
};

// The totals of the days of the working year (365 or 366) in the buffer.
void JaarTotalen(const TWerknemerJaar& jaar, TJaarTotalen& T);

// The consecutive sick days up to and including 31 December of the working year: the run that
// ends on the year's last day, plus what the year itself carried in (ZIEKTEDAGENTOT1JAN) when
// the employee was sick every day of it; 0 when the last day has no sickness.
std::int32_t ZiektedagenTot1Jan(const TWerknemerJaar& jaar, std::int32_t vorigeZiektedagen);

// What is left of a year's leave, in minutes.
struct TVerlofOverdracht {
    std::int32_t Wettelijk = 0;      // U: statutory leave left over
    std::int32_t Bovenwettelijk = 0; // R: above-statutory leave left over
    bool operator==(const TVerlofOverdracht&) const = default;
};

// The carry-over of one employee: `meegenomen` the statutory leave carried into the year (W,
// minutes), the leave taken before 1 July and in the whole year (minutes), and the year's
// statutory and total entitlement (the total holds the year's own leave, not the carried
// statutory leave). Statutory leave carried in is used first by leave before 1 July; what it
// did not use lapses. Together the two results are the total less the leave charged to the year.
TVerlofOverdracht BerekenOverdracht(double meegenomen, double verlofVoor1Juli, double verlofTotaal,
                                    std::int32_t wettelijkRecht, std::int32_t totaalRecht);

// Minutes as hours rounded to two decimals, halves to the even neighbour.
double MinutenNaarUren2(std::int32_t minuten);

// The texts of the transition's questions and reports.
QString JaarovergangVraag(int jaar, bool ziekmeldingenBijwerken);
QString JaarovergangGeluktTekst(int nieuwJaar);
QString JaarovergangMisluktTekst(int nieuwJaar);

// ---- The run over all employees ------------------------------------------------------------

// Where the run stands, told before each employee and before each step that prepares or ends
// the run, so that the window can show it and stay responsive.
struct TJaarovergangStand {
    int Werknemer = 0; // the employee in hand, 1 to Totaal; 0 before the first and after the last
    int Totaal = 0;
    QString Tekst; // what to show: "Werknemer 3 van 1000: Jansen, Piet"
};

// Told as the run goes; false stops the run before the next employee (what it finished is
// stored). The steps after the last employee always run.
using TJaarovergangVoortgang = std::function<bool(const TJaarovergangStand& stand)>;

struct TJaarovergangUitkomst {
    int Verwerkt = 0; // employees whose new year was stored
    int Totaal = 0;
    bool Afgebroken = false; // the user stopped the run
    QStringList Mislukt;     // "name: why" of each employee whose new year was not stored
    bool Gelukt() const { return !Afgebroken && Mislukt.isEmpty() && Verwerkt == Totaal; }
};

// Employees stored per transaction. A commit makes the engine write the pages it changed to
// disk, and the pages that every employee touches (the index of the new year's dates, the leave
// rows) are written once per batch instead of once per employee. 64 makes that cost small per
// employee while a batch still ends within a second or two, so the employees it locks are not
// held from other users for long and a crash takes back little work.
inline int JaarovergangPartij = 64;

// What keeps a user from running the transition, one reason a line; empty when nothing does.
// The transition writes the leave rows and the days of every employee: it needs rights on all
// employees (scope 2), a role that reads the appointments, the leave and the day
// administration, and a write mask that allows changing the leave and the days.
QString JaarovergangOntbrekendeRechten(std::int32_t bereik, std::uint16_t lees,
                                       std::uint16_t schrijf);
// The same for the logged-on user; also when nobody is logged on or the data are not open.
QString JaarovergangOntbrekendeRechten();

// Carries every employee of the working year Y into Y + 1: the leave row of Y + 1 and the days
// of Y + 1 (rolled forward from the last full roster cycle of Y, or removed when no appointment
// runs on 31 December). The employees are stored in batches of JaarovergangPartij per
// transaction, each employee whole or not at all: one that fails is taken back alone, listed
// with the reason, and the batch goes on. A user JaarovergangOntbrekendeRechten refuses gets its
// reasons and nothing is written (the caller asks the questions). Afterwards the working year is Y
// + 1 when every employee was stored, else Y; while the run goes (and whenever it tells its
// progress) the working year is Y.
TJaarovergangUitkomst VoerJaarovergangUit(const TJaarovergangVoortgang& voortgang);

// The new leave row of one employee, as the transition stores it.
struct TNieuwVerlof {
    double WettelijkTegoed = 0;   // WET_VERLOFTEGOED, hours
    double Tegoed = 0;            // TEGOEDVERLOFUREN, hours
    std::int32_t Ziektedagen = 0; // ZIEKTEDAGENTOT1JAN
    std::int32_t Grondslag = 260;
    double Verloftoeslag = 0;
};

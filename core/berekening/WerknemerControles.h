#pragma once

#include "core/berekening/BerekenWerknemer.h"
#include "core/berekening/WerknemerData.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace data {
class DataSet;
}

// The checks of the main window's appointment and leave-arrangement pages, the texts of the
// entitlement in its status bar and the making of a new appointment row.

// ---- Appointments of the working year -----------------------------------------------------

// What the appointment check found: 1 in order, -999 an appointment without hours, -998 two
// appointments that share days (Eerste and Laatste: the first and last shared day).
struct TAanstellingsControle {
    int Resultaat = 1;
    double Eerste = 0.0;
    double Laatste = 0.0;

    bool operator==(const TAanstellingsControle&) const = default;
};

// Checks the first n entries of the table pairwise: hours and overlap, the first finding
// ends the check. With fewer than two appointments there is no pair and the result is 1.
TAanstellingsControle ControleerAanstellingsperioden(const TAanstellingTabel& tabel, int n);
// The appointments of the rows that touch the calendar year `jaartal`, read into the year
// (LaadJaarAanstellingen, which tells the user about more than six), checked as above.
TAanstellingsControle ControleerAanstellingsperioden(TWerknemerJaar& jaar, int jaartal,
                                                     std::span<const TAanstellingRij> rijen);
// The same over the current employee's appointments in the year (the central data module's).
TAanstellingsControle ControleerAanstellingsperioden(TWerknemerJaar& jaar);

// The message of a finding; empty for 1.
QString Aanstellingsfoutmelding(const TAanstellingsControle& controle);

// Runs the check on the current employee and shows its finding (an error dialog whose only
// button is Yes); true when the appointments are in order.
bool MeldAanstellingsfouten(TWerknemerJaar& jaar);

// ---- Leave arrangements covering the working year -------------------------------------------

// One assigned arrangement: its number and, when the arrangement exists, its validity.
struct TToegewezenCao {
    std::int32_t CaoNummer = 0;
    std::optional<std::pair<double, double>> Geldigheid; // GELDIGVAN, GELDIGTOT
};

// Whether the arrangements cover the year exactly once: each one's validity is
// marked in its Jaardekking; overlapping days cancel each other. No arrangement: not covered.
// An assignment whose arrangement does not exist is told ("Cao niet gevonden.") and marks
// nothing; number 0 stands for no arrangement and marks nothing either.
bool CaoJaarGedekt(TWerknemerJaar& jaar, std::span<const TToegewezenCao> toegewezen);
// The assigned arrangements of the current employee (caoLijst) looked up in cao, in the
// order of caoLijst; neither cursor moves. A missing or closed data set gives none.
std::vector<TToegewezenCao> ToegewezenCaos(const data::DataSet* caoLijst, const data::DataSet* cao);
// The check over the central data module's assignments of the current employee.
bool CaoJaarGedekt(TWerknemerJaar& jaar);

// The warning when the arrangements do not cover the year.
QString CaoDekkingMelding(int jaar);
// True when covered; else shows the warning (caption "Kervamo", OK) and returns false.
bool ControleerCaoDekking(TWerknemerJaar& jaar);

// ---- Entitlement --------------------------------------------------------------------------

// The two status panels' texts of an entitlement: entitlement, totals. Hours right-aligned
// in seven characters with the decimal comma; the ATV part only when there is ATV.
std::array<QString, 2> VerlofrechtStatusteksten(const TVerlofrechtRecord& r);

// What "&Bereken" computes for the central data module's current employee in the year with
// the calculation mode (-1: none chosen): the work periods (into the year's Werkperioden), then the
// coverage check; nothing when that fails. A period the calculation could not count is told once;
// the figures are what it counted.
std::optional<TVerlofrechtRecord> BerekenVerlofrechtWerknemer(TWerknemerJaar& jaar, int wijze);

// ---- New appointment ------------------------------------------------------------------------

// Today, or 1 January of the year when today lies outside it.
double BeginNieuweAanstelling(const TWerknemerJaar& jaar, double vandaag);
// Inserts an appointment of the employee on the day: "Vast", no hours, beginning and ending
// that day. The data set stays in insert state for the dialog to post or cancel.
void VoegAanstellingToe(data::DataSet& aanstellingen, std::int32_t werknemernummer, double datum);

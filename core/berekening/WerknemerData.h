#pragma once

#include "core/basis/VasteTabel.h"
#include "core/gegevens/Databronnen.h"
#include "core/gegevens/WerknemerJaar.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// The current employee's appointments, assigned leave arrangements and work
// periods as fixed tables, the input of the entitlement calculation and of
// the calendar screens. The routines first take the rows as plain structs;
// those at the end of this header read them from the data sets that
// KiesDatabron chose, the central data module's or the reports module's.

// One row of the appointments data set (AANSTELLINGEN), nulls read as 0.
struct TAanstellingRij {
    double BeginDatum = 0.0;
    double EindDatum = 0.0;
    double Contracturen = 0.0;
    double FlexUren = 0.0;
    double Roosterduur = 0.0;
    double Tijdstempel = 0.0;
};

// One assigned leave arrangement with its validity, in the data set's order
// (employee, arrangement number).
struct TCaoLijstRij {
    std::int32_t CaoNummer = 0;
    double GeldigVan = 0.0;
    double GeldigTot = 0.0;
    QString Caonaam;
};

// Fills AanstellingTabel with the first six rows (hours as whole minutes) and
// returns the number of rows; more than six is told to the user.
std::int32_t LeesAanstellingen(TWerknemerJaar& jaar, std::span<const TAanstellingRij> rijen);

// The appointments that touch the calendar year `jaartal`, clipped to it, into
// JaarAanstellingTabel.
std::int32_t LaadJaarAanstellingen(TWerknemerJaar& jaar, int jaartal,
                                   std::span<const TAanstellingRij> rijen);

// The first entry of JaarAanstellingTabel whose dates hold the date; 0 when none.
std::int32_t JaarAanstellingVanDatum(const TWerknemerJaar& jaar, double datum);

// The assigned arrangements that touch the working year. At most six fit; a
// seventh is told to the user and left out.
void LeesCaoLijst(const TWerknemerJaar& jaar, std::span<const TCaoLijstRij> rijen,
                  TCaoLijstTabel& tabel, std::int32_t& aantal);

// False, with the offending entry, when a filled appointment begins on or
// before the end of an earlier one.
bool AanstellingenOpVolgorde(const TAanstellingTabel& tabel, int& index);

// The work periods of the working year: each appointment clipped to the year
// and split where the validity of its leave arrangement ends. The result is
// their number, 0 after a failure (which is told to the user). `naam` is the
// employee's name for the messages.
std::int32_t BouwWerkperioden(TWerknemerJaar& jaar, TWerkperiodeTabel& uit, const QString& naam,
                              std::span<const TAanstellingRij> aanstellingen,
                              std::span<const TCaoLijstRij> caoLijst);

// Whether `werknemers` stands on an employee that the database holds, so that commands on
// the current employee (its days above all) may run: the set is open, not empty, and its
// current row is neither being inserted nor waiting to be stored.
bool IsOpgeslagenWerknemer(const data::DataSet* werknemers);
// What a command that needs such an employee says when there is none.
QString GeenWerknemerMelding();

// ---- Over the data sets KiesDatabron chose (core/gegevens/Databronnen.h) ----------------------

// On BronWerknemer: filtering off, the filter text set, filtering on again
// only when the text is not empty.
void ZetWerknemerFilter(const QString& filter);

// Positions BronCao on the arrangement with that number. When there is none:
// "Cao niet gevonden." and false.
bool ZoekCao(std::int32_t caoNummer);
// The same without a message, for callers that tell the user themselves.
bool ZoekCaoStil(std::int32_t caoNummer);

// The rows of an appointments or assigned-arrangements data set in its order,
// as the plain routines above take them. The walk disables the data set's
// controls and puts its cursor back where it was. A missing or closed data
// set has no rows. An assignment's validity and name are its looked-up
// fields, or, in a data set without them, those of its arrangement in `cao`.
std::vector<TAanstellingRij> AanstellingRijen(data::DataSet* aanstellingen);
std::vector<TCaoLijstRij> CaoLijstRijen(data::DataSet* caoLijst, data::DataSet* cao);

// The routines above over the rows of BronAanstellingen and BronCaoLijst, with
// the employee's name ("Voornaam" + " " + "Naam" of BronWerknemer).
std::int32_t LeesAanstellingen(TWerknemerJaar& jaar);
std::int32_t LaadJaarAanstellingen(TWerknemerJaar& jaar, int jaartal);
void LeesCaoLijst(const TWerknemerJaar& jaar, TCaoLijstTabel& tabel, std::int32_t& aantal);
std::int32_t BouwWerkperioden(TWerknemerJaar& jaar, TWerkperiodeTabel& uit);

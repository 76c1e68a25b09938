/*
 * Keeps two fixed tables: the report commands, each with its employee scope, report kind and
 * selection option, and the report buttons, each with its two commands. Entries are found by
 * exact, case-sensitive name; the first match wins and an unknown name gives null. A command runs
 * RapportMaken from 1 January to 31 December of the working year.
 */
#include "core/rapporten/Rapportcommandos.h"

#include "core/basis/Datumfuncties.h"
#include "core/gegevens/CDU_SA.h"
#include "core/rapporten/FormRapGen2.h"

#include <algorithm>
#include <array>

namespace {

// Only the sickness commands (kind 5) pass selection 0, every employee; the others pass -1, no
// selection.
constexpr std::array<TRapportCommando, 9> kCommandos{{
    {"ARapportVerlofAlle", 1, 4, -1},
    {"ARapportAanstellingenAlle", 1, 7, -1},
    {"ARapportAanstellingen1", 0, 7, -1},
    {"ARapportVerlof1", 0, 4, -1},
    {"ARapportZiekte1", 0, 5, 0},
    {"ARapportZiekteAlle", 1, 5, 0},
    {"ARapportNAW1", 0, 6, -1},
    {"ARapportNAWAlle", 1, 6, -1},
    {"ARapportverlofkaarten", 1, 3, -1},
}};

// Each button names one command for the current employee and one for all, and both are in
// kCommandos.
constexpr std::array<TRapportKnop, 4> kKnoppen{{
    {"BAanstellingsrapport", "ARapportAanstellingen1", "ARapportAanstellingenAlle"},
    {"BVerlofRapport", "ARapportVerlof1", "ARapportVerlofAlle"},
    {"BZiekteRapport", "ARapportZiekte1", "ARapportZiekteAlle"},
    {"BNAWRapport", "ARapportNAW1", "ARapportNAWAlle"},
}};

} // namespace

std::span<const TRapportCommando> RapportCommandos() {
    return kCommandos;
}

const TRapportCommando* ZoekRapportCommando(const QString& actie) {
    const auto* c = std::find_if(kCommandos.begin(), kCommandos.end(),
                                 [&](const auto& k) { return actie == QLatin1String(k.actie); });
    return c == kCommandos.end() ? nullptr : c;
}

void VoerRapportCommandoUit(const TRapportCommando& commando) {
    // The whole working year of the program; without a data module there is nothing to report.
    const int werkjaar = CDU ? CDU->Werkjaar : 2000;
    RapportMaken(commando.alle, commando.soort, commando.selectie, DatumVanJMD(werkjaar, 1, 1),
                 DatumVanJMD(werkjaar, 12, 31));
}

void RapportAanstellingenPerDatum(bool alle, double datum) {
    // Begin and end are the same day, so the report covers that one date.
    RapportMaken(alle ? 1 : 0, 7, -1, datum, datum);
}

std::span<const TRapportKnop> RapportKnoppen() {
    return kKnoppen;
}

const TRapportKnop* ZoekRapportKnop(const QString& knop) {
    const auto* k = std::find_if(kKnoppen.begin(), kKnoppen.end(),
                                 [&](const auto& r) { return knop == QLatin1String(r.knop); });
    return k == kKnoppen.end() ? nullptr : k;
}

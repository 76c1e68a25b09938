#pragma once

#include <QString>

#include <span>

// The report commands of the command unit and the report buttons of the main window: which
// report kind each command runs, for the current employee or for every selected one.

struct TRapportCommando {
    const char* actie; // the command unit's action
    int alle;          // 1 every employee of the selection, 0 the current one
    int soort;         // the report kind
    int selectie;      // the runner's selection option
};

// The commands that report over the whole working year.
std::span<const TRapportCommando> RapportCommandos();
// The command of an action; null for an action that runs no report over the working year.
const TRapportCommando* ZoekRapportCommando(const QString& actie);
// Runs a command over the working year.
void VoerRapportCommandoUit(const TRapportCommando& commando);

// The appointments report with the report date `datum`: every selected employee or the
// current one.
void RapportAanstellingenPerDatum(bool alle, double datum);

// The two commands of a report button's pop-up menu ("Deze &werknemer", "&Alle werknemers").
struct TRapportKnop {
    const char* knop;
    const char* dezeWerknemer;
    const char* alleWerknemers;
};
std::span<const TRapportKnop> RapportKnoppen();
// The commands of a report button; null for another control.
const TRapportKnop* ZoekRapportKnop(const QString& knop);

#pragma once

#include "core/cao/CaoScherm.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What the leave-arrangement wizard and the main window do with arrangements in the central
// data module: save the wizard's pages, assign an arrangement to employees or take it away,
// delete it, check assignments, and write or read an exchange file. Each reports to the user
// through the message service and says success only when the database accepted the change.

// The number of the arrangement with this name: the row that holds exactly this text, else the
// one whose name is the same under the name rule (CaoNaamVorm). Nothing when there is none.
std::optional<std::int32_t> CaoNummerVanNaam(const QString& naam);
// Whether an arrangement other than `behalve` has this name under the name rule.
bool CaoNaamBezet(const QString& naam, std::optional<std::int32_t> behalve = std::nullopt);

// Saves the pages as a new arrangement, or as the changes of the current row of CDU->TbCao when
// `wijzigen` is set. Refused with a message when another arrangement has the name, when the
// full-time hours are 0, the end lies before the begin or the name cannot be stored. The name is
// stored without blanks at either end. True when the database stored it;
// the data set is back in browse state in every case.
bool BewaarCaoRegeling(const CaoSchermWaarden& scherm, bool wijzigen);

// Assigns the arrangement named `caoNaam` to the employees (or removes it from them) and saves
// the employee tree. An existing assignment stays as it is; a missing one is not an error.
// Reports "no employees selected", success, or the refusal; true when saved.
bool WijzigToekenningen(const QString& caoNaam, const std::vector<std::int32_t>& werknemers,
                        bool verwijderen);

// Deletes the current arrangement of CDU->TbCao together with all its assignments, also those
// of employees the user does not see, in one transaction. Pending employee changes are saved
// first. True when the database deleted it; the caches then follow.
bool VerwijderCaoRegeling();

// The error-list lines of the assignment check of the employees (number and "Naam, Voornaam"),
// and the number of employees with findings.
struct ToekenningControle {
    QStringList regels;
    int aantalFouten = 0;
};
ToekenningControle
ControleerToekenningen(const std::vector<std::pair<std::int32_t, QString>>& werknemers, int jaar);

// The exchange file of the current arrangement of CDU->TbCao, written to `pad` (replacing a
// file of that name, readable by its owner only). Throws with a Dutch message on failure.
void ExporteerCaoBestand(const QString& pad);

// Reads the exchange file at `pad`, checks it whole, and stores it as a new arrangement under a
// name no arrangement has yet. The name, or nothing when it was refused (the message was shown
// and nothing was written).
std::optional<QString> ImporteerCaoBestand(const QString& pad);

#pragma once

#include <QString>

#include <functional>

class QWidget;

// The main window's "Overgang naar nieuw jaar": the questions, the run over all employees with
// its progress (employee n of N, cancel between employees) and the report of how it went.
void MIJaarovergangClick(QWidget* parent);

// The backup question for a user whose role may not make a backup (only the database
// administrator may): Yes goes on without a new backup, No stops.
QString JaarovergangZonderBackupVraag();

// Opens the database administration tool on its backup page and returns when it closes; set
// by the program when the tool is there.
inline std::function<void(QWidget* parent)> OpenBackuppagina;

#pragma once

#include <functional>

class QWidget;

// The main window's "Overgang naar nieuw jaar": the questions, the run over all employees with
// its progress (employee n of N, cancel between employees) and the report of how it went.
void MIJaarovergangClick(QWidget* parent);

// Opens the database administration tool on its backup page and returns when it closes; set
// by the program when the tool is there.
inline std::function<void(QWidget* parent)> OpenBackuppagina;

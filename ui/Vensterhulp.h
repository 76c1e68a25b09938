#pragma once

#include <initializer_list>
#include <utility>

class QGridLayout;
class QLabel;
class QWidget;

// Small steps that many forms share.

// Moves a window to the middle of the screen, or of the program's main window (the active
// window when the form has no parent).
void CentreerOpScherm(QWidget& venster);
void CentreerOpHoofdvenster(QWidget& venster);

// Puts label-and-field pairs into a grid, one pair a row from `rij` on, labels in column 0;
// returns the first row after them.
int VulRijen(QGridLayout& grid, std::initializer_list<std::pair<QLabel*, QWidget*>> rijen,
             int rij = 0);

#pragma once

class QWidget;

namespace widgets {

// Prints the image of a window on one page, scaled to fit the page with its proportions
// kept, after the user chose a printer (through the print-dialog service). False when the
// user cancelled or the printer could not be opened.
bool printForm(QWidget& form);

} // namespace widgets

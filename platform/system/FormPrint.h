#pragma once

class QWidget;

namespace sys {

// Prints the image of a window as it stands on the screen on one page, scaled to the page's
// width (never enlarged beyond the page's height) and keeping its proportions. The printer is
// chosen through the print dialog service; false when the user cancelled or nothing could be
// printed.
bool printForm(QWidget& form);

} // namespace sys

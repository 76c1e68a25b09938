#pragma once

class QPrinter;
class QWidget;

namespace sys {

// The printer choice goes through this service, so that printing code never
// opens the modal print dialog itself and tests can choose for the user.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;

    // Lets the user set up the printer and the pages (1..pageCount); false
    // when the user cancels.
    virtual bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) = 0;
};

// The service in use: the real print dialog unless a test installed its own.
PrintDialogs& printDialogs();
// Installs another service (not owned); nullptr returns to the real dialog.
void setPrintDialogs(PrintDialogs* replacement);

} // namespace sys

/*
 * printDialogs returns the installed replacement, or else one QPrintDialog-based service made on
 * first use. setPrintDialogs only swaps the pointer.
 */
#include "PrintDialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace sys {
namespace {

class WidgetPrintDialogs final : public PrintDialogs {
public:
    bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) override {
        QPrintDialog dialog(&printer, parent);
        // The page range is limited to 1..pageCount, and all pages are chosen at first.
        dialog.setMinMax(1, pageCount);
        dialog.setFromTo(1, pageCount);
        return dialog.exec() == QDialog::Accepted;
    }
};

PrintDialogs* g_replacement = nullptr; // not owned

} // namespace

PrintDialogs& printDialogs() {
    if (g_replacement != nullptr) {
        return *g_replacement;
    }
    static WidgetPrintDialogs real;
    return real;
}

void setPrintDialogs(PrintDialogs* replacement) {
    g_replacement = replacement;
}

} // namespace sys

#pragma once

#include "report/PreparedReport.h"

#include <QImage>

class QIODevice;
class QPainter;
class QPrinter;

namespace report {

// Draws one page with the painter, whose device has pxPerMm pixels per
// millimetre and whose origin is the paper's top left corner. A highlighted
// box (the preview's find result) gets a marker over it.
void paintPage(QPainter& painter, const PreparedReport& report, int pageIndex, double pxPerMm,
               const Box* highlight = nullptr);

// The page as a picture on white, at the given resolution.
QImage renderPage(const PreparedReport& report, int pageIndex, double dpi);

// Prints the pages in the printer's page range (all when it has none), with
// the report's paper size. Throws report::Error when printing cannot start.
void printReport(const PreparedReport& report, QPrinter& printer);

// Writes the report as PDF to an open device.
void writePdf(const PreparedReport& report, QIODevice& device);

} // namespace report

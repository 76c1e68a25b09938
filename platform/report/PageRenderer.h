#pragma once

#include "report/PreparedReport.h"

#include <QImage>

#include <functional>

class QIODevice;
class QPainter;
class QPrinter;

namespace report {

// Told how far a long run over the pages is (pages done, pages in all) before
// every page; returns false to stop it.
using Progress = std::function<bool(int done, int total)>;

// Draws one page with the painter, whose device has pxPerMm pixels per
// millimetre and whose origin is the paper's top left corner. The box with
// the index `highlight` on the page (the preview's find result) gets a marker
// over it.
void paintPage(QPainter& painter, const PreparedReport& report, int pageIndex, double pxPerMm,
               int highlight = -1);

// The page as a picture on white, at the given resolution.
QImage renderPage(const PreparedReport& report, int pageIndex, double dpi);

// Prints the pages in the printer's page range (all when it has none), with
// the report's paper size; false when the progress stopped it (the job is
// then cancelled). Throws report::Error when printing cannot start.
bool printReport(const PreparedReport& report, QPrinter& printer, const Progress& progress = {});

// Writes the report as PDF to an open device, a page at a time; false when
// the progress stopped it (the device then holds part of a file). Throws
// report::Error when the device cannot be written.
bool writePdf(const PreparedReport& report, QIODevice& device, const Progress& progress = {});

} // namespace report

#pragma once

#include "report/PreparedReport.h"

#include <QString>

// The pages of a prepared report written without our layout: each box's fill, its frame as one
// rectangle, its picture and each line of its text at the box's top left, one line under the
// other, in the box's own font, written through our own PDF writer (report::PdfWriter) as
// compressed content streams with the used glyphs of each font embedded, as the export writes
// them. No layout: no text is measured, wrapped, aligned or clipped. Against it the export's
// ratio is the cost of our layout, not how near our writer comes to the least a PDF writer must
// do. A box's text is split into lines and encoded once per font, as the export keeps its
// layout of a text. Throws report::Error when the file cannot be written.
void writeFloorPdf(const report::PreparedReport& prepared, const QString& file);

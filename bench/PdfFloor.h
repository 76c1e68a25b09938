#pragma once

#include "report/PreparedReport.h"

#include <QString>

// The least a PDF writer does for the pages of a prepared report: each box's fill, its frame as
// one rectangle, its picture and each line of its text at the box's top left, one line under the
// other, in the box's own font, written as compressed content streams with the used glyphs of
// each font embedded, as the export writes them. No layout: no text is measured, wrapped,
// aligned or clipped. Throws report::Error when the file cannot be written.
void writeFloorPdf(const report::PreparedReport& prepared, const QString& file);

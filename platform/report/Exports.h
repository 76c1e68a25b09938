#pragma once

#include "report/PageRenderer.h"
#include "report/PreparedReport.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace report {

enum class ExportFormat { Text, FramedText, Csv, Html, Rtf, Xlsx, Pdf };

struct ExportFormatInfo {
    ExportFormat format;
    QString description; // for menus and file dialogs
    QString suffix;      // without the dot
};

// Every format the preview offers, in menu order.
const std::vector<ExportFormatInfo>& exportFormats();
const ExportFormatInfo& exportFormatInfo(ExportFormat format);

// The file's contents for every format but XLSX, which only goes to a file.
QByteArray exportToBytes(const PreparedReport& report, ExportFormat format);

// Writes the export atomically (a failed or stopped export leaves an existing
// file as it was), readable by the owner only, a page at a time. The progress
// hears of every page (formats laid out as a table read the pages twice) and
// may stop the export: false then. Throws report::Error naming the file.
bool exportToFile(const PreparedReport& report, ExportFormat format, const QString& fileName,
                  const Progress& progress = {});

// A CSV field: quoted when needed, and a text that a spreadsheet would take
// for a formula (=, +, -, @, tab, CR at the start) gets a leading apostrophe.
// Plain numbers stay numbers.
QString csvField(const QString& text);

} // namespace report

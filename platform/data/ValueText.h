#pragma once

#include <QString>

#include <optional>

namespace data::text {

// The text forms of field values. They are the program's own Dutch forms, never the
// machine's locale: decimal comma, "dd-mm-yyyy", "HH:mm".

QString formatFloat(double value);     // "32,8"; at most 15 significant digits
QString formatDate(double serial);     // "01-01-2000"
QString formatTime(double serial);     // "08:30", "08:30:15" when there are seconds
QString formatDateTime(double serial); // the date, then the time when it is not midnight

// Parsers return nothing for text that is not a value of the kind. Empty text is handled by
// the caller (it clears a field).
std::optional<qint64> parseInteger(const QString& text); // "-12"
std::optional<double> parseFloat(const QString& text);   // "32,8" or "32.8"
std::optional<double> parseDate(const QString& text);    // "d-m-yyyy" [" H:mm[:ss]"]
std::optional<double> parseTime(const QString& text);    // "H:mm[:ss]", as a fraction of a day

} // namespace data::text

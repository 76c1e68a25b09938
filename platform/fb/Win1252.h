#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace fb {

// The database connection speaks Windows-1252 (lc_ctype=WIN1252). Qt has no
// codec for it without ICU, so the 32 characters where it differs from
// Latin-1 are mapped here.

QString decodeWin1252(const QByteArray& bytes);
// The same for bytes in place (a column in a message buffer).
QString decodeWin1252(const char* bytes, qsizetype size);

// Encodes text; a character that Windows-1252 cannot hold makes the result
// empty and, when asked, reports the first such character.
std::optional<QByteArray> encodeWin1252(const QString& text, QChar* unmappable = nullptr);

} // namespace fb

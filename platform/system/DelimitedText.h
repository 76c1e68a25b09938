#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// A list of names kept as one line of text: entries separated by ';'; an entry
// holding a blank, a control character, a ';' or a '"' is enclosed in double
// quotes with its inner quotes doubled.
QString toDelimitedText(const QStringList& entries);

// The reverse. Only ';' outside quotes separates entries; blanks and control
// characters around an entry are dropped, blanks inside an unquoted entry are
// kept (so a single plain path with a blank stays one entry).
QStringList fromDelimitedText(const QString& text);

// A most-recent-first list: `name` moves to (or is put at) the top, the oldest
// entries go while the delimited text is longer than `maxChars`, and empty
// entries are removed.
void addRecentEntry(QStringList& entries, const QString& name, qsizetype maxChars);

} // namespace sys

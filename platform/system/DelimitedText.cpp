/*
 * Turns a list of names into one ';'-separated line and back, and keeps such a list
 * most-recent-first within a character limit. toDelimitedText quotes only the entries that need it
 * and fromDelimitedText undoes that quoting. addRecentEntry measures the list through
 * toDelimitedText, so its limit applies to the stored line.
 */
#include "DelimitedText.h"

namespace sys {
namespace {

constexpr QChar kDelimiter = QLatin1Char(';');
constexpr QChar kQuote = QLatin1Char('"');

// Every code point up to and including space counts, so tabs, line breaks and other control
// characters trigger quoting and are skipped before an entry.
bool isBlank(QChar c) {
    return c.unicode() <= 0x20;
}

bool needsQuotes(const QString& entry) {
    for (const QChar c : entry) {
        if (isBlank(c) || c == kDelimiter || c == kQuote) {
            return true;
        }
    }
    return false;
}

} // namespace

QString toDelimitedText(const QStringList& entries) {
    QStringList parts;
    parts.reserve(entries.size());
    for (const QString& entry : entries) {
        if (needsQuotes(entry)) {
            // Example: the entries a b and c give the line "a b";c, and an inner quote is written
            // twice.
            parts.append(kQuote + QString(entry).replace(kQuote, QStringLiteral("\"\"")) + kQuote);
        } else {
            parts.append(entry);
        }
    }
    return parts.join(kDelimiter);
}

QStringList fromDelimitedText(const QString& text) {
    QStringList result;
    // An empty or all-blank text gives no entries; any other text gives at least one, and a
    // trailing ';' gives a final empty entry ("a;" gives a and an empty one).
    if (text.trimmed().isEmpty()) {
        return result;
    }
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && isBlank(text[i])) {
            ++i;
        }
        QString entry;
        if (i < n && text[i] == kQuote) {
            ++i;
            while (i < n) {
                if (text[i] == kQuote) {
                    if (i + 1 < n && text[i + 1] == kQuote) {
                        entry += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text[i++];
            }
            // Anything between the closing quote and the next separator
            // belongs to the entry as written.
            const qsizetype end = text.indexOf(kDelimiter, i);
            const qsizetype stop = end < 0 ? n : end;
            const QString rest = text.mid(i, stop - i);
            // Text after the closing quote is appended trimmed, so "x" z;w gives xz and w.
            if (!rest.trimmed().isEmpty()) {
                entry += rest.trimmed();
            }
            i = stop;
        } else {
            const qsizetype end = text.indexOf(kDelimiter, i);
            const qsizetype stop = end < 0 ? n : end;
            entry = text.mid(i, stop - i);
            // Only trailing blanks are chopped here; leading ones were skipped above, and inner
            // ones stay.
            while (!entry.isEmpty() && isBlank(entry.back())) {
                entry.chop(1);
            }
            i = stop;
        }
        result.append(entry);
        if (i >= n) {
            break;
        }
        ++i; // the separator
    }
    return result;
}

void addRecentEntry(QStringList& entries, const QString& name, qsizetype maxChars) {
    const qsizetype at = entries.indexOf(name);
    // At 0 the name is already on top and nothing moves; at -1 it is new and is only prepended.
    if (at != 0) {
        if (at > 0) {
            entries.removeAt(at);
        }
        entries.prepend(name);
    }
    // The limit is checked on the whole delimited line, quotes and separators included, and can
    // remove every entry, the new name too. Example: c;b is 3 characters, so with maxChars 2 the
    // entry b goes.
    while (!entries.isEmpty() && toDelimitedText(entries).size() > maxChars) {
        entries.removeLast();
    }
    // Counts down so that removeAt does not shift an entry not yet checked.
    for (qsizetype k = entries.size() - 1; k >= 0; --k) {
        if (entries[k].isEmpty()) {
            entries.removeAt(k);
        }
    }
}

} // namespace sys

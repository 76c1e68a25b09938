#pragma once

#include <QStringView>

namespace data::collation {

// The one order of text in every data set (index orders, ranges, filters, locate), the same
// on every machine whatever its locale. It covers the letters of Windows-1252, the character
// set of the database connection, and compares in three steps:
//   1. base letters: case and accents ignored ("e", "E", "é" and "É" are alike; "ß" counts as
//      "s", "æ" as "a", "œ" as "o"); a string that is the start of another sorts first;
//   2. accents: a plain letter before its accented forms, case still ignored;
//   3. case and everything else: the UTF-16 code units, so upper case before lower case.
// Two strings compare equal only when they are identical. Characters outside Windows-1252
// count as themselves in every step.
int compare(QStringView a, QStringView b);

// Steps 1 and 2 only: 0 when the strings differ in case alone.
int compareIgnoringCase(QStringView a, QStringView b);

inline bool equalsIgnoringCase(QStringView a, QStringView b) {
    return compareIgnoringCase(a, b) == 0;
}

// True when text begins with prefix, exactly or apart from case.
bool startsWith(QStringView text, QStringView prefix, bool ignoreCase);

// The lower-case form of a Windows-1252 letter; other characters unchanged.
char16_t foldCase(char16_t c);
// The lower-case letter without its accent ("É" -> "e").
char16_t baseLetter(char16_t c);

} // namespace data::collation

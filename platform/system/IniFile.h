#pragma once

#include <QString>

#include <vector>

namespace sys {

// A read-only settings file in the classic "[Section]" / "Key=Value" form.
//
// Sections and keys are found without regard to case; values are returned as
// written (only the blanks around them are dropped), so backslashes, quotes,
// commas and semicolons inside a value mean nothing special. Lines starting
// with ';' or '#' are comments. When a section or key occurs twice, the first
// one counts. A missing or unreadable file behaves as an empty one.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    bool exists() const { return exists_; }
    const QString& fileName() const { return fileName_; }

    bool hasKey(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // A value that is not a whole number in the 32-bit range gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

private:
    struct Entry {
        QString section; // folded to lower case
        QString key;     // folded to lower case
        QString value;
    };
    const Entry* find(const QString& section, const QString& key) const;

    QString fileName_;
    bool exists_ = false;
    std::vector<Entry> entries_;
};

} // namespace sys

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
//
// The file may be UTF-8, the Windows Western code page or UTF-16 (with or without a byte
// order mark). A file that is none of these is read as empty and problem() says why. A value
// longer than kMaxValueLength characters is not taken: readString() gives the default and
// refusal() says why. A file larger than kMaxFileSize bytes is no settings file: it is not
// read (it behaves as an empty one) and problem() says why. Reading takes time in proportion
// to the file's size.
class IniFile {
public:
    static constexpr qsizetype kMaxValueLength = 4096;
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    explicit IniFile(const QString& fileName);

    bool exists() const { return exists_; }
    const QString& fileName() const { return fileName_; }

    bool hasKey(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // A value that is not a whole number in the 32-bit range gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    // Why the file could not be read as text (Dutch, for the user); empty when it could.
    QString problem() const { return problem_; }
    // Why the value of a key was not taken (Dutch, naming the file, section and key); empty
    // when it was taken or is absent.
    QString refusal(const QString& section, const QString& key) const;

private:
    struct Entry {
        QString section; // folded to lower case
        QString key;     // folded to lower case
        QString value;
        bool refused = false; // too long to be a setting
    };
    const Entry* find(const QString& section, const QString& key) const;

    QString fileName_;
    bool exists_ = false;
    QString problem_;
    std::vector<Entry> entries_;
};

} // namespace sys

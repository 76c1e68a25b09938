#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace paradox {

// The character set a table's text is written in, as its header names it: a DOS code page
// (437, 850, 865, ...) or a Windows one (1252, ...), of one byte per character as the older
// edition wrote its tables. The usual ones are built in; the other DOS and Windows pages of
// one byte per character are taken from Qt's converters when it has them.
class CodePage {
public:
    // The code page with this number; none when it cannot be read here: not a DOS or Windows
    // page of one byte per character (65001, 936, 1200, ... are refused), or one Qt's
    // converters do not know. 0 (a header that names none) is Windows-1252.
    static std::optional<CodePage> find(int number);

    int number() const { return number_; }
    // The text of the bytes; none when a byte stands for no character in this page.
    std::optional<QString> decode(const QByteArray& bytes) const;
    // Encodes text; none when a character does not fit (the first such one is reported).
    std::optional<QByteArray> encode(const QString& text, QChar* unmappable = nullptr) const;

private:
    CodePage() = default;

    int number_ = 0;
    const char16_t* upperHalf_ = nullptr; // a built-in DOS page: the characters of 0x80-0xFF
    QByteArray qtName_;                   // else a name Qt's converters know
};

} // namespace paradox

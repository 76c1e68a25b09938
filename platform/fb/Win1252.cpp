#include "Win1252.h"

#include <array>

namespace fb {
namespace {

// 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178};

std::optional<char> toByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    if (c >= 0x80 && c < 0xA0 && kHighControls[c - 0x80] == 0) {
        return static_cast<char>(c); // the undefined bytes round-trip as themselves
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c && c != 0) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace

QString decodeWin1252(const QByteArray& bytes) {
    return decodeWin1252(bytes.constData(), bytes.size());
}

QString decodeWin1252(const char* bytes, qsizetype size) {
    // Latin-1 as a whole (the common case, and fast), then the few bytes where Windows-1252
    // differs by table; an undefined byte is kept as its own code point, as Windows does.
    QString text = QString::fromLatin1(bytes, size);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    char16_t* out = nullptr;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char u = p[i];
        if (u >= 0x80 && u < 0xA0 && kHighControls[u - 0x80] != 0) {
            if (out == nullptr) {
                out = reinterpret_cast<char16_t*>(text.data());
            }
            out[i] = kHighControls[u - 0x80];
        }
    }
    return text;
}

std::optional<QByteArray> encodeWin1252(const QString& text, QChar* unmappable) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const auto byte = toByte(c.unicode());
        if (!byte) {
            if (unmappable != nullptr) {
                *unmappable = c;
            }
            return std::nullopt;
        }
        bytes.append(*byte);
    }
    return bytes;
}

} // namespace fb

#include "CodePage.h"

#include "fb/Win1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace paradox {
namespace {

// The upper halves of the DOS code pages the older edition's tables are usually written
// in; the lower half is ASCII.
constexpr std::array<char16_t, 128> kCp437{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
constexpr std::array<char16_t, 128> kCp850{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
// 865 (Nordic) is 437 with ø, Ø and ¤ in place of ¢, ¥ and ».
constexpr std::array<char16_t, 128> kCp865 = [] {
    std::array<char16_t, 128> page = kCp437;
    page[0x9B - 0x80] = 0x00F8;
    page[0x9D - 0x80] = 0x00D8;
    page[0xAF - 0x80] = 0x00A4;
    return page;
}();

constexpr int kWindows1252 = 1252;

// The DOS and Windows code pages of one byte per character besides the built-in ones. A page
// of more bytes per character (UTF-8, the East Asian pages, UTF-16) would join or split the
// bytes of the fixed-length fields and their names, so such a header is refused.
constexpr std::array kSingleByte{737, 775, 852, 855,  857,  858,  860,  861,  862,  863,  864,
                                 866, 869, 874, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258};

} // namespace

std::optional<CodePage> CodePage::find(int number) {
    CodePage page;
    page.number_ = number == 0 ? kWindows1252 : number;
    switch (page.number_) {
    case kWindows1252:
        return page;
    case 437:
        page.upperHalf_ = kCp437.data();
        return page;
    case 850:
        page.upperHalf_ = kCp850.data();
        return page;
    case 865:
        page.upperHalf_ = kCp865.data();
        return page;
    default:
        break;
    }
    if (std::find(kSingleByte.begin(), kSingleByte.end(), number) == kSingleByte.end()) {
        return std::nullopt;
    }
    for (const char* prefix : {"windows-", "IBM", "cp"}) {
        const QByteArray name = QByteArray(prefix) + QByteArray::number(number);
        if (QStringDecoder(name.constData()).isValid()) {
            page.qtName_ = name;
            return page;
        }
    }
    return std::nullopt;
}

std::optional<QString> CodePage::decode(const QByteArray& bytes) const {
    if (upperHalf_ != nullptr) {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar* out = text.data();
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            *out++ = b < 0x80 ? QChar(b) : QChar(upperHalf_[b - 0x80]);
        }
        return text;
    }
    if (!qtName_.isEmpty()) {
        // One byte per character: no byte is kept back for a next call, and one the page
        // leaves undefined is an error rather than a replacement character.
        QStringDecoder decoder(qtName_.constData(), QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (decoder.hasError()) {
            return std::nullopt;
        }
        return text;
    }
    return fb::decodeWin1252(bytes);
}

std::optional<QByteArray> CodePage::encode(const QString& text, QChar* unmappable) const {
    if (upperHalf_ != nullptr) {
        QByteArray bytes;
        bytes.reserve(text.size());
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                bytes.append(static_cast<char>(c.unicode()));
                continue;
            }
            int found = -1;
            for (int i = 0; i < 128 && found < 0; ++i) {
                if (upperHalf_[i] == c.unicode()) {
                    found = i;
                }
            }
            if (found < 0) {
                if (unmappable != nullptr) {
                    *unmappable = c;
                }
                return std::nullopt;
            }
            bytes.append(static_cast<char>(0x80 + found));
        }
        return bytes;
    }
    if (!qtName_.isEmpty()) {
        QStringEncoder encoder(qtName_.constData());
        QByteArray bytes = encoder.encode(text);
        if (encoder.hasError()) {
            return std::nullopt;
        }
        return bytes;
    }
    return fb::encodeWin1252(text, unmappable);
}

} // namespace paradox

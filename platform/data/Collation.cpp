#include "Collation.h"

#include <array>

namespace data::collation {
namespace {

// Lower case of the Latin-1 range: A-Z and the accented capitals 0xC0-0xDE (not the
// multiplication sign 0xD7).
constexpr std::array<char16_t, 256> makeFoldTable() {
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        t[c] = static_cast<char16_t>(c);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        t[c] = static_cast<char16_t>(c + 0x20);
    }
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) {
            t[c] = static_cast<char16_t>(c + 0x20);
        }
    }
    return t;
}

// Base letter of the lower-case Latin-1 letters with an accent or ligature.
constexpr std::array<char16_t, 256> makeBaseTable() {
    std::array<char16_t, 256> t = makeFoldTable();
    const auto set = [&t](int from, int to, char16_t base) {
        for (int c = from; c <= to; ++c) {
            t[c] = base;
        }
    };
    set(0xE0, 0xE6, u'a'); // à á â ã ä å æ
    set(0xE7, 0xE7, u'c'); // ç
    set(0xE8, 0xEB, u'e'); // è é ê ë
    set(0xEC, 0xEF, u'i'); // ì í î ï
    set(0xF0, 0xF0, u'd'); // ð
    set(0xF1, 0xF1, u'n'); // ñ
    set(0xF2, 0xF6, u'o'); // ò ó ô õ ö
    set(0xF8, 0xF8, u'o'); // ø
    set(0xF9, 0xFC, u'u'); // ù ú û ü
    set(0xFD, 0xFD, u'y'); // ý
    set(0xFF, 0xFF, u'y'); // ÿ
    set(0xDF, 0xDF, u's'); // ß
    // The capitals map through their lower case.
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) {
            t[c] = t[c + 0x20];
        }
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        t[c] = static_cast<char16_t>(c + 0x20);
    }
    return t;
}

constexpr auto kFold = makeFoldTable();
constexpr auto kBase = makeBaseTable();

} // namespace

char16_t foldCase(char16_t c) {
    if (c < 0x100) {
        return kFold[c];
    }
    switch (c) { // the letters Windows-1252 adds beyond Latin-1
    case 0x0160: // Š
    case 0x0152: // Œ
    case 0x017D: // Ž
        return static_cast<char16_t>(c + 1);
    case 0x0178: // Ÿ
        return 0x00FF;
    default:
        return c;
    }
}

char16_t baseLetter(char16_t c) {
    if (c < 0x100) {
        return kBase[c];
    }
    switch (c) {
    case 0x0160:
    case 0x0161:
        return u's';
    case 0x017D:
    case 0x017E:
        return u'z';
    case 0x0152:
    case 0x0153:
        return u'o';
    case 0x0178:
        return u'y';
    default:
        return c;
    }
}

namespace {

template <typename Key> int compareBy(QStringView a, QStringView b, Key key) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ka = key(a[i].unicode());
        const char16_t kb = key(b[i].unicode());
        if (ka != kb) {
            return ka < kb ? -1 : 1;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return 0;
}

} // namespace

int compareIgnoringCase(QStringView a, QStringView b) {
    if (const int c = compareBy(a, b, baseLetter)) {
        return c;
    }
    return compareBy(a, b, foldCase);
}

int compare(QStringView a, QStringView b) {
    if (const int c = compareIgnoringCase(a, b)) {
        return c;
    }
    return compareBy(a, b, [](char16_t ch) { return ch; });
}

bool startsWith(QStringView text, QStringView prefix, bool ignoreCase) {
    if (prefix.size() > text.size()) {
        return false;
    }
    const QStringView head = text.first(prefix.size());
    return ignoreCase ? compareIgnoringCase(head, prefix) == 0 : head == prefix;
}

} // namespace data::collation

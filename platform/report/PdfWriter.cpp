/*
 * Builds a PDF file and streams it to a QIODevice through a write buffer. PdfContent collects one
 * page's drawing operators, and PdfWriter numbers the objects, records the byte offset of each and
 * writes pages, images and fonts. Pages and images are written as soon as they are made. Fonts are
 * written only in finish(), once every page has marked which glyphs it drew and which characters
 * they stand for; they go in as Type0 fonts with two-byte glyph codes, with TrueType outlines cut
 * down to the used glyphs. The expected order is the constructor, then addFont, addImage and
 * beginPage/endPage in any order, then finish().
 */
#include "report/PdfWriter.h"

#include "report/ReportError.h"

#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace report {

namespace {

// Output is handed to the device in pieces of about this size.
constexpr qsizetype kFlushSize = 256 * 1024;
// Fonts are measured at this size, so that advances are in thousandths of
// an em, the unit of a PDF font's widths.
constexpr int kMeasureSize = 1000;

// The buffer of 24 holds any long long, sign included, so to_chars cannot run out of room here.
void appendInteger(QByteArray& out, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// A number with at most three decimals, without trailing zeros.
void appendNumber(QByteArray& out, double value) {
    // Rounds to thousandths first: 2.1 gives 2100, written as "2" and ".100", trimmed to "2.1";
    // -0.5 gives "-0.5"; -0.0004 rounds to 0 and gets no minus sign.
    long long n = std::llround(value * 1000.0);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    appendInteger(out, n / 1000);
    const int fraction = static_cast<int>(n % 1000);
    if (fraction == 0)
        return;
    char decimals[4] = {'.', static_cast<char>('0' + fraction / 100),
                        static_cast<char>('0' + fraction / 10 % 10),
                        static_cast<char>('0' + fraction % 10)};
    int length = 4;
    while (decimals[length - 1] == '0')
        --length;
    out.append(decimals, length);
}

// An indirect reference to an object; every object here has generation 0.
QByteArray reference(int id) {
    QByteArray out;
    appendInteger(out, id);
    out += " 0 R";
    return out;
}

// compressBound gives the largest possible output; compress2 then lowers `size` to the real
// length, which the buffer is cut to. Any zlib failure throws report::Error.
QByteArray deflate(const QByteArray& data, int level) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    const int result = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                                 reinterpret_cast<const Bytef*>(data.constData()),
                                 static_cast<uLong>(data.size()), level);
    if (result != Z_OK)
        throw Error(QStringLiteral("Het PDF-bestand kan niet worden gemaakt: te weinig geheugen."));
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// A text string in the document's own encoding (UTF-16 with a byte order mark).
QByteArray textString(const QString& text) {
    // Each UTF-16 code unit becomes four hex digits, so "Ab" gives <FEFF00410062>, and a character
    // outside the BMP comes through as its two surrogate units.
    QByteArray out("<FEFF");
    for (const QChar c : text) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "%04X", c.unicode());
        out.append(hex, 4);
    }
    out += '>';
    return out;
}

// A name made of the letters, digits and hyphens of a text.
QByteArray plainName(const QString& text) {
    // Everything else is dropped, so "Noto Sans" gives "NotoSans"; the result can be empty.
    QByteArray out;
    for (const QChar c : text) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
            c == u'-')
            out += static_cast<char>(c.unicode());
    }
    return out;
}

// ---- sfnt tables ----------------------------------------------------------

quint16 readU16(const QByteArray& data, qsizetype at) {
    // Reads past the end of the data give 0 instead of failing, so a short or missing table reads
    // as zeros.
    if (at + 2 > data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData()) + at;
    return static_cast<quint16>(p[0] << 8 | p[1]);
}

qint16 readS16(const QByteArray& data, qsizetype at) {
    return static_cast<qint16>(readU16(data, at));
}

quint32 readU32(const QByteArray& data, qsizetype at) {
    // Big-endian, from two 16-bit reads, so it is also 0 past the end.
    return static_cast<quint32>(readU16(data, at)) << 16 | readU16(data, at + 2);
}

void appendU16(QByteArray& out, quint32 value) {
    out += static_cast<char>(value >> 8 & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void appendU32(QByteArray& out, quint32 value) {
    appendU16(out, value >> 16);
    appendU16(out, value & 0xFFFF);
}

// Overwrites four bytes in place; `at + 3` must lie inside the data.
void putU32(QByteArray& data, qsizetype at, quint32 value) {
    data[at] = static_cast<char>(value >> 24 & 0xFF);
    data[at + 1] = static_cast<char>(value >> 16 & 0xFF);
    data[at + 2] = static_cast<char>(value >> 8 & 0xFF);
    data[at + 3] = static_cast<char>(value & 0xFF);
}

void putU16(QByteArray& data, qsizetype at, quint32 value) {
    data[at] = static_cast<char>(value >> 8 & 0xFF);
    data[at + 1] = static_cast<char>(value & 0xFF);
}

// The sum of a table's big-endian 32-bit words, padded with zeros.
quint32 tableChecksum(const QByteArray& table) {
    // A table of the five bytes 01 02 03 04 05 sums 0x01020304 and 0x05000000; the sum wraps at 32
    // bits.
    quint32 sum = 0;
    const auto* p = reinterpret_cast<const uchar*>(table.constData());
    const qsizetype size = table.size();
    for (qsizetype i = 0; i < size; i += 4) {
        quint32 word = 0;
        for (qsizetype j = 0; j < 4; ++j)
            word = word << 8 | (i + j < size ? p[i + j] : 0u);
        sum += word;
    }
    return sum;
}

// `tag` is the four-byte table name, spaces included, as in "cvt ".
struct SfntTable {
    QByteArray tag;
    QByteArray data;
};

// A font file from its tables: the directory with each table's checksum,
// the tables four-byte aligned, and the whole file's checksum in 'head'.
QByteArray assembleSfnt(std::vector<SfntTable> tables, quint32 version) {
    // The directory lists tables in ascending tag order. For 11 tables the loop ends with power 8
    // and selector 3, so the header holds 128, 3 and 176 - 128 = 48.
    std::sort(tables.begin(), tables.end(),
              [](const SfntTable& a, const SfntTable& b) { return a.tag < b.tag; });
    const auto count = static_cast<quint32>(tables.size());
    quint32 power = 1;
    quint32 selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    QByteArray out;
    appendU32(out, version);
    appendU16(out, count);
    appendU16(out, power * 16);
    appendU16(out, selector);
    appendU16(out, count * 16 - power * 16);
    // The first table starts after the 12-byte header and a 16-byte directory entry per table: 188
    // for 11 tables.
    quint32 offset = 12 + 16 * count;
    qsizetype headAt = -1;
    for (SfntTable& table : tables) {
        if (table.tag == "head" && table.data.size() >= 12)
            putU32(table.data, 8, 0); // checkSumAdjustment, set below
        out += table.tag;
        appendU32(out, tableChecksum(table.data));
        appendU32(out, offset);
        appendU32(out, static_cast<quint32>(table.data.size()));
        if (table.tag == "head")
            headAt = offset;
        // The next table's offset is rounded up to a multiple of four, matching the zero padding
        // added after each table below.
        offset += (static_cast<quint32>(table.data.size()) + 3) & ~3u;
    }
    for (const SfntTable& table : tables) {
        out += table.data;
        out.append((4 - table.data.size() % 4) % 4, '\0');
    }
    // The 'head' checksum field was zeroed before its table checksum and the whole-file sum were
    // taken, so the value stored there is derived from the finished file.
    if (headAt >= 0)
        putU32(out, headAt + 8, 0xB1B0AFBAu - tableChecksum(out));
    return out;
}

// Adds the glyphs that the composite glyphs among the used ones are made of.
void addComponents(const QByteArray& glyf, const std::vector<quint32>& loca,
                   std::vector<char>& used) {
    // Works as a stack over every used glyph; a component already marked is not pushed again, so
    // each glyph is read at most once and cycles end.
    std::vector<quint32> pending;
    for (quint32 g = 0; g < used.size(); ++g) {
        if (used[g])
            pending.push_back(g);
    }
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        // Glyphs without outline data (equal loca entries) or past the loca table have no
        // components.
        if (g + 1 >= loca.size() || loca[g + 1] <= loca[g])
            continue;
        qsizetype at = loca[g];
        // A non-negative contour count is a simple glyph; only composite glyphs, with a negative
        // count, are followed.
        if (readS16(glyf, at) >= 0)
            continue;
        // Skips the contour count and bounding box to reach the first component record.
        at += 10;
        for (;;) {
            const quint16 flags = readU16(glyf, at);
            const quint16 component = readU16(glyf, at + 2);
            if (component < used.size() && !used[component]) {
                used[component] = 1;
                pending.push_back(component);
            }
            // Each record has flags and a glyph number, then two arguments as words or bytes, then
            // none, one, two or four extra 16-bit scale values depending on the flags.
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            // Stops when the record does not announce another component, or when reading would run
            // past the table.
            if (!(flags & 0x0020) || at >= glyf.size())
                break;
        }
    }
}

} // namespace

// ---- fonts -----------------------------------------------------------------

// A typeface in the document: the glyphs used so far, their widths and the
// characters they stand for.
class PdfFont {
public:
    // Measuring at a pixel size of 1000 makes advances come out in thousandths of an em. The glyph
    // count is read from 'maxp'; a font without it gets 0 and is refused by addFont.
    explicit PdfFont(const QRawFont& font)
        : raw(font) {
        raw.setPixelSize(kMeasureSize);
        glyphCount = readU16(raw.fontTable("maxp"), 4);
        widths.assign(glyphCount, -1.0f);
        unicode.assign(glyphCount, 0);
    }

    // Size is not compared, since every PdfFont is reset to the measuring size, so one typeface at
    // several sizes shares one PDF font.
    bool sameFace(const QRawFont& other) const {
        return other.familyName() == raw.familyName() && other.styleName() == raw.styleName() &&
               other.weight() == raw.weight() && other.style() == raw.style();
    }

    // The width of a glyph in thousandths of an em, measured once.
    double width(quint32 glyph) {
        // Measuring a glyph also marks it as used, because usedGlyphs keeps every glyph with a
        // non-negative width.
        if (glyph >= widths.size())
            return 0;
        if (widths[glyph] < 0) {
            QPointF advance;
            raw.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics);
            widths[glyph] = static_cast<float>(advance.x());
        }
        return widths[glyph];
    }

    QRawFont raw;
    quint32 glyphCount = 0;
    std::vector<float> widths;     // by glyph; negative: not used
    std::vector<char32_t> unicode; // by glyph; 0: none
    // The object id of the Type0 font dictionary, reserved in addFont; it also seeds the subset
    // name.
    int type0 = 0;
};

namespace {

// The glyphs drawn, and the missing glyph that every font program needs.
std::vector<char> usedGlyphs(const PdfFont& font) {
    // Glyph 0 is always kept.
    std::vector<char> used(font.glyphCount, 0);
    used[0] = 1;
    for (quint32 g = 0; g < font.glyphCount; ++g) {
        if (font.widths[g] >= 0)
            used[g] = 1;
    }
    return used;
}

// 'glyf' and 'loca' with only the outlines of the used glyphs (and of the
// glyphs those are made of, added to `used`); glyph numbers stay as they are.
void subsetOutlines(const QRawFont& raw, quint32 glyphCount, std::vector<char>& used,
                    std::vector<SfntTable>& tables) {
    // Glyph numbers are kept, so unused glyphs stay in place with empty outlines and the text's
    // glyph codes still match.
    const QByteArray glyf = raw.fontTable("glyf");
    const QByteArray locaIn = raw.fontTable("loca");
    const bool longOffsets = readS16(raw.fontTable("head"), 50) != 0;
    std::vector<quint32> loca(glyphCount + 1);
    for (quint32 g = 0; g <= glyphCount; ++g)
        loca[g] = longOffsets ? readU32(locaIn, g * 4) : readU16(locaIn, g * 2) * 2u;
    addComponents(glyf, loca, used);
    QByteArray glyfOut;
    QByteArray locaOut;
    for (quint32 g = 0; g < glyphCount; ++g) {
        appendU32(locaOut, static_cast<quint32>(glyfOut.size()));
        // Glyphs whose range runs past 'glyf' are left empty; each copied outline is padded to
        // four bytes.
        if (used[g] && loca[g + 1] > loca[g] && loca[g + 1] <= glyf.size()) {
            glyfOut += glyf.mid(loca[g], loca[g + 1] - loca[g]);
            glyfOut.append((4 - glyfOut.size() % 4) % 4, '\0');
        }
    }
    // The closing entry gives the end of the last glyph; the output loca always uses 32-bit
    // entries.
    appendU32(locaOut, static_cast<quint32>(glyfOut.size()));
    tables.push_back({"glyf", glyfOut});
    tables.push_back({"loca", locaOut});
}

// The font file to embed: for TrueType outlines the tables needed to draw,
// subset to the used glyphs; for PostScript outlines the whole font as an
// OpenType file.
QByteArray fontProgram(const QRawFont& raw, quint32 glyphCount, std::vector<char>& used) {
    std::vector<SfntTable> tables;
    // A copy, so switching it to long offsets leaves the font untouched.
    QByteArray head = raw.fontTable("head");
    const bool trueType = !raw.fontTable("glyf").isEmpty();
    if (trueType) {
        subsetOutlines(raw, glyphCount, used, tables);
        putU16(head, 50, 1); // long offsets in 'loca'
    }
    // TrueType subsets carry the hinting tables if present; PostScript-outline fonts carry the
    // whole CFF data with the tables an OpenType file needs. In both cases `used` reflects the
    // glyphs whose widths are listed, composite parts included for TrueType.
    const std::initializer_list<const char*> trueTypeTags{"cvt ", "fpgm", "prep"};
    const std::initializer_list<const char*> openTypeTags{"CFF ", "OS/2", "cmap", "name", "post"};
    for (const char* tag : trueType ? trueTypeTags : openTypeTags) {
        const QByteArray table = raw.fontTable(tag);
        if (!table.isEmpty())
            tables.push_back({tag, table});
    }
    tables.push_back({"head", head});
    for (const char* tag : {"hhea", "hmtx", "maxp"})
        tables.push_back({tag, raw.fontTable(tag)});
    // The sfnt version differs between TrueType and PostScript outlines.
    return assembleSfnt(std::move(tables), trueType ? 0x00010000u : 0x4F54544Fu);
}

// A subset's name starts with a tag of six capitals, different per font.
QByteArray subsetName(int number, const QRawFont& raw) {
    // Base-26 digits of the number, lowest first: 5 gives "FAAAAA". Object ids differ per font, so
    // tags differ too.
    QByteArray name;
    for (int i = 0; i < 6; ++i, number /= 26)
        name += static_cast<char>('A' + number % 26);
    return name + '+' + plainName(raw.familyName()) + '-' + plainName(raw.styleName());
}

// The widths of the used glyphs, in runs of consecutive glyph numbers.
QByteArray widthArray(PdfFont& font, const std::vector<char>& used) {
    // With glyphs 0, 3 and 4 used this gives "[0[w0]\n3[w3 w4]\n]": one start number per run of
    // consecutive glyphs.
    QByteArray out("[");
    for (quint32 g = 0; g < font.glyphCount;) {
        if (!used[g]) {
            ++g;
            continue;
        }
        appendInteger(out, g);
        out += '[';
        for (bool first = true; g < font.glyphCount && used[g]; ++g, first = false) {
            if (!first)
                out += ' ';
            appendNumber(out, font.width(g));
        }
        out += "]\n";
    }
    out += ']';
    return out;
}

// The font descriptor without its font file and closing brackets.
QByteArray fontDescriptor(const QRawFont& raw, const QByteArray& name) {
    // The caller appends the font file reference and the closing ">>".
    const QByteArray head = raw.fontTable("head");
    const bool upright = raw.style() == QFont::StyleNormal;
    // The scale turns font units into thousandths of an em: with 2048 units per em, an xMin of
    // -1000 becomes -488.281. A zero unit count is treated as 1.
    const double scale = 1000.0 / std::max(1, static_cast<int>(readU16(head, 18)));
    QByteArray out("<</Type/FontDescriptor/FontName/");
    out += name;
    out += "/Flags ";
    // Non-upright faces get the extra flag bit; slant angle, stem width and flags are fixed
    // values, not read from the font.
    appendInteger(out, upright ? 4 : 4 + 64);
    out += "/FontBBox[";
    for (const qsizetype at : {36, 38, 40, 42}) {
        appendNumber(out, readS16(head, at) * scale);
        out += at == 42 ? "]" : " ";
    }
    out += "/ItalicAngle ";
    appendInteger(out, upright ? 0 : -12);
    out += "/Ascent ";
    // Ascent, descent and cap height come from the font measured at 1000, so they are already in
    // thousandths.
    appendNumber(out, raw.ascent());
    out += "/Descent ";
    appendNumber(out, -raw.descent());
    out += "/CapHeight ";
    appendNumber(out, raw.capHeight());
    out += "/StemV 80";
    return out;
}

// Four uppercase hex digits of the low 16 bits.
QByteArray hex16(quint32 value) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", value & 0xFFFF);
    return QByteArray(digits, 4);
}

// Which characters the glyphs stand for, for searching and copying text.
QByteArray toUnicodeCMap(const PdfFont& font) {
    // Maps two-byte glyph codes to UTF-16 text. Only glyphs that encodeText gave a character
    // appear; the first character seen for a glyph is kept.
    QByteArray cmap("/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                    "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n");
    std::vector<quint32> mapped;
    for (quint32 g = 0; g < font.glyphCount; ++g) {
        if (font.unicode[g] != 0)
            mapped.push_back(g);
    }
    // At most a hundred entries per block.
    for (size_t start = 0; start < mapped.size(); start += 100) {
        // 250 mapped glyphs give blocks of 100, 100 and 50.
        const size_t end = std::min(mapped.size(), start + 100);
        appendInteger(cmap, static_cast<long long>(end - start));
        cmap += " beginbfchar\n";
        for (size_t i = start; i < end; ++i) {
            const char32_t c = font.unicode[mapped[i]];
            cmap += '<' + hex16(mapped[i]) + "><";
            // Characters above the BMP are written as their surrogate pair.
            if (c > 0xFFFF)
                cmap += hex16(QChar::highSurrogate(c)) + hex16(QChar::lowSurrogate(c));
            else
                cmap += hex16(c);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return cmap;
}

} // namespace

// ---- page content ---------------------------------------------------------

void PdfContent::begin(double heightPt) {
    // Each page starts from a fresh cached state and an empty save stack, matching the new content
    // stream.
    ops_.clear();
    state_ = State{};
    saved_.clear();
    // Top left origin, y downwards; square line ends and bevelled corners.
    ops_ += "1 0 0 -1 0 ";
    // For a page 842 points high the matrix is "1 0 0 -1 0 842", which sends y = 0 to the top
    // edge.
    number(heightPt);
    ops_ += " cm 2 J 2 j\n";
}

void PdfContent::number(double value) {
    appendNumber(ops_, value);
}

void PdfContent::numbers(std::initializer_list<double> values) {
    bool first = true;
    for (const double value : values) {
        if (!first)
            ops_ += ' ';
        first = false;
        number(value);
    }
}

// Channels are scaled to 0..1 and written with three decimals.
void PdfContent::color(QRgb rgb, const char* op) {
    numbers({qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0});
    ops_ += ' ';
    ops_ += op;
    ops_ += '\n';
}

// Because of the flipped matrix, r's top left corner and positive height map onto the page as they
// do in Qt.
void PdfContent::rect(const QRectF& r) {
    numbers({r.x(), r.y(), r.width(), r.height()});
    ops_ += " re ";
}

void PdfContent::setFillColor(const QColor& c) {
    // Alpha is forced to opaque and so ignored; only a change of colour emits an operator.
    const QRgb rgb = c.rgb() | 0xFF000000u;
    if (rgb != state_.fill) {
        state_.fill = rgb;
        color(rgb, "rg");
    }
}

void PdfContent::setStrokeColor(const QColor& c) {
    const QRgb rgb = c.rgb() | 0xFF000000u;
    if (rgb != state_.stroke) {
        state_.stroke = rgb;
        color(rgb, "RG");
    }
}

void PdfContent::setLineWidth(double widthPt) {
    // Compared exactly, so a width is written again only when it differs from the cached one.
    if (widthPt != state_.lineWidth) {
        state_.lineWidth = widthPt;
        number(widthPt);
        ops_ += " w\n";
    }
}

void PdfContent::fillRect(const QRectF& r) {
    rect(r);
    ops_ += "f\n";
}

void PdfContent::strokeRect(const QRectF& r) {
    rect(r);
    ops_ += "S\n";
}

void PdfContent::strokeLine(const QPointF& from, const QPointF& to) {
    numbers({from.x(), from.y()});
    ops_ += " m ";
    numbers({to.x(), to.y()});
    ops_ += " l S\n";
}

// The cached state is pushed with the q, so restore brings back what the PDF graphics state will
// hold after Q.
void PdfContent::save() {
    saved_.push_back(state_);
    ops_ += "q\n";
}

void PdfContent::restore() {
    // A restore without a matching save does nothing, so the stream never gets an unbalanced Q.
    if (saved_.empty())
        return;
    state_ = saved_.back();
    saved_.pop_back();
    ops_ += "Q\n";
}

// Clips to the rectangle without painting it; the clip lasts until the next restore.
void PdfContent::clipRect(const QRectF& r) {
    rect(r);
    ops_ += "W n\n";
}

void PdfContent::drawImage(int image, const QRectF& target) {
    // The picture fills the unit square; its first row goes at the top.
    ops_ += "q ";
    // For a target at (10, 20) of 100 by 50 the matrix is "100 0 0 -50 10 70": the image's top row
    // lands at y = 20, the top of the target.
    numbers({target.width(), 0, 0, -target.height(), target.x(), target.bottom()});
    ops_ += " cm /Im";
    appendInteger(ops_, image);
    ops_ += " Do Q\n";
}

void PdfContent::drawText(int font, double sizePt, const QPointF& origin,
                          const QByteArray& encoded) {
    // Font and size belong to the graphics state, so Tf is written outside the text object and
    // only on a change; save/restore track it like the colours.
    if (font != state_.font || sizePt != state_.fontSize) {
        state_.font = font;
        state_.fontSize = sizePt;
        ops_ += "/F";
        appendInteger(ops_, font);
        ops_ += ' ';
        number(sizePt);
        ops_ += " Tf\n";
    }
    // The text matrix turns the page's downward y back up for the glyphs.
    ops_ += "BT 1 0 0 -1 ";
    numbers({origin.x(), origin.y()});
    ops_ += " Tm ";
    ops_ += encoded;
    ops_ += " ET\n";
}

// ---- the document ---------------------------------------------------------

PdfWriter::PdfWriter(QIODevice& device, const QString& title)
    : device_(device)
    , title_(title) {
    // Room beyond the flush size, since a write appends before it checks the size.
    buffer_.reserve(kFlushSize + 64 * 1024);
    // The header's second line is a comment of bytes above 127, marking the file as binary.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // These four get ids 1 to 4 and are written last, in finish().
    catalog_ = reserveObject();
    pageTree_ = reserveObject();
    resources_ = reserveObject();
    info_ = reserveObject();
}

// Does not finish the file; without finish() the device gets no fonts, page tree or trailer.
PdfWriter::~PdfWriter() = default;

// Ids start at 1 and index offsets_ at id - 1; -1 stands until beginObject. Every reserved id must
// be written before finish() lists offsets_ in id order.
int PdfWriter::reserveObject() {
    offsets_.push_back(-1);
    return static_cast<int>(offsets_.size());
}

void PdfWriter::beginObject(int id) {
    // The offset counts both flushed bytes and bytes still in the buffer, so it is the position in
    // the whole file.
    offsets_[static_cast<size_t>(id - 1)] = written_ + buffer_.size();
    QByteArray head;
    appendInteger(head, id);
    head += " 0 obj\n";
    write(head);
}

void PdfWriter::endObject() {
    write("\nendobj\n");
}

// Length is the compressed size, the bytes between "stream" and "endstream".
void PdfWriter::writeStream(int id, const QByteArray& dictionary, const QByteArray& deflated) {
    beginObject(id);
    QByteArray head("<<");
    head += dictionary;
    head += "/Filter/FlateDecode/Length ";
    appendInteger(head, deflated.size());
    head += ">>\nstream\n";
    write(head);
    write(deflated);
    write("\nendstream");
    endObject();
}

// Data goes to the device only once the buffer reaches the flush size, or in flush().
void PdfWriter::write(const QByteArray& bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kFlushSize)
        flush();
}

void PdfWriter::write(const char* text) {
    buffer_ += text;
    if (buffer_.size() >= kFlushSize)
        flush();
}

void PdfWriter::flush() {
    if (buffer_.isEmpty())
        return;
    // A short write throws report::Error with the device's error text; the buffer is then kept and
    // written_ is unchanged.
    if (device_.write(buffer_) != buffer_.size())
        throw Error(QStringLiteral("Het PDF-bestand kan niet worden geschreven: %1")
                        .arg(device_.errorString()));
    written_ += buffer_.size();
    buffer_.clear();
}

int PdfWriter::addFont(const QRawFont& font) {
    // The returned index is the font's resource name, "/F" plus the index.
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i]->sameFace(font))
            return static_cast<int>(i);
    }
    auto added = std::make_unique<PdfFont>(font);
    // Fonts without a glyph count, or with a 'head' table too short for the fields read later, are
    // refused with report::Error.
    if (added->glyphCount == 0 || added->raw.fontTable("head").size() < 54)
        throw Error(QStringLiteral("Het lettertype \"%1\" kan niet in het PDF-bestand worden "
                                   "opgenomen.")
                        .arg(font.familyName()));
    // Only the id is reserved; the font objects are written in finish().
    added->type0 = reserveObject();
    fonts_.push_back(std::move(added));
    return static_cast<int>(fonts_.size() - 1);
}

// Each glyph becomes two bytes, high byte first, as Identity-H expects. Kerned advances are
// measured alongside to find where the kerning differs from the nominal width.
QByteArray PdfWriter::encodeText(int fontId, const QString& text) {
    PdfFont& font = *fonts_[static_cast<size_t>(fontId)];
    const QList<quint32> glyphs = font.raw.glyphIndexesForString(text);
    std::vector<QPointF> kerned(static_cast<size_t>(glyphs.size()));
    font.raw.advancesForGlyphIndexes(glyphs.constData(), kerned.data(),
                                     static_cast<int>(glyphs.size()),
                                     QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
    QByteArray string("(");
    QByteArray array;
    qsizetype pos = 0; // in the text, one character (or surrogate pair) per glyph
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        quint32 glyph = glyphs[i];
        // Glyph numbers outside the font fall back to the missing glyph.
        if (glyph >= font.glyphCount)
            glyph = 0;
        char32_t character = 0;
        // Assumes one glyph per character; once glyphs outnumber characters, the rest get no
        // character.
        if (pos < text.size()) {
            character = text[pos].unicode();
            if (text[pos].isHighSurrogate() && pos + 1 < text.size() &&
                text[pos + 1].isLowSurrogate()) {
                character = QChar::surrogateToUcs4(text[pos], text[pos + 1]);
                ++pos;
            }
            ++pos;
        }
        // The missing glyph never gets a character mapping.
        if (glyph != 0 && font.unicode[glyph] == 0)
            font.unicode[glyph] = character;
        // Besides giving the nominal width, this marks the glyph as used for the subset and width
        // array.
        const double nominal = font.width(glyph);
        // Parentheses and backslashes are escaped, and CR and LF bytes written as escapes, so the
        // literal string reads back byte for byte.
        for (const char byte : {static_cast<char>(glyph >> 8), static_cast<char>(glyph & 0xFF)}) {
            if (byte == '(' || byte == ')' || byte == '\\')
                string += '\\';
            if (byte == '\r')
                string += "\\r";
            else if (byte == '\n')
                string += "\\n";
            else
                string += byte;
        }
        // Kerning moves the next glyph: in a TJ array, by a number after this one.
        const double adjust = nominal - kerned[static_cast<size_t>(i)].x();
        // Nominal 600 and kerned 580 give 20, which moves the next glyph 20 thousandths of an em
        // to the left. Differences under 0.5, and any after the last glyph, are dropped.
        if (std::abs(adjust) >= 0.5 && i + 1 < glyphs.size()) {
            array += string;
            array += ")";
            appendNumber(array, adjust);
            string = "(";
        }
    }
    string += ')';
    // Without any kerning the whole string goes out with Tj; otherwise the pieces and numbers form
    // a TJ array.
    if (array.isEmpty())
        return string + "Tj";
    return '[' + array + string + "]TJ";
}

// The image is written at once; the returned index is its resource name, "/Im" plus the index.
int PdfWriter::addImage(const QImage& image) {
    const int id = reserveObject();
    const int index = static_cast<int>(images_.size());
    images_.push_back(id);
    const bool alpha = image.hasAlphaChannel();
    // Converted to non-premultiplied ARGB so the colour bytes are not scaled by alpha.
    const QImage rgba = image.convertToFormat(QImage::Format_ARGB32);
    const int width = rgba.width();
    const int height = rgba.height();
    QByteArray rgb;
    rgb.reserve(static_cast<qsizetype>(width) * height * 3);
    QByteArray mask;
    bool translucent = false;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgba.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            rgb += static_cast<char>(qRed(line[x]));
            rgb += static_cast<char>(qGreen(line[x]));
            rgb += static_cast<char>(qBlue(line[x]));
            if (alpha) {
                mask += static_cast<char>(qAlpha(line[x]));
                translucent = translucent || qAlpha(line[x]) != 255;
            }
        }
    }
    QByteArray size("/Type/XObject/Subtype/Image/Width ");
    appendInteger(size, width);
    size += "/Height ";
    appendInteger(size, height);
    size += "/BitsPerComponent 8/Interpolate true";
    int maskId = 0;
    // A soft mask is written only if some pixel is not fully opaque, so an image with an alpha
    // channel but all pixels opaque gets none.
    if (translucent) {
        maskId = reserveObject();
        writeStream(maskId, size + "/ColorSpace/DeviceGray", deflate(mask, Z_DEFAULT_COMPRESSION));
    }
    QByteArray dictionary = size + "/ColorSpace/DeviceRGB";
    if (maskId)
        dictionary += "/SMask " + reference(maskId);
    writeStream(id, dictionary, deflate(rgb, Z_DEFAULT_COMPRESSION));
    return index;
}

// The returned content is reused for every page and is valid until endPage; sizes are in points.
PdfContent& PdfWriter::beginPage(const QSizeF& sizePt) {
    pageSize_ = sizePt;
    content_.begin(sizePt.height());
    return content_;
}

void PdfWriter::endPage() {
    // The content stream goes first, compressed for speed; the page then refers to it and to the
    // single resources object shared by all pages.
    const int contents = reserveObject();
    writeStream(contents, {}, deflate(content_.ops_, Z_BEST_SPEED));
    const int page = reserveObject();
    beginObject(page);
    QByteArray dictionary("<</Type/Page/Parent ");
    dictionary += reference(pageTree_);
    dictionary += "/MediaBox[0 0 ";
    appendNumber(dictionary, pageSize_.width());
    dictionary += ' ';
    appendNumber(dictionary, pageSize_.height());
    dictionary += "]/Resources ";
    dictionary += reference(resources_);
    dictionary += "/Contents ";
    dictionary += reference(contents);
    dictionary += ">>";
    write(dictionary);
    endObject();
    pages_.push_back(page);
}

// Called from finish(), when every page has been encoded, so the used glyphs and their characters
// are complete.
void PdfWriter::writeFont(PdfFont& font) {
    const int cidFont = reserveObject();
    const int descriptor = reserveObject();
    const int program = reserveObject();
    const int toUnicode = reserveObject();
    const QRawFont& raw = font.raw;
    const bool trueType = !raw.fontTable("glyf").isEmpty();
    // Any font embedded as OpenType raises the version named in the catalog.
    openType_ = openType_ || !trueType;

    // fontProgram may add composite parts to `used`, so the width array written below covers them
    // too.
    std::vector<char> used = usedGlyphs(font);
    const QByteArray file = fontProgram(raw, font.glyphCount, used);
    const QByteArray name = subsetName(font.type0, raw);

    beginObject(font.type0);
    // Identity-H uses the two-byte glyph codes from encodeText as CIDs.
    write("<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[" +
          reference(cidFont) + "]/ToUnicode " + reference(toUnicode) + ">>");
    endObject();

    beginObject(cidFont);
    // For TrueType the CIDs map to glyph numbers unchanged, which the subset keeps intact.
    write("<</Type/Font/Subtype/" + QByteArray(trueType ? "CIDFontType2" : "CIDFontType0") +
          "/BaseFont/" + name +
          "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " +
          reference(descriptor) + (trueType ? "/CIDToGIDMap/Identity" : "") + "/W" +
          widthArray(font, used) + ">>");
    endObject();

    beginObject(descriptor);
    write(fontDescriptor(raw, name) + (trueType ? "/FontFile2 " : "/FontFile3 ") +
          reference(program) + ">>");
    endObject();

    // TrueType programs replace this with their uncompressed length in Length1; other programs are
    // marked as OpenType.
    QByteArray programDictionary("/Subtype/OpenType");
    if (trueType) {
        programDictionary = "/Length1 ";
        appendInteger(programDictionary, file.size());
    }
    writeStream(program, programDictionary, deflate(file, Z_DEFAULT_COMPRESSION));
    writeStream(toUnicode, {}, deflate(toUnicodeCMap(font), Z_DEFAULT_COMPRESSION));
}

// One dictionary lists every font and image of the document, under the names used in the content
// streams.
void PdfWriter::writeResources() {
    QByteArray resources("<</Font<<");
    for (size_t i = 0; i < fonts_.size(); ++i) {
        resources += "/F";
        appendInteger(resources, static_cast<long long>(i));
        resources += ' ';
        resources += reference(fonts_[i]->type0);
    }
    resources += ">>/XObject<<";
    for (size_t i = 0; i < images_.size(); ++i) {
        resources += "/Im";
        appendInteger(resources, static_cast<long long>(i));
        resources += ' ';
        resources += reference(images_[i]);
    }
    resources += ">>>>";
    beginObject(resources_);
    write(resources);
    endObject();
}

// Later calls do nothing. Fonts, resources, page tree, catalog and info are written here, then the
// cross-reference table and trailer.
void PdfWriter::finish() {
    if (finished_)
        return;
    finished_ = true;
    for (const auto& font : fonts_)
        writeFont(*font);
    writeResources();

    beginObject(pageTree_);
    QByteArray tree("<</Type/Pages/Count ");
    appendInteger(tree, static_cast<long long>(pages_.size()));
    tree += "/Kids[";
    for (size_t i = 0; i < pages_.size(); ++i) {
        tree += reference(pages_[i]);
        // A line break after every eighth reference; long trees are written in pieces of about the
        // flush size.
        tree += (i % 8 == 7) ? '\n' : ' ';
        if (tree.size() >= kFlushSize) {
            write(tree);
            tree.clear();
        }
    }
    tree += "]>>";
    write(tree);
    endObject();

    beginObject(catalog_);
    // Raises the version above the header's 1.4 only when an OpenType font was embedded.
    write("<</Type/Catalog/Pages " + reference(pageTree_) + (openType_ ? "/Version/1.6>>" : ">>"));
    endObject();

    beginObject(info_);
    write("<</Title " + textString(title_) + ">>");
    endObject();

    // The position where the cross-reference table starts, needed after startxref.
    const qint64 xref = written_ + buffer_.size();
    QByteArray table("xref\n0 ");
    appendInteger(table, static_cast<long long>(offsets_.size() + 1));
    table += "\n0000000000 65535 f \n";
    char entry[24];
    for (const qint64 offset : offsets_) {
        // Each entry is exactly 20 bytes, in id order, after the free entry for object 0.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
        table += entry;
        if (table.size() >= kFlushSize) {
            write(table);
            table.clear();
        }
    }
    // Size counts object 0 as well as every reserved id.
    table += "trailer\n<</Size ";
    appendInteger(table, static_cast<long long>(offsets_.size() + 1));
    table += "/Root " + reference(catalog_) + "/Info " + reference(info_) + ">>\nstartxref\n";
    appendInteger(table, xref);
    table += "\n%%EOF\n";
    write(table);
    flush();
}

} // namespace report

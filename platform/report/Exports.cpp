/*
 * Turns a prepared report, a series of pages holding boxes placed in millimetres, into export
 * files. CSV and XLSX rebuild a table in two passes: the first pass collects every distinct box
 * left over all pages as a column and counts the rows with text, and the second writes those rows,
 * grouped by their rounded top. Plain and framed text lay each page out on a character grid, HTML
 * places every box absolutely, and RTF writes one tabbed paragraph per row. Every writer reports
 * through Output, which asks the progress callback before each page of each pass and throws
 * Stopped when it refuses. File exports go to a temporary file that replaces the target only when
 * the export is complete.
 */
#include "report/Exports.h"

#include "report/PageRenderer.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace report {

namespace {

// The character grid of the text exports: one character is 2 mm wide, one
// line 4 mm high (about 10-point type).
constexpr double kCharMm = 2.0;
constexpr double kLineMm = 4.0;

// The file name with native separators, between double quotes, for error messages.
QString quotedName(const QString& fileName) {
    return QStringLiteral("\"") + QDir::toNativeSeparators(fileName) + QStringLiteral("\"");
}

// Throws an Error with a Dutch message that names the file and the reason. It never returns, so
// callers can use it as the last step of a failing branch.
[[noreturn]] void cannotWrite(const QString& fileName, const QString& reason) {
    throw Error(QStringLiteral("Het bestand %1 kan niet worden geschreven: %2")
                    .arg(quotedName(fileName), reason));
}

// Positions rounded to a tenth of a millimetre, so that boxes of one row or
// one column meet exactly.
qint64 tenths(double mm) {
    // For example 25.04 mm and 24.96 mm both give 250, so the two boxes fall into one row or one
    // column.
    return std::llround(mm * 10.0);
}

bool isPlainNumber(const QString& text) {
    // An optional minus sign, digits and at most one decimal comma: "-12,50" matches, while
    // "1.000" and "12," do not.
    static const QRegularExpression re(QStringLiteral("^-?\\d+(,\\d+)?$"));
    return re.match(text).hasMatch();
}

// Where an export writes to, a piece at a time, and how it tells its
// progress; a stopped export throws Stopped.
struct Stopped {};

// Counts pages over all passes, so the progress sees one total. Two passes over 5 pages give a
// total of 10.
class Output {
public:
    Output(QIODevice& device, const Progress& progress, int passes, int pages)
        : device_(device)
        , progress_(progress)
        , total_(passes * pages) {}

    void write(const QByteArray& bytes) {
        // A short write throws WriteFailed with the device's error text. writeAtomically cancels
        // the file and reports that text.
        if (device_.write(bytes) != bytes.size())
            throw WriteFailed{device_.errorString()};
    }
    void write(const QString& text) { write(text.toUtf8()); }
    // Before every page of every pass.
    void step() {
        // The count passed is the number of pages finished before this one, so the first call gets
        // (0, total). An empty progress never stops the export.
        if (progress_ && !progress_(done_, total_))
            throw Stopped{};
        ++done_;
    }

    struct WriteFailed {
        QString reason;
    };

private:
    QIODevice& device_;
    // Held by reference: the Progress passed in must outlive the Output.
    const Progress& progress_;
    int total_;
    int done_ = 0;
};

// ---- table view: rows by distinct top, columns by distinct left ----------

// The boxes with text of a page by their rounded top, left to right as laid out.
std::map<qint64, std::vector<const Box*>> rowsOf(const Page& page) {
    // Pictures (picture >= 0) are left out. The map orders rows from top to bottom, and within a
    // row the boxes keep the order of page.boxes.
    std::map<qint64, std::vector<const Box*>> byTop;
    for (const Box& box : page.boxes) {
        if (box.picture < 0)
            byTop[tenths(box.rectMm.top())].push_back(&box);
    }
    return byTop;
}

// The columns of the table: every distinct left of a box over all pages, and
// how many rows the table gets. Read in a first pass, so that the rows can be
// written page by page in the second.
struct Table {
    // Ascending, because the lefts are taken from the ordered map.
    std::vector<qint64> columns; // lefts in tenths of a millimetre
    // Maps a left in tenths to its position in columns.
    std::map<qint64, int> columnIndex;
    // The distance from a column's left to the next column's left, or to the page width for the
    // last column.
    std::vector<double> columnWidthsMm;
    qint64 rowCount = 0;

    // The cells of a row; false when it holds no text.
    bool cells(const std::vector<const Box*>& boxes, std::vector<QString>& out) const {
        // Reset to one empty cell per column on each call, so one vector can serve every row.
        out.assign(columns.size(), QString());
        bool any = false;
        for (const Box* box : boxes) {
            const QString text = box->text.trimmed();
            if (text.isEmpty())
                continue;
            // at() throws on a left it does not know. tableOf registers the left of every text box
            // on each page, including empty ones, so a box found again in the second pass has a
            // column when the pages are the same.
            QString& cell = out[static_cast<size_t>(columnIndex.at(tenths(box->rectMm.left())))];
            // Two boxes with the same left in one row share a cell, joined by a space: "Jan" and
            // "Smit" give "Jan Smit".
            cell = cell.isEmpty() ? text : cell + u' ' + text;
            any = true;
        }
        return any;
    }
};

Table tableOf(const PreparedReport& report, Output& output) {
    Table table;
    for (int p = 0; p < report.pageCount(); ++p) {
        // The first pass: each page counts one step, and the second pass in forEachRow counts
        // another.
        output.step();
        const Page page = report.pageAt(p);
        for (const auto& [top, boxes] : rowsOf(page)) {
            bool any = false;
            for (const Box* box : boxes) {
                // emplace only adds a left that has not been seen yet. The real indexes are given
                // after all pages are read.
                table.columnIndex.emplace(tenths(box->rectMm.left()), 0);
                // An empty box still adds a column, but it does not make its row count.
                any = any || !box->text.trimmed().isEmpty();
            }
            if (any)
                ++table.rowCount;
        }
    }
    int n = 0;
    // The map iterates in ascending order of left, so index order equals left-to-right order.
    for (auto& [left, index] : table.columnIndex) {
        index = n++;
        table.columns.push_back(left);
    }
    for (size_t i = 0; i < table.columns.size(); ++i) {
        // For example, lefts at 100 and 450 tenths on a 210 mm page give widths of 35.0 mm and
        // 165.0 mm.
        const qint64 right =
            i + 1 < table.columns.size() ? table.columns[i + 1] : tenths(report.page.widthMm);
        table.columnWidthsMm.push_back((right - table.columns[i]) / 10.0);
    }
    return table;
}

// Calls `row` for every row of the table with text, page by page.
void forEachRow(const PreparedReport& report, const Table& table, Output& output,
                const std::function<void(const std::vector<QString>&)>& row) {
    // Reused for every row, because cells() resets it.
    std::vector<QString> cells;
    for (int p = 0; p < report.pageCount(); ++p) {
        output.step();
        const Page page = report.pageAt(p);
        for (const auto& [top, boxes] : rowsOf(page)) {
            // Rows whose boxes hold only blanks are skipped, which matches the rows tableOf
            // counted.
            if (table.cells(boxes, cells))
                row(cells);
        }
    }
}

// Semicolon-separated fields with CRLF line ends. Every field goes through csvField, and the
// column count is the same on every line.
void writeCsv(const PreparedReport& report, Output& output) {
    const Table table = tableOf(report, output);
    // Written once, before the rows.
    output.write(QString(QChar(0xFEFF))); // lets spreadsheets read UTF-8
    QString line;
    forEachRow(report, table, output, [&](const std::vector<QString>& row) {
        line.clear();
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                line += u';';
            line += csvField(row[i]);
        }
        line += QStringLiteral("\r\n");
        output.write(line);
    });
}

// ---- text: a character grid per page --------------------------------------

class Grid {
public:
    void put(int line, int col, QChar c) {
        // Negative coordinates are ignored. Lines and line lengths grow on demand with spaces, so
        // putting a character at column 5 of an empty line gives five spaces and then the
        // character.
        if (line < 0 || col < 0)
            return;
        if (static_cast<int>(lines_.size()) <= line)
            lines_.resize(line + 1);
        QString& s = lines_[line];
        if (s.size() <= col)
            s += QString(col + 1 - s.size(), u' ');
        s[col] = c;
    }
    QChar at(int line, int col) const {
        // Anything outside the grid reads as a blank, so border() treats it as empty.
        if (line < 0 || line >= static_cast<int>(lines_.size()) || col >= lines_[line].size())
            return u' ';
        return lines_[line][col];
    }
    // Frame lines meet in a '+'.
    void border(int line, int col, QChar c) {
        const QChar old = at(line, col);
        // '-' meeting '|' (or the reverse) gives '+', and a '+' stays '+'. A blank, the same
        // character or ordinary text is overwritten with c: 'a' then '-' gives '-'.
        put(line, col,
            (old == u'+' || (old != u' ' && old != c && (old == u'-' || old == u'|'))) ? QChar(u'+')
                                                                                       : c);
    }
    QStringList lines() const {
        QStringList out;
        for (const QString& s : lines_) {
            qsizetype n = s.size();
            // Trailing blanks are dropped. A line with nothing on it comes out as an empty string
            // and is kept, so line numbers stay in place.
            while (n > 0 && s[n - 1] == u' ')
                --n;
            out << s.left(n);
        }
        return out;
    }

private:
    std::vector<QString> lines_;
};

// The text of a box broken into lines of at most width characters.
QStringList textLines(const QString& text, int width, bool wrap) {
    QStringList out;
    for (const QString& paragraph : text.split(u'\n')) {
        // Without wrapping, or when it fits, each paragraph is simply cut at the width.
        if (!wrap || paragraph.size() <= width) {
            out << paragraph.left(width);
            continue;
        }
        // Lines break between words only: a word wider than the box (the grid could not be
        // made fine enough for it) is cut at the box's edge, never continued on the next line.
        QString current;
        for (const QString& word : paragraph.split(u' ')) {
            // Width 10 with "rode appel sap": "rode appel" takes 4+1+5 = 10 and stays, then adding
            // "sap" would need 14, so "rode appel" is output and "sap" starts the next line.
            if (!current.isEmpty() && current.size() + 1 + word.size() > width) {
                out << current;
                current.clear();
            }
            // Only the first word of a line can be cut. A later word is appended only when the
            // check above found room for it.
            current = current.isEmpty() ? word.left(width) : current + u' ' + word;
        }
        out << current;
    }
    return out;
}

// An amount, a time or a date ("8,00", "-12,5", "8:30", "donderdag 01-01-2026") is never
// broken over two lines.
bool isAmount(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^(-?\\d+([,:.]\\d+)?|(\\w+ )?\\d{1,2}-\\d{1,2}-\\d{4})$"));
    return re.match(text).hasMatch();
}

// The characters a line of a box needs on one line of the grid: an amount or a date whole,
// of other text (which breaks between words) its longest word.
qsizetype widthNeeded(const QString& line, bool wrap) {
    const QString t = line.trimmed();
    // An amount needs all its characters: "8,00" needs 4.
    if (isAmount(t))
        return t.size();
    if (!wrap)
        return 0; // cut at the box's edge
    qsizetype longest = 0;
    for (const QString& word : t.split(u' ', Qt::SkipEmptyParts))
        longest = std::max(longest, word.size());
    return longest;
}

// The width of one character of the grid: the usual 2 mm, narrower where a page has a box
// too narrow for an amount, a date or a word it shows (the columns of a cross-tab, a column
// header), so that each keeps its place whole, with one blank column beside it.
double charWidthMm(const PreparedReport& report, const Page& page) {
    // One width holds for the whole page, so the narrowest need wins.
    double mm = kCharMm;
    for (const Box& box : page.boxes) {
        if (box.picture >= 0)
            continue;
        const bool wrap = report.styles[box.style].wordWrap;
        for (const QString& line : box.text.split(u'\n')) {
            if (const qsizetype n = widthNeeded(line, wrap); n > 0)
                mm = std::min(mm, box.rectMm.width() / static_cast<double>(n + 1));
        }
    }
    // The floor keeps a very narrow box from making the grid arbitrarily wide. Such a box is then
    // cut instead of kept whole.
    return std::max(mm, 0.5);
}

// Each row of boxes goes to the grid line of its top on a 4 mm raster, but never above the first
// line still free. Rows stretched by long text therefore push later rows down instead of
// overlapping them.
QStringList pageText(const PreparedReport& report, const Page& page, bool framed) {
    const double charMm = charWidthMm(report, page);
    const double left = report.page.leftMm;
    const double top = report.page.topMm;
    const auto byTop = rowsOf(page);
    Grid grid;
    int nextFree = 0; // first line below everything written so far
    for (const auto& [topTenths, boxes] : byTop) {
        const int line =
            std::max(static_cast<int>(std::lround((topTenths / 10.0 - top) / kLineMm)), nextFree);
        // All boxes of a row share its height, so their frames line up.
        struct Placed {
            const Box* box;
            int c0, c1, width;
            QStringList lines;
        };
        std::vector<Placed> placed;
        int rowLines = 1;
        for (const Box* box : boxes) {
            const BoxStyle& style = report.styles[box->style];
            Placed p{box, 0, 0, 0, {}};
            // Measured from the left margin in grid characters: left 30 mm, margin 10 mm and 2 mm
            // characters give column 10. A box left of the margin starts at column 0.
            p.c0 = std::max(0, static_cast<int>(std::lround((box->rectMm.left() - left) / charMm)));
            // At least two columns wide, so every box keeps at least one text column.
            p.c1 = std::max(p.c0 + 2,
                            static_cast<int>(std::lround((box->rectMm.right() - left) / charMm)));
            // Framed: the text sits between the borders; plain: one blank
            // column keeps it apart from the next box.
            p.width = std::max(1, p.c1 - p.c0 - 1);
            p.lines = textLines(box->text, p.width, style.wordWrap);
            // For example, an 8 mm high box takes 2 lines.
            const int height =
                std::max(1, static_cast<int>(std::lround(box->rectMm.height() / kLineMm)));
            // The row is as tall as its tallest box, whether by line count or by height. Framed,
            // the top border takes one of those lines.
            rowLines = std::max(
                {rowLines, static_cast<int>(p.lines.size()), framed ? height - 1 : height});
            placed.push_back(std::move(p));
        }
        const int textLine = framed ? line + 1 : line;
        // When framed, this is the line of the bottom border. When plain, it is the first line
        // below the row.
        const int bottom = textLine + rowLines;
        for (const Placed& p : placed) {
            const BoxStyle& style = report.styles[p.box->style];
            const int textCol = framed ? p.c0 + 1 : p.c0;
            for (int i = 0; i < p.lines.size(); ++i) {
                const QString& s = p.lines[i];
                int col = textCol;
                // Width 9 and "8,00": right-aligned text starts at textCol + 5, centred text at
                // textCol + 2.
                if (style.align == HAlign::Right)
                    col = textCol + p.width - static_cast<int>(s.size());
                else if (style.align == HAlign::Center)
                    col = textCol + (p.width - static_cast<int>(s.size())) / 2;
                for (int k = 0; k < s.size(); ++k)
                    grid.put(textLine + i, col + k, s[k]);
            }
            if (framed && style.frame.sides) {
                const int sides = style.frame.sides;
                // The horizontal edges run from c0 to c1 inclusive, so they meet the vertical
                // edges at the corners, where border() puts '+'.
                for (int c = p.c0; c <= p.c1; ++c) {
                    if (sides & FrameTop)
                        grid.border(line, c, u'-');
                    if (sides & FrameBottom)
                        grid.border(bottom, c, u'-');
                }
                for (int l = line; l <= bottom; ++l) {
                    if (sides & FrameLeft)
                        grid.border(l, p.c0, u'|');
                    if (sides & FrameRight)
                        grid.border(l, p.c1, u'|');
                }
            }
        }
        // Later rows start below this row's last line even if their top is higher.
        nextFree = std::max(nextFree, bottom);
    }
    return grid.lines();
}

void writeText(const PreparedReport& report, bool framed, Output& output) {
    for (int p = 0; p < report.pageCount(); ++p) {
        output.step();
        QStringList lines = pageText(report, report.pageAt(p), framed);
        QString out;
        if (framed) {
            // Kept as laid out: blank lines, indentation and a form feed
            // between pages.
            if (p > 0)
                out += u'\f';
            for (const QString& line : lines)
                out += line + u'\n';
            output.write(out);
            continue;
        }
        // Plain text drops the blank lines and the indentation that all lines share.
        lines.removeAll(QString());
        // Lines indented by 4, 6 and 4 spaces lose 4 each. The value -1 means no line has been
        // seen yet, and an empty page writes nothing.
        qsizetype indent = -1;
        for (const QString& line : lines) {
            qsizetype n = 0;
            while (n < line.size() && line[n] == u' ')
                ++n;
            indent = indent < 0 ? n : std::min(indent, n);
        }
        for (const QString& line : lines)
            out += line.mid(std::max<qsizetype>(indent, 0)) + u'\n';
        output.write(out);
    }
}

// ---- HTML ------------------------------------------------------------------

QString html(const QString& text) {
    // The apostrophe is escaped too, because font families are placed inside single quotes in the
    // CSS.
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

QString mm(double v) {
    // QString::number ignores the locale, so the decimal point is always a dot, as CSS needs: 12.5
    // gives "12.50mm".
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

QString cssColor(const QColor& c) {
    // #rrggbb: alpha is dropped.
    return c.name(QColor::HexRgb);
}

// One CSS class per style index (.s0, .s1, …), which each box names through box.style. Each page
// becomes a div of its size, holding absolutely placed boxes.
void writeHtml(const PreparedReport& report, Output& output) {
    QString out;
    out +=
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"nl\">\n<head>\n<meta charset=\"utf-8\">\n");
    out += QStringLiteral("<title>") + html(report.name) + QStringLiteral("</title>\n<style>\n");
    out += QStringLiteral(
        "body{background:#808080;margin:0;padding:8px}\n"
        "nav{margin:0 auto 8px auto;text-align:center;font-family:sans-serif}\n"
        "nav a{color:#fff;margin:0 4px}\n"
        ".page{position:relative;background:#fff;margin:0 auto 8px auto;overflow:hidden}\n"
        ".b{position:absolute;box-sizing:border-box;overflow:hidden;display:flex;"
        "flex-direction:column;padding:0.20mm 0.50mm}\n"
        ".b img{width:100%;height:100%}\n");
    for (size_t i = 0; i < report.styles.size(); ++i) {
        const BoxStyle& s = report.styles[i];
        out += QStringLiteral(".s%1{font-family:'%2',Arial,sans-serif;font-size:%3pt;color:%4")
                   .arg(i)
                   .arg(html(s.font.family))
                   .arg(QString::number(s.font.pointSize, 'g', 6), cssColor(s.font.color));
        if (s.font.bold)
            out += QStringLiteral(";font-weight:bold");
        if (s.font.italic)
            out += QStringLiteral(";font-style:italic");
        if (s.font.underline)
            out += QStringLiteral(";text-decoration:underline");
        out += s.align == HAlign::Left     ? QStringLiteral(";text-align:left")
               : s.align == HAlign::Center ? QStringLiteral(";text-align:center")
                                           : QStringLiteral(";text-align:right");
        // Boxes are flex columns, so vertical alignment is set with justify-content.
        out += s.valign == VAlign::Top      ? QStringLiteral(";justify-content:flex-start")
               : s.valign == VAlign::Center ? QStringLiteral(";justify-content:center")
                                            : QStringLiteral(";justify-content:flex-end");
        // pre-wrap keeps line breaks and wraps long lines, while pre keeps line breaks without
        // wrapping.
        out += s.wordWrap ? QStringLiteral(";white-space:pre-wrap")
                          : QStringLiteral(";white-space:pre");
        // Without a valid fill the box gets no background, and the page's white shows through.
        if (s.fill.isValid())
            out += QStringLiteral(";background:") + cssColor(s.fill);
        const QString border =
            mm(s.frame.widthMm) + QStringLiteral(" solid ") + cssColor(s.frame.color);
        if (s.frame.sides & FrameLeft)
            out += QStringLiteral(";border-left:") + border;
        if (s.frame.sides & FrameTop)
            out += QStringLiteral(";border-top:") + border;
        if (s.frame.sides & FrameRight)
            out += QStringLiteral(";border-right:") + border;
        if (s.frame.sides & FrameBottom)
            out += QStringLiteral(";border-bottom:") + border;
        if (!s.keepAspect)
            out += QStringLiteral(";object-fit:fill");
        out += QStringLiteral("}\n");
    }
    out += QStringLiteral("</style>\n</head>\n<body>\n");
    // The navigation appears only for more than one page. Its links point to the ids p1 to pN
    // given to the page divs.
    if (report.pageCount() > 1) {
        out += QStringLiteral("<nav>");
        for (int p = 1; p <= report.pageCount(); ++p)
            out += QStringLiteral("<a href=\"#p%1\">%1</a>").arg(p);
        out += QStringLiteral("</nav>\n");
    }
    // The head goes out before the first step, so a stop after it leaves a partial document that
    // writeAtomically discards.
    output.write(out);
    for (int p = 0; p < report.pageCount(); ++p) {
        output.step();
        out.clear();
        out += QStringLiteral("<div class=\"page\" id=\"p%1\" style=\"width:%2;height:%3\">\n")
                   .arg(p + 1)
                   .arg(mm(report.page.widthMm), mm(report.page.heightMm));
        const Page page = report.pageAt(p);
        for (const Box& box : page.boxes) {
            out +=
                QStringLiteral("<div class=\"b s%1\" style=\"left:%2;top:%3;width:%4;height:%5\">")
                    .arg(box.style)
                    .arg(mm(box.rectMm.left()), mm(box.rectMm.top()), mm(box.rectMm.width()),
                         mm(box.rectMm.height()));
            // Pictures are embedded as base64 PNG data, so the HTML file needs no other files.
            if (box.picture >= 0) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                report.pictures[box.picture].save(&buffer, "PNG");
                out += QStringLiteral(
                           "<img alt=\"\" style=\"object-fit:%1\" src=\"data:image/png;base64,")
                           .arg(report.styles[box.style].keepAspect ? QStringLiteral("contain")
                                                                    : QStringLiteral("fill")) +
                       QString::fromLatin1(png.toBase64()) + QStringLiteral("\">");
            } else {
                // Line breaks in the text stay visible through the white-space rule of the box's
                // style.
                out += html(box.text);
            }
            out += QStringLiteral("</div>\n");
        }
        out += QStringLiteral("</div>\n");
        output.write(out);
    }
    output.write(QStringLiteral("</body>\n</html>\n"));
}

// ---- RTF -------------------------------------------------------------------

// The byte of a character in Windows-1252, the code page the document
// declares; -1 when it has none there.
int windows1252(char16_t u) {
    // From 0xA0 to 0xFF, Windows-1252 and Unicode share their values.
    if (u >= 0xA0 && u <= 0xFF)
        return u;
    // high[i] is the character at byte 0x80 + i, and a 0 entry marks a byte with no character.
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i) {
        if (high[i] == u)
            return 0x80 + i;
    }
    return -1;
}

// Text for an RTF document: its control characters escaped, characters of
// the code page as \'xx and the rest as \uN with a question mark for readers
// without Unicode.
QString rtf(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Backslash and braces are RTF syntax, so they are escaped. Other control characters below
        // 0x20 are dropped.
        if (c == u'\\' || c == u'{' || c == u'}')
            out += u'\\' + QString(c);
        else if (c == u'\n')
            out += QStringLiteral("\\line ");
        else if (c == u'\t')
            out += QStringLiteral("\\tab ");
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += c;
        else if (const int code = windows1252(u); code >= 0)
            out += QStringLiteral("\\'") + QString::number(code, 16).rightJustified(2, u'0');
        else
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
    return out;
}

int twips(double mm) {
    // 1440 twips per inch and 25.4 mm per inch: 10 mm gives 567.
    return static_cast<int>(std::lround(mm * 1440.0 / 25.4));
}

void writeRtf(const PreparedReport& report, Output& output) {
    QStringList fonts;
    // The RTF colour table begins with an empty default entry (the ';' after \colortbl), so entry
    // i of this list is referred to as \cf(i+1).
    QList<QRgb> colors{qRgb(0, 0, 0)};
    for (const BoxStyle& s : report.styles) {
        if (!fonts.contains(s.font.family))
            fonts << s.font.family;
        if (!colors.contains(s.font.color.rgb()))
            colors << s.font.color.rgb();
    }
    // A report without styles still declares one font, so \deff0 refers to something.
    if (fonts.isEmpty())
        fonts << QStringLiteral("Liberation Sans");
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f%1\\fswiss %2;}").arg(i).arg(rtf(fonts[i]));
    out += QStringLiteral("}\n{\\colortbl;");
    for (const QRgb c : colors)
        out +=
            QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    out += QStringLiteral("}\n");
    const PageSetup& page = report.page;
    out += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%4\\margt%5\\margb%6%7\n")
               .arg(twips(page.widthMm))
               .arg(twips(page.heightMm))
               .arg(twips(page.leftMm))
               .arg(twips(page.rightMm))
               .arg(twips(page.topMm))
               .arg(twips(page.bottomMm))
               .arg(page.widthMm > page.heightMm ? QStringLiteral("\\landscape") : QString());
    // rtf() leaves only ASCII characters, and the rest is digits and control words, so the Latin-1
    // conversion loses nothing.
    output.write(out.toLatin1());
    for (int p = 0; p < report.pageCount(); ++p) {
        output.step();
        out.clear();
        if (p > 0)
            out += QStringLiteral("\\page\n");
        std::map<qint64, std::vector<const Box*>> byTop;
        const Page current = report.pageAt(p);
        for (const Box& box : current.boxes) {
            // Unlike rowsOf, boxes without text are left out here, so they add no tab stop.
            if (box.picture < 0 && !box.text.trimmed().isEmpty())
                byTop[tenths(box.rectMm.top())].push_back(&box);
        }
        for (auto& [top, boxes] : byTop) {
            // Sorted by left, so the tabs are reached in order across the line.
            std::sort(boxes.begin(), boxes.end(), [](const Box* a, const Box* b) {
                return a->rectMm.left() < b->rectMm.left();
            });
            // One paragraph per row; each box starts at a tab stop of its own
            // kind (left, centred or right-aligned).
            QString stops;
            QString runs;
            for (size_t i = 0; i < boxes.size(); ++i) {
                const Box& box = *boxes[i];
                const BoxStyle& s = report.styles[box.style];
                const double x = box.rectMm.left() - page.leftMm;
                // A left-aligned box at the margin (x ≤ 0.05 mm) needs no stop. Other left-aligned
                // boxes get a stop 0.5 mm in, centred boxes one at their middle, and right-aligned
                // boxes one 0.5 mm inside their right edge. For a right-aligned box at x 150 mm,
                // 30 mm wide, the stop falls at 179.5 mm, which is 10176 twips.
                if (s.align == HAlign::Left && x > 0.05)
                    stops += QStringLiteral("\\tx%1").arg(twips(x + 0.5));
                else if (s.align == HAlign::Center)
                    stops += QStringLiteral("\\tqc\\tx%1").arg(twips(x + box.rectMm.width() / 2));
                else if (s.align == HAlign::Right)
                    stops += QStringLiteral("\\tqr\\tx%1").arg(twips(x + box.rectMm.width() - 0.5));
                // A \tab is written exactly when a stop was added above, so tabs and stops pair
                // up.
                if (s.align != HAlign::Left || x > 0.05)
                    runs += QStringLiteral("\\tab ");
                runs += QStringLiteral("{\\f%1\\fs%2\\cf%3%4%5%6 %7}")
                            .arg(fonts.indexOf(s.font.family))
                            .arg(std::lround(s.font.pointSize * 2))
                            .arg(colors.indexOf(s.font.color.rgb()) + 1)
                            .arg(s.font.bold ? QStringLiteral("\\b") : QString(),
                                 s.font.italic ? QStringLiteral("\\i") : QString(),
                                 s.font.underline ? QStringLiteral("\\ul") : QString(),
                                 rtf(box.text.trimmed()));
            }
            out +=
                QStringLiteral("\\pard\\plain") + stops + u' ' + runs + QStringLiteral("\\par\n");
        }
        output.write(out.toLatin1());
    }
    output.write(QByteArray("}\n"));
}

// ---- writing files ---------------------------------------------------------

// Writes through a temporary file beside the target that replaces it only
// when complete. False when the progress stopped it: the target is then left
// as it was.
bool writeAtomically(const QString& fileName, const std::function<void(QIODevice&)>& write) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(fileName, file.errorString());
    // Exports hold personal data: owner only, before anything is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    try {
        write(file);
    } catch (const Stopped&) {
        // Cancelled, the save file discards what was written and the target stays as it was.
        file.cancelWriting();
        return false;
    } catch (const Output::WriteFailed& e) {
        file.cancelWriting();
        // cannotWrite throws from inside the handler, after the write has been cancelled. Any
        // other exception leaves the QSaveFile uncommitted, and its destructor then discards the
        // file.
        cannotWrite(fileName, e.reason);
    }
    if (!file.commit())
        cannotWrite(fileName, file.errorString());
    return true;
}

// A cell's text as a date, a time or both, in the program's fixed formats;
// the number a spreadsheet keeps for it (days since 30 December 1899) and the
// format to show it in.
struct Moment {
    double serial = 0;
    const char* format = nullptr;
};

std::optional<Moment> momentOf(const QString& text) {
    // A date dd-mm-yyyy, a time h:mm or hh:mm, or both, separated by an optional space.
    static const QRegularExpression re(
        QStringLiteral("^(?:(\\d\\d)-(\\d\\d)-(\\d{4}))?(?: ?(\\d{1,2}):(\\d\\d))?$"));
    // Both parts of the pattern are optional, so it also matches an empty string. The shortest
    // real moment, "8:30", has four characters.
    if (text.size() < 4)
        return std::nullopt;
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool hasDate = m.capturedLength(1) > 0;
    const bool hasTime = m.capturedLength(4) > 0;
    // A date and a time must be separated by a space: "01-01-202608:30" is rejected.
    if (hasDate && hasTime && !text.contains(u' '))
        return std::nullopt;
    Moment out;
    if (hasDate) {
        const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        // Dates that do not exist, such as 31-02-2026, stay text.
        if (!date.isValid())
            return std::nullopt;
        // For example, 01-01-1900 gives 2.
        out.serial = QDate(1899, 12, 30).daysTo(date);
        out.format = "dd-mm-yyyy";
    }
    if (hasTime) {
        const int hours = m.captured(4).toInt();
        const int minutes = m.captured(5).toInt();
        // Hours above 23 are allowed only without a date, as a duration such as "30:15".
        if (minutes > 59 || (hasDate && hours > 23))
            return std::nullopt;
        // 8:30 adds 510/1440, about 0.354 of a day.
        out.serial += (hours * 60 + minutes) / 1440.0;
        // More than a day: a number of hours, not a time of day.
        out.format = hasDate                    ? "dd-mm-yyyy hh:mm"
                     : hours > 23               ? "[h]:mm"
                     : m.capturedLength(4) == 1 ? "h:mm"
                                                : "hh:mm";
    }
    return out;
}

void writeXlsx(const PreparedReport& report, const QString& fileName, const Progress& progress) {
    // libxlsxwriter writes the file itself: let it write a private temporary
    // file beside the target and put that in place when it is complete.
    const QFileInfo info(fileName);
    // A hidden name in the target's own folder, so the final rename stays within one directory.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        cannotWrite(fileName, temp.errorString());
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    // Closed so the library can open the file by name.
    temp.close();

    // Never opened and never written to: this Output exists only for its progress steps over two
    // passes.
    QBuffer none;
    Output output(none, progress, 2, report.pageCount());
    const Table table = tableOf(report, output);
    // The row and column limits of one worksheet.
    if (table.rowCount > 1048576 || table.columns.size() > 16384)
        cannotWrite(fileName, QStringLiteral("het rapport is te groot voor een rekenblad"));

    // Rows go to the file as they are written, so that a report of any
    // length takes little memory.
    lxw_workbook_options options{};
    // In this mode rows must be written in ascending order, which forEachRow does from top to
    // bottom.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(tempName.constData(), &options);
    if (!workbook)
        cannotWrite(fileName, QStringLiteral("het rekenblad kan niet worden gemaakt"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Rapport");
    lxw_format* wrapped = workbook_add_format(workbook);
    format_set_text_wrap(wrapped);
    format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
    QMap<int, lxw_format*> numberFormats;             // by number of decimals
    std::map<std::string, lxw_format*> momentFormats; // by pattern
    for (size_t c = 0; c < table.columnWidthsMm.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::max(2.0, table.columnWidthsMm[c] / kCharMm), nullptr);
    lxw_error cellError = LXW_NO_ERROR; // a cell that could not be written fails the export
    lxw_row_t r = 0;
    const auto writeRow = [&](const std::vector<QString>& row) {
        // After the first failed cell the rest of the export writes nothing, but r still counts
        // the rows.
        for (size_t c = 0; c < row.size() && cellError == LXW_NO_ERROR; ++c) {
            const QString& text = row[c];
            if (text.isEmpty())
                continue;
            const auto cc = static_cast<lxw_col_t>(c);
            if (isPlainNumber(text)) {
                const qsizetype comma = text.indexOf(u',');
                // "12,50": the comma is at 2 and the size is 5, giving 2 decimals and the pattern
                // "0.00".
                const int decimals = comma < 0 ? 0 : static_cast<int>(text.size() - comma - 1);
                // A reference into the map: a format is created once for each number of decimals
                // and reused afterwards.
                lxw_format*& format = numberFormats[decimals];
                if (!format) {
                    format = workbook_add_format(workbook);
                    const QByteArray pattern = decimals == 0
                                                   ? QByteArray("0")
                                                   : QByteArray("0.") + QByteArray(decimals, '0');
                    format_set_num_format(format, pattern.constData());
                }
                cellError = worksheet_write_number(
                    sheet, r, cc, QString(text).replace(u',', u'.').toDouble(), format);
            } else if (const auto moment = momentOf(text)) {
                lxw_format*& format = momentFormats[moment->format];
                if (!format) {
                    format = workbook_add_format(workbook);
                    format_set_num_format(format, moment->format);
                }
                cellError = worksheet_write_number(sheet, r, cc, moment->serial, format);
            } else {
                // Only text spanning several lines gets the wrapping, top-aligned format.
                cellError = worksheet_write_string(sheet, r, cc, text.toUtf8().constData(),
                                                   text.contains(u'\n') ? wrapped : nullptr);
            }
        }
        ++r;
    };
    try {
        forEachRow(report, table, output, writeRow);
    } catch (const Stopped&) {
        // The workbook is closed to release it, its half-written temporary file is removed, and
        // Stopped is passed on to exportToFile.
        workbook_close(workbook);
        QFile::remove(temp.fileName());
        throw;
    }
    lxw_error error = workbook_close(workbook);
    // An error from closing takes precedence over an earlier cell error.
    if (error == LXW_NO_ERROR)
        error = cellError;
    if (error != LXW_NO_ERROR) {
        QFile::remove(temp.fileName());
        cannotWrite(fileName, QString::fromUtf8(lxw_strerror(error)));
    }
    QFile::setPermissions(temp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The complete file is moved over the target. If that fails, it is removed and errno's text is
    // reported.
    if (std::rename(tempName.constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(temp.fileName());
        cannotWrite(fileName, QString::fromLocal8Bit(std::strerror(errno)));
    }
}

// Writes every format but XLSX to a device.
void writeTo(const PreparedReport& report, ExportFormat format, QIODevice& device,
             const Progress& progress) {
    const int pages = report.pageCount();
    switch (format) {
    case ExportFormat::Text:
    case ExportFormat::FramedText: {
        Output output(device, progress, 1, pages);
        writeText(report, format == ExportFormat::FramedText, output);
        return;
    }
    case ExportFormat::Csv: {
        // CSV reads all pages twice, once in tableOf and once in forEachRow.
        Output output(device, progress, 2, pages);
        writeCsv(report, output);
        return;
    }
    case ExportFormat::Html: {
        Output output(device, progress, 1, pages);
        writeHtml(report, output);
        return;
    }
    case ExportFormat::Rtf: {
        Output output(device, progress, 1, pages);
        writeRtf(report, output);
        return;
    }
    case ExportFormat::Pdf:
        // Stopping the PDF export is reported the same way as stopping the other formats.
        if (!writePdf(report, device, progress))
            throw Stopped{};
        return;
    case ExportFormat::Xlsx:
        break;
    }
    // XLSX cannot be written to a device, so exportToBytes with XLSX ends here.
    throw Error(QStringLiteral("Deze export kan alleen naar een bestand."));
}

} // namespace

QString csvField(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    QString field = text;
    bool quote = field.contains(u';') || field.contains(u'"') || field.contains(u'\n') ||
                 field.contains(u'\r');
    // A field starting with = + - @, a tab or CR gets an apostrophe and quotes, so spreadsheets
    // read it as text. Plain numbers are exempt, so "-12,5" stays a number, while "=SUM(A1)"
    // becomes "'=SUM(A1)" in quotes.
    if (!field.isEmpty() && formulaStarts.contains(field[0]) && !isPlainNumber(field)) {
        field.prepend(u'\'');
        quote = true;
    }
    if (!quote)
        return field;
    // A quote inside a field is doubled: a"b becomes "a""b".
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

const std::vector<ExportFormatInfo>& exportFormats() {
    static const std::vector<ExportFormatInfo> formats{
        {ExportFormat::Pdf, QStringLiteral("PDF-bestand"), QStringLiteral("pdf")},
        {ExportFormat::Xlsx, QStringLiteral("Excel-werkmap"), QStringLiteral("xlsx")},
        {ExportFormat::Csv, QStringLiteral("CSV-bestand (puntkomma)"), QStringLiteral("csv")},
        {ExportFormat::Html, QStringLiteral("HTML-bestand"), QStringLiteral("html")},
        {ExportFormat::Rtf, QStringLiteral("RTF-bestand"), QStringLiteral("rtf")},
        {ExportFormat::Text, QStringLiteral("Tekstbestand"), QStringLiteral("txt")},
        {ExportFormat::FramedText, QStringLiteral("Tekstbestand met kaders"),
         QStringLiteral("txt")},
    };
    return formats;
}

const ExportFormatInfo& exportFormatInfo(ExportFormat format) {
    for (const auto& info : exportFormats()) {
        if (info.format == format)
            return info;
    }
    // An unknown format yields the first entry.
    return exportFormats().front();
}

QByteArray exportToBytes(const PreparedReport& report, ExportFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // No progress callback is given, so Output never stops the export. XLSX throws the Error from
    // writeTo.
    writeTo(report, format, buffer, {});
    return bytes;
}

bool exportToFile(const PreparedReport& report, ExportFormat format, const QString& fileName,
                  const Progress& progress) {
    // XLSX handles its own temporary file and turns a stop into false. Every other format goes
    // through writeAtomically.
    if (format == ExportFormat::Xlsx) {
        try {
            writeXlsx(report, fileName, progress);
        } catch (const Stopped&) {
            return false;
        }
        return true;
    }
    return writeAtomically(fileName,
                           [&](QIODevice& device) { writeTo(report, format, device, progress); });
}

} // namespace report

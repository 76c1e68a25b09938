#include "report/Exports.h"

#include "report/PageRenderer.h"
#include "report/ReportError.h"

#include <QBuffer>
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

namespace report {

namespace {

// The character grid of the text exports: one character is 2 mm wide, one
// line 4 mm high (about 10-point type).
constexpr double kCharMm = 2.0;
constexpr double kLineMm = 4.0;

QString quotedName(const QString& fileName) {
    return QStringLiteral("\"") + QDir::toNativeSeparators(fileName) + QStringLiteral("\"");
}

[[noreturn]] void cannotWrite(const QString& fileName, const QString& reason) {
    throw Error(QStringLiteral("Het bestand %1 kan niet worden geschreven: %2")
                    .arg(quotedName(fileName), reason));
}

// Positions rounded to a tenth of a millimetre, so that boxes of one row or
// one column meet exactly.
qint64 tenths(double mm) {
    return std::llround(mm * 10.0);
}

bool isPlainNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^-?\\d+(,\\d+)?$"));
    return re.match(text).hasMatch();
}

// ---- table view: rows by distinct top, columns by distinct left ----------

struct Table {
    std::vector<qint64> columns;            // lefts in tenths of a millimetre
    std::vector<std::vector<QString>> rows; // cells per row
    std::vector<double> columnWidthsMm;
};

Table tableOf(const PreparedReport& report) {
    Table table;
    std::map<qint64, int> columnIndex;
    for (const Page& page : report.pages) {
        for (const Box& box : page.boxes) {
            if (box.picture < 0)
                columnIndex.emplace(tenths(box.rectMm.left()), 0);
        }
    }
    int n = 0;
    for (auto& [left, index] : columnIndex) {
        index = n++;
        table.columns.push_back(left);
    }
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const qint64 right =
            i + 1 < table.columns.size() ? table.columns[i + 1] : tenths(report.page.widthMm);
        table.columnWidthsMm.push_back((right - table.columns[i]) / 10.0);
    }
    for (const Page& page : report.pages) {
        std::map<qint64, std::vector<const Box*>> byTop;
        for (const Box& box : page.boxes) {
            if (box.picture < 0)
                byTop[tenths(box.rectMm.top())].push_back(&box);
        }
        for (const auto& [top, boxes] : byTop) {
            std::vector<QString> cells(table.columns.size());
            bool any = false;
            for (const Box* box : boxes) {
                const QString text = box->text.trimmed();
                if (text.isEmpty())
                    continue;
                QString& cell = cells[columnIndex[tenths(box->rectMm.left())]];
                cell = cell.isEmpty() ? text : cell + u' ' + text;
                any = true;
            }
            if (any)
                table.rows.push_back(std::move(cells));
        }
    }
    return table;
}

QByteArray csvOf(const PreparedReport& report) {
    const Table table = tableOf(report);
    QString out = QString(QChar(0xFEFF)); // lets spreadsheets read UTF-8
    for (const auto& row : table.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += u';';
            out += csvField(row[i]);
        }
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

// ---- text: a character grid per page --------------------------------------

class Grid {
public:
    void put(int line, int col, QChar c) {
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
        if (line < 0 || line >= static_cast<int>(lines_.size()) || col >= lines_[line].size())
            return u' ';
        return lines_[line][col];
    }
    // Frame lines meet in a '+'.
    void border(int line, int col, QChar c) {
        const QChar old = at(line, col);
        put(line, col,
            (old == u'+' || (old != u' ' && old != c && (old == u'-' || old == u'|'))) ? QChar(u'+')
                                                                                       : c);
    }
    QStringList lines() const {
        QStringList out;
        for (const QString& s : lines_) {
            qsizetype n = s.size();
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
        if (!wrap || paragraph.size() <= width) {
            out << paragraph.left(width);
            continue;
        }
        QString current;
        for (const QString& word : paragraph.split(u' ')) {
            if (!current.isEmpty() && current.size() + 1 + word.size() > width) {
                out << current;
                current.clear();
            }
            QString rest = word;
            while (rest.size() > width) {
                if (!current.isEmpty())
                    out << current;
                out << rest.left(width);
                current.clear();
                rest = rest.mid(width);
            }
            current = current.isEmpty() ? rest : current + u' ' + rest;
        }
        out << current;
    }
    return out;
}

// An amount or a time ("8,00", "-12,5", "8:30") is never broken over two lines.
bool isAmount(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^-?\\d+([,:.]\\d+)?$"));
    return re.match(text).hasMatch();
}

// The width of one character of the grid: the usual 2 mm, narrower where a page has a box
// too narrow for an amount it shows (the columns of a cross-tab), so that every amount keeps
// its place whole, with one blank column beside it.
double charWidthMm(const Page& page) {
    double mm = kCharMm;
    for (const Box& box : page.boxes) {
        if (box.picture >= 0)
            continue;
        for (const QString& line : box.text.split(u'\n')) {
            const QString t = line.trimmed();
            if (!t.isEmpty() && isAmount(t))
                mm = std::min(mm, box.rectMm.width() / static_cast<double>(t.size() + 1));
        }
    }
    return std::max(mm, 0.5);
}

QStringList pageText(const PreparedReport& report, const Page& page, bool framed) {
    const double charMm = charWidthMm(page);
    const double left = report.page.leftMm;
    const double top = report.page.topMm;
    std::map<qint64, std::vector<const Box*>> byTop;
    for (const Box& box : page.boxes) {
        if (box.picture < 0)
            byTop[tenths(box.rectMm.top())].push_back(&box);
    }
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
            p.c0 = std::max(0, static_cast<int>(std::lround((box->rectMm.left() - left) / charMm)));
            p.c1 = std::max(p.c0 + 2,
                            static_cast<int>(std::lround((box->rectMm.right() - left) / charMm)));
            // Framed: the text sits between the borders; plain: one blank
            // column keeps it apart from the next box.
            p.width = std::max(1, p.c1 - p.c0 - 1);
            p.lines = textLines(box->text, p.width, style.wordWrap);
            const int height =
                std::max(1, static_cast<int>(std::lround(box->rectMm.height() / kLineMm)));
            rowLines = std::max(
                {rowLines, static_cast<int>(p.lines.size()), framed ? height - 1 : height});
            placed.push_back(std::move(p));
        }
        const int textLine = framed ? line + 1 : line;
        const int bottom = textLine + rowLines;
        for (const Placed& p : placed) {
            const BoxStyle& style = report.styles[p.box->style];
            const int textCol = framed ? p.c0 + 1 : p.c0;
            for (int i = 0; i < p.lines.size(); ++i) {
                const QString& s = p.lines[i];
                int col = textCol;
                if (style.align == HAlign::Right)
                    col = textCol + p.width - static_cast<int>(s.size());
                else if (style.align == HAlign::Center)
                    col = textCol + (p.width - static_cast<int>(s.size())) / 2;
                for (int k = 0; k < s.size(); ++k)
                    grid.put(textLine + i, col + k, s[k]);
            }
            if (framed && style.frame.sides) {
                const int sides = style.frame.sides;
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
        nextFree = std::max(nextFree, bottom);
    }
    return grid.lines();
}

QByteArray textOf(const PreparedReport& report, bool framed) {
    QString out;
    for (int p = 0; p < report.pageCount(); ++p) {
        QStringList lines = pageText(report, report.pages[p], framed);
        if (framed) {
            // Kept as laid out: blank lines, indentation and a form feed
            // between pages.
            if (p > 0)
                out += u'\f';
            for (const QString& line : lines)
                out += line + u'\n';
            continue;
        }
        lines.removeAll(QString());
        qsizetype indent = -1;
        for (const QString& line : lines) {
            qsizetype n = 0;
            while (n < line.size() && line[n] == u' ')
                ++n;
            indent = indent < 0 ? n : std::min(indent, n);
        }
        for (const QString& line : lines)
            out += line.mid(std::max<qsizetype>(indent, 0)) + u'\n';
    }
    return out.toUtf8();
}

// ---- HTML ------------------------------------------------------------------

QString html(const QString& text) {
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

QString mm(double v) {
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

QString cssColor(const QColor& c) {
    return c.name(QColor::HexRgb);
}

QByteArray htmlOf(const PreparedReport& report) {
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
        out += s.valign == VAlign::Top      ? QStringLiteral(";justify-content:flex-start")
               : s.valign == VAlign::Center ? QStringLiteral(";justify-content:center")
                                            : QStringLiteral(";justify-content:flex-end");
        out += s.wordWrap ? QStringLiteral(";white-space:pre-wrap")
                          : QStringLiteral(";white-space:pre");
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
    if (report.pageCount() > 1) {
        out += QStringLiteral("<nav>");
        for (int p = 1; p <= report.pageCount(); ++p)
            out += QStringLiteral("<a href=\"#p%1\">%1</a>").arg(p);
        out += QStringLiteral("</nav>\n");
    }
    for (int p = 0; p < report.pageCount(); ++p) {
        out += QStringLiteral("<div class=\"page\" id=\"p%1\" style=\"width:%2;height:%3\">\n")
                   .arg(p + 1)
                   .arg(mm(report.page.widthMm), mm(report.page.heightMm));
        for (const Box& box : report.pages[p].boxes) {
            out +=
                QStringLiteral("<div class=\"b s%1\" style=\"left:%2;top:%3;width:%4;height:%5\">")
                    .arg(box.style)
                    .arg(mm(box.rectMm.left()), mm(box.rectMm.top()), mm(box.rectMm.width()),
                         mm(box.rectMm.height()));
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
                out += html(box.text);
            }
            out += QStringLiteral("</div>\n");
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

// ---- RTF -------------------------------------------------------------------

QString rtf(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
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
        else
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
    return out;
}

int twips(double mm) {
    return static_cast<int>(std::lround(mm * 1440.0 / 25.4));
}

QByteArray rtfOf(const PreparedReport& report) {
    QStringList fonts;
    QList<QRgb> colors{qRgb(0, 0, 0)};
    for (const BoxStyle& s : report.styles) {
        if (!fonts.contains(s.font.family))
            fonts << s.font.family;
        if (!colors.contains(s.font.color.rgb()))
            colors << s.font.color.rgb();
    }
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
    for (int p = 0; p < report.pageCount(); ++p) {
        if (p > 0)
            out += QStringLiteral("\\page\n");
        std::map<qint64, std::vector<const Box*>> byTop;
        for (const Box& box : report.pages[p].boxes) {
            if (box.picture < 0 && !box.text.trimmed().isEmpty())
                byTop[tenths(box.rectMm.top())].push_back(&box);
        }
        for (auto& [top, boxes] : byTop) {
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
                if (s.align == HAlign::Left && x > 0.05)
                    stops += QStringLiteral("\\tx%1").arg(twips(x + 0.5));
                else if (s.align == HAlign::Center)
                    stops += QStringLiteral("\\tqc\\tx%1").arg(twips(x + box.rectMm.width() / 2));
                else if (s.align == HAlign::Right)
                    stops += QStringLiteral("\\tqr\\tx%1").arg(twips(x + box.rectMm.width() - 0.5));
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
    }
    out += QStringLiteral("}\n");
    return out.toLatin1();
}

// ---- writing files ---------------------------------------------------------

void writeAtomically(const QString& fileName, const std::function<void(QIODevice&)>& write) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(fileName, file.errorString());
    // Exports hold personal data: owner only, before anything is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    write(file);
    if (!file.commit())
        cannotWrite(fileName, file.errorString());
}

void writeXlsx(const PreparedReport& report, const QString& fileName) {
    const Table table = tableOf(report);
    if (table.rows.size() > 1048576 || table.columns.size() > 16384)
        cannotWrite(fileName, QStringLiteral("het rapport is te groot voor een rekenblad"));
    // libxlsxwriter writes the file itself: let it write a private temporary
    // file beside the target and put that in place when it is complete.
    const QFileInfo info(fileName);
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        cannotWrite(fileName, temp.errorString());
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    temp.close();

    lxw_workbook* workbook = workbook_new(tempName.constData());
    if (!workbook)
        cannotWrite(fileName, QStringLiteral("het rekenblad kan niet worden gemaakt"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Rapport");
    lxw_format* wrapped = workbook_add_format(workbook);
    format_set_text_wrap(wrapped);
    format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
    QMap<int, lxw_format*> numberFormats; // by number of decimals
    for (size_t c = 0; c < table.columnWidthsMm.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::max(2.0, table.columnWidthsMm[c] / kCharMm), nullptr);
    lxw_error cellError = LXW_NO_ERROR; // a cell that could not be written fails the export
    for (size_t r = 0; r < table.rows.size() && cellError == LXW_NO_ERROR; ++r) {
        const auto& row = table.rows[r];
        for (size_t c = 0; c < row.size() && cellError == LXW_NO_ERROR; ++c) {
            const QString& text = row[c];
            if (text.isEmpty())
                continue;
            const auto rr = static_cast<lxw_row_t>(r);
            const auto cc = static_cast<lxw_col_t>(c);
            if (isPlainNumber(text)) {
                const qsizetype comma = text.indexOf(u',');
                const int decimals = comma < 0 ? 0 : static_cast<int>(text.size() - comma - 1);
                lxw_format*& format = numberFormats[decimals];
                if (!format) {
                    format = workbook_add_format(workbook);
                    const QByteArray pattern = decimals == 0
                                                   ? QByteArray("0")
                                                   : QByteArray("0.") + QByteArray(decimals, '0');
                    format_set_num_format(format, pattern.constData());
                }
                cellError = worksheet_write_number(
                    sheet, rr, cc, QString(text).replace(u',', u'.').toDouble(), format);
            } else {
                cellError = worksheet_write_string(sheet, rr, cc, text.toUtf8().constData(),
                                                   text.contains(u'\n') ? wrapped : nullptr);
            }
        }
    }
    lxw_error error = workbook_close(workbook);
    if (error == LXW_NO_ERROR)
        error = cellError;
    if (error != LXW_NO_ERROR) {
        QFile::remove(temp.fileName());
        cannotWrite(fileName, QString::fromUtf8(lxw_strerror(error)));
    }
    QFile::setPermissions(temp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (std::rename(tempName.constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(temp.fileName());
        cannotWrite(fileName, QString::fromLocal8Bit(std::strerror(errno)));
    }
}

} // namespace

QString csvField(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    QString field = text;
    bool quote = field.contains(u';') || field.contains(u'"') || field.contains(u'\n') ||
                 field.contains(u'\r');
    if (!field.isEmpty() && formulaStarts.contains(field[0]) && !isPlainNumber(field)) {
        field.prepend(u'\'');
        quote = true;
    }
    if (!quote)
        return field;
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
    return exportFormats().front();
}

QByteArray exportToBytes(const PreparedReport& report, ExportFormat format) {
    switch (format) {
    case ExportFormat::Text:
        return textOf(report, false);
    case ExportFormat::FramedText:
        return textOf(report, true);
    case ExportFormat::Csv:
        return csvOf(report);
    case ExportFormat::Html:
        return htmlOf(report);
    case ExportFormat::Rtf:
        return rtfOf(report);
    case ExportFormat::Pdf: {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        writePdf(report, buffer);
        return pdf;
    }
    case ExportFormat::Xlsx:
        break;
    }
    throw Error(QStringLiteral("Deze export kan alleen naar een bestand."));
}

void exportToFile(const PreparedReport& report, ExportFormat format, const QString& fileName) {
    if (format == ExportFormat::Xlsx) {
        writeXlsx(report, fileName);
        return;
    }
    writeAtomically(fileName, [&](QIODevice& device) {
        if (format == ExportFormat::Pdf)
            writePdf(report, device);
        else
            device.write(exportToBytes(report, format));
    });
}

} // namespace report

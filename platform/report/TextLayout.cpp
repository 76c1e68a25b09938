/*
 * Turns a font style into a font measured in hundredths of a millimetre and breaks text into lines
 * for a box of a given inner width. layoutLines splits at line breaks and then fills each
 * paragraph greedily word by word, measuring every candidate line with the caller's font metrics.
 * Words wider than the box are broken between characters.
 */
#include "report/TextLayout.h"

#include <cmath>

namespace report {

// For example, 10 pt gives 10 * 2540 / 72 = 352.8, rounded to 353 units; the minimum is 1.
QFont makeFont(const FontSpec& style) {
    QFont font(style.family);
    // Points to hundredths of a millimetre: 1 pt = 25.4 / 72 mm.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.pointSize * 2540.0 / 72.0))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // The same outlines on screen, paper and PDF: no hinting, no bitmaps.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

namespace {

// Only trailing spaces are removed; tabs and leading blanks stay.
QString rightTrimmed(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    s.truncate(n);
    return s;
}

double advance(const QFontMetricsF& metrics, QStringView text) {
    return metrics.horizontalAdvance(text.toString());
}

// Breaks one word that is wider than the box into pieces that fit.
void breakWord(QStringView word, const QFontMetricsF& metrics, double width, QStringList& out,
               QString& current) {
    // current may already hold text from earlier words. When adding the next character would make
    // it too wide, current becomes a line and a new one starts. The last piece stays in current
    // for the words that follow. A single character wider than the box still gets a line of its
    // own.
    for (const QChar c : word) {
        if (!current.isEmpty() && advance(metrics, QString(current + c)) > width) {
            out << current;
            current.clear();
        }
        current += c;
    }
}

void wrapParagraph(const QString& paragraph, const QFontMetricsF& metrics, double width,
                   QStringList& out) {
    // A paragraph that fits goes out as one line untouched, trailing blanks included.
    if (advance(metrics, paragraph) <= width) {
        out << paragraph;
        return;
    }
    // Remembers how many lines there were, so a paragraph that produced none can still get one
    // line below.
    const qsizetype before = out.size();
    QString current;
    qsizetype i = 0;
    while (i < paragraph.size()) {
        // A token is a word with the blanks that follow it.
        qsizetype end = i;
        while (end < paragraph.size() && paragraph[end] != u' ')
            ++end;
        const qsizetype wordEnd = end;
        while (end < paragraph.size() && paragraph[end] == u' ')
            ++end;
        const QStringView word = QStringView(paragraph).mid(i, wordEnd - i);
        const QStringView token = QStringView(paragraph).mid(i, end - i);
        // The fit test measures the word without its trailing blanks, so blanks may run past the
        // edge; they are trimmed when the line is emitted.
        if (advance(metrics, QString(current + word)) <= width) {
            current += token;
        } else {
            if (!current.isEmpty()) {
                out << rightTrimmed(current);
                current.clear();
            }
            if (advance(metrics, word) > width)
                breakWord(word, metrics, width, out, current);
            else
                current += word;
            // The blanks after the word are kept so the next word on the line is spaced from it.
            current += token.mid(word.size());
        }
        i = end;
    }
    // Each paragraph yields at least one line, even if only blanks were collected.
    if (!current.isEmpty() || out.size() == before)
        out << rightTrimmed(current);
}

} // namespace

QStringList layoutLines(const QString& text, const QFontMetricsF& metrics, double width,
                        bool wordWrap) {
    QStringList lines;
    const QStringList paragraphs = text.split(u'\n');
    for (const QString& paragraph : paragraphs) {
        // Without wrap, lines break only at "\n" and may be wider than the box. An empty paragraph
        // becomes an empty line, so "a\n\nb" gives three lines.
        if (!wordWrap || paragraph.isEmpty())
            lines << paragraph;
        else
            wrapParagraph(paragraph, metrics, width, lines);
    }
    return lines;
}

} // namespace report

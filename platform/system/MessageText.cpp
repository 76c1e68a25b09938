/*
 * Formats texts for messages: quotedText masks control characters and cuts long texts, quoted puts
 * its result between quote marks it does not contain, withFullStop ends a sentence, shownText
 * folds a CR/LF pair into one line break, and wrappableText gives long words places to break.
 * wrappableText passes only words longer than kLongWord to wrappableWord and copies the blanks
 * between words unchanged.
 */
#include "MessageText.h"

#include <utility>

namespace sys {

QString quotedText(QStringView text, qsizetype maxLength) {
    const bool cut = text.size() > maxLength;
    QString out;
    // The extra 3 leaves room for the "..." that a cut text gets.
    out.reserve(qMin(text.size(), maxLength) + 3);
    QStringView shown = cut ? text.left(maxLength) : text;
    // A cut right after a high surrogate would leave half a pair, so that surrogate goes too. The
    // shown part is then maxLength - 1 characters before the "...".
    if (cut && !shown.isEmpty() && shown.back().isHighSurrogate()) {
        shown.chop(1); // never half a character
    }
    for (const QChar c : shown) {
        // Other_Control covers tab, CR and LF; the line and paragraph separators are not in that
        // category but would break the message's line just as well.
        const bool control = c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                             c == QChar::ParagraphSeparator;
        out += control ? QLatin1Char('?') : c;
    }
    if (cut) {
        out += QStringLiteral("...");
    }
    return out;
}

QString quoted(QStringView text, qsizetype maxLength) {
    const QString shown = quotedText(text, maxLength);
    if (!shown.contains(QLatin1Char('"'))) {
        return QLatin1Char('"') + shown + QLatin1Char('"');
    }
    if (!shown.contains(QLatin1Char('\''))) {
        return QLatin1Char('\'') + shown + QLatin1Char('\'');
    }
    // Both ASCII quote kinds occur, so typographic double quotes go around it.
    return QChar(0x201C) + shown + QChar(0x201D);
}

QString withFullStop(const QString& text) {
    const bool ended = text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!')) ||
                       text.endsWith(QLatin1Char('?'));
    return ended ? text : text + QLatin1Char('.');
}

QString shownText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The pair may come in either order. "a\n\r\n\rb" gives "a\n\nb", two breaks, and a lone
        // "\n" or "\r" is kept.
        const bool pair = i + 1 < text.size() && ((c == u'\n' && text[i + 1] == u'\r') ||
                                                  (c == u'\r' && text[i + 1] == u'\n'));
        out += pair ? QChar(u'\n') : c;
        // Skips the second character of a pair.
        i += pair ? 1 : 0;
    }
    return out;
}

namespace {

constexpr qsizetype kLongWord = 60;
constexpr qsizetype kLongestWord = 400;
constexpr QChar kBreak(0x200B); // zero width space: a place to break, nothing to see

QString wrappableWord(QStringView word) {
    QString shown;
    if (word.size() > kLongestWord) {
        // 200 characters are kept from the start and 200 from the end. A 1000-character word has
        // begin 200 and end 800, so it shows 200 + " … " + 200.
        const qsizetype half = kLongestWord / 2;
        qsizetype begin = half;
        qsizetype end = word.size() - half;
        // Neither cut may split a surrogate pair: begin moves back one and end moves forward one
        // when they would.
        begin -= word[begin - 1].isHighSurrogate() ? 1 : 0;
        end += word[end].isLowSurrogate() ? 1 : 0;
        shown = word.left(begin).toString() + QStringLiteral(" … ") + word.mid(end).toString();
    } else {
        shown = word.toString();
    }
    QString out;
    qsizetype run = 0;
    for (const QChar c : std::as_const(shown)) {
        // Once 60 characters have passed without a break, one goes in before the next character.
        // It never goes before a low surrogate, which would split a pair, or before a blank, which
        // breaks already.
        if (run >= kLongWord && !c.isLowSurrogate() && !c.isSpace()) {
            out += kBreak;
            run = 0;
        }
        out += c;
        if (c.isSpace()) {
            run = 0;
        } else if (c == u'/' || c == u'\\') {
            out += kBreak;
            run = 0;
        } else {
            ++run;
        }
    }
    return out;
}

} // namespace

QString wrappableText(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        // A word is a run of non-blank characters. Words of at most 60 characters are copied as
        // they are.
        while (end < text.size() && !text[end].isSpace()) {
            ++end;
        }
        const QStringView word = QStringView(text).mid(start, end - start);
        out += word.size() > kLongWord ? wrappableWord(word) : word.toString();
        while (end < text.size() && text[end].isSpace()) {
            out += text[end++];
        }
        start = end;
    }
    return out;
}

} // namespace sys

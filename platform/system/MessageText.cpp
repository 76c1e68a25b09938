#include "MessageText.h"

namespace sys {

QString quotedText(QStringView text, qsizetype maxLength) {
    const bool cut = text.size() > maxLength;
    QString out;
    out.reserve(qMin(text.size(), maxLength) + 3);
    QStringView shown = cut ? text.left(maxLength) : text;
    if (cut && !shown.isEmpty() && shown.back().isHighSurrogate()) {
        shown.chop(1); // never half a character
    }
    for (const QChar c : shown) {
        const bool control = c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                             c == QChar::ParagraphSeparator;
        out += control ? QLatin1Char('?') : c;
    }
    if (cut) {
        out += QStringLiteral("...");
    }
    return out;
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
        const bool pair = i + 1 < text.size() && ((c == u'\n' && text[i + 1] == u'\r') ||
                                                  (c == u'\r' && text[i + 1] == u'\n'));
        out += pair ? QChar(u'\n') : c;
        i += pair ? 1 : 0;
    }
    return out;
}

} // namespace sys

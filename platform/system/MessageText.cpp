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

} // namespace sys

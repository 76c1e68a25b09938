#include "Dialogs.h"

#include "WidgetDialogs.h"

#include <QStringList>

namespace sys {
namespace {

Dialogs* g_replacement = nullptr; // not owned

} // namespace

Dialogs& dialogs() {
    if (g_replacement != nullptr) {
        return *g_replacement;
    }
    static WidgetDialogs real;
    return real;
}

std::optional<QString> Dialogs::chooseFolder(const QString& /*caption*/, const QString& /*dir*/,
                                             bool /*allowCreate*/) {
    return std::nullopt;
}

void setDialogs(Dialogs* replacement) {
    g_replacement = replacement;
}

QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!description.contains(patterns)) {
            description += QStringLiteral(" (") + patterns + QLatin1Char(')');
        }
        result.append(description);
    }
    return result.join(QStringLiteral(";;"));
}

} // namespace sys

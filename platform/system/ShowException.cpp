/*
 * Shows errors in message boxes: showException with the application's name as caption, and
 * showError through messageDlg.
 */
#include "ShowException.h"

#include "Dialogs.h"

#include <QCoreApplication>

namespace sys {

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

void showError(const QString& text) {
    dialogs().messageDlg(text, MessageKind::Error, Button::Ok);
}

void showException(const std::exception& error) {
    QString text = errorText(error);
    // This compares UTF-16 codes: letters and digits get a stop, while ")" or "!" sort before "."
    // and get none.
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) {
        text += QLatin1Char('.');
    }
    dialogs().messageBox(text, QCoreApplication::applicationName(), Button::Ok, MessageKind::Error);
}

} // namespace sys

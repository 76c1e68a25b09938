#include "ShowException.h"

#include "Dialogs.h"

#include <QCoreApplication>
#include <QString>

namespace sys {

void showException(const std::exception& error) {
    // Every error type of the program carries its Dutch message as UTF-8.
    QString text = QString::fromUtf8(error.what());
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) {
        text += QLatin1Char('.');
    }
    dialogs().messageBox(text, QCoreApplication::applicationName(), Button::Ok, MessageKind::Error);
}

} // namespace sys

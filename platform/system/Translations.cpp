#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sys {

bool installDutchTranslations() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return false;
    }
    auto* qt = new QTranslator(app); // lives as long as the application
    if (!qt->load(QStringLiteral("qtbase_nl"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

void useDutchLocale() {
    QLocale nederlands(QLocale::Dutch, QLocale::Netherlands);
    // Numbers as the program writes them: a decimal comma and no thousands separator.
    nederlands.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(nederlands);
}

} // namespace sys

#include "Help.h"

#include "Dialogs.h"
#include "Folders.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <QUrl>

namespace sys {
namespace {

// The help pages installed beside the program, one per context number.
class PageHelp final : public Help {
public:
    void showContext(int helpContext) override {
        const QString page = helpPage(helpContext);
        if (!QFileInfo::exists(page) || !QDesktopServices::openUrl(QUrl::fromLocalFile(page))) {
            dialogs().showMessage(
                QStringLiteral("Er is geen help over dit onderwerp (%1) geïnstalleerd.")
                    .arg(helpContext));
        }
    }
};

Help* g_replacement = nullptr; // not owned

QString& applicationHelpFile() {
    static QString file;
    return file;
}

} // namespace

void Help::showContents() {
    showContext(0);
}

// The installed pages open in the user's own browser, which is no window of this program:
// there is nothing of ours to close.
void Help::quit() {}

void quitHelp() {
    help().quit();
}

QString helpPage(int helpContext) {
    return programFolder() + QStringLiteral("/Help/") +
           (helpContext == 0 ? QStringLiteral("index") : QString::number(helpContext)) +
           QStringLiteral(".html");
}

Help& help() {
    if (g_replacement != nullptr) {
        return *g_replacement;
    }
    static PageHelp real;
    return real;
}

void setHelp(Help* replacement) {
    g_replacement = replacement;
}

QString helpFile() {
    return applicationHelpFile();
}

void setHelpFile(const QString& file) {
    applicationHelpFile() = file;
}

} // namespace sys

#include "Help.h"

#include "Dialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace sys {
namespace {

// Help files are handed to the desktop's viewer for their kind, which opens them at their
// start: a viewer started that way cannot be told a context.
class DesktopHelp final : public Help {
public:
    void showContext(const QString& file, int context) override {
        (void)context;
        open(file);
    }
    void showContents(const QString& file) override { open(file); }

private:
    static void open(const QString& file) {
        if (file.isEmpty() || !QFileInfo::exists(file)) {
            dialogs().messageDlg(QStringLiteral("Het helpbestand ") + file +
                                     QStringLiteral(" is niet gevonden."),
                                 MessageKind::Error, Button::Ok);
            return;
        }
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
            dialogs().messageDlg(QStringLiteral("Het helpbestand ") + file +
                                     QStringLiteral(" kan niet worden geopend."),
                                 MessageKind::Error, Button::Ok);
        }
    }
};

Help* g_replacement = nullptr; // not owned

QString& applicationHelpFile() {
    static QString file;
    return file;
}

} // namespace

Help& help() {
    if (g_replacement != nullptr) {
        return *g_replacement;
    }
    static DesktopHelp real;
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

/*
 * Opens a target through QDesktopServices unless a test installed its own Shell.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace sys {
namespace {

class DesktopShell final : public Shell {
public:
    bool open(const QString& target) override {
        // Blanks around the target are dropped. An address that does not parse gives false without
        // the desktop being asked.
        const QUrl url(target.trimmed(), QUrl::TolerantMode);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
};

Shell* g_replacement = nullptr; // not owned

} // namespace

Shell& shell() {
    if (g_replacement != nullptr) {
        return *g_replacement;
    }
    static DesktopShell real;
    return real;
}

void setShell(Shell* replacement) {
    g_replacement = replacement;
}

} // namespace sys

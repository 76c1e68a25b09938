#pragma once

#include <QString>

namespace sys {

// Hands a web address or a mail address ("mailto:...") to the desktop, which opens it with
// the user's own program. Goes through here so that tests can record what was opened.
class Shell {
public:
    virtual ~Shell() = default;

    // False when the desktop could not open it.
    virtual bool open(const QString& target) = 0;
};

// The service in use: the desktop unless a test installed its own.
Shell& shell();
// Installs another service (not owned); nullptr returns to the desktop.
void setShell(Shell* replacement);

} // namespace sys

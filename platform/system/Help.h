#pragma once

class QString;

namespace sys {

// Opens the help on a topic, named by its help context number. Forms call it
// from their Help buttons; tests install their own to see which topic was asked.
class Help {
public:
    virtual ~Help() = default;
    virtual void showContext(int helpContext) = 0;
};

// The service in use: the installed help pages unless a test installed its own.
Help& help();
// Installs another service (not owned); nullptr returns to the real one.
void setHelp(Help* replacement);

// Where the real service looks for the page of a help context.
QString helpPage(int helpContext);

} // namespace sys

#pragma once

#include <QString>

namespace sys {

// Opens the help on a topic, named by its help context number, in the application's help
// file (helpFile()). Forms call it from their Help buttons and F1; tests install their own to
// see which topic was asked and of which file.
class Help {
public:
    virtual ~Help() = default;
    virtual void showContext(int helpContext) = 0;
    // The contents of the help.
    virtual void showContents();
    // Closes a help window this program opened, if one is open; shows nothing either way.
    virtual void quit();
};

// The service in use: the installed help pages unless a test installed its own.
Help& help();
// Installs another service (not owned); nullptr returns to the real one.
void setHelp(Help* replacement);

// What a window does when it closes: the help viewer quits (see Help::quit).
void quitHelp();

// Where the real service looks for the page of a help context; 0 is the contents.
QString helpPage(int helpContext);

// The application's help file. Windows whose topics live in another file choose it before
// they ask for help; the installed pages serve both files.
QString helpFile();
void setHelpFile(const QString& file);

} // namespace sys

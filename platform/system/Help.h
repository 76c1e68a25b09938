#pragma once

#include <QString>

namespace sys {

// The help system. A help request names the help file it is meant for and a help context
// number; the service shows it. Goes through here so that tests can record the requests.
class Help {
public:
    virtual ~Help() = default;

    virtual void showContext(const QString& helpFile, int context) = 0;
    // The contents of the help file.
    virtual void showContents(const QString& helpFile) = 0;
};

// The service in use: the real help unless a test installed its own.
Help& help();
// Installs another service (not owned); nullptr returns to the real help.
void setHelp(Help* replacement);

// The application's help file: the file a help request goes to unless a form names another.
QString helpFile();
void setHelpFile(const QString& file);

} // namespace sys

#pragma once

#include <QString>

namespace sys {

// The folder that holds the running program and the files it expects beside
// it (the settings file, templates, demo data).
QString programFolder();
// Tests run the code against a folder of their own; empty returns to the real one.
void setProgramFolder(const QString& folder);

enum class SpecialFolder {
    LocalAppData, // the user's own, not roaming, application data
};

// The path of a special folder of the current user (not created here).
QString specialFolder(SpecialFolder folder);
// Tests point a special folder elsewhere; empty returns to the real one.
void setSpecialFolder(SpecialFolder folder, const QString& path);

// This computer's own network name.
QString computerName();

} // namespace sys

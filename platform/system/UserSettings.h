#pragma once

#include <QString>

namespace sys {

// The current user's own settings of the program's maker: a handful of named
// text values kept in one file in the user's configuration folder
// ("<config>/Morvel Software.conf"), shared by all programs of that maker.
//
// Tests point the store at a file of their own with setUserSettingsFile(), so
// that they never read or change the real user's settings.
class UserSettings {
public:
    // False when the value could not be stored (folder or file not writable).
    static bool write(const QString& name, const QString& value);
    // The stored text, or an empty one when there is none.
    static QString read(const QString& name);

    // The file in use.
    static QString fileName();
};

// Makes the store use another file; an empty name returns to the real one.
void setUserSettingsFile(const QString& fileName);

} // namespace sys

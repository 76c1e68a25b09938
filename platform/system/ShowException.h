#pragma once

#include <QString>

#include <exception>

namespace sys {

// Shows an error that a command raised the way the application shows any error that nobody
// caught: the message (with a full stop added when its last character sorts after "."), the
// application's name as caption, the error icon and an OK button. Slots that run commands
// catch their errors and call this, so no exception crosses the event loop.
void showException(const std::exception& error);

// The text of an error for the user: every error type of the program (database, data layer,
// conversions, reports, Paradox tables) carries its Dutch message as UTF-8.
QString errorText(const std::exception& error);

// An error dialog with the text and an OK button (the message service's error kind).
void showError(const QString& text);

} // namespace sys

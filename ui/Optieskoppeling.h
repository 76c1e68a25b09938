#pragma once

#include <QString>

#include <functional>

// The options dialog is built apart from the main window. While it is not there these are
// empty and the commands that show it are disabled.

// Shows the options dialog modally, on the named page ("TSAlgemeen", "TSZiektedagen"; empty:
// the page it shows).
inline std::function<void(const QString& pagina)> ToonOptiesDialoog;
// Stores the user's options, the working year among them (when the program closes).
inline std::function<void()> BewaarOptiesKoppeling;

#pragma once

#include <QFlags>
#include <QString>

#include <optional>

class QWidget;

namespace sys {

enum class MessageKind { Information, Warning, Error, Confirmation };

enum class Button {
    None = 0x0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

// Every dialog the program shows on its own behalf goes through this service,
// so that the code below the windows never opens one itself and tests can
// answer them from a script instead of blocking in a modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message dialog with the Dutch caption of its kind ("Fout", "Waarschuwing",
    // "Informatie", "Bevestigen"); returns the button pressed.
    virtual Button messageDlg(const QString& text, MessageKind kind, Buttons buttons,
                              int helpContext = 0) = 0;
    // A message box with a caption of its own.
    virtual Button messageBox(const QString& text, const QString& caption, Buttons buttons,
                              MessageKind icon) = 0;
    // A plain message with an OK button under the application's title.
    virtual void showMessage(const QString& text) = 0;

    // File choices; no value when the user cancels. A filter is written as
    // "Description|*.ext|Description|*.*".
    virtual std::optional<QString> openFileName(const QString& caption, const QString& dir,
                                                const QString& filter) = 0;
    virtual std::optional<QString> saveFileName(const QString& caption, const QString& dir,
                                                const QString& filter,
                                                const QString& defaultSuffix) = 0;
    virtual void beep() = 0;

    // A folder choice, starting in `dir`; with `allowCreate` the user may make a new folder
    // in the chooser. No value when the user cancels. A service that offers no folder
    // chooser answers as if cancelled.
    virtual std::optional<QString> chooseFolder(const QString& caption, const QString& dir,
                                                bool allowCreate);
};

// The service in use: a test's replacement, else the standard service the program
// installed (its windows), else one that only logs and answers Cancel or No.
Dialogs& dialogs();
// Installs the program's own service (not owned), the windows the user sees.
void setStandardDialogs(Dialogs* standard);
// Installs another service (not owned); nullptr returns to the standard one.
void setDialogs(Dialogs* replacement);

// Converts a "Description|*.ext|..." filter to Qt's "Description (*.ext);;..." form.
QString qtFileFilter(const QString& filter);

} // namespace sys

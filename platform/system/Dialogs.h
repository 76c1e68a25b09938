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
    // Shows the message's help topic; the message stays open for an answer.
    Help = 0x100,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

// Whether a save dialog asks before the user chooses a file that exists. Where the caller
// handles an existing file itself (or overwriting is what the user wants), it does not.
enum class Overwrite { Ask, DontAsk };

// Every dialog the program shows on its own behalf goes through this service,
// so that the code below the windows never opens one itself and tests can
// answer them from a script instead of blocking in a modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message dialog with the Dutch caption of its kind ("Fout", "Waarschuwing",
    // "Informatie", "Bevestigen"); returns the button pressed. Its Help button (when offered)
    // shows `helpContext` and is never the answer.
    virtual Button messageDlg(const QString& text, MessageKind kind, Buttons buttons,
                              int helpContext = 0) = 0;
    // A message box with a caption of its own.
    virtual Button messageBox(const QString& text, const QString& caption, Buttons buttons,
                              MessageKind icon) = 0;
    // A plain message with an OK button under the application's title.
    virtual void showMessage(const QString& text) = 0;

    // File choices; no value when the user cancels. A filter is written as
    // "Description|*.ext|Description|*.*". An open dialog with a help context has a Help
    // button that shows that topic.
    virtual std::optional<QString> openFileName(const QString& caption, const QString& dir,
                                                const QString& filter, int helpContext = 0) = 0;
    virtual std::optional<QString> saveFileName(const QString& caption, const QString& dir,
                                                const QString& filter, const QString& defaultSuffix,
                                                Overwrite overwrite = Overwrite::Ask) = 0;
    virtual void beep() = 0;

    // A folder choice, starting in `dir`; with `allowCreate` the user may make a new folder
    // in the chooser. No value when the user cancels. A service that offers no folder
    // chooser answers as if cancelled.
    virtual std::optional<QString> chooseFolder(const QString& caption, const QString& dir,
                                                bool allowCreate);
};

// The service in use: while the program runs unattended the one that writes to standard
// error; else a test's replacement, else the standard service the program installed (its
// windows), else one that only logs and answers Cancel or No.
Dialogs& dialogs();

// While the program ends on its own (on a termination signal) nobody is there to answer:
// every message goes to standard error at once and every question gets the answer that
// changes nothing (Cancel or No where offered). Windows that hold changes save them without
// asking.
void setUnattended(bool on);
bool unattended();
// Installs the program's own service (not owned), the windows the user sees.
void setStandardDialogs(Dialogs* standard);
// Installs another service (not owned); nullptr returns to the standard one.
void setDialogs(Dialogs* replacement);

// Converts a "Description|*.ext|..." filter to Qt's "Description (*.ext);;..." form.
QString qtFileFilter(const QString& filter);

} // namespace sys

#pragma once

#include <memory>

class QApplication;
class TFLoginScherm;
namespace sys {
class WidgetDialogs;
class WidgetWaitNotice;
}

// The windows through which the program asks the user (message boxes, file dialogs, the
// log-in dialog, the notice while the database keeps its answer back), installed for the
// object's lifetime; the program makes one after its application object. Tests install
// scripted ones instead.
class TProgrammaSchermen {
public:
    TProgrammaSchermen();
    ~TProgrammaSchermen();
    TProgrammaSchermen(const TProgrammaSchermen&) = delete;
    TProgrammaSchermen& operator=(const TProgrammaSchermen&) = delete;

private:
    std::unique_ptr<sys::WidgetDialogs> dialogen_;
    std::unique_ptr<sys::WidgetWaitNotice> wachtmelding_;
    std::unique_ptr<TFLoginScherm> login_;
};

// The program's main block: shows the splash screen, sets the application's title and help
// file, makes the long-lived forms and data modules in their fixed order (making the data
// module logs on and opens the database), shows the main window and runs the message loop
// until the main window closes. Returns the program's exit code: 0 after the main window
// closed, 1 when the database could not be opened (no main window is shown then).
int KVSAHoofdblok(QApplication& app);

// What a termination signal (SIGTERM, SIGINT) does while the main block runs: every open
// window is closed in turn, each saving what it holds without asking, messages go to
// standard error, and the message loop ends.
void KVSAEindigtOpSignaal();

#pragma once

class QApplication;

// The program's main block: shows the splash screen, sets the application's title and help
// file, makes the long-lived forms and data modules in their fixed order (making the data
// module logs on and opens the database), shows the main window and runs the message loop
// until the main window closes. Returns the program's exit code: 0 after the main window
// closed, 1 when the database could not be opened (no main window is shown then).
int KVSAHoofdblok(QApplication& app);

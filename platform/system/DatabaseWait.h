#pragma once

#include "TerminationSignals.h"

#include <QElapsedTimer>
#include <QString>

#include <chrono>

namespace sys {

// The notice a window shows while a call waits on the database longer than a moment (a server
// that stopped answering, a pulled cable). It blocks every other input of the program while it
// shows, so the work that waits is never started a second time, and it offers to end the
// program. Tests put a scripted one in its place.
class WaitNotice {
public:
    virtual ~WaitNotice() = default;
    // How long a call waits before the notice shows.
    virtual std::chrono::milliseconds delay() const = 0;
    virtual void show(const QString& text) = 0;
    // Called about every tenth of a second while the notice shows: it paints and takes its
    // button. True once the user chose to end the program.
    virtual bool endChosen() = 0;
    virtual void hide() = 0;
};

// The program's own notice (not owned); without one nothing is shown.
void setStandardWaitNotice(WaitNotice* standard);
// Another notice (not owned); nullptr returns to the standard one.
void setWaitNotice(WaitNotice* replacement);

// Ends the program at once because the user chose not to wait for the database any longer
// (endProcessNow): the database rolls back what was not committed. It needs neither the event
// loop nor the database, so the notice's own button may call it while the call still waits.
void endWaitingProgram();

// A call that waits on the database, for the lifetime of the object: pass it as the call's
// `whileWaiting` (fb::Transaction::commit). Once the call has waited the notice's delay, the
// notice shows "Wachten op de database …" naming `server` (empty: the file on this machine);
// when the user chooses to end, the program ends at once (endWaitingProgram) and the database
// rolls back what was not committed. While the program ends on a signal nobody is there to see
// it: nothing shows, and the signal watch ends a program that waits for good. A signal that
// comes while the call waits is taken in only after it (TerminationDeferral).
class DatabaseWait {
public:
    explicit DatabaseWait(QString server);
    ~DatabaseWait();
    DatabaseWait(const DatabaseWait&) = delete;
    DatabaseWait& operator=(const DatabaseWait&) = delete;

    void operator()();

    // The notice's text for a database on `server` (empty: the file on this machine).
    static QString noticeText(const QString& server);

private:
    TerminationDeferral signalsAfterwards_;
    QString server_;
    QElapsedTimer waited_;
    WaitNotice* shown_ = nullptr;
};

} // namespace sys

#pragma once

#include "fb/Service.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Passes one output line of a service on.
using TRegelOntvanger = std::function<void(const QString&)>;

// The work of one service run: attach, start, read or wait, with `service`; each
// output line goes to the receiver. Runs on a worker thread.
using TServiceWerk = std::function<void(fb::Service& service, const TRegelOntvanger& regel)>;

// One service run on a worker thread of its own. Start returns at once. The output lines (Regel)
// and the end (Klaar, with the error the run ended with, or null) are emitted on the thread that
// made the task: the worker only queues them and signals that there is something, so the event
// loop that thread runs anyway hands them on, in order, the end after the last line. No loop of
// its own runs meanwhile. The service is detached when the work ends, also after an error.
// A task runs once.
class TServiceTaak : public QObject {
    Q_OBJECT
public:
    TServiceTaak(std::unique_ptr<fb::Service> service, TServiceWerk werk, QObject* ouder = nullptr);
    // Waits for the worker while it still runs; what it reports then is not emitted.
    ~TServiceTaak() override;

    void Start();
    // From Start until Klaar was emitted.
    bool Bezig() const { return bezig_; }
    // Blocks until the run has ended, without an event loop, for callers that need the outcome
    // at once (tests, programs without windows): emits the lines and the end on this thread as
    // they come, and returns the error the run ended with, or null.
    std::exception_ptr Wacht();

signals:
    void Regel(const QString& tekst);
    void Klaar(const std::exception_ptr& fout);
    // From the worker, queued: there are lines or the end to hand on.
    void Binnengekomen(QPrivateSignal);

private:
    // Hands on what the worker queued; on the thread that made the task.
    void GeefDoor();

    std::unique_ptr<fb::Service> service_;
    TServiceWerk werk_;
    std::thread werker_;
    bool bezig_ = false;
    bool gemeldKlaar_ = false;
    std::exception_ptr fout_; // valid once klaar_ was read true

    // Shared with the worker.
    std::mutex slot_;
    std::condition_variable erIsIets_;
    std::deque<QString> regels_;
    bool gemeld_ = false; // a Binnengekomen is on its way
    bool klaar_ = false;
};

// Reads the output of a started service to its end, every line to `regel`. A service that
// failed throws its error only once the server says it stopped (or after a minute), so that
// what it held (a database it made) is free when the caller handles the error. Blocks the
// calling thread (a task's worker, or a caller that wants the outcome at once).
void LeesTotEinde(fb::Service& service, const TRegelOntvanger& regel);
// Waits until a started service has finished; throws the error it ended with.
void WachtTotKlaar(fb::Service& service);

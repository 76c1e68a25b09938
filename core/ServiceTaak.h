#pragma once

#include "fb/Service.h"

#include <QString>

#include <exception>
#include <functional>

// Passes one output line of a service on.
using TRegelOntvanger = std::function<void(const QString&)>;

// The work of one service run: attach, start, read or wait, with `service`; each
// output line goes to the receiver. Runs on a worker thread.
using TServiceWerk = std::function<void(fb::Service& service, const TRegelOntvanger& regel)>;

// Runs `werk` on a worker thread while the event loop of this thread keeps running, so
// the windows repaint and take input; each output line reaches `regel` on this thread as
// it arrives. Returns when the work is done (the service is detached then, also after an
// error), with the error it ended with, or null.
std::exception_ptr VoerServiceUit(fb::Service& service, const TServiceWerk& werk,
                                  const TRegelOntvanger& regel);

// Reads the output of a started service to its end, every line to `regel`. A service that
// failed throws its error only once the server says it stopped (or after a minute), so that
// what it held (a database it made) is free when the caller handles the error.
void LeesTotEinde(fb::Service& service, const TRegelOntvanger& regel);
// Waits until a started service has finished; throws the error it ended with.
void WachtTotKlaar(fb::Service& service);

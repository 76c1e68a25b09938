#include "core/basis/ServiceTaak.h"

#include <chrono>
#include <thread>

namespace {

// How long a service that reported its error may take to wind down.
constexpr std::chrono::seconds kAfronden{60};
// How often the server is asked meanwhile whether it still runs.
constexpr std::chrono::milliseconds kPeilen{50};

// Waits until the server says the service no longer runs, at most kAfronden; returns at once
// when the server cannot say.
void WachtTotGestopt(fb::Service& service) {
    const auto grens = std::chrono::steady_clock::now() + kAfronden;
    try {
        while (service.isRunning() && std::chrono::steady_clock::now() < grens) {
            std::this_thread::sleep_for(kPeilen);
        }
    } catch (const std::exception&) {
        // The service manager no longer answers: there is nothing left to wait for.
    }
}

} // namespace

TServiceTaak::TServiceTaak(std::unique_ptr<fb::Service> service, TServiceWerk werk, QObject* ouder)
    : QObject(ouder)
    , service_(std::move(service))
    , werk_(std::move(werk)) {
    connect(this, &TServiceTaak::Binnengekomen, this, &TServiceTaak::GeefDoor,
            Qt::QueuedConnection);
}

TServiceTaak::~TServiceTaak() {
    if (werker_.joinable()) {
        werker_.join();
    }
}

void TServiceTaak::Start() {
    if (bezig_ || werker_.joinable()) {
        return; // a task runs once
    }
    bezig_ = true;
    werker_ = std::thread([this] {
        // Queues a line or the end; signals only when no signal is on its way yet, so a fast
        // service does not flood the event queue.
        const auto meld = [this](const std::function<void()>& zet) {
            bool signaal = false;
            {
                const std::lock_guard<std::mutex> slot(slot_);
                zet();
                signaal = !gemeld_;
                gemeld_ = true;
            }
            erIsIets_.notify_all();
            if (signaal) {
                emit Binnengekomen(QPrivateSignal());
            }
        };
        std::exception_ptr fout;
        try {
            werk_(*service_,
                  [&](const QString& tekst) { meld([&] { regels_.push_back(tekst); }); });
        } catch (...) {
            fout = std::current_exception();
        }
        try {
            service_->detach();
        } catch (...) {
            if (!fout) {
                fout = std::current_exception();
            }
        }
        meld([&] {
            fout_ = fout;
            klaar_ = true;
        });
    });
}

void TServiceTaak::GeefDoor() {
    std::deque<QString> nieuw;
    bool klaar = false;
    {
        const std::lock_guard<std::mutex> slot(slot_);
        nieuw.swap(regels_);
        klaar = klaar_;
        gemeld_ = false;
    }
    for (const QString& r : nieuw) {
        emit Regel(r);
    }
    if (klaar && !gemeldKlaar_) {
        gemeldKlaar_ = true;
        werker_.join();
        bezig_ = false;
        emit Klaar(fout_);
    }
}

std::exception_ptr TServiceTaak::Wacht() {
    while (bezig_) {
        {
            std::unique_lock<std::mutex> slot(slot_);
            erIsIets_.wait(slot, [this] { return !regels_.empty() || klaar_; });
        }
        GeefDoor();
    }
    return fout_;
}

void LeesTotEinde(fb::Service& service, const TRegelOntvanger& regel) {
    try {
        for (;;) {
            const fb::ServiceOutput uit = service.readLine();
            if (uit.kind == fb::ServiceOutput::Kind::End) {
                return;
            }
            if (uit.kind == fb::ServiceOutput::Kind::Line) {
                regel(uit.text);
            }
        }
    } catch (...) {
        // The server hands out the error a service failed with as soon as the service has set
        // it, while the service still winds down: a failed restore still holds the database it
        // made. The caller acts on the failure (removes that database) once the service stopped.
        WachtTotGestopt(service);
        throw;
    }
}

void WachtTotKlaar(fb::Service& service) {
    // Reading the output to its end waits as long as the service runs and brings the
    // error it ended with; the lines themselves are not wanted.
    LeesTotEinde(service, [](const QString&) {});
}

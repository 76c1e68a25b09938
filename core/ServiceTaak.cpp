#include "core/ServiceTaak.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <deque>
#include <mutex>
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

// What the worker hands to the waiting thread.
struct TGedeeld {
    std::mutex slot;
    std::deque<QString> regels;
    bool klaar = false;
    std::exception_ptr fout;
};

} // namespace

std::exception_ptr VoerServiceUit(fb::Service& service, const TServiceWerk& werk,
                                  const TRegelOntvanger& regel) {
    TGedeeld gedeeld;
    std::thread werker([&] {
        std::exception_ptr fout;
        try {
            werk(service, [&](const QString& tekst) {
                const std::lock_guard<std::mutex> slot(gedeeld.slot);
                gedeeld.regels.push_back(tekst);
            });
        } catch (...) {
            fout = std::current_exception();
        }
        try {
            service.detach();
        } catch (...) {
            if (!fout) {
                fout = std::current_exception();
            }
        }
        const std::lock_guard<std::mutex> slot(gedeeld.slot);
        gedeeld.fout = fout;
        gedeeld.klaar = true;
    });

    // Hands the lines that came to the receiver; true when the work is done and all is read.
    const auto geefDoor = [&] {
        std::deque<QString> nieuw;
        bool klaar = false;
        {
            const std::lock_guard<std::mutex> slot(gedeeld.slot);
            nieuw.swap(gedeeld.regels);
            klaar = gedeeld.klaar;
        }
        for (const QString& r : nieuw) {
            regel(r);
        }
        return klaar;
    };
    QEventLoop lus;
    QTimer klok;
    klok.setInterval(40);
    QObject::connect(&klok, &QTimer::timeout, &lus, [&] {
        if (geefDoor()) {
            lus.quit();
        }
    });
    klok.start();
    if (!geefDoor()) {
        lus.exec();
    }
    werker.join();
    geefDoor();
    return gedeeld.fout;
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

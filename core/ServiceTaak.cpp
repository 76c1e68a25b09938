#include "core/ServiceTaak.h"

#include <QEventLoop>
#include <QTimer>

#include <deque>
#include <mutex>
#include <thread>

namespace {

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
    for (;;) {
        const fb::ServiceOutput uit = service.readLine();
        if (uit.kind == fb::ServiceOutput::Kind::End) {
            return;
        }
        if (uit.kind == fb::ServiceOutput::Kind::Line) {
            regel(uit.text);
        }
    }
}

void WachtTotKlaar(fb::Service& service) {
    // Reading the output to its end waits as long as the service runs and brings the
    // error it ended with; the lines themselves are not wanted.
    LeesTotEinde(service, [](const QString&) {});
}

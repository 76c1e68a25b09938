#include "core/basis/ServiceTaak.h"
#include "FakeService.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

namespace {

// What a task emitted, in the order it came: its lines, then "end: <error or ok>".
struct TOpname {
    explicit TOpname(TServiceTaak& taak) {
        QObject::connect(&taak, &TServiceTaak::Regel, [this](const QString& r) { wat << r; });
        QObject::connect(&taak, &TServiceTaak::Klaar, [this](const std::exception_ptr& fout) {
            QString einde = QStringLiteral("ok");
            try {
                if (fout) {
                    std::rethrow_exception(fout);
                }
            } catch (const fb::Error& e) {
                einde = e.message();
            }
            wat << QStringLiteral("end: ") + einde;
        });
    }
    QStringList wat;
};

TServiceWerk Lezen() {
    return [](fb::Service& s, const TRegelOntvanger& r) {
        s.attach({});
        s.start(fb::ServiceRequest::statistics(QStringLiteral("x.kdb"), {}));
        LeesTotEinde(s, r);
    };
}

// Start returns while the service still runs; the lines and then the end reach this thread
// through its event loop, and the service is detached afterwards.
TEST(ServiceTaak, ReportsLinesThenItsEndThroughTheEventLoop) {
    auto script = std::make_shared<FakeScript>();
    script->lines = {QStringLiteral("een"), QStringLiteral("twee")};
    script->error = fb::Error(QStringLiteral("mislukt"), 0, {1});
    std::promise<void> los;
    script->holdAfterLines = los.get_future().share();
    auto service = std::make_unique<FakeService>(script);
    FakeService* s = service.get();
    TServiceTaak taak(std::move(service), Lezen());
    const auto altijdLos = qScopeGuard([&] { LaatLos(los); }); // also when an assertion fails
    TOpname opname(taak);
    QSignalSpy klaar(&taak, &TServiceTaak::Klaar);

    taak.Start();
    EXPECT_TRUE(taak.Bezig());
    // Nothing arrives past the event loop: the lines wait for it.
    EXPECT_TRUE(opname.wat.isEmpty());
    for (int i = 0; i < 6000 && opname.wat.size() < 2; ++i) {
        QTest::qWait(10);
    }
    EXPECT_EQ(opname.wat, (QStringList{"een", "twee"}));
    EXPECT_TRUE(taak.Bezig());

    LaatLos(los);
    ASSERT_TRUE(klaar.wait(60000));
    EXPECT_FALSE(taak.Bezig());
    EXPECT_EQ(opname.wat, (QStringList{"een", "twee", "end: mislukt"}));
    EXPECT_FALSE(s->isAttached());
}

// A caller without an event loop waits for the outcome; the lines and the end are emitted on
// its thread all the same, and an error of attaching is the run's error.
TEST(ServiceTaak, WaitingNeedsNoEventLoop) {
    auto script = std::make_shared<FakeScript>();
    script->lines = {QStringLiteral("een"), QStringLiteral("twee"), QStringLiteral("drie")};
    TServiceTaak goed(std::make_unique<FakeService>(script), Lezen());
    TOpname opname(goed);
    goed.Start();
    EXPECT_EQ(goed.Wacht(), nullptr);
    EXPECT_FALSE(goed.Bezig());
    EXPECT_EQ(opname.wat, (QStringList{"een", "twee", "drie", "end: ok"}));
    // The event that the worker queued meanwhile finds nothing left to tell.
    QCoreApplication::processEvents();
    EXPECT_EQ(opname.wat.size(), 4);

    script->attachError = fb::Error(QStringLiteral("geen toegang"), 0, {1});
    TServiceTaak fout(std::make_unique<FakeService>(script), Lezen());
    TOpname foutOpname(fout);
    fout.Start();
    EXPECT_NE(fout.Wacht(), nullptr);
    EXPECT_EQ(foutOpname.wat, QStringList{"end: geen toegang"});
}

} // namespace

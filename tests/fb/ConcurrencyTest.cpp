#include "fb/EventAlerter.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "testutils/EventLoop.h"
#include "testutils/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class TwoUsers : public ::testing::Test {
protected:
    void SetUp() override {
        a.connect(db.params());
        b.connect(db.params());
        fb::Transaction tx(a);
        fb::execute(tx, QStringLiteral(
                            "insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (1, 'Jansen')"));
        tx.commit();
    }

    testutils::TestDatabase db;
    fb::Attachment a;
    fb::Attachment b;
};

TEST_F(TwoUsers, EditingTheSameRowIsARecognisableConflict) {
    fb::Transaction ta(a, fb::TransactionOptions::readCommittedNoWait());
    fb::Transaction tb(b, fb::TransactionOptions::readCommittedNoWait());
    fb::execute(ta, QStringLiteral("update WERKNEMER set NAAM = 'A' where WERKNEMERNUMMER = 1"));
    try {
        fb::execute(tb,
                    QStringLiteral("update WERKNEMER set NAAM = 'B' where WERKNEMERNUMMER = 1"));
        FAIL() << "second update went through";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
        EXPECT_FALSE(e.isUniqueViolation());
    }
    ta.commit();
    tb.rollback();
    fb::Transaction check(b);
    EXPECT_EQ(fb::selectRow(check, QStringLiteral("select NAAM from WERKNEMER")).at(0).toString(),
              QStringLiteral("A"));
}

TEST_F(TwoUsers, APostedEventIsDeliveredOnce) {
    fb::EventAlerter alerter(a);
    QStringList received;
    QObject::connect(&alerter, &fb::EventAlerter::eventAlert,
                     [&](const QString& name, int) { received.append(name); });
    alerter.setEvents({QStringLiteral("Shutdown"), QStringLiteral("Anders")});
    alerter.registerEvents();

    testutils::processEventsUntil(500); // the first answer only carries the current counts
    EXPECT_TRUE(received.isEmpty());

    fb::Transaction tb(b);
    fb::execute(tb, QStringLiteral("execute block as begin post_event 'Shutdown'; end"));
    testutils::processEventsUntil(300);
    EXPECT_TRUE(received.isEmpty()) << "delivered before commit";
    tb.commit();

    testutils::processEventsUntil(5000, [&] { return !received.isEmpty(); });
    testutils::processEventsUntil(500);
    EXPECT_EQ(received, QStringList{QStringLiteral("Shutdown")});

    fb::execute(tb, QStringLiteral("execute block as begin post_event 'Shutdown'; end"));
    tb.commit();
    testutils::processEventsUntil(5000, [&] { return received.size() > 1; });
    testutils::processEventsUntil(300);
    EXPECT_EQ(received.size(), 2);
}

} // namespace

/*
 * Checks how two attachments to one test database see each other: concurrent edits of a row
 * surface as a conflict error, an event posted by one reaches the other's alerter once and only
 * after commit, and transactions, statements and an alerter bound to an attachment keep working
 * across reconnects. Before every test the fixture connects both attachments and commits one
 * WERKNEMER row through `a`, so each test starts with employee 1 named Jansen, visible to `b`.
 */
#include "fb/EventAlerter.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "testutils/EventLoop.h"
#include "testutils/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class TwoUsers : public ::testing::Test {
protected:
    // The row is committed here so that `b`, in its own transactions, finds it; an uncommitted
    // insert would stay invisible to the other attachment.
    void SetUp() override {
        a.connect(db.params());
        b.connect(db.params());
        fb::Transaction tx(a);
        fb::execute(tx, QStringLiteral(
                            "insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (1, 'Jansen')"));
        tx.commit();
    }

    // Declared before the attachments, so it is constructed first and destroyed last, after `a`
    // and `b` are gone.
    testutils::TestDatabase db;
    fb::Attachment a;
    fb::Attachment b;
};

TEST_F(TwoUsers, EditingTheSameRowIsARecognisableConflict) {
    // Both transactions are read-committed and no-wait, so `tb`'s update of the row `ta` already
    // changed is refused at once and does not block the test.
    fb::Transaction ta(a, fb::TransactionOptions::readCommittedNoWait());
    fb::Transaction tb(b, fb::TransactionOptions::readCommittedNoWait());
    fb::execute(ta, QStringLiteral("update WERKNEMER set NAAM = 'A' where WERKNEMERNUMMER = 1"));
    try {
        fb::execute(tb,
                    QStringLiteral("update WERKNEMER set NAAM = 'B' where WERKNEMERNUMMER = 1"));
        FAIL() << "second update went through";
    } catch (const fb::Error& e) {
        // The refusal must be classed as a conflict, not as a duplicate key, so callers can tell
        // the user someone else changed the row.
        EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
        EXPECT_FALSE(e.isUniqueViolation());
    }
    // `ta` commits its change and `tb` only rolls back. The check then reads in a fresh
    // transaction on `b` and must see 'A', proving the refused update left nothing behind.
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

    // The wait is fixed and nothing is posted yet, so any alert arriving here would be a spurious
    // delivery.
    testutils::processEventsUntil(500); // the first answer only carries the current counts
    EXPECT_TRUE(received.isEmpty());

    fb::Transaction tb(b);
    fb::execute(tb, QStringLiteral("execute block as begin post_event 'Shutdown'; end"));
    testutils::processEventsUntil(300);
    // The event was posted in a transaction that has not committed yet, so no alert may have
    // arrived.
    EXPECT_TRUE(received.isEmpty()) << "delivered before commit";
    tb.commit();

    // Waits up to 60000 for the first alert, then another 500 so that a second, duplicate delivery
    // of the same post would still be caught.
    testutils::processEventsUntil(60000, [&] { return !received.isEmpty(); });
    testutils::processEventsUntil(500);
    EXPECT_EQ(received, QStringList{QStringLiteral("Shutdown")});

    // `tb` is used again after its commit. A second post must give exactly one more alert, two in
    // all.
    fb::execute(tb, QStringLiteral("execute block as begin post_event 'Shutdown'; end"));
    tb.commit();
    testutils::processEventsUntil(60000, [&] { return received.size() > 1; });
    testutils::processEventsUntil(300);
    EXPECT_EQ(received.size(), 2);
}

// Transactions, statements and an event alerter that live as long as their
// attachment (as a data module's do) work again after every reconnect: a
// closing connection keeps them known for the next one, and each close ends
// what the previous connection left open.
TEST_F(TwoUsers, LongLivedDependentsWorkAfterEveryReconnect) {
    // The transaction and the alerter are created once, before the loop, and outlive every
    // disconnect, as long-lived dependents of `a` do.
    fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
    fb::EventAlerter alerter(a);
    alerter.setEvents({QStringLiteral("Shutdown")});
    int alerts = 0;
    QObject::connect(&alerter, &fb::EventAlerter::eventAlert,
                     [&](const QString&, int) { ++alerts; });
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Round 0 uses the connection made in SetUp; every later round reconnects the same
        // attachment.
        if (round > 0) {
            a.connect(db.params());
        }
        alerter.registerEvents();
        fb::Statement count(tx, QStringLiteral("select count(*) from WERKNEMER"));
        count.execute();
        ASSERT_TRUE(count.fetch());
        EXPECT_EQ(count.value(0).toInt(), 1);
        EXPECT_TRUE(tx.inTransaction());
        // Disconnecting must end the transaction, drop the alerter's registration and unprepare
        // the statement. The next round's `registerEvents` and new statement work on the new
        // connection.
        a.disconnect();
        EXPECT_FALSE(tx.inTransaction());
        EXPECT_FALSE(alerter.isRegistered());
        EXPECT_FALSE(count.isPrepared());
    }
    // `registerEvents` ran in every round. Exactly one alert after this last registration shows no
    // registration from an earlier connection survived to deliver a duplicate.
    a.connect(db.params());
    alerter.registerEvents();
    // Gives the alerter time to receive its first answer, which only carries the current counts,
    // before the event is posted.
    testutils::processEventsUntil(300);
    fb::Transaction tb(b);
    fb::execute(tb, QStringLiteral("execute block as begin post_event 'Shutdown'; end"));
    tb.commit();
    testutils::processEventsUntil(60000, [&] { return alerts > 0; });
    EXPECT_EQ(alerts, 1);
}

} // namespace

/*
 * Checks the wait callable that runs while a database call is pending: when its notice appears and
 * goes, what text it carries, and that choosing to end goes through the process ender. The fixture
 * sends sys::setProcessEnder calls into a vector so a test can count endings without the process
 * stopping, and TearDown resets the ender and unattended mode because both are process-wide
 * settings.
 */
#include "system/DatabaseWait.h"
#include "system/Dialogs.h"
#include "system/TerminationSignals.h"
#include "testutils/ScriptedWaitNotice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Ended {
    QString note;
    int exitCode = 0;
};

class DatabaseWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records each request to end instead of ending, so the test keeps running and can inspect
        // the note and exit code.
        sys::setProcessEnder([this](const QString& note, int exitCode) {
            ended.push_back({note, exitCode});
        });
    }
    void TearDown() override {
        sys::setProcessEnder({});
        sys::setUnattended(false);
    }

    testutils::ScriptedWaitNotice notice;
    std::vector<Ended> ended;
};

// The notice shows once the call has waited its delay, once however long the wait, and goes
// with the wait; nobody sees it while the program ends unattended.
TEST_F(DatabaseWaitTest, TheNoticeShowsOnlyAfterItsDelayAndOnlyWithSomebodyThere) {
    struct Case {
        std::chrono::milliseconds delay;
        bool unattended;
        bool shows;
    };
    // Zero delay shows the notice; a 24-hour delay is never reached in three ticks; zero delay
    // while unattended shows nothing.
    for (const Case& c :
         {Case{0ms, false, true}, Case{24h, false, false}, Case{0ms, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.delay.count() << " ms, unattended " << c.unattended);
        // The notice is shared by all cases, so its counters start fresh each round.
        notice.shown.clear();
        notice.hidden = 0;
        notice.waitBeforeShowing = c.delay;
        sys::setUnattended(c.unattended);
        {
            // Leaving this block destroys the wait, which is what should hide the notice, so the
            // counts are checked only afterwards.
            sys::DatabaseWait wait(QStringLiteral("kantoor"));
            for (int tick = 0; tick < 3; ++tick) {
                wait();
            }
        }
        EXPECT_EQ(notice.shown.size(), c.shows ? 1 : 0);
        EXPECT_EQ(notice.hidden, c.shows ? 1 : 0);
        EXPECT_TRUE(ended.empty());
    }
}

TEST_F(DatabaseWaitTest, TheTextNamesTheServerWhenThereIsOne) {
    EXPECT_TRUE(sys::DatabaseWait::noticeText(QStringLiteral("kantoor"))
                    .startsWith(QStringLiteral("Wachten op de database op server kantoor …")));
    EXPECT_TRUE(
        sys::DatabaseWait::noticeText({}).startsWith(QStringLiteral("Wachten op de database …")));
}

TEST_F(DatabaseWaitTest, ChoosingToEndEndsTheProgramAtOnce) {
    notice.chooseEnd = true;
    sys::DatabaseWait wait({});
    wait();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NE(ended[0].exitCode, 0);
    EXPECT_TRUE(ended[0].note.contains(QStringLiteral("database")));
}

} // namespace

/*
 * Tests which DBNavigator buttons are enabled for each cursor position, data set state and row
 * count. It also checks the beforeAction hook that is asked before each button's action, and what
 * each button does. The enabled helper walks the buttons in enum order, so each expected list must
 * be written in that order to compare equal. Errors from the data layer or from the hook reach the
 * user as message texts collected in dialogs.
 */
#include "BoundForm.h"
#include "data/Error.h"

#include <QSignalSpy>

namespace {

class Navigator : public BoundForm {
protected:
    QList<Nav> enabled() const {
        QList<Nav> on;
        for (int i = 0; i < widgets::DBNavigator::kButtonCount; ++i) {
            // Each button is found by casting its index, which relies on Nav values running from 0
            // to kButtonCount - 1.
            if (navigator->button(static_cast<Nav>(i))->isEnabled()) {
                on.append(static_cast<Nav>(i));
            }
        }
        return on;
    }
};

TEST_F(Navigator, ButtonsFollowThePositionTheStateAndTheData) {
    struct Case {
        const char* where;
        std::function<void()> go;
        QList<Nav> enabled;
    };
    // A second data set opened on memtables::employees() serves the "no rows" case, which expects
    // it to be empty.
    data::DataSet empty;
    empty.setProvider(memtables::employees());
    empty.open();
    // The cases run in sequence on shared state. The fourth leaves employees in Edit, and the
    // fifth points the fixture's source at empty, where Delete is off but Insert and Edit stay on.
    // Closing empty then disables every button.
    const Case cases[] = {
        {"first row",
         [&] { employees.first(); },
         {Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Edit, Nav::Refresh}},
        {"second row",
         [&] { employees.next(); },
         {Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Edit,
          Nav::Refresh}},
        {"last row",
         [&] { employees.last(); },
         {Nav::First, Nav::Prior, Nav::Insert, Nav::Delete, Nav::Edit, Nav::Refresh}},
        {"editing the first row",
         [&] {
             employees.first();
             employees.edit();
         },
         {Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Post, Nav::Cancel, Nav::Refresh}},
        {"no rows", [&] { source.setDataSet(&empty); }, {Nav::Insert, Nav::Edit, Nav::Refresh}},
        {"closed", [&] { empty.close(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        c.go();
        EXPECT_EQ(enabled(), c.enabled);
    }
}

TEST_F(Navigator, TheHookRunsFirstAndMayStopTheAction) {
    QList<Nav> asked;
    bool allow = false;
    // The hook sees every press, and returning false skips the action silently. The thrown
    // data::Error becomes a message with a full stop appended. clicked is emitted only for actions
    // that ran.
    navigator->setBeforeAction([&](Nav b) {
        asked.append(b);
        if (b == Nav::Delete) {
            throw data::Error(QStringLiteral("Wissen werknemer afgebroken"));
        }
        return allow;
    });
    QSignalSpy clicked(navigator, &widgets::DBNavigator::clicked);

    press(Nav::Next);
    // Next was refused because allow is false, so the cursor stays on record 1.
    EXPECT_EQ(employees.recNo(), 1);
    press(Nav::Delete);
    EXPECT_EQ(employees.recordCount(), 4);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Wissen werknemer afgebroken.")});
    EXPECT_EQ(clicked.count(), 0);

    allow = true;
    press(Nav::Last);
    EXPECT_EQ(employees.recNo(), 4);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].value<Nav>(), Nav::Last);
    EXPECT_EQ(asked, (QList<Nav>{Nav::Next, Nav::Delete, Nav::Last}));
}

TEST_F(Navigator, ActionsDoWhatTheButtonsSay) {
    press(Nav::Last);
    EXPECT_EQ(name->text(), QString::fromUtf8("Émile"));
    press(Nav::Prior);
    EXPECT_EQ(name->text(), QStringLiteral("Smit"));
    press(Nav::First);
    // Deleting the first record makes de Vries current and leaves 3 records; Insert followed by
    // Cancel keeps 3.
    press(Nav::Delete);
    EXPECT_EQ(name->text(), QStringLiteral("de Vries"));
    press(Nav::Insert);
    EXPECT_EQ(employees.state(), data::DataSetState::Insert);
    EXPECT_EQ(name->text(), QString());
    press(Nav::Cancel);
    EXPECT_EQ(employees.recordCount(), 3);

    // Refresh is refused while changes wait: the data layer's message, nothing else.
    press(Nav::Refresh);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().value(0).startsWith(QStringLiteral("Er zijn nog wijzigingen")));
}

TEST_F(Navigator, ShowsTheButtonsAndHintsTheFormChooses) {
    // Only the listed buttons stay visible. Hints are assigned in button order from First, so the
    // second hint lands on Prior.
    navigator->setVisibleButtons({Nav::First, Nav::Prior, Nav::Next, Nav::Last});
    EXPECT_EQ(navigator->visibleButtons(),
              (QList<Nav>{Nav::First, Nav::Prior, Nav::Next, Nav::Last}));
    EXPECT_FALSE(navigator->button(Nav::Post)->isVisible());
    navigator->setHints(
        {QStringLiteral("Eerste werknemerrecord"), QStringLiteral("Vorige werknemerrecord")});
    EXPECT_EQ(navigator->button(Nav::Prior)->toolTip(), QStringLiteral("Vorige werknemerrecord"));
}

} // namespace

/*
 * Tests the employee main window through the HoofdvensterTest fixture. They check that a new
 * record empties the address page and the appointment grid, that sorting by department keeps the
 * navigator in step with the current record, and that a stored start-up order is read when the
 * options form is created again. Other cases check that the day administration opens the calendar
 * only when a stored employee is current. NepKalender links itself to the window for its lifetime
 * and counts modal showings, so each test can tell an opened calendar from a refusal. A refusal
 * appears instead as a single GeenWerknemerMelding message in the scripted dialogs.
 */
#include "HoofdvensterFixture.h"

#include "core/berekening/WerknemerData.h"
#include "ui/FormAanstelling.h"
#include "ui/RadioGroep.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLineEdit.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace hoofdvenstertest {
namespace {

using Nav = widgets::DBNavigator::Button;

// Reads the enabled state of one navigator button, so tests can see which directions the navigator
// allows at the current record.
bool Knop(const TFWerknemer& venster, Nav knop) {
    return venster.DBNWerknemer->button(knop)->isEnabled();
}

// Notes whether the day administration opened the calendar.
class NepKalender final : public TKalenderKoppeling {
public:
    // Linking in the constructor and unlinking in the destructor tie the window's calendar to this
    // object's scope; copying is deleted so each link has exactly one matching unlink.
    explicit NepKalender(TFWerknemer& venster)
        : venster_(venster) {
        venster_.KoppelKalender(this);
    }
    ~NepKalender() override { venster_.OntkoppelKalender(this); }
    NepKalender(const NepKalender&) = delete;
    NepKalender& operator=(const NepKalender&) = delete;
    void ToonAlleDagen() override {}
    void ToonDagCel(int, int) override {}
    void ZetWerknemer(const QString&, const QString&, bool) override {}
    void SelecteerDag(int, int) override {}
    // The only override with an effect: tests compare getoond with 0 for a refused opening and 1
    // for a shown calendar.
    void ToonModaal() override { ++getoond; }
    TWerknemerJaar& Jaar() override { return *jaar; }
    int getoond = 0;
    // Jaar hands out a reference to this owned year, which lives as long as the fake.
    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>();

private:
    TFWerknemer& venster_;
};

TEST_F(HoofdvensterTest, ANewEmployeeShowsEmptyAddressAndAppointments) {
    // The address page is made current first, and both preconditions require existing data, so the
    // empty fields after Insert prove the pages switched to the new record.
    venster->PCAanstellingen->setCurrentWidget(venster->TSNAW);
    ASSERT_FALSE(venster->DBEPlaats->text().isEmpty());
    ASSERT_GT(venster->DBGAanstellingsgegevens->model()->rowCount(), 0);
    Druk(Nav::Insert);
    // Nothing typed yet: the pages already belong to the new employee.
    EXPECT_EQ(venster->DBEPlaats->text(), QString());
    EXPECT_EQ(venster->DBEAdres->text(), QString());
    EXPECT_EQ(venster->DBGAanstellingsgegevens->model()->rowCount(), 0);
    Druk(Nav::Cancel);
    EXPECT_FALSE(venster->DBEPlaats->text().isEmpty());
}

TEST_F(HoofdvensterTest, TheNavigatorFollowsTheCursorAfterASort) {
    // Prior is disabled at Bakker, so Bakker is first in the default order; after the department
    // sort the same record stays current but has neighbours on both sides.
    ASSERT_EQ(venster->ENaam->text(), QStringLiteral("Bakker"));
    ASSERT_FALSE(Knop(*venster, Nav::Prior));
    // By department Bakker stands between others: every direction is open.
    venster->MISorterenopafdeling->trigger();
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Bakker"));
    EXPECT_TRUE(Knop(*venster, Nav::First));
    EXPECT_TRUE(Knop(*venster, Nav::Prior));
    EXPECT_TRUE(Knop(*venster, Nav::Next));
    Druk(Nav::Prior);
    EXPECT_NE(venster->ENaam->text(), QStringLiteral("Bakker"));
    Druk(Nav::First);
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Groot"));
    EXPECT_FALSE(Knop(*venster, Nav::Prior));
}

TEST_F(HoofdvensterTest, AStartUpOrderOpensOnItsFirstEmployee) {
    // Index 1 is the department order; once it is stored, FormCreate reopens on the first record
    // of that order, Groot, numbered 1, with First and Prior disabled.
    DOpties->RGSorteervolgorde->ZetItemIndex(1); // by department
    ASSERT_TRUE(DOpties->BewaarOpties());
    // The next start reads the stored order.
    DOpties->FormCreate();
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Groot"));
    EXPECT_EQ(venster->LRecNo->text(), QStringLiteral("Nr = 1"));
    EXPECT_FALSE(Knop(*venster, Nav::First));
    EXPECT_FALSE(Knop(*venster, Nav::Prior));
    EXPECT_TRUE(Knop(*venster, Nav::Next));
}

TEST_F(HoofdvensterTest, TheDaysOfANewEmployeeWaitTillItIsStored) {
    NepKalender kalender(*venster);
    EXPECT_TRUE(venster->BDagenadministratie->isEnabled());
    Druk(Nav::Insert);
    EXPECT_FALSE(venster->BDagenadministratie->isEnabled());
    // Calling the handler directly bypasses the disabled button, so the check inside the handler
    // itself is tested: it shows the message and not the calendar.
    venster->BDagenadministratieClick();
    EXPECT_EQ(kalender.getoond, 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, GeenWerknemerMelding());
    Druk(Nav::Cancel);
    EXPECT_TRUE(venster->BDagenadministratie->isEnabled());
    venster->BDagenadministratie->click();
    EXPECT_EQ(kalender.getoond, 1);
}

// The day administration opens as soon as a new employee is stored, and stays open while its
// first appointment is entered and stored.
TEST_F(HoofdvensterTest, TheDaysOfANewEmployeeOpenOnceItIsStored) {
    NepKalender kalender(*venster);
    Druk(Nav::Insert);
    Focus(venster->ENaam);
    QTest::keyClicks(venster->ENaam, QStringLiteral("Nieuwkomer"));
    Druk(Nav::Post);
    // No pending changes remain, so the new employee has been written before the day
    // administration is checked.
    ASSERT_EQ(Werknemers().changeCount(), 0);
    EXPECT_TRUE(venster->BDagenadministratie->isEnabled());

    // Answers the appointment dialog by typing 32 as working time and closing it; the lambda
    // returns the dialog's own result.
    opDialoog = [](QDialog& d) {
        auto* a = dynamic_cast<TFAanstelling*>(&d);
        EXPECT_NE(a, nullptr);
        if (a != nullptr) {
            a->DBEWerktijd->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(a->DBEWerktijd, QStringLiteral("32"));
            QTest::mouseClick(a->BSluiten, Qt::LeftButton);
        }
        return d.result();
    };
    venster->Aanstellingsrecordtoevoegen1->trigger();
    EXPECT_EQ(venster->DBGAanstellingsgegevens->model()->rowCount(), 1);
    EXPECT_TRUE(venster->BDagenadministratie->isEnabled());
    Druk(Nav::Post);
    EXPECT_TRUE(venster->BDagenadministratie->isEnabled());
    venster->BDagenadministratie->click();
    EXPECT_EQ(kalender.getoond, 1);
    // On failure, the texts of any unexpected messages are printed, joined by '|'.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

// The demo database without a single employee.
class LegeDatabaseTest : public HoofdvensterTest {
protected:
    // The rows are deleted before the fixture's SetUp, so the window is created on an already
    // empty table.
    void SetUp() override {
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a);
        fb::execute(tx, QStringLiteral("delete from WERKNEMER"));
        tx.commit();
        HoofdvensterTest::SetUp();
    }
};

TEST_F(LegeDatabaseTest, WithoutEmployeesTheDaysCannotBeOpened) {
    NepKalender kalender(*venster);
    ASSERT_TRUE(Werknemers().isEmpty());
    EXPECT_FALSE(venster->BDagenadministratie->isEnabled());
    venster->BDagenadministratieClick();
    EXPECT_EQ(kalender.getoond, 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, GeenWerknemerMelding());
}

TEST(HoofdvensterZonderDatabase, TheDaysCannotBeOpened) {
    // This test does not use the fixture, so it resets globals before and after itself to avoid
    // taking over or leaving behind state from other tests.
    ResetGlobals();
    testutils::ScriptedDialogs dialogs;
    TFWerknemer venster; // the log-in was cancelled: no data module
    NepKalender kalender(venster);
    EXPECT_FALSE(venster.BDagenadministratie->isEnabled());
    venster.BDagenadministratieClick();
    EXPECT_EQ(kalender.getoond, 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, GeenWerknemerMelding());
    ResetGlobals();
}

} // namespace
} // namespace hoofdvenstertest

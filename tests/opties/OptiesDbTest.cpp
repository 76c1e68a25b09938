/*
 * Drives the options dialog TDOpties against a copy of the demo database as the start-up does, and
 * checks what reaches the OPTIE table and the global Opties record. Rows are seeded with VoegToe
 * for options key -1 before Start builds the dialog. Opgeslagen reads them back over its own
 * connection, so only committed rows count. Saving goes through the dialog's buttons or straight
 * through BewaarOpties, the save made when the program closes. Messages shown to the user are
 * collected in dialogs, and sort commands in venster.gesorteerd.
 */
#include "cdu/CduFixture.h"
#include "testutils/TestPaths.h"
#include "ui/DOptie.h"
#include "ui/RadioGroep.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <map>

namespace {

using Rijen = std::map<QString, QString>; // "categorie / label" -> value

// The options dialog on a copy of the demo database, logged on as SYSDBA (options key -1).
class OptiesDbTest : public cdutest::CduTest {
protected:
    // The KalenderFeestdagenBijwerken hook is set to null before any dialog exists, so these tests
    // run with no calendar update attached.
    void SetUp() override {
        CduTest::SetUp();
        KalenderFeestdagenBijwerken = nullptr;
    }
    // The dialog is destroyed before the base teardown runs, while the state the fixture set up
    // still exists.
    void TearDown() override {
        DOpties.reset();
        CduTest::TearDown();
    }

    // Opens the database and makes the dialog as the start-up does.
    void Start() {
        // Seeding must come before Start: the tests check Opties and the widgets right after it,
        // so the options are loaded within this call.
        ASSERT_TRUE(Open(db));
        DOpties = std::make_unique<TDOpties>();
        DOpties->FormCreate();
    }

    // Splices the three texts literally between quotes into the SQL; the values the tests pass
    // contain no quote.
    void VoegToe(const char* categorie, const char* label, const char* waarde) {
        const QString sql = QStringLiteral("insert into OPTIE (WERKNEMERNUMMER, CATEGORIE, "
                                           "OPTIELABEL, OPTIEWAARDE) values (-1, '%1', '%2', '%3')")
                                .arg(QString::fromUtf8(categorie), QString::fromUtf8(label),
                                     QString::fromUtf8(waarde));
        // tekst keeps the UTF-8 bytes alive for as long as Vul reads them through constData.
        const QByteArray tekst = sql.toUtf8();
        Vul(db, {tekst.constData()});
    }

    // The user's rows as another connection sees them.
    Rijen Opgeslagen() {
        // A separate attachment with a read-committed, no-wait transaction sees only what the
        // dialog's connection has committed, so a rolled-back save shows as no rows.
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        fb::Statement s(tx, QStringLiteral("select CATEGORIE, OPTIELABEL, OPTIEWAARDE from OPTIE "
                                           "where WERKNEMERNUMMER = -1"));
        s.execute();
        Rijen rijen;
        while (s.fetch()) {
            // Keys read "CATEGORIE / OPTIELABEL", for example "Algemeen / Werkjaar", the form the
            // tests look up.
            rijen[s.value(QStringLiteral("CATEGORIE")).toString() + QStringLiteral(" / ") +
                  s.value(QStringLiteral("OPTIELABEL")).toString()] =
                s.value(QStringLiteral("OPTIEWAARDE")).toString();
        }
        return rijen;
    }

    // Built anew with each test's fixture, so rows written by one test do not reach the next.
    testutils::TestDatabase db{testutils::demoFile()};
};

// After the update the only stored row belongs to user 7, so user -1 has none. Both the record and
// the widgets must show the defaults, with no message and no sort command.
TEST_F(OptiesDbTest, AUserWithoutRowsGetsTheDefaults) {
    VoegToe("Algemeen", "Lengte Taakcyclus", "5");
    Vul(db, {"update OPTIE set WERKNEMERNUMMER = 7"}); // another user's option
    Start();
    const TOptiesRecord s = StandaardOpties();
    EXPECT_EQ(DOpties->SchermWaarden().LengteTaakcyclus, 1);
    EXPECT_EQ(Opties.LengteTaakcyclus, s.LengteTaakcyclus);
    EXPECT_EQ(Opties.ToonDataRoostercyclusnummer, 2);
    EXPECT_EQ(DOpties->RGZatZondag->ItemIndex(), 2);
    EXPECT_EQ(DOpties->RGInvullen->ItemIndex(), 1);
    EXPECT_EQ(Opties.DefaultFeestdagen, 8135);
    EXPECT_FALSE(DOpties->CBCarnavalmaandag->isChecked());
    EXPECT_FALSE(DOpties->CBGoedeVrijdag->isChecked());
    EXPECT_TRUE(DOpties->CBPaasdag2->isChecked());
    EXPECT_FALSE(DOpties->CBBijZiekteVerlofterugboeken->isChecked());
    EXPECT_TRUE(venster.gesorteerd.isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
}

// Changes twelve options through the widgets: eleven single fields plus the holiday mask, which
// two boxes change together. The expected mask is 8135 with bit 0x8 set and bit 0x1000 cleared,
// matching the two box changes. BoekVerlofBijZiekteTerug keeps its default, so it gets no row.
TEST_F(OptiesDbTest, StoredOptionsComeBackInTheNextSession) {
    Start();
    TDOpties& f = *DOpties;
    f.SEDuurTaakcyclus->setValue(4);
    f.CBToondata->setChecked(true);
    f.SERoostercyclus->setValue(5);
    f.RGZatZondag->ZetItemIndex(1);
    f.RGInvullen->ZetItemIndex(2);
    f.CBDefBegintijd->setChecked(true);
    f.DTPDefBegintijd->setTime(QTime(8, 30));
    f.RGBoekingFlexuren->ZetItemIndex(1);
    f.CBCarnavalmaandag->setChecked(true);
    f.CBKerstdag2->setChecked(false);
    f.CBBijZiekteATVterugboeken->setChecked(true);
    f.CBBijZwangerschapVerlofterugboeken->setChecked(true);
    f.RGSorteervolgorde->ZetItemIndex(4);
    const TOptiesRecord ingevuld = f.SchermWaarden();
    // The dialog is shown first so that clicking Bewaar can close it with a result to check.
    f.open();
    f.BBewaar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.shown().empty());

    const Rijen rijen = Opgeslagen();
    EXPECT_EQ(rijen.at("Algemeen / Werkjaar"), QStringLiteral("2009"));
    EXPECT_EQ(rijen.at("Roosteren / Default Begintijd"), QStringLiteral("08:30"));
    EXPECT_EQ(rijen.at("Feestdagen / Default Feestdagen"), QString::number((8135 | 0x8) & ~0x1000));
    EXPECT_EQ(rijen.at("Roosteren / Toondata"), QStringLiteral("1"));
    EXPECT_EQ(rijen.at("Algemeen / SorteerVolgorde"), QStringLiteral("4"));
    EXPECT_EQ(rijen.count("Ziekte en zwangerschapsdagen / BoekVerlofBijZiekteTerug"), 0u);
    EXPECT_EQ(rijen.size(), 13u); // the working year and the twelve changed options

    // A new session of the same user.
    DOpties.reset();
    // Drops the dialog, the CDU connection and the in-memory options, so the next Start has only
    // the database to read from.
    CDU.reset();
    Opties = TOptiesRecord{};
    Start();
    const TOptiesRecord o = Opties;
    EXPECT_EQ(o.LengteTaakcyclus, ingevuld.LengteTaakcyclus);
    EXPECT_TRUE(o.Toondata);
    EXPECT_EQ(o.ToonDataRoostercyclusnummer, 5);
    EXPECT_EQ(o.ZatZondagMeeroosteren, 1);
    EXPECT_EQ(o.InvullenAutoupdate, 2);
    EXPECT_TRUE(o.DefaultBegintijdBool);
    EXPECT_EQ(fb::serialToTime(o.DefaultBegintijd), QTime(8, 30));
    EXPECT_EQ(o.DefaultBoekingFlexuren, 1);
    EXPECT_EQ(o.DefaultFeestdagen, ingevuld.DefaultFeestdagen);
    EXPECT_FALSE(o.BoekVerlofBijZiekteTerug);
    EXPECT_TRUE(o.BoekATVBijZiekteTerug);
    EXPECT_TRUE(o.BoekVerlofBijZwangerschapTerug);
    EXPECT_FALSE(o.BoekATVBijZwangerschapTerug);
    EXPECT_EQ(o.SorteerVolgorde, 4);
    EXPECT_EQ(DOpties->DTPDefBegintijd->time(), QTime(8, 30));
    // The stored sort order 4 is applied at start-up as the MISorterenopGeboortedatum command.
    EXPECT_EQ(venster.gesorteerd, QStringList{QStringLiteral("MISorterenopGeboortedatum")});

    // Stored again with one change: the existing row gets the new value.
    DOpties->SEDuurTaakcyclus->setValue(2);
    // Only one option differs from what was loaded, and its row already exists. The save updates
    // that row, so the table keeps 13 rows.
    ASSERT_TRUE(DOpties->BewaarOpties());
    EXPECT_EQ(Opgeslagen().at("Algemeen / Lengte Taakcyclus"), QStringLiteral("2"));
    EXPECT_EQ(Opgeslagen().size(), 13u);
}

// Even with nothing changed, Bewaar writes the working-year row, here the fixture's 2009.
TEST_F(OptiesDbTest, BewaarWithoutAChangeWritesOnlyTheWorkingYear) {
    Start();
    DOpties->BBewaar->click();
    EXPECT_EQ(Opgeslagen(), (Rijen{{"Algemeen / Werkjaar", "2009"}}));
}

// One ticked box stores the whole mask as one number: 8135 plus the Good Friday box's bit gives
// 8167. The in-memory Opties takes the same value.
TEST_F(OptiesDbTest, OneHolidayChangedWritesTheWholeMask) {
    Start();
    DOpties->CBGoedeVrijdag->setChecked(true);
    DOpties->BBewaar->click();
    EXPECT_EQ(Opgeslagen(), (Rijen{{"Algemeen / Werkjaar", "2009"},
                                   {"Feestdagen / Default Feestdagen", "8167"}}));
    EXPECT_EQ(Opties.DefaultFeestdagen, 8167);
}

// OK makes the entries hold for this run; the save when the program closes then finds
// nothing changed.
TEST_F(OptiesDbTest, OkHoldsForTheRunOnly) {
    Start();
    DOpties->SEDuurTaakcyclus->setValue(7);
    DOpties->OKBtn->click();
    EXPECT_EQ(Opties.LengteTaakcyclus, 7);
    EXPECT_TRUE(Opgeslagen().empty());
    ASSERT_TRUE(DOpties->BewaarOpties());
    EXPECT_EQ(Opgeslagen(), (Rijen{{"Algemeen / Werkjaar", "2009"}}));
}

// Two of the five seeded rows are invalid. They keep their defaults while the valid rows are still
// read, and a single message lists each invalid row as 'categorie / label: "value"'. The row with
// an unknown label is neither read nor reported.
TEST_F(OptiesDbTest, ABadStoredValueKeepsItsDefaultAndTheRestIsRead) {
    VoegToe("Algemeen", "Lengte Taakcyclus", "vier");
    VoegToe("Algemeen", "SorteerVolgorde", "2");
    VoegToe("Roosteren", "Default Begintijd", "25:00");
    VoegToe("Roosteren", "Toondata", "1");
    VoegToe("Roosteren", "Onbekend", "x"); // not an option: ignored
    Start();
    EXPECT_EQ(Opties.LengteTaakcyclus, 1);
    EXPECT_EQ(Opties.DefaultBegintijd, 0.0);
    EXPECT_TRUE(Opties.Toondata);
    EXPECT_EQ(Opties.SorteerVolgorde, 2);
    EXPECT_TRUE(DOpties->CBToondata->isChecked());
    // The start-up goes on: the stored sort order runs.
    EXPECT_EQ(venster.gesorteerd, QStringList{QStringLiteral("MISorterenOpLabel")});
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString melding = dialogs.shown()[0].text;
    EXPECT_TRUE(melding.contains(QStringLiteral("Algemeen / Lengte Taakcyclus: \"vier\"")));
    EXPECT_TRUE(melding.contains(QStringLiteral("Roosteren / Default Begintijd: \"25:00\"")));
    EXPECT_FALSE(melding.contains(QStringLiteral("Onbekend")));
}

// A save that the database refuses halfway stores nothing, says so and keeps the entries.
TEST_F(OptiesDbTest, ARefusedSaveStoresNothingAndKeepsTheEntries) {
    // The trigger raises GEEN_SORTERING when SorteerVolgorde is written as "1". Rows come in
    // record order, so the year and Lengte Taakcyclus rows are sent before the refused one.
    Vul(db, {"create exception GEEN_SORTERING 'sorteervolgorde geweigerd'",
             "create trigger WEIGER_SORTERING for OPTIE before insert or update as begin "
             "if (new.OPTIELABEL = 'SorteerVolgorde' and new.OPTIEWAARDE = '1') then "
             "exception GEEN_SORTERING; end"});
    Start();
    TDOpties& f = *DOpties;
    f.open();
    f.SEDuurTaakcyclus->setValue(3);
    f.RGSorteervolgorde->ZetItemIndex(1);
    f.BBewaar->click();

    // Nothing is committed, so the earlier rows of the same save were undone too. The error text
    // carries the exception's message, the dialog stays open, Opties keeps 1 and the spin box
    // keeps 3.
    EXPECT_TRUE(Opgeslagen().empty());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Error);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        QStringLiteral("Uw wijzigingen aan uw opties zijn niet opgeslagen.")));
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("sorteervolgorde geweigerd")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Opties.LengteTaakcyclus, 1);
    EXPECT_EQ(f.SEDuurTaakcyclus->value(), 3);

    // The user gives up; what the program stores when it closes holds nothing of the
    // refused save.
    f.CancelBtn->click();
    ASSERT_TRUE(f.BewaarOpties());
    EXPECT_EQ(Opgeslagen(), (Rijen{{"Algemeen / Werkjaar", "2009"}}));
}

} // namespace

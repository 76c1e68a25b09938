#include "CduFixture.h"

#include "core/gegevens/Opslaan.h"
#include "data/Error.h"

#include <functional>

namespace {

using cdutest::CduTest;

// Two employees, a leave row and an arrangement; another connection plays the other user.
class OpslaanTest : public CduTest {
protected:
    void SetUp() override {
        CduTest::SetUp();
        Vul(db, {"insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (1, 'Jansen')",
                 "insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (2, 'Bakker')",
                 "insert into NAW (WERKNEMERNUMMER, ADRES) values (1, 'Dorpsstraat 1')",
                 "insert into VERLOF (WERKNEMERNUMMER, JAAR) values (2, 2009)",
                 "insert into CAO (CAONUMMER, CAONAAM) values (1, 'Eerste')"});
        ASSERT_TRUE(Open(db));
        ReconcileMelding = StandaardReconcileMelding();
    }
    void Hernoem(int nummer, const QString& naam) {
        ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {nummer}));
        CDU->TbWerknemer->edit();
        CDU->TbWerknemer->fieldByName(QStringLiteral("NAAM")).setAsString(naam);
        CDU->TbWerknemer->post();
    }
    void NieuwVerlof(int nummer) { // a second row for 2009 of employee 2 is a duplicate key
        ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {nummer}));
        CDU->TbVerlof->append();
        CDU->TbVerlof->post();
    }
    QString Naam(int nummer) {
        return Waarde(db, QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = ?"),
                      {nummer})
            .toString();
    }
    QString CachedNaam(int nummer) {
        EXPECT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {nummer}));
        return CDU->TbWerknemer->fieldByName(QStringLiteral("NAAM")).asString();
    }

    testutils::TestDatabase db;
};

TEST_F(OpslaanTest, SavedCommitsEverythingAndTellsNothing) {
    Hernoem(1, QStringLiteral("Jansma"));
    const TOpslagResultaat r = CDU->BewaarWerknemers(-1);
    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Opgeslagen);
    EXPECT_TRUE(r.Melding.isEmpty());
    EXPECT_EQ(r.Geweigerd, 0);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(CDU->TranWerknemer.inTransaction());
    EXPECT_EQ(CDU->TbWerknemer->changeCount(), 0);
    EXPECT_EQ(Naam(1), QStringLiteral("Jansma"));
}

// A conflict takes the other user's row and is told once; what the database accepted next to
// it is committed, not dropped.
TEST_F(OpslaanTest, AConflictTakesTheOtherUsersRowAndKeepsWhatWasAccepted) {
    Vul(db, {"update WERKNEMER set NAAM = 'Jansen-B' where WERKNEMERNUMMER = 1"});
    Hernoem(1, QStringLiteral("Jansen-A"));
    Hernoem(2, QStringLiteral("Bakker-A"));

    const TOpslagResultaat r = CDU->BewaarWerknemers(-1);

    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Herladen);
    EXPECT_EQ(r.Geweigerd, 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, StandaardReconcileMelding());
    EXPECT_EQ(r.Melding, StandaardReconcileMelding());
    EXPECT_EQ(CachedNaam(1), QStringLiteral("Jansen-B"));
    EXPECT_EQ(Naam(1), QStringLiteral("Jansen-B"));
    EXPECT_EQ(Naam(2), QStringLiteral("Bakker-A"));
    EXPECT_EQ(CDU->TbWerknemer->changeCount(), 0);
}

// A refusal of the database's own (a duplicate key) says which data and why, stays in the
// cache for the user to put right, and does not take down what was accepted.
TEST_F(OpslaanTest, ARefusalIsToldWithItsReasonAndStaysInTheCache) {
    Hernoem(1, QStringLiteral("Jansma"));
    NieuwVerlof(2);

    const TOpslagResultaat r = CDU->BewaarWerknemers(-1);

    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Mislukt);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Error);
    EXPECT_EQ(r.Melding, dialogs.shown()[0].text);
    EXPECT_TRUE(r.Melding.startsWith(
        QStringLiteral("Uw wijzigingen aan de verlofgegevens zijn niet opgeslagen.\r\nDeze "
                       "gegevens komen al voor.\n(Melding van de database: ")))
        << r.Melding.toStdString();
    EXPECT_EQ(Naam(1), QStringLiteral("Jansma"));
    EXPECT_EQ(CDU->TbWerknemer->changeCount(), 1);
    EXPECT_FALSE(CDU->TranWerknemer.inTransaction());
}

// A change that must be whole stores nothing when one part is refused, and keeps every part
// in the cache for another try.
TEST_F(OpslaanTest, AWholeSaveRollsBackEverythingAndKeepsItForARetry) {
    CDU->TbCao->first();
    CDU->TbCao->edit();
    CDU->TbCao->fieldByName(QStringLiteral("CAONAAM")).setAsString(QStringLiteral("Gewijzigd"));
    CDU->TbCao->post();
    CDU->TbCao->append();
    CDU->TbCao->fieldByName(QStringLiteral("CAONUMMER")).setAsInteger(1); // the key exists
    CDU->TbCao->post();

    const TOpslagResultaat r = CDU->BewaarCao();

    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Mislukt);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(Waarde(db, QStringLiteral("select CAONAAM from CAO where CAONUMMER = 1")),
              fb::Value(QStringLiteral("Eerste")));
    EXPECT_EQ(CDU->TbCao->changeCount(), 2);
    EXPECT_FALSE(CDU->TranCao.inTransaction());
}

TEST_F(OpslaanTest, AWholeSaveReloadsAfterAConflictAndAnErrorOnTheWayKeepsTheChanges) {
    Hernoem(1, QStringLiteral("Jansen-A"));
    Vul(db, {"update WERKNEMER set NAAM = 'Jansen-B' where WERKNEMERNUMMER = 1"});
    int herladen = 0;
    TOpslagOpdracht opdracht;
    opdracht.Dataset = CDU->TbWerknemer.get();
    opdracht.Transactie = &CDU->TranWerknemer;
    opdracht.Gegevens = QStringLiteral("de werknemergegevens");
    opdracht.Geheel = true;
    opdracht.ConflictMelding = QStringLiteral("Een ander was eerder.");
    opdracht.Herlaad = [&] {
        ++herladen;
        EXPECT_EQ(CDU->TbWerknemer->changeCount(), 0); // cancelled before the reload
        CDU->TbWerknemer->refresh();
    };
    // An error before the apply: rolled back, told, and the change waits.
    opdracht.Voorbereid = [] {
        throw data::Error(QStringLiteral("Geen verbinding."));
    };
    TOpslagResultaat r = BewaarWijzigingen(opdracht);
    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Mislukt);
    EXPECT_EQ(r.Melding, QStringLiteral("Uw wijzigingen aan de werknemergegevens zijn niet "
                                        "opgeslagen.\r\nGeen verbinding."));
    // The save itself shows nothing: its caller decides (a batch lists it in its summary).
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(CDU->TbWerknemer->changeCount(), 1);
    EXPECT_FALSE(CDU->TranWerknemer.inTransaction());

    opdracht.Voorbereid = nullptr;
    dialogs.clear();
    r = ToonOpslagResultaat(BewaarWijzigingen(opdracht));
    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Herladen);
    EXPECT_EQ(herladen, 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Een ander was eerder."));
    EXPECT_EQ(CachedNaam(1), QStringLiteral("Jansen-B"));
}

// Rows still being edited in the nested data sets (what a page of the window holds) are part
// of every save of the employee tree, and of the one at the end of the session.
TEST_F(OpslaanTest, RowsStillBeingEditedInTheTreeAreSaved) {
    const struct {
        const char* adres;
        std::function<void()> bewaar;
    } gevallen[] = {
        {"Dorpsstraat 1a",
         [] {
             CDU->BewaarWerknemers(-1);
         }},
        {"Dorpsstraat 1b",
         [] {
             CDU->BewaarWerknemersBijAfsluiten();
         }},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.adres);
        const QString adres = QString::fromLatin1(g.adres);
        ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {1}));
        CDU->TbNAW->edit();
        CDU->TbNAW->fieldByName(QStringLiteral("ADRES")).setAsString(adres);
        ASSERT_EQ(CDU->TbWerknemer->changeCount(), 0);
        EXPECT_TRUE(CDU->WerknemersGewijzigd());

        g.bewaar();

        EXPECT_EQ(Waarde(db, QStringLiteral("select ADRES from NAW where WERKNEMERNUMMER = 1")),
                  fb::Value(adres));
        EXPECT_FALSE(CDU->WerknemersGewijzigd());
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    }
}

// Closing saves what the database accepts; only what it refuses is reported and dropped.
TEST_F(OpslaanTest, ClosingCommitsWhatWasAcceptedAndReportsTheRest) {
    Hernoem(1, QStringLiteral("Jansma"));
    NieuwVerlof(2);
    CDU->SluitDatabase();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_FALSE(CDU->IBDatabase1.isConnected());
    EXPECT_EQ(Naam(1), QStringLiteral("Jansma"));
    EXPECT_EQ(Waarde(db, QStringLiteral("select count(*) from VERLOF")).toInt(), 1);
}

} // namespace

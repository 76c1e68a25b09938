#include "databron/DemoFixture.h"

#include "core/beheer/WissenOudeData.h"
#include "data/DataSet.h"

#include <algorithm>
#include <optional>

namespace {

using cdutest::Datum;

// The old day rows deleted in the demo database, employee by employee.
class OpschonenDemo : public databrontest::DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        data::DataSet& w = *CDU->TbWerknemer;
        const data::Field& nummer = w.fieldByName(QStringLiteral("WERKNEMERNUMMER"));
        for (int rij = 1; rij <= w.recordCount() && werknemers.size() < 4; ++rij) {
            const std::int32_t nr = w.valueAt(rij, nummer).toInt();
            if (Aantal(nr, Datum(jaar + 1, 1, 1)) > 0) {
                werknemers.push_back({nr, QStringLiteral("nummer %1").arg(nr)});
            }
        }
        ASSERT_EQ(werknemers.size(), 4u);
    }

    // The employee's stored day rows before the date, as another user counts them.
    std::int64_t Aantal(std::int32_t werknemer, double voor) {
        return Rijen(QStringLiteral("select count(*) as N from DAG where WERKNEMERNUMMER = ? and "
                                    "DAG < ?"),
                     {werknemer, fb::Value::date(voor)})[0]
            .value("N")
            .toInt64();
    }

    TOudeDagenUitkomst Wis(int tot, const TOpschoonVoortgang& voortgang) {
        fb::Transaction t(CDU->IBDatabase1, fb::TransactionOptions::readCommittedNoWait());
        return WisOudeDagRijen(t, werknemers, tot, voortgang);
    }

    // Another user saving the employee's days: it holds the employee's lock until `bezet` ends.
    void Bezet(std::int32_t werknemer) {
        ander.connect(db.params());
        bezet.emplace(ander, fb::TransactionOptions::readCommittedNoWait());
        fb::selectRow(*bezet,
                      QStringLiteral("select WERKNEMERNUMMER from WERKNEMER where "
                                     "WERKNEMERNUMMER = ? with lock"),
                      {werknemer});
    }

    std::vector<TOpschoonWerknemer> werknemers;
    fb::Attachment ander;
    std::optional<fb::Transaction> bezet;
};

TEST_F(OpschonenDemo, StoppenLaatKlareWerknemersGewistEnDeAnderenHeel) {
    std::vector<std::int64_t> voor;
    for (const TOpschoonWerknemer& w : werknemers) {
        voor.push_back(Aantal(w.Nummer, Datum(jaar + 1, 1, 1)));
    }
    std::vector<std::pair<int, std::int64_t>> gemeld;
    const TOudeDagenUitkomst u = Wis(jaar + 1, [&](int n, int totaal, std::int64_t rijen) {
        EXPECT_EQ(totaal, 4);
        gemeld.emplace_back(n, rijen);
        return n < 2; // "Stoppen" while the second employee is in hand
    });

    EXPECT_TRUE(u.Afgebroken);
    EXPECT_TRUE(u.Mislukt.isEmpty()) << u.Mislukt.join('|').toStdString();
    EXPECT_EQ(u.Totaal, 4);
    EXPECT_EQ(u.Verwerkt, 2);
    EXPECT_EQ(u.Rijen, voor[0] + voor[1]);
    // Each employee is told once it is done; while a commit is written the progress is told
    // again as it stands (how often depends on how long the commit takes), so the counts never
    // go down and end where the stop left them.
    const auto naDeStop = std::unique(gemeld.begin(), gemeld.end());
    gemeld.erase(naDeStop, gemeld.end());
    const std::vector<std::pair<int, std::int64_t>> verwacht{
        {0, 0}, {1, voor[0]}, {2, voor[0] + voor[1]}};
    EXPECT_EQ(gemeld, verwacht);
    // Committed although the batch was not full; the others have every row.
    for (std::size_t i = 0; i < werknemers.size(); ++i) {
        EXPECT_EQ(Aantal(werknemers[i].Nummer, Datum(jaar + 1, 1, 1)), i < 2 ? 0 : voor[i]) << i;
    }
}

TEST_F(OpschonenDemo, AlleenDagenVoorHetJaarEnEenBezetteWerknemerBlijftHeel) {
    // An old day for every employee, besides the demo's own earlier years.
    for (const TOpschoonWerknemer& w : werknemers) {
        AndereGebruiker(QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, "
                                       "BEGINTIJD, EINDTIJD) values (?, ?, 1, '08:00', '17:00')"),
                        {w.Nummer, fb::Value::date(Datum(2000, 1, 3))});
    }
    std::vector<std::int64_t> oud, alle;
    std::int64_t teWissen = 0;
    for (std::size_t i = 0; i < werknemers.size(); ++i) {
        oud.push_back(Aantal(werknemers[i].Nummer, Datum(jaar, 1, 1)));
        alle.push_back(Aantal(werknemers[i].Nummer, Datum(jaar + 1, 1, 1)));
        teWissen += i == 2 ? 0 : oud.back();
    }
    // Another user is saving the third employee's days: it holds its lock.
    Bezet(werknemers[2].Nummer);

    const TOudeDagenUitkomst u = Wis(jaar, {});
    bezet->rollback();

    EXPECT_FALSE(u.Afgebroken);
    EXPECT_EQ(u.Verwerkt, 3);
    EXPECT_EQ(u.Rijen, teWissen);
    ASSERT_EQ(u.Mislukt.size(), 1);
    EXPECT_TRUE(u.Mislukt[0].startsWith(werknemers[2].Naam + QStringLiteral(": ")))
        << u.Mislukt[0].toStdString();
    // The rows of the year itself stay; the held employee keeps its old rows too.
    for (std::size_t i = 0; i < werknemers.size(); ++i) {
        const std::int64_t over = i == 2 ? oud[i] : 0;
        EXPECT_EQ(Aantal(werknemers[i].Nummer, Datum(jaar, 1, 1)), over) << i;
        EXPECT_EQ(Aantal(werknemers[i].Nummer, Datum(jaar + 1, 1, 1)), alle[i] - oud[i] + over)
            << i;
    }
}

// "Wis huidige werknemer" on the data module: the day rows go to the database at once through
// its save of day rows; the employee row waits for the next save of the employees.
TEST_F(OpschonenDemo, HuidigeWerknemerZijnDagenMeteenOpgeslagen) {
    const std::int32_t nr = werknemers[0].Nummer;
    const auto inWerkjaar = [&] {
        return Aantal(nr, Datum(jaar + 1, 1, 1)) - Aantal(nr, Datum(jaar, 1, 1));
    };
    ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {nr}));
    CDU->LaadDagRijen(nr);
    ASSERT_GT(inWerkjaar(), 0);
    WisHuidigeWerknemer(CentraleOpschoonData());
    EXPECT_EQ(inWerkjaar(), 0);
    EXPECT_EQ(CDU->TbDag->changeCount(), 0);
    EXPECT_FALSE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {nr}));
    EXPECT_EQ(Rijen(QStringLiteral("select count(*) as N from WERKNEMER where "
                                   "WERKNEMERNUMMER = ?"),
                    {nr})[0]
                  .value("N")
                  .toInt(),
              1);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

// While another user saves the employee's days, its day rows stay and the user is told.
TEST_F(OpschonenDemo, HuidigeWerknemerDieBezetIsHoudtZijnDagen) {
    const std::int32_t nr = werknemers[1].Nummer;
    ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {nr}));
    CDU->LaadDagRijen(nr);
    const std::int64_t voor = Aantal(nr, Datum(jaar + 1, 1, 1));
    Bezet(nr);
    WisHuidigeWerknemer(CentraleOpschoonData());
    bezet->rollback();
    EXPECT_EQ(Aantal(nr, Datum(jaar + 1, 1, 1)), voor);
    EXPECT_EQ(dialogs.shown().size(), 1U) << dialogs.texts().join('|').toStdString();
}

// The old day rows of every employee go in the database; the day data stay open.
TEST_F(OpschonenDemo, OudeDagenVanAllenInDeDatabase) {
    std::int64_t teWissen = 0;
    for (const TOpschoonWerknemer& w : werknemers) {
        teWissen += Aantal(w.Nummer, Datum(jaar, 1, 1));
    }
    ASSERT_GT(teWissen, 0);
    const TOudeDagenUitkomst u = WisOudeDagenVanAllen(CentraleOpschoonData(), jaar, {});
    EXPECT_EQ(u.Totaal, CDU->TbWerknemer->recordCount());
    EXPECT_EQ(u.Verwerkt, u.Totaal);
    EXPECT_TRUE(u.Mislukt.isEmpty()) << u.Mislukt.join('|').toStdString();
    for (const TOpschoonWerknemer& w : werknemers) {
        EXPECT_EQ(Aantal(w.Nummer, Datum(jaar, 1, 1)), 0) << w.Nummer;
    }
    EXPECT_TRUE(CDU->DagRijenOpen());
}

} // namespace

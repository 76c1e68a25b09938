#include "databron/DemoFixture.h"

#include "core/basis/Datumfuncties.h"
#include "core/beheer/Jaarovergang.h"
#include "core/dagen/JaarDagen.h"
#include "core/gegevens/WerknemerJaar.h"
#include "data/DataSet.h"

#include <algorithm>

namespace {

using cdutest::Datum;

// The demo database carried from its last year into the next.
class JaarovergangDemo : public databrontest::DemoTest {
protected:
    void TearDown() override {
        JaarovergangPartij = partij_;
        DemoTest::TearDown();
    }
    // Employees with an appointment on 31 December of the year, by roster length.
    std::vector<std::int32_t> MetAanstelling(int roosterduur) {
        std::vector<std::int32_t> uit;
        for (const auto& r :
             Rijen(QStringLiteral("select distinct WERKNEMERNUMMER from AANSTELLINGEN "
                                  "where BEGINDATUM <= ? and (EINDDATUM >= ? or "
                                  "EINDDATUM = BEGINDATUM) and ROOSTERDUUR = ? order "
                                  "by 1"),
                   {fb::Value::date(Datum(jaar, 12, 31)), fb::Value::date(Datum(jaar, 12, 31)),
                    roosterduur})) {
            uit.push_back(r.value("WERKNEMERNUMMER").toInt());
        }
        return uit;
    }
    std::vector<databrontest::TRuweRij> Verlof(std::int32_t w, int j) {
        return Rijen(QStringLiteral("select * from VERLOF where WERKNEMERNUMMER = ? and JAAR = ?"),
                     {w, j});
    }
    // The work begin and end of a date as stored; empty when no work is booked.
    QString Werk(std::int32_t w, double datum) {
        const auto rijen =
            Rijen(QStringLiteral("select BEGINTIJD, EINDTIJD from DAG where "
                                 "WERKNEMERNUMMER = ? and DAG = ? and TIJDSOORT = 1"),
                  {w, fb::Value::date(datum)});
        return rijen.empty() ? QString()
                             : rijen[0].value("BEGINTIJD").toString() + QLatin1Char('-') +
                                   rijen[0].value("EINDTIJD").toString();
    }

private:
    const int partij_ = JaarovergangPartij;
};

TEST_F(JaarovergangDemo, VerlofrijenEnDoorgerolderoostersVanDrieWerknemers) {
    const std::vector<std::int32_t> wekelijks = MetAanstelling(1);
    ASSERT_GE(wekelijks.size(), 2u);
    // One employee whose appointment ends in November: no leave row, no days next year.
    const std::int32_t weg = wekelijks.back();
    AndereGebruiker(
        QStringLiteral("update AANSTELLINGEN set EINDDATUM = ? where WERKNEMERNUMMER = ?"),
        {fb::Value::date(Datum(jaar, 11, 30)), weg});
    AndereGebruiker(QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, "
                                   "EINDTIJD) values (?, ?, 1, '08:00', '17:00')"),
                    {weg, fb::Value::date(Datum(jaar + 1, 1, 5))});
    CDU->TbWerknemer->refresh();
    const std::int32_t a = wekelijks[0];
    const std::int32_t b = wekelijks[1];
    const auto vorigB = Verlof(b, jaar);
    // The calendar's year, apart from the transition's: an employee loaded with an unsaved
    // change, and appointment tables the transition must not rewrite.
    const auto kalenderJaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(jaar));
    TWerknemerJaar& kalender = *kalenderJaar;
    LaadJaarDagen(kalender, a, jaar, kalender.JaarDagen);
    kalender.JaarDagen[40].Zet(tsVerlof);
    kalender.AantalJaarAanstellingen = 1;
    kalender.JaarAanstellingTabel[1].Contractminuten = 1234;
    const auto voor = std::make_unique<TWerknemerJaar>(kalender);

    const TJaarovergangUitkomst u = VoerJaarovergangUit({});
    ASSERT_TRUE(u.Gelukt()) << u.Mislukt.join('|').toStdString();
    EXPECT_EQ(u.Verwerkt, u.Totaal);
    EXPECT_EQ(CDU->Werkjaar, jaar + 1);
    EXPECT_TRUE(kalender.JaarDagen == voor->JaarDagen);
    EXPECT_EQ(kalender.JaarDagenHouder, voor->JaarDagenHouder);
    EXPECT_EQ(kalender.AantalJaarAanstellingen, 1);
    EXPECT_EQ(kalender.JaarAanstellingTabel[1].Contractminuten, 1234);

    for (const std::int32_t w : {a, b}) {
        const auto rij = Verlof(w, jaar + 1);
        ASSERT_EQ(rij.size(), 1u) << w;
        EXPECT_EQ(rij[0].value("UITBETAALDVERLOF").toDouble(), 0.0);
        EXPECT_GE(rij[0].value("WET_VERLOFTEGOED").toDouble(), 0.0);
        // A weekly roster rolls on: every weekday of a week in March is booked as the same
        // weekday of a week of December (the first whole one: no holidays in it).
        const double december = Datum(jaar, 12, 1) + (8 - DagVanDeWeek(Datum(jaar, 12, 1))) % 7;
        const double maart = Datum(jaar + 1, 3, 1) + (8 - DagVanDeWeek(Datum(jaar + 1, 3, 1))) % 7;
        ASSERT_EQ(DagVanDeWeek(december), 1);
        ASSERT_EQ(DagVanDeWeek(maart), 1);
        int gewerkt = 0;
        for (int d = 0; d < 7; ++d) {
            EXPECT_EQ(Werk(w, maart + d), Werk(w, december + d)) << w << " dag " << d;
            gewerkt += Werk(w, maart + d).isEmpty() ? 0 : 1;
        }
        EXPECT_GT(gewerkt, 0) << w;
    }
    if (!vorigB.empty()) {
        EXPECT_EQ(Verlof(b, jaar + 1)[0].value("GRONDSLAG"), vorigB[0].value("GRONDSLAG"));
    }
    EXPECT_TRUE(Verlof(weg, jaar + 1).empty());
    EXPECT_TRUE(Werk(weg, Datum(jaar + 1, 1, 5)).isEmpty());
    // The cached leave rows show the new year.
    EXPECT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {a}));
    EXPECT_TRUE(CDU->TbVerlof->locate(QStringLiteral("JAAR"), {jaar + 1}));
}

// The statutory leave carried into the year (WET_VERLOFTEGOED) is charged once: leave before
// 1 July uses it first, and it is not taken off the year's total again.
TEST_F(JaarovergangDemo, MeegenomenWettelijkVerlofTeltEenKeer) {
    const std::vector<std::int32_t> wekelijks = MetAanstelling(1);
    ASSERT_GE(wekelijks.size(), 2u);
    struct Geval {
        std::int32_t werknemer;
        double wettelijk, bovenwettelijk, meegenomen;
        std::vector<TVerlofDag> verlof;
        double wettelijkTegoed, tegoed; // the new year's leave row
    };
    const Geval gevallen[] = {
        // 8 h carried, 12 h before 1 July and 25 h after, 10 h statutory, 150 h in all: the 8
        // h come out of the 12, the 29 h charged to the year use the 10 statutory hours and 19
        // of the 140 above-statutory hours.
        {wekelijks[0],
         10,
         140,
         8,
         {{2, 10, 8}, {3, 10, 4}, {8, 4, 8}, {8, 5, 8}, {8, 6, 8}, {9, 9, 1}},
         0.00,
         121.00},
        // 10.375 h carried cover the 10 h before 1 July (0.375 h lapse); the 20 h after leave
        // 60 of the 80 statutory hours, the 120 above-statutory hours stay whole.
        {wekelijks[1],
         80,
         120,
         10.375,
         {{2, 10, 8}, {3, 10, 2}, {8, 4, 8}, {8, 5, 8}, {9, 9, 4}},
         60.00,
         120.00},
    };
    int cao = 991;
    for (const Geval& g : gevallen) {
        MaakVerlofjaar(g.werknemer, cao++, g.wettelijk, g.bovenwettelijk, g.meegenomen, g.verlof);
    }

    const TJaarovergangUitkomst u = VoerJaarovergangUit({});
    ASSERT_TRUE(u.Gelukt()) << u.Mislukt.join('|').toStdString();
    for (const Geval& g : gevallen) {
        const auto rij = Verlof(g.werknemer, jaar + 1);
        ASSERT_EQ(rij.size(), 1u) << g.werknemer;
        EXPECT_NEAR(rij[0].value("WET_VERLOFTEGOED").toDouble(), g.wettelijkTegoed, 1e-9)
            << g.werknemer;
        EXPECT_NEAR(rij[0].value("TEGOEDVERLOFUREN").toDouble(), g.tegoed, 1e-9) << g.werknemer;
    }
}

TEST_F(JaarovergangDemo, EenMislukteWerknemerWordtGenoemdDeAnderenGaanDoor) {
    JaarovergangPartij = 4;
    const std::int32_t geblokkeerd = MetAanstelling(1).at(0);
    // Another user holds day rows of the employee's new year without committing: the run
    // writes the employee's leave row first and then fails on the days.
    fb::Attachment ander;
    ander.connect(db.params());
    fb::Transaction t(ander, fb::TransactionOptions::readCommittedNoWait());
    const double maart = Datum(jaar + 1, 3, 1) + (8 - DagVanDeWeek(Datum(jaar + 1, 3, 1))) % 7;
    for (int d = 0; d < 7; ++d) {
        fb::execute(t,
                    QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, "
                                   "EINDTIJD) values (?, ?, 1, '07:00', '08:00')"),
                    {geblokkeerd, fb::Value::date(maart + d)});
    }

    const TJaarovergangUitkomst u = VoerJaarovergangUit({});
    EXPECT_FALSE(u.Gelukt());
    ASSERT_EQ(u.Mislukt.size(), 1) << u.Mislukt.join('|').toStdString();
    EXPECT_EQ(u.Verwerkt, u.Totaal - 1);
    // No message during the run (it would wait for a click per employee): the employee is
    // listed once, by name, saying in Dutch what was not stored.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {geblokkeerd});
    const QString naam = CDU->TbWerknemer->fieldByName(QStringLiteral("NAAM")).asString();
    EXPECT_TRUE(u.Mislukt[0].startsWith(naam + QStringLiteral(", "))) << u.Mislukt[0].toStdString();
    EXPECT_TRUE(u.Mislukt[0].contains(
        QStringLiteral("Uw wijzigingen aan het nieuwe jaar zijn niet opgeslagen.")))
        << u.Mislukt[0].toStdString();
    EXPECT_TRUE(u.Mislukt[0].contains(QStringLiteral("Deze gegevens komen al voor.")))
        << u.Mislukt[0].toStdString();
    // The employee is taken back whole (its leave row too); the others of its batch and of
    // every other batch are stored.
    EXPECT_TRUE(Verlof(geblokkeerd, jaar + 1).empty());
    EXPECT_EQ(Rijen(QStringLiteral("select * from VERLOF where JAAR = ?"), {jaar + 1}).size(),
              static_cast<std::size_t>(u.Totaal - 1));
    EXPECT_TRUE(Werk(geblokkeerd, maart + 7).isEmpty());
    // The working year stays; a second run finishes the job.
    EXPECT_EQ(CDU->Werkjaar, jaar);
    t.rollback();
    const TJaarovergangUitkomst opnieuw = VoerJaarovergangUit({});
    EXPECT_TRUE(opnieuw.Gelukt()) << opnieuw.Mislukt.join('|').toStdString();
    EXPECT_EQ(Verlof(geblokkeerd, jaar + 1).size(), 1u);
}

// Another user saving the days of two employees holds their locks: the run lists both with the
// conflict message that names them, writes nothing of theirs, and stores everyone else, also
// the employees after them in their batch.
TEST_F(JaarovergangDemo, WerknemersDieEenAndereGebruikerOpslaatWordenGenoemd) {
    JaarovergangPartij = 4;
    const std::vector<std::int32_t> metRooster = MetAanstelling(1);
    ASSERT_GE(metRooster.size(), 2u);
    const std::vector<std::int32_t> bezet = {metRooster[0], metRooster[1]};
    fb::Attachment ander;
    ander.connect(db.params());
    fb::Transaction t(ander, fb::TransactionOptions::readCommittedNoWait());
    for (const std::int32_t w : bezet) {
        fb::selectRow(t,
                      QStringLiteral("select WERKNEMERNUMMER from WERKNEMER where "
                                     "WERKNEMERNUMMER = ? with lock"),
                      {w});
    }

    const TJaarovergangUitkomst u = VoerJaarovergangUit({});
    ASSERT_EQ(u.Mislukt.size(), 2) << u.Mislukt.join('|').toStdString();
    EXPECT_EQ(u.Verwerkt, u.Totaal - 2);
    for (const std::int32_t w : bezet) {
        const QString genoemd = QStringLiteral("(nummer %1)").arg(w);
        EXPECT_TRUE(std::any_of(u.Mislukt.begin(), u.Mislukt.end(),
                                [&](const QString& m) {
                                    return m.contains(DagConflictMelding()) && m.contains(genoemd);
                                }))
            << w << ": " << u.Mislukt.join('|').toStdString();
        EXPECT_TRUE(Verlof(w, jaar + 1).empty());
        EXPECT_TRUE(
            Rijen(QStringLiteral("select * from DAG where WERKNEMERNUMMER = ? and DAG >= ?"),
                  {w, fb::Value::date(Datum(jaar + 1, 1, 1))})
                .empty());
    }
    EXPECT_EQ(Rijen(QStringLiteral("select * from VERLOF where JAAR = ?"), {jaar + 1}).size(),
              static_cast<std::size_t>(u.Totaal - 2));
    EXPECT_EQ(CDU->Werkjaar, jaar);
    t.rollback();
    const TJaarovergangUitkomst opnieuw = VoerJaarovergangUit({});
    EXPECT_TRUE(opnieuw.Gelukt()) << opnieuw.Mislukt.join('|').toStdString();
    EXPECT_EQ(Verlof(bezet[1], jaar + 1).size(), 1u);
}

// An employee whose entitlement cannot be calculated is listed with the calculation's own
// reason; the run opens no message for it and carries the others over.
TEST_F(JaarovergangDemo, EenOnberekenbaarVerlofrechtWordtGenoemdZonderMelding) {
    const std::int32_t kapot = MetAanstelling(1).at(0);
    GeefCaoZonderFulltimeUren(kapot);

    const TJaarovergangUitkomst u = VoerJaarovergangUit({});
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_FALSE(u.Gelukt());
    ASSERT_EQ(u.Mislukt.size(), 1) << u.Mislukt.join('|').toStdString();
    EXPECT_EQ(u.Verwerkt, u.Totaal - 1);
    CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {kapot});
    const QString naam = CDU->TbWerknemer->fieldByName(QStringLiteral("NAAM")).asString();
    EXPECT_TRUE(u.Mislukt[0].startsWith(naam + QStringLiteral(", "))) << u.Mislukt[0].toStdString();
    EXPECT_TRUE(u.Mislukt[0].endsWith(QStringLiteral(": Cao bevat ongeldig aantal fulltime-uren.")))
        << u.Mislukt[0].toStdString();
    EXPECT_TRUE(Verlof(kapot, jaar + 1).empty());
    EXPECT_EQ(CDU->Werkjaar, jaar);
}

TEST_F(JaarovergangDemo, StoppenTussenWerknemers) {
    JaarovergangPartij = 2; // the stop comes in the second batch
    int gevraagd = 0;
    int stappen = 0;
    const TJaarovergangUitkomst u = VoerJaarovergangUit([&](const TJaarovergangStand& s) {
        // What a window closing now (a signal, a log-out) would store as the working year.
        EXPECT_EQ(CDU->Werkjaar, jaar) << s.Tekst.toStdString();
        if (s.Werknemer == 0) {
            ++stappen; // preparing or ending
            return true;
        }
        ++gevraagd;
        EXPECT_GT(s.Totaal, 3);
        return s.Werknemer <= 3;
    });
    EXPECT_TRUE(u.Afgebroken);
    EXPECT_EQ(u.Verwerkt, 3);
    EXPECT_EQ(gevraagd, 4);
    EXPECT_GE(stappen, 2);
    EXPECT_EQ(CDU->Werkjaar, jaar);
    // The finished part of the stopped batch was stored with it.
    EXPECT_EQ(Rijen(QStringLiteral("select * from VERLOF where JAAR = ?"), {jaar + 1}).size(), 3u);
}

// Users whose rights do not reach every employee, or whose role may not change the leave and
// the days, are refused with the rights they lack; nothing is written.
TEST_F(JaarovergangDemo, WieDeRechtenMistWordtGeweigerdMetWatOntbreekt) {
    const struct {
        const char* gebruiker;
        const char* ontbreekt;
    } gebruikers[] = {
        {"RAPPORT", "Uw rol mag de verlofgegevens niet wijzigen.\nUw rol mag de "
                    "dagenadministratie niet wijzigen."},
        {"ROOSTER", "Uw toegangsrechten gelden niet voor alle werknemers."},
    };
    const auto aantal = [this](const char* tabel) {
        return Rijen(QStringLiteral("select * from %1").arg(QLatin1String(tabel))).size();
    };
    const std::size_t verlof = aantal("VERLOF");
    const std::size_t dagen = aantal("DAG");
    for (const auto& g : gebruikers) {
        SCOPED_TRACE(g.gebruiker);
        CDU.reset();
        ASSERT_TRUE(Open(db, QString::fromUtf8(g.gebruiker)));
        ZetWerkjaar(static_cast<std::uint16_t>(jaar));
        const TJaarovergangUitkomst u = VoerJaarovergangUit({});
        EXPECT_FALSE(u.Gelukt());
        EXPECT_EQ(u.Verwerkt, 0);
        EXPECT_EQ(u.Mislukt, QStringList{QStringLiteral("U mag de jaarovergang niet uitvoeren.\n") +
                                         QString::fromUtf8(g.ontbreekt)});
        EXPECT_EQ(CDU->Werkjaar, jaar);
    }
    EXPECT_EQ(aantal("VERLOF"), verlof);
    EXPECT_EQ(aantal("DAG"), dagen);
}

// Users of personnel affairs ("Administrateur Aanstellingsgegevens") and of the leave
// administration ("Administrateur Verlofdagen", which reads no sickness), both with every
// employee, carry the year over within the rights the database holds itself: the leave rows and
// the rolled days. Each run starts without days of the new year; the second changes the first
// one's leave rows.
TEST_F(JaarovergangDemo, PersoneelszakenEnVerlofDoenHetBinnenDeRechtenVanDeDatabase) {
    const std::int32_t wekelijks = MetAanstelling(1).at(0);
    for (const char* gebruiker : {"PERSONEELSZAKEN", "VERLOF"}) {
        SCOPED_TRACE(gebruiker);
        AndereGebruiker(QStringLiteral("delete from DAG where DAG > ?"),
                        {fb::Value::date(Datum(jaar, 12, 31))});
        CDU.reset();
        ASSERT_TRUE(Open(db, QString::fromUtf8(gebruiker)))
            << dialogs.texts().join('|').toStdString();
        ZetWerkjaar(static_cast<std::uint16_t>(jaar));
        const TJaarovergangUitkomst u = VoerJaarovergangUit({});
        ASSERT_TRUE(u.Gelukt()) << u.Mislukt.join('|').toStdString();
        EXPECT_EQ(CDU->Werkjaar, jaar + 1);
        EXPECT_EQ(Rijen(QStringLiteral("select * from VERLOF where JAAR = ?"), {jaar + 1}).size(),
                  static_cast<std::size_t>(u.Totaal));
        EXPECT_FALSE(Rijen(QStringLiteral("select * from DAG where WERKNEMERNUMMER = ? and DAG "
                                          "between ? and ?"),
                           {wekelijks, fb::Value::date(Datum(jaar + 1, 1, 1)),
                            fb::Value::date(Datum(jaar + 1, 12, 31))})
                         .empty());
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    }
}

// The demo's own database administrator (a TOEGANG row with the role "Databasebeheerder", not
// SYSDBA) carries the year over within the rights the database holds itself.
TEST_F(JaarovergangDemo, DeBeheerderVanDeDemoDoetHetBinnenDeRechtenVanDeDatabase) {
    CDU.reset();
    ASSERT_TRUE(Open(db, QStringLiteral("BEHEERDER"))) << dialogs.texts().join('|').toStdString();
    ZetWerkjaar(static_cast<std::uint16_t>(jaar));
    const TJaarovergangUitkomst u = VoerJaarovergangUit({});
    ASSERT_TRUE(u.Gelukt()) << u.Mislukt.join('|').toStdString();
    EXPECT_EQ(u.Verwerkt, u.Totaal);
    EXPECT_EQ(CDU->Werkjaar, jaar + 1);
    EXPECT_FALSE(Rijen(QStringLiteral("select * from VERLOF where JAAR = ?"), {jaar + 1}).empty());
}

} // namespace

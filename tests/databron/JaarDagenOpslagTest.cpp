#include "DemoFixture.h"

#include "core/basis/Datumfuncties.h"
#include "data/DataSet.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <bit>
#include <cmath>
#include <functional>
#include <iostream>

namespace {

using databrontest::Datum;
using databrontest::DemoTest;
using databrontest::EersteVerschil;
using databrontest::Tijd;

class JaarDagenOpslag : public DemoTest {
protected:
    TDagRecord& Dag(int d) { return wj().JaarDagen[static_cast<std::size_t>(d)]; }
    // The stored end time of a kind on a day of the loaded year.
    fb::Value Eindtijd(std::int32_t werknemer, int d, int tijdsoort) {
        const auto rijen =
            Rijen(QStringLiteral("select EINDTIJD from DAG where WERKNEMERNUMMER = ? "
                                 "and DAG = ? and TIJDSOORT = ?"),
                  {werknemer, fb::Value::date(Datum(jaar, 1, 1) + d), tijdsoort});
        return rijen.empty() ? fb::Value() : rijen.front().value("EINDTIJD");
    }
    QString Naam(std::int32_t werknemer) {
        const auto rij = Rijen(QStringLiteral("select VOORNAAM, NAAM from WERKNEMER where "
                                              "WERKNEMERNUMMER = ?"),
                               {werknemer});
        return QString(rij.front().value("VOORNAAM").toString() + QLatin1Char(' ') +
                       rij.front().value("NAAM").toString())
            .trimmed();
    }
    std::int64_t RijenMetStempel(double stempel) {
        return Waarde(db, QStringLiteral("select count(*) from DAG where TIJDSTEMPEL = ?"),
                      {fb::Value::timestamp(stempel)})
            .toInt64();
    }
};

TEST_F(JaarDagenOpslag, SavesOnlyTheChangedDaysUnderTheLoadedEmployeeWithOneStamp) {
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    LaadJaarDagen(wj(), jansen, jaar, wj().JaarDagen);
    // One range lookup reads exactly the employee's rows of the year.
    ASSERT_EQ(EersteVerschil(wj().JaarDagen, OpgeslagenJaar(jansen)), -1);
    EXPECT_EQ(wj().JaarDagenOrigineel, wj().JaarDagen);
    EXPECT_TRUE(JaarDagenGeladen(wj()));
    EXPECT_FALSE(JaarDagenGewijzigd(wj()));

    const auto dagen = GewoneWerkdagen(3, 3);
    Dag(dagen[0]).Zet(tsVerlof); // a new row
    Dag(dagen[0]).Verlof = {Tijd(8, 0), Tijd(12, 30), 0.0};
    Dag(dagen[1]).Werk.Eind = Tijd(17, 0); // an edited row
    Dag(dagen[2]).Wis(tsWerkonderbreking); // a deleted row
    Dag(dagen[2]).Onderbreking = {};
    ASSERT_TRUE(JaarDagenGewijzigd(wj()));
    // The save writes under the employee that was loaded, whoever is current now.
    const std::int32_t vries = Kies(QStringLiteral("Vries"));
    EXPECT_FALSE(JaarDagenGeladen(wj()));

    ASSERT_EQ(BewaarJaarDagen(wj()).Uitkomst, TOpslagUitkomst::Opgeslagen)
        << dialogs.texts().join('|').toStdString();

    EXPECT_TRUE(dialogs.shown().empty());
    const double stempel = Dag(dagen[0]).Verlof.Tijdstempel;
    EXPECT_GT(stempel, 0.0);
    EXPECT_EQ(Dag(dagen[1]).Werk.Tijdstempel, stempel);
    EXPECT_EQ(Dag(dagen[2]).Onderbreking.Tijdstempel, 0.0);
    EXPECT_EQ(wj().JaarDagenOrigineel, wj().JaarDagen);
    EXPECT_EQ(CDU->TbDag->changeCount(), 0);
    EXPECT_FALSE(CDU->TranDag->inTransaction());
    // The database holds the buffer, and only the inserted and the edited row got the stamp.
    EXPECT_EQ(EersteVerschil(OpgeslagenJaar(jansen), wj().JaarDagen), -1);
    EXPECT_EQ(RijenMetStempel(stempel), 2);
    EXPECT_EQ(Waarde(db,
                     QStringLiteral("select count(*) from DAG where TIJDSTEMPEL = ? and "
                                    "WERKNEMERNUMMER <> ?"),
                     {fb::Value::timestamp(stempel), jansen})
                  .toInt64(),
              0);
    EXPECT_NE(vries, jansen);

    // Nothing changed: nothing is written, and the buffers stay equal.
    const std::vector<TDagRij> opgeslagen = OpgeslagenDagRijen(jansen);
    ASSERT_EQ(BewaarJaarDagen(wj()).Uitkomst, TOpslagUitkomst::Opgeslagen);
    EXPECT_EQ(OpgeslagenDagRijen(jansen), opgeslagen);
    EXPECT_EQ(wj().JaarDagenOrigineel, wj().JaarDagen);
}

TEST_F(JaarDagenOpslag, AConflictWithAnotherUserCancelsEverythingIsToldOnceAndReloads) {
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    LaadJaarDagen(wj(), jansen, jaar, wj().JaarDagen);
    const auto dagen = GewoneWerkdagen(4, 2);
    const double eerder = Dag(dagen[0]).Werk.Eind;
    Dag(dagen[0]).Werk.Eind = Tijd(17, 0);
    Dag(dagen[1]).Werk.Eind = Tijd(17, 0);
    AndereGebruiker(QStringLiteral("update DAG set EINDTIJD = '18:00' where WERKNEMERNUMMER = ? "
                                   "and DAG = ? and TIJDSOORT = 1"),
                    {jansen, fb::Value::date(wj().WerkjaarBegin + dagen[1])});

    ASSERT_EQ(BewaarJaarDagen(wj()).Uitkomst, TOpslagUitkomst::Herladen);

    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The conflict text, the employee and the day another user changed.
    EXPECT_EQ(dialogs.shown()[0].text, DagConflictMelding() + QStringLiteral("\r\nWerknemer: ") +
                                           Naam(jansen) +
                                           QStringLiteral(" (nummer %1)\r\nDag: ").arg(jansen) +
                                           KorteDatumTekst(wj().WerkjaarBegin + dagen[1]));
    EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Error);
    // The day written before the conflict was rolled back with the rest.
    EXPECT_EQ(Eindtijd(jansen, dagen[0], 1), fb::Value::time(eerder));
    EXPECT_EQ(Eindtijd(jansen, dagen[1], 1), fb::Value::time(Tijd(18, 0)));
    // The user now sees the other user's version, and nothing waits to be saved.
    EXPECT_EQ(Dag(dagen[0]).Werk.Eind, eerder);
    EXPECT_EQ(Dag(dagen[1]).Werk.Eind, Tijd(18, 0));
    EXPECT_EQ(EersteVerschil(wj().JaarDagen, OpgeslagenJaar(jansen)), -1);
    EXPECT_EQ(wj().JaarDagenOrigineel, wj().JaarDagen);
    EXPECT_EQ(CDU->TbDag->changeCount(), 0);
}

// A day is saved whole: whatever another user changed on a day being saved since the load (a
// row of another kind added, a row the user left alone changed or removed) makes the save a
// conflict; a change on a day the user does not save is no conflict and stays.
struct TAnderman {
    const char* naam;
    const char* sql; // run as another user with the employee and the date of the second day
    bool conflict;
};

TEST_F(JaarDagenOpslag, AnotherUsersChangeOnADayBeingSavedMakesTheSaveAConflict) {
    const TAnderman gevallen[] = {
        {"leave added on the day",
         "insert into DAG values (?, ?, 4, '13:00', '16:30', current_timestamp)", true},
        {"the untouched break changed",
         "update DAG set EINDTIJD = '12:45', TIJDSTEMPEL = current_timestamp where "
         "WERKNEMERNUMMER = ? and DAG = ? and TIJDSOORT = 1024",
         true},
        {"the untouched break removed",
         "delete from DAG where WERKNEMERNUMMER = ? and DAG = ? and TIJDSOORT = 1024", true},
        {"leave added on a day not saved",
         "insert into DAG values (?, ? + 7, 4, '13:00', '16:30', current_timestamp)", false},
    };
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    int maand = 3;
    for (const TAnderman& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        dialogs.clear();
        LaadJaarDagen(wj(), jansen, jaar, wj().JaarDagen);
        const auto dagen = GewoneWerkdagen(maand++, 2);
        Dag(dagen[0]).Werk.Eind = Tijd(17, 0);
        Dag(dagen[1]).Werk.Eind = Tijd(17, 0);
        const double tweede = wj().WerkjaarBegin + dagen[1];
        AndereGebruiker(QString::fromUtf8(geval.sql), {jansen, fb::Value::date(tweede)});
        const std::vector<TDagRij> andermans = OpgeslagenDagRijen(jansen);

        const TOpslagResultaat r = BewaarJaarDagen(wj());

        if (geval.conflict) {
            ASSERT_EQ(r.Uitkomst, TOpslagUitkomst::Herladen);
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_TRUE(dialogs.shown()[0].text.startsWith(DagConflictMelding()));
            EXPECT_TRUE(
                dialogs.shown()[0].text.endsWith(QStringLiteral("Dag: ") + KorteDatumTekst(tweede)))
                << dialogs.shown()[0].text.toStdString();
            // Nothing of the user's was stored; the user sees the other user's version.
            EXPECT_EQ(OpgeslagenDagRijen(jansen), andermans);
            EXPECT_EQ(EersteVerschil(wj().JaarDagen, OpgeslagenJaar(jansen)), -1);
            EXPECT_EQ(wj().JaarDagenOrigineel, wj().JaarDagen);
        } else {
            ASSERT_EQ(r.Uitkomst, TOpslagUitkomst::Opgeslagen)
                << dialogs.texts().join('|').toStdString();
            EXPECT_EQ(Eindtijd(jansen, dagen[1], 1), fb::Value::time(Tijd(17, 0)));
            EXPECT_EQ(Eindtijd(jansen, dagen[1] + 7, 4), fb::Value::time(Tijd(16, 30)));
        }
        EXPECT_EQ(CDU->TbDag->changeCount(), 0);
        EXPECT_FALSE(CDU->TranDag->inTransaction());
    }
}

// Changes left in the day data (saved at a year choice or before the administration tool opens)
// take the same lock and check as the year buffer's save: a change of another user on a day they
// touch, of whatever kind, is a conflict named once; elsewhere it is none.
TEST_F(JaarDagenOpslag, ChangesLeftInTheDayDataAreSavedWholeUnderTheSameCheck) {
    const TAnderman gevallen[] = {
        {"leave added on the day",
         "insert into DAG values (?, ?, 4, '13:00', '16:30', current_timestamp)", true},
        {"the untouched break removed",
         "delete from DAG where WERKNEMERNUMMER = ? and DAG = ? and TIJDSOORT = 1024", true},
        {"leave added on a day not saved",
         "insert into DAG values (?, ? + 7, 4, '13:00', '16:30', current_timestamp)", false},
    };
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    int maand = 3;
    for (const TAnderman& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        dialogs.clear();
        CDU->LaadDagRijen(jansen, true);
        LaadJaarDagen(wj(), jansen, jaar, wj().JaarDagen); // only to pick an ordinary working day
        const double dag = wj().WerkjaarBegin + GewoneWerkdagen(maand++, 1).front();
        ASSERT_TRUE(CDU->TbDag->locate(QStringLiteral("WERKNEMERNUMMER;DAG;TIJDSOORT"),
                                       {jansen, fb::Value::date(dag), 1}));
        CDU->TbDag->edit();
        CDU->TbDag->fieldByName(QStringLiteral("EINDTIJD")).setValue(fb::Value::time(Tijd(17, 0)));
        CDU->TbDag->post();
        AndereGebruiker(QString::fromUtf8(geval.sql), {jansen, fb::Value::date(dag)});
        const std::vector<TDagRij> andermans = OpgeslagenDagRijen(jansen);

        const TOpslagResultaat r = CDU->BewaarDagen();

        if (geval.conflict) {
            ASSERT_EQ(r.Uitkomst, TOpslagUitkomst::Herladen);
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown()[0].text, JaarDagenConflictMelding(jansen, {std::trunc(dag)}));
            EXPECT_EQ(OpgeslagenDagRijen(jansen), andermans);
        } else {
            ASSERT_EQ(r.Uitkomst, TOpslagUitkomst::Opgeslagen)
                << dialogs.texts().join('|').toStdString();
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_EQ(Eindtijd(jansen, static_cast<int>(dag - wj().WerkjaarBegin), 1),
                      fb::Value::time(Tijd(17, 0)));
        }
        EXPECT_EQ(CDU->TbDag->changeCount(), 0);
        EXPECT_FALSE(CDU->TranDag->inTransaction());
    }
}

// Saves that are refused before anything reaches the database.
struct TWeigering {
    const char* naam;
    std::function<void()> voorbereiding;
    std::function<QString()> melding; // the message, or the beginning of it
};

TEST_F(JaarDagenOpslag, SavesThatCannotWriteTellWhyAndKeepTheChanges) {
    const TWeigering gevallen[] = {
        {"another working year than the one loaded",
         [this] { wj().ZetGrenzen(static_cast<std::uint16_t>(jaar - 1)); },
         JaarDagenNietGeladenTekst},
        {"no day data", [] { CDU->TbDag->close(); }, GeenDagenadministratieTekst},
        {"day data the user may not change", [] { CDU->TbDag->setReadOnly(true); },
         [] {
             return QStringLiteral("Uw wijzigingen aan de Dagenadministratie zijn niet "
                                   "opgeslagen.\r\n");
         }},
    };
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    for (const TWeigering& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        wj().ZetGrenzen(static_cast<std::uint16_t>(jaar));
        if (!CDU->TbDag->isActive()) {
            CDU->TbDag->open();
        }
        CDU->TbDag->setReadOnly(false);
        LaadJaarDagen(wj(), jansen, jaar, wj().JaarDagen);
        const int d = GewoneWerkdagen(6, 1).front();
        const double eerder = Dag(d).Werk.Eind;
        Dag(d).Werk.Eind = Tijd(17, 0);
        const TJaarDagen gewijzigd = wj().JaarDagen;
        geval.voorbereiding();
        dialogs.clear();

        EXPECT_EQ(BewaarJaarDagen(wj()).Uitkomst, TOpslagUitkomst::Mislukt);

        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(dialogs.shown()[0].text.startsWith(geval.melding()))
            << dialogs.shown()[0].text.toStdString();
        EXPECT_EQ(wj().JaarDagen, gewijzigd);
        EXPECT_NE(wj().JaarDagenOrigineel, wj().JaarDagen);
        if (CDU->TbDag->isActive()) {
            EXPECT_EQ(CDU->TbDag->changeCount(), 0);
        }
        EXPECT_EQ(Eindtijd(jansen, d, 1), fb::Value::time(eerder));
    }
}

TEST_F(JaarDagenOpslag, OneDayFunctionsWorkOnTheDayDataAndLeaveTheirRange) {
    const std::int32_t peters = Kies(QStringLiteral("Peters"));
    LaadJaarDagen(wj(), peters, jaar, wj().JaarDagen);
    const double maandag =
        Datum(jaar, 3, 2) - (fb::serialToDate(Datum(jaar, 3, 2)).dayOfWeek() - 1);
    const double zondag = maandag + 6;
    const auto week = Rijen(QStringLiteral("select count(*) AANTAL from DAG where "
                                           "WERKNEMERNUMMER = ? and DAG between ? and ?"),
                            {peters, fb::Value::date(maandag), fb::Value::date(zondag)});
    const int weekRijen = week.front().value("AANTAL").toInt();
    ASSERT_GT(weekRijen, 5);
    const int d = static_cast<int>(maandag - wj().WerkjaarBegin);
    const TTijdvak onderbreking = Dag(d).Onderbreking;

    // The approval stamp reaches every row of the week, and Werk of its days.
    const double stempel = Datum(jaar, 6, 1) + Tijd(9, 15);
    StempelDagen(wj(), peters, stempel, maandag, zondag);
    data::DataSet& tbDag = *CDU->TbDag;
    EXPECT_EQ(tbDag.recordCount(), weekRijen);
    for (tbDag.first(); !tbDag.eof(); tbDag.next()) {
        EXPECT_EQ(tbDag.fieldByName(QStringLiteral("TIJDSTEMPEL")).asDateTime(), stempel);
    }
    for (int i = 0; i < 5; ++i) { // Monday to Friday: the days with rows
        EXPECT_EQ(Dag(d + i).Werk.Tijdstempel, stempel);
    }
    EXPECT_EQ(Dag(d + 5).Werk.Tijdstempel, 0.0);
    EXPECT_EQ(Dag(d).Onderbreking, onderbreking);

    // One day read back from the cached rows, with the range left on that day.
    LeesDag(wj(), peters, maandag);
    EXPECT_EQ(wj().DagKladRecord.Werk.Tijdstempel, stempel);
    EXPECT_EQ(wj().DagKladRecord.Vlaggen, Dag(d).Vlaggen);
    EXPECT_EQ(tbDag.recordCount(), static_cast<int>(std::popcount(Dag(d).Vlaggen)));

    // One day written: its break goes, and so does the break's stamp in the buffer.
    wj().DagKladRecord.Wis(tsWerkonderbreking);
    SchrijfDag(wj(), peters, maandag, stempel + 1.0);
    EXPECT_EQ(Dag(d).Onderbreking.Tijdstempel, 0.0);
    EXPECT_EQ(tbDag.recordCount(), static_cast<int>(std::popcount(Dag(d).Vlaggen)) - 1);
    Dag(d).Wis(tsWerkonderbreking);

    // The save applies what these left in the change log along with the buffer.
    ASSERT_EQ(BewaarJaarDagen(wj()).Uitkomst, TOpslagUitkomst::Opgeslagen)
        << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(Waarde(db,
                     QStringLiteral("select count(*) from DAG where WERKNEMERNUMMER = ? and DAG "
                                    "between ? and ? and TIJDSTEMPEL = ?"),
                     {peters, fb::Value::date(maandag), fb::Value::date(zondag),
                      fb::Value::timestamp(stempel)})
                  .toInt64(),
              weekRijen - 1);
    EXPECT_EQ(Eindtijd(peters, d, 1024), fb::Value());
}

// ---- A save cut off by kill -9 --------------------------------------------------------------

const char* const kKindDatabase = "KV_JAARDAGEN_KIND_DATABASE";

// The end time that the n-th save gives every working day of the year.
double Einde(int n) {
    return Tijd(16 + n % 2, 0);
}

// Started by the test below as a process of its own: saves Jansen's year over and over, every
// working day's end moved each time, and reports each save on its output until it is killed.
TEST(JaarDagenOpslagKind, SavesUntilKilled) {
    const QString pad = qEnvironmentVariable(kKindDatabase);
    if (pad.isEmpty()) {
        GTEST_SKIP() << "only as the child process of AKillDuringASave...";
    }
    testutils::TestDatabase bron; // only for the connection's other settings
    fb::ConnectParams p = bron.params();
    p.database = pad;
    CDU = std::make_unique<TCDU>();
    CDU->IBDatabase1.connect(p);
    Gebruikersnaam = QStringLiteral("SYSDBA");
    Ingelogd = true;
    ASSERT_TRUE(CDU->OpenDatabase());
    ZetWerkjaar(static_cast<std::uint16_t>(qEnvironmentVariableIntValue("KV_JAARDAGEN_KIND_JAAR")));
    const std::int32_t jansen = qEnvironmentVariableIntValue("KV_JAARDAGEN_KIND_WERKNEMER");
    auto wj = std::make_unique<TWerknemerJaar>(CDU->Werkjaar);
    for (int n = 0;; ++n) {
        CDU->LaadDagRijen(jansen, true);
        LaadJaarDagen(*wj, jansen, CDU->Werkjaar, wj->JaarDagen);
        for (TDagRecord& dag : wj->JaarDagen) {
            if (dag.Heeft(tsWerk)) {
                dag.Werk.Eind = Einde(n);
            }
        }
        ASSERT_EQ(BewaarJaarDagen(*wj).Uitkomst, TOpslagUitkomst::Opgeslagen);
        std::cout << "opgeslagen " << n << std::endl;
    }
}

TEST_F(JaarDagenOpslag, AKillDuringASaveLeavesTheEmployeesYearAllBeforeOrAllAfter) {
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    const QString werk = QStringLiteral("from DAG where WERKNEMERNUMMER = ? and TIJDSOORT = 1 and "
                                        "DAG between ? and ?");
    const std::vector<fb::Value> parameters = {jansen, fb::Value::date(Datum(jaar, 1, 1)),
                                               fb::Value::date(Datum(jaar, 12, 31))};
    const std::int64_t werkRijen =
        Waarde(db, QStringLiteral("select count(*) ") + werk, parameters).toInt64();
    ASSERT_GT(werkRijen, 100);
    CDU.reset(); // the embedded engine: one process on the file at a time

    for (int ronde = 0; ronde < 4; ++ronde) {
        SCOPED_TRACE(ronde);
        QProcess kind;
        QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
        omgeving.insert(QString::fromLatin1(kKindDatabase), db.path());
        omgeving.insert(QStringLiteral("KV_JAARDAGEN_KIND_JAAR"), QString::number(jaar));
        omgeving.insert(QStringLiteral("KV_JAARDAGEN_KIND_WERKNEMER"), QString::number(jansen));
        kind.setProcessEnvironment(omgeving);
        kind.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                   {QStringLiteral("--gtest_filter=JaarDagenOpslagKind.SavesUntilKilled")});
        ASSERT_TRUE(kind.waitForStarted());
        // Once a save is through, the next one is cut off somewhere along the way.
        QByteArray uitvoer;
        while (!uitvoer.contains("opgeslagen") && kind.waitForReadyRead(60000)) {
            uitvoer += kind.readAllStandardOutput();
        }
        ASSERT_TRUE(uitvoer.contains("opgeslagen")) << uitvoer.toStdString();
        QThread::msleep(static_cast<unsigned long>(3 + 11 * ronde));
        kind.kill(); // SIGKILL
        ASSERT_TRUE(kind.waitForFinished());
        EXPECT_EQ(kind.exitStatus(), QProcess::CrashExit);

        // Every working day has the one end time of the last save that committed.
        EXPECT_EQ(Waarde(db, QStringLiteral("select count(distinct EINDTIJD) ") + werk, parameters)
                      .toInt64(),
                  1);
        EXPECT_EQ(Waarde(db, QStringLiteral("select count(*) ") + werk, parameters).toInt64(),
                  werkRijen);
    }
}

} // namespace

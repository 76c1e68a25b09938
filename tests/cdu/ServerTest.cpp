/*
 * Tests two users working on one database on a Firebird server, and the roles of the demo database
 * over that server. TweeGebruikers copies a template file, seeds it as SYSDBA, and then opens two
 * copies of TCDU: A (CDU, logged on as PLANNER) and B (as SYSDBA). A typical test has B commit
 * first and A save second, then checks A's outcome, the single dialog, and rows read back over a
 * separate SYSDBA connection. DemoRollen copies the demo file and logs on as each demo account,
 * checking what each may open and save and the Dutch texts shown for refusals, maintenance
 * shutdown and a lost connection. The global login values are set before each OpenDatabase and
 * cleared with cdutest::ResetGlobals between logons.
 */
#include "CduFixture.h"

#include "core/basis/Datumfuncties.h"
#include "core/beheer/Jaarovergang.h"
#include "core/cao/CaoBeheer.h"
#include "core/dagen/JaarDagen.h"
#include "core/gegevens/DagRecord.h"
#include "core/gegevens/DagRijen.h"
#include "core/gegevens/ULogin.h"
#include "core/gegevens/WerknemerJaar.h"
#include "core/kalender/Kalenderopdrachten.h"

#include <QProcess>
#include <QStandardPaths>

#include <functional>

#include "fb/FbError.h"
#include "system/ShowException.h"
#include "testutils/EventLoop.h"
#include "testutils/FirebirdServer.h"
#include "testutils/TestPaths.h"

namespace {

using cdutest::Datum;
using Type = testutils::ScriptedDialogs::Shown::Type;

// One database on a server, opened by two copies of the program:
// A (the data module CDU, a planner with a password) and B (the administrator).
class TweeGebruikers : public cdutest::CduTest {
protected:
    // PLANNER is created on the server before the file is copied; its access row is inserted
    // below.
    void SetUp() override {
        CduTest::SetUp();
        server.addUser(QStringLiteral("PLANNER"), QStringLiteral("plan2009"));
        bestand = server.copyDatabase(testutils::templateFile(), QStringLiteral("kv.kdb"));
        {
            // The owner's attachment lives only in this block, so it is closed before A and B
            // connect.
            fb::Attachment beheer;
            beheer.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
            fb::Transaction aux(beheer);
            WerkSchemaBij(aux); // the planner may not change the structure
            // The seed rows go in through a second transaction and are committed before either
            // copy opens.
            fb::Transaction tx(beheer);
            for (const char* sql : {
                     "insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (1, 'Jansen')",
                     "insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (2, 'de Vries')",
                     "insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (3, 'Bakker')",
                     "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL) "
                     "values ('PLANNER', 1, 2, 'Administrateur Inroostering')",
                     "insert into DAG values (1, '2009-03-02', 1, '08:00', '16:00', null)",
                     "insert into DAG values (1, '2009-03-03', 1, '08:00', '16:00', null)",
                 }) {
                fb::execute(tx, QString::fromUtf8(sql));
            }
            tx.commit();
        }
        // Gebruikersnaam and Ingelogd are set between connect and OpenDatabase, first for A and
        // then for B; once SetUp ends they name SYSDBA.
        CDU = std::make_unique<TCDU>();
        CDU->IBDatabase1.connect(Inlog(QStringLiteral("PLANNER"), QStringLiteral("plan2009")));
        Gebruikersnaam = QStringLiteral("PLANNER");
        Ingelogd = true;
        ASSERT_TRUE(CDU->OpenDatabase()) << dialogs.texts().join('|').toStdString();
        // Set only after A has opened, so the tests compare against the standard reconcile text.
        ReconcileMelding = StandaardReconcileMelding();

        b.IBDatabase1.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
        Gebruikersnaam = QStringLiteral("SYSDBA");
        ASSERT_TRUE(b.OpenDatabase()) << dialogs.texts().join('|').toStdString();
        // A's own year buffer, for the working year A opened with.
        eigenJaar = std::make_unique<TWerknemerJaar>(CDU->Werkjaar);
        // Clears the dialogs of both openings, so each test counts only its own.
        dialogs.clear();
    }

    // A's year of Jansen (or whoever A works on), in the program's working year.
    TWerknemerJaar& wj() { return *eigenJaar; }
    std::unique_ptr<TWerknemerJaar> eigenJaar;

    // Connection parameters for the copied file on the test server, with the given account.
    fb::ConnectParams Inlog(const QString& gebruiker, const QString& wachtwoord) const {
        fb::ConnectParams p;
        p.database = server.databaseName(bestand);
        p.user = gebruiker;
        p.password = wachtwoord;
        return p;
    }
    // Opens a fresh SYSDBA attachment with a read-committed no-wait transaction, so it sees what
    // is committed, whatever A or B hold in cache. An empty result yields a null Value.
    fb::Value Opgeslagen(const QString& sql) {
        fb::Attachment a;
        a.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        const auto rij = fb::selectRow(tx, sql);
        return rij.empty() ? fb::Value() : rij.front();
    }
    // Changes the name in the cache only; nothing reaches the database until applyUpdates or
    // BewaarWerknemers.
    static void Hernoem(TCDU& cdu, int nummer, const QString& naam) {
        ASSERT_TRUE(cdu.TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {nummer}));
        cdu.TbWerknemer->edit();
        cdu.TbWerknemer->fieldByName(QStringLiteral("NAAM")).setAsString(naam);
        cdu.TbWerknemer->post();
    }
    // Uses EXPECT, not ASSERT, because gtest's ASSERT macros need a void function and this one
    // returns the name.
    static QString Naam(TCDU& cdu, int nummer) {
        EXPECT_TRUE(cdu.TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {nummer}));
        return cdu.TbWerknemer->fieldByName(QStringLiteral("NAAM")).asString();
    }
    static void ZetEinde(TCDU& cdu, int dag, const QString& einde) {
        // The day rows of employee 1 are loaded first; the locate then finds one row by its three
        // key fields, separated by semicolons, with TIJDSOORT 1.
        cdu.LaadDagRijen(1);
        ASSERT_TRUE(cdu.TbDag->locate(QStringLiteral("WERKNEMERNUMMER;DAG;TIJDSOORT"),
                                      {1, fb::Value::date(Datum(2009, 3, dag)), 1}));
        cdu.TbDag->edit();
        cdu.TbDag->fieldByName(QStringLiteral("EINDTIJD")).setAsString(einde);
        cdu.TbDag->post();
    }

    // Owns the server process the test database lives on.
    testutils::FirebirdServer server;
    QString bestand;
    // B, the second copy of the program, with its own connection and caches.
    TCDU b;
};

TEST_F(TweeGebruikers, EmployeeConflictIsToldOnceAndTakesTheOtherUsersVersion) {
    Hernoem(b, 1, QStringLiteral("Jansen-B"));
    Hernoem(b, 2, QStringLiteral("Vries-B"));
    b.TranWerknemer.ensureStarted();
    // B's renames of Jansen and de Vries are committed before A saves, so both of A's changes to
    // those rows conflict.
    ASSERT_EQ(b.TbWerknemer->applyUpdates(-1), 0);
    b.TranWerknemer.commit();

    Hernoem(*CDU, 1, QStringLiteral("Jansen-A"));
    Hernoem(*CDU, 2, QStringLiteral("Vries-A"));
    Hernoem(*CDU, 3, QStringLiteral("Bakker-A"));
    // Two of A's three renames are refused. Bakker's rename is written, and the outcome is still
    // Herladen.
    const TOpslagResultaat r = CDU->BewaarWerknemers(-1);
    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Herladen);
    EXPECT_EQ(r.Geweigerd, 2);

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Error);
    EXPECT_EQ(dialogs.shown()[0].text, StandaardReconcileMelding());
    // The first conflict shows B's row, the second drops A's change; no change is left pending.
    EXPECT_EQ(Naam(*CDU, 1), QStringLiteral("Jansen-B"));
    // A's cache has the name as it stood before either change, not B's committed name.
    EXPECT_EQ(Naam(*CDU, 2), QStringLiteral("de Vries"));
    EXPECT_EQ(CDU->TbWerknemer->changeCount(), 0);
    EXPECT_EQ(Opgeslagen(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 1")),
              fb::Value(QStringLiteral("Jansen-B")));
    EXPECT_EQ(Opgeslagen(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 2")),
              fb::Value(QStringLiteral("Vries-B")));
    // A's rename of a row nobody else changed is stored.
    EXPECT_EQ(Opgeslagen(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 3")),
              fb::Value(QStringLiteral("Bakker-A")));

    // After the next post of an employee a new conflict is told again.
    b.TbWerknemer->refresh();
    Hernoem(b, 3, QStringLiteral("Bakker-B"));
    b.TranWerknemer.ensureStarted();
    ASSERT_EQ(b.TbWerknemer->applyUpdates(-1), 0);
    b.TranWerknemer.commit();
    Hernoem(*CDU, 3, QStringLiteral("Bakker-A2"));
    // A's post of an employee has reset the conflict counter, so the next conflict shows a new
    // dialog.
    EXPECT_EQ(CDU->WerknemerConflicten, 0);
    EXPECT_EQ(CDU->BewaarWerknemers(-1).Geweigerd, 1);
    EXPECT_EQ(dialogs.shown().size(), 2u);
    // After the conflict A sees B's stored name.
    EXPECT_EQ(Naam(*CDU, 3), QStringLiteral("Bakker-B"));
}

TEST_F(TweeGebruikers, DayConflictsCancelEveryChangeAreToldOnceAndReload) {
    CDU->LaadDagRijen(1); // A reads the employee's days before B changes them
    ZetEinde(b, 2, QStringLiteral("17:00"));
    ZetEinde(b, 3, QStringLiteral("17:00"));
    b.TranDag->ensureStarted();
    ASSERT_EQ(b.TbDag->applyUpdates(-1), 0);
    b.TranDag->commit();

    ZetEinde(*CDU, 2, QStringLiteral("15:00"));
    ZetEinde(*CDU, 3, QStringLiteral("15:00"));
    // A's changes to both days meet B's committed versions.
    EXPECT_EQ(CDU->BewaarDagen().Uitkomst, TOpslagUitkomst::Herladen);

    EXPECT_EQ(DagConflicten, 1); // the save stops at the first
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // Found by the check under the lock, before anything is written: employee and days named.
    EXPECT_EQ(dialogs.shown()[0].text,
              JaarDagenConflictMelding(1, {Datum(2009, 3, 2), Datum(2009, 3, 3)}));
    // Every day change of A is cancelled, not only the conflicting one.
    EXPECT_EQ(CDU->TbDag->changeCount(), 0);
    // The two stored 17:00 ends are B's.
    EXPECT_EQ(Opgeslagen(QStringLiteral("select count(*) from DAG where EINDTIJD = '17:00'")),
              fb::Value(2LL));
    // The user sees the other user's rows.
    ASSERT_TRUE(CDU->TbDag->locate(QStringLiteral("WERKNEMERNUMMER;DAG;TIJDSOORT"),
                                   {1, fb::Value::date(Datum(2009, 3, 3)), 1}));
    EXPECT_EQ(CDU->TbDag->fieldByName(QStringLiteral("EINDTIJD")).asString(),
              QStringLiteral("17:00"));
}

// Two users who change only an employee's notes (a text BLOB): the second save is a
// conflict, not a silent overwrite of the first user's text.
TEST_F(TweeGebruikers, AChangeToTheNotesAloneIsAConflictToo) {
    // ASSERT inside the lambda returns only from the lambda, which returns void.
    const auto zetNotities = [](TCDU& cdu, const QString& tekst) {
        ASSERT_TRUE(cdu.TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {1}));
        cdu.TbWerknemer->edit();
        cdu.TbWerknemer->fieldByName(QStringLiteral("AANTEKENINGEN")).setAsString(tekst);
        cdu.TbWerknemer->post();
    };
    zetNotities(b, QStringLiteral("Notitie van B"));
    // B's notes are committed first, through the same save A uses next.
    ASSERT_EQ(b.BewaarWerknemers(-1).Uitkomst, TOpslagUitkomst::Opgeslagen);
    zetNotities(*CDU, QStringLiteral("Notitie van A"));

    const TOpslagResultaat r = CDU->BewaarWerknemers(-1);

    // A change confined to the BLOB is still detected as a conflict and reloads B's text.
    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Herladen);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, StandaardReconcileMelding());
    EXPECT_EQ(
        Opgeslagen(QStringLiteral("select AANTEKENINGEN from WERKNEMER where WERKNEMERNUMMER = 1"))
            .toString(),
        QStringLiteral("Notitie van B"));
    ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {1}));
    EXPECT_EQ(CDU->TbWerknemer->fieldByName(QStringLiteral("AANTEKENINGEN")).asString(),
              QStringLiteral("Notitie van B"));

    // Unchanged notes still let a change of the same row through, empty ones included.
    Hernoem(*CDU, 1, QStringLiteral("Jansen-A"));
    EXPECT_EQ(CDU->BewaarWerknemers(-1).Uitkomst, TOpslagUitkomst::Opgeslagen);
    // Row 2's notes were never set, which covers unchanged empty notes.
    Hernoem(*CDU, 2, QStringLiteral("Vries-A"));
    EXPECT_EQ(CDU->BewaarWerknemers(-1).Uitkomst, TOpslagUitkomst::Opgeslagen);
}

// ---- A day is saved whole --------------------------------------------------------------------

double Uur(int uur, int minuut = 0) {
    // Time of day as a fraction of a day: Uur(16, 30) is 990 / 1440 = 0.6875.
    return (uur * 60 + minuut) / 1440.0;
}

TDagRecord& Maart(TWerknemerJaar& wj, int dag) {
    // The index is the number of days since WerkjaarBegin; with the year beginning on 1 January
    // 2009, 2 March is 31 + 28 + 1 = 60.
    return wj.JaarDagen[static_cast<std::size_t>(Datum(2009, 3, dag) - wj.WerkjaarBegin)];
}

// What B stores first while A works on the same employee's days, and what A then saves.
struct TSamenloop {
    // Shown by SCOPED_TRACE when a case fails.
    const char* naam;
    std::function<void(TWerknemerJaar&)> a; // A's change to Jansen's loaded year
    std::vector<const char*> b;             // B's statements, committed before A saves
    std::vector<int> dagen;                 // the days of March the conflict names
    const char* andermans; // a count over the stored rows that shows B's version ...
    long long aantal;      // ... and its value
    const char* eigen;     // a count that shows A's version: must stay 0
};

TEST_F(TweeGebruikers, TwoUsersOnOneEmployeesDaysNeverMergeIntoADayNeitherMade) {
    // Each case pits a change of A, made in memory, against statements B commits before A saves.
    const TSamenloop gevallen[] = {
        {"a roster over leave booked first",
         [](TWerknemerJaar& wj) {
             // A books work from 07:00 to 15:00 on 2 to 6 March, days on which B books leave
             // first.
             for (int d = 2; d <= 6; ++d) {
                 Maart(wj, d).Zet(tsWerk);
                 Maart(wj, d).Werk = {Uur(7), Uur(15), 0.0};
             }
         },
         {"insert into DAG values (1, '2009-03-02', 4, '08:00', '16:30', current_timestamp)",
          "insert into DAG values (1, '2009-03-03', 4, '08:00', '16:30', current_timestamp)",
          "insert into DAG values (1, '2009-03-04', 4, '08:00', '16:30', current_timestamp)",
          "insert into DAG values (1, '2009-03-05', 4, '08:00', '16:30', current_timestamp)",
          "insert into DAG values (1, '2009-03-06', 4, '08:00', '16:30', current_timestamp)"},
         {2, 3, 4, 5, 6},
         "select count(*) from DAG where TIJDSOORT = 4",
         5,
         "select count(*) from DAG where TIJDSOORT = 1 and BEGINTIJD = '07:00'"},
        {"sickness over a working time changed first",
         [](TWerknemerJaar& wj) {
             // A books sickness from 08:00 to 16:30 on the same days, while B only moves the start
             // of the work on 3 March.
             for (int d = 2; d <= 6; ++d) {
                 Maart(wj, d).Zet(tsZiekte);
                 Maart(wj, d).Ziekte = {Uur(8), Uur(16, 30), 0.0};
             }
         },
         {"update DAG set BEGINTIJD = '09:00', TIJDSTEMPEL = current_timestamp where DAG = "
          "'2009-03-03' and TIJDSOORT = 1"},
         {3},
         "select count(*) from DAG where TIJDSOORT = 1 and BEGINTIJD = '09:00'",
         1,
         "select count(*) from DAG where TIJDSOORT = 2"},
        {"the same row changed first",
         [](TWerknemerJaar& wj) { Maart(wj, 2).Werk.Eind = Uur(15); },
         {"update DAG set EINDTIJD = '17:00', TIJDSTEMPEL = current_timestamp where DAG = "
          "'2009-03-02' and TIJDSOORT = 1"},
         {2},
         "select count(*) from DAG where EINDTIJD = '17:00'",
         1,
         "select count(*) from DAG where EINDTIJD = '15:00'"},
    };
    for (const TSamenloop& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        // Each case starts from the seed: rows from 4 March on and every non-work row are deleted,
        // and the times are reset. This leaves the two work days on 2 and 3 March, 08:00 to 16:00,
        // committed through B.
        fb::execute(b.IBTransaction1, QStringLiteral("delete from DAG where DAG >= '2009-03-04' "
                                                     "or TIJDSOORT <> 1"));
        fb::execute(b.IBTransaction1, QStringLiteral("update DAG set BEGINTIJD = '08:00', "
                                                     "EINDTIJD = '16:00'"));
        b.IBTransaction1.commit();
        dialogs.clear();
        // A loads the rows and its year buffer before B's statements run, so A's copy is the older
        // one.
        CDU->LaadDagRijen(1, true); // as the calendar opens
        LaadJaarDagen(wj(), 1, wj().Werkjaar, wj().JaarDagen);
        geval.a(wj());
        {
            // B's statements run in their own read-committed transaction and are committed before
            // A saves.
            fb::Transaction tx(b.IBDatabase1, fb::TransactionOptions::readCommittedNoWait());
            for (const char* sql : geval.b) {
                fb::execute(tx, QString::fromUtf8(sql));
            }
            tx.commit();
        }

        EXPECT_EQ(BewaarJaarDagen(wj()).Uitkomst, TOpslagUitkomst::Herladen);

        // B's version stands, none of A's.
        EXPECT_EQ(Opgeslagen(QString::fromUtf8(geval.andermans)), fb::Value(geval.aantal));
        EXPECT_EQ(Opgeslagen(QString::fromUtf8(geval.eigen)), fb::Value(0LL));
        // A is told once, in Dutch, which employee and which days.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        QStringList dagen;
        for (int d : geval.dagen) {
            // The expected text lists the days in short date form, under "Dag: " for one day and
            // "Dagen: " for more.
            dagen << KorteDatumTekst(Datum(2009, 3, d));
        }
        EXPECT_EQ(dialogs.shown()[0].text,
                  DagConflictMelding() + QStringLiteral("\r\nWerknemer: Jansen (nummer 1)\r\n") +
                      (dagen.size() == 1 ? QStringLiteral("Dag: ") : QStringLiteral("Dagen: ")) +
                      dagen.join(QStringLiteral(", ")));
        // ... and sees B's version.
        fb::Transaction tx(b.IBDatabase1, fb::TransactionOptions::readCommittedNoWait());
        // Reads the stored rows through B in a fresh transaction and builds a year from them in a
        // separate buffer. A's year must then equal it, and its original copy must equal the year,
        // so no change is left pending.
        const std::vector<TDagRij> opgeslagen =
            b.DagRijenInDatabase(tx, 1, wj().WerkjaarBegin, wj().WerkjaarEinde);
        tx.commit();
        TJaarDagen zoOpgeslagen{};
        {
            // Read into a year of its own, so A's loaded year is left as it is.
            auto apart = std::make_unique<TWerknemerJaar>(wj().Werkjaar);
            LaadJaarDagen(*apart, 1, wj().Werkjaar, zoOpgeslagen, opgeslagen);
        }
        EXPECT_EQ(wj().JaarDagen, zoOpgeslagen);
        EXPECT_EQ(wj().JaarDagenOrigineel, wj().JaarDagen);
        EXPECT_EQ(CDU->TbDag->changeCount(), 0);
    }
}

TEST_F(TweeGebruikers, ABookingForAllListsTheEmployeeAnotherUserChangedMeanwhileAsNotDone) {
    const std::vector<TWerknemerRef> lijst = {{1, QStringLiteral("Jansen")},
                                              {2, QStringLiteral("de Vries")},
                                              {3, QStringLiteral("Bakker")}};
    // Index of 1 June in the year buffer, counted from WerkjaarBegin.
    const int eersteJuni = static_cast<int>(Datum(2009, 6, 1) - wj().WerkjaarBegin);
    std::int32_t bezig = 0;
    TAlleWerknemersDiensten diensten;
    // Records which employee the run has loaded, so atvDag can tell when it is working on de
    // Vries.
    diensten.Laad = [&](std::int32_t nummer) {
        bezig = nummer;
        LaadJaarDagen(wj(), nummer, wj().Werkjaar, wj().JaarDagen);
    };
    // Saves without a dialog, so a failure is only collected in the outcome.
    diensten.Bewaar = [this] {
        return BewaarJaarDagenZonderMelding(wj());
    };
    // Runs after Laad for each employee. For de Vries, B first commits leave on 1 June, so A's
    // later save of her year conflicts.
    const auto atvDag = [&](TJaarDagen& dagen) {
        if (bezig == 2) {
            // B books leave for de Vries on that day while A's run has loaded her year.
            fb::Transaction tx(b.IBDatabase1, fb::TransactionOptions::readCommittedNoWait());
            fb::execute(tx, QStringLiteral("insert into DAG values (2, '2009-06-01', 4, '08:00', "
                                           "'16:30', current_timestamp)"));
            tx.commit();
        }
        // Books ATV on 1 June from 08:00 to 16:30 in the loaded year.
        TDagRecord& dag = dagen[static_cast<std::size_t>(eersteJuni)];
        dag.Zet(tsATV);
        dag.ATV = {Uur(8), Uur(16, 30), 0.0};
    };
    TAlleWerknemersUitkomst uitkomst;
    {
        // The TDagVoorraad for employees 1 to 3 over the working year exists only while the run
        // lasts.
        const TDagVoorraad dagrijen({1, 2, 3}, wj().WerkjaarBegin, wj().WerkjaarEinde);
        uitkomst = VoerUitBijAlleWerknemers(wj(), lijst, atvDag, diensten);
    }

    // Jansen and Bakker are saved; de Vries is not.
    EXPECT_EQ(uitkomst.Opgeslagen, 2);
    // Listed once, with the reason; the run itself showed nothing.
    ASSERT_EQ(uitkomst.Mislukt.size(), 1);
    EXPECT_TRUE(uitkomst.Mislukt[0].startsWith(QStringLiteral("de Vries: ")))
        << uitkomst.Mislukt[0].toStdString();
    EXPECT_TRUE(uitkomst.Mislukt[0].contains(QStringLiteral("de Vries (nummer 2)")))
        << uitkomst.Mislukt[0].toStdString();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    // The booking is stored for 1 and 3, none for 2, and B's leave row for de Vries stands.
    EXPECT_EQ(Opgeslagen(QStringLiteral("select count(*) from DAG where DAG = '2009-06-01' and "
                                        "TIJDSOORT = 8 and WERKNEMERNUMMER in (1, 3)")),
              fb::Value(2LL));
    EXPECT_EQ(Opgeslagen(QStringLiteral("select count(*) from DAG where WERKNEMERNUMMER = 2 and "
                                        "TIJDSOORT = 8")),
              fb::Value(0LL));
    EXPECT_EQ(Opgeslagen(QStringLiteral("select count(*) from DAG where WERKNEMERNUMMER = 2 and "
                                        "TIJDSOORT = 4")),
              fb::Value(1LL));
}

TEST_F(TweeGebruikers, ShutdownAnnouncedByTheServerIsShown) {
    // Gives the event loop 300 ms before the event is posted.
    testutils::processEventsUntil(300);
    {
        fb::Attachment beheer;
        beheer.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(beheer);
        fb::execute(tx, QStringLiteral("execute block as begin post_event 'Shutdown'; end"));
        tx.commit();
    }
    // Both copies of the program are told.
    testutils::processEventsUntil(60000, [&] { return dialogs.shown().size() >= 2; });
    // A further 300 ms, so that a third dialog would be counted.
    testutils::processEventsUntil(300);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const auto& getoond : dialogs.shown()) {
        EXPECT_EQ(getoond.type, Type::MessageBox);
        EXPECT_EQ(getoond.caption, QStringLiteral("KV Client waarschuwing"));
    }
}

TEST_F(TweeGebruikers, ALostConnectionIsToldInDutchAndClosingDoesNotHang) {
    {
        // The administrator ends the planner's connection.
        fb::Attachment beheer;
        beheer.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(beheer);
        // Deleting the monitoring row of PLANNER's attachment ends A's connection on the server.
        fb::execute(tx, QStringLiteral("delete from MON$ATTACHMENTS where MON$USER = 'PLANNER'"));
        tx.commit();
    }
    QString tekst;
    // The next statement on A's connection must fail with ConnectionLost. showException then turns
    // that error into the Dutch dialog checked below.
    try {
        fb::Transaction tx(CDU->IBDatabase1);
        fb::selectRow(tx, QStringLiteral("select count(*) from WERKNEMER"));
        ADD_FAILURE() << "the connection still works";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.cause(), fb::Cause::ConnectionLost) << e.message().toStdString();
        sys::showException(e);
    }
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        QStringLiteral("De verbinding met de database is verbroken.")))
        << dialogs.shown()[0].text.toStdString();
    // Closing on the dead connection ends.
    CDU->SluitDatabase();
    // Destroying the data module after the close must also return on the dead connection.
    CDU.reset();
}

// Every role of the demo database through the server, with the access rights the database
// holds itself.
class DemoRollen : public cdutest::CduTest {
protected:
    void SetUp() override {
        CduTest::SetUp();
        // A fresh copy of the demo file for each test.
        bestand = server.copyDatabase(testutils::demoFile(), QStringLiteral("demo.kdb"));
    }

    // Logs on as a demo user through the server and opens the data; the name as the user types
    // it (in quotes for an account that is not upper case), with a SQL role.
    bool OpenAls(const QString& gebruiker, const QString& sqlRol = {}) {
        // Every account gets the same password on the server. The name is passed as the user types
        // it, quotes included, and the TCDU is created anew for each logon.
        server.addUser(gebruiker, QStringLiteral("demo2026"));
        CDU = std::make_unique<TCDU>();
        fb::ConnectParams p = server.params(bestand, gebruiker, QStringLiteral("demo2026"));
        p.role = sqlRol;
        CDU->IBDatabase1.connect(p);
        Gebruikersnaam = gebruiker;
        SqlRol = sqlRol;
        Ingelogd = true;
        return CDU->OpenDatabase();
    }
    // Runs one statement as SYSDBA and commits it.
    void AlsEigenaar(const QString& sql, std::vector<fb::Value> param = {}) {
        fb::Attachment beheer;
        beheer.connect(server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(beheer);
        fb::execute(tx, sql, std::move(param));
        tx.commit();
    }
    // First column of the single result row, as an integer; at throws if the select returns no
    // row.
    int Aantal(const QString& sql, std::vector<fb::Value> param = {}) {
        fb::Attachment beheer;
        beheer.connect(server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(beheer);
        return fb::selectRow(tx, sql, std::move(param)).at(0).toInt();
    }

    testutils::FirebirdServer server;
    QString bestand;
};

// A file its administrator shut down for maintenance. Over the server it is not opened: a user is
// refused at the connection as by a shutdown (which the log-in tells in Dutch), and the owner,
// who still gets in, is told that it is in maintenance and what brings it back; no advice to
// restore a backup over it.
TEST_F(DemoRollen, AFileInMaintenanceShutdownIsNotOpenedOverTheServer) {
    // The test needs the gfix tool on the PATH.
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    ASSERT_FALSE(gfix.isEmpty()) << "gfix (firebird3.0-utils) is missing";
    QProcess shut;
    // Merges stderr into stdout, so gfix's messages are printed when it fails.
    shut.setProcessChannelMode(QProcess::MergedChannels);
    shut.start(gfix,
               {QStringLiteral("-shut"), QStringLiteral("multi"), QStringLiteral("-force"),
                QStringLiteral("0"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("-password"), server.adminPassword(), server.databaseName(bestand)});
    ASSERT_TRUE(shut.waitForFinished(60000));
    ASSERT_EQ(shut.exitCode(), 0) << shut.readAll().toStdString();

    // An account that is not the owner is refused at connect time, with an error that reports a
    // shutdown.
    server.addUser(QStringLiteral("ROOSTER"), QStringLiteral("demo2026"));
    fb::Attachment gebruiker;
    try {
        gebruiker.connect(
            server.params(bestand, QStringLiteral("ROOSTER"), QStringLiteral("demo2026")));
        FAIL() << "a user got into a file in maintenance shutdown";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isShutdown()) << e.message().toStdString();
    }

    CDU = std::make_unique<TCDU>();
    // The owner still connects, but OpenDatabase refuses the file and shows exactly one dialog.
    CDU->IBDatabase1.connect(
        server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
    Gebruikersnaam = QStringLiteral("SYSDBA");
    Ingelogd = true;
    EXPECT_FALSE(CDU->OpenDatabase());
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join('|').toStdString();
    const QString tekst = dialogs.shown()[0].text;
    EXPECT_TRUE(tekst.contains(OnderhoudsstandTekst(server.databaseName(bestand))))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("in onderhoudsstand"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("gfix -online"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("terug"))) << tekst.toStdString();
    // The refused open leaves no connection behind.
    EXPECT_FALSE(CDU->IBDatabase1.isConnected());
}

TEST_F(DemoRollen, EveryRoleOpensItsDataAndSavesWhatItMayChange) {
    const struct {
        const char* gebruiker;
        bool wijzigtWerknemers;
    } rollen[] = {
        {"BEHEERDER", true}, {"PERSONEELSZAKEN", true}, {"VERLOF", true},   {"ROOSTER", true},
        {"ZIEKTE", true},    {"RAPPORT", false},        {"VERKOOP", false}, {"MEDEWERKER", false},
    };
    // Each role logs on to the same copy; roles marked true change LABEL on their first visible
    // employee and save it.
    for (const auto& rol : rollen) {
        SCOPED_TRACE(rol.gebruiker);
        ASSERT_TRUE(OpenAls(QString::fromUtf8(rol.gebruiker)))
            << dialogs.texts().join('|').toStdString();
        ASSERT_GT(CDU->TbWerknemer->recordCount(), 0);
        // Read-only employee data must match exactly the roles that may not change employees.
        EXPECT_EQ(CDU->TbWerknemer->isReadOnly(), !rol.wijzigtWerknemers);
        if (rol.wijzigtWerknemers) {
            CDU->TbWerknemer->first();
            CDU->TbWerknemer->edit();
            data::Field& label = CDU->TbWerknemer->fieldByName(QStringLiteral("LABEL"));
            label.setAsString(QStringLiteral("Gezien"));
            CDU->TbWerknemer->post();
            EXPECT_EQ(CDU->BewaarWerknemers(-1).Uitkomst, TOpslagUitkomst::Opgeslagen);
        }
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
        CDU->SluitDatabase();
        // Resets the globals and dialogs, so the next role logs on from a clean state.
        cdutest::ResetGlobals();
        dialogs.clear();
    }
}

// The program and the database agree on who a user is: a name typed in quotes is exactly that
// account and gets its own row, a lower-case twin of BEHEERDER gets nothing.
TEST_F(DemoRollen, ANameTypedInQuotesIsExactlyThatAccountAndGetsItsOwnRow) {
    const struct {
        const char* typt;
        const char* rij; // its TOEGANG row, none when empty
        const char* rol;
    } gevallen[] = {
        {"\"Zoë\"", "Zoë", "Administrateur Verlofdagen"},
        {"\"r2lower\"", "r2lower", "Administrateur NAW-gegevens"},
        {"\"beheerder\"", "", ""},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.typt);
        // A non-empty row name gets a TOEGANG row, linked to the lowest employee number with data
        // access 2 and the given role.
        if (*g.rij != 0) {
            AlsEigenaar(QStringLiteral("insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, "
                                       "GEGEVENSTOEGANG, ROL) select ?, min(WERKNEMERNUMMER), 2, ? "
                                       "from WERKNEMER"),
                        {QString::fromUtf8(g.rij), QString::fromUtf8(g.rol)});
        }
        const QString typt = QString::fromUtf8(g.typt);
        if (*g.rij == 0) {
            // The quoted lower-case name is its own account, not BEHEERDER. It has no row, so
            // opening fails, and the message names the account as typed.
            EXPECT_FALSE(OpenAls(typt));
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_TRUE(dialogs.shown()[0].text.contains(
                QStringLiteral("Voor gebruiker \"beheerder\" zijn geen toegangsrechten gevonden.")))
                << dialogs.shown()[0].text.toStdString();
        } else {
            ASSERT_TRUE(OpenAls(typt)) << dialogs.texts().join('|').toStdString();
            // The role is taken from the row the quoted account owns.
            EXPECT_EQ(Gebruikersrol, QString::fromUtf8(g.rol));
            EXPECT_FALSE(CDU->TbZiek); // neither role reads sickness
            // Both change names: a saved change reaches the database.
            CDU->TbWerknemer->first();
            const int nummer =
                CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
            CDU->TbWerknemer->edit();
            CDU->TbWerknemer->fieldByName(QStringLiteral("LABEL")).setAsString(typt);
            CDU->TbWerknemer->post();
            EXPECT_EQ(CDU->BewaarWerknemers(-1).Uitkomst, TOpslagUitkomst::Opgeslagen);
            // LABEL holds the typed text, quotes included, so one row must match both the text and
            // the number.
            EXPECT_EQ(Aantal(QStringLiteral("select count(*) from WERKNEMER where LABEL = ? and "
                                            "WERKNEMERNUMMER = ?"),
                             {typt, nummer}),
                      1);
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
            CDU->SluitDatabase();
        }
        cdutest::ResetGlobals();
        dialogs.clear();
    }
}

// A server administrator logged on with the role RDB$ADMIN, whom the database does not limit,
// is not limited by the program either, without a TOEGANG row.
TEST_F(DemoRollen, AServerAdministratorWithTheRoleRdbAdminOpensUnlimited) {
    // The grant alone does not count: the role must also be named at logon, as the last check
    // shows.
    AlsEigenaar(QStringLiteral("grant RDB$ADMIN to user BAAS"));
    ASSERT_TRUE(OpenAls(QStringLiteral("BAAS"), QStringLiteral("RDB$ADMIN")))
        << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(Gebruikersrol, QStringLiteral("Databasebeheerder"));
    EXPECT_TRUE(IsDatabasebeheerder());
    EXPECT_EQ(Gegevenstoegang, 2);
    EXPECT_EQ(EigenWerknemernummer, -3);
    // The administrator sees every employee, and every dataset, the sickness and day data
    // included, is open and writable.
    EXPECT_EQ(CDU->TbWerknemer->recordCount(), Aantal(QStringLiteral("select count(*) from "
                                                                     "WERKNEMER")));
    EXPECT_TRUE(CDU->TbZiek && CDU->TbDag && !CDU->TbWerknemer->isReadOnly());
    CDU->SluitDatabase();
    cdutest::ResetGlobals();
    // Without the role the same account is nobody.
    EXPECT_FALSE(OpenAls(QStringLiteral("BAAS")));
}

// The program's own delete of an arrangement takes every assignment along, also those of
// employees outside the user's departments.
TEST_F(DemoRollen, TheProgramsArrangementDeleteRemovesEveryAssignment) {
    AlsEigenaar(QStringLiteral("insert into CAO (CAONUMMER, CAONAAM) values (99997, 'Test')"));
    // Every employee gets the test arrangement, including employees ROOSTER does not see.
    AlsEigenaar(QStringLiteral("insert into CAOLIJST select WERKNEMERNUMMER, 99997 from "
                               "WERKNEMER"));
    ASSERT_TRUE(OpenAls(QStringLiteral("ROOSTER"))) << dialogs.texts().join('|').toStdString();
    // ROOSTER sees fewer employees than the table holds, so some assignments belong to employees
    // outside its view.
    ASSERT_LT(CDU->TbWerknemer->recordCount(),
              Aantal(QStringLiteral("select count(*) from WERKNEMER")));
    ASSERT_TRUE(CDU->TbCao->locate(QStringLiteral("CAONUMMER"), {99997}));
    // Deletes the located arrangement; no assignment may remain, not even one for an unseen
    // employee.
    EXPECT_TRUE(VerwijderCaoRegeling()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(Aantal(QStringLiteral("select count(*) from CAO where CAONUMMER = 99997")), 0);
    EXPECT_EQ(Aantal(QStringLiteral("select count(*) from CAOLIJST where CAONUMMER = 99997")), 0);
}

// The program shows a planner only the employees of its departments; moving one of them
// elsewhere is refused by the database, in the program's words. The refusal would come again
// at every save: once told, the change is undone to what the database holds.
TEST_F(DemoRollen, MovingAnEmployeeOutOfTheUsersDepartmentsIsRefusedInDutch) {
    ASSERT_TRUE(OpenAls(QStringLiteral("ROOSTER"))) << dialogs.texts().join('|').toStdString();
    ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("NAAM"), {QStringLiteral("Visser")}));
    CDU->TbWerknemer->edit();
    // Magazijn, Visser's stored department, is in ROOSTER's view, and Verkoop is not.
    CDU->TbWerknemer->fieldByName(QStringLiteral("AFDELING"))
        .setAsString(QStringLiteral("Verkoop"));
    CDU->TbWerknemer->post();

    const TOpslagResultaat r = CDU->BewaarWerknemers(-1);

    // After the refusal the cache is reloaded: no change is pending, and the field shows Magazijn
    // again.
    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Herladen);
    EXPECT_EQ(CDU->TbWerknemer->changeCount(), 0);
    EXPECT_EQ(CDU->TbWerknemer->fieldByName(QStringLiteral("AFDELING")).asString(),
              QStringLiteral("Magazijn"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        QStringLiteral("Uw wijzigingen aan de werknemergegevens zijn niet opgeslagen.\r\nU heeft "
                       "geen rechten om deze gegevens te wijzigen.\n(Melding van de database: ")))
        << dialogs.shown()[0].text.toStdString();
    // The stored department is unchanged.
    fb::Attachment beheer;
    beheer.connect(server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
    fb::Transaction tx(beheer);
    EXPECT_EQ(fb::selectRow(tx, QStringLiteral("select AFDELING from WERKNEMER where NAAM = "
                                               "'Visser'"))
                  .at(0),
              fb::Value(QStringLiteral("Magazijn")));
}

// A save of days over the server as a user of the database's own access rights: the lock every
// day save takes first is granted to a user who may change days, and a user who may only read
// them is told so in Dutch, with nothing written.
TEST_F(DemoRollen, ADaySaveLocksForWhoMayChangeDaysAndIsRefusedInDutchToWhoMayOnlyRead) {
    const struct {
        const char* gebruiker;
        bool magSchrijven;
    } gebruikers[] = {{"ROOSTER", true}, {"RAPPORT", false}};
    // The latest year that has day rows, so the loaded year has working days.
    int jaar = 0;
    {
        fb::Attachment beheer;
        beheer.connect(server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(beheer);
        jaar = fb::selectRow(tx, QStringLiteral("select max(extract(year from DAG)) from DAG"))
                   .at(0)
                   .toInt();
    }
    for (const auto& g : gebruikers) {
        SCOPED_TRACE(g.gebruiker);
        // The clock is fixed at mid-June of that year before opening.
        sys::setFixedNow(QDateTime(QDate(jaar, 6, 15), QTime(10, 0)));
        ASSERT_TRUE(OpenAls(QString::fromUtf8(g.gebruiker)))
            << dialogs.texts().join('|').toStdString();
        ZetWerkjaar(static_cast<std::uint16_t>(jaar));
        ASSERT_NE(CDU->TbDag, nullptr);
        auto eigenJaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(jaar));
        TWerknemerJaar& wj = *eigenJaar;
        // The first employee the user sees with a working day in the year.
        std::int32_t werknemer = 0;
        int dag = -1;
        // The increment runs once more after the day is found, so the cursor ends one row further
        // on, while werknemer keeps the number found.
        for (CDU->TbWerknemer->first(); dag < 0 && !CDU->TbWerknemer->eof();
             CDU->TbWerknemer->next()) {
            werknemer =
                CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
            CDU->LaadDagRijen(werknemer, true);
            LaadJaarDagen(wj, werknemer, jaar, wj.JaarDagen);
            for (int d = 0; d <= LaatsteDagnummerWerkjaar(wj) && dag < 0; ++d) {
                // dag stays -1 until the first day that has work.
                dag = wj.JaarDagen[static_cast<std::size_t>(d)].Heeft(tsWerk) ? d : -1;
            }
        }
        ASSERT_GE(dag, 0);
        // Reads the stored end time of that day as SYSDBA, apart from the user's caches.
        const auto opgeslagenEinde = [&] {
            fb::Attachment beheer;
            beheer.connect(
                server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
            fb::Transaction tx(beheer);
            return fb::selectRow(tx,
                                 QStringLiteral("select EINDTIJD from DAG where WERKNEMERNUMMER "
                                                "= ? and DAG = ? and TIJDSOORT = 1"),
                                 {werknemer, fb::Value::date(wj.WerkjaarBegin + dag)})
                .at(0);
        };
        const fb::Value eerder = opgeslagenEinde();
        // Five minutes later: 5 / 1440 is about 0.00347 day.
        const double nieuw = wj.JaarDagen[static_cast<std::size_t>(dag)].Werk.Eind + 5.0 / 1440.0;
        wj.JaarDagen[static_cast<std::size_t>(dag)].Werk.Eind = nieuw;

        const TOpslagResultaat r = BewaarJaarDagen(wj);

        if (g.magSchrijven) {
            EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Opgeslagen);
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
            // The writer's change is stored as a time value.
            EXPECT_EQ(opgeslagenEinde(), fb::Value::time(nieuw));
        } else {
            EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Mislukt);
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown()[0].text,
                      QStringLiteral("Uw wijzigingen aan de Dagenadministratie zijn niet "
                                     "opgeslagen.\r\nU heeft geen rechten om deze gegevens te "
                                     "wijzigen."));
            // For the reader nothing is written, and the buffer keeps the change instead of
            // reloading.
            EXPECT_EQ(opgeslagenEinde(), eerder);
            EXPECT_EQ(wj.JaarDagen[static_cast<std::size_t>(dag)].Werk.Eind, nieuw);
        }
        // Neither outcome leaves the day transaction open.
        EXPECT_FALSE(CDU->TranDag->inTransaction());
        CDU->SluitDatabase();
        cdutest::ResetGlobals();
        dialogs.clear();
    }
}

// The year transition over the server as personnel affairs ("Administrateur Aanstellingsgegevens",
// every employee): every write it makes (leave rows, the days of the new year, the lock of each
// employee) is one the database's own rights let through.
TEST_F(DemoRollen, PersonnelAffairsRunsTheYearTransitionWithinTheDatabasesRights) {
    // One owner attachment serves every count in this test.
    fb::Attachment beheer;
    beheer.connect(server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword()));
    int jaar = 0;
    // Each count runs in a read-committed no-wait transaction, so it sees what the transition
    // committed.
    const auto aantal = [&beheer](const QString& sql, const std::vector<fb::Value>& param) {
        fb::Transaction tx(beheer, fb::TransactionOptions::readCommittedNoWait());
        return fb::selectRow(tx, sql, param).at(0).toInt();
    };
    {
        fb::Transaction tx(beheer);
        jaar = fb::selectRow(tx, QStringLiteral("select max(extract(year from DAG)) from DAG"))
                   .at(0)
                   .toInt();
        // Open-ended arrangements get an explicit end, so that every entitlement is calculated.
        fb::execute(tx, QStringLiteral("update CAO set GELDIGTOT = '2099-12-31' where GELDIGTOT = "
                                       "GELDIGVAN"));
        tx.commit();
    }
    sys::setFixedNow(QDateTime(QDate(jaar, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(OpenAls(QStringLiteral("PERSONEELSZAKEN")))
        << dialogs.texts().join('|').toStdString();
    // The transition starts from the latest year that has day rows.
    ZetWerkjaar(static_cast<std::uint16_t>(jaar));

    const TJaarovergangUitkomst u = VoerJaarovergangUit({});

    ASSERT_TRUE(u.Gelukt()) << u.Mislukt.join('|').toStdString();
    // The working year moves on by one.
    EXPECT_EQ(CDU->Werkjaar, jaar + 1);
    // One leave row is stored for every employee the transition counted in Totaal.
    EXPECT_EQ(aantal(QStringLiteral("select count(*) from VERLOF where JAAR = ?"), {jaar + 1}),
              u.Totaal);
    EXPECT_GT(
        aantal(QStringLiteral("select count(*) from DAG where DAG between ? and ?"),
               {fb::Value::date(Datum(jaar + 1, 1, 1)), fb::Value::date(Datum(jaar + 1, 12, 31))}),
        0);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

// An employee moved out of a planner's departments by someone else while the planner works on
// its days: the database refuses the planner's save by its rights, and the planner is told so,
// with the employee's name, on both ways days are saved; nothing is written.
TEST_F(DemoRollen, ADaySaveRefusedByTheRightsIsToldAsSuchNamingTheEmployee) {
    int jaar = 0;
    std::int32_t werknemer = 0;
    // Owner connection parameters, used for each move and count.
    const auto sysdba = [this] {
        return server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword());
    };
    {
        fb::Attachment beheer;
        beheer.connect(sysdba());
        fb::Transaction tx(beheer);
        werknemer = fb::selectRow(tx, QStringLiteral("select WERKNEMERNUMMER from WERKNEMER "
                                                     "where NAAM = 'Visser'"))
                        .at(0)
                        .toInt();
        jaar = fb::selectRow(tx,
                             QStringLiteral("select max(extract(year from DAG)) from DAG "
                                            "where WERKNEMERNUMMER = ?"),
                             {werknemer})
                   .at(0)
                   .toInt();
    }
    const auto verplaats = [&](const char* afdeling) {
        fb::Attachment beheer;
        beheer.connect(sysdba());
        fb::Transaction tx(beheer);
        fb::execute(tx,
                    QStringLiteral("update WERKNEMER set AFDELING = ? where WERKNEMERNUMMER = ?"),
                    {QString::fromUtf8(afdeling), werknemer});
        tx.commit();
    };
    // The result is the count and the sum of end times in minutes: two rows ending at 16:00 and
    // 17:00 give "2:1980" (960 + 1020).
    const auto aantalDagen = [&] {
        fb::Attachment beheer;
        beheer.connect(sysdba());
        fb::Transaction tx(beheer);
        return fb::selectRow(tx,
                             QStringLiteral("select count(*) || ':' || coalesce(sum(datediff("
                                            "minute from time '00:00' to EINDTIJD)), 0) from "
                                            "DAG where WERKNEMERNUMMER = ?"),
                             {werknemer})
            .at(0)
            .toString();
    };
    sys::setFixedNow(QDateTime(QDate(jaar, 6, 15), QTime(10, 0)));
    const QString geweigerd = QStringLiteral("U heeft geen rechten om deze gegevens te wijzigen.");
    // The same refusal is checked on both save paths: the year buffer through BewaarJaarDagen,
    // then the day rows through BewaarDagen.
    for (const bool jaarbuffer : {true, false}) {
        SCOPED_TRACE(jaarbuffer ? "year buffer" : "day rows");
        // Visser is moved into ROOSTER's view before the logon, so his days can be loaded.
        verplaats("Magazijn");
        ASSERT_TRUE(OpenAls(QStringLiteral("ROOSTER"))) << dialogs.texts().join('|').toStdString();
        ZetWerkjaar(static_cast<std::uint16_t>(jaar));
        ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {werknemer}));
        CDU->LaadDagRijen(werknemer, true);
        auto eigenJaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(jaar));
        TWerknemerJaar& wj = *eigenJaar;
        LaadJaarDagen(wj, werknemer, jaar, wj.JaarDagen);
        const QString voor = aantalDagen();
        // The move out comes after loading and counting, so only the save meets the restriction.
        verplaats("Verkoop");

        TOpslagResultaat r;
        if (jaarbuffer) {
            // The year-buffer path sets 10 June to work from 06:01 to 14:59.
            TDagRecord& dag = wj.JaarDagen[static_cast<std::size_t>(cdutest::Datum(jaar, 6, 10) -
                                                                    wj.WerkjaarBegin)];
            dag.Zet(tsWerk);
            dag.Werk = {Uur(6, 1), Uur(14, 59), 0.0};
            r = BewaarJaarDagen(wj);
        } else {
            // The day-row path changes the end of the first loaded row to 23:59.
            ASSERT_FALSE(CDU->TbDag->isEmpty());
            CDU->TbDag->first();
            CDU->TbDag->edit();
            CDU->TbDag->fieldByName(QStringLiteral("EINDTIJD"))
                .setAsString(QStringLiteral("23:59"));
            CDU->TbDag->post();
            r = CDU->BewaarDagen();
        }

        EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Mislukt);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const QString tekst = dialogs.shown()[0].text;
        EXPECT_TRUE(tekst.contains(geweigerd)) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("Visser"))) << tekst.toStdString();
        // The refusal comes from the rights, so it must not be worded as another user's change.
        EXPECT_FALSE(tekst.contains(QStringLiteral("andere gebruiker"))) << tekst.toStdString();
        // Neither the number of day rows nor the summed end times have changed.
        EXPECT_EQ(aantalDagen(), voor);
        CDU->SluitDatabase();
        cdutest::ResetGlobals();
        dialogs.clear();
    }
}

} // namespace

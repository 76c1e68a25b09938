// The kinds of time a role changes in the day rows, held by the database itself: over the
// server, as a user with another SQL tool and as the program, the year transition included.

#include "cdu/CduFixture.h"

#include "core/basis/Datumfuncties.h"
#include "core/beheer/Jaarovergang.h"
#include "core/dagen/JaarDagen.h"
#include "core/gegevens/DagRecord.h"
#include "core/gegevens/Rollen.h"
#include "core/gegevens/WerknemerJaar.h"
#include "core/kalender/Kalenderopdrachten.h"
#include "data/DataSet.h"
#include "fb/FbError.h"
#include "testutils/FirebirdServer.h"
#include "testutils/TestPaths.h"

namespace {

using cdutest::Datum;

const QString kWachtwoord = QStringLiteral("demo2026");

// The kinds of time of every role as the program has them.
std::uint32_t ProgrammaSoorten(const QString& rol) {
    return WijzigbareTijdsoorten(rol, RolVan(rol).Schrijf, false);
}

class Dagsoorten : public cdutest::CduTest {
protected:
    void SetUp() override {
        CduTest::SetUp();
        bestand = server.copyDatabase(testutils::demoFile(), QStringLiteral("demo.kdb"));
        jaar = Waarde(QStringLiteral("select max(extract(year from DAG)) from DAG")).toInt();
    }

    fb::ConnectParams Eigenaar() const {
        return server.params(bestand, QStringLiteral("SYSDBA"), server.adminPassword());
    }
    // Statements of the owner, each committed.
    void AlsEigenaar(std::initializer_list<QString> sql, const std::vector<fb::Value>& param = {}) {
        fb::Attachment a;
        a.connect(Eigenaar());
        for (const QString& s : sql) {
            fb::Transaction tx(a);
            fb::execute(tx, s, s.contains(QLatin1Char('?')) ? param : std::vector<fb::Value>{});
            tx.commit();
        }
    }
    // The first column of the first row, as the owner reads it.
    fb::Value Waarde(const QString& sql, const std::vector<fb::Value>& param = {}) const {
        fb::Attachment a;
        a.connect(Eigenaar());
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        return fb::selectRow(tx, sql, param).at(0);
    }
    int Nummer(const char* naam) const {
        return Waarde(QStringLiteral("select WERKNEMERNUMMER from WERKNEMER where NAAM = ?"),
                      {QString::fromUtf8(naam)})
            .toInt();
    }
    // A demo user (or any account with a TOEGANG row) logged on over the server.
    void Verbind(fb::Attachment& a, const QString& gebruiker) {
        server.addUser(gebruiker, kWachtwoord);
        a.connect(server.params(bestand, gebruiker, kWachtwoord));
    }
    // The program of a demo user over the server, its data opened.
    bool OpenAls(const QString& gebruiker) {
        server.addUser(gebruiker, kWachtwoord);
        CDU = std::make_unique<TCDU>();
        CDU->IBDatabase1.connect(server.params(bestand, gebruiker, kWachtwoord));
        Gebruikersnaam = gebruiker;
        Ingelogd = true;
        sys::setFixedNow(QDateTime(QDate(jaar, 6, 15), QTime(10, 0)));
        return CDU->OpenDatabase();
    }
    void SluitProgramma() {
        CDU->SluitDatabase();
        cdutest::ResetGlobals();
        dialogs.clear();
    }

    // One statement in a transaction of its own, rolled back after: whether the database let
    // it through.
    static bool Mag(fb::Attachment& a, const QString& sql, const std::vector<fb::Value>& param) {
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        const bool gelukt = Mag(tx, sql, param);
        if (tx.inTransaction()) {
            tx.rollback();
        }
        return gelukt;
    }
    // The same in a transaction that goes on. A refusal must be one of rights; a write let
    // through must reach a row.
    static bool Mag(fb::Transaction& tx, const QString& sql, const std::vector<fb::Value>& param) {
        try {
            const std::int64_t geraakt = fb::execute(tx, sql, param);
            EXPECT_TRUE(geraakt > 0 || sql.startsWith(QStringLiteral("execute"))) << "no row";
            return true;
        } catch (const fb::Error& e) {
            EXPECT_EQ(e.cause(), fb::Cause::NoRight) << e.message().toStdString();
            return false;
        }
    }

    testutils::FirebirdServer server;
    QString bestand;
    int jaar = 0;
};

const QString kInvoegen = QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, "
                                         "BEGINTIJD, EINDTIJD) values (?, ?, ?, '09:00', '17:00')");

// The database's kinds of every role are the role table's, and a role text that is not
// exactly one of the table's changes no kind.
TEST_F(Dagsoorten, TheDatabasesKindsOfEveryRoleAreTheProgramsKinds) {
    QStringList rollen;
    for (const TRol& rol : Rollen()) {
        rollen << QString::fromUtf8(rol.Naam);
    }
    ASSERT_EQ(rollen.size(), 11);
    for (const QString& rol : rollen + QStringList{QStringLiteral("administrateur verlofdagen"),
                                                   QStringLiteral("Administrateur Ziektedagen "),
                                                   QStringLiteral("Onbekend"), QString()}) {
        SCOPED_TRACE(rol.toStdString());
        EXPECT_EQ(
            static_cast<std::uint32_t>(
                Waarde(QStringLiteral("select KV_TIJDSOORTMASKER(?) from RDB$DATABASE"), {rol})
                    .toInt()),
            ProgrammaSoorten(rol));
    }
}

// Every role of the role table, at the database: it inserts, changes and deletes the day rows
// of the kinds the program lets it change, of every kind stored (the second work break under
// its own code), and no others; a row stored again with the same times (a day saved whole)
// changes no kind. It calls the transition's procedure when the program lets it run the
// transition.
TEST_F(Dagsoorten, EveryRoleWritesTheDayRowsOfItsOwnKindsAndNoOthers) {
    const int jansen = Nummer("Jansen");
    const fb::Value bestaand = fb::Value::date(Datum(1990, 1, 2));
    const fb::Value nieuw = fb::Value::date(Datum(1990, 1, 3));
    for (const TTijdsoortInfo& soort : Tijdsoorten()) {
        if (soort.DagCode != 0) {
            AlsEigenaar({kInvoegen}, {jansen, bestaand, soort.DagCode});
        }
    }
    int volgnummer = 0;
    for (const TRol& rol : Rollen()) {
        const QString naam = QString::fromUtf8(rol.Naam);
        SCOPED_TRACE(rol.Naam);
        const QString account = QStringLiteral("DAGROL%1").arg(++volgnummer);
        AlsEigenaar({QStringLiteral("insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, "
                                    "GEGEVENSTOEGANG, ROL) values (?, ?, 2, ?)")},
                    {account, jansen, naam});
        fb::Attachment a;
        Verbind(a, account);
        // The transition's own procedure, for the roles the program lets run the transition.
        EXPECT_EQ(Mag(a, QStringLiteral("execute procedure KV_JAAROVERGANG(?, 1990)"), {jansen}),
                  JaarovergangOntbrekendeRechten(2, rol.Lees, rol.Schrijf).isEmpty());
        for (const TTijdsoortInfo& soort : Tijdsoorten()) {
            if (soort.DagCode == 0) {
                continue;
            }
            SCOPED_TRACE(soort.DagCode);
            const bool verwacht = (ProgrammaSoorten(naam) & Vlag(soort.Soort)) != 0;
            const std::vector<fb::Value> rij = {jansen, bestaand, soort.DagCode};
            const QString waar =
                QStringLiteral(" where WERKNEMERNUMMER = ? and DAG = ? and TIJDSOORT = ?");
            EXPECT_EQ(Mag(a, kInvoegen, {jansen, nieuw, soort.DagCode}), verwacht);
            EXPECT_EQ(Mag(a, QStringLiteral("update DAG set EINDTIJD = '18:00'") + waar, rij),
                      verwacht);
            EXPECT_EQ(Mag(a, QStringLiteral("delete from DAG") + waar, rij), verwacht);
            EXPECT_EQ(Mag(a,
                          QStringLiteral("update DAG set TIJDSTEMPEL = CURRENT_TIMESTAMP") + waar,
                          rij),
                      (rol.Schrijf & SchrijfDagen) != 0);
        }
    }
}

// What the demo's leave and sickness administrators try with another SQL tool: neither writes
// the other's rows, nor work, flex or special leave, nor turns a row of its own into one of the
// other's kinds or the other way round; each writes its own.
TEST_F(Dagsoorten, LeaveAndSicknessAdministratorsWriteOnlyTheirOwnKinds) {
    const int eerste = Waarde(QStringLiteral("select min(WERKNEMERNUMMER) from WERKNEMER")).toInt();
    const fb::Value datum = fb::Value::date(Datum(2025, 3, 4));
    const fb::Value andere = fb::Value::date(Datum(2025, 3, 5));
    for (const int soort : {tsZiekte, tsVerlof}) {
        AlsEigenaar({kInvoegen}, {eerste, datum, static_cast<int>(Vlag(TTijdsoort(soort)))});
    }
    const struct {
        const char* gebruiker;
        int eigen; // a kind of its own part
        int ander; // one of the other part
    } gebruikers[] = {{"VERLOF", 4, 2}, {"ZIEKTE", 2, 4}};
    const QString waar = QStringLiteral(" where WERKNEMERNUMMER = ? and DAG = ? and TIJDSOORT = ?");
    for (const auto& g : gebruikers) {
        SCOPED_TRACE(g.gebruiker);
        fb::Attachment a;
        Verbind(a, QString::fromUtf8(g.gebruiker));
        const struct {
            QString sql;
            std::vector<fb::Value> param;
            bool mag;
        } gevallen[] = {
            {kInvoegen, {eerste, andere, g.ander}, false},
            {kInvoegen, {eerste, andere, 1}, false},
            {kInvoegen, {eerste, andere, 128}, false},
            {kInvoegen, {eerste, andere, 512}, false},
            {QStringLiteral("update DAG set TIJDSOORT = %1, DAG = DAG + 1").arg(g.ander) + waar,
             {eerste, datum, g.eigen},
             false},
            {QStringLiteral("update DAG set TIJDSOORT = %1, DAG = DAG + 1").arg(g.eigen) + waar,
             {eerste, datum, g.ander},
             false},
            {QStringLiteral("update DAG set BEGINTIJD = '10:00'") + waar,
             {eerste, datum, g.ander},
             false},
            {QStringLiteral("delete from DAG") + waar, {eerste, datum, g.ander}, false},
            {kInvoegen, {eerste, andere, g.eigen}, true},
            {QStringLiteral("update DAG set BEGINTIJD = '10:00'") + waar,
             {eerste, datum, g.eigen},
             true},
            {QStringLiteral("delete from DAG") + waar, {eerste, datum, g.eigen}, true},
        };
        for (const auto& geval : gevallen) {
            SCOPED_TRACE(geval.sql.toStdString() + " " + geval.param[2].toString().toStdString());
            EXPECT_EQ(Mag(a, geval.sql, geval.param), geval.mag);
        }
    }
}

// The program's own saves of days as the leave and the sickness administrator: leave booked on
// a working day, and sickness booked over a holiday whose row (with no times, as an older file
// may hold it) the save stores again with the day.
TEST_F(Dagsoorten, TheProgramsOwnDaySavesOfLeaveAndSicknessGoThrough) {
    const int jansen = Nummer("Jansen");
    // The first Sunday of March: a holiday row the calendar shows whatever the date.
    double zondag = Datum(jaar, 3, 1);
    while (DagVanDeWeek(zondag) != 7) {
        zondag += 1;
    }
    AlsEigenaar({QStringLiteral("delete from DAG where WERKNEMERNUMMER = ? and DAG between ? - 1 "
                                "and ?")},
                {jansen, fb::Value::date(zondag), fb::Value::date(zondag)});
    AlsEigenaar({QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT) values (?, ?, "
                                "32)")},
                {jansen, fb::Value::date(zondag)});
    const auto aantal = [&](double datum, int soort) {
        return Waarde(QStringLiteral("select count(*) from DAG where WERKNEMERNUMMER = ? and DAG "
                                     "= ? and TIJDSOORT = ?"),
                      {jansen, fb::Value::date(datum), soort})
            .toInt();
    };
    for (const char* gebruiker : {"VERLOF", "ZIEKTE"}) {
        SCOPED_TRACE(gebruiker);
        ASSERT_TRUE(OpenAls(QString::fromUtf8(gebruiker)))
            << dialogs.texts().join('|').toStdString();
        ZetWerkjaar(static_cast<std::uint16_t>(jaar));
        ASSERT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("WERKNEMERNUMMER"), {jansen}));
        CDU->LaadDagRijen(jansen, true);
        auto eigenJaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(jaar));
        TWerknemerJaar& wj = *eigenJaar;
        LaadJaarDagen(wj, jansen, jaar, wj.JaarDagen);
        double datum = zondag;
        int soort = tsZiekte;
        if (QString::fromUtf8(gebruiker) == QStringLiteral("VERLOF")) {
            // The first working day without leave after the Sunday.
            int d = static_cast<int>(zondag - wj.WerkjaarBegin);
            while (d < wj.LaatsteDagnummer() &&
                   (!wj.JaarDagen[static_cast<std::size_t>(d)].Heeft(tsWerk) ||
                    wj.JaarDagen[static_cast<std::size_t>(d)].Heeft(tsVerlof))) {
                ++d;
            }
            ASSERT_TRUE(wj.JaarDagen[static_cast<std::size_t>(d)].Heeft(tsWerk));
            TDagRecord& dag = wj.JaarDagen[static_cast<std::size_t>(d)];
            dag.Zet(tsVerlof);
            dag.Verlof.Begin = dag.Werk.Begin;
            dag.Verlof.Eind = dag.Werk.Eind;
            datum = wj.WerkjaarBegin + d;
            soort = tsVerlof;
        } else {
            const int d = static_cast<int>(zondag - wj.WerkjaarBegin);
            ASSERT_TRUE(wj.JaarDagen[static_cast<std::size_t>(d)].Heeft(tsFeestdag));
            BoekZiektedagen(wj, wj.JaarDagen, tsZiekte, d - 1, d, {false, false});
        }
        const int code = static_cast<int>(Vlag(TTijdsoort(soort)));
        ASSERT_EQ(aantal(datum, code), 0);

        const TOpslagResultaat r = BewaarJaarDagen(wj);

        EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Opgeslagen) << r.Melding.toStdString();
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
        EXPECT_EQ(aantal(datum, code), 1);
        EXPECT_EQ(aantal(zondag, 32), 1);
        SluitProgramma();
    }
}

// The year transition as the leave and as the sickness administrator over the server: the
// days of the new year are made anew, those of the other part and the work rows included, also
// for an employee whose appointment ended (whose days of the new year go). Once it is done the
// user changes no such row of that year any more.
TEST_F(Dagsoorten, TheYearTransitionRunsForTheLeaveAndTheSicknessAdministrator) {
    // Open-ended arrangements get an explicit end, so that every entitlement is calculated.
    AlsEigenaar({QStringLiteral("update CAO set GELDIGTOT = '2099-12-31' where GELDIGTOT = "
                                "GELDIGVAN")});
    // Two employees with a weekly roster on 31 December; the appointment of the second ends
    // in November, so that its days of the new year go.
    std::vector<int> wekelijks;
    {
        fb::Attachment a;
        a.connect(Eigenaar());
        fb::Transaction tx(a);
        fb::Statement s(tx, QStringLiteral("select distinct WERKNEMERNUMMER from AANSTELLINGEN "
                                           "where BEGINDATUM <= ? and (EINDDATUM >= ? or "
                                           "EINDDATUM = BEGINDATUM) and ROOSTERDUUR = 1 order by "
                                           "1"));
        s.execute({fb::Value::date(Datum(jaar, 12, 31)), fb::Value::date(Datum(jaar, 12, 31))});
        while (s.fetch()) {
            wekelijks.push_back(s.value(0).toInt());
        }
    }
    ASSERT_GE(wekelijks.size(), 2u);
    const int doorgerold = wekelijks.front();
    const int weg = wekelijks.back();
    AlsEigenaar(
        {QStringLiteral("update AANSTELLINGEN set EINDDATUM = ? where WERKNEMERNUMMER = ?")},
        {fb::Value::date(Datum(jaar, 11, 30)), weg});
    const fb::Value maart = fb::Value::date(Datum(jaar + 1, 3, 4));
    const auto aantal = [&](int werknemer, const QString& voorwaarde) {
        return Waarde(QStringLiteral("select count(*) from DAG where WERKNEMERNUMMER = ? and DAG "
                                     "between ? and ? and ") +
                          voorwaarde,
                      {werknemer, fb::Value::date(Datum(jaar + 1, 1, 1)),
                       fb::Value::date(Datum(jaar + 1, 12, 31))})
            .toInt();
    };
    const struct {
        const char* gebruiker;
        int eigen; // a kind of its own part
        int ander; // one of the other part
    } gebruikers[] = {{"VERLOF", 4, 2}, {"ZIEKTE", 2, 4}};
    for (const auto& g : gebruikers) {
        SCOPED_TRACE(g.gebruiker);
        // Rows of both parts in the new year, at times no roster books.
        AlsEigenaar({QStringLiteral("delete from DAG where DAG > ?")},
                    {fb::Value::date(Datum(jaar, 12, 31))});
        for (const int w : {doorgerold, weg}) {
            for (const int soort : {g.eigen, g.ander}) {
                AlsEigenaar({QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, "
                                            "BEGINTIJD, EINDTIJD) values (?, ?, ?, '01:00', "
                                            "'02:00')")},
                            {w, maart, soort});
            }
        }
        ASSERT_TRUE(OpenAls(QString::fromUtf8(g.gebruiker)))
            << dialogs.texts().join('|').toStdString();
        ZetWerkjaar(static_cast<std::uint16_t>(jaar));

        const TJaarovergangUitkomst u = VoerJaarovergangUit({});

        ASSERT_TRUE(u.Gelukt()) << u.Mislukt.join('|').toStdString();
        EXPECT_EQ(u.Verwerkt, u.Totaal);
        EXPECT_EQ(CDU->Werkjaar, jaar + 1);
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
        SluitProgramma();
        EXPECT_EQ(aantal(doorgerold, QStringLiteral("BEGINTIJD = '01:00'")), 0);
        EXPECT_GT(aantal(doorgerold, QStringLiteral("TIJDSOORT = 1")), 0);
        EXPECT_EQ(aantal(weg, QStringLiteral("1 = 1")), 0);

        fb::Attachment a;
        Verbind(a, QString::fromUtf8(g.gebruiker));
        EXPECT_FALSE(Mag(a, kInvoegen, {weg, maart, g.ander}));
        EXPECT_FALSE(Mag(a, kInvoegen, {weg, maart, 1}));
        EXPECT_TRUE(Mag(a, kInvoegen, {weg, maart, g.eigen}));
    }
}

// The transition's procedure: only a user who may run the transition calls it, and it opens
// the rows of the one employee and year it names, for the one transaction. The note it keeps
// is its own to write, and the checks' functions are the checks' own.
TEST_F(Dagsoorten, TheTransitionsProcedureOpensOneEmployeesYearForWhoMayRunIt) {
    const int jansen = Nummer("Jansen");
    const int ander = Waarde(QStringLiteral("select min(WERKNEMERNUMMER) from WERKNEMER where "
                                            "WERKNEMERNUMMER <> ?"),
                             {jansen})
                          .toInt();
    const fb::Value nieuw = fb::Value::date(Datum(jaar + 1, 3, 4));
    const fb::Value oud = fb::Value::date(Datum(jaar, 3, 4));
    fb::Attachment verlof;
    Verbind(verlof, QStringLiteral("VERLOF"));
    {
        fb::Transaction tx(verlof, fb::TransactionOptions::readCommittedNoWait());
        EXPECT_TRUE(
            Mag(tx, QStringLiteral("execute procedure KV_JAAROVERGANG(?, ?)"), {jansen, jaar + 1}));
        const QString ziek = QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, "
                                            "BEGINTIJD, EINDTIJD) values (?, ?, 2, '09:00', "
                                            "'17:00')");
        EXPECT_FALSE(Mag(tx, ziek, {jansen, oud}));
        EXPECT_FALSE(Mag(tx, ziek, {ander, nieuw}));
        EXPECT_TRUE(Mag(tx, ziek, {jansen, nieuw}));
        tx.rollback();
    }
    EXPECT_FALSE(Mag(verlof, kInvoegen, {jansen, nieuw, 2}));
    EXPECT_FALSE(Mag(verlof, QStringLiteral("insert into KV_JAAROVERGANG_DAGEN values (?, ?)"),
                     {jansen, jaar + 1}));
    for (const char* sql : {"select KV_TIJDSOORTMASKER('Databasebeheerder') from RDB$DATABASE",
                            "execute procedure KV_CONTROLEER_TIJDSOORT(1, '2025-03-04', 2)"}) {
        EXPECT_FALSE(Mag(verlof, QString::fromUtf8(sql), {})) << sql;
    }

    // A reporting role, a planner of some departments and a login without a row.
    for (const char* gebruiker : {"RAPPORT", "ROOSTER", "VREEMDE"}) {
        SCOPED_TRACE(gebruiker);
        fb::Attachment a;
        Verbind(a, QString::fromUtf8(gebruiker));
        EXPECT_FALSE(
            Mag(a, QStringLiteral("execute procedure KV_JAAROVERGANG(?, ?)"), {jansen, jaar + 1}));
    }
}

// A file whose rights checked the days by the write mask alone gets the check of the kinds of
// time when its owner connects next, not when another user does. Until then the program's
// users work with it as it is: the leave administrator's year transition needs no procedure the
// older rights lack.
TEST_F(Dagsoorten, AnExistingFileGetsTheCheckOfTheKindsWhenItsOwnerConnectsNext) {
    AlsEigenaar({
        QStringLiteral("create or alter trigger KV_RECHT_DAG for DAG active before insert or "
                       "update or delete position 10 as begin execute procedure "
                       "KV_CONTROLEER_DETAIL('DAG', 8, not inserting, old.WERKNEMERNUMMER, not "
                       "deleting, new.WERKNEMERNUMMER); end"),
        QStringLiteral("drop procedure KV_JAAROVERGANG"),
        QStringLiteral("drop procedure KV_CONTROLEER_TIJDSOORT"),
        QStringLiteral("drop function KV_TIJDSOORTMASKER"),
        QStringLiteral("drop table KV_JAAROVERGANG_DAGEN"),
        QStringLiteral("comment on exception KV_GEEN_RECHT is 'Toegangsrechten 3'"),
        QStringLiteral("update CAO set GELDIGTOT = '2099-12-31' where GELDIGTOT = GELDIGVAN"),
    });
    const int jansen = Nummer("Jansen");
    const fb::Value datum = fb::Value::date(Datum(1990, 3, 4));
    fb::Attachment verlof;
    Verbind(verlof, QStringLiteral("VERLOF"));
    EXPECT_TRUE(Mag(verlof, kInvoegen, {jansen, datum, 2}));
    ASSERT_TRUE(OpenAls(QStringLiteral("VERLOF"))) << dialogs.texts().join('|').toStdString();
    ZetWerkjaar(static_cast<std::uint16_t>(jaar));
    const TJaarovergangUitkomst u = VoerJaarovergangUit({});
    EXPECT_TRUE(u.Gelukt()) << u.Mislukt.join('|').toStdString();
    SluitProgramma();
    EXPECT_TRUE(Mag(verlof, kInvoegen, {jansen, datum, 2}));

    {
        fb::Attachment eigenaar;
        eigenaar.connect(Eigenaar());
        fb::Transaction aux(eigenaar);
        WerkSchemaBij(aux);
    }

    verlof.disconnect();
    Verbind(verlof, QStringLiteral("VERLOF"));
    EXPECT_FALSE(Mag(verlof, kInvoegen, {jansen, datum, 2}));
    EXPECT_TRUE(Mag(verlof, kInvoegen, {jansen, datum, 4}));
    EXPECT_TRUE(
        Mag(verlof, QStringLiteral("execute procedure KV_JAAROVERGANG(?, ?)"), {jansen, 1990}));
    EXPECT_EQ(Waarde(QStringLiteral("select cast(RDB$DESCRIPTION as varchar(100)) from "
                                    "RDB$EXCEPTIONS where RDB$EXCEPTION_NAME = 'KV_GEEN_RECHT'"))
                  .toString()
                  .toStdString(),
              "Toegangsrechten 4");
}

} // namespace

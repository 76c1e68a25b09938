// What each role of the demo database may read and change when its user bypasses the program
// and works with plain SQL over the server.

#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRecord.h"
#include "core/gegevens/Rollen.h"
#include "core/gegevens/SchemaUpgrade.h"
#include "fb/Attachment.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "testutils/FirebirdServer.h"
#include "testutils/ScriptedDialogs.h"
#include "testutils/TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>

namespace {

// The tables in the order of the columns of the expectations below.
const char* const kTabellen[] = {"WERKNEMER", "NAW", "CAOLIJST", "AANSTELLINGEN", "VERLOF", "ZIEK",
                                 "DAG",       "CAO", "OPTIE",    "NUMMER",        "TOEGANG"};
constexpr int kAantalTabellen = sizeof kTabellen / sizeof kTabellen[0];

// One demo user: who it is, which employees it reaches, and per table (in the order of
// kTabellen) whether it may read ("L") and change ("S") rows it reaches.
struct Rol {
    const char* gebruiker;
    const char* binnen; // an employee the user reaches
    const char* buiten; // one it does not reach; empty when it reaches everybody
    const char* lezen;
    const char* schrijven;
};

// The role table: read mask 1 employee records and addresses, 2 appointments, 4 leave,
// 8 sickness, 16 days; write mask 1 employee records and addresses, 2 leave and
// arrangements, 4 sickness, 8 days, 16 appointments. Every user reads arrangements,
// options and numbers and the assigned arrangements, writes its own options; numbers are
// changed by administrators, access rows by the owner only, and only administrators read
// the access rows of all users.
//                    W N C A V Z D C O N T
const Rol kRollen[] = {
    {"BEHEERDER", "Jansen", "", "LLLLLLLLLLL", "SSSSSSSSSS-"},        // Databasebeheerder
    {"PERSONEELSZAKEN", "Jansen", "", "LLLLLLLLLL-", "SSSSSSSSS--"},  // Adm. Aanstellingsgeg.
    {"VERLOF", "Jansen", "", "LLLLL-LLLL-", "SSS-S-SSS--"},           // Adm. Verlofdagen
    {"ROOSTER", "Visser", "Jansen", "LLLLLLLLLL-", "SSS-SSSSS--"},    // Adm. Inroostering
    {"ZIEKTE", "Jansen", "", "LLLLLLLLLL-", "SSS-SSSSS--"},           // Adm. Ziektedagen
    {"RAPPORT", "Jansen", "", "LLLLL-LLLL-", "--------S--"},          // Rapp. Verlofdagen
    {"VERKOOP", "Bakker", "Jansen", "LLLL---LLL-", "--------S--"},    // Rapp. Aanstellingen
    {"MEDEWERKER", "Bakker", "Jansen", "LLL----LLL-", "--------S--"}, // Rapp. NAW, own record
};

enum class Uitkomst { Toegestaan, Geweigerd, AndereFout };

class ToegangOpDeServer : public ::testing::Test {
protected:
    void SetUp() override {
        bestand = server.copyDatabase(testutils::demoFile(), QStringLiteral("demo.kdb"));
        fb::Attachment beheer;
        beheer.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(beheer);
        const auto nummerVan = [&tx](const char* naam) {
            return fb::selectRow(tx,
                                 QStringLiteral("select WERKNEMERNUMMER from WERKNEMER "
                                                "where NAAM = ?"),
                                 {QString::fromUtf8(naam)})
                .at(0)
                .toInt();
        };
        for (const Rol& r : kRollen) {
            for (const char* naam : {r.binnen, r.buiten}) {
                if (*naam != 0 && nummers.count(naam) == 0) {
                    nummers[naam] = nummerVan(naam);
                }
            }
            eigen[r.gebruiker] =
                fb::selectRow(tx,
                              QStringLiteral("select WERKNEMERNUMMER from TOEGANG where "
                                             "GEBRUIKERSNAAM = ?"),
                              {QString::fromUtf8(r.gebruiker)})
                    .at(0)
                    .toInt();
        }
        // Every employee the users reach or not has a row in every table, and a colleague in
        // the same department has none yet (for the inserts of one-row tables).
        for (const auto& [naam, nummer] : nummers) {
            const fb::Value n(nummer);
            fb::execute(tx,
                        QStringLiteral("update or insert into NAW (WERKNEMERNUMMER, PLAATS) "
                                       "values (?, 'Utrecht')"),
                        {n});
            fb::execute(tx,
                        QStringLiteral("update or insert into ZIEK (WERKNEMERNUMMER, "
                                       "ZIEKMELDING) values (?, '2020-01-06')"),
                        {n});
            fb::execute(tx, QStringLiteral("update or insert into CAOLIJST values (?, 99998)"),
                        {n});
            fb::execute(tx,
                        QStringLiteral("update or insert into VERLOF (WERKNEMERNUMMER, JAAR) "
                                       "values (?, 1991)"),
                        {n});
            fb::execute(tx,
                        QStringLiteral("update or insert into AANSTELLINGEN (WERKNEMERNUMMER, "
                                       "BEGINDATUM, EINDDATUM, SOORT) values (?, '1991-01-01', "
                                       "'1991-12-31', 'Vast')"),
                        {n});
            for (const int soort : {1, 2, 4}) { // work, sickness, leave
                fb::execute(tx,
                            QStringLiteral("update or insert into DAG (WERKNEMERNUMMER, DAG, "
                                           "TIJDSOORT) values (?, '1991-01-02', ?)"),
                            {n, soort});
            }
            fb::execute(tx,
                        QStringLiteral("update or insert into OPTIE values ('Test', 'Test', "
                                       "'1', ?)"),
                        {n});
            collega[nummer] = 90000 + nummer;
            fb::execute(tx,
                        QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM, AFDELING) "
                                       "select ?, 'Nieuw', AFDELING from WERKNEMER where "
                                       "WERKNEMERNUMMER = ?"),
                        {collega[nummer], n});
        }
        for (const auto& [gebruiker, nummer] : eigen) {
            fb::execute(tx,
                        QStringLiteral("update or insert into OPTIE values ('Test', 'Test', "
                                       "'1', ?)"),
                        {nummer});
        }
        fb::execute(tx, QStringLiteral("insert into NUMMER values (1, 1, 1, 1)"));
        tx.commit();
    }

    fb::ConnectParams Inlog(const QString& gebruiker, const QString& wachtwoord) const {
        return server.params(bestand, gebruiker, wachtwoord);
    }

    // Statements of the owner, committed.
    void AlsEigenaar(std::initializer_list<QString> sql, std::vector<fb::Value> param = {}) {
        fb::Attachment beheer;
        beheer.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(beheer);
        for (const QString& s : sql) {
            fb::execute(tx, s, s.count(QLatin1Char('?')) > 0 ? param : std::vector<fb::Value>{});
        }
        tx.commit();
    }
    int Aantal(const QString& sql) {
        fb::Attachment beheer;
        beheer.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(beheer);
        return fb::selectRow(tx, sql).at(0).toInt();
    }
    // A new server account (name as written in SQL: in quotes when it is not upper case) with
    // a TOEGANG row of its own, logged on.
    void NieuweGebruiker(fb::Attachment& a, const QString& account, const QString& rij,
                         const QString& rol, int werknemer) {
        AlsEigenaar({QStringLiteral("insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, "
                                    "GEGEVENSTOEGANG, ROL) values (?, ?, 2, ?)")},
                    {rij, werknemer, rol});
        server.addUser(account, QStringLiteral("demo2026"));
        a.connect(Inlog(account, QStringLiteral("demo2026")));
    }

    // One statement in a transaction of its own, rolled back after.
    static Uitkomst Probeer(fb::Attachment& a, const QString& sql, std::vector<fb::Value> param,
                            bool moetRakenAlsToegestaan, QString& fout) {
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        try {
            const std::int64_t geraakt = fb::execute(tx, sql, std::move(param));
            tx.rollback();
            if (moetRakenAlsToegestaan && geraakt == 0) {
                fout = QStringLiteral("no row reached");
                return Uitkomst::AndereFout;
            }
            return Uitkomst::Toegestaan;
        } catch (const fb::Error& e) {
            fout = e.message();
            if (tx.inTransaction()) {
                tx.rollback();
            }
            return e.cause() == fb::Cause::NoRight ? Uitkomst::Geweigerd : Uitkomst::AndereFout;
        }
    }

    // The insert, change and delete of a table for employee n (its colleague without rows
    // for the one-row tables), and the options or numbers the user does not own.
    struct Schrijven {
        QString invoegen;
        QString wijzigen;
        QString verwijderen;
    };
    static Schrijven SchrijfSql(const QString& tabel) {
        const QString waar = QStringLiteral(" where WERKNEMERNUMMER = ?");
        if (tabel == QStringLiteral("WERKNEMER")) {
            return {QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM, AFDELING) "
                                   "select ?, 'Test', AFDELING from WERKNEMER where "
                                   "WERKNEMERNUMMER = ?"),
                    QStringLiteral("update WERKNEMER set NAAM = NAAM") + waar,
                    QStringLiteral("delete from WERKNEMER") + waar};
        }
        static const std::map<QString, QString> invoegen = {
            {QStringLiteral("NAW"), QStringLiteral("insert into NAW (WERKNEMERNUMMER) values (?)")},
            {QStringLiteral("ZIEK"),
             QStringLiteral("insert into ZIEK (WERKNEMERNUMMER) values (?)")},
            {QStringLiteral("CAOLIJST"), QStringLiteral("insert into CAOLIJST values (?, 99999)")},
            {QStringLiteral("AANSTELLINGEN"),
             QStringLiteral("insert into AANSTELLINGEN (WERKNEMERNUMMER, BEGINDATUM, EINDDATUM, "
                            "SOORT) values (?, '1990-01-01', '1990-12-31', 'Test')")},
            {QStringLiteral("VERLOF"),
             QStringLiteral("insert into VERLOF (WERKNEMERNUMMER, JAAR) values (?, 1990)")},
            {QStringLiteral("DAG"), QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, "
                                                   "TIJDSOORT) values (?, '1990-01-01', 1)")},
            {QStringLiteral("OPTIE"), QStringLiteral("insert into OPTIE values ('Test', "
                                                     "'Nieuw', '1', ?)")},
        };
        return {invoegen.at(tabel),
                QStringLiteral("update ") + tabel +
                    QStringLiteral(" set WERKNEMERNUMMER = "
                                   "WERKNEMERNUMMER") +
                    waar,
                QStringLiteral("delete from ") + tabel + waar};
    }

    // The day rows of one kind of time, the first kind the user's role changes (work when it
    // changes none): a role changes only the kinds of its part of the days.
    Schrijven DagSql(const QString& gebruiker) {
        const QString rol = [&] {
            fb::Attachment beheer;
            beheer.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
            fb::Transaction tx(beheer);
            return fb::selectRow(tx,
                                 QStringLiteral("select ROL from TOEGANG where GEBRUIKERSNAAM = ?"),
                                 {gebruiker})
                .at(0)
                .toString();
        }();
        int soort = 1;
        for (const TTijdsoortInfo& info : Tijdsoorten()) {
            if (info.DagCode != 0 && (RolVan(rol).Tijdsoorten & Vlag(info.Soort)) != 0) {
                soort = info.DagCode;
                break;
            }
        }
        const QString waar =
            QStringLiteral(" where WERKNEMERNUMMER = ? and TIJDSOORT = %1").arg(soort);
        return {QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT) values (?, "
                               "'1990-01-01', %1)")
                    .arg(soort),
                QStringLiteral("update DAG set EINDTIJD = '17:00'") + waar,
                QStringLiteral("delete from DAG") + waar};
    }

    testutils::FirebirdServer server;
    QString bestand;
    std::map<std::string, int> nummers; // demo employee name -> number
    std::map<std::string, int> eigen;   // user -> own employee number
    std::map<int, int> collega;         // employee -> colleague without detail rows
};

TEST_F(ToegangOpDeServer, EveryDemoRoleReadsAndChangesWhatItsRightsAllowAndNothingElse) {
    for (const Rol& r : kRollen) {
        const QString gebruiker = QString::fromUtf8(r.gebruiker);
        SCOPED_TRACE(r.gebruiker);
        server.addUser(gebruiker, QStringLiteral("demo2026"));
        fb::Attachment a;
        a.connect(Inlog(gebruiker, QStringLiteral("demo2026")));
        const int binnen = nummers.at(r.binnen);
        const bool heeftBuiten = *r.buiten != 0;
        const int buiten = heeftBuiten ? nummers.at(r.buiten) : binnen;
        const int eigenNummer = eigen.at(r.gebruiker);

        const auto Q = [](const char* tekst) {
            return QString::fromUtf8(tekst);
        };
        for (int t = 0; t < kAantalTabellen; ++t) {
            const QString tabel = QString::fromUtf8(kTabellen[t]);
            SCOPED_TRACE(kTabellen[t]);
            QString fout;
            const Uitkomst gelezen =
                Probeer(a, QStringLiteral("select count(*) from ") + tabel, {}, false, fout);
            EXPECT_EQ(gelezen, r.lezen[t] == 'L' ? Uitkomst::Toegestaan : Uitkomst::Geweigerd)
                << fout.toStdString();

            const Uitkomst verwacht =
                r.schrijven[t] == 'S' ? Uitkomst::Toegestaan : Uitkomst::Geweigerd;
            struct Poging {
                QString naam;
                QString sql;
                std::vector<fb::Value> param;
                Uitkomst verwacht;
            };
            std::vector<Poging> pogingen;
            if (tabel == QStringLiteral("CAO")) {
                pogingen = {
                    {Q("insert"),
                     Q("insert into CAO (CAONUMMER, CAONAAM) values (0, 'Test')"),
                     {},
                     verwacht},
                    {Q("update"),
                     Q("update CAO set CAONAAM = CAONAAM where CAONUMMER = (select "
                       "min(CAONUMMER) from CAO)"),
                     {},
                     verwacht},
                    {Q("delete"),
                     Q("delete from CAO where CAONUMMER = (select min(CAONUMMER) from CAO)"),
                     {},
                     verwacht},
                };
            } else if (tabel == QStringLiteral("NUMMER")) {
                pogingen = {
                    {Q("insert"), Q("insert into NUMMER values (2, 2, 2, 2)"), {}, verwacht},
                    {Q("update"), Q("update NUMMER set TAAKNUMMER = TAAKNUMMER"), {}, verwacht},
                    {Q("delete"), Q("delete from NUMMER"), {}, verwacht},
                };
            } else if (tabel == QStringLiteral("TOEGANG")) {
                pogingen = {
                    {Q("insert"),
                     Q("insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, "
                       "ROL) values ('NIEUW', ?, 2, 'Databasebeheerder')"),
                     {binnen},
                     verwacht},
                    {Q("update"),
                     Q("update TOEGANG set ROL = 'Databasebeheerder' where "
                       "GEBRUIKERSNAAM = ?"),
                     {gebruiker},
                     verwacht},
                    {Q("delete"),
                     Q("delete from TOEGANG where GEBRUIKERSNAAM <> ?"),
                     {gebruiker},
                     verwacht},
                };
            } else if (tabel == QStringLiteral("OPTIE")) {
                const Schrijven s = SchrijfSql(tabel);
                // The user's own options; another employee's are the administrators' (those
                // who change the numbers).
                const Uitkomst ander =
                    r.schrijven[9] == 'S' ? Uitkomst::Toegestaan : Uitkomst::Geweigerd;
                const int andere = buiten;
                pogingen = {
                    {Q("insert own"), s.invoegen, {eigenNummer}, verwacht},
                    {Q("update own"), s.wijzigen, {eigenNummer}, verwacht},
                    {Q("delete own"), s.verwijderen, {eigenNummer}, verwacht},
                    {Q("update other"), s.wijzigen, {andere}, ander},
                    {Q("delete other"), s.verwijderen, {andere}, ander},
                };
            } else {
                const Schrijven s =
                    tabel == QStringLiteral("DAG") ? DagSql(gebruiker) : SchrijfSql(tabel);
                const bool eenRij =
                    tabel == QStringLiteral("NAW") || tabel == QStringLiteral("ZIEK");
                const auto invoeg = [&](int n) {
                    return tabel == QStringLiteral("WERKNEMER")
                               ? std::vector<fb::Value>{n + 100000, n}
                               : std::vector<fb::Value>{eenRij ? collega.at(n) : n};
                };
                pogingen = {
                    {Q("insert"), s.invoegen, invoeg(binnen), verwacht},
                    {Q("update"), s.wijzigen, {binnen}, verwacht},
                    {Q("delete"), s.verwijderen, {binnen}, verwacht},
                };
                if (heeftBuiten) {
                    // Outside the user's employees nothing is changed.
                    pogingen.push_back(
                        {Q("insert outside"), s.invoegen, invoeg(buiten), Uitkomst::Geweigerd});
                    pogingen.push_back(
                        {Q("update outside"), s.wijzigen, {buiten}, Uitkomst::Geweigerd});
                    pogingen.push_back(
                        {Q("delete outside"), s.verwijderen, {buiten}, Uitkomst::Geweigerd});
                }
            }
            for (const Poging& p : pogingen) {
                SCOPED_TRACE(p.naam.toStdString());
                QString melding;
                EXPECT_EQ(Probeer(a, p.sql, p.param, true, melding), p.verwacht)
                    << melding.toStdString();
            }
        }
    }
}

// The case in isql: a user limited to departments deletes the assignments of an
// arrangement that exists for employees outside them. Refused; deleting the arrangement
// itself, as the program does (the arrangement first, then its assignments, in one
// transaction), still takes the assignments of everybody along.
TEST_F(ToegangOpDeServer, AssignmentsOutsideTheUsersEmployeesGoOnlyWithTheirArrangement) {
    const int binnen = nummers.at("Visser");
    const int buiten = nummers.at("Jansen");
    {
        fb::Attachment beheer;
        beheer.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
        fb::Transaction tx(beheer);
        fb::execute(tx, QStringLiteral("insert into CAO (CAONUMMER, CAONAAM) values (99997, "
                                       "'Test')"));
        for (const int n : {binnen, buiten}) {
            fb::execute(tx, QStringLiteral("insert into CAOLIJST values (?, 99997)"), {n});
        }
        tx.commit();
    }
    server.addUser(QStringLiteral("ROOSTER"), QStringLiteral("demo2026"));
    fb::Attachment a;
    a.connect(Inlog(QStringLiteral("ROOSTER"), QStringLiteral("demo2026")));
    QString fout;
    EXPECT_EQ(
        Probeer(a, QStringLiteral("delete from CAOLIJST where CAONUMMER = 99997"), {}, true, fout),
        Uitkomst::Geweigerd)
        << fout.toStdString();
    EXPECT_EQ(Probeer(a,
                      QStringLiteral("delete from CAOLIJST where WERKNEMERNUMMER in (select "
                                     "WERKNEMERNUMMER from WERKNEMER where AFDELING = (select "
                                     "AFDELING from WERKNEMER where WERKNEMERNUMMER = ?))"),
                      {buiten}, true, fout),
              Uitkomst::Geweigerd)
        << fout.toStdString();
    // Its own employee's assignment is the user's to delete.
    EXPECT_EQ(Probeer(a,
                      QStringLiteral("delete from CAOLIJST where CAONUMMER = 99997 and "
                                     "WERKNEMERNUMMER = ?"),
                      {binnen}, true, fout),
              Uitkomst::Toegestaan)
        << fout.toStdString();

    fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
    EXPECT_EQ(fb::execute(tx, QStringLiteral("delete from CAO where CAONUMMER = 99997")), 1);
    EXPECT_EQ(fb::execute(tx, QStringLiteral("delete from CAOLIJST where CAONUMMER = 99997")), 2);
    tx.commit();
    fb::Attachment beheer;
    beheer.connect(Inlog(QStringLiteral("SYSDBA"), server.adminPassword()));
    fb::Transaction lees(beheer);
    EXPECT_EQ(fb::selectRow(lees, QStringLiteral("select count(*) from CAOLIJST where "
                                                 "CAONUMMER = 99997"))
                  .at(0)
                  .toInt(),
              0);
}

// Every login with a row reads its own access row through the procedure and no other; only
// the administrators read the table, and a login without a row may not even ask.
TEST_F(ToegangOpDeServer, AUserReadsOnlyItsOwnAccessRow) {
    for (const char* gebruiker : {"ROOSTER", "MEDEWERKER", "BEHEERDER", "VREEMDE"}) {
        SCOPED_TRACE(gebruiker);
        const QString naam = QString::fromUtf8(gebruiker);
        server.addUser(naam, QStringLiteral("demo2026"));
        fb::Attachment a;
        a.connect(Inlog(naam, QStringLiteral("demo2026")));
        QString fout;
        if (naam == QStringLiteral("VREEMDE")) {
            EXPECT_EQ(Probeer(a, QStringLiteral("select count(*) from KV_EIGEN_TOEGANG"), {}, false,
                              fout),
                      Uitkomst::Geweigerd)
                << fout.toStdString();
        } else {
            fb::Transaction tx(a);
            fb::Statement eigenRij(tx, QStringLiteral("select GEBRUIKERSNAAM, EERSTEWACHTWOORD, "
                                                      "ROL from KV_EIGEN_TOEGANG"));
            eigenRij.execute();
            QStringList namen;
            while (eigenRij.fetch()) {
                namen << eigenRij.value(0).toString();
            }
            EXPECT_EQ(namen, QStringList{naam});
        }

        const bool beheerder = naam == QStringLiteral("BEHEERDER");
        EXPECT_EQ(Probeer(a, QStringLiteral("select count(EERSTEWACHTWOORD) from TOEGANG"), {},
                          false, fout),
                  beheerder ? Uitkomst::Toegestaan : Uitkomst::Geweigerd)
            << fout.toStdString();
    }
}

// A server account is one exact name: a quoted lower-case account is not BEHEERDER and gets
// nothing of its rights; an account "Zoë" with its row reads and writes what its role gives.
TEST_F(ToegangOpDeServer, AnAccountIsItsExactNameNeverACaseTwin) {
    server.addUser(QStringLiteral("\"beheerder\""), QStringLiteral("demo2026"));
    fb::Attachment tweeling;
    tweeling.connect(Inlog(QStringLiteral("\"beheerder\""), QStringLiteral("demo2026")));
    QString fout;
    for (const char* sql : {"select count(*) from KV_EIGEN_TOEGANG", "select count(*) from DAG",
                            "select count(*) from TOEGANG", "delete from DAG",
                            "update WERKNEMER set SOFINUMMER = null",
                            "update TOEGANG set ROL = 'Databasebeheerder'"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(Probeer(tweeling, QString::fromUtf8(sql), {}, false, fout), Uitkomst::Geweigerd)
            << fout.toStdString();
    }

    // Leave administrator of everybody: reads the days, not the sickness; changes leave and
    // names, not sickness.
    fb::Attachment zoe;
    const int jansen = nummers.at("Jansen");
    NieuweGebruiker(zoe, QStringLiteral("\"Zoë\""), QStringLiteral("Zoë"),
                    QStringLiteral("Administrateur Verlofdagen"), jansen);
    fb::Transaction tx(zoe);
    EXPECT_EQ(fb::selectRow(tx, QStringLiteral("select GEBRUIKERSNAAM from KV_EIGEN_TOEGANG"))
                  .at(0)
                  .toString(),
              QStringLiteral("Zoë"));
    tx.commit();
    const struct {
        const char* sql;
        Uitkomst verwacht;
    } gevallen[] = {
        {"select count(*) from DAG", Uitkomst::Toegestaan},
        {"select count(*) from ZIEK", Uitkomst::Geweigerd},
        {"update VERLOF set WERKNEMERNUMMER = WERKNEMERNUMMER where WERKNEMERNUMMER = ?",
         Uitkomst::Toegestaan},
        {"update WERKNEMER set NAAM = NAAM where WERKNEMERNUMMER = ?", Uitkomst::Toegestaan},
        {"update ZIEK set WERKNEMERNUMMER = WERKNEMERNUMMER where WERKNEMERNUMMER = ?",
         Uitkomst::Geweigerd},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.sql);
        const QString sql = QString::fromUtf8(g.sql);
        EXPECT_EQ(Probeer(zoe, sql,
                          sql.contains(QLatin1Char('?')) ? std::vector<fb::Value>{jansen}
                                                         : std::vector<fb::Value>{},
                          sql.startsWith(QStringLiteral("update")), fout),
                  g.verwacht)
            << fout.toStdString();
    }
}

// Every role of the role table, tried at the database: it reads the tables its read mask
// names and changes those its write mask names, and nothing else.
TEST_F(ToegangOpDeServer, EveryRoleOfTheRoleTableGetsItsMasksAtTheDatabase) {
    const int jansen = nummers.at("Jansen");
    // The table, the read bit and the write bit it needs (0: every role with a row; -1: the
    // administrator's role only; -2: no role).
    const struct {
        const char* tabel;
        int lees;
        int schrijf;
    } tabellen[] = {
        {"WERKNEMER", 0, SchrijfNAW},
        {"NAW", 0, SchrijfNAW},
        {"CAOLIJST", 0, SchrijfVerlof},
        {"AANSTELLINGEN", LeesrechtAanstellingen, SchrijfAanstellingen},
        {"VERLOF", LeesrechtVerlof, SchrijfVerlof},
        {"ZIEK", LeesrechtZiekte, SchrijfZiekte},
        {"DAG", LeesrechtDagen, SchrijfDagen},
        {"TOEGANG", -1, -2},
        {"CAO", 0, SchrijfVerlof},
        {"NUMMER", 0, -1},
    };
    int volgnummer = 0;
    for (const TRol& rol : Rollen()) {
        SCOPED_TRACE(rol.Naam);
        const QString account = QStringLiteral("ROL%1").arg(++volgnummer);
        fb::Attachment a;
        NieuweGebruiker(a, account, account, QString::fromUtf8(rol.Naam), jansen);
        const auto mag = [&rol](int bit, int masker) {
            return bit == 0 || (bit == -1 && rol.Beheerder) || (bit > 0 && (masker & bit) != 0);
        };
        for (const auto& t : tabellen) {
            SCOPED_TRACE(t.tabel);
            const QString tabel = QString::fromUtf8(t.tabel);
            QString fout;
            EXPECT_EQ(Probeer(a, QStringLiteral("select count(*) from ") + tabel, {}, false, fout),
                      mag(t.lees, rol.Lees) ? Uitkomst::Toegestaan : Uitkomst::Geweigerd)
                << fout.toStdString();
            const QString wijzig =
                tabel == QStringLiteral("CAO")
                    ? QStringLiteral("update CAO set CAONAAM = CAONAAM where CAONUMMER = (select "
                                     "min(CAONUMMER) from CAO)")
                : tabel == QStringLiteral("NUMMER")
                    ? QStringLiteral("update NUMMER set TAAKNUMMER = TAAKNUMMER")
                    : QStringLiteral("update %1 set WERKNEMERNUMMER = WERKNEMERNUMMER where "
                                     "WERKNEMERNUMMER = %2")
                          .arg(tabel)
                          .arg(jansen);
            EXPECT_EQ(Probeer(a, wijzig, {}, true, fout),
                      mag(t.schrijf, rol.Schrijf) ? Uitkomst::Toegestaan : Uitkomst::Geweigerd)
                << fout.toStdString();
        }
    }
}

// An arrangement deleted stays deleted. As ROOSTER (Productie and Magazijn), an assignment of
// an employee of another department cannot be taken by renumbering the arrangement and
// putting one in its place, nor by deleting it and inserting it again.
TEST_F(ToegangOpDeServer, AnArrangementDeletedStaysDeletedAndItsNumberNeverChanges) {
    const int buiten = nummers.at("Jansen");
    AlsEigenaar({QStringLiteral("insert into CAO (CAONUMMER, CAONAAM) values (99997, 'Test')"),
                 QStringLiteral("insert into CAOLIJST values (?, 99997)")},
                {buiten});
    server.addUser(QStringLiteral("ROOSTER"), QStringLiteral("demo2026"));
    fb::Attachment a;
    a.connect(Inlog(QStringLiteral("ROOSTER"), QStringLiteral("demo2026")));
    const QString wegBuiten =
        QStringLiteral("delete from CAOLIJST where WERKNEMERNUMMER = %1 and CAONUMMER = 99997")
            .arg(buiten);
    const struct {
        const char* naam;
        QStringList reeks;
    } reeksen[] = {
        {"renumber",
         {QStringLiteral("update CAO set CAONUMMER = 100001 where CAONUMMER = 99997"),
          QStringLiteral("insert into CAO (CAONUMMER, CAONAAM) values (99997, 'tijdelijk')"),
          QStringLiteral("delete from CAO where CAONUMMER = 99997"),
          QStringLiteral("update CAO set CAONUMMER = 99997 where CAONUMMER = 100001"), wegBuiten}},
        {"delete and insert again",
         {QStringLiteral("delete from CAO where CAONUMMER = 99997"),
          QStringLiteral("insert into CAO (CAONUMMER, CAONAAM) values (99997, 'Test')"),
          wegBuiten}},
    };
    for (const auto& r : reeksen) {
        SCOPED_TRACE(r.naam);
        // The whole sequence in one transaction, going on past failed statements, as isql does
        // (once a step is refused, a later one may fail on a number still in use).
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        int geweigerd = 0;
        for (const QString& sql : r.reeks) {
            try {
                fb::execute(tx, sql);
            } catch (const fb::Error& e) {
                geweigerd += e.cause() == fb::Cause::NoRight ? 1 : 0;
            }
        }
        tx.commit();
        EXPECT_GT(geweigerd, 0);
        // Either the arrangement is gone, or the assignment outside the user's reach is there.
        EXPECT_TRUE(Aantal(QStringLiteral("select count(*) from CAO where CAONUMMER = 99997")) ==
                        0 ||
                    Aantal(QStringLiteral("select count(*) from CAOLIJST where CAONUMMER = "
                                          "99997 and WERKNEMERNUMMER = %1")
                               .arg(buiten)) == 1);
        AlsEigenaar({QStringLiteral("update or insert into CAO (CAONUMMER, CAONAAM) values "
                                    "(99997, 'Test')"),
                     QStringLiteral("update or insert into CAOLIJST values (?, 99997)")},
                    {buiten});
    }
}

// The procedures and functions are for the program's users: a login without a TOEGANG row
// calls none of them, and the checks' own are called by the checks alone.
TEST_F(ToegangOpDeServer, ALoginWithoutARowCallsNoProcedure) {
    const struct {
        const char* sql;
        bool metRij;
    } aanroepen[] = {
        {"select count(*) from KV_EIGEN_TOEGANG", true},
        {"execute procedure GETWERKNEMERNUMMER", true},
        {"execute procedure GETCAONUMMER", true},
        {"execute procedure GETTIMESTAMP", true},
        {"select KV_WERKNEMER_BESTAAT(1) from RDB$DATABASE", false},
        {"select KV_CAO_WORDT_VERWIJDERD(1) from RDB$DATABASE", false},
        {"select KV_IS_EIGENAAR() from RDB$DATABASE", false},
        {"select KV_LEESMASKER('Databasebeheerder') from RDB$DATABASE", false},
        {"select KV_SCHRIJFMASKER('Databasebeheerder') from RDB$DATABASE", false},
        {"execute procedure KV_CONTROLEER_SCHRIJVEN('WERKNEMER', 1, 1, 1, 'A', 1)", false},
        {"execute procedure KV_CONTROLEER_DETAIL('NAW', 1, false, 1, true, 1)", false},
        {"execute procedure KV_ZET_LEESRECHTEN('VREEMDE')", false},
        {"execute procedure KV_ZET_ALLE_LEESRECHTEN", false},
        {"select count(*) from KV_LEESRECHTEN_VERSCHIL('VREEMDE')", false},
        {"select count(*) from KV_LEESRECHTEN_GEBRUIKERS", false},
    };
    for (const char* gebruiker : {"VREEMDE", "ROOSTER"}) {
        SCOPED_TRACE(gebruiker);
        const QString naam = QString::fromUtf8(gebruiker);
        server.addUser(naam, QStringLiteral("demo2026"));
        fb::Attachment a;
        a.connect(Inlog(naam, QStringLiteral("demo2026")));
        const bool heeftRij = naam == QStringLiteral("ROOSTER");
        for (const auto& r : aanroepen) {
            SCOPED_TRACE(r.sql);
            QString fout;
            EXPECT_EQ(Probeer(a, QString::fromUtf8(r.sql), {}, false, fout),
                      heeftRij && r.metRij ? Uitkomst::Toegestaan : Uitkomst::Geweigerd)
                << fout.toStdString();
        }
    }
}

// Accounts beside SYSDBA that change TOEGANG (a server administrator, the owner of a file it
// restored), and accounts whose names TOEGANG cannot hold.
class AccountsEnVerleners : public ToegangOpDeServer {
protected:
    void SetUp() override {
        ToegangOpDeServer::SetUp();
        AlsEigenaar({QStringLiteral("create or alter user %1 password 'beheer2026' grant admin "
                                    "role using plugin Srp")
                         .arg(kBeheerder),
                     QStringLiteral("grant RDB$ADMIN to %1").arg(kBeheerder)});
    }

    // Who changes the file: SYSDBA, the administrator with the role RDB$ADMIN, or the
    // administrator without it (in a file it restored, its owner).
    enum class Wie { Sysdba, Beheerder, Eigenaar };

    fb::ConnectParams Als(const QString& bestandsnaam, Wie wie) const {
        if (wie == Wie::Sysdba) {
            return server.params(bestandsnaam, QStringLiteral("SYSDBA"), server.adminPassword());
        }
        fb::ConnectParams p = server.params(bestandsnaam, QString::fromLatin1(kBeheerder),
                                            QStringLiteral("beheer2026"));
        p.role = wie == Wie::Beheerder ? QStringLiteral("RDB$ADMIN") : QString();
        return p;
    }

    void Voer(const fb::ConnectParams& wie, const QString& sql, std::vector<fb::Value> param = {}) {
        fb::Attachment a;
        a.connect(wie);
        fb::Transaction tx(a);
        fb::execute(tx, sql, std::move(param));
        tx.commit();
    }

    // Whether the account may read the table; a refusal is one of rights.
    bool Leest(const QString& bestandsnaam, const QString& account, const char* tabel) const {
        fb::Attachment a;
        a.connect(server.params(bestandsnaam, account, QStringLiteral("demo2026")));
        fb::Transaction tx(a);
        try {
            fb::selectRow(tx, QStringLiteral("select count(*) from ") + QString::fromUtf8(tabel));
            return true;
        } catch (const fb::Error& e) {
            EXPECT_EQ(e.cause(), fb::Cause::NoRight) << e.message().toStdString();
            return false;
        }
    }

    // The owner's start as the program makes it, with what it shows.
    void EigenaarStart(const QString& bestandsnaam) {
        fb::Attachment a;
        a.connect(Als(bestandsnaam, Wie::Sysdba));
        fb::Transaction aux(a);
        WerkSchemaBij(aux);
    }

    // A new employee of the demo's department Productie with a row in TOEGANG for the account
    // (created as well), written by `schrijver`.
    void NieuweRij(const QString& bestandsnaam, Wie schrijver, const QString& account,
                   int werknemer) {
        Voer(Als(bestandsnaam, Wie::Sysdba),
             QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM, AFDELING) values (?, "
                            "'Test', 'Productie')"),
             {werknemer});
        Voer(Als(bestandsnaam, schrijver),
             QStringLiteral("insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, "
                            "GEGEVENSTOEGANG, ROL) values (?, ?, 2, 'Rapporteur Ziektedagen')"),
             {account, werknemer});
        server.addUser(account, QStringLiteral("demo2026"));
    }

    // A statement of SYSDBA through isql over the server, in UTF8: a name that Windows-1252
    // cannot hold reaches the server as written.
    void Isql(const QString& sql) const {
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start(QStringLiteral(KV_FIREBIRD_ISQL),
                   {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                    QStringLiteral("UTF8"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                    QStringLiteral("-password"), server.adminPassword(),
                    server.databaseName(bestand)});
        isql.write((sql + QStringLiteral(";\ncommit;\n")).toUtf8());
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(120000));
        ASSERT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();
    }

    // The demo file as the administrator restores it from a backup: the administrator owns it.
    QString DoorDeBeheerderTeruggezet() const {
        const QDir map = QFileInfo(bestand).dir();
        const QString backup = map.filePath(QStringLiteral("demo.fbk"));
        const QString doel = map.filePath(QStringLiteral("teruggezet.kdb"));
        const QString dienst = server.host() + QStringLiteral(":service_mgr");
        const auto gbak = [](const QStringList& argumenten) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral(KV_FIREBIRD_GBAK), argumenten);
            EXPECT_TRUE(p.waitForFinished(120000));
            EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        };
        gbak({QStringLiteral("-b"), QStringLiteral("-se"), dienst, QStringLiteral("-user"),
              QStringLiteral("SYSDBA"), QStringLiteral("-password"), server.adminPassword(),
              bestand, backup});
        gbak({QStringLiteral("-c"), QStringLiteral("-se"), dienst, QStringLiteral("-user"),
              QString::fromLatin1(kBeheerder), QStringLiteral("-password"),
              QStringLiteral("beheer2026"), QStringLiteral("-role"), QStringLiteral("RDB$ADMIN"),
              backup, doel});
        return doel;
    }

    static constexpr const char* kBeheerder = "BEHEER2";
    testutils::ScriptedDialogs dialogs;
};

// The read grants of a TOEGANG row follow every change of the row, whoever granted them and
// whoever changes it: the owner, SYSDBA and a server administrator take back each other's
// grants.
TEST_F(AccountsEnVerleners, AChangedRowTakesBackItsGrantsWhoeverGrantedThem) {
    const QString teruggezet = DoorDeBeheerderTeruggezet();
    const struct {
        const char* account;
        bool inTeruggezet;
        Wie schrijver;
        Wie wijziger;
        const char* wijziging; // ? is the account
        bool leestWerknemer;   // after the change (ZIEK it reads no more in any case)
    } gevallen[] = {
        {"ANNA", false, Wie::Beheerder, Wie::Sysdba, "delete from TOEGANG where GEBRUIKERSNAAM = ?",
         false},
        {"BART", false, Wie::Sysdba, Wie::Beheerder,
         "update TOEGANG set ROL = 'Rapporteur NAW-gegevens' where GEBRUIKERSNAAM = ?", true},
        {"CEES", false, Wie::Beheerder, Wie::Sysdba,
         "delete from WERKNEMER where WERKNEMERNUMMER = (select WERKNEMERNUMMER from TOEGANG "
         "where GEBRUIKERSNAAM = ?)",
         false},
        {"DIRK", true, Wie::Sysdba, Wie::Eigenaar, "delete from TOEGANG where GEBRUIKERSNAAM = ?",
         false},
        {"EEFJE", true, Wie::Sysdba, Wie::Eigenaar,
         "update TOEGANG set ROL = 'Rapporteur NAW-gegevens' where GEBRUIKERSNAAM = ?", true},
    };
    int werknemer = 95000;
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.account);
        const QString account = QString::fromUtf8(g.account);
        const QString bestandsnaam = g.inTeruggezet ? teruggezet : bestand;
        NieuweRij(bestandsnaam, g.schrijver, account, ++werknemer);
        ASSERT_TRUE(Leest(bestandsnaam, account, "ZIEK"));
        EXPECT_NO_THROW(
            Voer(Als(bestandsnaam, g.wijziger), QString::fromUtf8(g.wijziging), {account}));
        EXPECT_FALSE(Leest(bestandsnaam, account, "ZIEK"));
        EXPECT_EQ(Leest(bestandsnaam, account, "WERKNEMER"), g.leestWerknemer);
    }
}

// Another user deletes an employee whose row an administrator added: the database notes the
// grants, and the owner's next start takes them back and opens the file.
TEST_F(AccountsEnVerleners, TheOwnersNextStartTakesBackTheGrantsOfAnEmployeeAnotherUserDeleted) {
    NieuweRij(bestand, Wie::Beheerder, QStringLiteral("ANNA"), 95001);
    server.addUser(QStringLiteral("PERSONEELSZAKEN"), QStringLiteral("demo2026"));
    Voer(Inlog(QStringLiteral("PERSONEELSZAKEN"), QStringLiteral("demo2026")),
         QStringLiteral("delete from WERKNEMER where WERKNEMERNUMMER = 95001"));
    EXPECT_TRUE(Leest(bestand, QStringLiteral("ANNA"), "ZIEK")); // not yet taken back

    EXPECT_NO_THROW(EigenaarStart(bestand));
    EXPECT_FALSE(Leest(bestand, QStringLiteral("ANNA"), "ZIEK"));
    EXPECT_FALSE(Leest(bestand, QStringLiteral("ANNA"), "WERKNEMER"));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

// A grant the start cannot take back (the program's connection cannot even write the name)
// does not stop the start: the owner is told which account keeps which right and what takes
// it back, the other accounts' rights are settled, and the next start tries again.
TEST_F(AccountsEnVerleners, AGrantTheStartCannotTakeBackIsToldAndTheFileOpens) {
    Isql(QStringLiteral("grant select on ZIEK to user \"Łukasz\""));
    NieuweRij(bestand, Wie::Sysdba, QStringLiteral("ANNA"), 95001);
    server.addUser(QStringLiteral("PERSONEELSZAKEN"), QStringLiteral("demo2026"));
    Voer(Inlog(QStringLiteral("PERSONEELSZAKEN"), QStringLiteral("demo2026")),
         QStringLiteral("delete from WERKNEMER where WERKNEMERNUMMER = 95001"));

    EXPECT_NO_THROW(EigenaarStart(bestand));
    EXPECT_FALSE(Leest(bestand, QStringLiteral("ANNA"), "ZIEK"));
    const QString intrekken =
        QStringLiteral("REVOKE SELECT ON ZIEK FROM USER \"Łukasz\" GRANTED BY \"SYSDBA\"");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString melding = dialogs.shown().front().text;
    EXPECT_EQ(dialogs.shown().front().kind, sys::MessageKind::Warning);
    EXPECT_TRUE(
        melding.contains(QStringLiteral("Łukasz houdt SELECT ON ZIEK, verleend door SYSDBA.")))
        << melding.toStdString();
    EXPECT_TRUE(melding.contains(intrekken + QLatin1Char(';'))) << melding.toStdString();

    dialogs.clear();
    EXPECT_NO_THROW(EigenaarStart(bestand));
    EXPECT_EQ(dialogs.shown().size(), 1u); // told again while it stays

    Isql(intrekken); // what the message says takes it back
    dialogs.clear();
    EXPECT_NO_THROW(EigenaarStart(bestand));
    EXPECT_EQ(Aantal(QStringLiteral("select count(*) from KV_LEESRECHTEN_OPEN")), 0);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

// A file whose rights are of the version before, whose rights procedure took back only what
// the current user had granted, gets the current rights when its owner next connects.
TEST_F(AccountsEnVerleners, AFileWithTheRightsOfTheVersionBeforeGetsThemAtTheOwnersNextStart) {
    NieuweRij(bestand, Wie::Beheerder, QStringLiteral("ANNA"), 95001);
    // The procedure as files of that version hold it: a plain REVOKE.
    AlsEigenaar({QStringLiteral("create or alter procedure KV_ZET_LEESRECHTEN (GEBRUIKER "
                                "varchar(63)) as begin execute statement 'revoke select on ZIEK "
                                "from user \"' || GEBRUIKER || '\"'; end"),
                 QStringLiteral("comment on exception KV_GEEN_RECHT is 'Toegangsrechten 3'")});
    const QString weg = QStringLiteral("delete from TOEGANG where GEBRUIKERSNAAM = 'ANNA'");
    EXPECT_THROW(Voer(Als(bestand, Wie::Sysdba), weg), fb::Error);

    EXPECT_NO_THROW(EigenaarStart(bestand));
    EXPECT_NO_THROW(Voer(Als(bestand, Wie::Sysdba), weg));
    EXPECT_FALSE(Leest(bestand, QStringLiteral("ANNA"), "ZIEK"));
    EXPECT_FALSE(Leest(bestand, QStringLiteral("ANNA"), "WERKNEMER"));
}

// An account whose name TOEGANG cannot hold (a character outside Windows-1252, or more than
// its 16 characters) has no row: the database says so in its refusal.
TEST_F(AccountsEnVerleners, ANameTheAccessTableCannotHoldIsToldWhy) {
    Isql(QStringLiteral("create or alter user \"Łukasz\" password 'demo2026' using plugin Srp"));
    server.addUser(QStringLiteral("LANGENAAMVANMEERDAN16"), QStringLiteral("demo2026"));
    const struct {
        const char* account;
        const char* reden;
    } gevallen[] = {
        {"\"Łukasz\"", "alleen Windows-1252"},
        {"LANGENAAMVANMEERDAN16", "langer dan de 16 tekens"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.account);
        fb::Attachment a;
        a.connect(Inlog(QString::fromUtf8(g.account), QStringLiteral("demo2026")));
        QString fout;
        EXPECT_EQ(
            Probeer(a, QStringLiteral("insert into NUMMER values (2, 2, 2, 2)"), {}, false, fout),
            Uitkomst::Geweigerd)
            << fout.toStdString();
        EXPECT_TRUE(fout.contains(QString::fromUtf8(g.reden))) << fout.toStdString();
    }
}

} // namespace

/*
 * Tests the schema upgrade WerkSchemaBij and the rules the database itself enforces. These cover
 * the added columns' types and order, repeated upgrades, cascading deletes and renumbering, and
 * numbers from procedures and triggers. They also cover per-user write limits, role masks, and
 * which connection grants or revokes rights. Most tests use the Schema fixture, which creates its
 * TestDatabase and connects the owner's attachment in SetUp. Tests that act as another user
 * disconnect that attachment, then connect with db.params and a user name, and read a refusal as
 * an fb::Error whose cause is NoRight.
 */
#include "core/gegevens/Rollen.h"
#include "core/gegevens/SchemaUpgrade.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "testutils/TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <set>

namespace {

// Returns a table's column names in stored position order, so comparing lists checks order as well
// as names. trim removes the blanks the system table pads names with, and an unknown table gives
// an empty list.
QStringList columnsOf(fb::Transaction& tx, const QString& table) {
    fb::Statement s(tx, QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                                       "where RDB$RELATION_NAME = ? order by RDB$FIELD_POSITION"));
    s.execute({table});
    QStringList names;
    while (s.fetch()) {
        names.append(s.value(0).toString());
    }
    return names;
}

// Type and nullability of one column. The default of fieldType 0 with nullable false is what
// typeOf returns for a column that does not exist.
struct ColumnType {
    int fieldType = 0; // RDB$FIELD_TYPE: 27 is DOUBLE PRECISION
    bool nullable = false;
};

ColumnType typeOf(fb::Transaction& tx, const QString& table, const QString& column) {
    const auto row =
        fb::selectRow(tx,
                      QStringLiteral("select f.RDB$FIELD_TYPE, coalesce(rf.RDB$NULL_FLAG, 0) "
                                     "from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
                                     "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                     "where rf.RDB$RELATION_NAME = ? and rf.RDB$FIELD_NAME = ?"),
                      {table, column});
    if (row.empty()) {
        return {};
    }
    // RDB$NULL_FLAG is null or 0 for a nullable column; coalesce maps both to 0, and only then is
    // nullable true.
    return {row[0].toInt(), row[1].toInt() == 0};
}

class Schema : public ::testing::Test {
protected:
    // The members are built in declaration order, so db exists before SetUp connects the owner's
    // attachment to it.
    void SetUp() override { attachment.connect(db.params()); }

    // Runs the upgrade in a transaction of its own on the owner's attachment. That attachment must
    // be connected, so a test that disconnected it reconnects first.
    void upgrade() {
        fb::Transaction aux(attachment);
        WerkSchemaBij(aux);
    }

    testutils::TestDatabase db;
    fb::Attachment attachment;
};

TEST_F(Schema, UpgradeAddsBothColumnsAsNullableDoubles) {
    fb::Transaction tx(attachment);
    // Each affected table holds a row before the upgrade, so the new columns must arrive as null
    // on existing rows.
    fb::execute(tx, QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER) values (1)"));
    fb::execute(tx, QStringLiteral("insert into VERLOF (WERKNEMERNUMMER, JAAR) values (1, 2026)"));
    fb::execute(tx, QStringLiteral("insert into CAO (CAONUMMER, CAONAAM) values (1, 'Cao')"));
    // fieldType 0 here means typeOf found no such column, so the template lacks WET_VERLOF before
    // the upgrade.
    EXPECT_EQ(typeOf(tx, QStringLiteral("CAO"), QStringLiteral("WET_VERLOF")).fieldType, 0);
    tx.commit();

    upgrade();

    for (const auto& [table, column] :
         {std::pair{QStringLiteral("CAO"), QStringLiteral("WET_VERLOF")},
          std::pair{QStringLiteral("VERLOF"), QStringLiteral("WET_VERLOFTEGOED")}}) {
        const ColumnType type = typeOf(tx, table, column);
        EXPECT_EQ(type.fieldType, 27) << column.toStdString();
        EXPECT_TRUE(type.nullable) << column.toStdString();
        // New columns are appended, so each must be the last column of its table.
        EXPECT_EQ(columnsOf(tx, table).constLast(), column);
    }
    // CAO and VERLOF hold one row each, so the cross join yields a single row carrying both new
    // values.
    const auto row = fb::selectRow(
        tx, QStringLiteral("select c.WET_VERLOF, v.WET_VERLOFTEGOED from CAO c, VERLOF v"));
    EXPECT_TRUE(row.at(0).isNull());
    EXPECT_TRUE(row.at(1).isNull());
}

TEST_F(Schema, SecondUpgradeChangesNothing) {
    upgrade();
    {
        fb::Transaction tx(attachment);
        // A value is stored between the two upgrades. The second upgrade must then neither add a
        // duplicate column (the count stays 75) nor lose the stored 160.5.
        fb::execute(tx, QStringLiteral("insert into CAO (CAONUMMER, CAONAAM, WET_VERLOF) "
                                       "values (1, 'Cao', 160.5)"));
        tx.commit();
    }
    upgrade();
    fb::Transaction tx(attachment);
    EXPECT_EQ(columnsOf(tx, QStringLiteral("CAO")).size(), 75);
    EXPECT_EQ(fb::selectRow(tx, QStringLiteral("select WET_VERLOF from CAO")).at(0).toDouble(),
              160.5);
}

TEST_F(Schema, UpgradeTextGoesToTheServerAsWritten) {
    // The statements are compared as exact text. The first creates ADD_COLUMN, which runs ALTER
    // TABLE only when RDB$RELATION_FIELDS has no row for the table and column, so a repeated
    // upgrade adds nothing. The middle statement is not compared.
    const QStringList statements = SchemaUpgradeStatements();
    ASSERT_EQ(statements.size(), 3);
    EXPECT_EQ(statements[0],
              QStringLiteral("CREATE OR ALTER PROCEDURE ADD_COLUMN ( tab_name varchar(31), "
                             "col_name varchar(31), data_type varchar(100)) as BEGIN if (not "
                             "exists( select 1 from RDB$RELATION_FIELDS rf where "
                             "rf.RDB$RELATION_NAME = :tab_name and rf.RDB$FIELD_NAME = "
                             ":col_name)) then execute statement 'ALTER TABLE '||:tab_name||' "
                             "ADD '||:col_name||' '||:data_type; END;"));
    EXPECT_EQ(statements[2], QStringLiteral("execute procedure add_column('VERLOF', "
                                            "'WET_VERLOFTEGOED', 'DOUBLE PRECISION')"));
}

TEST_F(Schema, UserWhoMayNotAlterCanOpenAnUpgradedFile) {
    upgrade();
    // The owner's connection closes before MARIEKE connects. She may not alter tables, so her
    // upgrade passes only because ADD_COLUMN finds both columns and runs no ALTER TABLE.
    attachment.disconnect();
    fb::Attachment clerk;
    clerk.connect(db.params(QStringLiteral("MARIEKE")));
    fb::Transaction aux(clerk);
    EXPECT_NO_THROW(WerkSchemaBij(aux));
    // The same user on a file that still lacks the columns is refused by the server.
    testutils::TestDatabase fresh;
    fb::Attachment other;
    other.connect(fresh.params(QStringLiteral("MARIEKE")));
    fb::Transaction aux2(other);
    // On the file without the columns ADD_COLUMN does reach ALTER TABLE, and the server's refusal
    // reaches the caller as fb::Error.
    EXPECT_THROW(WerkSchemaBij(aux2), fb::Error);
}

TEST_F(Schema, ColumnsAreInTheOrderTheProgramsReadThem) {
    upgrade();
    fb::Transaction tx(attachment);
    // Builds the 75 expected CAO columns in stored order: 9 fixed names, then 36 from three
    // prefixes numbered 1 to 12, then 16 rounding columns. After those come 3 more names, 10 from
    // two groups of five, and WET_VERLOF last: 9 + 36 + 16 + 3 + 10 + 1 = 75.
    QStringList cao = {QStringLiteral("CAONUMMER"),          QStringLiteral("CAONAAM"),
                       QStringLiteral("GELDIGVAN"),          QStringLiteral("GELDIGTOT"),
                       QStringLiteral("FULLTIMEUREN"),       QStringLiteral("FULLTIMEDAGEN"),
                       QStringLiteral("BASISURENATV"),       QStringLiteral("BASISURENVERLOF"),
                       QStringLiteral("WERKPERIODEAFRONDEN")};
    for (const auto* prefix : {"VERHOGINGLEEFTIJDVAN", "VERHOGINGLEEFTIJDTOT", "VERHOGINGUREN"}) {
        for (int i = 1; i <= 12; ++i) {
            cao.append(QString::fromLatin1(prefix) + QString::number(i));
        }
    }
    // The nesting fixes the order: VERLOFAFRONDENSOORT1, VERLOFAFRONDENOP1, VERLOFAFRONDENVANWT1
    // and VERLOFAFRONDENTOTWT1 come first. The same four with 2 follow, then the eight ATV
    // columns, giving 2 × 2 × 4 = 16.
    for (const auto* kind : {"VERLOF", "ATV"}) {
        for (int i = 1; i <= 2; ++i) {
            for (const auto* part : {"SOORT", "OP", "VANWT", "TOTWT"}) {
                cao.append(QString::fromLatin1(kind) + QStringLiteral("AFRONDEN") +
                           QString::fromLatin1(part) + QString::number(i));
            }
        }
    }
    cao << QStringLiteral("WERKPERIODEAFRONDENATV") << QStringLiteral("LVGELDIG")
        << QStringLiteral("INDIENSTVOOR");
    for (int i = 1; i <= 5; ++i) {
        cao.append(QStringLiteral("ZIEKTEVERLOF") + QString::number(i));
    }
    for (int i = 1; i <= 5; ++i) {
        cao.append(QStringLiteral("SOORTZV") + QString::number(i));
    }
    cao.append(QStringLiteral("WET_VERLOF"));
    // Checks the expected list itself, so a mistake in building it stops the test instead of
    // producing a misleading column comparison.
    ASSERT_EQ(cao.size(), 75);
    EXPECT_EQ(columnsOf(tx, QStringLiteral("CAO")), cao);
    EXPECT_EQ(columnsOf(tx, QStringLiteral("NUMMER")),
              (QStringList{QStringLiteral("WERKNEMERNUMMER"), QStringLiteral("CAONUMMER"),
                           QStringLiteral("TAAKNUMMER"), QStringLiteral("OFFSET")}));
    EXPECT_EQ(columnsOf(tx, QStringLiteral("OPTIE")),
              (QStringList{QStringLiteral("CATEGORIE"), QStringLiteral("OPTIELABEL"),
                           QStringLiteral("OPTIEWAARDE"), QStringLiteral("WERKNEMERNUMMER")}));
    EXPECT_EQ(columnsOf(tx, QStringLiteral("DAG")),
              (QStringList{QStringLiteral("WERKNEMERNUMMER"), QStringLiteral("DAG"),
                           QStringLiteral("TIJDSOORT"), QStringLiteral("BEGINTIJD"),
                           QStringLiteral("EINDTIJD"), QStringLiteral("TIJDSTEMPEL")}));
}

TEST_F(Schema, DeletingAnEmployeeRemovesEveryDetailRow) {
    const QStringList details = {QStringLiteral("AANSTELLINGEN"),
                                 QStringLiteral("VERLOF"),
                                 QStringLiteral("CAOLIJST"),
                                 QStringLiteral("NAW"),
                                 QStringLiteral("ZIEK"),
                                 QStringLiteral("TOEGANG"),
                                 QStringLiteral("DAG")};
    // Sums one WERKNEMERNUMMER's rows over all seven detail tables. Each employee below gets
    // exactly one row per table, so a full set counts 7 and a removed set counts 0.
    const auto countAll = [&](fb::Transaction& tx, int employee) {
        int total = 0;
        for (const QString& table : details) {
            // The table names are the fixed list above, never input.
            total += fb::selectRow(tx,
                                   QStringLiteral("select count(*) from ") + table +
                                       QStringLiteral(" where WERKNEMERNUMMER = ?"),
                                   {employee})
                         .at(0)
                         .toInt();
        }
        return total;
    };
    fb::Transaction clerkTx(attachment);
    // Employees 1 and 2 get identical detail rows, so 2 shows whether a delete of 1 reaches only
    // 1's rows.
    for (int n : {1, 2}) {
        fb::execute(clerkTx,
                    QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (?, ?)"),
                    {n, QStringLiteral("Jansen")});
        fb::execute(clerkTx,
                    QStringLiteral("insert into AANSTELLINGEN (WERKNEMERNUMMER, BEGINDATUM, "
                                   "EINDDATUM, SOORT) values (?, ?, ?, 'Vast')"),
                    {n, fb::Value::date(46023), fb::Value::date(46387)});
        fb::execute(clerkTx,
                    QStringLiteral("insert into VERLOF (WERKNEMERNUMMER, JAAR) values (?, 2026)"),
                    {n});
        fb::execute(
            clerkTx,
            QStringLiteral("insert into CAOLIJST (WERKNEMERNUMMER, CAONUMMER) values (?, 1)"), {n});
        fb::execute(clerkTx, QStringLiteral("insert into NAW (WERKNEMERNUMMER) values (?)"), {n});
        fb::execute(clerkTx, QStringLiteral("insert into ZIEK (WERKNEMERNUMMER) values (?)"), {n});
        fb::execute(
            clerkTx,
            QStringLiteral("insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER) values (?, ?)"),
            {QString(QStringLiteral("GEBRUIKER") + QString::number(n)), n});
        fb::execute(
            clerkTx,
            QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT) values (?, ?, 1)"),
            {n, fb::Value::date(46023)});
    }
    // The user who deletes may change employee records only: the details go along all the same.
    fb::execute(clerkTx, QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER) values (5)"));
    // MARIEKE's own TOEGANG row belongs to employee 5, so deleting 1 or renumbering 2 leaves her
    // access row in place.
    fb::execute(clerkTx, QStringLiteral("insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, "
                                        "GEGEVENSTOEGANG, ROL) values ('MARIEKE', 5, 2, "
                                        "'Administrateur NAW-gegevens')"));
    clerkTx.commit();
    // Employee 1 has one row in each of the seven tables before the delete.
    EXPECT_EQ(countAll(clerkTx, 1), 7);

    // A user who is not the owner deletes the employee; the database removes the rest.
    attachment.disconnect();
    fb::Attachment clerk;
    clerk.connect(db.params(QStringLiteral("MARIEKE")));
    fb::Transaction tx(clerk);
    // The counts as the owner sees them: the clerk may not read every detail table.
    fb::Attachment owner;
    owner.connect(db.params());
    // The owner's transaction is read committed, so it sees each later commit by MARIEKE without
    // being restarted.
    fb::Transaction ownerTx(owner, fb::TransactionOptions::readCommittedNoWait());
    EXPECT_EQ(
        fb::execute(tx, QStringLiteral("delete from WERKNEMER where WERKNEMERNUMMER = ?"), {1}), 1);
    tx.commit();
    EXPECT_EQ(countAll(ownerTx, 1), 0);
    EXPECT_EQ(countAll(ownerTx, 2), 7);

    // Renumbering an employee carries the details along.
    fb::execute(
        tx, QStringLiteral("update WERKNEMER set WERKNEMERNUMMER = 3 where WERKNEMERNUMMER = 2"));
    // Once the renumbering commits, all seven detail rows are found under 3 and none under 2.
    tx.commit();
    EXPECT_EQ(countAll(ownerTx, 2), 0);
    EXPECT_EQ(countAll(ownerTx, 3), 7);
}

TEST_F(Schema, NumbersFromProceduresAndTriggersNeverCollide) {
    struct Numbering {
        QString procedure;
        QString insertWithZero;
        QString insertWithNull;
        QString lastNumber;
    };
    // Two numbering schemes, each checked three ways: the number the procedure hands out, the
    // number an insert with 0 ends up with, and the number an insert without a value ends up with.
    // The inserted numbers are read back as the table's max.
    const Numbering cases[] = {
        {QStringLiteral("execute procedure GETWERKNEMERNUMMER"),
         QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (0, 'X')"),
         QStringLiteral("insert into WERKNEMER (NAAM) values ('Y')"),
         QStringLiteral("select max(WERKNEMERNUMMER) from WERKNEMER")},
        {QStringLiteral("execute procedure GETCAONUMMER"),
         QStringLiteral("insert into CAO (CAONUMMER, CAONAAM) values (0, 'X')"),
         QStringLiteral("insert into CAO (CAONAAM) values ('Y')"),
         QStringLiteral("select max(CAONUMMER) from CAO")},
    };
    for (const auto& c : cases) {
        fb::Transaction tx(attachment);
        std::set<int> seen;
        // Three rounds of three numbers give 9 values, and set insert reports false on a repeat.
        // For example, if GETWERKNEMERNUMMER returned 1 and the following zero insert also stored
        // 1, the second insert into seen would fail the check.
        for (int round = 0; round < 3; ++round) {
            const auto fromProcedure = fb::selectRow(tx, c.procedure).at(0).toInt();
            EXPECT_TRUE(seen.insert(fromProcedure).second) << fromProcedure;
            fb::execute(tx, c.insertWithZero);
            EXPECT_TRUE(seen.insert(fb::selectRow(tx, c.lastNumber).at(0).toInt()).second);
            fb::execute(tx, c.insertWithNull);
            EXPECT_TRUE(seen.insert(fb::selectRow(tx, c.lastNumber).at(0).toInt()).second);
        }
        // Nine distinct numbers and no 0: an insert with 0 must be given a fresh number rather
        // than keep 0.
        EXPECT_EQ(seen.size(), 9u);
        EXPECT_EQ(seen.count(0), 0u);
        tx.commit();
    }
}

TEST_F(Schema, TemplateOpensAsAPlainUser) {
    fb::Attachment clerk;
    // A separate TestDatabase is upgraded and filled by the owner inside the inner block. The
    // owner's attachment goes out of scope there, before MARIEKE connects.
    testutils::TestDatabase upgraded;
    {
        fb::Attachment owner;
        owner.connect(upgraded.params());
        fb::Transaction aux(owner);
        WerkSchemaBij(aux);
        fb::Transaction tx(owner);
        fb::execute(tx, QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER) values (7)"));
        fb::execute(tx, QStringLiteral("insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, "
                                       "GEGEVENSTOEGANG, ROL) values ('MARIEKE', 7, 0, "
                                       "'Rapporteur NAW-gegevens')"));
        tx.commit();
    }
    clerk.connect(upgraded.params(QStringLiteral("MARIEKE")));
    fb::Transaction tx(clerk, fb::TransactionOptions::readCommittedNoWait());
    EXPECT_GT(
        fb::selectRow(tx, QStringLiteral("execute procedure GETWERKNEMERNUMMER")).at(0).toInt(), 0);
    // Her own options only.
    EXPECT_NO_THROW(fb::execute(
        tx, QStringLiteral("insert into OPTIE values ('Werkjaar', 'Jaar', '2026', 7)")));
    // OPTIE's last column is WERKNEMERNUMMER. The row above for 7, her own number, is accepted,
    // while this row for -1 is refused.
    EXPECT_THROW(fb::execute(tx, QStringLiteral(
                                     "insert into OPTIE values ('Werkjaar', 'Jaar', '2026', -1)")),
                 fb::Error);
    // MARIEKE may not add a TOEGANG row, even one for her own employee 7.
    EXPECT_THROW(
        fb::execute(tx,
                    QStringLiteral(
                        "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER) values ('X', 7)")),
        fb::Error);
}

// The write rules of the database for users limited to some employees, with the embedded
// engine (which checks rights as the server does, without a password).
TEST_F(Schema, TheDatabaseLimitsWritesToTheEmployeesTheUserSees) {
    {
        // The owner sets up four employees, with departments 'B' and 'b' kept apart, and one
        // TOEGANG row per test user. Each row's WERKNEMERNUMMER is that user's own record.
        fb::Transaction tx(attachment);
        for (const char* sql : {
                 "insert into WERKNEMER (WERKNEMERNUMMER, AFDELING) values (1, 'A')",
                 "insert into WERKNEMER (WERKNEMERNUMMER, AFDELING) values (2, 'B')",
                 "insert into WERKNEMER (WERKNEMERNUMMER, AFDELING) values (3, 'C')",
                 "insert into WERKNEMER (WERKNEMERNUMMER, AFDELING) values (4, 'b')",
                 "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL) "
                 "values ('EIGEN', 1, 0, 'Administrateur NAW-gegevens')",
                 // Only the first department counts, empty lines do not.
                 "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL, "
                 "AFDELINGEN) values ('EERSTE', 3, 1, 'Administrateur NAW-gegevens', "
                 "ascii_char(13) || ascii_char(10) || 'B' || ascii_char(13) || ascii_char(10) || "
                 "'A')",
                 // Own record and every listed department, lines ended by LF alone too.
                 "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL, "
                 "AFDELINGEN) values ('LIJST', 3, 3, 'Administrateur NAW-gegevens', 'X' || "
                 "ascii_char(10) || 'A')",
                 // A role with a trailing blank is no role.
                 "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL) "
                 "values ('SPATIE', 1, 2, 'Administrateur NAW-gegevens ')",
                 "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL) "
                 "values ('klein', 1, 2, 'Administrateur NAW-gegevens')",
                 "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL) "
                 "values ('BEHEER', 1, 0, 'Databasebeheerder')",
             }) {
            fb::execute(tx, QString::fromUtf8(sql));
        }
        tx.commit();
    }
    // The owner disconnects, and every case below connects afresh as its own user.
    attachment.disconnect();
    const char* const wijzig = "update WERKNEMER set NAAM = 'x' where WERKNEMERNUMMER = ?";
    const char* const verhuis = "update WERKNEMER set AFDELING = ? where WERKNEMERNUMMER = ?";
    const char* const nieuw = "insert into WERKNEMER (WERKNEMERNUMMER, AFDELING) values (9, ?)";
    // Each case gives the user to connect as, the statement with its parameters, and whether the
    // database must allow it.
    const struct {
        const char* gebruiker;
        const char* sql;
        std::vector<fb::Value> param;
        bool toegestaan;
    } gevallen[] = {
        {"EIGEN", wijzig, {1}, true},
        {"EIGEN", wijzig, {2}, false},
        {"EIGEN", nieuw, {QStringLiteral("A")}, false},
        {"EIGEN", "update WERKNEMER set WERKNEMERNUMMER = 5 where WERKNEMERNUMMER = 1", {}, false},
        {"EIGEN", "insert into NAW (WERKNEMERNUMMER) values (1)", {}, true},
        {"EIGEN", "insert into NAW (WERKNEMERNUMMER) values (2)", {}, false},
        {"EERSTE", wijzig, {2}, true},
        {"EERSTE", wijzig, {4}, false}, // departments are told apart by case
        {"EERSTE", wijzig, {1}, false},
        {"EERSTE", wijzig, {3}, false}, // the own record is not among them
        {"EERSTE", verhuis, {QStringLiteral("A"), 2}, false},
        {"EERSTE", nieuw, {QStringLiteral("B")}, true},
        {"EERSTE", nieuw, {QStringLiteral("C")}, false},
        {"LIJST", wijzig, {1}, true},
        {"LIJST", wijzig, {3}, true},
        {"LIJST", wijzig, {2}, false},
        {"LIJST", verhuis, {QStringLiteral("X"), 1}, true},
        {"LIJST", verhuis, {QStringLiteral("B"), 1}, false},
        {"SPATIE", wijzig, {1}, false},
        // The row 'klein' is the account "klein" (quoted), not KLEIN.
        {"KLEIN", wijzig, {2}, false},
        {"\"klein\"", wijzig, {2}, true},
        {"\"klein\"", "insert into ZIEK (WERKNEMERNUMMER) values (2)", {}, false},
        {"NIEMAND", "insert into NAW (WERKNEMERNUMMER) values (1)", {}, false},
        {"BEHEER", wijzig, {2}, true},
        {"BEHEER", "insert into ZIEK (WERKNEMERNUMMER) values (2)", {}, true},
        {"BEHEER", "update TOEGANG set ROL = ROL", {}, false},
    };
    // A case passes when an allowed statement changes at least one row, or a refused one raises
    // NoRight. A statement that runs but changes nothing fails EXPECT_GT, so a limit must be an
    // error, not a silent filter. For example, EERSTE's AFDELINGEN is an empty line, then B, then
    // A. Employee 2 in B may be changed, but 1 in A and 4 in b may not, and a new employee in B is
    // allowed.
    for (const auto& g : gevallen) {
        SCOPED_TRACE(std::string(g.gebruiker) + ": " + g.sql);
        fb::Attachment a;
        a.connect(db.params(QString::fromUtf8(g.gebruiker)));
        fb::Transaction tx(a);
        try {
            EXPECT_GT(fb::execute(tx, QString::fromUtf8(g.sql), g.param), 0);
            EXPECT_TRUE(g.toegestaan) << "allowed";
        } catch (const fb::Error& e) {
            EXPECT_FALSE(g.toegestaan) << e.message().toStdString();
            EXPECT_EQ(e.cause(), fb::Cause::NoRight) << e.message().toStdString();
        }
        // Changes are rolled back so every case sees the setup data; otherwise LIJST moving
        // employee 1 to X would alter what later cases find.
        if (tx.inTransaction()) {
            tx.rollback();
        }
    }
}

// The database's masks of every role are the role table's, and the role texts the rights
// script names are the table's roles.
TEST_F(Schema, TheDatabasesMasksAreTheRoleTables) {
    upgrade();
    fb::Transaction tx(attachment);
    QStringList rollen;
    // Rollen() gives the 11 role names. Each is checked against the database functions, together
    // with a lower-case name, a trailing blank, an unknown name and an empty string. The masks for
    // those extra texts must equal whatever RolVan gives for them.
    for (const TRol& rol : Rollen()) {
        rollen << QString::fromUtf8(rol.Naam);
    }
    ASSERT_EQ(rollen.size(), 11);
    for (const QString& rol : rollen + QStringList{QStringLiteral("databasebeheerder"),
                                                   QStringLiteral("Databasebeheerder "),
                                                   QStringLiteral("Onbekend"), QString()}) {
        SCOPED_TRACE(rol.toStdString());
        const auto rij =
            fb::selectRow(tx,
                          QStringLiteral("select KV_LEESMASKER(?), KV_SCHRIJFMASKER(?) "
                                         "from RDB$DATABASE"),
                          {rol, rol});
        EXPECT_EQ(rij.at(0).toInt(), RolVan(rol).Lees);
        EXPECT_EQ(rij.at(1).toInt(), RolVan(rol).Schrijf);
    }
    // Matches a quoted text ending in '|' inside the rights script and captures what precedes the
    // bar; for example, 'Databasebeheerder|' captures Databasebeheerder.
    static const QRegularExpression rolTekst(QStringLiteral("'([^'|]+)\\|'"));
    for (const QString& sql : ToegangsrechtenStatements()) {
        for (const auto& m : rolTekst.globalMatch(sql)) {
            EXPECT_TRUE(rollen.contains(m.captured(1))) << m.captured(1).toStdString();
            // A statement that does not mention MASKER may name only the BeheerdersRol() role.
            if (!sql.contains(QStringLiteral("MASKER"))) {
                EXPECT_EQ(m.captured(1), BeheerdersRol()) << sql.left(60).toStdString();
            }
        }
    }
}

// Only the owner grants and revokes: read rights of a user whose TOEGANG row went with an
// employee another user deleted are taken back at the owner's next connection.
TEST_F(Schema, ReadRightsLeftByAnotherUsersDeleteGoAtTheOwnersNextConnection) {
    upgrade();
    {
        fb::Transaction tx(attachment);
        // PZ is the user who deletes employee 2. WEG's TOEGANG row belongs to employee 2, so that
        // delete takes WEG's row with it.
        for (const char* sql : {
                 "insert into WERKNEMER (WERKNEMERNUMMER) values (1)",
                 "insert into WERKNEMER (WERKNEMERNUMMER) values (2)",
                 "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL) "
                 "values ('PZ', 1, 2, 'Administrateur Aanstellingsgegevens')",
                 "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL) "
                 "values ('WEG', 2, 0, 'Rapporteur NAW-gegevens')",
             }) {
            fb::execute(tx, QString::fromUtf8(sql));
        }
        tx.commit();
    }
    // Connects anew as WEG on each call, so rights are checked as they stand at that moment. A
    // NoRight refusal gives false, and any other error fails the test.
    const auto leest = [this] {
        fb::Attachment a;
        a.connect(db.params(QStringLiteral("WEG")));
        fb::Transaction tx(a);
        try {
            fb::selectRow(tx, QStringLiteral("select count(*) from WERKNEMER"));
            return true;
        } catch (const fb::Error& e) {
            EXPECT_EQ(e.cause(), fb::Cause::NoRight) << e.message().toStdString();
            return false;
        }
    };
    EXPECT_TRUE(leest());
    {
        fb::Attachment pz;
        pz.connect(db.params(QStringLiteral("PZ")));
        fb::Transaction tx(pz);
        EXPECT_EQ(
            fb::execute(tx, QStringLiteral("delete from WERKNEMER where WERKNEMERNUMMER = 2")), 1);
        tx.commit();
    }
    EXPECT_TRUE(leest()); // not taken back yet
    // Only the owner's reconnect followed by the upgrade removes WEG's read right, now that WEG
    // has no TOEGANG row.
    attachment.disconnect();
    attachment.connect(db.params());
    upgrade();
    EXPECT_FALSE(leest());
}

// A file made before the database held access rights gets them when its owner connects,
// not when another user does; the users' read rights follow TOEGANG from then on.
TEST_F(Schema, AnOlderFileGetsTheAccessRightsWhenItsOwnerConnects) {
    // A file in the older layout is made by isql in a temporary directory: the schema script
    // KV_SCHEMA_SQL is read with INPUT, a few rows are added, and no upgrade is run.
    QTemporaryDir map;
    const QString oud = map.filePath(QStringLiteral("oud.kdb"));
    {
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        // -b makes isql stop at the first error with a nonzero exit code, and merged channels put
        // any error text into readAll for the failure message.
        isql.start(QStringLiteral(KV_FIREBIRD_ISQL), {QStringLiteral("-q"), QStringLiteral("-b")});
        isql.write(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' DEFAULT CHARACTER SET "
                                  "WIN1252;\nINPUT '%2';\n"
                                  "insert into WERKNEMER (WERKNEMERNUMMER) values (1);\n"
                                  "insert into ZIEK (WERKNEMERNUMMER) values (1);\n"
                                  "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, "
                                  "GEGEVENSTOEGANG, ROL) values ('MARIEKE', 1, 2, "
                                  "'Rapporteur Aanstellingen');\ncommit;\n")
                       .arg(oud, QStringLiteral(KV_SCHEMA_SQL))
                       .toUtf8());
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(60000));
        ASSERT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();
    }
    fb::ConnectParams params;
    params.database = oud;
    // Sets the user on the shared params and returns a copy, so each connection uses the user
    // given in that call.
    const auto als = [&params](const char* gebruiker) {
        params.user = QString::fromUtf8(gebruiker);
        return params;
    };
    // Whether the user may run the query; a refusal is one of rights.
    const auto mag = [&](const char* gebruiker, const QString& sql) {
        fb::Attachment a;
        a.connect(als(gebruiker));
        fb::Transaction tx(a);
        try {
            fb::selectRow(tx, sql);
            return true;
        } catch (const fb::Error& e) {
            EXPECT_EQ(e.cause(), fb::Cause::NoRight) << e.message().toStdString();
            return false;
        }
    };
    const auto leest = [&](const char* tabel) {
        return mag("MARIEKE", QStringLiteral("select count(*) from ") + QString::fromUtf8(tabel));
    };
    // SYSDBA connects and runs WerkSchemaBij, the owner's connection that brings the rights up to
    // date.
    const auto eigenaarVerbindt = [&] {
        fb::Attachment a;
        a.connect(als("SYSDBA"));
        fb::Transaction aux(a);
        WerkSchemaBij(aux);
    };
    {
        // The columns as the owner brought them in before; the rights are not there yet.
        fb::Attachment a;
        a.connect(als("SYSDBA"));
        fb::Transaction tx(a);
        // Each statement commits before the next, so ADD_COLUMN exists when the later statements
        // call it.
        for (const QString& sql : SchemaUpgradeStatements()) {
            fb::execute(tx, sql);
            tx.commit();
        }
    }
    {
        fb::Attachment a;
        a.connect(als("MARIEKE"));
        // MARIEKE's upgrade must neither fail nor change any rights: she still reads ZIEK and
        // TOEGANG afterwards.
        fb::Transaction aux(a);
        EXPECT_NO_THROW(WerkSchemaBij(aux));
    }
    EXPECT_TRUE(leest("ZIEK"));
    EXPECT_TRUE(leest("TOEGANG"));

    // After the owner connects, MARIEKE's reads follow her role in TOEGANG. ZIEK and TOEGANG are
    // closed, while AANSTELLINGEN, WERKNEMER and KV_EIGEN_TOEGANG are open, and her write to
    // WERKNEMER is refused.
    eigenaarVerbindt();
    EXPECT_FALSE(leest("ZIEK"));
    EXPECT_TRUE(leest("AANSTELLINGEN"));
    EXPECT_TRUE(leest("WERKNEMER"));
    EXPECT_FALSE(leest("TOEGANG"));
    EXPECT_TRUE(leest("KV_EIGEN_TOEGANG"));
    {
        fb::Attachment a;
        a.connect(als("MARIEKE"));
        fb::Transaction tx(a);
        EXPECT_THROW(fb::execute(tx, QStringLiteral("update WERKNEMER set NAAM = 'x'")), fb::Error);
    }
    // A new role reaches the read rights at once.
    {
        fb::Attachment a;
        a.connect(als("SYSDBA"));
        fb::Transaction tx(a);
        // Only the TOEGANG row changes and the owner runs no upgrade, yet MARIEKE's next read of
        // ZIEK succeeds.
        fb::execute(tx, QStringLiteral("update TOEGANG set ROL = 'Rapporteur Ziektedagen'"));
        tx.commit();
    }
    EXPECT_TRUE(leest("ZIEK"));
    {
        fb::Attachment a;
        a.connect(als("SYSDBA"));
        fb::Transaction tx(a);
        // With no TOEGANG row left, MARIEKE loses her read on WERKNEMER as well.
        fb::execute(tx, QStringLiteral("delete from TOEGANG"));
        tx.commit();
    }
    EXPECT_FALSE(leest("WERKNEMER"));

    // Rights of an earlier version, when every user still read the whole of TOEGANG, are
    // brought up to date at the owner's next connection.
    {
        fb::Attachment a;
        a.connect(als("SYSDBA"));
        fb::Transaction tx(a);
        // Recreates the earlier state: her row, select on TOEGANG for everyone, and the matching
        // comment on KV_GEEN_RECHT. Each statement commits before the next.
        for (const char* sql : {
                 "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL) "
                 "values ('MARIEKE', 1, 2, 'Rapporteur Aanstellingen')",
                 "grant select on TOEGANG to public",
                 "comment on exception KV_GEEN_RECHT is 'Toegangsrechten 0'",
             }) {
            fb::execute(tx, QString::fromUtf8(sql));
            tx.commit();
        }
    }
    EXPECT_TRUE(leest("TOEGANG"));
    eigenaarVerbindt();
    EXPECT_FALSE(leest("TOEGANG"));

    // The rights of the version before: a row 'Marieke' gave its read rights to the account
    // MARIEKE, and every login called the checks' functions and procedures. At the owner's next
    // connection the rights go to the account "Marieke" alone, and no procedure is left to
    // everybody.
    {
        fb::Attachment a;
        a.connect(als("SYSDBA"));
        fb::Transaction tx(a);
        // Renames the row to 'Marieke' and moves the read on WERKNEMER from the quoted account to
        // MARIEKE. It also grants execute on KV_WERKNEMER_BESTAAT to public and sets the matching
        // comment on KV_GEEN_RECHT.
        for (const char* sql : {
                 "update TOEGANG set GEBRUIKERSNAAM = 'Marieke'",
                 "revoke select on WERKNEMER from user \"Marieke\"",
                 "grant select on WERKNEMER to user MARIEKE",
                 "grant execute on function KV_WERKNEMER_BESTAAT to public",
                 "comment on exception KV_GEEN_RECHT is 'Toegangsrechten 2'",
             }) {
            fb::execute(tx, QString::fromUtf8(sql));
            tx.commit();
        }
    }
    // Whether the user may call KV_WERKNEMER_BESTAAT, checked by selecting it from RDB$DATABASE.
    const auto roept = [&](const char* gebruiker) {
        return mag(gebruiker, QStringLiteral("select KV_WERKNEMER_BESTAAT(1) from RDB$DATABASE"));
    };
    EXPECT_TRUE(leest("WERKNEMER"));
    EXPECT_TRUE(roept("MARIEKE"));
    // After the owner connects, MARIEKE loses both the read and the call. The quoted account
    // "Marieke" may read WERKNEMER but not call the function.
    eigenaarVerbindt();
    EXPECT_FALSE(leest("WERKNEMER"));
    EXPECT_FALSE(roept("MARIEKE"));
    EXPECT_FALSE(roept("\"Marieke\""));
    EXPECT_TRUE(mag("\"Marieke\"", QStringLiteral("select count(*) from WERKNEMER")));
}

} // namespace

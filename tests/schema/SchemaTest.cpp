#include "core/SchemaUpgrade.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "testutils/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <set>

namespace {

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
    return {row[0].toInt(), row[1].toInt() == 0};
}

class Schema : public ::testing::Test {
protected:
    void SetUp() override { attachment.connect(db.params()); }

    void upgrade() {
        fb::Transaction aux(attachment);
        WerkSchemaBij(aux);
    }

    testutils::TestDatabase db;
    fb::Attachment attachment;
};

TEST_F(Schema, UpgradeAddsBothColumnsAsNullableDoubles) {
    fb::Transaction tx(attachment);
    fb::execute(tx, QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER) values (1)"));
    fb::execute(tx, QStringLiteral("insert into VERLOF (WERKNEMERNUMMER, JAAR) values (1, 2026)"));
    fb::execute(tx, QStringLiteral("insert into CAO (CAONUMMER, CAONAAM) values (1, 'Cao')"));
    EXPECT_EQ(typeOf(tx, QStringLiteral("CAO"), QStringLiteral("WET_VERLOF")).fieldType, 0);
    tx.commit();

    upgrade();

    for (const auto& [table, column] :
         {std::pair{QStringLiteral("CAO"), QStringLiteral("WET_VERLOF")},
          std::pair{QStringLiteral("VERLOF"), QStringLiteral("WET_VERLOFTEGOED")}}) {
        const ColumnType type = typeOf(tx, table, column);
        EXPECT_EQ(type.fieldType, 27) << column.toStdString();
        EXPECT_TRUE(type.nullable) << column.toStdString();
        EXPECT_EQ(columnsOf(tx, table).constLast(), column);
    }
    const auto row = fb::selectRow(
        tx, QStringLiteral("select c.WET_VERLOF, v.WET_VERLOFTEGOED from CAO c, VERLOF v"));
    EXPECT_TRUE(row.at(0).isNull());
    EXPECT_TRUE(row.at(1).isNull());
}

TEST_F(Schema, SecondUpgradeChangesNothing) {
    upgrade();
    {
        fb::Transaction tx(attachment);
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
    EXPECT_THROW(WerkSchemaBij(aux2), fb::Error);
}

TEST_F(Schema, ColumnsAreInTheOrderTheProgramsReadThem) {
    upgrade();
    fb::Transaction tx(attachment);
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
    clerkTx.commit();
    EXPECT_EQ(countAll(clerkTx, 1), 7);

    // A user who is not the owner deletes the employee; the database removes the rest.
    attachment.disconnect();
    fb::Attachment clerk;
    clerk.connect(db.params(QStringLiteral("MARIEKE")));
    fb::Transaction tx(clerk);
    EXPECT_EQ(
        fb::execute(tx, QStringLiteral("delete from WERKNEMER where WERKNEMERNUMMER = ?"), {1}), 1);
    tx.commit();
    EXPECT_EQ(countAll(tx, 1), 0);
    EXPECT_EQ(countAll(tx, 2), 7);

    // Renumbering an employee carries the details along.
    fb::execute(
        tx, QStringLiteral("update WERKNEMER set WERKNEMERNUMMER = 3 where WERKNEMERNUMMER = 2"));
    tx.commit();
    EXPECT_EQ(countAll(tx, 2), 0);
    EXPECT_EQ(countAll(tx, 3), 7);
}

TEST_F(Schema, NumbersFromProceduresAndTriggersNeverCollide) {
    struct Numbering {
        QString procedure;
        QString insertWithZero;
        QString insertWithNull;
        QString lastNumber;
    };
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
        for (int round = 0; round < 3; ++round) {
            const auto fromProcedure = fb::selectRow(tx, c.procedure).at(0).toInt();
            EXPECT_TRUE(seen.insert(fromProcedure).second) << fromProcedure;
            fb::execute(tx, c.insertWithZero);
            EXPECT_TRUE(seen.insert(fb::selectRow(tx, c.lastNumber).at(0).toInt()).second);
            fb::execute(tx, c.insertWithNull);
            EXPECT_TRUE(seen.insert(fb::selectRow(tx, c.lastNumber).at(0).toInt()).second);
        }
        EXPECT_EQ(seen.size(), 9u);
        EXPECT_EQ(seen.count(0), 0u);
        tx.commit();
    }
}

TEST_F(Schema, TemplateOpensAsAPlainUser) {
    fb::Attachment clerk;
    testutils::TestDatabase upgraded;
    {
        fb::Attachment owner;
        owner.connect(upgraded.params());
        fb::Transaction aux(owner);
        WerkSchemaBij(aux);
    }
    clerk.connect(upgraded.params(QStringLiteral("MARIEKE")));
    fb::Transaction tx(clerk, fb::TransactionOptions::readCommittedNoWait());
    EXPECT_GT(
        fb::selectRow(tx, QStringLiteral("execute procedure GETWERKNEMERNUMMER")).at(0).toInt(), 0);
    EXPECT_NO_THROW(fb::execute(
        tx, QStringLiteral("insert into OPTIE values ('Werkjaar', 'Jaar', '2026', -1)")));
    EXPECT_THROW(
        fb::execute(tx,
                    QStringLiteral(
                        "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER) values ('X', 1)")),
        fb::Error);
}

} // namespace

/*
 * Tests fb::Statement and its helpers against a table T of one column per value type, created anew
 * for each test: round trips of every type, in-place readers, parameters that change, date and
 * time serials, parameter binding, rows affected, procedure outputs, error codes, refused text,
 * transaction scopes, disconnecting, database info and the statement cache. The fixture connects
 * one attachment and commits the DDL in its own transaction, so each test starts with an empty T
 * over a live connection that it may close and reopen.
 */
#include "fb/Statement.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "fb/StatementCache.h"
#include "testutils/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        attachment.connect(db.params());
        fb::Transaction ddl(attachment);
        fb::execute(ddl, QStringLiteral(
                             "create table T (ID integer not null primary key, S smallint, "
                             "B bigint, D double precision, N numeric(9,2), V varchar(40), "
                             "C char(5), DT date, TM time, TS timestamp, BL blob sub_type text)"));
        // Committed so the table exists for the transactions each test opens afterwards.
        ddl.commit();
    }

    testutils::TestDatabase db;
    fb::Attachment attachment;
};

TEST_F(StatementTest, EveryValueTypeRoundTrips) {
    // The date serial of 2000-01-01 (36526, as the server test below shows) plus 510/1440 of a
    // day, 510 minutes, that is 08:30.
    const double stamp = fb::dateToSerial(QDate(2000, 1, 1)) + 510 / 1440.0;
    // Values in column order ID, S, B, D, N, V, C, DT, TM, TS, BL; the doubles 32.8 and 1234.5 go
    // to the double and numeric(9,2) columns.
    const std::vector<fb::Value> row = {
        1,
        -123,
        9'000'000'000LL,
        32.8,
        1234.5,
        QStringLiteral("é € Ÿ Œ \"quoted\" 'single'"),
        QStringLiteral("ab"),
        fb::Value::date(36526),
        fb::Value::time(510 / 1440.0),
        fb::Value::timestamp(stamp),
        fb::Value::textBlob(QStringLiteral("Aantekening met é en €\nTweede regel.")),
    };
    fb::Transaction tx(attachment, fb::TransactionOptions::readCommittedNoWait());
    fb::Statement insert(tx,
                         QStringLiteral("insert into T values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.execute(row);
    EXPECT_EQ(insert.rowsAffected(), 1);
    // An empty value binds NULL, here for every column but ID; the second select below checks that
    // from column 1 on.
    insert.execute({2, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    tx.commit();

    fb::Transaction read(attachment);
    fb::Statement select(read, QStringLiteral("select * from T where ID = ?"));
    select.execute({1});
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.value(0).toInt(), 1);
    // Lowercase "s" finds column S, so lookup by name here does not depend on case.
    EXPECT_EQ(select.value(QStringLiteral("s")).toInt(), -123);
    EXPECT_EQ(select.value(QStringLiteral("B")).toInt64(), 9'000'000'000LL);
    EXPECT_EQ(select.value(QStringLiteral("D")).toDouble(), 32.8);
    // The numeric(9,2) column is compared with DOUBLE_EQ while the double precision column above
    // is compared exactly.
    EXPECT_DOUBLE_EQ(select.value(QStringLiteral("N")).toDouble(), 1234.5);
    EXPECT_EQ(select.value(QStringLiteral("V")).toString(), row[5].toString());
    // The CHAR(5) column comes back from value() as "ab", without the padding to five characters.
    EXPECT_EQ(select.value(QStringLiteral("C")).toString(), QStringLiteral("ab"));
    EXPECT_EQ(select.value(QStringLiteral("DT")), fb::Value::date(36526));
    EXPECT_EQ(select.value(QStringLiteral("TM")), fb::Value::time(510 / 1440.0));
    EXPECT_EQ(select.value(QStringLiteral("TS")), fb::Value::timestamp(stamp));
    EXPECT_EQ(select.value(QStringLiteral("BL")).toString(), row[10].toString());
    // Only one row has ID 1.
    EXPECT_FALSE(select.fetch());

    select.execute({2});
    ASSERT_TRUE(select.fetch());
    for (int c = 1; c < select.columnCount(); ++c) {
        EXPECT_TRUE(select.value(c).isNull()) << select.columnName(c).toStdString();
    }
}

// Readers of many rows read the message buffer in place; they see what the
// values say, CHAR padding and Windows-1252 included.
TEST_F(StatementTest, InPlaceReadsMatchTheValues) {
    // A day fraction of 1234.5/86400 is 1234.5 seconds, 00:20:34.5, after the serial of
    // 2021-03-04.
    const double stamp = fb::dateToSerial(QDate(2021, 3, 4)) + 1234.5 / 86400.0;
    fb::Transaction tx(attachment);
    fb::execute(tx, QStringLiteral("insert into T values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {7, -12, 9'000'000'001LL, -0.125, 12.34, QStringLiteral("Ærø € Ÿ"),
                 QStringLiteral("é"), fb::Value::date(44259), fb::Value::time(0.75),
                 fb::Value::timestamp(stamp), fb::Value::textBlob(QStringLiteral("memo €"))});
    fb::execute(tx, QStringLiteral("insert into T (ID) values (8)"));
    fb::Statement select(tx, QStringLiteral("select * from T order by ID"));
    select.execute();
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.integerAt(0), 7);
    EXPECT_EQ(select.integerAt(1), -12);
    EXPECT_EQ(select.integerAt(2), 9'000'000'001LL);
    // -0.125 is exact in binary, so it is compared without tolerance.
    EXPECT_EQ(select.numberAt(3), -0.125);
    // The numeric column read in place must equal what value() converts it to.
    EXPECT_EQ(select.numberAt(4), select.value(4).toDouble());
    EXPECT_EQ(select.textAt(5), QStringLiteral("Ærø € Ÿ"));
    EXPECT_EQ(select.textAt(6), QStringLiteral("é"));
    EXPECT_EQ(select.iscDateAt(7), fb::serialToIscDate(44259));
    EXPECT_EQ(select.iscTimeAt(8), fb::serialToIscTime(0.75));
    // A timestamp column answers both the date and the time reader, each matching the conversion
    // of the same serial.
    EXPECT_EQ(select.iscDateAt(9), fb::serialToIscDate(stamp));
    EXPECT_EQ(select.iscTimeAt(9), fb::serialToIscTime(stamp));
    EXPECT_EQ(select.textAt(10), QStringLiteral("memo €"));
    for (int c = 0; c < select.columnCount(); ++c) {
        EXPECT_FALSE(select.isNull(c)) << c;
    }
    // Row 8 was inserted with only ID, so every other column must be NULL to both isNull and
    // value.
    ASSERT_TRUE(select.fetch());
    for (int c = 1; c < select.columnCount(); ++c) {
        EXPECT_TRUE(select.isNull(c)) << c;
        EXPECT_TRUE(select.value(c).isNull()) << c;
    }
    EXPECT_FALSE(select.fetch());
}

// One statement run with parameters of other types, lengths or nulls each
// time describes them anew where they changed.
TEST_F(StatementTest, ParametersThatChangeTypeOrLengthAreDescribedAnew) {
    fb::Transaction tx(attachment);
    fb::Statement insert(tx, QStringLiteral("insert into T (ID, V, D) values (?, ?, ?)"));
    // The second column gets texts of two lengths and a NULL, the third a double, an int, a text
    // and a NULL, and ID an int64 once, so each execute meets parameters that differ from the
    // previous call.
    insert.execute({1, QStringLiteral("ab"), 1.5});
    insert.execute({2, QStringLiteral("langere tekst"), 2});
    // The text "3.5" bound to the double precision column is read back as 3.5.
    insert.execute({3LL, {}, QStringLiteral("3.5")});
    insert.execute({4, QStringLiteral("ab"), {}});
    fb::Statement select(tx, QStringLiteral("select V, D from T where ID = ?"));
    const std::vector<std::pair<QString, double>> expected = {
        {QStringLiteral("ab"), 1.5},
        {QStringLiteral("langere tekst"), 2.0},
        {QString(), 3.5},
        {QStringLiteral("ab"), 0.0}};
    for (int id = 1; id <= 4; ++id) {
        select.execute({id});
        ASSERT_TRUE(select.fetch()) << id;
        EXPECT_EQ(select.value(0).toString(), expected[id - 1].first) << id;
        EXPECT_EQ(select.value(1).toDouble(), expected[id - 1].second) << id;
    }
}

TEST_F(StatementTest, ServerDatesAndTimesBecomeSerials) {
    fb::Transaction tx(attachment);
    const auto row = fb::selectRow(
        tx, QStringLiteral("select cast('2000-01-01' as date), cast('08:30' as time), "
                           "cast('2000-01-01 08:30' as timestamp) from RDB$DATABASE"));
    ASSERT_EQ(row.size(), 3u);
    // A server date becomes the day serial 36526, a time the fraction 510/1440, a timestamp their
    // sum; the type tag below still tells the three apart.
    EXPECT_EQ(row[0].toDouble(), 36526.0);
    EXPECT_EQ(row[1].toDouble(), 510 / 1440.0);
    EXPECT_EQ(row[2].toDouble(), 36526.0 + 510 / 1440.0);
    EXPECT_EQ(row[0].type(), fb::ValueType::Date);
    EXPECT_EQ(row[1].type(), fb::ValueType::Time);
    EXPECT_EQ(row[2].type(), fb::ValueType::Timestamp);
}

TEST_F(StatementTest, TextParametersAreValuesNotSql) {
    fb::Transaction tx(attachment);
    fb::execute(tx, QStringLiteral("insert into T (ID, V) values (?, ?)"),
                {1, QStringLiteral("x' or '1'='1")});
    // The quoted text matches only itself as a value: one row for the exact string, none for the
    // other.
    const auto row = fb::selectRow(tx, QStringLiteral("select count(*) from T where V = ?"),
                                   {QStringLiteral("x' or '1'='1")});
    EXPECT_EQ(row.at(0).toInt(), 1);
    const auto none = fb::selectRow(tx, QStringLiteral("select ID from T where V = ?"),
                                    {QStringLiteral("' or ''='")});
    EXPECT_TRUE(none.empty());
}

TEST_F(StatementTest, UpdatesReportRowsAffected) {
    fb::Transaction tx(attachment);
    for (int id = 1; id <= 3; ++id) {
        // S gets id % 2, that is 1, 0, 1, so the update where S = 1 touches IDs 1 and 3 and
        // reports 2.
        fb::execute(tx, QStringLiteral("insert into T (ID, S) values (?, ?)"), {id, id % 2});
    }
    EXPECT_EQ(fb::execute(tx, QStringLiteral("update T set V = ? where S = ?"), {"x", 1}), 2);
    // Deleting an ID that is not there reports 0, not an error.
    EXPECT_EQ(fb::execute(tx, QStringLiteral("delete from T where ID = ?"), {9}), 0);
}

TEST_F(StatementTest, ExecuteProcedureReturnsItsOutputs) {
    fb::Transaction tx(attachment);
    fb::Statement stamp(tx, QStringLiteral("execute procedure GETTIMESTAMP"));
    stamp.execute();
    ASSERT_TRUE(stamp.fetch());
    // The procedure's output parameter appears as a result column with its own name, in one row
    // only.
    EXPECT_EQ(stamp.columnName(0), QStringLiteral("TIJDSTEMPEL"));
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime server = fb::serialToDateTime(stamp.value(0).toDouble());
    // The server time, as a serial turned into a local QDateTime, is within two minutes of this
    // machine's clock.
    EXPECT_LT(std::abs(server.secsTo(now)), 120);
    EXPECT_FALSE(stamp.fetch());
}

TEST_F(StatementTest, ErrorsCarryTheServerMessageAndCodes) {
    fb::Transaction tx(attachment);
    fb::execute(tx, QStringLiteral("insert into T (ID) values (1)"));
    try {
        fb::execute(tx, QStringLiteral("insert into T (ID) values (1)"));
        FAIL() << "duplicate key accepted";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isUniqueViolation());
        EXPECT_FALSE(e.isConflict());
        // A duplicate primary key is classified as a unique violation with SQLCODE -803, not as a
        // conflict.
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_TRUE(e.message().contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    // Preparing against a missing table already throws from the constructor.
    EXPECT_THROW(fb::Statement(tx, QStringLiteral("select * from GEEN_TABEL")), fb::Error);
}

TEST_F(StatementTest, TextOutsideTheCharacterSetIsRefusedInDutch) {
    fb::Transaction tx(attachment);
    try {
        fb::execute(tx, QStringLiteral("insert into T (ID, V) values (?, ?)"),
                    {1, QStringLiteral("Łódź")});
        FAIL() << "unmappable text accepted";
    } catch (const fb::Error& e) {
        // The refusal names the first character the database cannot store.
        EXPECT_EQ(e.message(),
                  QStringLiteral("Het teken \"Ł\" kan niet in de database worden opgeslagen."));
    }
    const auto row = fb::selectRow(tx, QStringLiteral("select count(*) from T"));
    // The refused insert stored nothing.
    EXPECT_EQ(row.at(0).toInt(), 0);
}

TEST_F(StatementTest, TransactionScopeRollsBackUnlessCommitted) {
    fb::Transaction tx(attachment);
    {
        fb::TransactionScope scope(tx);
        fb::execute(tx, QStringLiteral("insert into T (ID) values (1)"));
    }
    EXPECT_FALSE(tx.inTransaction());
    {
        fb::TransactionScope scope(tx);
        fb::execute(tx, QStringLiteral("insert into T (ID) values (2)"));
        scope.commit();
    }
    const auto row = fb::selectRow(tx, QStringLiteral("select list(ID) from T"));
    // Only the committed second insert remains, so list(ID) gives "2".
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("2"));
}

TEST_F(StatementTest, DisconnectEndsTransactionsAndStatements) {
    auto tx = std::make_unique<fb::Transaction>(attachment);
    auto statement = std::make_unique<fb::Statement>(*tx, QStringLiteral("select ID from T"));
    fb::execute(*tx, QStringLiteral("insert into T (ID) values (1)"));
    statement->execute();
    // Disconnecting while a transaction and an executed statement are still open ends the
    // transaction and leaves the statement unusable.
    attachment.disconnect();
    EXPECT_FALSE(attachment.isConnected());
    EXPECT_FALSE(tx->inTransaction());
    EXPECT_THROW(statement->execute(), fb::Error);
    // Statement and transaction are destroyed only after the disconnect, statement first.
    statement.reset();
    tx.reset();

    attachment.connect(db.params());
    fb::Transaction check(attachment);
    // The insert was never committed, so after reconnecting T is empty.
    EXPECT_EQ(fb::selectRow(check, QStringLiteral("select count(*) from T")).at(0).toInt(), 0);
}

TEST_F(StatementTest, DatabaseInfoNamesTheFile) {
    const fb::DatabaseInfo info = attachment.info();
    EXPECT_EQ(info.fileName, db.path());
    EXPECT_FALSE(info.site.isEmpty());
}

TEST(Attachment, MissingFileIsAnError) {
    fb::Attachment attachment;
    fb::ConnectParams params;
    params.database = QStringLiteral("/nonexistent/geen.kdb");
    params.user = QStringLiteral("SYSDBA");
    EXPECT_THROW(attachment.connect(params), fb::Error);
    // A failed connect leaves the attachment unconnected.
    EXPECT_FALSE(attachment.isConnected());
}

// A kept statement runs in whichever transaction asks for it, outlives the transactions it ran
// in, and is prepared again once its connection was closed and opened anew.
TEST_F(StatementTest, AKeptStatementServesEveryTransactionAndEveryConnection) {
    const QString sql = QStringLiteral("select count(*) from T where ID > ?");
    fb::StatementCache cache;
    {
        fb::Transaction schrijf(attachment);
        fb::execute(schrijf, QStringLiteral("insert into T (ID) values (1)"));
        // Uncommitted: only this transaction sees the row.
        fb::Statement& s = cache.get(schrijf, sql);
        s.execute({0});
        ASSERT_TRUE(s.fetch());
        EXPECT_EQ(s.value(0).toInt64(), 1);
        fb::Transaction ander(attachment, fb::TransactionOptions::readCommittedNoWait());
        fb::Statement& t = cache.get(ander, sql);
        // The same object serves the second transaction, which in read committed cannot see the
        // uncommitted row and counts 0.
        EXPECT_EQ(&t, &s);
        t.execute({0});
        ASSERT_TRUE(t.fetch());
        EXPECT_EQ(t.value(0).toInt64(), 0);
        // The cursor opened in the second transaction is closed before the transactions end.
        t.closeCursor();
        schrijf.commit();
    } // both transactions gone; the statement stays
    // The cache keeps the statement after both transactions are gone.
    EXPECT_EQ(cache.size(), 1u);

    attachment.disconnect();
    attachment.connect(db.params());
    fb::Transaction tx(attachment);
    // After the reconnect the same cached statement runs again and sees the row committed earlier.
    fb::Statement& s = cache.get(tx, sql);
    s.execute({0});
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toInt64(), 1);
}

} // namespace

/*
 * Checks the demo database that demo::MaakDemoDatabase builds from the template file. One test
 * queries the demo file for counts and rules a believable organisation keeps. Another builds two
 * files for the same year and compares SHA-256 fingerprints of every generated row. The last runs
 * the isql program against both the template and the demo file. Each database test opens a
 * TestDatabase, then an Attachment on it, then a Transaction, in that order.
 */
#include "DemoData.h"
#include "fb/DateTimeSerial.h"
#include "fb/Statement.h"
#include "testutils/TestDatabase.h"
#include "testutils/TestPaths.h"

#include <QCryptographicHash>
#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the first column of the single row a query gives, as an int; the optional params fill
// the query's ? marks in order.
int count(fb::Transaction& tx, const QString& sql, const std::vector<fb::Value>& params = {}) {
    return fb::selectRow(tx, sql, params).at(0).toInt();
}

// Every row of the tables that the generator fills, in a fixed order.
QByteArray fingerprint(const QString& file) {
    testutils::TestDatabase copy(file);
    fb::Attachment attachment;
    attachment.connect(copy.params());
    fb::Transaction tx(attachment);
    // Each value is hashed as its text followed by a '|' separator, so rows like ('ab', 'c') and
    // ('a', 'bc') hash differently. The order by clauses make the row order, and with it the hash,
    // independent of how rows are stored.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto* sql :
         {"select * from WERKNEMER order by WERKNEMERNUMMER",
          "select * from AANSTELLINGEN order by 1, 2, 3, 4", "select * from NAW order by 1",
          "select * from VERLOF order by 1, 2", "select * from CAO order by 1",
          "select * from CAOLIJST order by 1, 2", "select * from ZIEK order by 1",
          "select * from TOEGANG order by 1", "select * from DAG order by 1, 2, 3"}) {
        fb::Statement s(tx, QString::fromLatin1(sql));
        s.execute();
        while (s.fetch()) {
            for (const auto& v : s.row()) {
                hash.addData(v.toString().toUtf8());
                hash.addData("|");
            }
        }
    }
    return hash.result();
}

TEST(DemoDatabase, IsABelievableOrganisation) {
    testutils::TestDatabase db(testutils::demoFile());
    fb::Attachment attachment;
    attachment.connect(db.params());
    fb::Transaction tx(attachment);
    EXPECT_EQ(count(tx, QStringLiteral("select count(*) from WERKNEMER")), 25);
    EXPECT_EQ(count(tx, QStringLiteral("select count(distinct AFDELING) from WERKNEMER")), 4);
    for (const auto* table : {"NAW", "ZIEK"}) {
        EXPECT_EQ(count(tx, QStringLiteral("select count(*) from WERKNEMER w where not exists "
                                           "(select 1 from %1 d where d.WERKNEMERNUMMER = "
                                           "w.WERKNEMERNUMMER)")
                                .arg(QString::fromLatin1(table))),
                  0)
            << table;
    }
    EXPECT_EQ(count(tx, QStringLiteral("select count(*) from WERKNEMER w where not exists (select "
                                       "1 from AANSTELLINGEN a where a.WERKNEMERNUMMER = "
                                       "w.WERKNEMERNUMMER)")),
              0);
    EXPECT_EQ(count(tx, QStringLiteral("select count(*) from CAO")), 3);
    // Somebody changes appointment within one year.
    EXPECT_GE(count(tx, QStringLiteral("select count(*) from (select WERKNEMERNUMMER from "
                                       "AANSTELLINGEN group by 1 having count(*) > 1)")),
              1);

    // The newest DAG date fixes the demo year. For example, if max(DAG) falls in 2024, the loop
    // below checks 2023 and 2024, and Christmas is looked up on 25 December 2024.
    const int year =
        fb::serialToDate(
            fb::selectRow(tx, QStringLiteral("select max(DAG) from DAG")).at(0).toDouble())
            .year();
    for (int y : {year - 1, year}) {
        EXPECT_GT(count(tx, QStringLiteral("select count(*) from DAG where DAG between ? and ?"),
                        {fb::Value::date(fb::dateToSerial(QDate(y, 1, 1))),
                         fb::Value::date(fb::dateToSerial(QDate(y, 12, 31)))}),
                  10000)
            << y;
        EXPECT_GT(count(tx, QStringLiteral("select count(*) from VERLOF where JAAR = ?"), {y}), 20);
    }
    // Every kind of time that is stored appears, and nothing else.
    fb::Statement kinds(tx, QStringLiteral("select distinct TIJDSOORT from DAG order by 1"));
    kinds.execute();
    std::vector<int> seen;
    while (kinds.fetch()) {
        seen.push_back(kinds.value(0).toInt());
    }
    // The distinct kinds come back in ascending order, so the list must match exactly: a missing
    // kind and an extra kind both fail.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 8, 16, 32, 128, 256, 512, 1024, 1025, 2048, 4096}));
    // Christmas is a holiday for everybody employed then.
    EXPECT_EQ(count(tx,
                    QStringLiteral("select count(*) from DAG where DAG = ? and TIJDSOORT <> 32"),
                    {fb::Value::date(fb::dateToSerial(QDate(year, 12, 25)))}),
              0);
    EXPECT_GE(count(tx, QStringLiteral("select count(distinct ROL) from TOEGANG")), 3);
    EXPECT_EQ(count(tx, QStringLiteral("select count(*) from TOEGANG where ROL = "
                                       "'Databasebeheerder'")),
              1);
}

TEST(DemoDatabase, IsTheSameEveryTimeForTheSameYear) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kdb"));
    const QString b = dir.filePath(QStringLiteral("b.kdb"));
    // Both files come from the same template with the same year, so any value that differs between
    // runs shows up as a fingerprint mismatch below.
    demo::MaakDemoDatabase(testutils::templateFile(), a, 2024);
    demo::MaakDemoDatabase(testutils::templateFile(), b, 2024);
    EXPECT_FALSE(QFile::exists(a + QStringLiteral(".tmp")));
    EXPECT_EQ(fingerprint(a), fingerprint(b));
}

TEST(DemoDatabase, BothFilesOpenWithIsql) {
    for (const QString& file : {testutils::templateFile(), testutils::demoFile()}) {
        testutils::TestDatabase copy(file);
        QProcess isql;
        // The copy's path is opened as SYSDBA, and -q keeps isql's banner out of the output that
        // is searched below.
        isql.start(QStringLiteral(KV_FIREBIRD_ISQL), {QStringLiteral("-q"), QStringLiteral("-user"),
                                                      QStringLiteral("SYSDBA"), copy.path()});
        isql.write("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'WERKNEMER';\n");
        // Closing stdin ends isql's input, so it exits after the one query instead of waiting for
        // more.
        isql.closeWriteChannel();
        // ASSERT stops the whole test if isql has not ended within 30 seconds, so the output of an
        // unfinished process is never read.
        ASSERT_TRUE(isql.waitForFinished(30000));
        EXPECT_EQ(isql.exitCode(), 0) << file.toStdString();
        // The count 1 between blanks in the output means the WERKNEMER table is found once in the
        // file's system table.
        EXPECT_TRUE(isql.readAllStandardOutput().contains(" 1 ")) << file.toStdString();
    }
}

} // namespace

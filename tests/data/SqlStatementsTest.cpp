/*
 * Checks the SQL text and the parameter lists that insertStatement, updateStatement,
 * deleteStatement and selectRowStatement build from a RowDelta. With the last argument true, names
 * are quoted; with false, a name that would need quotes is refused. It also checks how
 * positionalParameters rewrites :name parameters into ? markers. One builder, delta(), supplies
 * the same four columns, original and current values and changed flags to each statement kind.
 */
#include "data/SqlStatements.h"
#include "data/Error.h"

#include <gtest/gtest.h>

namespace {

using data::FieldType;
using data::Value;

// The memo column is the one whose values are text BLOBs.
const std::vector<data::DeltaColumn> kColumns = {
    {QStringLiteral("WERKNEMERNUMMER"), FieldType::Integer},
    {QStringLiteral("NAAM"), FieldType::String},
    {QStringLiteral("AFDELING"), FieldType::String},
    {QStringLiteral("AANTEKENINGEN"), FieldType::Memo}};

// WERKNEMERNUMMER stays 7 and AFDELING stays null in both versions. NAAM and AANTEKENINGEN change
// and are flagged. The columns pointer refers to the namespace-level kColumns, so it stays valid
// after the delta is returned.
data::RowDelta delta(data::UpdateKind kind) {
    data::RowDelta d;
    d.kind = kind;
    d.columns = &kColumns;
    d.original = {7, QStringLiteral("Jansen"), {}, Value::textBlob(QStringLiteral("oud"))};
    d.current = {7, QStringLiteral("Jansma"), {}, Value::textBlob(QStringLiteral("nieuw"))};
    d.changed = {false, true, false, true};
    return d;
}

TEST(SqlStatementsTest, WritesCarryTheValuesAsParameters) {
    // The insert takes columns by current value, not by the changed flags. The unchanged
    // WERKNEMERNUMMER is written, but the null AFDELING is left out.
    const auto insert =
        data::insertStatement(QStringLiteral("WERKNEMER"), delta(data::UpdateKind::Insert), false);
    EXPECT_EQ(insert.text,
              QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM, AANTEKENINGEN) "
                             "values (?, ?, ?)"));
    EXPECT_EQ(insert.parameters, (std::vector<Value>{7, QStringLiteral("Jansma"),
                                                     Value::textBlob(QStringLiteral("nieuw"))}));

    // The changed columns, found by every original value, the text BLOB's too (another user's
    // change to the notes alone is a conflict); null as "is null".
    const auto update =
        data::updateStatement(QStringLiteral("WERKNEMER"), delta(data::UpdateKind::Modify), false);
    // The SET values come first and then the WHERE values, which gives 2 + 3 = 5 parameters. The
    // null AFDELING adds text but no parameter.
    EXPECT_EQ(update.text, QStringLiteral("update WERKNEMER set NAAM = ?, AANTEKENINGEN = ? where "
                                          "WERKNEMERNUMMER = ? and NAAM = ? and AFDELING is null "
                                          "and AANTEKENINGEN = ?"));
    EXPECT_EQ(
        update.parameters,
        (std::vector<Value>{QStringLiteral("Jansma"), Value::textBlob(QStringLiteral("nieuw")), 7,
                            QStringLiteral("Jansen"), Value::textBlob(QStringLiteral("oud"))}));

    const auto remove =
        data::deleteStatement(QStringLiteral("CAO"), delta(data::UpdateKind::Delete), true);
    // With the last argument true, the table name and every column name are put in double quotes.
    EXPECT_EQ(remove.text, QStringLiteral("delete from \"CAO\" where \"WERKNEMERNUMMER\" = ? and "
                                          "\"NAAM\" = ? and \"AFDELING\" is null and "
                                          "\"AANTEKENINGEN\" = ?"));
    EXPECT_EQ(remove.parameters, (std::vector<Value>{7, QStringLiteral("Jansen"),
                                                     Value::textBlob(QStringLiteral("oud"))}));

    auto unchanged = delta(data::UpdateKind::Modify);
    // With no changed column, the update text is empty rather than an update without a SET list.
    unchanged.changed.assign(4, false);
    EXPECT_TRUE(
        data::updateStatement(QStringLiteral("WERKNEMER"), unchanged, false).text.isEmpty());

    // Every column of kColumns is selected, and the WHERE clause uses only the two key names. The
    // null second key value becomes "is null", so 7 is the only parameter.
    const auto reread = data::selectRowStatement(
        QStringLiteral("DAG"), kColumns,
        {QStringLiteral("WERKNEMERNUMMER"), QStringLiteral("NAAM")}, {7, {}}, false);
    EXPECT_EQ(reread.text,
              QStringLiteral("select WERKNEMERNUMMER, NAAM, AFDELING, AANTEKENINGEN from DAG "
                             "where WERKNEMERNUMMER = ? and NAAM is null"));
    EXPECT_EQ(reread.parameters, std::vector<Value>{7});
}

TEST(SqlStatementsTest, NamesThatNeedQuotesAreRefusedUnquoted) {
    // A semicolon and spaces make the name one that needs quotes, so building without quotes
    // throws.
    EXPECT_THROW(data::deleteStatement(QStringLiteral("WERKNEMER; drop table DAG"),
                                       delta(data::UpdateKind::Delete), false),
                 data::Error);
    const auto quoted =
        data::deleteStatement(QStringLiteral("A\"B"), delta(data::UpdateKind::Delete), true);
    // A double quote inside a quoted name is doubled, so A"B becomes "A""B".
    EXPECT_TRUE(quoted.text.startsWith(QStringLiteral("delete from \"A\"\"B\" where")));
}

TEST(SqlStatementsTest, NamedParametersBecomePositional) {
    struct Case {
        const char* sql;
        const char* positional;
        QStringList names;
    };
    // The cases cover quoted strings, quoted identifiers, line and block comments, a doubled quote
    // inside a string, and a ? that is already positional. None of these may be taken for a
    // parameter.
    const Case cases[] = {
        {"select * from DAG where (DAG between :BEGINTHISYEAR and :ENDTHISYEAR)",
         "select * from DAG where (DAG between ? and ?)",
         {QStringLiteral("BEGINTHISYEAR"), QStringLiteral("ENDTHISYEAR")}},
        {"select * from NAW where werknemernummer = :werknemernummer",
         "select * from NAW where werknemernummer = ?",
         {QStringLiteral("werknemernummer")}},
        {"select ':X', \"A:B\" from T -- :Y\nwhere a = :Z /* :W */",
         "select ':X', \"A:B\" from T -- :Y\nwhere a = ? /* :W */",
         {QStringLiteral("Z")}},
        {"select 'it''s :X' from T where b = :B",
         "select 'it''s :X' from T where b = ?",
         {QStringLiteral("B")}},
        {"select * from T where a = ? and b = :B and c = '?'",
         "select * from T where a = ? and b = ? and c = '?'",
         {QString(), QStringLiteral("B")}},
    };
    for (const Case& c : cases) {
        QStringList names;
        // names gets one entry per ? in the result, in order, with the case as written. A ? that
        // was already positional gets an empty QString, as the last case shows.
        EXPECT_EQ(data::positionalParameters(QString::fromUtf8(c.sql), &names),
                  QString::fromUtf8(c.positional));
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

} // namespace

#include "paradox/ParadoxTable.h"
#include "paradox/BdeAliases.h"
#include "paradox/FileNames.h"
#include "paradox/ParadoxError.h"
#include "paradox/ParadoxWriter.h"
#include "testutils/OudeEditie.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using paradox::Field;
using paradox::FieldType;
using testutils::Datum;
using testutils::Tijd;
using testutils::Tijdstempel;

class ParadoxTableTest : public ::testing::Test {
protected:
    QString pad(const QString& naam) const { return dir.filePath(naam); }
    QTemporaryDir dir;
};

TEST_F(ParadoxTableTest, EveryFieldTypeReadsBackAsWritten) {
    const std::vector<Field> velden{
        {"Nummer", FieldType::Long, 0, 0},      {"Naam", FieldType::Alpha, 30, 0},
        {"Datum", FieldType::Date, 0, 0},       {"Klein", FieldType::Short, 0, 0},
        {"Getal", FieldType::Number, 0, 0},     {"Bedrag", FieldType::Currency, 0, 0},
        {"Vlag", FieldType::Logical, 0, 0},     {"Tijd", FieldType::Time, 0, 0},
        {"Moment", FieldType::Timestamp, 0, 0}, {"Teller", FieldType::AutoInc, 0, 0},
    };
    const std::vector<std::vector<fb::Value>> rijen{
        {1, QString::fromUtf8("Zoë Müller – €"), Datum(1965, 3, 12), -7, -2.5, 1234.56, 1,
         Tijd(8, 30), Tijdstempel(2009, 6, 15, 10, 45), 1},
        // Zero, false and midnight are values, not blanks.
        {2, "", Datum(1899, 12, 30), 0, 0.0, 0.0, 0, Tijd(0, 0), Tijdstempel(2000, 1, 1, 0, 0), 2},
        // Every field blank but the key.
        {3, {}, {}, {}, {}, {}, {}, {}, {}, {}},
    };
    {
        paradox::Writer w(pad("Alles.db"), velden, 1);
        for (const auto& r : rijen) {
            w.append(r);
        }
    }
    const paradox::Table t(dir.path(), "Alles.db");
    ASSERT_EQ(t.rowCount(), 3);
    ASSERT_EQ(t.fields().size(), velden.size());
    EXPECT_EQ(t.keyFieldCount(), 1);
    for (std::size_t i = 0; i < velden.size(); ++i) {
        EXPECT_EQ(t.fields()[i].name, velden[i].name);
        EXPECT_EQ(t.fields()[i].type, velden[i].type);
    }
    for (int r = 0; r < 3; ++r) {
        for (int f = 0; f < static_cast<int>(velden.size()); ++f) {
            fb::Value verwacht = rijen[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)];
            if (verwacht.isText() && verwacht.toString().isEmpty()) {
                verwacht = fb::Value(); // an empty text is a blank field
            }
            EXPECT_EQ(t.value(r, f), verwacht)
                << "rij " << r << " veld " << f << ": " << t.value(r, f).toString().toStdString();
        }
    }
    EXPECT_TRUE(t.isBlank(2, 1));
    EXPECT_FALSE(t.isBlank(1, 6)); // false is not blank
}

TEST_F(ParadoxTableTest, RowsComeInKeyOrderAndLinksInThatOrder) {
    {
        paradox::Writer w(pad("Sleutel.db"),
                          {{"Naam", FieldType::Alpha, 10, 0},
                           {"Volgnummer", FieldType::Short, 0, 0},
                           {"Werknemer", FieldType::Long, 0, 0}},
                          2);
        for (const auto& r : std::vector<std::vector<fb::Value>>{{"bakker", 2, 7},
                                                                 {"Bakker", 1, 8},
                                                                 {{}, 5, 7},
                                                                 {"Aarts", 9, 7},
                                                                 {"bakker", 1, 9}}) {
            w.append(r);
        }
    }
    const paradox::Table t(dir.path(), "Sleutel.db");
    QStringList volgorde;
    for (int r = 0; r < t.rowCount(); ++r) {
        volgorde.append(t.value(r, 0).toString() + ":" + t.value(r, 1).toString());
    }
    // Blank first, case after the letters, then the second key field.
    EXPECT_EQ(volgorde, (QStringList{":5", "Aarts:9", "Bakker:1", "bakker:1", "bakker:2"}));

    const int werknemer = t.requireField("WERKNEMER");
    const std::vector<int> rijen = t.rowsWhere(werknemer, 7);
    EXPECT_EQ(rijen, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(t.rowsWhere(werknemer, 7.0), rijen); // a number matches by value
    EXPECT_TRUE(t.rowsWhere(werknemer, 42).empty());
    EXPECT_TRUE(t.rowsWhere(werknemer, fb::Value()).empty());
    EXPECT_EQ(t.rowsWhere(t.requireField("naam"), "bakker"), (std::vector<int>{3, 4}));
}

TEST_F(ParadoxTableTest, UnkeyedTableKeepsTheOrderOfItsRecords) {
    {
        paradox::Writer w(pad("number.db"), {{"A", FieldType::Long, 0, 0}}, 0);
        for (const int v : {3, 1, 2}) {
            w.append({v});
        }
    }
    const paradox::Table t(dir.path(), "number.db");
    EXPECT_EQ(t.keyFieldCount(), 0);
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.value(0, 0).toInt(), 3);
    EXPECT_EQ(t.value(2, 0).toInt(), 2);
}

TEST_F(ParadoxTableTest, NamesAreFoundWithoutRegardToCase) {
    {
        paradox::Writer w(pad("WERKNEME.DB"), {{"Recordnummer", FieldType::Long, 0, 0}}, 1);
        w.append({1});
    }
    const paradox::Table t(dir.path(), "Werkneme.db");
    EXPECT_EQ(t.fileName(), pad("WERKNEME.DB"));
    EXPECT_EQ(t.fieldIndex("RECORDNUMMER"), 0);
    EXPECT_EQ(t.fieldIndex("Naam"), -1);
    EXPECT_EQ(paradox::findIgnoringCase(dir.path(), "werkneme.db"), pad("WERKNEME.DB"));
    EXPECT_TRUE(paradox::findIgnoringCase(dir.path(), "aanstel.db").isEmpty());
}

TEST_F(ParadoxTableTest, MissingOrBrokenTablesAndFieldsAreClearErrors) {
    try {
        paradox::Table t(dir.path(), "ziek.db");
        FAIL() << "geen fout";
    } catch (const paradox::Error& e) {
        EXPECT_TRUE(e.message().contains("ziek.db")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("niet gevonden")) << e.message().toStdString();
    }
    QFile kapot(pad("kapot.db"));
    ASSERT_TRUE(kapot.open(QIODevice::WriteOnly));
    kapot.write(QByteArray(100, 'x'));
    kapot.close();
    EXPECT_THROW(paradox::Table(dir.path(), "kapot.db"), paradox::Error);

    { paradox::Writer w(pad("a.db"), {{"X", FieldType::Long, 0, 0}}, 0); }
    const paradox::Table t(dir.path(), "a.db");
    EXPECT_EQ(t.rowCount(), 0);
    try {
        t.requireField("Sofinummer");
        FAIL() << "geen fout";
    } catch (const paradox::Error& e) {
        EXPECT_EQ(e.message(), "Veld \"Sofinummer\" ontbreekt in tabel a.db.");
    }
}

TEST_F(ParadoxTableTest, TheOlderEditionsSampleSetReadsBack) {
    testutils::OudeGegevens g = testutils::VoorbeeldOudeGegevens();
    g.schrijf(dir.path());
    for (testutils::OudeTabel* tabel : g.tabellen()) {
        const paradox::Table t(dir.path(), tabel->naam);
        EXPECT_EQ(t.rowCount(), static_cast<int>(tabel->rijen.size())) << tabel->naam.toStdString();
        EXPECT_EQ(t.fields().size(), tabel->velden.size()) << tabel->naam.toStdString();
    }
    const paradox::Table cao(dir.path(), "cao.DB");
    EXPECT_EQ(cao.fields().size(), 74u);
    const paradox::Table w(dir.path(), "Werkneme.db");
    EXPECT_EQ(w.value(0, 0).toInt(), 1); // in Recordnummer order
    EXPECT_EQ(w.value(5, 1).toString(), QString::fromUtf8("Müller"));
}

TEST(BdeAliasesTest, AliasAndItsFolderComeFromTheSettingsFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("KV.ini");
    const paradox::BdeAliases geen(ini);
    EXPECT_FALSE(geen.hasAlias("ZMWIN"));
    EXPECT_FALSE(geen.path("ZMWIN").has_value());

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Firebird]\nZMWIN=/verkeerd\n[bde]\nzmwin = /data/oud\nLEEG=\n");
    f.close();
    const paradox::BdeAliases aliassen(ini);
    EXPECT_TRUE(aliassen.hasAlias("ZMWIN"));
    EXPECT_EQ(aliassen.path("ZMWIN").value_or("?"), "/data/oud");
    EXPECT_EQ(aliassen.path("Leeg").value_or("?"), "");
    EXPECT_FALSE(aliassen.path("ANDERS").has_value());
}

} // namespace

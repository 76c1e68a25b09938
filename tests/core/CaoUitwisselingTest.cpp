#include "core/CaoUitwisseling.h"

#include "data/DataSet.h"
#include "data/MemoryProvider.h"
#include "fb/DateTimeSerial.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using data::FieldType;
using data::Value;

Value Dag(int j, int m, int d) {
    return Value::date(fb::dateToSerial(QDate(j, m, d)));
}

// A few columns of each kind the arrangement table has, in table order.
const std::vector<CaoKolom> kKolommen = {
    {QStringLiteral("CAONUMMER"), FieldType::Integer},
    {QStringLiteral("CAONAAM"), FieldType::String, 50},
    {QStringLiteral("GELDIGVAN"), FieldType::Date},
    {QStringLiteral("GELDIGTOT"), FieldType::Date},
    {QStringLiteral("FULLTIMEUREN"), FieldType::Float},
    {QStringLiteral("VERHOGINGLEEFTIJDVAN1"), FieldType::SmallInt},
    {QStringLiteral("SOORTZV1"), FieldType::SmallInt},
    {QStringLiteral("WET_VERLOF"), FieldType::Float},
};

std::unique_ptr<data::DataSet> CaoTabel() {
    std::vector<data::Column> kolommen;
    for (const CaoKolom& k : kKolommen) {
        kolommen.push_back({k.naam, k.type, k.lengte});
    }
    data::ProviderOptions opties;
    opties.tableName = QStringLiteral("CAO");
    opties.keyFields = {QStringLiteral("CAONUMMER")};
    auto p = std::make_shared<data::MemoryProvider>(kolommen, opties);
    p->addRow({7, "Horeca 2007", Dag(2007, 1, 1), Dag(2099, 12, 31), 7.6, 45, -1, {}});
    auto ds = std::make_unique<data::DataSet>();
    ds->setProvider(p);
    ds->open();
    return ds;
}

CaoBestandLezing Lees(const QByteArray& bytes) {
    return LeesCaoBestand(bytes, QStringLiteral("x.cao"), kKolommen, 2026);
}

} // namespace

TEST(CaoUitwisseling, WaardenAlsTekst) {
    const struct {
        Value waarde;
        FieldType type;
        const char* tekst;
    } gevallen[] = {
        {Value(38.0), FieldType::Float, "38"},
        {Value(7.6), FieldType::Float, "7,6"},
        {Value(-2.5), FieldType::Float, "-2,5"},
        {Value(1.0 / 3.0), FieldType::Float, "0,333333333333333"},
        {Value(-12), FieldType::SmallInt, "-12"},
        {Dag(2007, 1, 1), FieldType::Date, "01-01-07"},
        {Dag(1999, 12, 31), FieldType::Date, "31-12-99"},
        {Value(QStringLiteral("Zoë")), FieldType::String, "Zoë"},
        {Value(), FieldType::Float, ""},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(CaoWaardeTekst(g.waarde, g.type), QString::fromUtf8(g.tekst)) << g.tekst;
    }
}

TEST(CaoUitwisseling, ExportIsWindows1252MetCrLfZonderSleutel) {
    const auto cao = CaoTabel();
    EXPECT_EQ(CaoExportBestand(*cao),
              QByteArray("CAONAAM=Horeca 2007\r\nGELDIGVAN=01-01-07\r\nGELDIGTOT=31-12-99\r\n"
                         "FULLTIMEUREN=7,6\r\nVERHOGINGLEEFTIJDVAN1=45\r\nSOORTZV1=-1\r\n"
                         "WET_VERLOF=\r\n"));
}

TEST(CaoUitwisseling, ExportLeestExactTerug) {
    const auto cao = CaoTabel();
    const CaoBestandLezing lezing = Lees(CaoExportBestand(*cao));
    ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
    const CaoBestandInhoud& inhoud = *lezing.inhoud;
    EXPECT_EQ(inhoud.naam, QStringLiteral("Horeca 2007"));
    // The end year 99 follows the begin year: 2099, not 1999.
    EXPECT_EQ(*inhoud.waarde(QStringLiteral("GELDIGTOT")), Dag(2099, 12, 31));
    EXPECT_EQ(*inhoud.waarde(QStringLiteral("GELDIGVAN")), Dag(2007, 1, 1));
    EXPECT_EQ(inhoud.waarde(QStringLiteral("FULLTIMEUREN"))->toDouble(), 7.6);
    EXPECT_EQ(inhoud.waarde(QStringLiteral("SOORTZV1"))->toInt(), -1);
    // A null column has no value to set: it stays null in the new row.
    EXPECT_EQ(inhoud.waarde(QStringLiteral("WET_VERLOF")), nullptr);
}

TEST(CaoUitwisseling, RegelsInElkeVolgordeEnElkEinde) {
    // LF and CR end lines too; names are found without regard to case; the first line of a
    // column counts; CAONUMMER is never taken over; lines without "=" are passed over.
    const CaoBestandLezing lezing =
        Lees("fulltimeuren=38\nCAONUMMER=5\rcommentaar\r\nCaoNaam=Bouw\nFULLTIMEUREN=40\n");
    ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
    EXPECT_EQ(lezing.inhoud->naam, QStringLiteral("Bouw"));
    EXPECT_EQ(lezing.inhoud->waarde(QStringLiteral("FULLTIMEUREN"))->toDouble(), 38.0);
    EXPECT_EQ(lezing.inhoud->waarde(QStringLiteral("CAONUMMER")), nullptr);
}

TEST(CaoUitwisseling, FoutBestandNoemtBestandRegelEnKolom) {
    const struct {
        const char* bytes;
        const char* fout;
    } gevallen[] = {
        {"CAONAAM=A\r\nONBEKEND=1\r\n", "regel 2, kolom 1: \"ONBEKEND\" is geen kolom"},
        {"CAONAAM=A\r\nFULLTIMEUREN=7.6\r\n", "regel 2, kolom 14: \"7.6\" is geen getal"},
        {"CAONAAM=A\r\nFULLTIMEUREN=1.000,5\r\n", "is geen getal"},
        {"CAONAAM=A\r\nSOORTZV1=1,5\r\n", "\"1,5\" is geen geheel getal"},
        {"CAONAAM=A\r\nSOORTZV1=99999\r\n", "geen geheel getal"},
        {"CAONAAM=A\r\nGELDIGVAN=31-02-07\r\n", "regel 2, kolom 11: \"31-02-07\" is geen datum"},
        {"CAONAAM=A\r\nGELDIGVAN=2007-01-01\r\n", "is geen datum"},
        {"CAONAAM=123456789012345678901234567890123456789012345678901\r\n", "langer dan 50 tekens"},
        {"FULLTIMEUREN=38\r\n", "geen naam (CAONAAM)"},
        {"CAONAAM=\r\n", "geen naam (CAONAAM)"},
    };
    for (const auto& g : gevallen) {
        const CaoBestandLezing lezing = Lees(g.bytes);
        EXPECT_FALSE(lezing.inhoud) << g.bytes;
        EXPECT_TRUE(lezing.fout.startsWith(QStringLiteral("Het bestand x.cao "))) << g.bytes;
        EXPECT_TRUE(lezing.fout.contains(QString::fromUtf8(g.fout)))
            << lezing.fout.toStdString() << " / " << g.fout;
    }
}

TEST(CaoUitwisseling, TweecijferigeJarenEnVierCijfers) {
    const struct {
        const char* bytes;
        QDate van, tot;
    } gevallen[] = {
        {"CAONAAM=A\r\nGELDIGVAN=01-01-80\r\nGELDIGTOT=31-12-05\r\n", {1980, 1, 1}, {2005, 12, 31}},
        {"CAONAAM=A\r\nGELDIGTOT=31-12-99\r\nGELDIGVAN=01-01-07\r\n", {2007, 1, 1}, {2099, 12, 31}},
        {"CAONAAM=A\r\nGELDIGVAN=1-1-2007\r\nGELDIGTOT=31-12-2199\r\n",
         {2007, 1, 1},
         {2199, 12, 31}},
        {"CAONAAM=A\r\nGELDIGVAN=01-01-75\r\nGELDIGTOT=01-01-75\r\n", {2075, 1, 1}, {2075, 1, 1}},
    };
    for (const auto& g : gevallen) {
        const CaoBestandLezing lezing = Lees(g.bytes);
        ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
        EXPECT_EQ(*lezing.inhoud->waarde(QStringLiteral("GELDIGVAN")),
                  Value::date(fb::dateToSerial(g.van)))
            << g.bytes;
        EXPECT_EQ(*lezing.inhoud->waarde(QStringLiteral("GELDIGTOT")),
                  Value::date(fb::dateToSerial(g.tot)))
            << g.bytes;
    }
}

TEST(CaoUitwisseling, UniekeNaam) {
    const std::set<QString> bestaand = {QStringLiteral("X"), QStringLiteral("X_1"),
                                        QStringLiteral("y")};
    const auto bestaat = [&](const QString& n) {
        return bestaand.count(n) > 0;
    };
    EXPECT_EQ(UniekeCaoNaam(QStringLiteral("X"), bestaat), QStringLiteral("X_2"));
    EXPECT_EQ(UniekeCaoNaam(QStringLiteral("Y"), bestaat), QStringLiteral("Y")); // other case
    EXPECT_EQ(UniekeCaoNaam(QStringLiteral("X_1"), bestaat), QStringLiteral("X_1_1"));
    // A suffix never makes the name too long for its column.
    const QString lang(50, QLatin1Char('a'));
    const auto alles = [&](const QString& n) {
        return n == lang;
    };
    EXPECT_EQ(UniekeCaoNaam(lang, alles, 50), QString(48, QLatin1Char('a')) + QStringLiteral("_1"));
}

TEST(CaoUitwisseling, RegelingMoetBruikbaarZijn) {
    const double jan = fb::dateToSerial(QDate(2007, 1, 1));
    EXPECT_TRUE(ControleerCaoRegeling(38, jan, jan).isEmpty()); // open-ended
    EXPECT_TRUE(ControleerCaoRegeling(38, jan, 0).isEmpty());
    EXPECT_FALSE(ControleerCaoRegeling(0, jan, jan + 365).isEmpty());
    EXPECT_FALSE(ControleerCaoRegeling(38, jan, jan - 1).isEmpty());
}

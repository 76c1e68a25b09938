/*
 * Tests the exchange of one leave arrangement, a CAO table row, as a text file of NAME=value
 * lines. CaoExportBestand writes the data set's current row without the key column, and refuses
 * values a file could not carry back. LeesCaoBestand parses bytes against a column list. It
 * returns either the contents (the name and a value per column present) or an error text that
 * starts with the file name and points to the line and character. The tests build one-row
 * in-memory tables and hand-made byte files, and also cover CaoWaardeTekst, UniekeCaoNaam and
 * ControleerCaoRegeling.
 */
#include "core/cao/CaoUitwisseling.h"

#include "data/DataSet.h"
#include "data/Error.h"
#include "data/MemoryProvider.h"
#include "fb/DateTimeSerial.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using data::FieldType;
using data::Value;

// Dates are stored as fb::dateToSerial serials wrapped in a date Value, so every expected date
// goes through this.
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

// The row values follow kKolommen in order: key 7, the name, begin and end dates, then the
// numbers. WET_VERLOF is left null.
std::unique_ptr<data::DataSet> CaoTabel(const QString& naam = QStringLiteral("Horeca 2007")) {
    std::vector<data::Column> kolommen;
    for (const CaoKolom& k : kKolommen) {
        kolommen.push_back({k.naam, k.type, k.lengte});
    }
    data::ProviderOptions opties;
    opties.tableName = QStringLiteral("CAO");
    opties.keyFields = {QStringLiteral("CAONUMMER")};
    auto p = std::make_shared<data::MemoryProvider>(kolommen, opties);
    p->addRow({7, naam, Dag(2007, 1, 1), Dag(2099, 12, 31), 7.6, 45, -1, {}});
    auto ds = std::make_unique<data::DataSet>();
    ds->setProvider(p);
    ds->open();
    return ds;
}

// Every error text begins with "Het bestand x.cao", taken from the file name passed here.
CaoBestandLezing Lees(const QByteArray& bytes) {
    return LeesCaoBestand(bytes, QStringLiteral("x.cao"), kKolommen);
}

// A whole file for the columns above: the lines given first, in their order, then every other
// column with a usable value.
QByteArray Bestand(std::initializer_list<std::pair<const char*, const char*>> eerst = {},
                   const char* einde = "\r\n") {
    // Each default passes the import's checks: FULLTIMEUREN 38 lies within 0 to 60, SOORTZV1 -1
    // within -1 to 1, and an empty WET_VERLOF sets nothing.
    const std::pair<const char*, const char*> gewoon[] = {
        {"CAONAAM", "A"},       {"GELDIGVAN", "01-01-07"},      {"GELDIGTOT", "31-12-99"},
        {"FULLTIMEUREN", "38"}, {"VERHOGINGLEEFTIJDVAN1", "0"}, {"SOORTZV1", "-1"},
        {"WET_VERLOF", ""}};
    QByteArray b;
    for (const auto& [naam, waarde] : eerst) {
        b += QByteArray(naam) + '=' + waarde + einde;
    }
    for (const auto& [naam, waarde] : gewoon) {
        bool gezien = false;
        // The match ignores case, so an override in any case replaces the default instead of
        // adding a second line.
        for (const auto& e : eerst) {
            gezien = gezien || qstricmp(e.first, naam) == 0;
        }
        if (!gezien) {
            b += QByteArray(naam) + '=' + waarde + einde;
        }
    }
    return b;
}

} // namespace

// Floats use the decimal comma in the shortest form that reads back as the same double, never an
// exponent, and -0 is written as 0. Dates are dd-mm-yy, and null is an empty text.
TEST(CaoUitwisseling, WaardenAlsTekst) {
    const struct {
        Value waarde;
        FieldType type;
        const char* tekst;
    } gevallen[] = {
        {Value(38.0), FieldType::Float, "38"},
        {Value(7.6), FieldType::Float, "7,6"},
        {Value(-2.5), FieldType::Float, "-2,5"},
        {Value(1.0 / 3.0), FieldType::Float, "0,3333333333333333"},
        {Value(38.123456789012345), FieldType::Float, "38,123456789012344"}, // the same double
        {Value(1e-5), FieldType::Float, "0,00001"},
        {Value(1e15), FieldType::Float, "1000000000000000"},
        {Value(-0.0), FieldType::Float, "0"},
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

// CAONUMMER, the key, is not written. The other columns follow in table order, each ending in
// CRLF, with null written as an empty value.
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

TEST(CaoUitwisseling, NaamLeestTerugZoalsHetBestandWordtGelezenOfWordtGeweigerd) {
    // The file is Windows text; the import reads it as UTF-8 when all its bytes happen to be
    // UTF-8, as those of "Ã« â‚¬" are ("ë €"). Such a name is refused at the export; one with
    // other letters beside it that are no UTF-8 reads back as written.
    const struct {
        const char* naam;
        bool geweigerd;
    } gevallen[] = {
        {"Zorg Ã« â‚¬", true},
        {"Zorg Ã«", true},
        {"Zorg ë €", false},
        {"Zoë & Café € Ã«", false},
    };
    for (const auto& g : gevallen) {
        const QString naam = QString::fromUtf8(g.naam);
        SCOPED_TRACE(g.naam);
        const auto cao = CaoTabel(naam);
        // A refused name throws data::Error, whose message quotes the name as the arrangement and
        // again as the CAONAAM value.
        if (g.geweigerd) {
            try {
                CaoExportBestand(*cao);
                ADD_FAILURE() << "geëxporteerd";
            } catch (const data::Error& e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("De verlofregeling \"%1\" kan niet als CAO-bestand "
                                         "worden geëxporteerd: de waarde \"%1\" van CAONAAM zou "
                                         "als een andere waarde worden ingelezen.")
                              .arg(naam));
            }
            continue;
        }
        const CaoBestandLezing lezing = Lees(CaoExportBestand(*cao));
        ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
        EXPECT_EQ(lezing.inhoud->naam, naam);
    }
}

// The cases show the year rule. A begin year from 1950 to 2049 gets two digits (2007 as 07), and
// one outside gets four (1900, 2050). An end year gets two digits only if it reads back from the
// begin year on (1950 after 1949 as 50). It gets four when it lies before the begin year (2005
// after 2010) or when the begin date is empty and it falls outside 1950 to 2049 (2099).
TEST(CaoUitwisseling, ExportLeestTerugZoalsGeschreven) {
    // Dates near and beyond the edges of what two digits can say, empty dates, and an end
    // before its begin: what the export writes, the import gives back.
    const struct {
        Value van, tot;
        const char* regels; // the date lines of the export
    } gevallen[] = {
        {{}, Dag(2099, 12, 31), "GELDIGVAN=\r\nGELDIGTOT=31-12-2099\r\n"},
        {Dag(2007, 1, 1), Dag(2099, 12, 31), "GELDIGVAN=01-01-07\r\nGELDIGTOT=31-12-99\r\n"},
        {Dag(1900, 1, 1), Dag(2099, 12, 31), "GELDIGVAN=01-01-1900\r\nGELDIGTOT=31-12-2099\r\n"},
        {Dag(1949, 12, 31), Dag(1950, 1, 1), "GELDIGVAN=31-12-1949\r\nGELDIGTOT=01-01-50\r\n"},
        {Dag(2050, 1, 1), Dag(2050, 1, 1), "GELDIGVAN=01-01-2050\r\nGELDIGTOT=01-01-50\r\n"},
        {Dag(2010, 1, 1), Dag(2005, 6, 30), "GELDIGVAN=01-01-10\r\nGELDIGTOT=30-06-2005\r\n"},
        {Dag(1980, 2, 29), {}, "GELDIGVAN=29-02-80\r\nGELDIGTOT=\r\n"},
        {{}, {}, "GELDIGVAN=\r\nGELDIGTOT=\r\n"},
    };
    for (const auto& g : gevallen) {
        std::vector<data::Column> kolommen;
        for (const CaoKolom& k : kKolommen) {
            kolommen.push_back({k.naam, k.type, k.lengte});
        }
        data::ProviderOptions opties;
        opties.keyFields = {QStringLiteral("CAONUMMER")};
        auto p = std::make_shared<data::MemoryProvider>(kolommen, opties);
        // The row holds one value per kKolommen column, in the same order.
        const std::vector<Value> rij = {1, "R", g.van, g.tot, 0.1, 7, 0, 279.75};
        p->addRow(rij);
        data::DataSet cao;
        cao.setProvider(p);
        cao.open();
        const QByteArray bestand = CaoExportBestand(cao);
        EXPECT_TRUE(bestand.contains(g.regels)) << bestand.constData();
        const CaoBestandLezing lezing = Lees(bestand);
        ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
        // Starts at 1 because the import never takes CAONUMMER. A null value must come back
        // absent, not as a value.
        for (std::size_t i = 1; i < kKolommen.size(); ++i) {
            const Value* gelezen = lezing.inhoud->waarde(kKolommen[i].naam);
            if (rij[i].isNull()) {
                EXPECT_EQ(gelezen, nullptr) << kKolommen[i].naam.toStdString();
            } else {
                ASSERT_NE(gelezen, nullptr) << kKolommen[i].naam.toStdString();
                EXPECT_EQ(*gelezen, rij[i])
                    << kKolommen[i].naam.toStdString() << " " << bestand.constData();
            }
        }
    }
}

// The export allows FULLTIMEUREN from 0 to 60 and dates from 1900 to 2099. A value outside these
// makes it throw instead of writing a line the import would refuse.
TEST(CaoUitwisseling, ExportGeeftElkeWaardeTerugOfWeigert) {
    // Far dates, tiny and huge numbers and numbers of 15 digits and more: what the export
    // writes, the import reads back as the same value; what a file cannot carry is refused
    // at the export, naming the arrangement and the column.
    const std::vector<CaoKolom> kolommen = {
        {QStringLiteral("CAONUMMER"), FieldType::Integer},
        {QStringLiteral("CAONAAM"), FieldType::String, 50},
        {QStringLiteral("GELDIGVAN"), FieldType::Date},
        {QStringLiteral("GELDIGTOT"), FieldType::Date},
        {QStringLiteral("FULLTIMEUREN"), FieldType::Float}, // 0 to 60 on the pages
        {QStringLiteral("BASISURENATV"), FieldType::Float}, // any number
    };
    const struct {
        const char* kolom;
        Value waarde;
        QByteArray regel; // the line written; empty: the export is refused
    } gevallen[] = {
        {"BASISURENATV", Value(1e-5), "BASISURENATV=0,00001"},
        {"BASISURENATV", Value(-2.5e-7), "BASISURENATV=-0,00000025"},
        {"BASISURENATV", Value(1e15), "BASISURENATV=1000000000000000"},
        {"BASISURENATV", Value(123456789012345678.0), "BASISURENATV=123456789012345680"},
        {"BASISURENATV", Value(1e300), "BASISURENATV=1" + QByteArray(300, '0')},
        {"BASISURENATV", Value(5e-324), "BASISURENATV=0," + QByteArray(323, '0') + "5"},
        {"BASISURENATV", Value(0.1 + 0.2), "BASISURENATV=0,30000000000000004"},
        {"FULLTIMEUREN", Value(38.123456789012345), "FULLTIMEUREN=38,123456789012344"},
        {"FULLTIMEUREN", Value(59.99999999999999), "FULLTIMEUREN=59,99999999999999"},
        {"FULLTIMEUREN", Value(-0.0), "FULLTIMEUREN=0"},
        {"FULLTIMEUREN", Value(60.000000000000007), ""},
        {"FULLTIMEUREN", Value(-1e-9), ""},
        {"GELDIGVAN", Dag(1, 1, 1), ""},
        {"GELDIGVAN", Dag(1899, 12, 31), ""},
        {"GELDIGTOT", Dag(9999, 12, 31), ""},
        {"GELDIGTOT", Dag(2100, 1, 1), ""},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(std::string(g.kolom) + " " + g.regel.left(60).toStdString());
        std::vector<data::Column> velden;
        std::vector<Value> rij;
        for (const CaoKolom& k : kolommen) {
            velden.push_back({k.naam, k.type, k.lengte});
            // The column under test gets the case's value, and every other column gets a value
            // that passes the export.
            rij.push_back(k.naam == QLatin1String(g.kolom)     ? g.waarde
                          : k.naam == QLatin1String("CAONAAM") ? Value("Bouw & Infra")
                          : k.type == FieldType::Float         ? Value(38.0)
                          : k.type == FieldType::Date          ? Dag(2007, 1, 1)
                                                               : Value(1));
        }
        data::ProviderOptions opties;
        opties.keyFields = {QStringLiteral("CAONUMMER")};
        auto p = std::make_shared<data::MemoryProvider>(velden, opties);
        p->addRow(rij);
        data::DataSet cao;
        cao.setProvider(p);
        cao.open();
        if (g.regel.isEmpty()) {
            try {
                CaoExportBestand(cao);
                ADD_FAILURE() << "geëxporteerd";
            } catch (const data::Error& e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral(
                    "De verlofregeling \"Bouw & Infra\" kan niet als CAO-bestand worden "
                    "geëxporteerd: ")))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QLatin1String(g.kolom)))
                    << e.message().toStdString();
            }
            continue;
        }
        const QByteArray bestand = CaoExportBestand(cao);
        EXPECT_TRUE(bestand.contains(QByteArray(g.regel + "\r\n"))) << bestand.constData();
        const CaoBestandLezing lezing = LeesCaoBestand(bestand, QStringLiteral("x.cao"), kolommen);
        ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
        const Value* gelezen = lezing.inhoud->waarde(QLatin1String(g.kolom));
        ASSERT_NE(gelezen, nullptr);
        // Compared exactly: a round trip must return the very same double.
        EXPECT_EQ(gelezen->toDouble(), g.waarde.toDouble());
    }
}

TEST(CaoUitwisseling, OudBestandZonderLaterToegevoegdeKolom) {
    // Written before the database had WET_VERLOF: the new arrangement keeps its own value.
    const CaoBestandLezing lezing = Lees(Bestand().replace("WET_VERLOF=\r\n", ""));
    ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
    EXPECT_EQ(lezing.inhoud->waarde(QStringLiteral("WET_VERLOF")), nullptr);
    EXPECT_EQ(lezing.inhoud->naam, QStringLiteral("A"));
}

TEST(CaoUitwisseling, RegelsInElkeVolgordeEnElkEinde) {
    // LF and CR end lines too; names are found without regard to case; the first line of a
    // column counts; CAONUMMER is never taken over; lines without "=" are passed over.
    const CaoBestandLezing lezing =
        Lees("fulltimeuren=38\nCAONUMMER=5\rcommentaar\r\nCaoNaam=Bouw\nFULLTIMEUREN=40\n" +
             Bestand({}, "\n"));
    ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
    EXPECT_EQ(lezing.inhoud->naam, QStringLiteral("Bouw"));
    EXPECT_EQ(lezing.inhoud->waarde(QStringLiteral("FULLTIMEUREN"))->toDouble(), 38.0);
    EXPECT_EQ(lezing.inhoud->waarde(QStringLiteral("CAONUMMER")), nullptr);
}

TEST(CaoUitwisseling, LegeNaamOfLegeWaardeZetNiets) {
    // A line without a name, or an unknown column without a value, is read past; a column with
    // an empty value keeps what a new arrangement gets, but still counts as present.
    const CaoBestandLezing lezing = Lees("=iets\r\nONBEKEND=\r\n" + Bestand({{"SOORTZV1", ""}}));
    ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
    EXPECT_EQ(lezing.inhoud->waarde(QStringLiteral("SOORTZV1")), nullptr);
    // Eight columns minus CAONUMMER leaves seven, and SOORTZV1 and WET_VERLOF have no value, so
    // five remain.
    EXPECT_EQ(lezing.inhoud->waarden.size(), 5u); // all but SOORTZV1 and WET_VERLOF
}

TEST(CaoUitwisseling, FoutBestandNoemtBestandRegelEnKolom) {
    const struct {
        QByteArray bytes;
        const char* fout;
    } gevallen[] = {
        {Bestand() + "ONBEKEND=1\r\n", "regel 8, kolom 1: \"ONBEKEND\" is geen kolom"},
        {Bestand({{"FULLTIMEUREN", "7.6"}}), "regel 1, kolom 14: \"7.6\" is geen geldige waarde"},
        {Bestand({{"FULLTIMEUREN", "1.000,5"}}), "geen geldige waarde voor FULLTIMEUREN"},
        // What the pages' edits would refuse: outside the range, a form they cannot take.
        {Bestand({{"FULLTIMEUREN", "1E300"}}), "verwacht is een getal van 0 tot en met 60"},
        {Bestand({{"FULLTIMEUREN", "60,5"}}), "\"60,5\" is geen geldige waarde"},
        {Bestand({{"FULLTIMEUREN", "-0"}}), "\"-0\" is geen geldige waarde"},
        {Bestand({{"VERHOGINGLEEFTIJDVAN1", "-1"}}), "een geheel getal van 0 tot en met 99"},
        {Bestand({{"VERHOGINGLEEFTIJDVAN1", "100"}}), "\"100\" is geen geldige waarde"},
        {Bestand({{"VERHOGINGLEEFTIJDVAN1", "1,5"}}), "\"1,5\" is geen geldige waarde"},
        {Bestand({{"SOORTZV1", "2"}}), "een keuze van -1 tot en met 1"},
        {Bestand({{"SOORTZV1", "99999"}}), "\"99999\" is geen geldige waarde"},
        {Bestand({{"GELDIGVAN", "31-02-07"}}), "regel 1, kolom 11: \"31-02-07\" is geen datum"},
        {Bestand({{"GELDIGVAN", "2007-01-01"}}), "is geen datum"},
        {Bestand({{"GELDIGVAN", "01-01-0001"}}), "ligt niet tussen 01-01-1900 en 31-12-2099"},
        {Bestand({{"GELDIGTOT", "31-12-9999"}}), "ligt niet tussen"},
        {Bestand({{"CAONAAM", "123456789012345678901234567890123456789012345678901"}}),
         "regel 1, kolom 9: De naam van de verlofregeling is langer dan 50 tekens (CAONAAM)."},
        {Bestand().replace("CAONAAM=A", QByteArray("CAONAAM=Pro\0ef", 14)), "stuurteken"},
        {Bestand({{"CAONAAM", "   "}}), "regel 1, kolom 9: De verlofregeling heeft geen naam"},
        {Bestand({{"CAONAAM", ""}}), "geen naam (CAONAAM)"},
    };
    for (const auto& g : gevallen) {
        const CaoBestandLezing lezing = Lees(g.bytes);
        EXPECT_FALSE(lezing.inhoud) << g.bytes.constData();
        EXPECT_TRUE(lezing.fout.startsWith(QStringLiteral("Het bestand x.cao ")))
            << g.bytes.constData();
        EXPECT_TRUE(lezing.fout.contains(QString::fromUtf8(g.fout)))
            << lezing.fout.toStdString() << " / " << g.fout;
    }
}

// The ranges include both ends (60 and 99). A leading or trailing comma and a leading zero are
// accepted, as the pages' edits take them.
TEST(CaoUitwisseling, WatDePaginasNemenWordtIngelezen) {
    // The edges of the ranges and the forms the edits take.
    const struct {
        const char* kolom;
        const char* tekst;
        double waarde;
    } gevallen[] = {
        {"FULLTIMEUREN", "60", 60},
        {"FULLTIMEUREN", "0,5", 0.5},
        {"FULLTIMEUREN", ",5", 0.5},
        {"FULLTIMEUREN", "36,", 36},
        {"VERHOGINGLEEFTIJDVAN1", "99", 99},
        {"VERHOGINGLEEFTIJDVAN1", "07", 7},
        {"SOORTZV1", "1", 1},
        {"WET_VERLOF", "280", 280},
    };
    for (const auto& g : gevallen) {
        const CaoBestandLezing lezing = Lees(Bestand({{g.kolom, g.tekst}}));
        ASSERT_TRUE(lezing.inhoud)
            << g.kolom << "=" << g.tekst << ": " << lezing.fout.toStdString();
        EXPECT_EQ(lezing.inhoud->waarde(QLatin1String(g.kolom))->toDouble(), g.waarde) << g.tekst;
    }
}

TEST(CaoUitwisseling, AfgebrokenOfOnvolledigBestandWordtGeweigerd) {
    const QByteArray heel = Bestand();
    // A last line without a line end is refused even when its value is valid, because the file may
    // have been cut in the middle of a number. When whole lines are missing, the first missing
    // original column is named, and an empty file therefore names CAONAAM.
    const struct {
        QByteArray bytes;
        const char* fout;
    } gevallen[] = {
        // Cut in the middle of a number: "38" would be stored as 3.
        {Bestand({}).replace("WET_VERLOF=\r\n", "") + "FULLTIMEUREN=3",
         "de laatste regel (regel 7) eindigt niet met een regeleinde"},
        {heel.left(heel.size() - 2), "regel 7"},
        // Cut exactly at a line end: the columns after it are missing; the first one is named.
        {heel.left(heel.indexOf("VERHOGINGLEEFTIJDVAN1")),
         "de kolom VERHOGINGLEEFTIJDVAN1 ontbreekt"},
        {QByteArray(heel).replace("SOORTZV1=-1\r\n", ""), "de kolom SOORTZV1 ontbreekt"},
        {QByteArray(), "de kolom CAONAAM ontbreekt"},
        // Only the later columns may be missing: an original one missing is a cut file.
        {QByteArray(heel).replace("FULLTIMEUREN=38\r\n", "").replace("WET_VERLOF=\r\n", ""),
         "de kolom FULLTIMEUREN ontbreekt"},
    };
    for (const auto& g : gevallen) {
        const CaoBestandLezing lezing = Lees(g.bytes);
        EXPECT_FALSE(lezing.inhoud) << g.bytes.constData();
        EXPECT_TRUE(lezing.fout.contains(QString::fromUtf8(g.fout)))
            << lezing.fout.toStdString() << " / " << g.fout;
    }
}

// UTF-8 with or without a byte order mark and Windows-1252 text are read. A UTF-8 mark before
// bytes that are not UTF-8 is refused, and so is UTF-16 in either byte order, with or without a
// mark.
TEST(CaoUitwisseling, TekensetVanHetBestand) {
    const QByteArray utf8 = Bestand({{"CAONAAM", "Zo\xC3\xAB Cura\xC3\xA7"
                                                 "ao"}});
    const QByteArray ansi = Bestand({{"CAONAAM", "Zo\xEB Cura\xE7"
                                                 "ao"}});
    // Writes each UTF-16 unit as two bytes in the chosen order, after an optional mark. The test
    // strings stay within single units.
    const auto utf16 = [](const QByteArray& b, bool le, bool bom) {
        const QString t = QString::fromUtf8(b);
        QByteArray uit =
            bom ? (le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) : QByteArray();
        for (const QChar c : t) {
            const char hoog = static_cast<char>(c.unicode() >> 8);
            const char laag = static_cast<char>(c.unicode() & 0xFF);
            uit.append(le ? laag : hoog);
            uit.append(le ? hoog : laag);
        }
        return uit;
    };
    const struct {
        QByteArray bytes;
        const char* naam; // empty: refused
    } gevallen[] = {
        {utf8, "Zoë Curaçao"},          {"\xEF\xBB\xBF" + utf8, "Zoë Curaçao"},
        {ansi, "Zoë Curaçao"},          {"\xEF\xBB\xBF" + ansi, ""}, // marked as UTF-8, but is not
        {utf16(utf8, true, true), ""},  {utf16(utf8, false, true), ""},
        {utf16(utf8, true, false), ""},
    };
    for (const auto& g : gevallen) {
        const CaoBestandLezing lezing = Lees(g.bytes);
        if (*g.naam) {
            ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
            EXPECT_EQ(lezing.inhoud->naam, QString::fromUtf8(g.naam));
        } else {
            EXPECT_FALSE(lezing.inhoud);
            EXPECT_TRUE(lezing.fout.startsWith(QStringLiteral("Het bestand x.cao ")))
                << lezing.fout.toStdString();
        }
    }
    // UTF-16 without a mark is still recognised, in both byte orders, and the error says so.
    EXPECT_TRUE(Lees(utf16(utf8, true, false)).fout.contains(QStringLiteral("UTF-16")));
    EXPECT_TRUE(Lees(utf16(utf8, false, false)).fout.contains(QStringLiteral("UTF-16")));

    // A zero byte at the start where no UTF-16 is: the file is told as no arrangement file or
    // a damaged one, at the place of the byte.
    const struct {
        QByteArray bytes;
        const char* positie;
    } beschadigd[] = {
        {QByteArray(1, '\0') + utf8, "1"},
        {QByteArray(2, '\0') + utf8, "1"},
        {utf8.left(1) + QByteArray(1, '\0') + utf8.mid(1), "2"},
        {QByteArray(1, '\0'), "1"},
    };
    // The position is counted from 1 and points to the first zero byte, so two leading zeros are
    // reported at position 1.
    for (const auto& b : beschadigd) {
        SCOPED_TRACE(b.positie);
        const CaoBestandLezing lezing = Lees(b.bytes);
        EXPECT_FALSE(lezing.inhoud);
        EXPECT_EQ(lezing.fout,
                  QStringLiteral("Het bestand x.cao is geen CAO-bestand of het is beschadigd: op "
                                 "positie %1 staat een nul-byte, die in een tekstbestand niet "
                                 "voorkomt.")
                      .arg(QLatin1String(b.positie)));
    }
}

// Two-digit begin years are read as 1950 to 2049. A two-digit end year is read as the first such
// year from the begin year on, so "49" after 1950 becomes 2049.
TEST(CaoUitwisseling, TweecijferigeJarenEnVierCijfers) {
    const struct {
        QByteArray bytes;
        QDate van, tot;
    } gevallen[] = {
        {Bestand({{"GELDIGVAN", "01-01-80"}, {"GELDIGTOT", "31-12-05"}}),
         {1980, 1, 1},
         {2005, 12, 31}},
        {Bestand({{"GELDIGTOT", "31-12-99"}, {"GELDIGVAN", "01-01-07"}}),
         {2007, 1, 1},
         {2099, 12, 31}},
        {Bestand({{"GELDIGVAN", "1-1-2007"}, {"GELDIGTOT", "31-12-2098"}}),
         {2007, 1, 1},
         {2098, 12, 31}},
        // Two digits are read from 1950 on, whatever the year of reading; an end date from
        // its begin year on.
        {Bestand({{"GELDIGVAN", "01-01-50"}, {"GELDIGTOT", "31-12-49"}}),
         {1950, 1, 1},
         {2049, 12, 31}},
        {Bestand({{"GELDIGVAN", "31-12-49"}, {"GELDIGTOT", "01-01-50"}}),
         {2049, 12, 31},
         {2050, 1, 1}},
    };
    for (const auto& g : gevallen) {
        const CaoBestandLezing lezing = Lees(g.bytes);
        ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
        EXPECT_EQ(*lezing.inhoud->waarde(QStringLiteral("GELDIGVAN")),
                  Value::date(fb::dateToSerial(g.van)))
            << g.bytes.constData();
        EXPECT_EQ(*lezing.inhoud->waarde(QStringLiteral("GELDIGTOT")),
                  Value::date(fb::dateToSerial(g.tot)))
            << g.bytes.constData();
    }
}

// Blanks at both ends are removed from the name, and from the CAONAAM value that is stored.
TEST(CaoUitwisseling, NaamZonderBlankenAanDeUiteinden) {
    const CaoBestandLezing lezing = Lees(Bestand({{"CAONAAM", " Proef  "}}));
    ASSERT_TRUE(lezing.inhoud) << lezing.fout.toStdString();
    EXPECT_EQ(lezing.inhoud->naam, QStringLiteral("Proef"));
    EXPECT_EQ(lezing.inhoud->waarde(QStringLiteral("CAONAAM"))->toString(),
              QStringLiteral("Proef"));
}

// UniekeCaoNaam adds _1, _2 and so on until the name is free. The check is case-sensitive, so "Y"
// is free beside "y". With a length limit of 50, the base is cut to 48 so that "_1" fits.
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

// An empty result means the arrangement is usable. An end equal to the begin, or an end of 0,
// counts as open-ended. Zero hours, or an end before the begin, gives a message.
TEST(CaoUitwisseling, RegelingMoetBruikbaarZijn) {
    const double jan = fb::dateToSerial(QDate(2007, 1, 1));
    EXPECT_TRUE(ControleerCaoRegeling(38, jan, jan).isEmpty()); // open-ended
    EXPECT_TRUE(ControleerCaoRegeling(38, jan, 0).isEmpty());
    EXPECT_FALSE(ControleerCaoRegeling(0, jan, jan + 365).isEmpty());
    EXPECT_FALSE(ControleerCaoRegeling(38, jan, jan - 1).isEmpty());
}

// The report values as plain functions of the module's state and the year
// buffer: no database, no template.

#include "core/rapporten/CDMRapporten.h"
#include "core/basis/Datumfuncties.h"
#include "core/rapporten/FormRapGen2.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Werkjaar.h"
#include "fb/DateTimeSerial.h"

#include <gtest/gtest.h>

namespace {

// Turns hours and minutes into a fraction of a day, the unit the bookings use: 8:30 gives 510 /
// 1440 = 0.3541…
double Tijd(int uur, int minuut = 0) {
    return (uur * 60 + minuut) / 1440.0;
}

// Serial date of a year, month and day, the form the report periods and HuidigeDatum take.
double D(int j, int m, int d) {
    return DatumVanJMD(j, m, d);
}

// Calls the given value handler on a variant that starts as "<ongewijzigd>" and returns it as
// text, so a test can tell a name the handler leaves alone from one it sets to an empty string.
QString Waarde(TDMRapporten& dm, void (TDMRapporten::*handler)(const QString&, QVariant&),
               const QString& naam, const QVariant& begin = QStringLiteral("<ongewijzigd>")) {
    QVariant v = begin;
    (dm.*handler)(naam, v);
    return v.toString();
}

class Waarden : public ::testing::Test {
protected:
    void SetUp() override {
        // LangeTijdnotatie is global, so every test starts from "hh:MM" and TearDown puts
        // "hh:mm:ss" back for later tests.
        LangeTijdnotatie = QStringLiteral("hh:MM");
        dm = std::make_unique<TDMRapporten>();
        // 2009 is not a leap year, so its day numbers run from 0 to 364.
        dm->Jaar = std::make_unique<TWerknemerJaar>(2009);
    }
    void TearDown() override {
        dm.reset();
        LangeTijdnotatie = QStringLiteral("hh:mm:ss");
    }

    // Looks up the day record by its day number in the year buffer; a date outside 2009 is not
    // checked here.
    TDagRecord& Dag(int maand, int dag) {
        return dm->Jaar
            ->JaarDagen[static_cast<std::size_t>(DagnummerVanDagMaand(2009, maand, dag))];
    }
    // Marks the day with the time type, then writes begin and end into that type's own time slot,
    // reached through the member pointer from TijdsoortInfo.
    static void Boek(TDagRecord& r, TTijdsoort soort, double begin, double eind) {
        r.Zet(soort);
        (r.*TijdsoortInfo(soort).Tijdvak) = {begin, eind, 0.0};
    }

    std::unique_ptr<TDMRapporten> dm;
};

// ---- Leave card --------------------------------------------------------------------------

TEST_F(Waarden, CelToontVerlofATVEnBijzonderVerlofOnderElkaar) {
    // 2 March: 8 h leave and 2 h ATV; 3 March: 2 h ATV; 4 March: 9:00 to 12:30, so 3.5 h special
    // leave.
    Boek(Dag(3, 2), tsVerlof, Tijd(8), Tijd(16));
    Boek(Dag(3, 2), tsATV, Tijd(16), Tijd(18));
    Boek(Dag(3, 3), tsATV, Tijd(8), Tijd(10));
    Boek(Dag(3, 4), tsBijzonderVerlof, Tijd(9), Tijd(12, 30));
    // Rows are months and columns are zero-based days, so day 2 is column 1; row 0 is the header
    // row.
    const auto cel = [this](int maand, int dag) {
        dm->KruisRij = maand;
        dm->KruisKolom = dag - 1;
        return Waarde(*dm, &TDMRapporten::VerlofkaartWaarde, QStringLiteral("CELL"));
    };
    struct Geval {
        int maand, dag;
        QString tekst;
    };
    // A cell holds three lines (leave, ATV, special leave), with comma decimals, and a type with
    // no hours leaves its line blank.
    const Geval gevallen[] = {
        {3, 2, QStringLiteral("8,00\r\n 2,00\r\n ")},
        {3, 3, QStringLiteral("\r\n2,00\r\n ")},
        {3, 4, QStringLiteral("\r\n\r\n3,50")},
        {3, 5, QStringLiteral("\r\n\r\n")},
        {0, 7, QStringLiteral("7")},              // the header row: the day
        {2, 30, QStringLiteral("<ongewijzigd>")}, // no such date: left alone
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(cel(g.maand, g.dag), g.tekst) << g.maand << '-' << g.dag;
    }
    // Reading a CELL adds its hours to the card totals: ATV 2 + 2 = 4. Each cell must be read
    // once, or the totals grow.
    EXPECT_DOUBLE_EQ(dm->KaartVerlof, 8.0);
    EXPECT_DOUBLE_EQ(dm->KaartATV, 4.0);
    EXPECT_DOUBLE_EQ(dm->KaartBijzVerlof, 3.5);
}

// The month total answers only in column 31, the one after the last day column.
TEST_F(Waarden, MaandtotaalAlleenAchterDeLaatsteKolom) {
    dm->KruisRij = 3;
    dm->MaandVerlof = 16;
    dm->MaandATV = 0;
    dm->MaandBijzVerlof = 1.5;
    dm->KruisKolom = 30;
    EXPECT_EQ(Waarde(*dm, &TDMRapporten::VerlofkaartWaarde, QStringLiteral("MAANDTOTAAL")),
              QStringLiteral("<ongewijzigd>"));
    dm->KruisKolom = 31;
    // The name is matched without regard to case; a zero ATV total leaves its middle line empty.
    EXPECT_EQ(Waarde(*dm, &TDMRapporten::VerlofkaartWaarde, QStringLiteral("maandtotaal")),
              QStringLiteral("Verlof 16,00\r\n\r\nBV 1,50"));
    dm->KruisRij = 0;
    EXPECT_EQ(Waarde(*dm, &TDMRapporten::VerlofkaartWaarde, QStringLiteral("MAANDTOTAAL")),
              QStringLiteral("Totaal"));
    // The month name resets the month's totals.
    dm->KruisRij = 4;
    // In row 4 the month name is "april", and reading it sets the month totals back to zero, so it
    // must come before that month's cells.
    EXPECT_EQ(Waarde(*dm, &TDMRapporten::VerlofkaartWaarde, QStringLiteral("MASTER POSITION")),
              QStringLiteral("april"));
    EXPECT_EQ(dm->MaandVerlof, 0.0);
    EXPECT_EQ(dm->MaandBijzVerlof, 0.0);
}

// The totals answer only in row 13, column 31, past both loops; the rest is 200 − 24.5 = 175.5 h.
TEST_F(Waarden, TotalenAntwoordenAlleenNaDeLussen) {
    dm->Verlofrecht.TotaalVerlofMinuten = 200 * 60;
    dm->KaartVerlof = 24.5;
    struct Geval {
        int rij, kolom;
        QString verlof, rest;
    };
    const Geval gevallen[] = {
        {13, 31, QStringLiteral("  24,50     "), QStringLiteral(" 175,50     ")},
        {12, 31, QStringLiteral("<ongewijzigd>"), QStringLiteral("<ongewijzigd>")},
        {13, 30, QStringLiteral("<ongewijzigd>"), QStringLiteral("<ongewijzigd>")},
    };
    for (const Geval& g : gevallen) {
        dm->KruisRij = g.rij;
        dm->KruisKolom = g.kolom;
        EXPECT_EQ(Waarde(*dm, &TDMRapporten::VerlofkaartWaarde, QStringLiteral("TOTVERLOF")),
                  g.verlof);
        EXPECT_EQ(Waarde(*dm, &TDMRapporten::VerlofkaartWaarde, QStringLiteral("TOTRESTVERLOF")),
                  g.rest);
    }
}

// The carried statutory leave covers the leave of the months before July first: the rest counts
// that part of it once, and leave from 1 July on never.
TEST_F(Waarden, RestVerlofRekentVerlofVoorJuliEerstOpHetMeegenomenWettelijkVerlof) {
    struct Geval {
        double meegenomen;
        QString rest;
    };
    // Leave is 6 h on 2 March, 4 h on 30 June and 8 h on 1 July: 18 h in all, 10 h of them before
    // July. With 8 h carried: 200 − (18 − 8) = 190. With 12 h carried only 10 h are covered: 200 −
    // 8 = 192.
    const Geval gevallen[] = {
        {0, QStringLiteral(" 182,00     ")},  // nothing carried: all 18 h count
        {8, QStringLiteral(" 190,00     ")},  // 8 of the 10 h before July are covered
        {12, QStringLiteral(" 192,00     ")}, // all 10 h are; 2 h carried lapse, 1 July counts
    };
    for (const Geval& g : gevallen) {
        // A new module for each case, since the cells add to the totals and would pile up across
        // cases.
        dm = std::make_unique<TDMRapporten>();
        dm->Jaar = std::make_unique<TWerknemerJaar>(2009);
        Boek(Dag(3, 2), tsVerlof, Tijd(8), Tijd(14));
        Boek(Dag(6, 30), tsVerlof, Tijd(8), Tijd(12));
        Boek(Dag(7, 1), tsVerlof, Tijd(8), Tijd(16));
        dm->Verlofrecht.TotaalVerlofMinuten = 200 * 60;
        dm->WettelijkTegoed = g.meegenomen;
        // Visits every cell in month and column order, as a printed card does, so the totals are
        // complete before row 13 is read.
        for (int maand = 1; maand <= 12; ++maand) {
            for (int kolom = 0; kolom < 31; ++kolom) {
                dm->KruisRij = maand;
                dm->KruisKolom = kolom;
                Waarde(*dm, &TDMRapporten::VerlofkaartWaarde, QStringLiteral("CELL"));
            }
        }
        dm->KruisRij = 13;
        dm->KruisKolom = 31;
        EXPECT_EQ(Waarde(*dm, &TDMRapporten::VerlofkaartWaarde, QStringLiteral("TOTVERLOF")),
                  QStringLiteral("  18,00     "));
        EXPECT_EQ(Waarde(*dm, &TDMRapporten::VerlofkaartWaarde, QStringLiteral("TOTRESTVERLOF")),
                  g.rest)
            << g.meegenomen;
    }
}

TEST_F(Waarden, NietBestaandeDatumEnZiekmelding) {
    dm->Jaar->JaarDagen[static_cast<std::size_t>(DagnummerVanDagMaand(2009, 3, 1))].Zet(tsWeekend);
    // Ziektestarts holds day numbers of sickness starts; -1 marks an unused slot.
    dm->Ziektestarts = {DagnummerVanDagMaand(2009, 3, 1), -1, -1, -1, -1};
    const auto waarde = [this](int rij, int kolom, const char* naam) {
        dm->KruisRij = rij;
        dm->KruisKolom = kolom;
        QVariant v;
        dm->VerlofkaartWaarde(QString::fromLatin1(naam), v);
        return v.toBool();
    };
    // Column 29 of row 2 is 30 February. It counts as past the month, and neither the sickness nor
    // the weekend mark is shown on it.
    EXPECT_TRUE(waarde(2, 29, "VISVOORBIJMAAND")); // 30 February
    EXPECT_FALSE(waarde(2, 29, "VISZIEKMELDING"));
    EXPECT_FALSE(waarde(2, 29, "VISZATZONDAG"));
    // The header row counts as past the month as well.
    EXPECT_TRUE(waarde(0, 0, "VISVOORBIJMAAND"));
    EXPECT_FALSE(waarde(3, 0, "VISVOORBIJMAAND"));
    EXPECT_TRUE(waarde(3, 0, "VISZIEKMELDING"));
    EXPECT_TRUE(waarde(3, 0, "VISZATZONDAG"));
    EXPECT_FALSE(waarde(3, 1, "VISZIEKMELDING"));
}

// VerdeelKolom(n, k) keeps every n-th line, starting with line k: with 7 lines and n = 4, column 1
// gets a and e, and column 4 only d.
TEST_F(Waarden, VerdeelKolomVerdeeltDeRegelsOmEnOm) {
    dm->DetailRegels = {"a", "b", "c", "d", "e", "f", "g"};
    const std::pair<int, QStringList> gevallen[] = {
        {1, {"a", "e"}}, {2, {"b", "f"}}, {3, {"c", "g"}}, {4, {"d"}}};
    for (const auto& [k, verwacht] : gevallen) {
        dm->VerdeelKolom(4, k);
        EXPECT_EQ(dm->UitvoerRegels, verwacht) << k;
    }
    dm->VerdeelKolom(3, 1);
    EXPECT_EQ(dm->UitvoerRegels, QStringList({"a", "d", "g"}));
}

// ---- Availability --------------------------------------------------------------------------

TEST_F(Waarden, OproepbaarheidsTekens) {
    struct Geval {
        double week, weekNetto, rooster, spanne;
        int roosterduur;
        QString teken;
    };
    // A 32-hour contract with 4 flex hours: 36 hours a week.
    const Geval gevallen[] = {
        {30, 30, 72, 5, 2, QStringLiteral("o")},  // the week is short, the roster period is not
        {30, 30, 60, 5, 2, QStringLiteral("oo")}, // both short
        {30, 30, 60, 7, 2, QStringLiteral("o")},  // a 7-hour span: the roster period is not tested
        {36, 36, 60, 5, 2, QStringLiteral(" o")}, // only the roster period short
        {30, 30, 60, 8, 2, QStringLiteral(" ")},  // a span of 8 hours or more
        {30, 28, 60, 5, 2, QStringLiteral(" ")},  // breaks in the week: no mark
    };
    dm->AanstellingContracturen = 32;
    dm->AanstellingFlexuren = 4;
    dm->HuidigeDatum = D(2009, 3, 4);
    for (const Geval& g : gevallen) {
        dm->WeekWerkuren = g.week;
        dm->WeekNettoUren = g.weekNetto;
        dm->RoosterWerkuren = g.rooster;
        dm->SpanneUren = g.spanne;
        dm->Roosterduur = g.roosterduur;
        EXPECT_EQ(dm->Oproepbaarheid(), g.teken) << g.week << ' ' << g.rooster << ' ' << g.spanne;
    }
}

// ---- Sickness ------------------------------------------------------------------------------

class Ziekte : public Waarden {
protected:
    // Books sickness from 8:00 to 16:00 and, unless werk is false, work at the same hours, which
    // gives the day working time.
    void Ziek(int maand, int dag, bool werk = true) {
        TDagRecord& r = Dag(maand, dag);
        if (werk) {
            Boek(r, tsWerk, Tijd(8), Tijd(16));
        }
        Boek(r, tsZiekte, Tijd(8), Tijd(16));
    }
    void Periode(int m1, int d1, int m2, int d2) {
        // Report type 5 is the sickness report; the start date is passed both as the report date
        // and as the first day.
        dm->Rapportsoort = 5;
        dm->BereidRapportVoor(false, 0, D(2009, m1, d1), D(2009, m1, d1), D(2009, m2, d2));
    }
};

TEST_F(Ziekte, EenZiekteperiodeKrijgtBeginEnEindteken) {
    Ziek(3, 3);
    Ziek(3, 4);
    Ziek(3, 5);
    Periode(3, 1, 3, 31);
    TZiektecijfers z;
    dm->Ziektecijfers(z);
    // Three day lines, the first with the start mark ">" and the last with the end mark "<", then
    // an empty line that closes the period.
    ASSERT_EQ(dm->DetailRegels.size(), 4);
    EXPECT_EQ(dm->DetailRegels[0],
              QStringLiteral("> 03-03-2009 ziektedag, verzuimuren  8,00 (100,00%)"));
    EXPECT_TRUE(dm->DetailRegels[1].startsWith(QStringLiteral("  04-03-2009 ")));
    EXPECT_EQ(dm->DetailRegels[2],
              QStringLiteral("  05-03-2009 ziektedag, verzuimuren  8,00 (100,00%) <"));
    EXPECT_EQ(dm->DetailRegels[3], QString());
    EXPECT_EQ(z.Ziekmeldingen, 1);
    EXPECT_EQ(z.LangsteZiekte, 3);
    EXPECT_EQ(z.Ziektedagen, 3);
    EXPECT_DOUBLE_EQ(z.Verzuimuren, 24.0);
}

// The run from 27 February counts toward the longest sickness (27 and 28 February, 1 and 2 March:
// 4 days), but it is not a new sick report inside March.
TEST_F(Ziekte, EenPeriodeDieAlLiepTeltDoor) {
    // Sick from 27 February on: the March report continues that run.
    for (int d : {27, 28}) {
        Ziek(2, d, false);
    }
    Ziek(3, 1, false);
    Ziek(3, 2);
    Periode(3, 1, 3, 31);
    TZiektecijfers z;
    dm->Ziektecijfers(z);
    EXPECT_EQ(z.Ziekmeldingen, 0);
    EXPECT_EQ(z.LangsteZiekte, 4);
    ASSERT_FALSE(dm->DetailRegels.isEmpty());
    EXPECT_TRUE(dm->DetailRegels[0].startsWith(QStringLiteral("  02-03-2009"))) // no start mark
        << dm->DetailRegels[0].toStdString();
}

// Saturday and Sunday count as days of sickness but not as days of the working week, and without
// working time they get no detail line.
TEST_F(Ziekte, ZaterdagZonderWerktijdInEenPeriode) {
    // 7 March 2009 is a Saturday.
    Ziek(3, 6);
    Ziek(3, 7, false);
    Ziek(3, 8, false);
    Ziek(3, 9);
    Periode(3, 1, 3, 31);
    TZiektecijfers z;
    dm->Ziektecijfers(z);
    EXPECT_EQ(z.Ziektedagen, 4);
    EXPECT_EQ(z.ZiektedagenWerkweek, 2);
    EXPECT_EQ(z.ZiektedagenMetWerktijd, 2);
    EXPECT_EQ(dm->DetailRegels.size(), 3); // two lines and the empty line after the end
}

// A second call for the same employee within one run must not add to the run totals again.
TEST_F(Ziekte, TotalenTellenElkeWerknemerEenKeer) {
    Ziek(3, 3);
    Periode(3, 1, 3, 31);
    dm->WisZiektetotalen();
    TZiektecijfers z;
    dm->Ziektecijfers(z);
    dm->Ziektecijfers(z); // the same employee again within the run
    EXPECT_EQ(dm->Ziektetotalen.Ziektedagen, 1);
    EXPECT_EQ(dm->Ziektetotalen.WerknemersMetZiekte, 1);
}

TEST_F(Ziekte, EenPeriodeVanNulDagenBekijktDeEersteDag) {
    Ziek(1, 1);
    dm->Rapportsoort = 5;
    // Dates of 0 fall before the year and are clamped, so the range ends before it begins; the
    // first day is still examined.
    dm->BereidRapportVoor(false, 0, 0, 0, 0); // last day before the first
    EXPECT_LT(dm->LaatsteDag, dm->EersteDag);
    TZiektecijfers z;
    dm->Ziektecijfers(z);
    EXPECT_EQ(z.Ziektedagen, 1);
}

TEST_F(Ziekte, BasiswaardenZonderWerktijd) {
    dm->Rapportsoort = 5;
    dm->Werknemercijfers = {};
    // With zero figures the basic values are 14 lines, the last "n.v.t".
    const QStringList regels = Waarde(*dm, &TDMRapporten::ZiekteWaarde, QStringLiteral("VBASIS"))
                                   .split(QStringLiteral("\r\n"));
    ASSERT_EQ(regels.size(), 14);
    EXPECT_EQ(regels.last(), QStringLiteral("n.v.t"));
    EXPECT_EQ(regels[2], QStringLiteral("  0"));
}

// ---- Period and day range ------------------------------------------------------------------

TEST_F(Waarden, PeriodeWordtOpHetJaarGeklemd) {
    // A period outside the year is clamped to days 0 and 364.
    dm->BereidRapportVoor(true, -1, D(2008, 12, 1), D(2008, 12, 1), D(2010, 1, 5));
    EXPECT_EQ(dm->EersteDag, 0);
    EXPECT_EQ(dm->LaatsteDag, 364);
    // The time of day (0.75, so 18:00) is dropped: the first and last day match and the report
    // date is the date alone.
    dm->BereidRapportVoor(true, -1, D(2009, 3, 1) + 0.75, D(2009, 3, 1) + 0.75, D(2009, 3, 1));
    EXPECT_EQ(dm->EersteDag, dm->LaatsteDag);
    EXPECT_EQ(dm->Rapportdatum, D(2009, 3, 1));
}

TEST(Generator, PeriodeVoorkeuzes) {
    const double vandaag = DatumVanJMD(2009, 4, 15); // a Wednesday
    struct Geval {
        int item;
        double van, tot;
    };
    // Items 0 and 1 are today and yesterday, 3 and 4 this week and last week from Monday to
    // Sunday, 6 to 8 this, last and next month, and 9 the whole year.
    const Geval gevallen[] = {
        {0, D(2009, 4, 15), D(2009, 4, 15)}, {1, D(2009, 4, 14), D(2009, 4, 14)},
        {3, D(2009, 4, 13), D(2009, 4, 19)}, {4, D(2009, 4, 6), D(2009, 4, 12)},
        {6, D(2009, 4, 1), D(2009, 4, 30)},  {7, D(2009, 3, 1), D(2009, 3, 31)},
        {8, D(2009, 5, 1), D(2009, 5, 31)},  {9, D(2009, 1, 1), D(2009, 12, 31)},
    };
    for (const Geval& g : gevallen) {
        double van = 0;
        double tot = 0;
        DatumSelectiePeriode(2009, g.item, vandaag, 2, van, tot);
        EXPECT_EQ(van, g.van) << g.item;
        EXPECT_EQ(tot, g.tot) << g.item;
    }
    // A roster period is 7n days from the start of its cycle; the next week of
    // a year's last days is clamped to 31 December.
    double van = 0;
    double tot = 0;
    // Item 10 with a roster of 2 weeks covers 14 days that hold today.
    DatumSelectiePeriode(2009, 10, vandaag, 2, van, tot);
    EXPECT_EQ(tot - van, 13);
    EXPECT_LE(van, vandaag);
    EXPECT_GE(tot, vandaag);
    DatumSelectiePeriode(2009, 5, D(2009, 12, 30), 2, van, tot);
    EXPECT_EQ(van, D(2009, 12, 31));
    EXPECT_EQ(tot, D(2009, 12, 31));
    // Month index 1 gives February, so the months count from 0.
    VoorgaandJaarPeriode(2009, 1, van, tot);
    EXPECT_EQ(van, D(2009, 2, 1));
    EXPECT_EQ(tot, D(2009, 2, 28));
    VoorgaandJaarPeriode(2009, 12, van, tot);
    EXPECT_EQ(tot, D(2009, 12, 31));
}

TEST(Tijdnotatie, UrenMetEnZonderVoorloopnul) {
    const QString oud = LangeTijdnotatie;
    LangeTijdnotatie = QStringLiteral("hh:MM");
    // "hh" pads the hour to two digits and "h" does not; "MM" is the minutes, padded to two
    // digits: 17:05.
    EXPECT_EQ(LangeTijdTekst(Tijd(8, 30)), QStringLiteral("08:30"));
    LangeTijdnotatie = QStringLiteral("h:MM");
    EXPECT_EQ(LangeTijdTekst(Tijd(8, 30)), QStringLiteral("8:30"));
    EXPECT_EQ(LangeTijdTekst(Tijd(17, 5)), QStringLiteral("17:05"));
    LangeTijdnotatie = oud;
}

} // namespace

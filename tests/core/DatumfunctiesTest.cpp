/*
 * Checks the calendar helpers against Qt's QDate: zero-based day numbers from 1 January, DDMM
 * codes written as day * 100 + month, serial dates from fb::dateToSerial, validity checks, Dutch
 * day and month names, and hours-and-minutes texts. Most tests walk a table of cases, or every day
 * of several years, and compare each helper with QDate or with its inverse. A change to one
 * conversion therefore shows up as a round-trip failure. Dates in year 0 or 10000, or days that do
 * not exist in their year, raise sys::ConvertError.
 */
#include "core/basis/Datumfuncties.h"
#include "system/ConvertError.h"

#include "KernTest.h"

namespace {

using kerntest::D;

TEST(Datumfuncties, DayNumbersAndDdmmCodes) {
    struct Case {
        int jaar;
        int ddmm;
        int dagnummer;
    };
    // Day numbers are zero-based. 1 March (code 103) is 31 + 29 = 60 in 2008 but 31 + 28 = 59 in
    // 2007.
    const Case cases[] = {
        {2008, 3112, 365},
        {2007, 3112, 364},
        {2008, 103, 60},
        {2007, 103, 59},
        {2008, 2902, 59},
        {2008, 101, 0},
        {2007, 101, 0},
        {2000, 2802, 58},
        // No validation: 29 February of a common year is 1 March.
        {2007, 2902, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jaar << " " << c.ddmm);
        EXPECT_EQ(DagnummerVanDDMM(c.jaar, c.ddmm), c.dagnummer);
        // The code splits into month (ddmm % 100) and day (ddmm / 100), passed in that order; 3112
        // gives month 12 and day 31.
        EXPECT_EQ(DagnummerVanDagMaand(c.jaar, c.ddmm % 100, c.ddmm / 100), c.dagnummer);
        // Serials count whole days, so the date is the serial of 1 January plus the day number.
        EXPECT_EQ(DatumVanDDMM(c.jaar, c.ddmm), D(c.jaar, 1, 1) + c.dagnummer);
    }
}

TEST(Datumfuncties, EveryDayOfLeapAndCommonYearsRoundTrips) {
    // 1900 and 2100 are century years without a leap day, unlike 2000, so the February rule is
    // exercised on both sides.
    for (const int jaar : {1900, 2000, 2007, 2008, 2100}) {
        const QDate nieuwjaar(jaar, 1, 1);
        for (int d = 0; d < nieuwjaar.daysInYear(); ++d) {
            const QDate datum = nieuwjaar.addDays(d);
            const int ddmm = DDMMVanDagnummer(jaar, d);
            // For example, 9 March is expected as 9 * 100 + 3 = 903.
            ASSERT_EQ(ddmm, datum.day() * 100 + datum.month()) << jaar << " " << d;
            ASSERT_TRUE(IsGeldigeDDMM(jaar, ddmm));
            ASSERT_EQ(DagnummerVanDDMM(jaar, ddmm), d);
            ASSERT_EQ(DatumVanDagnummer(jaar, d), fb::dateToSerial(datum));
            // Weekday numbers follow QDate: 1 is Monday and 7 is Sunday.
            ASSERT_EQ(DagVanDeWeek(fb::dateToSerial(datum)), datum.dayOfWeek());
        }
    }
}

TEST(Datumfuncties, SerialsConvertBothWaysOverTheWholeCalendar) {
    // A step of 97 days moves the day of month and the weekday at each step, so about 37,600 dates
    // spread over the years 1 to 9999 are checked.
    for (QDate datum(1, 1, 1); datum.year() < 10000; datum = datum.addDays(97)) {
        const double serial = fb::dateToSerial(datum);
        int jaar = 0;
        int maand = 0;
        int dag = 0;
        // The 0.75 day added to the serial must not change the year, month or day that is read
        // back.
        JMDVanDatum(fb::makeSerial(static_cast<int>(serial), 0.75), jaar, maand, dag);
        ASSERT_EQ(QDate(jaar, maand, dag), datum);
        // The comparison is exact because a date built from its parts is a whole number of days.
        ASSERT_EQ(DatumVanJMD(jaar, maand, dag), serial);
    }
}

TEST(Datumfuncties, ValidCodesAndDates) {
    struct Case {
        int jaar;
        int ddmm;
        bool geldig;
    };
    // The invalid codes are month 0 (100 and 3100), 31 April (3104), month 13 (113) and code 0.
    const Case cases[] = {{2007, 2902, false}, {2008, 2902, true},  {2008, 100, false},
                          {2008, 3100, false}, {2008, 3104, false}, {2008, 3112, true},
                          {2008, 113, false},  {2008, 0, false},    {2008, 101, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsGeldigeDDMM(c.jaar, c.ddmm), c.geldig) << c.jaar << " " << c.ddmm;
        EXPECT_EQ(IsGeldigeDatum(c.jaar, c.ddmm % 100, c.ddmm / 100), c.geldig) << c.ddmm;
    }
    // Month 0 yields 0 days rather than an error.
    EXPECT_EQ(DagenInMaand(2008, 0), 0);
    EXPECT_EQ(DagenInMaand(2008, 2), 29);
    // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 is divisible by
    // 400 and keeps 29.
    EXPECT_EQ(DagenInMaand(1900, 2), 28);
    EXPECT_EQ(DagenInMaand(2000, 2), 29);
}

TEST(Datumfuncties, DatesOutsideTheirYearRaiseAConversionError) {
    // 2007 has day numbers 0 to 364 only; 2008 is a leap year, so 365 is its 31 December.
    EXPECT_THROW(DatumVanDagnummer(2007, 365), sys::ConvertError);
    EXPECT_EQ(DatumVanDagnummer(2008, 365), D(2008, 12, 31));
    EXPECT_THROW(DDMMVanDagnummer(2007, -1), sys::ConvertError);
    // Year 0 and year 10000 both fall outside the years these conversions accept.
    EXPECT_THROW(DatumVanDDMM(0, 101), sys::ConvertError);
    EXPECT_THROW(DatumVanJMD(10000, 1, 1), sys::ConvertError);
    // DagnummerVanDDMM rolls 29 February 2007 into 1 March; building a date from its parts rejects
    // it instead.
    EXPECT_THROW(DatumVanJMD(2007, 2, 29), sys::ConvertError);
}

TEST(Datumfuncties, DutchNamesAndDateTextDoNotDependOnTheLocale) {
    QString naam = QStringLiteral("onveranderd");
    // The out-of-range weekday numbers 0 and 8 leave the output string as it was.
    Dagnaam(0, naam);
    EXPECT_EQ(naam, u"onveranderd");
    Dagnaam(8, naam);
    EXPECT_EQ(naam, u"onveranderd");
    // 1 January 2000 was a Saturday. Dagnaam capitalises the name, while LangeDagnaam below gives
    // lower case.
    Dagnaam(DagVanDeWeek(D(2000, 1, 1)), naam);
    EXPECT_EQ(naam, u"Zaterdag");
    Dagnaam(1, naam);
    EXPECT_EQ(naam, u"Maandag");
    EXPECT_EQ(LangeDagnaam(4), u"donderdag");
    EXPECT_EQ(LangeMaandnaam(3), u"maart");
    EXPECT_EQ(LangeMaandnaam(13), QString());
    // The half day of time is dropped, and the day and month are zero-padded.
    EXPECT_EQ(KorteDatumTekst(D(2008, 3, 9) + 0.5), u"09-03-2008");
    // 9 March 2008 is a Sunday and 10 March a Monday.
    EXPECT_TRUE(IsZaterdagOfZondag(D(2008, 3, 9)));
    EXPECT_FALSE(IsZaterdagOfZondag(D(2008, 3, 10)));
}

TEST(Datumfuncties, TimeTextsBothWays) {
    struct Tekst {
        int uurMin;
        const char16_t* tekst;
    };
    for (const auto& c : std::initializer_list<Tekst>{
             {930, u"09:30"}, {5, u"00:05"}, {2400, u"24:00"}, {0, u"00:00"}, {12345, u"123:45"}}) {
        EXPECT_EQ(UurMinTekst(c.uurMin), QStringView(c.tekst));
    }
    // Parsing accepts a one-digit hour, and text without a colon is read as the digits themselves.
    // Empty text, letters and a second colon give 0.
    for (const auto& c : std::initializer_list<Tekst>{{930, u"09:30"},
                                                      {705, u"7:05"},
                                                      {0, u""},
                                                      {1245, u"12:45"},
                                                      {0, u"ab:cd"},
                                                      {0, u"1:2:3"},
                                                      {1234, u"1234"}}) {
        EXPECT_EQ(UurMinUitTekst(QString::fromUtf16(c.tekst)), c.uurMin)
            << QString::fromUtf16(c.tekst).toStdString();
    }
    struct Minuten {
        int minuten;
        const char16_t* tekst;
    };
    // Minutes become hours and minutes: 765 = 12 * 60 + 45. 600000 minutes would be 10000 hours,
    // yet both it and 6,000,000 show as 1000:00.
    for (const auto& c : std::initializer_list<Minuten>{{90, u"01:30"},
                                                        {6000, u"100:00"},
                                                        {0, u"00:00"},
                                                        {765, u"12:45"},
                                                        {600000, u"1000:00"},
                                                        {6'000'000, u"1000:00"}}) {
        EXPECT_EQ(MinutenTekst(c.minuten), QStringView(c.tekst)) << c.minuten;
    }
    // The two conversions undo each other: 2359 becomes 23 * 60 + 59 = 1439 minutes and back.
    EXPECT_EQ(UurMinNaarMinuten(1245), 765);
    EXPECT_EQ(MinutenNaarUurMin(765), 1245);
    EXPECT_EQ(MinutenNaarUurMin(UurMinNaarMinuten(2359)), 2359);
}

} // namespace

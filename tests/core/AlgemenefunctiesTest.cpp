/*
 * Pins down the rules of the basic number and text helpers. FloatTekst pads to a width with a
 * decimal point. TekstNaarInt trims blanks and throws sys::ConvertError on anything else.
 * TekstNaarFloat reads only the decimal comma and yields 0 for what it cannot read. RondAf rounds
 * halves to even, UrenNaarMinuten converts hours to minutes despite binary fractions, and
 * GelijkGeheugen compares the first n bytes.
 */
#include "core/basis/Algemenefuncties.h"
#include "system/ConvertError.h"

#include <gtest/gtest.h>

namespace {

TEST(Algemenefuncties, FloatTextHasAPointAndPadsToItsWidth) {
    EXPECT_EQ(FloatTekst(7, 2, 3.14159), u"   3.14");
    // A width smaller than the digits does not cut the number off.
    EXPECT_EQ(FloatTekst(1, 0, 1234567.0), u"1234567");
    EXPECT_EQ(FloatTekst(6, 1, -12.34), u" -12.3");
}

TEST(Algemenefuncties, TextToInt) {
    EXPECT_EQ(TekstNaarInt(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(TekstNaarInt(QStringLiteral("  ")), 0);
    EXPECT_EQ(TekstNaarInt(QStringLiteral("-7")), -7);
    // The minimum int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int. The text "-2147483648" must still parse.
    EXPECT_EQ(TekstNaarInt(QStringLiteral("-2147483648")), -2147483647 - 1);
    // "2147483648" is one past the int range, and "9 9" has an inner blank, which trimming does
    // not remove.
    for (const char* fout : {"4x", "1,5", "2147483648", "-", "9 9"}) {
        EXPECT_THROW(TekstNaarInt(QString::fromUtf8(fout)), sys::ConvertError) << fout;
    }
}

TEST(Algemenefuncties, TextToFloatReadsTheDecimalComma) {
    struct Case {
        const char* tekst;
        double waarde;
    };
    // A decimal point, a thousands separator, a bare comma or an empty text all give 0.0 instead
    // of an exception.
    const Case cases[] = {{"12,5", 12.5}, {" 1,5e2 ", 150.0}, {"-0,25", -0.25}, {"7", 7.0},
                          {",5", 0.5},    {"12.5", 0.0},      {"abc", 0.0},     {",", 0.0},
                          {"", 0.0},      {"1.000,5", 0.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(TekstNaarFloat(QString::fromUtf8(c.tekst)), c.waarde) << c.tekst;
    }
}

TEST(Algemenefuncties, RoundingTakesHalvesToTheEvenNeighbour) {
    const std::pair<double, std::int64_t> cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {0.5, 0},
                                                     {1.5, 2}, {2.4999, 2}, {-3.5, -4}, {7.0, 7}};
    for (const auto& [waarde, verwacht] : cases) {
        EXPECT_EQ(RondAf(waarde), verwacht) << waarde;
    }
}

TEST(Algemenefuncties, HoursToMinutesSurvivesBinaryFractions) {
    // 0.0166 hours is 0.996 minutes yet gives 0, while 1/3 hour gives 20 and not 19. So only a
    // binary error just below a whole minute is counted up, never a real shortfall.
    const std::pair<double, std::int32_t> cases[] = {{32.8, 1968},    {36.5, 2190}, {0.1, 6},
                                                     {1.0 / 3.0, 20}, {-0.5, -30},  {38.0, 2280},
                                                     {0.0166, 0}};
    for (const auto& [uren, minuten] : cases) {
        EXPECT_EQ(UrenNaarMinuten(uren), minuten) << uren;
    }
}

TEST(Algemenefuncties, EqualMemory) {
    const char a[] = "abcd";
    const char b[] = "abxd";
    // Length 0 compares nothing, and length 2 covers only "ab", where both buffers agree.
    EXPECT_TRUE(GelijkGeheugen(a, b, 0));
    EXPECT_TRUE(GelijkGeheugen(a, b, 2));
    EXPECT_FALSE(GelijkGeheugen(a, b, 3));
}

} // namespace

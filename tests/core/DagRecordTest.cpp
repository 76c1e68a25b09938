/*
 * Checks the fixed table of time kinds and the rules that tidy a day record. One test pins each
 * kind's flag bit, day code, triple and letter, and the lookup back from a day code. The other
 * tests fill a TDagRecord by hand, run ZetTijdsoortVlaggen or MaakFeestdag on it, and check which
 * bits and which times survive.
 */
#include "core/gegevens/DagRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(DagRecord, EveryKindHasItsFlagCodeAndTriple) {
    struct Case {
        TTijdsoort soort;
        std::uint32_t vlag;
        int dagCode;
        TTijdvak TDagRecord::*tijdvak;
        const char16_t* letter;
    };
    using R = TDagRecord;
    // Most flags are single powers of two that equal the day code. Werkonderbreking2 differs: its
    // bit is 0x10000 but its code is 1025. Weekend has a bit but no code and no triple, and
    // collective ATV and holiday reuse the ATV and work triples.
    const Case cases[] = {
        {tsWerk, 0x1, 1, &R::Werk, u"W"},
        {tsZiekte, 0x2, 2, &R::Ziekte, u""},
        {tsVerlof, 0x4, 4, &R::Verlof, u"v"},
        {tsATV, 0x8, 8, &R::ATV, u"a"},
        {tsCollectieveATV, 0x10, 16, &R::ATV, u"A"},
        {tsFeestdag, 0x20, 32, &R::Werk, u"fe"},
        {tsWeekend, 0x40, 0, nullptr, u"|||||"},
        {tsFlex, 0x80, 128, &R::Flex, u"F"},
        {tsOverwerk, 0x100, 256, &R::Overwerk, u"O"},
        {tsBijzonderVerlof, 0x200, 512, &R::BijzonderVerlof, u"B"},
        {tsWerkonderbreking, 0x400, 1024, &R::Onderbreking, u""},
        {tsBevallingsverlof, 0x800, 2048, &R::Bevallingsverlof, u""},
        {tsOuderschapsverlof, 0x1000, 4096, &R::Ouderschapsverlof, u"ov"},
        {tsWerkonderbreking2, 0x10000, 1025, &R::Onderbreking2, u""},
    };
    // Matching the count to Tijdsoorten() makes a kind added to the table without a row here fail.
    ASSERT_EQ(std::size(cases), Tijdsoorten().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.soort));
        const TTijdsoortInfo& info = TijdsoortInfo(c.soort);
        EXPECT_EQ(Vlag(c.soort), c.vlag);
        EXPECT_EQ(info.DagCode, c.dagCode);
        EXPECT_EQ(info.Tijdvak, c.tijdvak);
        EXPECT_EQ(info.Letter, QStringView(c.letter));
        if (c.dagCode != 0) {
            ASSERT_NE(TijdsoortVanDagCode(c.dagCode), nullptr);
            EXPECT_EQ(TijdsoortVanDagCode(c.dagCode)->Soort, c.soort);
        }
    }
    // Codes next to real ones, 64 (the weekend bit, but no day code), 0 and negatives must all
    // give nullptr.
    for (const int onbekend : {0, 3, 64, 1026, 2049, 8192, -1}) {
        EXPECT_EQ(TijdsoortVanDagCode(onbekend), nullptr) << onbekend;
    }
}

TEST(DagRecord, AnEmptyIntervalRemovesATimedKind) {
    struct Case {
        TTijdsoort soort;
        bool blijft; // kinds that may be booked as whole days keep their bit
    };
    // Begin equal to End, as 0.4 to 0.4, is an empty interval. Timed kinds then lose their bit and
    // get Begin and End zeroed, while every kind keeps the stamp 39000.5.
    const Case cases[] = {{tsWerk, false},
                          {tsVerlof, false},
                          {tsATV, false},
                          {tsFlex, false},
                          {tsOverwerk, false},
                          {tsBijzonderVerlof, false},
                          {tsWerkonderbreking, false},
                          {tsWerkonderbreking2, false},
                          {tsZiekte, true},
                          {tsCollectieveATV, true},
                          {tsFeestdag, true},
                          {tsBevallingsverlof, true},
                          {tsOuderschapsverlof, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.soort));
        TDagRecord dag;
        dag.Zet(c.soort);
        TTijdvak& tijdvak = dag.*TijdsoortInfo(c.soort).Tijdvak;
        tijdvak = {0.4, 0.4, 39000.5};
        ZetTijdsoortVlaggen(dag);
        EXPECT_EQ(dag.Heeft(c.soort), c.blijft);
        EXPECT_EQ(tijdvak.Tijdstempel, 39000.5);
        if (!c.blijft) {
            EXPECT_EQ(tijdvak.Begin, 0.0);
            EXPECT_EQ(tijdvak.Eind, 0.0);
        }
    }
}

TEST(DagRecord, WholeDayKindsKeepTheirTimesUnlessTheyShareATimedTriple) {
    TDagRecord dag;
    dag.Zet(tsZiekte);
    dag.Ziekte = {0.4, 0.4, 0};
    dag.Zet(tsCollectieveATV);
    // Collective ATV is whole-day but shares the timed ATV triple, so its times are zeroed while
    // its bit stays; sickness has its own triple and keeps 0.4.
    dag.ATV = {0.3, 0.3, 0};
    ZetTijdsoortVlaggen(dag);
    EXPECT_EQ(dag.Ziekte.Begin, 0.4);
    EXPECT_EQ(dag.ATV.Begin, 0.0);
    EXPECT_TRUE(dag.Heeft(tsCollectieveATV));
}

TEST(DagRecord, TheTimesRuleNeverSetsABit) {
    TDagRecord dag;
    // Leave has real times but no bit; the bit is not added and the times are left as they were.
    dag.Verlof = {0.4, 0.5, 0};
    dag.Zet(tsCollectieveATV); // whole-day collective ATV: ATV triple empty
    ZetTijdsoortVlaggen(dag);
    EXPECT_EQ(dag.Vlaggen, Vlag(tsCollectieveATV));
    EXPECT_EQ(dag.Verlof.Eind, 0.5);
}

TEST(DagRecord, AHolidayKeepsItsWorkTimeAndDropsTheBookingsItReplaces) {
    TDagRecord dag;
    for (const auto& info : Tijdsoorten()) {
        dag.Zet(info.Soort);
        if (info.Tijdvak != nullptr) {
            dag.*info.Tijdvak = {0.25, 0.5, 39000.0};
        }
    }
    MaakFeestdag(dag);
    // Work, leave, both ATV kinds, special leave and the first interruption lose their bits.
    const std::uint32_t blijft = Vlag(tsFeestdag) | Vlag(tsZiekte) | Vlag(tsWeekend) |
                                 Vlag(tsFlex) | Vlag(tsOverwerk) | Vlag(tsBevallingsverlof) |
                                 Vlag(tsOuderschapsverlof) | Vlag(tsWerkonderbreking2);
    EXPECT_EQ(dag.Vlaggen, blijft);
    // Sickness, maternity and parental leave keep their bits but lose their times; every cleared
    // triple keeps its stamp.
    for (const TTijdvak* gewist : {&dag.Verlof, &dag.ATV, &dag.BijzonderVerlof, &dag.Ziekte,
                                   &dag.Bevallingsverlof, &dag.Ouderschapsverlof}) {
        EXPECT_EQ(*gewist, (TTijdvak{0, 0, 39000.0}));
    }
    // Work keeps its times because the holiday carries the work time; the first interruption keeps
    // its times although its bit is gone.
    for (const TTijdvak* bewaard :
         {&dag.Werk, &dag.Onderbreking, &dag.Overwerk, &dag.Flex, &dag.Onderbreking2}) {
        EXPECT_EQ(*bewaard, (TTijdvak{0.25, 0.5, 39000.0}));
    }
}

} // namespace

/*
 * Checks the rules of the user options record without a database: the defaults from
 * StandaardOpties, how LeesOptie turns one stored category/label/value row into a field and
 * classifies it as read, invalid or unknown, and which rows TeBewarenOpties produces when the
 * loaded record is compared with the one on screen. Every reading case starts from a fresh default
 * record, so a rejected or unknown row shows up as the field keeping its default. Expected times
 * are built with the local Tijd helper so they compare exactly with the stored serial values.
 */
#include "core/gegevens/OptiesRecord.h"
#include "fb/DateTimeSerial.h"

#include <QTime>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Converts a clock time to the serial number form that DefaultBegintijd holds, through
// fb::timeToSerial, so expected and read times can be compared with ==.
double Tijd(int uur, int minuut, int seconde = 0) {
    return fb::timeToSerial(QTime(uur, minuut, seconde));
}

// These are the values that survive a rejected row in the table test below: 1, false, 0.0 and
// 8135.
TEST(OptieRegels, DefaultsOfAUserWithoutOptions) {
    const TOptiesRecord o = StandaardOpties();
    EXPECT_EQ(o.LengteTaakcyclus, 1);
    EXPECT_FALSE(o.Toondata);
    EXPECT_EQ(o.ToonDataRoostercyclusnummer, 2);
    EXPECT_EQ(o.ZatZondagMeeroosteren, 2);
    EXPECT_EQ(o.InvullenAutoupdate, 1);
    EXPECT_FALSE(o.DefaultBegintijdBool);
    EXPECT_EQ(o.DefaultBegintijd, 0.0);
    EXPECT_EQ(o.DefaultBoekingFlexuren, 0);
    EXPECT_EQ(o.DefaultFeestdagen, 8135); // no carnival days, no Good Friday
    EXPECT_FALSE(o.BoekVerlofBijZiekteTerug || o.BoekATVBijZiekteTerug ||
                 o.BoekVerlofBijZwangerschapTerug || o.BoekATVBijZwangerschapTerug);
    EXPECT_EQ(o.SorteerVolgorde, 0);
}

// Each case gives a stored row, the result LeesOptie must return and a predicate on the record
// afterwards. An invalid value leaves the default: "vier" leaves 1, and 70000 for the holiday mask
// leaves 8135. Surrounding spaces are accepted (" 6 " reads as 6). Any nonzero integer counts as
// true for a boolean (-3). A date in front of a time is ignored. Category and label are matched
// with case, so "algemeen" or "Lengte taakcyclus" is Onbekend and changes nothing.
TEST(OptieRegels, ReadsEachKindOfRowAndRejectsWhatIsNoValue) {
    using G = TOptieGelezen;
    const struct {
        const char* categorie;
        const char* label;
        const char* waarde;
        G gelezen;
        std::function<bool(const TOptiesRecord&)> klopt;
    } gevallen[] = {
        {"Algemeen", "Lengte Taakcyclus", "4", G::Gelezen,
         [](const auto& o) {
             return o.LengteTaakcyclus == 4;
         }},
        {"Algemeen", "Lengte Taakcyclus", " 6 ", G::Gelezen,
         [](const auto& o) {
             return o.LengteTaakcyclus == 6;
         }},
        {"Algemeen", "Lengte Taakcyclus", "vier", G::Onjuist,
         [](const auto& o) {
             return o.LengteTaakcyclus == 1;
         }},
        {"Algemeen", "Lengte Taakcyclus", "", G::Onjuist,
         [](const auto& o) {
             return o.LengteTaakcyclus == 1;
         }},
        {"Roosteren", "Toondata", "1", G::Gelezen,
         [](const auto& o) {
             return o.Toondata;
         }},
        {"Roosteren", "Toondata", "-3", G::Gelezen,
         [](const auto& o) {
             return o.Toondata;
         }},
        {"Roosteren", "Toondata", "ja", G::Onjuist,
         [](const auto& o) {
             return !o.Toondata;
         }},
        {"Roosteren", "ZatZondag Meeroosteren", "0", G::Gelezen,
         [](const auto& o) {
             return o.ZatZondagMeeroosteren == 0;
         }},
        {"Feestdagen", "Default Feestdagen", "8167", G::Gelezen,
         [](const auto& o) {
             return o.DefaultFeestdagen == 8167;
         }},
        {"Feestdagen", "Default Feestdagen", "70000", G::Onjuist,
         [](const auto& o) {
             return o.DefaultFeestdagen == 8135;
         }},
        {"Roosteren", "Default Begintijd", "08:30", G::Gelezen,
         [](const auto& o) {
             return o.DefaultBegintijd == Tijd(8, 30);
         }},
        {"Roosteren", "Default Begintijd", "7:05:30", G::Gelezen,
         [](const auto& o) {
             return o.DefaultBegintijd == Tijd(7, 5, 30);
         }},
        {"Roosteren", "Default Begintijd", "01-02-2009 13:15", G::Gelezen, // the time counts
         [](const auto& o) {
             return o.DefaultBegintijd == Tijd(13, 15);
         }},
        {"Roosteren", "Default Begintijd", "25:00", G::Onjuist,
         [](const auto& o) {
             return o.DefaultBegintijd == 0.0;
         }},
        {"Roosteren", "Default Begintijd", "8.30", G::Onjuist,
         [](const auto& o) {
             return o.DefaultBegintijd == 0.0;
         }},
        {"Ziekte en zwangerschapsdagen", "BoekATVBijZwangerschapTerug", "1", G::Gelezen,
         [](const auto& o) {
             return o.BoekATVBijZwangerschapTerug;
         }},
        {"Algemeen", "SorteerVolgorde", "5", G::Gelezen,
         [](const auto& o) {
             return o.SorteerVolgorde == 5;
         }},
        // Not options of the record, or not spelled exactly.
        {"Algemeen", "Werkjaar", "2009", G::Onbekend,
         [](const auto&) {
             // Werkjaar is no record field, so only the Onbekend result is checked.
             return true;
         }},
        {"algemeen", "Lengte Taakcyclus", "4", G::Onbekend,
         [](const auto& o) {
             return o.LengteTaakcyclus == 1;
         }},
        {"Algemeen", "Lengte taakcyclus", "4", G::Onbekend,
         [](const auto& o) {
             return o.LengteTaakcyclus == 1;
         }},
    };
    for (const auto& g : gevallen) {
        // Names the row being read on any failure, since every case runs in the same loop.
        SCOPED_TRACE(QStringLiteral("%1 / %2 = %3")
                         .arg(QString::fromUtf8(g.categorie), QString::fromUtf8(g.label),
                              QString::fromUtf8(g.waarde))
                         .toStdString());
        // A fresh record per case, so a field written by an earlier case cannot make a later
        // rejection look as if it kept its default.
        TOptiesRecord o = StandaardOpties();
        EXPECT_EQ(LeesOptie(o, {QString::fromUtf8(g.categorie), QString::fromUtf8(g.label),
                                QString::fromUtf8(g.waarde)}),
                  g.gelezen);
        EXPECT_TRUE(g.klopt(o));
    }
}

// TeBewarenOpties(loaded, screen, year) puts the Algemeen/Werkjaar row first, then one row for
// each field whose screen value differs from the loaded one. An unchanged record therefore yields
// only the year row. Each case changes one field on a copy and expects exactly that row. Meanwhile
// allesAnders gathers every change, so the last call checks that the rows come out in the record's
// field order, which is also the order of gevallen.
TEST(OptieRegels, StoresTheWorkingYearAndEachChangedOptionOnly) {
    const TOptieRij werkjaar{"Algemeen", "Werkjaar", "2009"};
    const TOptiesRecord record = StandaardOpties();
    EXPECT_EQ(TeBewarenOpties(record, record, 2009), std::vector<TOptieRij>{werkjaar});

    const struct {
        std::function<void(TOptiesRecord&)> wijzig;
        TOptieRij rij;
    } gevallen[] = {
        {[](auto& o) { o.LengteTaakcyclus = 3; }, {"Algemeen", "Lengte Taakcyclus", "3"}},
        {[](auto& o) { o.Toondata = true; }, {"Roosteren", "Toondata", "1"}},
        {[](auto& o) { o.ToonDataRoostercyclusnummer = 8; },
         {"Roosteren", "Toon data roostercyclusnummer", "8"}},
        {[](auto& o) { o.ZatZondagMeeroosteren = 0; },
         {"Roosteren", "ZatZondag Meeroosteren", "0"}},
        {[](auto& o) { o.InvullenAutoupdate = 2; }, {"Roosteren", "Invullen Autoupdate", "2"}},
        {[](auto& o) { o.DefaultBegintijdBool = true; },
         {"Roosteren", "DefaultBegintijdBool", "1"}},
        {[](auto& o) { o.DefaultBegintijd = Tijd(8, 30); },
         {"Roosteren", "Default Begintijd", "08:30"}},
        {[](auto& o) { o.DefaultBoekingFlexuren = 1; },
         {"Roosteren", "Default BoekingFlexuren", "1"}},
        {[](auto& o) { o.DefaultFeestdagen = 8135 | 0x20; },
         {"Feestdagen", "Default Feestdagen", "8167"}},
        {[](auto& o) { o.BoekVerlofBijZiekteTerug = true; },
         {"Ziekte en zwangerschapsdagen", "BoekVerlofBijZiekteTerug", "1"}},
        {[](auto& o) { o.BoekATVBijZiekteTerug = true; },
         {"Ziekte en zwangerschapsdagen", "BoekATVBijZiekteTerug", "1"}},
        {[](auto& o) { o.BoekVerlofBijZwangerschapTerug = true; },
         {"Ziekte en zwangerschapsdagen", "BoekVerlofBijZwangerschapTerug", "1"}},
        {[](auto& o) { o.BoekATVBijZwangerschapTerug = true; },
         {"Ziekte en zwangerschapsdagen", "BoekATVBijZwangerschapTerug", "1"}},
        {[](auto& o) { o.SorteerVolgorde = 4; }, {"Algemeen", "SorteerVolgorde", "4"}},
    };
    std::vector<TOptieRij> alle{werkjaar};
    TOptiesRecord allesAnders = record;
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.rij.Label.toStdString());
        TOptiesRecord scherm = record;
        g.wijzig(scherm);
        EXPECT_EQ(TeBewarenOpties(record, scherm, 2009), (std::vector<TOptieRij>{werkjaar, g.rij}));
        g.wijzig(allesAnders);
        alle.push_back(g.rij);
    }
    // Everything changed: the rows in the order of the record.
    EXPECT_EQ(TeBewarenOpties(record, allesAnders, 2009), alle);
}

// 0x4000 is a bit that no holiday box covers, and seconds are not stored, so neither counts as a
// change. With only that bit cleared on screen, the working-year row is all that is produced. Once
// the minute itself differs (8:30 to 8:31:20), the time row follows the 2010 row, written as
// "08:31" without seconds.
TEST(OptieRegels, HolidayBitsBeyondTheBoxesAndSecondsBeyondTheMinuteAreNoChange) {
    TOptiesRecord record = StandaardOpties();
    record.DefaultFeestdagen = 0x1FC7 | 0x4000;
    record.DefaultBegintijd = Tijd(8, 30);
    TOptiesRecord scherm = record;
    scherm.DefaultFeestdagen = 0x1FC7;
    EXPECT_EQ(TeBewarenOpties(record, scherm, 2010).size(), 1u);

    // A time that differs is stored in hours and minutes.
    scherm.DefaultBegintijd = Tijd(8, 31, 20);
    const auto rijen = TeBewarenOpties(record, scherm, 2010);
    ASSERT_EQ(rijen.size(), 2u);
    EXPECT_EQ(rijen[0].Waarde, QStringLiteral("2010"));
    EXPECT_EQ(rijen[1].Waarde, QStringLiteral("08:31"));
}

} // namespace

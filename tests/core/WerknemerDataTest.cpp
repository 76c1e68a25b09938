/*
 * Exercises the routines that read an employee's appointment and arrangement (Cao) rows for one
 * year into 1-based tables and combine them into work periods. Each test fills a TWerknemerJaar
 * for 2008 from plain row structs and calls LeesAanstellingen, LaadJaarAanstellingen, LeesCaoLijst
 * or BouwWerkperioden. It then checks the stored records and the messages captured by the dialogen
 * recorder of the KernTest fixture. The appointment and arrangement tables keep six entries. Rows
 * beyond that are still counted but refused with an error message. Weekly hours in the rows become
 * whole minutes in the records.
 */
#include "core/berekening/WerknemerData.h"

#include "KernTest.h"

#include <memory>
#include <vector>

namespace {

using kerntest::D;

class WerknemerData : public kerntest::KernTest {
protected:
    // Builds a row from begin and end day numbers, weekly hours and flex hours. It always uses a
    // roster length of 2.0 and the timestamp 39000.0, which the work-period cases expect back
    // unchanged.
    static TAanstellingRij Aanstelling(double begin, double eind, double uren = 36.0,
                                       double flex = 0.0) {
        return {begin, eind, uren, flex, 2.0, 39000.0};
    }

    // Returns the texts of every dialog raised since the fixture started or since the last
    // dialogen.clear(), in the order they were shown.
    QStringList Meldingen() const { return dialogen.texts(); }

    // gtest builds a new fixture for each test, so every test starts from an empty year 2008. The
    // work-period test clears the year itself between its cases.
    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2008);
};

// Traces the conversion. The begin date loses its half-day fraction. 36.5 hours become 36.5 * 60 =
// 2190 minutes and 32.8 flex hours become 1968. Roster 3.0 becomes 3, and the row's position
// becomes Volgnummer 1.
TEST_F(WerknemerData, ReadsAppointmentsAsWholeMinutes) {
    const std::vector<TAanstellingRij> rijen = {
        {D(2008, 1, 1) + 0.5, D(2008, 6, 30), 36.5, 32.8, 3.0, 39000.25}};
    EXPECT_EQ(LeesAanstellingen(*jaar, rijen), 1);
    const TAanstellingRecord& a = jaar->AanstellingTabel[1];
    EXPECT_EQ(a.Begindatum, D(2008, 1, 1));
    EXPECT_EQ(a.Contractminuten, 2190);
    EXPECT_EQ(a.Flexminuten, 1968);
    EXPECT_EQ(a.Roosterduur, 3);
    EXPECT_EQ(a.Volgnummer, 1);
    EXPECT_EQ(a.Tijdstempel, 39000.25);
    EXPECT_TRUE(Meldingen().isEmpty());
}

// Reads rows for 2001 to 2007. All seven are counted, but only the first six are kept, so entry 6
// is the 2006 row and entry 7 does not exist.
TEST_F(WerknemerData, SevenAppointmentsAreCountedButOnlySixStored) {
    std::vector<TAanstellingRij> rijen;
    for (int i = 0; i < 7; ++i) {
        rijen.push_back(Aanstelling(D(2001 + i, 1, 1), D(2001 + i, 12, 31)));
    }
    EXPECT_EQ(LeesAanstellingen(*jaar, rijen), 7);
    EXPECT_EQ(jaar->AantalAanstellingen, 7);
    EXPECT_EQ(jaar->AanstellingTabel[6].Begindatum, D(2006, 1, 1));
    EXPECT_EQ(Meldingen(),
              QStringList{QStringLiteral(
                  "Meer dan 6 aanstellingen. Verwijder aub eerst ongeldige aanstellingen.")});
    EXPECT_EQ(dialogen.shown().front().kind, sys::MessageKind::Error);
    // The table checks its bounds, so index 7 throws instead of reading past the six entries.
    EXPECT_THROW(jaar->AanstellingTabel[7], std::out_of_range);
}

// A row ending before 2008 is dropped. A row whose end equals its begin counts as open-ended and
// is extended to 31 December. Volgnummer keeps the row's place in the input (3), not its place in
// the year table (2).
TEST_F(WerknemerData, AppointmentsOfTheYearAreClippedToIt) {
    const std::vector<TAanstellingRij> rijen = {
        Aanstelling(D(2006, 1, 1), D(2007, 12, 31)), // before the year
        Aanstelling(D(2008, 1, 1), D(2008, 3, 31)),
        Aanstelling(D(2008, 4, 1), D(2008, 4, 1)), // open-ended
    };
    EXPECT_EQ(LaadJaarAanstellingen(*jaar, 2008, rijen), 2);
    EXPECT_EQ(jaar->JaarAanstellingTabel[1].Einddatum, D(2008, 3, 31));
    EXPECT_EQ(jaar->JaarAanstellingTabel[2].Begindatum, D(2008, 4, 1));
    EXPECT_EQ(jaar->JaarAanstellingTabel[2].Einddatum, D(2008, 12, 31));
    EXPECT_EQ(jaar->JaarAanstellingTabel[2].Volgnummer, 3);

    // A lookup returns the 1-based index of the year appointment that holds the date, or 0. A date
    // with a time part on the last day gives 0, and so does a date past the year.
    const std::pair<double, int> cases[] = {{D(2008, 3, 31), 1},
                                            {D(2008, 3, 31) + 0.5, 0}, // a time on the last day
                                            {D(2008, 4, 1), 2},
                                            {D(2009, 1, 1), 0}};
    for (const auto& [datum, index] : cases) {
        EXPECT_EQ(JaarAanstellingVanDatum(*jaar, datum), index) << datum;
    }
    // The lookup searches only the first AantalJaarAanstellingen entries. With the count zeroed it
    // finds nothing, although the records are still stored.
    jaar->AantalJaarAanstellingen = 0;
    EXPECT_EQ(JaarAanstellingVanDatum(*jaar, D(2008, 3, 1)), 0);
}

TEST_F(WerknemerData, ArrangementsOutsideTheYearAreLeftOut) {
    const std::vector<TCaoLijstRij> rijen = {{1, D(2007, 1, 1), D(2007, 12, 31), "Oud"},
                                             {2, D(2008, 1, 1), D(2008, 12, 31), "Nieuw"}};
    TCaoLijstTabel tabel;
    // Starts at -1 to show that LeesCaoLijst sets the count rather than adding to it.
    std::int32_t aantal = -1;
    LeesCaoLijst(*jaar, rijen, tabel, aantal);
    EXPECT_EQ(aantal, 1);
    EXPECT_EQ(tabel[1].CaoNummer, 2);
    EXPECT_EQ(tabel[1].CaoNaam, u"Nieuw");
}

// Reads seven arrangements within 2008, each with a 200-character name. The count stops at six,
// and the seventh is left out with a message naming the year. Stored names are cut to 128
// characters.
TEST_F(WerknemerData, ASeventhArrangementIsToldAndLeftOut) {
    std::vector<TCaoLijstRij> rijen;
    for (int i = 1; i <= 7; ++i) {
        rijen.push_back({i, D(2008, i, 1), D(2008, i, 28), QString(200, u'x')});
    }
    TCaoLijstTabel tabel;
    std::int32_t aantal = 0;
    LeesCaoLijst(*jaar, rijen, tabel, aantal);
    EXPECT_EQ(aantal, 6);
    EXPECT_EQ(tabel[6].CaoNummer, 6);
    EXPECT_EQ(tabel[6].CaoNaam.size(), 128);
    EXPECT_EQ(Meldingen(), QStringList{QStringLiteral(
                               "Meer dan 6 Cao's in 2008. Verwijder aub eerst ongeldige Cao's.")});
}

// Describes one scenario for BouwWerkperioden: its input rows, the periods expected from index 1
// on, and the single message expected, or an empty text for none.
struct WerkperiodeCase {
    const char* naam;
    std::vector<TAanstellingRij> aanstellingen;
    std::vector<TCaoLijstRij> caos;
    std::vector<TWerkperiode> verwacht; // begin, end, contract minutes, arrangement
    QString melding;
};

TEST_F(WerknemerData, BuildsTheWorkPeriodsOfTheYear) {
    // Defines one arrangement covering the whole year, plus a pair that hands over from number 1
    // to number 2 on 1 July.
    const TCaoLijstRij heelJaar{1, D(2000, 1, 1), D(2030, 12, 31), "Algemeen"};
    const TCaoLijstRij totJuli{1, D(2000, 1, 1), D(2008, 6, 30), "Oud"};
    const TCaoLijstRij vanJuli{2, D(2008, 7, 1), D(2030, 12, 31), "Nieuw"};
    const auto periode = [](double b, double e, double minuten, int cao, const char* naam) {
        TWerkperiode p;
        p.Begin = b;
        p.Eind = e;
        p.Contractminuten = minuten;
        p.CaoNummer = cao;
        p.CaoNaam = QString::fromUtf8(naam);
        p.Tijdstempel = 39000.0;
        return p;
    };
    // Minutes are hours times 60: 36 gives 2160, 32.8 gives 1968 and 20 gives 1200. A period is
    // cut where its arrangement changes. No periods are built when a day of an appointment has no
    // arrangement, when there are no appointments, or when two appointments share 30 June.
    // Instead, one message names the employee and the date or period.
    const std::vector<WerkperiodeCase> cases = {
        {"one open-ended appointment from an earlier year",
         {Aanstelling(D(2005, 5, 1), D(2005, 5, 1))},
         {heelJaar},
         {periode(D(2008, 1, 1), D(2008, 12, 31), 2160, 1, "Algemeen")},
         {}},
        {"split at 30 June / 1 July",
         {Aanstelling(D(2008, 1, 1), D(2008, 12, 31), 32.8)},
         {totJuli, vanJuli},
         {periode(D(2008, 1, 1), D(2008, 6, 30), 1968, 1, "Oud"),
          periode(D(2008, 7, 1), D(2008, 12, 31), 1968, 2, "Nieuw")},
         {}},
        {"two appointments, one before the year",
         {Aanstelling(D(2006, 1, 1), D(2007, 12, 31)),
          Aanstelling(D(2008, 2, 1), D(2008, 9, 30), 20)},
         {heelJaar},
         {periode(D(2008, 2, 1), D(2008, 9, 30), 1200, 1, "Algemeen")},
         {}},
        {"no arrangement on the first day",
         {Aanstelling(D(2008, 3, 1), D(2008, 12, 31))},
         {{1, D(2008, 4, 1), D(2008, 12, 31), "Laat"}},
         {},
         QStringLiteral("Verlofberekening Jan Jansen niet mogelijk.\nGeen Cao gevonden bij datum "
                        "1-3-2008.")},
        {"no arrangement after the last one ends",
         {Aanstelling(D(2008, 1, 1), D(2008, 12, 31))},
         {totJuli},
         {},
         QStringLiteral("Verlofberekening Jan Jansen niet mogelijk.\nGeen Cao gevonden bij datum "
                        "1-7-2008.")},
        {"no appointments",
         {},
         {heelJaar},
         {},
         QStringLiteral("Aanstellingsgegevens: Er zijn bij Jan Jansen geen geldige werkperioden "
                        "in 2008 gevonden.")},
        {"overlapping appointments",
         {Aanstelling(D(2008, 1, 1), D(2008, 6, 30)), Aanstelling(D(2008, 6, 30), D(2008, 12, 31))},
         {heelJaar},
         {},
         QStringLiteral("Aanstellingsgegevens: Werkperiode 2 van Jan Jansen is niet correct of "
                        "overlapt vorige werkperioden.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naam);
        // All cases share one fixture, so the dialogs and the period table are emptied before each
        // case.
        dialogen.clear();
        jaar->Werkperioden.Wis();
        const std::int32_t aantal = BouwWerkperioden(
            *jaar, jaar->Werkperioden, QStringLiteral("Jan Jansen"), c.aanstellingen, c.caos);
        EXPECT_EQ(aantal, static_cast<std::int32_t>(c.verwacht.size()));
        for (std::size_t i = 0; i < c.verwacht.size(); ++i) {
            // Periods are stored from index 1, so expectation i is compared with entry i + 1.
            const TWerkperiode& p = jaar->Werkperioden[static_cast<int>(i) + 1];
            const TWerkperiode& v = c.verwacht[i];
            EXPECT_EQ(p.Begin, v.Begin) << i;
            EXPECT_EQ(p.Eind, v.Eind) << i;
            EXPECT_EQ(p.Contractminuten, v.Contractminuten) << i;
            EXPECT_EQ(p.CaoNummer, v.CaoNummer) << i;
            EXPECT_EQ(p.CaoNaam, v.CaoNaam) << i;
            EXPECT_EQ(p.Tijdstempel, v.Tijdstempel) << i;
        }
        EXPECT_EQ(Meldingen(), c.melding.isEmpty() ? QStringList{} : QStringList{c.melding});
    }
}

// AanstellingenOpVolgorde is expected to fail when an appointment begins before an earlier one has
// ended, and to leave the offending index in its out parameter. Row 2 has only flex minutes and
// still passes. Row 4 begins on 1 March, before row 2 ends, so index becomes 4.
TEST_F(WerknemerData, AppointmentsMustFollowEachOther) {
    TAanstellingTabel tabel;
    tabel[1] = {D(2008, 1, 1), D(2008, 3, 31), 2160, 0, 1, 1, 0};
    tabel[2] = {D(2008, 4, 1), D(2008, 6, 30), 0, 120, 1, 2, 0};
    tabel[3] = {D(2008, 5, 1), D(2008, 5, 1), 0, 0, 1, 3, 0}; // empty: not checked
    int index = 0;
    EXPECT_TRUE(AanstellingenOpVolgorde(tabel, index));
    tabel[4] = {D(2008, 3, 1), D(2008, 12, 31), 1000, 0, 1, 4, 0};
    EXPECT_FALSE(AanstellingenOpVolgorde(tabel, index));
    EXPECT_EQ(index, 4);
}

} // namespace

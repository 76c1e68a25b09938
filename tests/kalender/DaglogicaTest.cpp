/*
 * Tests the day editor logic. It covers reading and writing time texts, reading the day grid
 * (TDagInvoer) into a TDagRecord with its flag bits, the ordered validation of a day with its
 * messages, working out begin, end or duration per entry mode, keeping the cursor on editable
 * cells, and checking a week's roster against contract hours. Records hold times as fractions of a
 * day (see U), and grid cells hold "HH:MM" texts. Invoer builds a grid with every row at 00:00 and
 * works out each given row's duration, so duration rules pass unless a case states its own
 * duration. The Dagrooster fixture builds a TWerknemerJaar for 2007 with one appointment.
 */
#include "core/kalender/Daglogica.h"
#include "core/gegevens/OptiesRecord.h"

#include "core/basis/Datumfuncties.h"
#include "core/dagen/Werkjaar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Time of day as a fraction of a day, the form the records and TijdTekst use: U(8, 30) is 510 /
// 1440 ≈ 0.354.
double U(int uur, int minuut = 0) {
    return (uur * 60 + minuut) / 1440.0;
}

// A table of times: every row 00:00, then the rows given with their durations worked out.
struct TRijTijd {
    int rij;
    const char* begin;
    const char* eind;
    const char* duur = nullptr; // worked out from begin and end when not given
};

TDagInvoer Invoer(std::initializer_list<TRijTijd> rijen) {
    TDagInvoer invoer;
    // Every grid row first gets 00:00 in each column from kolBegin through kolDuur, so rows not
    // listed hold zero times rather than empty texts.
    for (const TDaggridRij& r : Daggridrijen()) {
        for (int k = kolBegin; k <= kolDuur; ++k) {
            invoer.Cel(k, r.Rij) = QStringLiteral("00:00");
        }
    }
    for (const TRijTijd& t : rijen) {
        invoer.Cel(kolBegin, t.rij) = QString::fromUtf8(t.begin);
        invoer.Cel(kolEind, t.rij) = QString::fromUtf8(t.eind);
        if (t.duur != nullptr) {
            invoer.Cel(kolDuur, t.rij) = QString::fromUtf8(t.duur);
        } else {
            // Dereferences the parsed value, so a row given without its duur must have begin and
            // end texts that TijdtekstMinuten accepts.
            const int b = *TijdtekstMinuten(invoer.Cel(kolBegin, t.rij));
            const int e = *TijdtekstMinuten(invoer.Cel(kolEind, t.rij));
            // The duration is clamped at zero: 08:00 to 16:30 gives 510 minutes, shown as 08:30,
            // while 10:00 to 09:00 gives 00:00.
            invoer.Cel(kolDuur, t.rij) = MinutenTijdTekst(e > b ? e - b : 0);
        }
    }
    return invoer;
}

TEST(TijdtekstMinuten, ReadsHoursAndMinutesAndRefusesWhatIsNoTime) {
    struct Geval {
        const char* tekst;
        std::optional<int> minuten;
    };
    // Hours take one or two digits and may have leading space, and minutes take exactly two. Hours
    // past 23, minutes past 59, signs, and texts without a colon are refused.
    const Geval gevallen[] = {
        {"08:30", 510},
        {"8:05", 485},
        {" 7:00", 420},
        {"23:59", 1439},
        {"00:00", 0},
        {"12:3", std::nullopt}, // no time as written: 12:03 or 12:30?
        {"7:5", std::nullopt},
        {"24:00", std::nullopt},
        {"12:60", std::nullopt},
        {":", std::nullopt},
        {"", std::nullopt},
        {"ab:cd", std::nullopt},
        {"1230", std::nullopt},
        {"-1:00", std::nullopt},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(TijdtekstMinuten(QString::fromUtf8(g.tekst)), g.minuten) << g.tekst;
    }
}

TEST(TijdTekst, ShowsTheTimeOfDay) {
    // TijdTekst drops whole days, so 1 + 08:00 shows 08:00, and it shows minus one hour as 01:00.
    // MinutenTijdTekst wraps 25 hours to 01:00.
    EXPECT_EQ(TijdTekst(0.0), QStringLiteral("00:00"));
    EXPECT_EQ(TijdTekst(U(8, 30)), QStringLiteral("08:30"));
    EXPECT_EQ(TijdTekst(U(23, 59)), QStringLiteral("23:59"));
    EXPECT_EQ(TijdTekst(1 + U(8)), QStringLiteral("08:00"));
    EXPECT_EQ(TijdTekst(U(12) - U(13)), QStringLiteral("01:00"));
    EXPECT_EQ(MinutenTijdTekst(25 * 60), QStringLiteral("01:00"));
    // One rounding rule for every time text: to the nearest minute, whichever side the
    // binary fraction falls.
    const double bijna9 = U(9) - 20.0 / 86400;
    // bijna9 is 20 seconds before 09:00, so all three formatters round it up to 09:00 instead of
    // showing 08:59.
    EXPECT_EQ(TijdTekst(bijna9), QStringLiteral("09:00"));
    EXPECT_EQ(RoostertijdTekst(bijna9), QStringLiteral("09:00"));
    EXPECT_EQ(OptieTijdTekst(bijna9), QStringLiteral("09:00"));
    // Forty seconds past 23:59 rounds to 24:00, which is shown as 00:00.
    EXPECT_EQ(TijdTekst(U(23, 59) + 40.0 / 86400), QStringLiteral("00:00"));
    // Unlike TijdTekst, RoostertijdTekst wraps a negative time back into the day, so minus one
    // hour is 23:00.
    EXPECT_EQ(RoostertijdTekst(-U(1)), QStringLiteral("23:00"));
}

TEST(LeesDagGrid, ReadsTheTableIntoTheRecord) {
    // Flag masks of day kinds built with Vlag, so that cases can compare whole flag words.
    constexpr std::uint32_t W = Vlag(tsWerk);
    constexpr std::uint32_t FE = Vlag(tsFeestdag);
    constexpr std::uint32_t WE = Vlag(tsWeekend);
    struct Geval {
        const char* naam;
        TDagInvoer invoer;
        std::uint32_t vlaggenVoor;
        std::uint32_t vlaggen;
        std::function<void(const TDagRecord&)> controle;
    };
    // Takes the grid by value, ticks boxes on the copy through zet and returns the copy, so each
    // case fits in one expression.
    const auto metVakjes = [](TDagInvoer invoer, const std::function<void(TDagInvoer&)>& zet) {
        zet(invoer);
        return invoer;
    };
    // Each case gives the flags before reading and those expected after. Reading sets a kind's bit
    // from its times or its box and clears the bits of whole-day kinds whose box is unticked. On a
    // holiday without the work box, work keeps its times but loses its bit.
    const std::vector<Geval> gevallen = {
        {"work", Invoer({{rijWerk, "08:00", "16:30"}}), 0, W,
         [](const TDagRecord& d) {
             EXPECT_EQ(d.Werk.Eind, U(16, 30));
         }},
        {"a holiday keeps the rostered work as times only",
         metVakjes(Invoer({{rijWerk, "08:00", "16:30"}}), [](TDagInvoer& i) { i.Feestdag = true; }),
         W, FE,
         [](const TDagRecord& d) {
             EXPECT_EQ(d.Werk.Begin, U(8));
             EXPECT_EQ(d.Werk.Eind, U(16, 30));
         }},
        {"a holiday with its work box ticked counts the work",
         metVakjes(Invoer({{rijWerk, "08:00", "16:30"}}),
                   [](TDagInvoer& i) {
                       i.Feestdag = true;
                       i.Werkdag = true;
                   }),
         0,
         FE | W,
         {}},
        {"flex on a holiday without its box",
         metVakjes(Invoer({{rijFlex, "17:00", "18:00"}}), [](TDagInvoer& i) { i.Feestdag = true; }),
         0, FE,
         [](const TDagRecord& d) {
             EXPECT_EQ(d.Flex.Begin, U(17));
         }},
        {"a sick day without hours",
         metVakjes(Invoer({}), [](TDagInvoer& i) { i.Ziektedag = true; }), WE, WE | Vlag(tsZiekte),
         [](const TDagRecord& d) {
             EXPECT_EQ(d.Ziekte.Begin, 0.0);
             EXPECT_EQ(d.Ziekte.Eind, 0.0);
         }},
        {"a whole collective ATV day stays",
         metVakjes(Invoer({}), [](TDagInvoer& i) { i.CollAtv = true; }),
         Vlag(tsCollectieveATV),
         Vlag(tsCollectieveATV),
         {}},
        {"collective ATV with times replaces ATV",
         metVakjes(Invoer({{rijATV, "08:00", "12:00"}}), [](TDagInvoer& i) { i.CollAtv = true; }),
         Vlag(tsATV), Vlag(tsCollectieveATV),
         [](const TDagRecord& d) {
             EXPECT_EQ(d.ATV.Eind, U(12));
         }},
        {"ATV times without the collective box",
         Invoer({{rijATV, "08:00", "12:00"}}),
         0,
         Vlag(tsATV),
         {}},
        {"a whole day of pregnancy leave stays",
         metVakjes(Invoer({}), [](TDagInvoer& i) { i.Bevalling = true; }),
         Vlag(tsBevallingsverlof),
         Vlag(tsBevallingsverlof),
         {}},
        {"a whole day of parental leave stays",
         metVakjes(Invoer({}), [](TDagInvoer& i) { i.Ouderschap = true; }),
         Vlag(tsOuderschapsverlof),
         Vlag(tsOuderschapsverlof),
         {}},
        {"unticked whole days go",
         Invoer({}),
         Vlag(tsBevallingsverlof) | Vlag(tsOuderschapsverlof) | Vlag(tsCollectieveATV),
         0,
         {}},
        {"an end before the begin books nothing", Invoer({{rijVerlof, "10:00", "09:00", "00:00"}}),
         Vlag(tsVerlof), 0,
         [](const TDagRecord& d) {
             EXPECT_EQ(d.Verlof.Begin, 0.0);
         }},
        {"the second break has its own bit",
         Invoer({{rijOnderbreking2, "12:00", "12:30"}}),
         0,
         Vlag(tsWerkonderbreking2),
         {}},
    };
    for (const Geval& g : gevallen) {
        TDagRecord dag;
        dag.Vlaggen = g.vlaggenVoor;
        // Timestamps preset on two rows must survive, which shows that reading the grid writes
        // begins, ends and flags but never a row's Tijdstempel.
        dag.Werk.Tijdstempel = 3;
        dag.Ziekte.Tijdstempel = 4;
        QString fout;
        // Every case is a valid grid, so reading must succeed.
        ASSERT_TRUE(LeesDagGrid(g.invoer, dag, fout)) << g.naam;
        EXPECT_EQ(dag.Vlaggen, g.vlaggen) << g.naam;
        EXPECT_EQ(dag.Werk.Tijdstempel, 3) << g.naam;
        EXPECT_EQ(dag.Ziekte.Tijdstempel, 4) << g.naam;
        if (g.controle) {
            g.controle(dag);
        }
    }
}

TEST(LeesDagGrid, ATextThatIsNoTimeIsToldAndChangesNothing) {
    // The leave row is valid and only the work row's end, 25:00, is no time, yet the whole read is
    // refused.
    TDagInvoer invoer = Invoer({{rijVerlof, "08:00", "12:00"}});
    invoer.Cel(kolEind, rijWerk) = QStringLiteral("25:00");
    TDagRecord dag;
    dag.Vlaggen = Vlag(tsZiekte);
    const TDagRecord voor = dag;
    QString fout;
    EXPECT_FALSE(LeesDagGrid(invoer, dag, fout));
    EXPECT_EQ(fout, QStringLiteral("Onjuiste tijd \"25:00\" als eindtijd van Contracturen"));
    // The record still equals its earlier copy: nothing is written, not even the valid leave row
    // or the flags.
    EXPECT_EQ(dag, voor);

    invoer = Invoer({});
    invoer.Cel(kolDuur, rijOverwerk) = QStringLiteral(":");
    // ControleerDaggegevens reports a text that is no time with a message of the same form, naming
    // the column and the row.
    EXPECT_FALSE(ControleerDaggegevens(invoer, dag, fout));
    EXPECT_EQ(fout, QStringLiteral("Onjuiste tijd \":\" als duur van Overwerk"));
}

struct TControle {
    const char* naam;
    TDagInvoer invoer;
    const char* melding; // empty: the day is valid
};

// Cases for ControleerDaggegevens. Rows without their own duration get the one Invoer works out,
// so only the rule under test can fail.
std::vector<TControle> Controles() {
    const TRijTijd werk{rijWerk, "08:00", "17:00"};
    const TRijTijd verlof{rijVerlof, "08:00", "12:00"};
    const TRijTijd atv{rijATV, "08:00", "12:00"};
    const TRijTijd bijzonder{rijBijzonderVerlof, "08:00", "12:00"};
    // A holiday with its work box ticked and leave placed inside the work, so that no placement
    // rule is broken and only the holiday rule can fire.
    TDagInvoer feestdag = Invoer({werk, verlof});
    feestdag.Feestdag = true;
    feestdag.Werkdag = true;
    TDagInvoer ziekZonderUren = Invoer({});
    ziekZonderUren.Ziektedag = true;
    // The first rule broken gives the message. Duration rules come before placement rules, and in
    // the work case 08:00 to 17:00 is nine hours, so a stated duration of 08:00 is refused.
    return {
        {"work only", Invoer({werk}), ""},
        {"an empty day", Invoer({}), ""},
        // The duration rules, in their order.
        {"work", Invoer({{rijWerk, "08:00", "17:00", "08:00"}}), "Onjuiste werkduur"},
        {"flex", Invoer({werk, {rijFlex, "17:00", "18:00", "02:00"}}), "Onjuiste duur flexuren"},
        {"break", Invoer({werk, {rijOnderbreking, "12:00", "12:30", "00:00"}}),
         "Onjuiste duur van werkonderbreking"},
        {"second break", Invoer({werk, {rijOnderbreking2, "12:00", "12:30", "00:45"}}),
         "Onjuiste duur van 2de werkonderbreking"},
        {"overtime", Invoer({werk, {rijOverwerk, "17:00", "18:00", "00:59"}}),
         "Onjuiste duur van overwerk"},
        {"leave", Invoer({werk, {rijVerlof, "08:00", "12:00", "03:00"}}),
         "Onjuiste duur van verlof"},
        {"ATV", Invoer({werk, {rijATV, "08:00", "12:00", "03:00"}}), "Onjuiste duur van ATV"},
        {"special leave", Invoer({werk, {rijBijzonderVerlof, "08:00", "12:00", "03:00"}}),
         "Onjuiste duur van bijzonder verlof"},
        {"sickness", Invoer({werk, {rijZiekte, "08:00", "12:00", "03:00"}}),
         "Onjuiste duur van ziektetijden"},
        {"pregnancy leave", Invoer({werk, {rijBevalling, "08:00", "12:00", "03:00"}}),
         "Onjuiste duur van bevallingsverlof"},
        {"parental leave", Invoer({werk, {rijOuderschap, "08:00", "12:00", "03:00"}}),
         "Onjuiste duur van ouderschapverlof"},
        {"a duration for a row whose end is not after its begin",
         Invoer({werk, {rijVerlof, "12:00", "12:00", "01:00"}}), "Onjuiste duur van verlof"},
        {"durations are checked before placement",
         Invoer({{rijVerlof, "18:00", "19:00"}, {rijWerk, "08:00", "17:00", "01:00"}}),
         "Onjuiste werkduur"},
        // Placement.
        {"flex after work", Invoer({werk, {rijFlex, "17:00", "18:00"}}), ""},
        {"flex before work", Invoer({werk, {rijFlex, "07:00", "08:00"}}), ""},
        {"flex apart from work", Invoer({werk, {rijFlex, "18:00", "19:00"}}),
         "Flexuren sluiten niet aan op werktijden"},
        {"break inside work", Invoer({werk, {rijOnderbreking, "12:00", "12:30"}}), ""},
        {"break after work", Invoer({werk, {rijOnderbreking, "17:00", "17:30"}}),
         "Werkonderbreking valt niet binnen werktijden"},
        {"break in the flex after work",
         Invoer({werk, {rijFlex, "17:00", "18:00"}, {rijOnderbreking, "17:00", "17:30"}}), ""},
        {"second break after work", Invoer({werk, {rijOnderbreking2, "17:00", "17:30"}}),
         "2de Werkonderbreking valt niet binnen werktijden"},
        {"breaks overlap",
         Invoer({werk, {rijOnderbreking, "12:00", "12:30"}, {rijOnderbreking2, "12:15", "12:45"}}),
         "Werkonderbrekingen overlappen elkaar"},
        {"breaks touch",
         Invoer({werk, {rijOnderbreking, "12:00", "12:30"}, {rijOnderbreking2, "12:30", "13:00"}}),
         ""},
        {"overtime after work", Invoer({werk, {rijOverwerk, "17:00", "19:00"}}), ""},
        {"overtime in work", Invoer({werk, {rijOverwerk, "16:00", "18:00"}}),
         "Overwerk overlapt werktijden"},
        {"leave outside work", Invoer({werk, {rijVerlof, "17:00", "18:00"}}),
         "Verloftijden vallen buiten werktijden"},
        {"leave without work", Invoer({{rijVerlof, "08:00", "12:00"}}),
         "Verloftijden vallen buiten werktijden"},
        {"ATV outside work", Invoer({werk, {rijATV, "16:00", "18:00"}}),
         "ATV-tijden vallen buiten werktijden"},
        {"special leave outside work", Invoer({werk, {rijBijzonderVerlof, "07:00", "09:00"}}),
         "Tijden Bijzonder verlof vallen buiten werktijden"},
        {"sickness outside work", Invoer({werk, {rijZiekte, "17:00", "18:00"}}),
         "Ziekte-uren vallen buiten werktijden"},
        {"pregnancy leave outside work", Invoer({werk, {rijBevalling, "17:00", "18:00"}}),
         "Tijden Bevallingsverlof vallen buiten werktijden"},
        {"parental leave outside work", Invoer({werk, {rijOuderschap, "17:00", "18:00"}}),
         "Verloftijden vallen buiten werktijden"},
        {"leave and ATV side by side", Invoer({werk, verlof, {rijATV, "12:00", "17:00"}}), ""},
        {"ATV in leave", Invoer({werk, verlof, {rijATV, "11:00", "17:00"}}),
         "ATV overlapt verloftijden"},
        {"special leave in leave", Invoer({werk, verlof, {rijBijzonderVerlof, "11:00", "13:00"}}),
         "Bijzonder verlof overlapt verloftijden"},
        {"sickness in leave", Invoer({werk, verlof, {rijZiekte, "11:00", "13:00"}}),
         "Ziekte-uren overlappen verloftijden"},
        {"pregnancy leave in leave", Invoer({werk, verlof, {rijBevalling, "11:00", "13:00"}}),
         "Bevallingsverlof overlapt verloftijden"},
        {"parental leave in leave", Invoer({werk, verlof, {rijOuderschap, "11:00", "13:00"}}),
         "Ouderschapsverlof overlapt verloftijden"},
        {"special leave in ATV", Invoer({werk, atv, {rijBijzonderVerlof, "11:00", "13:00"}}),
         "Bijzonder verlof overlapt ATV-tijden"},
        {"sickness in ATV", Invoer({werk, atv, {rijZiekte, "11:00", "13:00"}}),
         "Ziekte-uren overlappen ATV-tijden"},
        {"pregnancy leave in ATV", Invoer({werk, atv, {rijBevalling, "11:00", "13:00"}}),
         "Bevallingsverlof overlapt ATV-tijden"},
        {"parental leave in ATV", Invoer({werk, atv, {rijOuderschap, "11:00", "13:00"}}),
         "Ouderschapsverlof overlapt ATV-tijden"},
        {"sickness in special leave", Invoer({werk, bijzonder, {rijZiekte, "11:00", "13:00"}}),
         "Ziekte-uren overlappen tijden Bijzonder verlof"},
        {"pregnancy leave in special leave",
         Invoer({werk, bijzonder, {rijBevalling, "11:00", "13:00"}}),
         "Bevallingsverlof overlapt tijden Bijzonder verlof"},
        {"parental leave in special leave",
         Invoer({werk, bijzonder, {rijOuderschap, "11:00", "13:00"}}),
         "Ouderschapsverlof overlapt tijden Bijzonder verlof"},
        {"leave on a holiday", feestdag,
         "Het is niet mogelijk Verlof of ATV te boeken op een feestdag"},
        {"a sick day without hours", ziekZonderUren, ""},
    };
}

TEST(ControleerDaggegevens, AppliesTheRulesInOrderWithTheirMessages) {
    for (const TControle& g : Controles()) {
        TDagRecord dag;
        // Preset to a stale text, which shows that the message is overwritten and emptied on a
        // valid day.
        QString fout = QStringLiteral("old");
        const bool goed = ControleerDaggegevens(g.invoer, dag, fout);
        // A day is valid exactly when the case expects no message.
        EXPECT_EQ(goed, *g.melding == '\0') << g.naam;
        EXPECT_EQ(fout, QString::fromUtf8(g.melding)) << g.naam;
    }
}

TEST(VulTijdenAan, WorksOutTheColumnOfTheEntryMode) {
    TDagInvoer invoer = Invoer({{rijVerlof, "13:00", "00:00", "02:30"}});
    // Entry mode 2 works out the end from the begin and the duration, with filling of empty rows
    // off: 13:00 plus 02:30 is 15:30.
    VulTijdenAan(invoer, {2, false, 0});
    EXPECT_EQ(invoer.Cel(kolEind, rijVerlof), QStringLiteral("15:30"));
    EXPECT_EQ(invoer.Cel(kolDuur, rijVerlof), QStringLiteral("02:30"));

    invoer = Invoer({{rijWerk, "08:00", "12:00", "00:00"}});
    // Entry mode 1 works out the duration from the begin and end, 08:00 to 12:00 giving 04:00, and
    // the end stays as typed.
    VulTijdenAan(invoer, {1, false, 0});
    EXPECT_EQ(invoer.Cel(kolDuur, rijWerk), QStringLiteral("04:00"));
    EXPECT_EQ(invoer.Cel(kolEind, rijWerk), QStringLiteral("12:00"));

    invoer = Invoer({{rijWerk, "08:00", "12:00", "00:00"}});
    const TDagInvoer voor = invoer;
    VulTijdenAan(invoer, {0, false, 0});
    EXPECT_EQ(invoer.Cellen, voor.Cellen) << "mode 0 works nothing out";

    invoer = Invoer({{rijWerk, "08:00", "12:00", "00:00"}});
    invoer.Cel(kolBegin, rijVerlof) = QStringLiteral("2x:00");
    // Filling is on with a default begin of 07:00. The leave row that is no time keeps its text,
    // and the other rows are still worked out.
    VulTijdenAan(invoer, {1, true, U(7)});
    EXPECT_EQ(invoer.Cel(kolBegin, rijVerlof), QStringLiteral("2x:00"))
        << "a row that is no time stays as typed";
    EXPECT_EQ(invoer.Cel(kolDuur, rijWerk), QStringLiteral("04:00"));
}

// An end before the begin stores no time at all (the row counts only when its end is after
// its begin), so the worked-out duration says 00:00 and the day passes the check as stored.
TEST(VulTijdenAan, AnEndBeforeTheBeginShowsTheDurationThatIsStored) {
    for (const char* begin : {"09:30", "08:45", "23:59"}) {
        SCOPED_TRACE(begin);
        TDagInvoer invoer =
            Invoer({{rijWerk, "08:00", "17:00", "09:00"}, {rijOverwerk, begin, "00:00", "00:00"}});
        // Mode 1 works out the duration from what would be stored, and an end before the begin
        // stores nothing.
        VulTijdenAan(invoer, {1, false, 0});
        EXPECT_EQ(invoer.Cel(kolDuur, rijOverwerk), QStringLiteral("00:00"));
        TDagRecord dag;
        QString fout;
        EXPECT_TRUE(ControleerDaggegevens(invoer, dag, fout)) << fout.toStdString();
        // No overtime bit is set, and the stored overtime has no length.
        EXPECT_FALSE(dag.Heeft(tsOverwerk));
        EXPECT_EQ(dag.Overwerk.Eind - dag.Overwerk.Begin, 0.0);
    }
}

TEST(VulTijdenAan, FillsEmptyRowsFromTheDefaultBeginOrTheDaysWork) {
    struct Geval {
        const char* naam;
        TDagInvoer invoer;
        const char* begin; // what an empty row other than flex and overtime gets
        const char* eind;  // what the empty flex or overtime row gets
    };
    const Geval gevallen[] = {
        {"no work or flex", Invoer({}), "08:00", "08:00"},
        {"work only", Invoer({{rijWerk, "09:00", "17:00"}}), "09:00", "17:00"},
        {"flex after work", Invoer({{rijWerk, "08:00", "12:00"}, {rijFlex, "12:00", "14:00"}}),
         "08:00", "14:00"},
        {"flex before work", Invoer({{rijWerk, "10:00", "16:00"}, {rijFlex, "08:00", "10:00"}}),
         "08:00", "16:00"},
        {"flex only", Invoer({{rijFlex, "12:00", "14:00"}}), "12:00", "14:00"},
    };
    for (const Geval& g : gevallen) {
        TDagInvoer invoer = g.invoer;
        // Filling is on. The default begin of 08:00 carries 40000 whole days, which are ignored,
        // so only the time of day counts.
        VulTijdenAan(invoer, {0, true, 40000 + U(8)});
        // Empty rows other than flex and overtime begin and end at the earliest begin of work and
        // flex, or at the default when neither is there. For work from 10:00 to 16:00 with flex
        // from 08:00 to 10:00, that is 08:00.
        for (const int rij : {rijVerlof, rijZiekte, rijOnderbreking2}) {
            EXPECT_EQ(invoer.Cel(kolBegin, rij), QString::fromUtf8(g.begin)) << g.naam << rij;
            EXPECT_EQ(invoer.Cel(kolEind, rij), QString::fromUtf8(g.begin)) << g.naam << rij;
            EXPECT_EQ(invoer.Cel(kolDuur, rij), QStringLiteral("00:00")) << g.naam << rij;
        }
        // The empty overtime row sits at the latest end of work and flex, which is 16:00 in the
        // flex-before-work case.
        EXPECT_EQ(invoer.Cel(kolBegin, rijOverwerk), QString::fromUtf8(g.eind)) << g.naam;
        EXPECT_EQ(invoer.Cel(kolEind, rijOverwerk), QString::fromUtf8(g.eind)) << g.naam;
    }
    TDagInvoer invoer = Invoer({});
    // With filling off, the default begin is not used and empty rows keep 00:00.
    VulTijdenAan(invoer, {0, false, U(8)});
    EXPECT_EQ(invoer.Cel(kolBegin, rijVerlof), QStringLiteral("00:00")) << "switched off";
}

TEST(KiesDagCel, KeepsTheCursorOnEditableCells) {
    struct Geval {
        const char* naam;
        TCelSet kolommen, rijen;
        int kolom, rij;
        bool toegestaan;
        int naarKolom, naarRij;
    };
    // Invulkolommen gives the editable columns of an entry mode: all of them for 0, begin and end
    // for 1, and only the duration for 2.
    const TCelSet alle = Invulkolommen(0);
    const Geval gevallen[] = {
        {"an editable cell", alle, StandaardInvulrijen, 2, 5, true, 2, 5},
        {"the work row", alle, StandaardInvulrijen, 1, 1, false, 1, 2},
        {"duration only", Invulkolommen(2), StandaardInvulrijen, 1, 4, false, 3, 4},
        {"duration only, work row", Invulkolommen(2), StandaardInvulrijen, 1, 1, false, 3, 2},
        {"begin and end, duration asked", Invulkolommen(1), StandaardInvulrijen, 3, 4, false, 1, 5},
        {"leave rows only, below them", alle, CelSet({rijVerlof, rijATV}), 1, 7, false, 1, 5},
        {"leave rows only, above them", alle, CelSet({rijVerlof, rijATV}), 2, 3, false, 2, 5},
        {"read-only", 0, 0, 1, 1, true, 1, 1},
    };
    for (const Geval& g : gevallen) {
        int kolom = g.kolom;
        int rij = g.rij;
        // Returns whether the asked cell may be edited; when it may not, moves kolom and rij onto
        // one that may. That is the duration in the same row, the next row's begin when the
        // duration cannot be edited, or a row inside the allowed rows from above or below. With
        // both sets empty, the cell counts as allowed and stays.
        EXPECT_EQ(KiesDagCel(kolom, rij, g.kolommen, g.rijen), g.toegestaan) << g.naam;
        EXPECT_EQ(kolom, g.naarKolom) << g.naam;
        EXPECT_EQ(rij, g.naarRij) << g.naam;
    }
}

} // namespace

// The day editor's roster check on a one-week roster of the year 2007 (1 January is a Monday),
// against 38 contract hours and 4 flex hours a week.
class Dagrooster : public ::testing::Test {
protected:
    // One appointment for all of 2007 in slot 1. 2280 and 240 minutes are the weekly 38 contract
    // hours and 4 flex hours, and the count of 1 makes the slot used.
    void SetUp() override {
        jaar->JaarAanstellingTabel[1] = {
            DatumVanJMD(2007, 1, 1), DatumVanJMD(2007, 12, 31), 2280, 240, 1, 1, 0};
        jaar->AantalJaarAanstellingen = 1;
    }
    // Work from 08:00 for `minuten` on Monday to Friday of the first week.
    void Werkweek(int minuten) {
        for (std::size_t d = 0; d < 5; ++d) {
            // Work begins at 08:00 (480 / 1440) and ends minuten later, so Werkweek(456) gives 5 ×
            // 07:36 = 38:00, exactly the contract.
            jaar->JaarDagen[d].Werk = {480 / 1440.0, (480 + minuten) / 1440.0, 0.0};
        }
    }

    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2007);
};

TEST_F(Dagrooster, ARosterThatMeetsTheContractPassesWithItsKinds) {
    Werkweek(456);
    // Checks the roster period around day 2, which is 3 January. The period found is days 0 to 6,
    // the first week, and the last argument asks for the closing hint.
    const TDagroostercontrole c = ControleerDagrooster(*jaar, 2, true);
    EXPECT_TRUE(c.Volledig);
    EXPECT_EQ(c.Eerste, 0);
    EXPECT_EQ(c.Laatste, 6);
    EXPECT_EQ(c.Titel, QStringLiteral("Te roosteren"));
    EXPECT_TRUE(c.Tekst.isEmpty());
    // Soorten holds one bit per kind of time in the roster, and only work is rostered here.
    EXPECT_EQ(c.Soorten, 1 << rsWerk);
}

TEST_F(Dagrooster, TooFewHoursAreComparedWithTheContractAndExplained) {
    // 5 × 07:00 = 35:00, three hours short of 38:00.
    Werkweek(420);
    const TDagroostercontrole c = ControleerDagrooster(*jaar, 2, true);
    EXPECT_EQ(c.Titel, QStringLiteral("Fouten in rooster"));
    EXPECT_EQ(c.Meldingen, QStringLiteral("Geroosterde werktijd (35:00 UU:MM) bedraagt 03:00 "
                                          "UU:MM  minder dan totaal contracturen (38:00 "
                                          "UU:MM).\r\n"));
    EXPECT_EQ(c.Tekst, QStringLiteral("Geroosterde werkuren zijn niet correct.\r\nGeroosterde "
                                      "werktijd : 35:00 UU:MM.\r\nBeschikbare contracturen : "
                                      "38:00 UU:MM\r\n+ Beschikbare flexuren : 04:00 UU:MM.\r\n"
                                      "\r\nRooster onjuist. ") +
                           c.Meldingen +
                           QStringLiteral("\r\n\r\nOm de fout te corrigeren kunt u met de "
                                          "pijltjestoetsen ook naar een andere dag gaan.\r\n\r\n"
                                          "Klik op Annuleren om de wijzigingen ongedaan te maken"));
    // A failed check reports no kinds.
    EXPECT_EQ(c.Soorten, 0);
    // Without the hint the text stops after the messages.
    EXPECT_TRUE(ControleerDagrooster(*jaar, 2, false).Tekst.endsWith(c.Meldingen));
}

TEST_F(Dagrooster, MoreThanTheContractIsAnErrorOfTheRosterOnly) {
    Werkweek(480); // 40 hours: within contract plus flex, but more than the contract
    // 5 × 08:00 = 40:00 is within 38:00 + 04:00 = 42:00 but over the contract. Without the hint,
    // the text is only the verdict and the message.
    const TDagroostercontrole c = ControleerDagrooster(*jaar, 2, false);
    EXPECT_EQ(c.Tekst, QStringLiteral("Rooster onjuist. Geroosterde werktijd (40:00 UU:MM) "
                                      "bedraagt 02:00 UU:MM  meer dan totaal contracturen "
                                      "(38:00 UU:MM).\r\n"));
}

TEST_F(Dagrooster, WithoutAWholeRosterPeriodNothingIsChecked) {
    Werkweek(456);
    // First no appointment at all, then one without a roster period. In both cases the check is
    // incomplete and produces no text.
    for (const int aantal : {0, 1}) {
        if (aantal == 1) {
            jaar->JaarAanstellingTabel[1].Roosterduur = 0; // no roster period
        }
        jaar->AantalJaarAanstellingen = aantal;
        const TDagroostercontrole c = ControleerDagrooster(*jaar, 2, true);
        EXPECT_FALSE(c.Volledig) << aantal;
        if (aantal == 0) {
            // With no appointment, the period is only the asked day.
            EXPECT_EQ(c.Eerste, 2);
            EXPECT_EQ(c.Laatste, 2);
        }
        EXPECT_TRUE(c.Titel.isEmpty());
        EXPECT_TRUE(c.Tekst.isEmpty());
    }
}

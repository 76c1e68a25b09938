#include "core/beheer/Jaarovergang.h"

#include "core/basis/Datumfuncties.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/WerknemerJaar.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

double Uur(double uren) {
    return uren / 24.0;
}

class Jaarovergang : public ::testing::Test {
protected:
    static TDagRecord& Dag(TWerknemerJaar& jaar, int maand, int dag) {
        return jaar
            .JaarDagen[static_cast<std::size_t>(DagnummerVanDagMaand(jaar.Werkjaar, maand, dag))];
    }
    static void Boek(TDagRecord& d, TTijdsoort soort, TTijdvak TDagRecord::*vak, double van,
                     double tot) {
        d.Zet(soort);
        (d.*vak).Begin = Uur(van);
        (d.*vak).Eind = Uur(tot);
    }
};

TEST_F(Jaarovergang, JaarTotalenTellenVerlofVoorEnNa1JuliEnBeideATVs) {
    const auto eigen = std::make_unique<TWerknemerJaar>(2026);
    TWerknemerJaar& jaar = *eigen;
    Boek(Dag(jaar, 1, 5), tsVerlof, &TDagRecord::Verlof, 9, 17);   // 8 h
    Boek(Dag(jaar, 6, 30), tsVerlof, &TDagRecord::Verlof, 13, 17); // 4 h, still before 1 July
    Boek(Dag(jaar, 7, 1), tsVerlof, &TDagRecord::Verlof, 9, 12);   // 3 h
    // A break inside the leave is not leave.
    TDagRecord& pauze = Dag(jaar, 12, 31);
    Boek(pauze, tsVerlof, &TDagRecord::Verlof, 9, 17);
    pauze.Onderbreking = {Uur(12), Uur(12.5), 0};
    // ATV and collective ATV share one time: the day counts twice.
    TDagRecord& atv = Dag(jaar, 3, 2);
    Boek(atv, tsATV, &TDagRecord::ATV, 8, 10);
    atv.Zet(tsCollectieveATV);

    TJaarTotalen T;
    JaarTotalen(jaar, T);
    EXPECT_EQ(T.VerlofDagenVoor1Juli, 2);
    EXPECT_EQ(T.VerlofDagen, 4);
    EXPECT_EQ(T.ATVDagen, 2);
    EXPECT_NEAR(T.VerlofVoor1Juli * 24, 12.0, 1e-9);
    EXPECT_NEAR(T.VerlofTotaal * 24, 22.5, 1e-9);
    EXPECT_NEAR(T.ATVTotaal * 24, 4.0, 1e-9);
}

TEST_F(Jaarovergang, ZiektedagenTot1Januari) {
    const struct {
        int vanafMaand, vanafDag; // 0: not sick on 31 December
        std::int32_t vorig;
        std::int32_t verwacht;
    } gevallen[] = {
        {1, 1, 40, 405}, // sick all year: last year's run goes on
        {12, 2, 40, 30}, // a run from 2 December
        {0, 0, 40, 0},   // not sick on the last day
        {12, 31, 0, 1},
    };
    for (const auto& g : gevallen) {
        const auto eigen = std::make_unique<TWerknemerJaar>(2026);
        TWerknemerJaar& jaar = *eigen;
        if (g.vanafMaand != 0) {
            for (int d = DagnummerVanDagMaand(jaar.Werkjaar, g.vanafMaand, g.vanafDag);
                 d <= LaatsteDagnummerWerkjaar(jaar); ++d) {
                jaar.JaarDagen[static_cast<std::size_t>(d)].Zet(tsZiekte);
            }
        }
        EXPECT_EQ(ZiektedagenTot1Jan(jaar, g.vorig), g.verwacht)
            << g.vanafMaand << "-" << g.vanafDag;
    }
}

TEST_F(Jaarovergang, OverdrachtVanVerlof) {
    constexpr double h = 60;
    const std::int32_t S = 100 * 60;
    const std::int32_t TV = 180 * 60;
    const struct {
        double meegenomen, voorJuli, totaal;
        std::int32_t wettelijk, bovenwettelijk;
    } gevallen[] = {
        // 8 h carried, 10 h before and 20 h after 1 July: 8 h of the 10 come from the carried
        // leave, 22 h from this year's; 78 h statutory left, the carried leave charged once.
        {8 * h, 10 * h, 30 * h, 78 * 60, TV - S},
        // Only 5 h before 1 July: the other 3 h carried lapse; 20 h after count.
        {8 * h, 5 * h, 25 * h, 80 * 60, TV - S},
        // More leave than the carried and the statutory leave together: the rest comes off the
        // above-statutory leave, the carried 8 h are not charged again.
        {8 * h, 40 * h, 130 * h, 0, TV - S - 22 * 60},
        // More leave than the statutory right: the rest comes off the above-statutory leave.
        {0, 60 * h, 130 * h, 0, TV - S - 30 * 60},
        // Halves of a minute round to the even neighbour: 600.5 -> 600, 1.5 -> 2.
        {0, 600.5, 602.0, S - 602, TV - S},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(BerekenOverdracht(g.meegenomen, g.voorJuli, g.totaal, S, TV),
                  (TVerlofOverdracht{g.wettelijk, g.bovenwettelijk}))
            << g.meegenomen << " / " << g.voorJuli << " / " << g.totaal;
    }
}

TEST_F(Jaarovergang, MinutenAlsUrenMetTweeDecimalen) {
    EXPECT_DOUBLE_EQ(MinutenNaarUren2(4680), 78.0);
    EXPECT_DOUBLE_EQ(MinutenNaarUren2(4681), 78.02);
    EXPECT_DOUBLE_EQ(MinutenNaarUren2(-125), -2.08);
    EXPECT_DOUBLE_EQ(MinutenNaarUren2(0), 0.0);
}

TEST_F(Jaarovergang, Teksten) {
    EXPECT_EQ(JaarovergangVraag(2026, true),
              QStringLiteral("Jaarovergang van 2026 naar 2027.\nAlle gegevens van 2027 worden "
                             "(opnieuw) geinitialiseerd.\n\nLET OP: Openstaande ziekmeldingen "
                             "worden bijgewerkt tot en met 31-12\n\nRaadpleeg zonodig help. "
                             "Doorgaan?"));
    EXPECT_FALSE(JaarovergangVraag(2026, false).contains(QStringLiteral("LET OP")));
    EXPECT_EQ(JaarovergangGeluktTekst(2027),
              QStringLiteral("Jaarovergang naar 2027\nsuccesvol afgerond."));
}

// Who may run the transition: rights on every employee, the appointments, leave and days to
// read, the leave and the days to change; each missing right is named.
TEST_F(Jaarovergang, RechtenDieDeJaarovergangVraagt) {
    const QString kop = QStringLiteral("U mag de jaarovergang niet uitvoeren.\n");
    const QString bereik = QStringLiteral("Uw toegangsrechten gelden niet voor alle werknemers.");
    const QString verlof = QStringLiteral("Uw rol mag de verlofgegevens niet wijzigen.");
    const QString dagen = QStringLiteral("Uw rol mag de dagenadministratie niet wijzigen.");
    const struct {
        std::int32_t bereik;
        std::uint16_t lees, schrijf;
        QString verwacht;
    } gevallen[] = {
        {2, 31, 31, {}}, // "Databasebeheerder", "Administrateur Aanstellingsgegevens"
        {2, 23, 11, {}}, // "Administrateur Verlofdagen": no sickness, that is not needed
        {2, 31, 15, {}}, // "Administrateur Ziektedagen"
        {3, 31, 15, kop + bereik},
        {0, 31, 31, kop + bereik},
        {2, 23, 0, kop + verlof + u'\n' + dagen}, // "Rapporteur Verlofdagen"
        {2, 31, 2 | 16, kop + dagen},
        {2, 31, 8, kop + verlof},
        {2, 31 - 16, 31, kop + QStringLiteral("Uw rol mag de dagenadministratie niet inzien.")},
        {1, 1, 1,
         kop + bereik +
             QStringLiteral("\nUw rol mag de aanstellingen niet inzien.\nUw rol mag de "
                            "verlofgegevens niet inzien.\nUw rol mag de "
                            "dagenadministratie niet inzien.\n") +
             verlof + u'\n' + dagen},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(JaarovergangOntbrekendeRechten(g.bereik, g.lees, g.schrijf), g.verwacht)
            << g.bereik << " / " << g.lees << " / " << g.schrijf;
    }
}

} // namespace

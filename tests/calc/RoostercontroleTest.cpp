#include "core/rooster/Roostercontrole.h"

#include "CalcTest.h"
#include "core/basis/Datumfuncties.h"

#include <memory>
#include <tuple>
#include <vector>

namespace {

using namespace calctest;

// A scripted year 2007: appointment 1 from 1 January to 28 February with a one-week roster
// of 40 hours, worked Monday to Friday 08:00-16:00; appointment 2 from 1 March on with a
// two-week roster and no days booked.
class Roostercontrole : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        jaar->JaarAanstellingTabel[1] = {D(2007, 1, 1), D(2007, 2, 28), 40 * 60, 0, 1, 1, 0.0};
        jaar->JaarAanstellingTabel[2] = {D(2007, 3, 1), D(2007, 12, 31), 40 * 60, 0, 2, 2, 0.0};
        jaar->AantalJaarAanstellingen = 2;
        for (int d = 0; d < 59; ++d) {
            if (d % 7 < 5) { // 1 January 2007 is a Monday
                Werk(jaar->JaarDagen, d, 8, 16);
            }
        }
        diensten.Tijdstempel = [this] {
            return ++stempels + 1000.0;
        };
        diensten.Keur = [this](double begin, double eind, double stempel) {
            goedgekeurd.emplace_back(begin, eind, stempel);
        };
    }

    TRoostercontroleUitkomst Run(int keuze, int max, bool goedkeuring = true) {
        return ControleerRoostering(*jaar, {keuze, max, goedkeuring, QStringLiteral("Jansen, Jan")},
                                    diensten);
    }

    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2007);
    TRoostercontroleDiensten diensten;
    int stempels = 0;
    std::vector<std::tuple<double, double, double>> goedgekeurd;
};

TEST_F(Roostercontrole, AnAppointmentWithoutErrorsIsListedAndApproved) {
    const auto uit = Run(1, 50);
    QStringList verwacht = {
        QStringLiteral("Controle rooster Jansen, Jan"), QString(),
        QStringLiteral("Controle periode van 01-01-2007 tot en met 28-02-2007")};
    for (int w = 0; w < 8; ++w) {
        verwacht << QStringLiteral("Controle roosterperiode van %1 t/m %2")
                        .arg(KorteDatumTekst(D(2007, 1, 1) + 7 * w),
                             KorteDatumTekst(D(2007, 1, 7) + 7 * w));
    }
    // The walk jumps to the last day of the next cycle, which lies past the appointment.
    verwacht << QStringLiteral("Er zijn geen fouten gevonden in de gecontroleerde roosterperioden.")
             << QString();
    EXPECT_EQ(uit.Regels.join('|').toStdString(), verwacht.join('|').toStdString());
    EXPECT_EQ(uit.Fouten, 0);
    ASSERT_EQ(goedgekeurd.size(), 1u);
    EXPECT_EQ(goedgekeurd[0], std::make_tuple(D(2007, 1, 1), D(2007, 2, 28), 1001.0));
}

TEST_F(Roostercontrole, AllPeriodsCarryTheCountOnAndStopAtTheMaximum) {
    // A break outside the work on the third Monday: one overlap finding.
    jaar->JaarDagen[14].Onderbreking = {T(17, 0), T(17, 30), 0.0};
    const auto uit = Run(0, 2);
    EXPECT_EQ(uit.Fouten, 2) << uit.Regels.join('|').toStdString();
    EXPECT_TRUE(uit.Regels.contains(QStringLiteral(
        "Meegeroosterde Werkonderbreking uren vallen niet binnen werktijden in roosterweek 1 op "
        "Maandag.")));
    // The first appointment has 1; the second may add only 1 more and stops there.
    EXPECT_EQ(uit.Regels.count(QStringLiteral(
                  "In de gecontroleerde roosterperioden zijn in totaal 1 fouten gevonden.")),
              1);
    EXPECT_EQ(uit.Regels.count(QStringLiteral(
                  "In de gecontroleerde roosterperioden zijn in totaal 2 fouten gevonden.")),
              1);
    // Empty periods show the two information lines before the hours finding.
    const qsizetype info =
        uit.Regels.indexOf(QStringLiteral("Geroosterde werkuren zijn niet correct."));
    ASSERT_GE(info, 0);
    EXPECT_EQ(uit.Regels[info + 1],
              QStringLiteral("Geroosterde werktijd : 00:00 UU:MM. + Geroosterde flexuren : 00:00 "
                             "UU:MM; Beschikbare contracturen : 80:00 UU:MM + Beschikbare "
                             "flexuren : 00:00 UU:MM."));
    EXPECT_TRUE(goedgekeurd.empty()) << "no appointment without a finding up to it";

    // Without the error the first appointment is approved with the run's one stamp; the
    // second is not.
    jaar->JaarDagen[14].Onderbreking = {};
    goedgekeurd.clear();
    const auto tweede = Run(0, 50);
    ASSERT_EQ(goedgekeurd.size(), 1u);
    EXPECT_EQ(std::get<2>(goedgekeurd[0]), 1002.0);
    EXPECT_GT(tweede.Fouten, 0);
}

TEST_F(Roostercontrole, NothingCheckedIsNeverApproved) {
    const auto uit = Run(0, 0);
    EXPECT_EQ(uit.Regels.count(QStringLiteral(
                  "Er is geen roosterperiode gecontroleerd. De periode is niet goedgekeurd.")),
              2);
    EXPECT_TRUE(goedgekeurd.empty());
    // An appointment too short for one whole cycle is not approved either.
    jaar->JaarAanstellingTabel[1].Einddatum = D(2007, 1, 3);
    EXPECT_EQ(
        Run(1, 50, false).Regels.count(QStringLiteral("Er is geen roosterperiode gecontroleerd.")),
        1);
    // Nor one whose roster has a length the system cannot hold.
    jaar->JaarAanstellingTabel[1].Einddatum = D(2007, 2, 28);
    jaar->JaarAanstellingTabel[1].Roosterduur = 12;
    const auto lang = Run(1, 50);
    EXPECT_TRUE(lang.Regels.contains(QStringLiteral(
        "Roosterduur van 12 weken is ongeldig: een rooster heeft 1 tot en met 8 weken.")));
    EXPECT_EQ(lang.Fouten, 1);
    EXPECT_TRUE(goedgekeurd.empty());
}

TEST_F(Roostercontrole, ARunTheUserStopsApprovesNothingAfterTheStop) {
    std::vector<int> gezien;
    diensten.Voortgang = [&](int gedaan, int totaal) {
        gezien.push_back(gedaan);
        EXPECT_EQ(totaal, 9 + 22);
        return gedaan < 3;
    };
    const auto uit = Run(0, 50);
    EXPECT_TRUE(uit.Afgebroken);
    EXPECT_TRUE(uit.Regels.contains(QStringLiteral("De controle is afgebroken.")));
    EXPECT_TRUE(goedgekeurd.empty());
    EXPECT_EQ(gezien, (std::vector<int>{0, 1, 2, 3}));
}

} // namespace

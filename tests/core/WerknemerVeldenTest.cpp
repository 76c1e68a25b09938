/*
 * Checks the readers that pull typed values out of arrangement, leave, sickness and employee rows
 * through a TVeldLezer callback. The Rij helper holds named fields and hands out a reader over
 * them, so each test lists exactly the columns a reader may touch. Reading any other column fails
 * the test. Null fields appear throughout to show that readers turn them into 0 or into no grant.
 */
#include "core/gegevens/WerknemerVelden.h"

#include "KernTest.h"

#include <QHash>

namespace {

using kerntest::D;

// The current row of a data set: the fields by their column names, looked up
// without regard to case. A field the table does not have fails the test.
class Rij {
public:
    // Stores the value under the upper-cased column name, replacing any earlier value, and returns
    // the row so calls can be chained.
    Rij& Zet(const QString& kolom, fb::Value waarde) {
        velden_.insert(kolom.toUpper(), std::move(waarde));
        return *this;
    }

    // The returned function captures this, so the Rij must outlive it. A missing field records a
    // test failure and yields a null Value, so the reader under test can go on.
    TVeldLezer Lezer() const {
        return [this](const QString& naam) {
            const auto it = velden_.constFind(naam.toUpper());
            if (it == velden_.constEnd()) {
                ADD_FAILURE() << "no field " << naam.toStdString();
                return fb::Value();
            }
            return *it;
        };
    }

private:
    QHash<QString, fb::Value> velden_;
};

// An arrangement row with all its age bands null.
Rij CaoRij() {
    // Creates twelve bands of three columns each, plus LVGELDIG and INDIENSTVOOR, so a reader may
    // scan every band without hitting a missing field.
    Rij cao;
    cao.Zet("LVGELDIG", fb::Value()).Zet("INDIENSTVOOR", fb::Value());
    for (int i = 1; i <= 12; ++i) {
        const QString n = QString::number(i);
        cao.Zet("VERHOGINGLEEFTIJDVAN" + n, fb::Value())
            .Zet("VERHOGINGLEEFTIJDTOT" + n, fb::Value())
            .Zet("VERHOGINGUREN" + n, fb::Value());
    }
    return cao;
}

// Band 1 spans ages 45 to 49 for 8 hours, and band 2 spans 40 to 50 for 4 hours. Age 47 lies in
// both and takes band 1's 8, age 42 lies only in band 2 and gets 4, and age 51 gets 0. With
// LVGELDIG null or 0 the bands apply to anyone, and 2 grants nothing. With 1, only an employee who
// entered service before INDIENSTVOOR gets hours. The -3 case still gets 4.
TEST(WerknemerVelden, AgeIncrementTakesTheFirstMatchingBand) {
    struct Case {
        const char* naam;
        fb::Value lvGeldig;
        double indienstVoor, indiensttreding;
        int leeftijd;
        double uren;
    };
    const Case cases[] = {
        {"first band", fb::Value(), 0, 0, 47, 8},
        {"second band", fb::Value(0), 0, 0, 42, 4},
        {"no band", fb::Value(), 0, 0, 51, 0},
        {"an unused band matches age 0 only", fb::Value(), 0, 0, 0, 0},
        {"LVGELDIG 2 grants nothing", fb::Value(2), 0, 0, 47, 0},
        {"LVGELDIG 1, entered on the date", fb::Value(1), D(2000, 1, 1), D(2000, 1, 1), 47, 0},
        {"LVGELDIG 1, entered before", fb::Value(1), D(2000, 1, 1), D(1999, 12, 31), 47, 8},
        {"negative LVGELDIG", fb::Value(-3), D(2000, 1, 1), D(2005, 1, 1), 42, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naam);
        Rij cao = CaoRij();
        cao.Zet("LVGELDIG", c.lvGeldig)
            .Zet("INDIENSTVOOR", fb::Value::date(c.indienstVoor))
            .Zet("VERHOGINGLEEFTIJDVAN1", 45)
            .Zet("VERHOGINGLEEFTIJDTOT1", 49)
            .Zet("VERHOGINGUREN1", 8.0)
            .Zet("VERHOGINGLEEFTIJDVAN2", 40)
            .Zet("VERHOGINGLEEFTIJDTOT2", 50)
            .Zet("VERHOGINGUREN2", 4.0);
        Rij werknemer;
        werknemer.Zet("INDIENSTTREDING", fb::Value::date(c.indiensttreding));
        EXPECT_EQ(LeeftijdsVerhoging(cao.Lezer(), werknemer.Lezer(), c.leeftijd), c.uren);
    }
}

// A null value reads as 0 and a negative value is raised to 0. Positive hours pass unchanged.
TEST(WerknemerVelden, StatutoryLeaveIsNeverNegative) {
    const std::pair<fb::Value, double> cases[] = {
        {fb::Value(), 0.0}, {fb::Value(-8.0), 0.0}, {fb::Value(160.0), 160.0}};
    for (const auto& [waarde, uren] : cases) {
        Rij cao;
        cao.Zet("WET_VERLOF", waarde);
        EXPECT_EQ(WetVerlof(cao.Lezer()), uren);
    }
}

// Each column gets a distinct number in loop order. VERLOF…1 receives 1 to 4, VERLOF…2 receives 5
// to 8, ATV…1 receives 9 to 12 and ATV…2 receives 13 to 16, in the order VanWt, TotWt, Soort, Op.
// Each expected value therefore shows which column a field came from.
TEST(WerknemerVelden, RoundingRulesReadTheirOwnColumns) {
    Rij cao;
    int waarde = 1;
    for (const char* soort : {"VERLOF", "ATV"}) {
        for (const char* n : {"1", "2"}) {
            for (const char* veld :
                 {"AFRONDENVANWT", "AFRONDENTOTWT", "AFRONDENSOORT", "AFRONDENOP"}) {
                cao.Zet(QString::fromUtf8(soort) + QString::fromUtf8(veld) + QString::fromUtf8(n),
                        waarde++);
            }
        }
    }
    TAfrondRegels regels;
    // This marker must survive the leave read, which shows that each reader fills only its own two
    // rules.
    regels.ATV1.Op = -1;
    LeesVerlofAfronding(cao.Lezer(), regels);
    EXPECT_EQ(regels.Verlof1.VanWt, 1);
    EXPECT_EQ(regels.Verlof1.TotWt, 2);
    EXPECT_EQ(regels.Verlof1.Soort, 3);
    EXPECT_EQ(regels.Verlof1.Op, 4);
    EXPECT_EQ(regels.Verlof2.VanWt, 5);
    EXPECT_EQ(regels.Verlof2.Op, 8);
    EXPECT_EQ(regels.ATV1.Op, -1); // untouched
    LeesATVAfronding(cao.Lezer(), regels);
    EXPECT_EQ(regels.ATV1.VanWt, 9);
    EXPECT_EQ(regels.ATV1.Soort, 11);
    EXPECT_EQ(regels.ATV2.Op, 16);
    EXPECT_EQ(regels.Verlof2.Op, 8);
}

// Null numbers and null dates read as 0. The numbered sickness readers add their argument to the
// column name, so 4 reads ZIEKTEVERLOF4 and 5 reads SOORTZV5; any other column would fail the
// test.
TEST(WerknemerVelden, PlainReadersUseTheTablesColumns) {
    Rij cao;
    cao.Zet("FULLTIMEUREN", 38.0)
        .Zet("BASISURENVERLOF", 200.0)
        .Zet("BASISURENATV", fb::Value())
        .Zet("WERKPERIODEAFRONDEN", 2)
        .Zet("WERKPERIODEAFRONDENATV", 3)
        .Zet("ZIEKTEVERLOF4", 12.5)
        .Zet("SOORTZV5", 1);
    EXPECT_EQ(FulltimeUren(cao.Lezer()), 38.0);
    EXPECT_EQ(BasisUrenVerlof(cao.Lezer()), 200.0);
    EXPECT_EQ(BasisUrenATV(cao.Lezer()), 0.0);
    EXPECT_EQ(WerkperiodeAfronden(cao.Lezer()), 2);
    EXPECT_EQ(WerkperiodeAfrondenATV(cao.Lezer()), 3);
    EXPECT_EQ(ZiekteverlofUren(cao.Lezer(), 4), 12.5);
    EXPECT_EQ(SoortZiekteverlof(cao.Lezer(), 5), 1);

    Rij verlof;
    verlof.Zet("VERLOFTOESLAG", 1.5)
        .Zet("TEGOEDVERLOFUREN", 2.5)
        .Zet("UITBETAALDVERLOF", fb::Value())
        .Zet("UITBETAALDEATV", 4.0)
        .Zet("ZIEKTEDAGENTOT1JAN", 17)
        .Zet("GRONDSLAG", 5);
    TVerlofSaldi saldi;
    LeesVerlofSaldi(verlof.Lezer(), saldi);
    EXPECT_EQ(saldi.Verloftoeslag, 1.5);
    EXPECT_EQ(saldi.TegoedVerlofuren, 2.5);
    EXPECT_EQ(saldi.UitbetaaldVerlof, 0.0);
    EXPECT_EQ(saldi.UitbetaaldeATV, 4.0);
    EXPECT_EQ(ZiektedagenTot1Jan(verlof.Lezer()), 17);
    EXPECT_EQ(LeesGrondslag(verlof.Lezer()), 5);

    Rij ziek;
    ziek.Zet("ZIEKMELDING", fb::Value::date(D(2008, 2, 1)))
        .Zet("BETERMELDING", fb::Value())
        .Zet("BEGINZWANGERSCHAPSVERLOF", fb::Value::date(D(2008, 5, 1)))
        .Zet("EINDEBEVALLINGSVERLOF", fb::Value::date(D(2008, 8, 1)));
    TZiekteData data;
    LeesZiekteData(ziek.Lezer(), data);
    EXPECT_EQ(data.Ziekmelding, D(2008, 2, 1));
    EXPECT_EQ(data.Betermelding, 0.0);
    EXPECT_EQ(data.BeginZwangerschapsverlof, D(2008, 5, 1));
    EXPECT_EQ(data.EindeBevallingsverlof, D(2008, 8, 1));

    Rij werknemer;
    werknemer.Zet("NAAM", "Jansen").Zet("GEBOORTEDATUM", fb::Value());
    EXPECT_EQ(WerknemerNaam(werknemer.Lezer()), u"Jansen");
    EXPECT_EQ(Geboortedatum(werknemer.Lezer()), 0.0);
}

} // namespace

/*
 * Computes an employee's leave and ATV entitlement for one working year. BerekenVerlofrecht clears
 * the record and loads the year's days when they are missing. It finds the first days of the
 * year's sickness runs, then, for each work period, lets BerekenPeriodeVerlofrecht count it and
 * adds the result to R, together with a sickness deduction. SluitVerlofrechtAf then optionally
 * rounds the totals by the arrangement's rules and applies the leave balances. The remaining
 * functions sum hours over ranges of day numbers in the year buffer, decode settings, and look up
 * appointments in their table.
 */
#include "core/berekening/BerekenWerknemer.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/dagen/Periodefuncties.h"

#include <algorithm>
#include <cmath>

namespace {

std::int32_t Rond(double waarde) {
    return static_cast<std::int32_t>(RondAf(waarde));
}

// The divisor J of the period formulas, so a whole-year period counts as exactly one year's
// entitlement.
double Jaarlengte(const TWerknemerJaar& jaar) {
    return DagenInJaar(jaar.Werkjaar);
}

// The days of a period widened to whole months: the first period of the year
// from the 1st of its month, the last one to the end of its month.
int AfgerondeDagen(const TWerkperiode& p, int k, bool laatste) {
    int beginJaar = 0;
    int beginMaand = 0;
    int beginDag = 0;
    JMDVanDatum(p.Begin, beginJaar, beginMaand, beginDag);
    int eindJaar = 0;
    int eindMaand = 0;
    int eindDag = 0;
    JMDVanDatum(p.Eind, eindJaar, eindMaand, eindDag);
    // k == 1 marks the first period. For example, a period from 15 March to 20 June that is both
    // first and last is widened to 1 March to 30 June, which gives 122 days.
    if (k == 1) {
        beginDag = 1;
    }
    if (laatste) {
        eindDag = DagenInMaand(eindJaar, eindMaand);
    }
    return Trunc(DatumVanJMD(eindJaar, eindMaand, eindDag)) -
           Trunc(DatumVanJMD(beginJaar, beginMaand, beginDag)) + 1;
}

// The day numbers of the year buffer that a range may address.
void KlemInBuffer(int& eerste, int& laatste) {
    // Clamping keeps the loops that call this inside JaarDagen. A range wholly outside the buffer
    // ends with eerste > laatste, so those loops do not run at all.
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, static_cast<int>(std::tuple_size_v<TJaarDagen>) - 1);
}

// Uses the first rule whose window, from VanWt to TotWt in minutes, holds the weekly contract
// minutes w; regel1 wins when both windows match. Soort 1 rounds down to a multiple of Op, and
// Soort 2 rounds up. For example, with x = 1000 and s = 60 the remainder is 40, so Soort 1 gives
// 960 and Soort 2 gives 1020.
void PasAfrondingToe(std::int32_t& x, const TAfrondRegel& regel1, const TAfrondRegel& regel2,
                     std::int32_t w) {
    const auto inVenster = [w](const TAfrondRegel& regel) {
        return UrenNaarMinuten(regel.VanWt) <= w && w <= UrenNaarMinuten(regel.TotWt);
    };
    const TAfrondRegel* regel = nullptr;
    if (inVenster(regel1)) {
        regel = &regel1;
    } else if (inVenster(regel2)) {
        regel = &regel2;
    } else {
        return;
    }
    if (regel->Soort <= 0) {
        return;
    }
    const std::int32_t s = UrenNaarMinuten(regel->Op);
    if (s <= 0) {
        return;
    }
    const std::int32_t rest = x % s;
    x -= rest;
    if (regel->Soort == 2 && rest > 0) {
        x += s;
    }
}

} // namespace

// Entries 1..n of P are read, with n capped at the table size. The result is the first reason a
// period was left out, or empty; R holds the sums of the periods that were counted.
QString BerekenVerlofrecht(TWerknemerJaar& jaar, TVerlofrechtRecord& R, const TWerkperiodeTabel& P,
                           int n, int wijze, bool afsluiten, const TVerlofrechtBron& bron) {
    R = {};
    n = std::min(n, TWerkperiodeTabel::Grootte);
    if (n <= 0) {
        return {};
    }
    QString fout; // the first thing that kept a period from being counted
    // The year's days are loaded only when they are not already loaded for this employee and the
    // source supplies a loader.
    if (!JaarDagenGeladen(jaar, bron.Werknemernummer) && bron.LaadJaarDagen) {
        bron.LaadJaarDagen(jaar, jaar.Werkjaar, jaar.JaarDagen);
    }
    // S holds the day numbers of the first days of up to five sickness runs; -1 marks an unused
    // slot.
    TEersteZiektedagen S{};
    EersteZiektedagen(jaar, S, ZiektedagenTot1Jan(bron.Verlof));
    const int geboortejaar = JaarVanDatum(Geboortedatum(bron.Werknemer));

    for (int i = 1; i <= n; ++i) {
        const TWerkperiode& p = P[i];
        if (p.Begin <= 0.0) {
            continue; // an empty entry
        }
        // Without its arrangement a period has no rules to count by: it is
        // left out rather than counted by the previous period's arrangement.
        if (!bron.ZoekCao || !bron.ZoekCao(p.CaoNummer)) {
            if (fout.isEmpty()) {
                fout = QStringLiteral("Cao niet gevonden.");
            }
            continue;
        }
        // This returns at once, so R keeps the sums of the earlier periods and the closing step is
        // skipped.
        if (FulltimeUren(bron.Cao) == 0.0) {
            return fout.isEmpty() ? QStringLiteral("Cao bevat ongeldig aantal fulltime-uren.")
                                  : fout;
        }
        TVerlofrechtRecord Q;
        // i == n marks the last period of the table, even when that entry is empty and was
        // skipped.
        BerekenPeriodeVerlofrecht(jaar, geboortejaar, p, i, wijze, i == n, Q, bron);

        // Leave deducted for the first days of the first five sickness runs
        // that begin in this period. The products are summed as they are: the
        // total is cut to whole minutes once, when the leave total is made.
        double aftrek = 0.0;
        for (int j = 1; j <= 5; ++j) {
            const std::int32_t s = S[static_cast<std::size_t>(j - 1)];
            if (s < 0 || !DagnummerInBereik(jaar.Werkjaar, s, p.Begin, p.Eind)) {
                continue;
            }
            const double h = ZiekteverlofUren(bron.Cao, j) * 60.0;
            if (h <= 0.0) {
                continue;
            }
            if (SoortZiekteverlof(bron.Cao, j) == 0) {
                // Kind 0 scales the arrangement's hours by the part-time factor; for example, 480
                // minutes at factor 0.5 gives 240. Other kinds take the actual sickness time of
                // that day, capped at the arrangement's hours.
                aftrek += Q.Deeltijdfactor * h;
            } else {
                const TDagRecord& dag = jaar.JaarDagen[static_cast<std::size_t>(s)];
                const double t = NettoDuur(dag, dag.Ziekte.Eind, dag.Ziekte.Begin) * 1440.0;
                aftrek += t > h ? h : t;
            }
        }
        R.ZiekteaftrekMinuten += aftrek;
        R.GewerkteDagen += Q.GewerkteDagen;
        R.GewerkteMinuten += Q.GewerkteMinuten;
        R.Flexminuten += Q.Flexminuten;
        R.Werkminuten += Q.Werkminuten;
        R.Contractminuten += Q.Contractminuten;
        R.WettelijkVerlofMinuten += Q.WettelijkVerlofMinuten;
        R.BovenwettelijkVerlofMinuten += Q.BovenwettelijkVerlofMinuten;
        R.ATVMinuten += Q.ATVMinuten;
        // The part-time factor is weighted by the period's share of the year. For example, a
        // 92-day period in a 365-day year at factor 0.8 adds about 0.2016.
        R.Deeltijdfactor +=
            (Trunc(p.Eind) - Trunc(p.Begin) + 1) / Jaarlengte(jaar) * Q.Deeltijdfactor;
    }
    if (afsluiten) {
        SluitVerlofrechtAf(jaar, wijze, R, bron);
    }
    return fout;
}

// The lambda captures the employee number by value, so a later load reads the employee that was
// current when the source was built.
TVerlofrechtBron VerlofrechtBron() {
    TVerlofrechtBron bron;
    bron.Werknemernummer = HuidigWerknemernummer();
    bron.Werknemer = HuidigeRij(BronWerknemer());
    bron.Verlof = HuidigeRij(BronVerlof());
    bron.Cao = HuidigeRij(BronCao()); // reads the row ZoekCao moved to
    bron.ZoekCao = ZoekCaoStil;       // the calculation reports a missing arrangement itself
    bron.LaadJaarDagen = [werknemer = bron.Werknemernummer](TWerknemerJaar& jaar, int jaartal,
                                                            TJaarDagen& doel) {
        LaadJaarDagen(jaar, werknemer, jaartal, doel);
    };
    return bron;
}

QString BerekenVerlofrecht(TWerknemerJaar& jaar, TVerlofrechtRecord& R, const TWerkperiodeTabel& P,
                           int n, int wijze, bool afsluiten) {
    return BerekenVerlofrecht(jaar, R, P, n, wijze, afsluiten, VerlofrechtBron());
}

void BerekenPeriodeVerlofrecht(const TWerknemerJaar& jaar, int geboortejaar, const TWerkperiode& p,
                               int k, int wijze, bool laatste, TVerlofrechtRecord& Q,
                               const TVerlofrechtBron& bron) {
    Q = {};
    // A zero-length period with no contract minutes leaves Q all zero.
    if (p.Begin == p.Eind && p.Contractminuten == 0.0) {
        return;
    }
    const double J = Jaarlengte(jaar);
    const double V = BasisUrenVerlof(bron.Cao);
    const double W = WetVerlof(bron.Cao);
    const double A = BasisUrenATV(bron.Cao);
    const double F = FulltimeUren(bron.Cao);

    std::int32_t dagen = 0;
    double werk = 0.0;
    double flex = 0.0;
    double ziek = 0.0;
    // Period dates become day numbers relative to WerkjaarBegin; GewerkteUrenReeks clamps them to
    // the buffer.
    GewerkteUrenReeks(jaar, Trunc(p.Begin - jaar.WerkjaarBegin), Trunc(p.Eind - jaar.WerkjaarBegin),
                      dagen, werk, flex, ziek);
    Q.GewerkteDagen = dagen;
    Q.GewerkteMinuten = Rond((werk + flex) * 60.0);
    Q.Flexminuten = Rond(flex * 60.0);
    Q.Werkminuten = Rond(werk * 60.0);

    const int N = Trunc(p.Eind) - Trunc(p.Begin) + 1;
    // Weekly contract minutes times the number of weeks. For example, N = 14 days at 2400 minutes
    // a week gives 4800.
    Q.Contractminuten = Rond(N / 7.0 * p.Contractminuten);
    const double L = LeeftijdsVerhoging(bron.Cao, bron.Werknemer, jaar.Werkjaar - geboortejaar);
    const double Fh = N * F / 7.0;
    // Q already holds the worked and contract figures here; only the leave fields stay 0.
    if (F == 0.0) {
        return; // refused by the caller; nothing to divide by
    }
    // Modes 2 and 3 count the period's booked hours against a whole year's
    // leave, so each period takes its share of the year (1 for a whole year).
    const double aandeel = N / J;

    switch (wijze) {
    case 0:
    case 1: {
        // Modes 0 and 1 count from the contract. For example, with NL = J = 365, 1800 contract
        // minutes (30 h) and F = 36, the statutory leave in minutes is 1800·W/36 = 50·W, that is,
        // W scaled by 30/36 and converted to minutes.
        const int NL = WerkperiodeAfronden(bron.Cao) == 1 ? AfgerondeDagen(p, k, laatste) : N;
        const int NA = WerkperiodeAfrondenATV(bron.Cao) == 1 ? AfgerondeDagen(p, k, laatste) : N;
        Q.Deeltijdfactor = p.Contractminuten / (F * 60.0);
        Q.WettelijkVerlofMinuten = Rond(NL * p.Contractminuten * W / (J * F));
        Q.BovenwettelijkVerlofMinuten = Rond(NL * p.Contractminuten * (V + L) / (J * F));
        Q.ATVMinuten = Rond(NA * p.Contractminuten * A / (J * F));
        break;
    }
    case 2: {
        // g is the ratio of booked hours to full-time hours over the period.
        const double g = (werk + flex) / Fh;
        Q.Deeltijdfactor = g;
        Q.WettelijkVerlofMinuten = Rond(60.0 * g * W * aandeel);
        Q.BovenwettelijkVerlofMinuten = Rond(60.0 * g * (V + L) * aandeel);
        Q.ATVMinuten = Rond(60.0 * g * A * aandeel);
        break;
    }
    case 3: {
        // Only the statutory leave of this mode is read; its ATV stays 0.
        Q.Deeltijdfactor = (werk + flex) / Fh;
        // Sickness hours are taken out of the booked hours before the statutory and extra leave
        // are derived.
        const double z = (werk + flex - ziek) / Fh;
        Q.WettelijkVerlofMinuten = Rond(z * 60.0 * W * aandeel);
        Q.BovenwettelijkVerlofMinuten = Rond(z * 60.0 * (V + L) * aandeel);
        break;
    }
    default:
        break;
    }
}

// w is the contract minutes of the last filled appointment. bron.Aanstellingen, when given,
// replaces the year's own table.
void SluitVerlofrechtAf(const TWerknemerJaar& jaar, int wijze, TVerlofrechtRecord& R,
                        const TVerlofrechtBron& bron) {
    TAfrondRegels regels;
    LeesVerlofAfronding(bron.Cao, regels);
    LeesATVAfronding(bron.Cao, regels);
    const TAanstellingTabel& aanstellingen =
        bron.Aanstellingen != nullptr ? *bron.Aanstellingen : jaar.AanstellingTabel;
    const std::int32_t w = aanstellingen[AantalGevuldeAanstellingen(aanstellingen)].Contractminuten;

    // Statutory and extra leave are rounded together as one total, while the two separate fields
    // keep their unrounded values.
    std::int32_t v = R.WettelijkVerlofMinuten + R.BovenwettelijkVerlofMinuten;
    RondVerlofAf(v, regels, w);
    RondATVAf(R.ATVMinuten, regels, w);

    TVerlofSaldi saldi;
    LeesVerlofSaldi(bron.Verlof, saldi);
    // The sickness deduction, summed unrounded per period, is cut to whole minutes only here.
    R.TotaalVerlofMinuten = v - HeleMinuten(R.ZiekteaftrekMinuten) +
                            Rond(saldi.Verloftoeslag * 60.0) + Rond(saldi.TegoedVerlofuren * 60.0) -
                            Rond(saldi.UitbetaaldVerlof * 60.0);
    R.TotaalATVMinuten = R.ATVMinuten - Rond(saldi.UitbetaaldeATV * 60.0);
    if (wijze == 1) {
        R.TotaalVerlofMinuten += R.Flexminuten;
    }
}

// The result is clamped to the range from 0 to verlofVoor1Juli. For example, 40 carried over
// against 25 gives 25, and a negative carry gives 0.
double GedektDoorMeegenomenVerlof(double meegenomen, double verlofVoor1Juli) {
    return std::max(0.0, std::min(meegenomen, verlofVoor1Juli));
}

void RondVerlofAf(std::int32_t& minuten, const TAfrondRegels& regels, std::int32_t weekminuten) {
    PasAfrondingToe(minuten, regels.Verlof1, regels.Verlof2, weekminuten);
}

void RondATVAf(std::int32_t& minuten, const TAfrondRegels& regels, std::int32_t weekminuten) {
    PasAfrondingToe(minuten, regels.ATV1, regels.ATV2, weekminuten);
}

void EersteZiektedagen(const TWerknemerJaar& jaar, TEersteZiektedagen& S,
                       std::int32_t ziektedagenTot1Jan) {
    S.fill(-1);
    std::size_t gevonden = 0;
    // Starting from the sick days before 1 January means a run that continues from last year is
    // not counted as starting on day 0. For example, with 3 such days, sick days 0 to 2, a healthy
    // day 3 and a sick day 10, S[0] becomes 10.
    std::int32_t aaneen = ziektedagenTot1Jan;
    const int laatste = jaar.LaatsteDagnummer();
    for (int d = 0; d <= laatste; ++d) {
        if (jaar.JaarDagen[static_cast<std::size_t>(d)].Heeft(tsZiekte)) {
            if (aaneen == 0) {
                S[gevonden++] = d;
                if (gevonden == S.size()) {
                    return;
                }
            }
            ++aaneen;
        } else {
            aaneen = 0;
        }
    }
}

// Only days with work or flex time count. Sickness hours are summed only on those days, and the
// durations, in days, are multiplied by 24.
void GewerkteUrenReeks(const TWerknemerJaar& jaar, int eerste, int laatste, std::int32_t& dagen,
                       double& werkuren, double& flexuren, double& ziekteuren) {
    dagen = 0;
    werkuren = 0.0;
    flexuren = 0.0;
    ziekteuren = 0.0;
    KlemInBuffer(eerste, laatste);
    for (int d = eerste; d <= laatste; ++d) {
        const TDagRecord& dag = jaar.JaarDagen[static_cast<std::size_t>(d)];
        const double w = NettoDuur(dag, dag.Werk.Eind, dag.Werk.Begin);
        const double f = NettoDuur(dag, dag.Flex.Eind, dag.Flex.Begin);
        const double z = NettoDuur(dag, dag.Ziekte.Eind, dag.Ziekte.Begin);
        if (w > 0.0 || f > 0.0) {
            ++dagen;
            werkuren += 24.0 * w;
            flexuren += 24.0 * f;
            ziekteuren += 24.0 * z;
        }
    }
}

void NettoWerkurenReeks(const TWerknemerJaar& jaar, int eerste, int laatste, double& uren) {
    uren = 0.0;
    KlemInBuffer(eerste, laatste);
    for (int d = eerste; d <= laatste; ++d) {
        double flex = 0.0;
        uren += 24.0 * NettoWerktijdDag(jaar.JaarDagen[static_cast<std::size_t>(d)], flex);
    }
}

// The net time is work plus overwork plus flex, minus each absence with a positive span, and it
// never goes below 0. Overwork is taken as the raw span, without NettoDuur.
double NettoWerktijdDag(const TDagRecord& dag, double& nettoFlex) {
    nettoFlex = 0.0;
    if ((dag.Vlaggen & (Vlag(tsWerk) | Vlag(tsFlex) | Vlag(tsOverwerk))) == 0) {
        return 0.0;
    }
    nettoFlex = NettoDuur(dag, dag.Flex.Eind, dag.Flex.Begin);
    double netto = NettoDuur(dag, dag.Werk.Eind, dag.Werk.Begin) +
                   (dag.Overwerk.Eind - dag.Overwerk.Begin) + nettoFlex;
    for (const TTijdvak* afwezig : {&dag.Verlof, &dag.ATV, &dag.BijzonderVerlof, &dag.Ziekte,
                                    &dag.Bevallingsverlof, &dag.Ouderschapsverlof}) {
        if (afwezig->Eind > afwezig->Begin) {
            netto -= NettoDuur(dag, afwezig->Eind, afwezig->Begin);
        }
    }
    return netto < 0.0 ? 0.0 : netto;
}

void WerkEnFlexSpanne(const TDagRecord& dag, double& begin, double& eind) {
    OverspanningIntervallen(begin, eind, dag.Flex.Begin, dag.Flex.Eind, dag.Werk.Begin,
                            dag.Werk.Eind);
}

// For example, bits 0x9 gives eerste 1, bits 0x5 gives eerste 0 because 0x4 comes later, and bits
// 0x300 gives tweede 1.
void DecodeerGrondslag(std::uint16_t bits, std::int16_t& eerste, std::int16_t& tweede) {
    struct Keuze {
        std::uint16_t bit;
        std::int16_t waarde;
    };
    // In rising order: a later bit overrules an earlier one.
    static constexpr Keuze kEerste[] = {{0x1, 1}, {0x2, 2}, {0x4, 0}, {0x8, 1}, {0x10, 2}};
    static constexpr Keuze kTweede[] = {{0x100, 0}, {0x200, 1}, {0x400, 2}};
    eerste = 0;
    tweede = 0;
    for (const Keuze& k : kEerste) {
        if ((bits & k.bit) != 0) {
            eerste = k.waarde;
        }
    }
    for (const Keuze& k : kTweede) {
        if ((bits & k.bit) != 0) {
            tweede = k.waarde;
        }
    }
}

// The search starts at start, but never below 1. An entry whose end is not after its begin is
// open-ended and matches any date from its begin on. The result is 0 when no entry matches.
int PeriodeVanDatum(int start, const TAanstellingTabel& tabel, int aantal, double datum) {
    aantal = std::min(aantal, TAanstellingTabel::Grootte);
    for (int i = std::max(start, 1); i <= aantal; ++i) {
        const TAanstellingRecord& a = tabel[i];
        const bool openEinde = a.Einddatum <= a.Begindatum && datum >= a.Begindatum;
        if (openEinde || (a.Begindatum <= datum && datum <= a.Einddatum)) {
            return i;
        }
    }
    return 0;
}

// Counts up from 1 while the next entry has nonzero contract plus flex minutes, so the result is
// at least 1 even for an empty table. It is the last entry before the first empty one.
int AantalGevuldeAanstellingen(const TAanstellingTabel& tabel) {
    int n = 1;
    while (n < TAanstellingTabel::Grootte &&
           tabel[n + 1].Contractminuten + tabel[n + 1].Flexminuten != 0) {
        ++n;
    }
    return n;
}

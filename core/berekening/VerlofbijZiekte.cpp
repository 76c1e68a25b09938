/*
 * Lists an employee's sickness runs per year and joins runs whose gaps are under a month. It then
 * finds the parts of those runs that lie before the last six months of sickness and recomputes the
 * statutory leave of each affected year with those parts lapsed. Runs are read from the day data
 * newest first into one table, and the merge and lapse steps rely on that order. The recomputation
 * moves the shared TWerknemerJaar to each year and switches the leave filter off, and
 * WerkjaarHerstel puts both back. The first failed calculation's reason is returned to the caller.
 */
#include "core/berekening/VerlofbijZiekte.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/dagen/Periodefuncties.h"
#include "data/DataSet.h"
#include "system/Clock.h"
#include "system/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Reset for each listed year and by ZetVerlofBijZiekteBegin, then summed from the runs' day
// counts.
std::int32_t ZiektedagenJaar = 0; // sick days of the year being listed

// The same day `maanden` months later (earlier when negative), or the last
// day of that month when it is shorter.
double MaandenVerder(double datum, int maanden) {
    int jaar = 0;
    int maand = 0;
    int dag = 0;
    JMDVanDatum(datum, jaar, maand, dag);
    // Counts months from year 0 so that carries cross years. For example, 31-01-2007 plus 1 gives
    // February 2007, and the day is capped at 28.
    int index = jaar * 12 + (maand - 1) + maanden;
    jaar = index / 12;
    maand = index % 12 + 1;
    dag = std::min(dag, DagenInMaand(jaar, maand));
    return DatumVanJMD(jaar, maand, dag);
}

// An amount of hours as "%7.2f" writes it, with the program's decimal comma.
QString Uren(double uren) {
    // For example, 12.5 becomes "  12,50", padded to seven characters.
    return QString::asprintf("%7.2f", uren).replace(u'.', u',');
}

QString Geheel(const char* patroon, int waarde) {
    return QString::asprintf(patroon, waarde);
}

QString KorteDagnaam(double datum) {
    static const char* const kNamen[] = {"ma", "di", "wo", "do", "vr", "za", "zo"};
    // The table takes DagVanDeWeek to give 1 for Monday up to 7 for Sunday.
    return QString::fromLatin1(kNamen[DagVanDeWeek(datum) - 1]);
}

// "Van ma 01-01-2007 "
QString Van(double datum) {
    return QStringLiteral("Van ") + KorteDagnaam(datum) + u' ' + KorteDatumTekst(datum) + u' ';
}

// "tot en met ma 31-12-2007 ", with the full stop: "tot en met ma 31-12-2007. "
QString Tot(double datum, bool punt) {
    return QStringLiteral("tot en met ") + KorteDagnaam(datum) + u' ' + KorteDatumTekst(datum) +
           (punt ? QStringLiteral(". ") : QStringLiteral(" "));
}

const char* const kWettekst[] = {
    "Vervallen verlofrechten (Burgelijk Wetboek art 635-3)",
    "Toepassing BW 635-3: \"In afwijking van artikel 634 verwerft de werknemer die",
    "de bedongen arbeid niet verricht wegens ziekte, ongeacht of hij aanspraak heeft,",
    "op loon aanspraak op vakantie over het tijdvak van de laatste zes maanden waarin",
    "de arbeid niet werd verricht, met dien verstande dat tijdvakken worden samengeteld",
    "als zij elkaar met een onderbreking van minder dan een maand opvolgen.",
    "De werknemer die de bedongen arbeid slechts voor een gedeelte van de",
    "overeengekomen arbeidsduur niet verricht wegens ziekte, verwerft slechts aanspraak op "
    "vakantie",
    "die een evenredig gedeelte bedraagt van datgene waarop hij recht zou hebben gehad",
    "als hij gedurende de volledige arbeidsduur arbeid zou hebben verricht.\"",
};

// Puts the year's bounds and the leave filter back when the text is done, also when
// the data layer fails halfway.
class WerkjaarHerstel {
public:
    // Remembers the working year and switches the leave filter off for the whole recomputation.
    WerkjaarHerstel(TWerknemerJaar& jaar, const TVerlofBijZiekteBron& bron)
        : jaar_(jaar)
        , bron_(bron)
        , werkjaar_(jaar.Werkjaar) {
        if (bron_.ZetVerlofFilter) {
            bron_.ZetVerlofFilter(false);
        }
    }
    ~WerkjaarHerstel() {
        jaar_.ZetGrenzen(werkjaar_);
        if (bron_.ZetVerlofFilter) {
            bron_.ZetVerlofFilter(true);
        }
    }
    WerkjaarHerstel(const WerkjaarHerstel&) = delete;
    WerkjaarHerstel& operator=(const WerkjaarHerstel&) = delete;

private:
    TWerknemerJaar& jaar_;
    const TVerlofBijZiekteBron& bron_;
    std::uint16_t werkjaar_;
};

// The recomputation of one year's lapse periods V[i..] (those that begin in
// the year of V[i]), with the year moved to that year; returns the index
// after them.
int HerberekenJaar(TWerknemerJaar& jaar, QStringList& regels, QString& fout,
                   const TVerlofBijZiekteBron& bron, const TZiekteperiodeTabel& V, int i, int h) {
    // All entries handled in this call share the year of this first one; the loop below stops at
    // the first entry that does not.
    const int jaartal = JaarVanDatum(V[static_cast<std::size_t>(i)].Begin);
    jaar.ZetGrenzen(static_cast<std::uint16_t>(jaartal));
    TVerlofrechtBron rbron = bron.Verlofrecht;
    if (!bron.ZoekVerlofJaar || !bron.ZoekVerlofJaar(rbron.Werknemernummer, jaartal)) {
        // Without a leave row for the year there are no balances to add and
        // the mode is the plain one, rather than another year's.
        rbron.Verlof = [](const QString&) {
            return fb::Value();
        };
    }
    TWerkperiodeTabel P;
    const int n = bron.BouwWerkperioden ? bron.BouwWerkperioden(jaar, P) : 0;
    std::int16_t wijze = 0;
    std::int16_t tweede = 0;
    // The mode comes from this year's GRONDSLAG; the second choice is not used.
    DecodeerGrondslag(static_cast<std::uint16_t>(LeesGrondslag(rbron.Verlof)), wijze, tweede);

    // The first failed calculation is what the caller reports.
    const auto noteer = [&fout](const QString& reden) {
        if (fout.isEmpty()) {
            fout = reden;
        }
    };
    // A is the full year's entitlement without the final step, so the lapsed minutes can be taken
    // off before the rounding and balances apply.
    TVerlofrechtRecord A;
    noteer(BerekenVerlofrecht(jaar, A, P, n, wijze, false, rbron));
    std::int32_t S = 0;
    for (; i < h && JaarVanDatum(V[static_cast<std::size_t>(i)].Begin) == jaartal; ++i) {
        const TZiekteperiode& v = V[static_cast<std::size_t>(i)];
        // Each lapse period clips its own copy, so every one starts from the whole year's work
        // periods.
        TWerkperiodeTabel geknipt = P;
        KnipWerkperioden(v, geknipt, n);
        TVerlofrechtRecord B;
        // B is the statutory leave that accrues inside this lapse period; all of it lapses unless
        // the sickness was partial.
        noteer(BerekenVerlofrecht(jaar, B, geknipt, n, wijze, false, rbron));
        regels << Van(v.Begin) + Tot(v.Eind, false) + QStringLiteral("vervallen verlof: ") +
                      Uren(-B.WettelijkVerlofMinuten / 60.0) + QStringLiteral(" uren");
        TVerlofrechtRecord C;
        if (v.Partieel) {
            if (rbron.LaadJaarDagen) {
                rbron.LaadJaarDagen(jaar, jaartal, jaar.JaarDagen);
            }
            // Mode 3 counts booked hours less sick hours, so C is the statutory leave still earned
            // by the work done during a partial sickness. The year's days are read into JaarDagen
            // first.
            noteer(BerekenVerlofrecht(jaar, C, geknipt, n, 3, false, rbron));
            regels << Van(v.Begin) + Tot(v.Eind, false) + QStringLiteral("inverdiend verlof: ") +
                          Uren(C.WettelijkVerlofMinuten / 60.0) + QStringLiteral(" uren");
        }
        // For example, B of 2400 and C of 900 minutes lapse 1500 minutes, listed as 25,00 hours. C
        // stays 0 for a full sickness.
        S += B.WettelijkVerlofMinuten - C.WettelijkVerlofMinuten;
    }
    // Subtracting before SluitVerlofrechtAf makes the rounding, balances and sickness deduction
    // act on the reduced total.
    A.WettelijkVerlofMinuten -= S;
    SluitVerlofrechtAf(jaar, wijze, A, rbron);
    regels << QStringLiteral("Herberekend verlofrecht ") + Geheel("%4d", jaartal) +
                  QStringLiteral(": ") + Uren(A.TotaalVerlofMinuten / 60.0) +
                  QStringLiteral(" uren. Totaal vervallen verlof ") + Geheel("%4d", jaartal) +
                  QStringLiteral(": ") + Uren(-S / 60.0) + QStringLiteral(" uren")
           << QString();
    // The first index of another year, or h.
    return i;
}

} // namespace

void ZetVerlofBijZiekteBegin() {
    ZiektedagenJaar = 0;
}

int ZiekteperiodenVanJaar(TWerknemerJaar& jaar, int jaartal, int& c, TZiekteperiodeTabel& T,
                          const TVerlofrechtBron& bron, bool* vol) {
    // Runs of this year are appended from c; the slots from there on are cleared so that leftovers
    // of an earlier read do not show.
    c = std::clamp(c, 0, MaxZiekteperioden);
    std::fill(T.begin() + c, T.end(), TZiekteperiode{});
    if (bron.LaadJaarDagen) {
        // Reads into the scratch buffer, which leaves JaarDagen untouched.
        bron.LaadJaarDagen(jaar, jaartal, jaar.JaarDagenKlad);
    } else {
        jaar.JaarDagenKlad.fill({}); // no days to read: none of another year's
    }
    const int begin = c;
    const double nieuwjaar = DatumVanJMD(jaartal, 1, 1);
    bool open = false;
    // Scans from 31 December back to 1 January, so runs are stored newest first and each run's end
    // is set before its begin.
    for (int d = DagenInJaar(jaartal) - 1; d >= 0; --d) {
        const TDagRecord& dag = jaar.JaarDagenKlad[static_cast<std::size_t>(d)];
        const double datum = nieuwjaar + d;
        if (dag.Heeft(tsZiekte)) {
            if (!open) {
                // A new run found while the table is full sets vol and stops the scan.
                if (c == MaxZiekteperioden) {
                    if (vol != nullptr) {
                        *vol = true;
                    }
                    break; // the runs before this one are older still
                }
                open = true;
                T[static_cast<std::size_t>(c)].Eind = datum;
            }
            TZiekteperiode& run = T[static_cast<std::size_t>(c)];
            double spanBegin = 0.0;
            double spanEind = 0.0;
            WerkEnFlexSpanne(dag, spanBegin, spanEind);
            // Work-and-flex and sick time of each sick day, as day fractions times 24. A run whose
            // sick hours stay below its work hours later counts as partial.
            run.Werkuren += 24.0 * NettoDuur(dag, spanEind, spanBegin);
            run.Ziekteuren += 24.0 * NettoDuur(dag, dag.Ziekte.Eind, dag.Ziekte.Begin);
        } else if (open) {
            TZiekteperiode& run = T[static_cast<std::size_t>(c)];
            // The day after this non-sick day is the run's first day. Days are counted
            // inclusively, so 3 to 5 January counts 3.
            run.Begin = datum + 1;
            run.Dagen = Trunc(run.Eind) - Trunc(run.Begin) + 1;
            open = false;
            ++c;
        }
    }
    if (open) { // sick on 1 January
        TZiekteperiode& run = T[static_cast<std::size_t>(c)];
        run.Begin = nieuwjaar;
        run.Dagen = Trunc(run.Eind) - Trunc(run.Begin) + 1;
        ++c;
    }
    return c - begin;
}

int VoegZiekteperiodenSamen(const TZiekteperiodeTabel& R, int n, TZiekteperiodeTabel& M) {
    M.fill({});
    // R must hold the runs newest first, as ZiekteperiodenVanJaar stores them.
    n = std::min(n, MaxZiekteperioden);
    if (n <= 0) {
        return 0;
    }
    std::size_t huidig = 0;
    M[0].Begin = R[0].Begin;
    M[0].Eind = R[0].Eind;
    M[0].Dagen = R[0].Dagen;
    for (std::size_t j = 1; j < static_cast<std::size_t>(n); ++j) {
        // An older run joins the current merged period when it ends after the day one month before
        // that period's begin. With a begin of 15 March, a run ending 20 February joins, and one
        // ending 10 February starts a new period.
        if (Trunc(R[j].Eind) > Trunc(MaandenVerder(M[huidig].Begin, -1))) {
            M[huidig].Begin = R[j].Begin;
            // Only the sick days are added, so Dagen leaves the gaps out, while Eind stays that of
            // the newest run.
            M[huidig].Dagen += Trunc(R[j].Eind) - Trunc(R[j].Begin) + 1;
        } else {
            ++huidig;
            M[huidig].Begin = R[j].Begin;
            M[huidig].Eind = R[j].Eind;
            M[huidig].Dagen = R[j].Dagen;
        }
    }
    return static_cast<int>(huidig) + 1;
}

int BepaalVervalperioden(const TZiekteperiodeTabel& R, int n, const TZiekteperiodeTabel& M, int m,
                         TZiekteperiodeTabel& V) {
    V.fill({});
    n = std::min(n, MaxZiekteperioden);
    m = std::min(m, MaxZiekteperioden);
    int h = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(m, 0)); ++i) {
        const TZiekteperiode& samen = M[i];
        // Calendar days of the merged period less its sick days, which are the gap days between
        // its runs.
        const std::int32_t zonderZiekte =
            (Trunc(samen.Eind) - Trunc(samen.Begin) + 1) - samen.Dagen;
        // The lapse window ends six months before the period's end, moved earlier by the gap days.
        // For 1 January to 31 December with 10 gap days, t is 20 June.
        const std::int32_t t = Trunc(MaandenVerder(samen.Eind, -6) - zonderZiekte);
        if (t <= Trunc(samen.Begin)) {
            continue; // at most six months net: the normal calculation holds
        }
        // Each run's overlap with the window from the merged begin to t becomes one lapse period.
        // Once h reaches MaxZiekteperioden, the remaining overlaps are skipped.
        for (std::size_t j = 0; j < static_cast<std::size_t>(std::max(n, 0)); ++j) {
            const TZiekteperiode& run = R[j];
            double begin = 0.0;
            double eind = 0.0;
            if (h == MaxZiekteperioden ||
                !DoorsnedeDatums(begin, eind, samen.Begin, t, run.Begin, run.Eind)) {
                continue;
            }
            TZiekteperiode& verval = V[static_cast<std::size_t>(h++)];
            verval.Begin = begin;
            verval.Eind = eind;
            verval.Dagen = Trunc(eind) - Trunc(begin) + 1;
            verval.Partieel = run.Ziekteuren < run.Werkuren;
        }
    }
    return h;
}

int KnipWerkperioden(const TZiekteperiode& bereik, TWerkperiodeTabel& P, int n) {
    // Work periods are 1-based; entries beyond the table size are left alone, and n is returned
    // unchanged.
    for (int i = 1; i <= std::min(n, TWerkperiodeTabel::Grootte); ++i) {
        double begin = 0.0;
        double eind = 0.0;
        if (DoorsnedeDatums(begin, eind, bereik.Begin, bereik.Eind, P[i].Begin, P[i].Eind)) {
            P[i].Begin = begin;
            P[i].Eind = eind;
        } else {
            // A period outside the range is cleared, so it adds nothing to the calculation.
            P[i] = {};
        }
    }
    return n;
}

QString VerlofBijZiekteTekst(TWerknemerJaar& jaar, QStringList& regels,
                             const TVerlofBijZiekteBron& bron) {
    const int W = jaar.Werkjaar;
    // Lists the working year and up to two following years, but no year after the current one.
    // When the working year lies in the future, k is negative and no year is listed.
    const int k = std::min(sys::today().year() - W, 2);
    int c = 0;
    bool vol = false;
    TZiekteperiodeTabel runs{};

    // Going down through the years keeps the whole table newest first.
    for (int jaartal = W + k; jaartal >= W; --jaartal) {
        ZiektedagenJaar = 0;
        const int n = ZiekteperiodenVanJaar(jaar, jaartal, c, runs, bron.Verlofrecht, &vol);
        regels << Geheel("Ziekteperioden in %4d", jaartal);
        if (n < 1) {
            regels << QStringLiteral("Geen");
        } else {
            // This year's runs are the last n appended, listed newest first.
            for (int i = c - n; i < c; ++i) {
                const TZiekteperiode& run = runs[static_cast<std::size_t>(i)];
                regels << Van(run.Begin) + Tot(run.Eind, true) +
                              Geheel("Ziektedagen: %3d", run.Dagen);
                ZiektedagenJaar += run.Dagen;
            }
        }
        regels << QStringLiteral("Totaal aantal ziektedagen: ") + Geheel("%3d", ZiektedagenJaar)
               << QString();
    }
    // A sickness that runs on from the previous year is merged with it.
    if (c > 0 && W == sys::today().year() &&
        runs[static_cast<std::size_t>(c - 1)].Begin < DatumVanJMD(W, 2, 1)) {
        // The previous year's runs are appended but not listed, so that the merge can join them.
        ZiekteperiodenVanJaar(jaar, W - 1, c, runs, bron.Verlofrecht, &vol);
    }
    if (vol) {
        sys::dialogs().messageDlg(
            QStringLiteral("Meer dan %1 ziekteperioden gevonden. Alleen de laatste %1 zijn "
                           "meegenomen.")
                .arg(MaxZiekteperioden),
            sys::MessageKind::Warning, sys::Button::Ok);
    }

    TZiekteperiodeTabel samen{};
    const int m = VoegZiekteperiodenSamen(runs, c, samen);
    // Without runs there are no merged periods and nothing more to list.
    if (m == 0) {
        return {};
    }
    regels << QStringLiteral(
        "Aaneengesloten ziekteperioden, inclusief onderbrekingen van minder dan een maand");
    for (int i = 0; i < m; ++i) {
        const TZiekteperiode& run = samen[static_cast<std::size_t>(i)];
        regels << Van(run.Begin) + Tot(run.Eind, true) + Geheel("Ziektedagen: %3d", run.Dagen);
    }
    regels << QString();

    TZiekteperiodeTabel verval{};
    const int h = BepaalVervalperioden(runs, c, samen, m, verval);
    if (h < 1) {
        regels << QStringLiteral("De normale verlofberekening is van toepassing");
    } else {
        regels << QStringLiteral("Ziekteperioden waarin geen of partieel verlof wordt opgebouwd "
                                 "(Burgelijk Wetboek art 635-3)");
        for (int i = 0; i < h; ++i) {
            const TZiekteperiode& v = verval[static_cast<std::size_t>(i)];
            regels << Van(v.Begin) + Tot(v.Eind, true) + Geheel("Dagen: %3d", v.Dagen);
        }
    }
    regels << QString();
    // Without lapse periods nothing is recomputed and no reason is returned.
    if (h < 1) {
        return {};
    }
    for (const char* regel : kWettekst) {
        regels << QString::fromUtf8(regel);
    }
    regels << QString();

    // Only the statutory leave lapses; the rest is the normal calculation's. The years
    // recomputed pass through `jaar`, whose bounds are put back after; the holidays of each
    // year are those of its own table.
    const WerkjaarHerstel herstel(jaar, bron);
    // Stays empty unless a recomputation fails; HerberekenJaar keeps only the first reason.
    QString fout;
    for (int i = 0; i < h;) {
        // Each call handles one year's consecutive lapse periods and returns the index after them.
        i = HerberekenJaar(jaar, regels, fout, bron, verval, i, h);
    }
    return fout;
}

TVerlofBijZiekteBron VerlofBijZiekteBron() {
    TVerlofBijZiekteBron bron;
    bron.Verlofrecht = VerlofrechtBron();
    bron.ZoekVerlofJaar = [](std::int32_t werknemer, int jaar) {
        return ZoekVerlofJaar(werknemer, jaar);
    };
    bron.BouwWerkperioden = [](TWerknemerJaar& jaar, TWerkperiodeTabel& uit) {
        return BouwWerkperioden(jaar, uit);
    };
    data::DataSet* centraal = CentraleDatabronnen().Verlof;
    data::DataSet* gekozen = BronVerlof();
    // The chosen data set gets its own filter handling only when it is not the central one.
    if (gekozen == centraal) {
        gekozen = nullptr;
    }
    // The filter state is taken now, so ZetVerlofFilter(true) filters the chosen set again only if
    // it was filtered when this source was built.
    const bool gekozenGefilterd = gekozen != nullptr && gekozen->isFiltered();
    bron.ZetVerlofFilter = [centraal, gekozen, gekozenGefilterd](bool aan) {
        if (centraal != nullptr) {
            centraal->setFiltered(aan);
        }
        if (gekozen != nullptr) {
            gekozen->setFiltered(aan && gekozenGefilterd);
        }
    };
    return bron;
}

QString VerlofBijZiekteTekst(TWerknemerJaar& jaar, QStringList& regels) {
    // Builds a new source from the chosen data sets on every call.
    return VerlofBijZiekteTekst(jaar, regels, VerlofBijZiekteBron());
}

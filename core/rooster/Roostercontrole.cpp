/*
 * Checks an employee's rosters across the appointments of the working year. ControleerRoostering
 * picks one appointment or all of them, and ControleerPeriode walks an appointment's dates.
 * ControleerRoosterperiode handles one roster period: it rebuilds the roster from the booked days
 * and checks its totals, overlaps and hours. Each step moves a date forward and passes on what
 * remains of the error budget. Progress and cancelling go through an optional callback, and an
 * appointment found without errors can be approved through the services.
 */
#include "core/rooster/Roostercontrole.h"

#include "core/basis/Datumfuncties.h"
#include "core/berekening/BerekenWerknemer.h"
#include "core/rooster/CheckRooster.h"
#include "core/rooster/Roostercyclus.h"
#include "core/rooster/Roosterlogica.h"

#include <algorithm>
#include <cmath>

namespace {

QString T(std::int32_t minuten) {
    return UurMinTekst(MinutenNaarUurMin(minuten));
}

QString GeenFoutenTekst() {
    return QStringLiteral("Er zijn geen fouten gevonden in de gecontroleerde roosterperioden.");
}

QString FoutenTekst(int aantal) {
    return QStringLiteral("In de gecontroleerde roosterperioden zijn in totaal ") +
           QString::number(aantal) + QStringLiteral(" fouten gevonden.");
}

QString NietsGecontroleerdTekst(bool goedkeuring) {
    return QStringLiteral("Er is geen roosterperiode gecontroleerd.") +
           (goedkeuring ? QStringLiteral(" De periode is niet goedgekeurd.") : QString());
}

// About how many roster periods lie in an appointment, for the progress.
int Perioden(const TAanstellingRecord& a) {
    // Example: an appointment from day 0 to day 364 with a 2-week roster gives 364 / 14 + 1 = 27;
    // an invalid length counts as 1 week.
    const int n = GeldigeRoosterlengte(a.Roosterduur) ? a.Roosterduur : 1;
    return static_cast<int>(std::trunc(a.Einddatum) - std::trunc(a.Begindatum)) / (7 * n) + 1;
}

} // namespace

// datum is both input and output: on return it lies past the checked period, so repeated calls
// walk forward. The result is the number of errors counted.
int ControleerRoosterperiode(const TWerknemerJaar& jaar, int limiet, double& datum,
                             QStringList& lijst, int& gecontroleerd) {
    const TAanstellingTabel& tabel = jaar.JaarAanstellingTabel;
    const int e = PeriodeVanDatum(1, tabel, jaar.AantalJaarAanstellingen, datum);
    const double dag = std::trunc(datum);
    int eerste = static_cast<int>(dag - jaar.WerkjaarBegin);
    int laatste = eerste;
    const int n = e > 0 ? tabel[e].Roosterduur : 0;
    if (e == 0 || !GeldigeRoosterlengte(n)) {
        // No appointment holds the day, or its roster has a length the system cannot hold:
        // nothing to check up to the appointment's end.
        lijst << QStringLiteral("Controle roosterperiode van ") + KorteDatumTekst(dag);
        if (e == 0) {
            datum = dag + 1;
            return 0;
        }
        lijst << OngeldigeRoosterlengteTekst(n);
        // Jumps to the day after the appointment's end, at least one day on, and counts the
        // invalid length as one error.
        datum = std::max(std::trunc(tabel[e].Einddatum), dag) + 1;
        return 1;
    }
    const bool ok = RoosterperiodeVanDatum(jaar, e, eerste, laatste, datum);
    lijst << QStringLiteral("Controle roosterperiode van ") +
                 KorteDatumTekst(eerste + jaar.WerkjaarBegin) + QStringLiteral(" t/m ") +
                 KorteDatumTekst(laatste + jaar.WerkjaarBegin);
    int aantal = 0;
    if (ok) {
        TRoosterbuffer buffer;
        std::int32_t werk = 0;
        std::int32_t flex = 0;
        VulRoosterUitDagen(jaar, werk, flex, eerste, laatste, n, buffer);
        const std::int32_t C = n * tabel[e].Contractminuten;
        const std::int32_t F = n * tabel[e].Flexminuten;
        // These two lines are not added to the returned count. Example: n 1, C 2280, F 120, work
        // 2280 and flex 180 give a total of 2460, above 2400.
        if (werk < C || werk + flex > C + F) {
            lijst << QStringLiteral("Geroosterde werkuren zijn niet correct.")
                  << QStringLiteral("Geroosterde werktijd : ") + T(werk) +
                         QStringLiteral(" UU:MM. + Geroosterde flexuren : ") + T(flex) +
                         QStringLiteral(" UU:MM; Beschikbare contracturen : ") + T(C) +
                         QStringLiteral(" UU:MM + Beschikbare flexuren : ") + T(F) +
                         QStringLiteral(" UU:MM.");
        }
        // With no budget left, the period is neither counted as checked nor checked for overlaps.
        if (limiet > 0) {
            ++gecontroleerd;
            int kolom = 0;
            int rij = 0;
            aantal = ControleerRoosterOverlap(buffer, n, limiet, lijst, kolom, rij);
        }
        if (aantal < limiet) {
            // Mode 2: work must equal the contract, and the total may not pass contract plus flex.
            aantal += ControleerRoosterUren(jaar, limiet - aantal, buffer, n, lijst, e, 2);
        }
        if (aantal > 0) {
            // A blank line separates a period with findings from the next one.
            lijst << QString();
        }
    }
    // A day of the next period (or, when this one did not fit, one cycle on).
    const double volgende = std::trunc(laatste + jaar.WerkjaarBegin + 7 * n);
    // The guard always moves at least one day on, so the loop of ControleerPeriode ends. Example:
    // laatste 13 and n 2 give day 27 after WerkjaarBegin.
    datum = volgende > dag ? volgende : dag + 1;
    return aantal;
}

int ControleerPeriode(const TWerknemerJaar& jaar, int limiet, QStringList& mededelingen,
                      QStringList& lijst, double begin, double eind, int& gecontroleerd,
                      const std::function<bool()>& doorgaan) {
    mededelingen << QString()
                 << QStringLiteral("Controle periode van ") + KorteDatumTekst(begin) +
                        QStringLiteral(" tot en met ") + KorteDatumTekst(eind);
    double d = std::trunc(begin);
    int som = 0;
    // doorgaan is asked before each period, and each period gets what is left of the limit.
    while (d <= std::trunc(eind) && som < limiet) {
        if (doorgaan && !doorgaan()) {
            break;
        }
        som += ControleerRoosterperiode(jaar, limiet - som, d, lijst, gecontroleerd);
    }
    return som;
}

TRoostercontroleUitkomst ControleerRoostering(const TWerknemerJaar& jaar,
                                              const TRoostercontroleOpdracht& opdracht,
                                              const TRoostercontroleDiensten& diensten) {
    TRoostercontroleUitkomst uit;
    uit.Regels << QStringLiteral("Controle rooster ") + opdracht.Naam;
    const int aantal = std::clamp(jaar.AantalJaarAanstellingen, 0, TAanstellingTabel::Grootte);
    // Keuze 0 means all appointments and 1..aantal means one of them; any other value returns only
    // the heading line.
    if (opdracht.Keuze < 0 || opdracht.Keuze > aantal) {
        return uit;
    }
    const int van = opdracht.Keuze == 0 ? 1 : opdracht.Keuze;
    const int tot = opdracht.Keuze == 0 ? aantal : opdracht.Keuze;
    int totaal = 0;
    for (int i = van; i <= tot; ++i) {
        totaal += Perioden(jaar.JaarAanstellingTabel[i]);
    }
    int gedaan = 0;
    const auto doorgaan = [&] {
        if (diensten.Voortgang && !diensten.Voortgang(gedaan, totaal)) {
            uit.Afgebroken = true;
            return false;
        }
        ++gedaan;
        return true;
    };
    // All appointments are approved with the one stamp taken at the start of the run; one
    // appointment gets a stamp of its own when it is approved.
    const auto stempel = [&] {
        return diensten.Tijdstempel ? diensten.Tijdstempel() : 0.0;
    };
    const double t = opdracht.Keuze == 0 && opdracht.Goedkeuring ? stempel() : 0.0;
    QStringList lijst;
    // uit.Fouten adds up over the appointments. After one appointment with errors, every later
    // appointment reports the running total and none is approved.
    for (int i = van; i <= tot && uit.Fouten <= opdracht.Max && !uit.Afgebroken; ++i) {
        const TAanstellingRecord& a = jaar.JaarAanstellingTabel[i];
        int gecontroleerd = 0;
        const int d = ControleerPeriode(jaar, opdracht.Max - uit.Fouten, uit.Regels, lijst,
                                        a.Begindatum, a.Einddatum, gecontroleerd, doorgaan);
        // The period lines follow the heading that ControleerPeriode put straight into uit.Regels.
        uit.Regels << lijst;
        lijst.clear();
        uit.Fouten += d;
        if (uit.Afgebroken) {
            uit.Regels << QStringLiteral("De controle is afgebroken.");
        } else if (uit.Fouten > 0) {
            uit.Regels << FoutenTekst(uit.Fouten);
        } else if (gecontroleerd == 0) {
            uit.Regels << NietsGecontroleerdTekst(opdracht.Goedkeuring);
        } else {
            uit.Regels << GeenFoutenTekst();
            if (opdracht.Goedkeuring && diensten.Keur) {
                diensten.Keur(a.Begindatum, a.Einddatum, opdracht.Keuze == 0 ? t : stempel());
                ++uit.Goedgekeurd;
            }
        }
        uit.Regels << QString();
    }
    if (diensten.Voortgang && !uit.Afgebroken) {
        // A closing call reports the run as complete, unless it was cancelled.
        diensten.Voortgang(totaal, totaal);
    }
    return uit;
}

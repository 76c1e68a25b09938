/*
 * Carries out the calendar's commands on a year of day records: booking and clearing sickness or
 * pregnancy leave over a range, booking free days, erasing kinds, and running any of these for a
 * list of employees. Each command first checks the user's right for every kind it will change
 * through ControleerWijzigrecht, which throws std::runtime_error with a Dutch message, so a
 * refusal arrives before any day is touched. Dates come in as day counts (doubles) and become day
 * numbers relative to WerkjaarBegin; ranges are clamped with KlemDagnummers before the loops index
 * TJaarDagen. VoerUitBijAlleWerknemers loads each employee through its services, runs one edit on
 * jaar.JaarDagen, saves, and gathers the failures that AlleWerknemersMelding turns into a text.
 */
#include "core/kalender/Kalenderopdrachten.h"

#include "core/basis/Datumfuncties.h"
#include "core/berekening/BerekenWerknemer.h"
#include "core/dagen/Periodefuncties.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/gegevens/Rollen.h"
#include "core/kalender/Kalenderlogica.h"
#include "data/DataSet.h"
#include "data/Field.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

// floor keeps the day of a date with a time part. Example: WerkjaarBegin + 3.75 gives 3; a date
// before the working year gives a negative number.
int Dagnummer(const TWerknemerJaar& jaar, double datum) {
    return static_cast<int>(std::floor(datum - jaar.WerkjaarBegin));
}

// Callers keep `dagnummer` within the year, by KlemDagnummers or by explicit bounds.
TDagRecord& Dag(TJaarDagen& dagen, int dagnummer) {
    return dagen[static_cast<std::size_t>(dagnummer)];
}

bool IsZiektesoort(int soort) {
    return soort == tsZiekte || soort == tsBevallingsverlof;
}

// Any kind other than tsZiekte maps to pregnancy leave; callers filter with IsZiektesoort first.
TTijdvak& ZiekteTijdvak(TDagRecord& dag, int soort) {
    return soort == tsZiekte ? dag.Ziekte : dag.Bevallingsverlof;
}

void Spanne(const TDagRecord& dag, double& b, double& e) {
    // Both start at 0.0 before WerkEnFlexSpanne fills them.
    b = 0.0;
    e = 0.0;
    WerkEnFlexSpanne(dag, b, e);
}

void ZetTijden(TTijdvak& vak, double begin, double eind) {
    vak.Begin = begin;
    vak.Eind = eind;
}

} // namespace

// ---- Rights ------------------------------------------------------------------------------------

bool MagZiekteRegistreren(std::uint16_t lees, std::uint16_t schrijf, bool alleenLezen) {
    // All five conditions must hold: no read-only mode, read rights on sickness and days, and
    // write rights on both.
    return !alleenLezen && (lees & LeesrechtZiekte) != 0 && (lees & LeesrechtDagen) != 0 &&
           (schrijf & SchrijfZiekte) != 0 && (schrijf & SchrijfDagen) != 0;
}

bool MagDagenWijzigen(std::uint16_t schrijf, bool alleenLezen) {
    return !alleenLezen && (schrijf & SchrijfDagen) != 0;
}

std::uint32_t WijzigbareTijdsoorten(const QString& rol, std::uint16_t schrijf, bool alleenLezen) {
    if (!MagDagenWijzigen(schrijf, alleenLezen)) {
        return 0;
    }
    // The role table's kinds, which the database checks as well.
    return RolVan(rol).Tijdsoorten;
}

std::uint32_t WijzigbareTijdsoortenGebruiker() {
    if (!CDU) {
        // Without a CDU object every kind is allowed (all 32 bits set) unless the program is
        // read-only.
        return AlleenLezen ? 0u : ~0u;
    }
    return WijzigbareTijdsoorten(Gebruikersrol, CDU->Schrijfrechten, AlleenLezen);
}

bool MagTijdsoortWijzigen(int soort) {
    // The check keeps the shift below 32 bits; shifting a 32-bit value by more is undefined in
    // C++.
    if (soort < 0 || soort > 31) {
        return false;
    }
    return (WijzigbareTijdsoortenGebruiker() & (std::uint32_t{1} << soort)) != 0;
}

QString GeenWijzigrechtTekst(int soort) {
    static const std::pair<int, const char*> kNamen[] = {
        {tsWerk, "werkuren"},
        {tsZiekte, "ziektedagen"},
        {tsVerlof, "verlof"},
        {tsATV, "ATV"},
        {tsCollectieveATV, "collectieve ATV"},
        {tsFeestdag, "feestdagen"},
        {tsFlex, "flexuren"},
        {tsOverwerk, "overwerk"},
        {tsBijzonderVerlof, "bijzonder verlof"},
        {tsWerkonderbreking, "werkonderbrekingen"},
        {tsBevallingsverlof, "zwangerschaps/bevallingsverlof"},
        {tsOuderschapsverlof, "ouderschapsverlof"},
        {tsWerkonderbreking2, "werkonderbrekingen"},
    };
    // Both break kinds share one name; a kind not in the table gets the general text.
    for (const auto& [s, naam] : kNamen) {
        if (s == soort) {
            return QStringLiteral("U heeft geen rechten om %1 te wijzigen.")
                .arg(QString::fromUtf8(naam));
        }
    }
    return QStringLiteral("U heeft geen rechten om deze tijdsoort te wijzigen.");
}

void ControleerWijzigrecht(int soort) {
    if (!MagTijdsoortWijzigen(soort)) {
        // Callers let this propagate; VoerUitBijAlleWerknemers catches it per employee.
        throw std::runtime_error(GeenWijzigrechtTekst(soort).toStdString());
    }
}

// ---- Sickness ----------------------------------------------------------------------------------

TTerugboeken TerugboekenVoor(int soort, const TOptiesRecord& opties) {
    // Pregnancy leave has its own pair of options; every other kind takes the sickness options.
    if (soort == tsBevallingsverlof) {
        return {opties.BoekVerlofBijZwangerschapTerug, opties.BoekATVBijZwangerschapTerug};
    }
    return {opties.BoekVerlofBijZiekteTerug, opties.BoekATVBijZiekteTerug};
}

void BoekZiektedagen(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, int eerste,
                     int laatste, TTerugboeken terug) {
    if (!IsZiektesoort(soort)) {
        return;
    }
    // All rights are checked before the loop, so a refusal leaves every day unchanged.
    ControleerWijzigrecht(soort);
    // Giving leave or ATV back changes those kinds too.
    if (terug.Verlof) {
        ControleerWijzigrecht(tsVerlof);
    }
    if (terug.ATV) {
        ControleerWijzigrecht(tsATV);
    }
    KlemDagnummers(jaar, eerste, laatste);
    for (int d = eerste; d <= laatste; ++d) {
        TDagRecord& dag = Dag(dagen, d);
        double b = 0.0;
        double e = 0.0;
        // The span is read before the sickness bit is set; the sickness triple takes the same
        // begin and end as the work and flex of that day.
        Spanne(dag, b, e);
        dag.Zet(static_cast<TTijdsoort>(soort));
        ZetTijden(ZiekteTijdvak(dag, soort), b, e);
        // Giving back clears both the bit and the times of leave or ATV on each sick day.
        if (terug.Verlof) {
            ZetTijden(dag.Verlof, 0.0, 0.0);
            dag.Wis(tsVerlof);
        }
        if (terug.ATV) {
            ZetTijden(dag.ATV, 0.0, 0.0);
            dag.Wis(tsATV);
        }
    }
}

void WisZiektedagen(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, int eerste,
                    int laatste) {
    if (!IsZiektesoort(soort)) {
        return;
    }
    ControleerWijzigrecht(soort);
    KlemDagnummers(jaar, eerste, laatste);
    for (int d = eerste; d <= laatste; ++d) {
        TDagRecord& dag = Dag(dagen, d);
        dag.Wis(static_cast<TTijdsoort>(soort));
        ZetTijden(ZiekteTijdvak(dag, soort), 0.0, 0.0);
    }
}

void VerwerkZiekmelding(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, double p,
                        double n, double e, double vandaag, TTerugboeken terug) {
    // `p` is the start stored before and `n` the new start. Example: p day 10 and n day 7 book
    // days 7..10; n day 12 clears days 10..12, of which day 12 is booked again by the next call.
    if (p != 0.0 && p != n) {
        if (n < p) {
            BoekZiektedagen(jaar, dagen, soort, Dagnummer(jaar, n), Dagnummer(jaar, p), terug);
        } else {
            WisZiektedagen(jaar, dagen, soort, Dagnummer(jaar, p), Dagnummer(jaar, n));
        }
    }
    // An open sickness (`e` zero) is booked up to today.
    BoekZiektedagen(jaar, dagen, soort, Dagnummer(jaar, n), Dagnummer(jaar, e != 0.0 ? e : vandaag),
                    terug);
    if (e != 0.0) {
        const auto bit = static_cast<TTijdsoort>(soort);
        // The max with 0 starts the scan at the year's first day when `e` lies before it; the loop
        // clears the run of sick days right after the end until a day without the bit.
        for (int d = std::max(Dagnummer(jaar, e) + 1, 0);
             d <= jaar.LaatsteDagnummer() && Dag(dagen, d).Heeft(bit); ++d) {
            WisZiektedagen(jaar, dagen, soort, d, d);
        }
    }
}

void WisZiekteperiode(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, double van,
                      double tot) {
    WisZiektedagen(jaar, dagen, soort, Dagnummer(jaar, van), Dagnummer(jaar, tot));
}

TZiekteBegin BepaalZiekteBegin(const TWerknemerJaar& jaar, const TJaarDagen& dagen, int soort,
                               double d, double s, double b, std::int32_t tot1Jan, double vandaag) {
    TZiekteBegin begin;
    begin.DatumBetermelding = d;
    const int dagnummer = Dagnummer(jaar, d);
    const auto bit = static_cast<TTijdsoort>(soort);
    const auto heeft = [&](int i) {
        return i >= 0 && i <= jaar.LaatsteDagnummer() &&
               dagen[static_cast<std::size_t>(i)].Heeft(bit);
    };
    // First case: the selected date lies on or after a stored start with no stored end, so the
    // open sickness is taken from `s`.
    if (d >= s && s > 0.0 && b == 0.0) {
        begin.Situatie = TZiekteSituatie::Open;
        begin.Ziekmelding = true;
        begin.P = s;
        begin.DatumZiekmelding = s;
    } else if (heeft(dagnummer)) {
        // Walks back over the run of sick days. When the run reaches day 0 the start lies before
        // the year, `tot1Jan` days before WerkjaarBegin.
        int i = dagnummer - 1;
        while (i >= 0 && heeft(i)) {
            --i;
        }
        begin.P = i >= 0 ? jaar.WerkjaarBegin + i + 1 : jaar.WerkjaarBegin - tot1Jan;
        begin.Ziekmelding = true;
        begin.DatumZiekmelding = begin.P;
        int j = dagnummer + 1;
        // Walks forward to the run's last day. Example: bits on days 5..9 and d on day 7 give P at
        // day 5 and the last day at day 9.
        while (heeft(j)) {
            ++j;
        }
        const double l = jaar.WerkjaarBegin + j - 1;
        begin.DatumBetermelding = l;
        if (vandaag > l) {
            begin.Situatie = TZiekteSituatie::Beeindigd;
            begin.E = l;
            begin.Betermelding = true;
        } else {
            begin.Situatie = TZiekteSituatie::Open;
            // Exact double comparison with the stored end date `b`.
            begin.Betermelding = vandaag == b;
        }
    } else {
        // Third case: no sickness holds the date; only the report date is set.
        begin.DatumZiekmelding = d;
    }
    return begin;
}

TZiekmeldingOk ZiekmeldingNaOk(const TWerknemerJaar& jaar, const TZiekteBegin& begin, bool ziek,
                               double start, bool beter, double eind) {
    TZiekmeldingOk ok;
    ok.P = begin.P;
    ok.E = begin.E;
    // A sickness that began before the working year shows its start as the year's first day
    // (the picker cannot go further back); left there, the start stays the sickness's own.
    if (begin.Ziekmelding && begin.DatumZiekmelding > 0.0 &&
        begin.DatumZiekmelding < jaar.WerkjaarBegin &&
        std::trunc(start) == std::trunc(jaar.WerkjaarBegin)) {
        start = begin.DatumZiekmelding;
    }
    if (ziek) {
        ok.N = start;
    }
    if (beter) {
        ok.E = eind;
    }
    // A sickness that had already ended is not written back as a row.
    ok.RijSchrijven = begin.Situatie != TZiekteSituatie::Beeindigd;
    ok.StartSchrijven = ziek;
    ok.RijStart = start;
    // 0.0 marks the row's end as open when no recovery is given.
    ok.RijEind = beter ? eind : 0.0;
    return ok;
}

bool ZiekmeldingGeldig(bool ziek, double start, bool beter, double eind) {
    // Only both dates given with the end before the start is refused; a same-day end passes.
    return !(ziek && beter && eind < start);
}

bool ZiekteWissenGeldig(bool ziek, double start, bool beter, double eind) {
    // Erasing needs both dates, with the start not after the end.
    return ziek && beter && start <= eind;
}

// ---- Free days ---------------------------------------------------------------------------------

int VrijeDagSoort(int itemIndex) {
    static constexpr int kSoorten[] = {tsVerlof, tsATV, tsCollectieveATV, tsFeestdag};
    // Any index outside 0..3 gives -1, which MagTijdsoortWijzigen refuses, so a command with it
    // throws.
    return itemIndex >= 0 && itemIndex < 4 ? kSoorten[itemIndex] : -1;
}

void PasTijdsoortAan(TDagRecord& dag, TTijdsoort soort, double& b, double& e) {
    if (!dag.Heeft(soort)) {
        return;
    }
    TTijdvak& vak = dag.*TijdsoortInfo(soort).Tijdvak;
    // Trims the span around an existing block. Example: span 8–17 with ATV 8–12 gives b = 12, so
    // new leave goes 12–17; ATV 10–12 in the middle is removed and the leave covers 8–17. A block
    // that equals the span makes b equal e, and nothing is booked.
    if (vak.Begin == b) {
        b = vak.Eind;
    } else if (vak.Eind == e) {
        e = vak.Begin;
    } else {
        ZetTijden(vak, 0.0, 0.0);
        dag.Wis(soort);
    }
}

void PasVerlofAan(TDagRecord& dag, double& b, double& e) {
    PasTijdsoortAan(dag, tsVerlof, b, e);
}

void PasATVAan(TDagRecord& dag, double& b, double& e) {
    PasTijdsoortAan(dag, tsATV, b, e);
}

void PasBijzonderVerlofAan(TDagRecord& dag, double& b, double& e) {
    PasTijdsoortAan(dag, tsBijzonderVerlof, b, e);
}

namespace {

bool HeeftWerk(const TDagRecord& dag) {
    return dag.Heeft(tsWerk) || dag.Heeft(tsFlex);
}

// Leave and ATV go only on a working day that no absence of a whole day holds.
bool KanVrijeDagKrijgen(const TDagRecord& dag) {
    // Kinds that take the whole day; any one of them blocks leave and ATV.
    constexpr std::uint32_t kAfwezig = Vlag(tsZiekte) | Vlag(tsCollectieveATV) | Vlag(tsFeestdag) |
                                       Vlag(tsBevallingsverlof) | Vlag(tsOuderschapsverlof);
    return HeeftWerk(dag) && (dag.Vlaggen & kAfwezig) == 0;
}

void RoosterVrijeDag(TDagRecord& dag, int soort) {
    double b = 0.0;
    double e = 0.0;
    Spanne(dag, b, e);
    switch (soort) {
    case tsVerlof:
    case tsATV:
        if (!KanVrijeDagKrijgen(dag)) {
            return;
        }
        // Leave trims ATV and ATV trims leave; special leave is trimmed for both.
        if (soort == tsVerlof) {
            PasATVAan(dag, b, e);
        } else {
            PasVerlofAan(dag, b, e);
        }
        PasBijzonderVerlofAan(dag, b, e);
        // A span trimmed to nothing books nothing.
        if (b < e) {
            const auto kind = static_cast<TTijdsoort>(soort);
            dag.Zet(kind);
            ZetTijden(dag.*TijdsoortInfo(kind).Tijdvak, b, e);
        }
        return;
    case tsCollectieveATV:
        // Collective ATV goes neither on a holiday nor on a weekend day; it replaces leave, ATV
        // and special leave, and its times sit in the ATV triple.
        if (dag.Heeft(tsFeestdag) || dag.Heeft(tsWeekend)) {
            return;
        }
        dag.Zet(tsCollectieveATV);
        dag.Wis(tsVerlof);
        dag.Wis(tsATV);
        dag.Wis(tsBijzonderVerlof);
        // A day without work keeps no times of an earlier ATV booking.
        if (HeeftWerk(dag)) {
            ZetTijden(dag.ATV, b, e);
        } else {
            ZetTijden(dag.ATV, 0.0, 0.0);
        }
        ZetTijden(dag.Verlof, 0.0, 0.0);
        ZetTijden(dag.BijzonderVerlof, 0.0, 0.0);
        return;
    case tsFeestdag:
        // The work bit goes but the work times stay, so that WisTijdsoort can give the work bit
        // back when the holiday is erased.
        dag.Zet(tsFeestdag);
        for (const TTijdsoort kind :
             {tsWerk, tsVerlof, tsATV, tsCollectieveATV, tsBijzonderVerlof, tsWerkonderbreking}) {
            dag.Wis(kind);
        }
        for (TTijdvak* vak : {&dag.Verlof, &dag.ATV, &dag.BijzonderVerlof}) {
            ZetTijden(*vak, 0.0, 0.0);
        }
        return;
    default:
        return;
    }
}

// The first booked kind, of those the user may not change, that differs between the two
// records (its bit, or its times where it is booked); -1 when there is none.
int VerbodenWijziging(const TDagRecord& oud, const TDagRecord& nieuw) {
    for (const TTijdsoortInfo& info : Tijdsoorten()) {
        // Kinds without a day code, and kinds the user may change, are skipped.
        if (info.DagCode == 0 || MagTijdsoortWijzigen(info.Soort)) {
            continue;
        }
        if (oud.Heeft(info.Soort) != nieuw.Heeft(info.Soort)) {
            return info.Soort;
        }
        const TTijdvak& a = oud.*info.Tijdvak;
        const TTijdvak& b = nieuw.*info.Tijdvak;
        // Times are compared only where the old record books the kind.
        if (oud.Heeft(info.Soort) && (a.Begin != b.Begin || a.Eind != b.Eind)) {
            return info.Soort;
        }
    }
    return -1;
}

} // namespace

void RoosterVrijeDagen(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, int eerste,
                       int laatste, const std::function<void(int)>& getoond) {
    ControleerWijzigrecht(soort);
    KlemDagnummers(jaar, eerste, laatste);
    // A booking trims or clears other kinds of the day (special leave, ATV, leave): a user who
    // may not change one of those books nothing, as the database would refuse the day.
    for (int d = eerste; d <= laatste; ++d) {
        // First pass on copies: any day that would change a forbidden kind throws before a single
        // day is booked.
        TDagRecord geboekt = Dag(dagen, d);
        RoosterVrijeDag(geboekt, soort);
        if (const int verboden = VerbodenWijziging(Dag(dagen, d), geboekt); verboden >= 0) {
            const QString melding =
                GeenWijzigrechtTekst(verboden) +
                QStringLiteral(" De boeking zou op %1 ook die tijdsoort wijzigen; er is niets "
                               "geboekt.")
                    .arg(KorteDatumTekst(jaar.WerkjaarBegin + d));
            throw std::runtime_error(melding.toStdString());
        }
    }
    // Second pass on the real records; `getoond` is called per day, for the calendar to redraw it.
    for (int d = eerste; d <= laatste; ++d) {
        RoosterVrijeDag(Dag(dagen, d), soort);
        if (getoond) {
            getoond(d);
        }
    }
}

// ---- Erasing -----------------------------------------------------------------------------------

const std::vector<TWisKeuze>& WisKeuzes() {
    // Each entry holds a control name, a caption and the mask of kinds it erases; "Werkuren"
    // covers both work and flex.
    static const std::vector<TWisKeuze> kKeuzes = {
        {"CBWerkuren", "Werkuren", Vlag(tsWerk) | Vlag(tsFlex)},
        {"CBwo", "Werkonderbrekingen", Vlag(tsWerkonderbreking)},
        {"CBOverwerk", "Overwerk", Vlag(tsOverwerk)},
        {"CBverlof", "Verlof", Vlag(tsVerlof)},
        {"CBatv", "ATV", Vlag(tsATV)},
        {"CBCollAtv", "Collectieve ATV", Vlag(tsCollectieveATV)},
        {"CBBijzVerlof", "Bijzonder verlof", Vlag(tsBijzonderVerlof)},
        {"CBFeestdag", "Feestdag", Vlag(tsFeestdag)},
        {"CBZiekte", "Ziektedagen", Vlag(tsZiekte)},
        {"CBbeval", "Zwangerschaps/Bevallingsverlof", Vlag(tsBevallingsverlof)},
        {"CBOuderschaps", "Ouderschapsverlof", Vlag(tsOuderschapsverlof)},
    };
    return kKeuzes;
}

void WisTijdsoortReeks(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, int eerste,
                       int laatste, const std::function<void(int)>& gewist) {
    ControleerWijzigrecht(soort);
    KlemDagnummers(jaar, eerste, laatste);
    for (int d = eerste; d <= laatste; ++d) {
        // WisTijdsoort ignores days that lack the kind.
        WisTijdsoort(Dag(dagen, d), soort);
        if (gewist) {
            gewist(d);
        }
    }
}

std::vector<int> WisVolgorde(std::uint32_t masker) {
    std::vector<int> volgorde;
    // Holiday and collective ATV come first: erasing them can give the work bit back, which a
    // later erase of work in the same mask then clears. Example: work and holiday give [holiday,
    // work].
    for (const TTijdsoort eerst : {tsFeestdag, tsCollectieveATV}) {
        if ((masker & Vlag(eerst)) != 0) {
            volgorde.push_back(eerst);
            masker &= ~Vlag(eerst);
        }
    }
    // Kinds are listed by number from tsWerk to tsOuderschapsverlof; bits outside that range are
    // ignored.
    for (int soort = tsWerk; soort <= tsOuderschapsverlof; ++soort) {
        if ((masker & (std::uint32_t{1} << soort)) != 0) {
            volgorde.push_back(soort);
        }
    }
    return volgorde;
}

// ---- All employees -----------------------------------------------------------------------------

TAlleWerknemersUitkomst VoerUitBijAlleWerknemers(TWerknemerJaar& jaar,
                                                 const std::vector<TWerknemerRef>& werknemers,
                                                 const std::function<void(TJaarDagen&)>& bewerking,
                                                 const TAlleWerknemersDiensten& diensten) {
    TAlleWerknemersUitkomst uitkomst;
    const int totaal = static_cast<int>(werknemers.size());
    for (int i = 0; i < totaal; ++i) {
        // Progress is asked before each employee; a false return stops the loop and the employees
        // left stay unchanged.
        if (diensten.Voortgang && !diensten.Voortgang(i, totaal)) {
            uitkomst.Afgebroken = true;
            break;
        }
        const TWerknemerRef& werknemer = werknemers[static_cast<std::size_t>(i)];
        // Load, edit and save errors are caught per employee, so one failure does not stop the
        // others.
        try {
            diensten.Laad(werknemer.Nummer);
            bewerking(jaar.JaarDagen);
            const TOpslagResultaat r = diensten.Bewaar();
            if (r.Opgeslagen()) {
                ++uitkomst.Opgeslagen;
            } else if (r.Melding.isEmpty()) {
                uitkomst.Mislukt << werknemer.Naam;
            } else {
                // One line per employee in the summary.
                uitkomst.Mislukt << werknemer.Naam + QStringLiteral(": ") + r.Melding.simplified();
            }
        } catch (const std::exception& fout) {
            uitkomst.Mislukt << werknemer.Naam + QStringLiteral(": ") +
                                    QString::fromUtf8(fout.what());
        }
    }
    // The final progress call (totaal, totaal) happens only when the run was not stopped.
    if (diensten.Voortgang && !uitkomst.Afgebroken) {
        diensten.Voortgang(totaal, totaal);
    }
    return uitkomst;
}

QString AlleWerknemersMelding(const TAlleWerknemersUitkomst& uitkomst, int totaal) {
    // An empty text means every employee was saved and the run was not stopped.
    if (uitkomst.Mislukt.isEmpty() && !uitkomst.Afgebroken) {
        return {};
    }
    QString tekst = QStringLiteral("De wijziging is bij %1 van de %2 werknemers opgeslagen.")
                        .arg(uitkomst.Opgeslagen)
                        .arg(totaal);
    if (uitkomst.Afgebroken) {
        tekst += QStringLiteral("\nDe bewerking is afgebroken; de overige werknemers zijn niet "
                                "gewijzigd.");
    }
    if (!uitkomst.Mislukt.isEmpty()) {
        tekst +=
            QStringLiteral("\nNiet opgeslagen bij:\n") + uitkomst.Mislukt.join(QLatin1Char('\n'));
    }
    return tekst;
}

std::vector<TWerknemerRef> WerknemersVan(const data::DataSet& werknemers) {
    std::vector<TWerknemerRef> lijst;
    const data::Field& nummer = werknemers.fieldByName(QStringLiteral("WERKNEMERNUMMER"));
    const data::Field& naam = werknemers.fieldByName(QStringLiteral("NAAM"));
    const data::Field* voornaam = werknemers.findField(QStringLiteral("VOORNAAM"));
    const int aantal = werknemers.recordCount();
    lijst.reserve(static_cast<std::size_t>(aantal));
    // Rows are read 1 up to recordCount. VOORNAAM is optional; when present and not empty the name
    // becomes "NAAM, VOORNAAM".
    for (int rij = 1; rij <= aantal; ++rij) {
        QString tekst = werknemers.valueAt(rij, naam).toString();
        if (voornaam != nullptr && !werknemers.valueAt(rij, *voornaam).toString().isEmpty()) {
            tekst += QStringLiteral(", ") + werknemers.valueAt(rij, *voornaam).toString();
        }
        lijst.push_back({werknemers.valueAt(rij, nummer).toInt(), tekst});
    }
    return lijst;
}

/*
 * Works out what the year calendar shows and changes for one day record, from its flag word and
 * time triples. KalenderLetter and DagKleur read the kinds in a fixed order in which a later match
 * overwrites an earlier one. Roosterstatus compares the time stamp of the work triple with the
 * appointment's stamp and with the stamps of the other triples. ZetTijdsoortTijden and
 * WisTijdsoort write into the record through the member pointers from Tijdsoorten and
 * TijdsoortInfo. RoostercyclusVanDatum counts whole weeks from the cycle start of the appointment
 * that holds the date.
 */
#include "core/kalender/Kalenderlogica.h"

#include "core/basis/Datumfuncties.h"
#include "core/berekening/BerekenWerknemer.h"
#include "core/rooster/Roostercyclus.h"

#include <array>
#include <cmath>

namespace {

// Pairs a kind with its calendar text; Letter points to a static UTF-16 literal, so the table
// needs no storage of its own.
struct TLetterRegel {
    TTijdsoort Soort;
    const char16_t* Letter;
};

// In this order; a later match replaces an earlier one.
constexpr std::array<TLetterRegel, 10> kLetterregels = {{
    {tsWerk, u"W"},
    {tsOverwerk, u"O"},
    {tsFlex, u"F"},
    {tsVerlof, u"v"},
    {tsATV, u"a"},
    {tsCollectieveATV, u"A"},
    {tsBijzonderVerlof, u"B"},
    {tsOuderschapsverlof, u"ov"},
    {tsWeekend, u"|||||"},
    {tsFeestdag, u"fe"},
}};

// Tests one kind's bit (Vlag) in a bare flag word, for callers that hold only the word and not a
// record.
bool Heeft(std::uint32_t vlaggen, TTijdsoort soort) {
    return (vlaggen & Vlag(soort)) != 0;
}

// Exact double comparison: a free triple counts as a whole day only when its begin and end equal
// the work-and-flex span to the bit.
bool GelijkAanSpanne(const TTijdvak& vak, double begin, double eind) {
    return vak.Begin == begin && vak.Eind == eind;
}

} // namespace

// Example: flags with tsWerk and tsVerlof first give "W", which "v" then replaces, so "v" is
// returned. A word with none of the ten kinds gives an empty text.
QString KalenderLetter(std::uint32_t vlaggen) {
    QString letter;
    for (const TLetterRegel& regel : kLetterregels) {
        if (Heeft(vlaggen, regel.Soort)) {
            letter = QString::fromUtf16(regel.Letter);
        }
    }
    return letter;
}

bool IsKalenderdag(int jaar, int kolom, int rij, int& dagnummer) {
    if (kolom < 1 || kolom > 31 || rij < 1 || rij > 12) {
        return false;
    }
    // The cell packs as day*100+month. Example: kolom 30, rij 2 gives 3002, which IsGeldigeDDMM
    // rejects; `dagnummer` is then left as it was.
    const int ddmm = kolom * 100 + rij;
    if (!IsGeldigeDDMM(jaar, ddmm)) {
        return false;
    }
    dagnummer = DagnummerVanDDMM(jaar, ddmm);
    return true;
}

QColor DagKleur(const TDagRecord& dag, int roosterstatus) {
    using namespace kalenderkleur;
    double begin = 0.0;
    double eind = 0.0;
    WerkEnFlexSpanne(dag, begin, eind);

    // Each later test overwrites the colour, so priority rises downward: work blue, then holiday
    // or collective ATV lime, whole free day, sickness yellow, pregnancy leave teal, and status 1
    // red above all.
    QColor kleur = Wit;
    if (dag.Heeft(tsWerk) || dag.Heeft(tsFlex) || dag.Heeft(tsOverwerk)) {
        kleur = Hemelsblauw;
    }
    if (dag.Heeft(tsFeestdag) || dag.Heeft(tsCollectieveATV)) {
        kleur = Limoen;
    }
    // Example: work 8:00–16:30 with leave booked 8:00–16:30 is a whole free day (lime); leave of
    // the afternoon only leaves the work blue.
    const bool heleVrijeDag =
        (dag.Heeft(tsVerlof) && GelijkAanSpanne(dag.Verlof, begin, eind)) ||
        (dag.Heeft(tsATV) && GelijkAanSpanne(dag.ATV, begin, eind)) ||
        (dag.Heeft(tsBijzonderVerlof) && GelijkAanSpanne(dag.BijzonderVerlof, begin, eind)) ||
        (dag.Heeft(tsOuderschapsverlof) && GelijkAanSpanne(dag.Ouderschapsverlof, begin, eind));
    if (heleVrijeDag) {
        // Parental leave on the day makes it teal even when the match that made the day whole was
        // leave, ATV or special leave.
        kleur = dag.Heeft(tsOuderschapsverlof) ? Groenblauw : Limoen;
    }
    if (dag.Heeft(tsZiekte)) {
        kleur = Geel;
    }
    if (dag.Heeft(tsBevallingsverlof)) {
        kleur = Groenblauw;
    }
    if (roosterstatus == 1) {
        kleur = Rood;
    }
    return kleur;
}

int Roosterstatus(const TDagRecord& dag, int aantalJaarAanstellingen,
                  const TAanstellingRecord* aanstelling) {
    // Checked first: without any appointment in the year the day gets 3, which is not red and has
    // an empty status text.
    if (aantalJaarAanstellingen == 0) {
        return 3;
    }
    if (aanstelling == nullptr) {
        return 0;
    }
    const double werkstempel = dag.Werk.Tijdstempel;
    if (werkstempel == 0.0) {
        return 0;
    }
    if (aanstelling->Tijdstempel > werkstempel) {
        return 1;
    }
    // A zero stamp means that triple was never stored and is skipped. Example: work stamp 45000.5
    // and leave stamp 45000.2 give 2.
    for (const TTijdvak* vak : {&dag.Onderbreking, &dag.Overwerk, &dag.Verlof, &dag.ATV,
                                &dag.BijzonderVerlof, &dag.Ziekte, &dag.Bevallingsverlof,
                                &dag.Ouderschapsverlof, &dag.Flex, &dag.Onderbreking2}) {
        if (vak->Tijdstempel != 0.0 && vak->Tijdstempel < werkstempel) {
            return 2;
        }
    }
    return 0;
}

QString RoosterstatusTekst(int status) {
    switch (status) {
    case 0:
        return QStringLiteral("ok");
    case 1:
        return QStringLiteral("aanstellingsrecord is gewijzigd");
    case 2:
        return QStringLiteral("roostering is gewijzigd");
    default:
        return {};
    }
}

bool VolgendeKalenderCel(int jaar, int& kolom, int& rij) {
    // Example: 28 February in a year that is not a leap year moves to kolom 1, rij 3; 31 December
    // returns false.
    if (kolom + 1 <= DagenInMaand(jaar, rij)) {
        ++kolom;
        return true;
    }
    if (rij < 12) {
        kolom = 1;
        ++rij;
        return true;
    }
    return false;
}

QString KalenderDatumTekst(double datum) {
    int jaar = 0;
    int maand = 0;
    int dag = 0;
    JMDVanDatum(datum, jaar, maand, dag);
    return LangeDagnaam(DagVanDeWeek(datum)) + QLatin1Char(' ') + QString::number(dag) +
           QLatin1Char(' ') + LangeMaandnaam(maand) + QLatin1Char(' ') + QString::number(jaar);
}

void ZetTijdsoortTijden(TDagRecord& dag, int soort, double begin, double eind) {
    if (soort == tsFeestdag || soort == tsWeekend) {
        return;
    }
    // Takes the first table entry of the kind that has a triple; a kind that matches no entry
    // changes nothing.
    for (const TTijdsoortInfo& info : Tijdsoorten()) {
        if (info.Soort == soort && info.Tijdvak != nullptr) {
            (dag.*info.Tijdvak).Begin = begin;
            (dag.*info.Tijdvak).Eind = eind;
            return;
        }
    }
}

void WisTijdsoort(TDagRecord& dag, int soort) {
    // The second work break and the unused numbers are no kinds of this command.
    if (soort < tsWerk || soort > tsOuderschapsverlof || soort == tsWeekend) {
        return;
    }
    const auto kind = static_cast<TTijdsoort>(soort);
    // A kind that is not set leaves the record, including its times, as it is.
    if (!dag.Heeft(kind)) {
        return;
    }
    dag.Wis(kind);
    // The holiday has no triple, so only its bit goes.
    if (kind != tsFeestdag) {
        TTijdvak& vak = dag.*TijdsoortInfo(kind).Tijdvak;
        vak.Begin = 0.0;
        vak.Eind = 0.0;
    }
    // The work time that a holiday or a collective ATV day replaced counts again.
    if ((kind == tsFeestdag || kind == tsCollectieveATV) && dag.Werk.Begin < dag.Werk.Eind) {
        dag.Zet(tsWerk);
    }
}

int RoostercyclusVanDatum(double datum, const TAanstellingTabel& tabel, int aantal) {
    // PeriodeVanDatum yields 0 when no appointment holds the date; the table is then read at index
    // 1.
    int p = PeriodeVanDatum(1, tabel, aantal, datum);
    if (p == 0) {
        p = 1;
    }
    const TAanstellingRecord& aanstelling = tabel[p];
    const int weken = aanstelling.Roosterduur;
    if (weken <= 0) {
        return 2;
    }
    const auto n = static_cast<std::uint16_t>(weken);
    const double begin = RoostercyclusBegin(RoostercyclusNummer(n, aanstelling.Begindatum), n);
    // Whole days since the cycle begin, divided by the days per cycle. Example: Roosterduur 2 and
    // a date 20 days after the begin give 20 / 14 = 1, so cycle 2; days 0..13 are cycle 1.
    const auto dagen = static_cast<std::int64_t>(std::trunc(datum - begin));
    return static_cast<int>(dagen / (7 * weken) + 1);
}

int RoostercyclusVanDatum(const TWerknemerJaar& jaar, double datum) {
    return RoostercyclusVanDatum(datum, jaar.JaarAanstellingTabel, jaar.AantalJaarAanstellingen);
}

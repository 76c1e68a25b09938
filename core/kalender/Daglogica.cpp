/*
 * Converts between a day record and the day editor's grid of time texts, and checks what was
 * typed. VulDagInvoer writes begin, end and duration for each row. LeesDagGrid parses the begin
 * and end cells into minutes, sets or clears the bit of each time kind and stores the times as
 * fractions of a day. ControleerDaggegevens runs LeesDagGrid, then checks the durations and how
 * each period lies against the span of work and flex. VulTijdenAan and KiesDagCel complete cells
 * and move the cursor to an editable cell. ControleerDagrooster checks the roster period around
 * one day against its appointment's contract and flex minutes.
 */
#include "core/kalender/Daglogica.h"

#include "core/basis/Datumfuncties.h"
#include "core/berekening/BerekenWerknemer.h"
#include "core/dagen/Periodefuncties.h"
#include "core/rooster/Roostercyclus.h"

#include <QRegularExpression>

#include <cmath>

namespace {

using R = TDagRecord;

// Each row pairs its grid row number, label, time kind and the TDagRecord member that holds its
// period. Daggridrij looks a row up at index row-1, so the entries must stay in the order of their
// row numbers.
constexpr std::array<TDaggridRij, 11> kRijen = {{
    {rijWerk, u" Contracturen ", tsWerk, &R::Werk},
    {rijFlex, u" Flexuren ", tsFlex, &R::Flex},
    {rijOnderbreking, u" Werkonderbreking ", tsWerkonderbreking, &R::Onderbreking},
    {rijOverwerk, u" Overwerk ", tsOverwerk, &R::Overwerk},
    {rijVerlof, u" Verlof ", tsVerlof, &R::Verlof},
    {rijATV, u" ATV ", tsATV, &R::ATV},
    {rijBijzonderVerlof, u" Bijzonder Verlof ", tsBijzonderVerlof, &R::BijzonderVerlof},
    {rijZiekte, u" Ziektedag ", tsZiekte, &R::Ziekte},
    {rijBevalling, u" Bevallingsverlof ", tsBevallingsverlof, &R::Bevallingsverlof},
    {rijOuderschap, u" Ouderschapsverlof ", tsOuderschapsverlof, &R::Ouderschapsverlof},
    {rijOnderbreking2, u" 2de Werkonderbreking ", tsWerkonderbreking2, &R::Onderbreking2},
}};

// The minutes of every begin and end cell (index [row][column]); false with the message
// for the first cell that holds no time.
using TMinuten = std::array<std::array<int, AantalDaggridKolommen>, AantalDaggridRijen>;

// Any column other than begin and end is named as the duration.
QString KolomNaam(int kolom) {
    switch (kolom) {
    case kolBegin:
        return QStringLiteral("begintijd");
    case kolEind:
        return QStringLiteral("eindtijd");
    default:
        return QStringLiteral("duur");
    }
}

QString OnjuisteTijdTekst(const TDagInvoer& invoer, int kolom, int rij) {
    // The message quotes the typed cell and names the column and the row label, with the label's
    // padding spaces trimmed.
    return QStringLiteral("Onjuiste tijd \"%1\" als %2 van %3")
        .arg(invoer.Cel(kolom, rij), KolomNaam(kolom), Daggridrij(rij).Label.trimmed().toString());
}

// Only the given columns are parsed, row by row in kRijen order and then column by column. The
// reported cell is therefore the first failing one in that order. Entries written before a failure
// stay in minuten.
bool LeesMinuten(const TDagInvoer& invoer, std::initializer_list<int> kolommen, TMinuten& minuten,
                 QString& fout) {
    for (const TDaggridRij& r : kRijen) {
        for (const int kolom : kolommen) {
            const auto waarde = TijdtekstMinuten(invoer.Cel(kolom, r.Rij));
            if (!waarde) {
                fout = OnjuisteTijdTekst(invoer, kolom, r.Rij);
                return false;
            }
            minuten[static_cast<std::size_t>(r.Rij)][static_cast<std::size_t>(kolom)] = *waarde;
        }
    }
    return true;
}

// Converts minutes to a fraction of a day: 720 gives 0.5 and 540 gives 0.375.
double Tijd(int minuten) {
    return minuten / 1440.0;
}

// The duration a row stores: a row counts only when its end is after its begin, so an end
// before the begin (overtime until midnight typed as 00:00) stores nothing.
int Rijduur(int begin, int eind) {
    return eind > begin ? eind - begin : 0;
}

// Stores the row's times and sets its bit when the end is after the begin; else clears
// both. True when the times were taken.
bool ZetRij(TDagRecord& dag, const TMinuten& m, int rij, TTijdsoort soort) {
    // The grid row's member pointer gives the period inside the record that this row edits.
    TTijdvak& vak = dag.*Daggridrij(rij).Tijdvak;
    const int begin = m[static_cast<std::size_t>(rij)][kolBegin];
    const int eind = m[static_cast<std::size_t>(rij)][kolEind];
    // For example, 09:00 to 17:00 stores 0.375 and about 0.7083 and sets the bit. Equal times, or
    // an end before the begin, store 0 to 0 and clear the bit.
    if (begin < eind) {
        vak.Begin = Tijd(begin);
        vak.Eind = Tijd(eind);
        dag.Zet(soort);
        return true;
    }
    vak.Begin = 0.0;
    vak.Eind = 0.0;
    dag.Wis(soort);
    return false;
}

// A kind that may also be booked as a whole day: with its box ticked it stays booked even
// without times (both 0:00 then, as a sick day without hours).
void ZetHeleDagRij(TDagRecord& dag, const TMinuten& m, int rij, TTijdsoort soort, bool vakje) {
    // When ZetRij rejected the times, a ticked box still books the kind. The typed minutes are
    // written back over the zeros ZetRij stored, so equal or reversed times are kept as typed.
    if (!ZetRij(dag, m, rij, soort) && vakje) {
        TTijdvak& vak = dag.*Daggridrij(rij).Tijdvak;
        vak.Begin = Tijd(m[static_cast<std::size_t>(rij)][kolBegin]);
        vak.Eind = Tijd(m[static_cast<std::size_t>(rij)][kolEind]);
        dag.Zet(soort);
    }
}

struct TInterval {
    double Begin = 0.0;
    double Eind = 0.0;
    // Zero length counts as empty, as does an end before the begin.
    bool Leeg() const { return Begin >= Eind; }
};

TInterval Interval(const TTijdvak& vak) {
    return {vak.Begin, vak.Eind};
}

// An empty interval lies inside anything. Otherwise the intersection with s must exist and be
// exactly as long as a, so a period that only partly overlaps s fails.
bool LigtBinnen(const TInterval& a, const TInterval& s) {
    if (a.Leeg()) {
        return true;
    }
    double begin = 0.0;
    double eind = 0.0;
    return DoorsnedeTijden(begin, eind, a.Begin, a.Eind, s.Begin, s.Eind) &&
           eind - begin == a.Eind - a.Begin;
}

bool Overlapt(const TInterval& a, const TInterval& b) {
    double begin = 0.0;
    double eind = 0.0;
    // An empty a never overlaps. Otherwise the result is whatever DoorsnedeTijden reports for the
    // two intervals.
    return !a.Leeg() && DoorsnedeTijden(begin, eind, a.Begin, a.Eind, b.Begin, b.Eind);
}

int Afgerond(double dagdeel) {
    // Rounds a fraction of a day to whole minutes with nearbyint, so a stored length such as
    // 479.9999 minutes compares equal to 480.
    return static_cast<int>(std::nearbyint(dagdeel * 24 * 60));
}

} // namespace

const std::array<TDaggridRij, 11>& Daggridrijen() {
    return kRijen;
}

const TDaggridRij& Daggridrij(int rij) {
    // Row numbers start at 1. at throws std::out_of_range for a number that has no entry.
    return kRijen.at(static_cast<std::size_t>(rij - 1));
}

std::optional<int> TijdtekstMinuten(const QString& tekst) {
    // Accepts H:MM or HH:MM with white space around it only. Hours must be 0 to 23 and minutes 0
    // to 59, so "24:00" and "7:5" give nullopt, and " 8:30 " gives 510.
    static const QRegularExpression patroon(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const auto treffer = patroon.match(tekst);
    if (!treffer.hasMatch()) {
        return std::nullopt;
    }
    const int uren = treffer.captured(1).toInt();
    const int minuten = treffer.captured(2).toInt();
    if (uren > 23 || minuten > 59) {
        return std::nullopt;
    }
    return uren * 60 + minuten;
}

QString MinutenTijdTekst(int minuten) {
    return TijdTekst(Tijd(minuten));
}

void VulDagInvoer(const TDagRecord& dag, TDagInvoer& invoer) {
    for (const TDaggridRij& r : kRijen) {
        // All three cells of every row are written from the stored times, empty periods included.
        // The duration is end minus begin.
        const TTijdvak& vak = dag.*r.Tijdvak;
        invoer.Cel(kolBegin, r.Rij) = TijdTekst(vak.Begin);
        invoer.Cel(kolEind, r.Rij) = TijdTekst(vak.Eind);
        invoer.Cel(kolDuur, r.Rij) = TijdTekst(vak.Eind - vak.Begin);
    }
}

bool LeesDagGrid(const TDagInvoer& invoer, TDagRecord& dag, QString& fout) {
    TMinuten m{};
    // Every begin and end cell is parsed first, so an unreadable cell returns false before dag is
    // touched.
    if (!LeesMinuten(invoer, {kolBegin, kolEind}, m, fout)) {
        return false;
    }
    // The edit starts from a copy of the existing record, which keeps any bits and fields the grid
    // does not cover.
    TDagRecord nieuw = dag;
    if (invoer.Feestdag) {
        nieuw.Zet(tsFeestdag);
    } else {
        nieuw.Wis(tsFeestdag);
    }
    // On a holiday, work and flex keep their times without counting unless their box says so.
    if (ZetRij(nieuw, m, rijWerk, tsWerk) && invoer.Feestdag && !invoer.Werkdag) {
        nieuw.Wis(tsWerk);
    }
    if (ZetRij(nieuw, m, rijFlex, tsFlex) && invoer.Feestdag && !invoer.Flexuren) {
        nieuw.Wis(tsFlex);
    }
    ZetHeleDagRij(nieuw, m, rijZiekte, tsZiekte, invoer.Ziektedag);
    ZetRij(nieuw, m, rijVerlof, tsVerlof);

    const int atvBegin = m[rijATV][kolBegin];
    const int atvEind = m[rijATV][kolEind];
    // Ticking CollAtv with 00:00 to 00:00 stores 0 to 0, sets collective ATV and clears ordinary
    // ATV. Typing 13:00 to 17:00 with the box unticked stores those times and sets ordinary ATV.
    if (atvBegin < atvEind || invoer.CollAtv) {
        // A collective ATV day may be a whole day without times.
        nieuw.ATV.Begin = atvBegin < atvEind ? Tijd(atvBegin) : 0.0;
        nieuw.ATV.Eind = atvBegin < atvEind ? Tijd(atvEind) : 0.0;
        if (invoer.CollAtv) {
            nieuw.Zet(tsCollectieveATV);
            nieuw.Wis(tsATV);
        } else {
            nieuw.Zet(tsATV);
        }
    } else {
        nieuw.Wis(tsATV);
        nieuw.Wis(tsCollectieveATV);
        nieuw.ATV.Begin = 0.0;
        nieuw.ATV.Eind = 0.0;
    }

    ZetRij(nieuw, m, rijOverwerk, tsOverwerk);
    ZetRij(nieuw, m, rijBijzonderVerlof, tsBijzonderVerlof);
    ZetRij(nieuw, m, rijOnderbreking, tsWerkonderbreking);
    ZetRij(nieuw, m, rijOnderbreking2, tsWerkonderbreking2);
    ZetHeleDagRij(nieuw, m, rijBevalling, tsBevallingsverlof, invoer.Bevalling);
    ZetHeleDagRij(nieuw, m, rijOuderschap, tsOuderschapsverlof, invoer.Ouderschap);
    dag = nieuw;
    return true;
}

bool ControleerDaggegevens(const TDagInvoer& invoer, TDagRecord& dag, QString& fout) {
    fout.clear();
    // LeesDagGrid has already written the typed times into dag, so a later check that fails still
    // leaves them there; the caller only gets false with the message.
    if (!LeesDagGrid(invoer, dag, fout)) {
        return false;
    }
    TMinuten duur{};
    // The duration cells are parsed separately. Each must equal the stored period's length in
    // whole minutes: 09:00 to 12:30 needs 03:30, and a row that ZetRij rejected stores 0 to 0 and
    // so needs 00:00. The rules run in table order and the first mismatch is reported.
    if (!LeesMinuten(invoer, {kolDuur}, duur, fout)) {
        return false;
    }

    struct TDuurregel {
        int Rij;
        const char* Melding;
    };
    static constexpr TDuurregel kDuurregels[] = {
        {rijWerk, "Onjuiste werkduur"},
        {rijFlex, "Onjuiste duur flexuren"},
        {rijOnderbreking, "Onjuiste duur van werkonderbreking"},
        {rijOnderbreking2, "Onjuiste duur van 2de werkonderbreking"},
        {rijOverwerk, "Onjuiste duur van overwerk"},
        {rijVerlof, "Onjuiste duur van verlof"},
        {rijATV, "Onjuiste duur van ATV"},
        {rijBijzonderVerlof, "Onjuiste duur van bijzonder verlof"},
        {rijZiekte, "Onjuiste duur van ziektetijden"},
        {rijBevalling, "Onjuiste duur van bevallingsverlof"},
        {rijOuderschap, "Onjuiste duur van ouderschapverlof"},
    };
    for (const TDuurregel& regel : kDuurregels) {
        const TTijdvak& vak = dag.*Daggridrij(regel.Rij).Tijdvak;
        const int d = duur[static_cast<std::size_t>(regel.Rij)][kolDuur];
        if (d != Afgerond(vak.Eind - vak.Begin)) {
            fout = QString::fromUtf8(regel.Melding);
            return false;
        }
    }

    const TInterval werk = Interval(dag.Werk);
    const TInterval flex = Interval(dag.Flex);
    TInterval s;
    // s is the span that OverspanningIntervallen gives for work and flex together. Breaks, leave,
    // sickness and the other absences must lie inside it, while overtime must not overlap it.
    OverspanningIntervallen(s.Begin, s.Eind, werk.Begin, werk.Eind, flex.Begin, flex.Eind);
    const TInterval pauze = Interval(dag.Onderbreking);
    const TInterval pauze2 = Interval(dag.Onderbreking2);
    const TInterval overwerk = Interval(dag.Overwerk);
    const TInterval verlof = Interval(dag.Verlof);
    const TInterval atv = Interval(dag.ATV);
    const TInterval bijzonder = Interval(dag.BijzonderVerlof);
    const TInterval ziekte = Interval(dag.Ziekte);
    const TInterval bevalling = Interval(dag.Bevallingsverlof);
    const TInterval ouderschap = Interval(dag.Ouderschapsverlof);

    struct TPlaatsregel {
        bool Faalt;
        const char* Melding;
    };
    // Every rule is evaluated when the array is built, but only the first failing one in this
    // order is reported. The last rule rejects any leave or ATV of positive length on a day marked
    // as a holiday.
    const TPlaatsregel regels[] = {
        {!RaaktEindpunt(werk.Begin, werk.Eind, flex.Begin, flex.Eind),
         "Flexuren sluiten niet aan op werktijden"},
        {!LigtBinnen(pauze, s), "Werkonderbreking valt niet binnen werktijden"},
        {!LigtBinnen(pauze2, s), "2de Werkonderbreking valt niet binnen werktijden"},
        {OverlapUren(pauze.Begin, pauze.Eind, pauze2.Begin, pauze2.Eind) > 0,
         "Werkonderbrekingen overlappen elkaar"},
        {Overlapt(overwerk, s), "Overwerk overlapt werktijden"},
        {!LigtBinnen(verlof, s), "Verloftijden vallen buiten werktijden"},
        {!LigtBinnen(atv, s), "ATV-tijden vallen buiten werktijden"},
        {!LigtBinnen(bijzonder, s), "Tijden Bijzonder verlof vallen buiten werktijden"},
        {!LigtBinnen(ziekte, s), "Ziekte-uren vallen buiten werktijden"},
        {!LigtBinnen(bevalling, s), "Tijden Bevallingsverlof vallen buiten werktijden"},
        {!LigtBinnen(ouderschap, s), "Verloftijden vallen buiten werktijden"},
        {Overlapt(atv, verlof), "ATV overlapt verloftijden"},
        {Overlapt(bijzonder, verlof), "Bijzonder verlof overlapt verloftijden"},
        {Overlapt(ziekte, verlof), "Ziekte-uren overlappen verloftijden"},
        {Overlapt(bevalling, verlof), "Bevallingsverlof overlapt verloftijden"},
        {Overlapt(ouderschap, verlof), "Ouderschapsverlof overlapt verloftijden"},
        {Overlapt(bijzonder, atv), "Bijzonder verlof overlapt ATV-tijden"},
        {Overlapt(ziekte, atv), "Ziekte-uren overlappen ATV-tijden"},
        {Overlapt(bevalling, atv), "Bevallingsverlof overlapt ATV-tijden"},
        {Overlapt(ouderschap, atv), "Ouderschapsverlof overlapt ATV-tijden"},
        {Overlapt(ziekte, bijzonder), "Ziekte-uren overlappen tijden Bijzonder verlof"},
        {Overlapt(bevalling, bijzonder), "Bevallingsverlof overlapt tijden Bijzonder verlof"},
        {Overlapt(ouderschap, bijzonder), "Ouderschapsverlof overlapt tijden Bijzonder verlof"},
        {dag.Heeft(tsFeestdag) && (verlof.Eind > verlof.Begin || atv.Eind > atv.Begin),
         "Het is niet mogelijk Verlof of ATV te boeken op een feestdag"},
    };
    for (const TPlaatsregel& regel : regels) {
        if (regel.Faalt) {
            fout = QString::fromUtf8(regel.Melding);
            return false;
        }
    }
    return true;
}

void VulTijdenAan(TDagInvoer& invoer, const TInvulOpties& opties) {
    // Mode 1 recomputes the duration from begin and end. Mode 2 recomputes the end from begin and
    // duration. Any other mode skips this step. A row with any unreadable cell is left as it is.
    if (opties.Modus == 1 || opties.Modus == 2) {
        for (const TDaggridRij& r : kRijen) {
            const auto b = TijdtekstMinuten(invoer.Cel(kolBegin, r.Rij));
            const auto e = TijdtekstMinuten(invoer.Cel(kolEind, r.Rij));
            const auto d = TijdtekstMinuten(invoer.Cel(kolDuur, r.Rij));
            if (!b || !e || !d) {
                continue;
            }
            if (opties.Modus == 2) {
                if (*e - *b != *d) {
                    // In mode 2, begin 08:00 with duration 04:30 rewrites the end as 12:30.
                    invoer.Cel(kolEind, r.Rij) = MinutenTijdTekst(*b + *d);
                }
            } else if (const int duur = Rijduur(*b, *e); duur != *d) {
                invoer.Cel(kolDuur, r.Rij) = MinutenTijdTekst(duur);
            }
        }
    }

    // With a default begin time, each empty row (begin equal to end) is moved to a point of the
    // work and flex span. It stays zero length but sits next to the working times.
    if (!opties.DefaultBegintijd) {
        return;
    }
    const auto wb = TijdtekstMinuten(invoer.Cel(kolBegin, rijWerk));
    const auto we = TijdtekstMinuten(invoer.Cel(kolEind, rijWerk));
    const auto fb = TijdtekstMinuten(invoer.Cel(kolBegin, rijFlex));
    const auto fe = TijdtekstMinuten(invoer.Cel(kolEind, rijFlex));
    if (!wb || !we || !fb || !fe) {
        return;
    }
    double heel = 0.0;
    // Only the time-of-day part of Begintijd is used, in whole minutes: 0.375 and 45.375 both give
    // 540.
    const int t = static_cast<int>(std::lround(std::modf(opties.Begintijd, &heel) * 1440.0));
    const bool werk = *wb != *we;
    const bool flexAanwezig = *fb != *fe;
    // a is the span's start and b its end. With neither work nor flex, both are the default time.
    // With work before flex the span runs from work begin to flex end; with flex first it runs
    // from flex begin to work end.
    int a = t;
    int b = t;
    if (werk && !flexAanwezig) {
        a = *wb;
        b = *we;
    } else if (werk && *wb < *fb) {
        a = *wb;
        b = *fe;
    } else if (werk) {
        a = *fb;
        b = *we;
    } else if (flexAanwezig) {
        a = *fb;
        b = *fe;
    }
    for (const TDaggridRij& r : kRijen) {
        const auto begin = TijdtekstMinuten(invoer.Cel(kolBegin, r.Rij));
        const auto eind = TijdtekstMinuten(invoer.Cel(kolEind, r.Rij));
        if (!begin || !eind || *begin != *eind) {
            continue;
        }
        // Empty flex and overtime rows go to the span's end; every other empty row goes to its
        // start. A row with an unreadable begin or end cell is skipped.
        const int waarde = r.Rij == rijFlex || r.Rij == rijOverwerk ? b : a;
        invoer.Cel(kolBegin, r.Rij) = MinutenTijdTekst(waarde);
        invoer.Cel(kolEind, r.Rij) = MinutenTijdTekst(waarde);
    }
}

// Mode 1 makes begin and end editable and mode 2 the duration, the opposite of the cells
// VulTijdenAan computes in that mode. Any other mode makes all three editable.
TCelSet Invulkolommen(int modus) {
    switch (modus) {
    case 1:
        return CelSet({kolBegin, kolEind});
    case 2:
        return CelSet({kolDuur});
    default:
        return CelSet({kolBegin, kolEind, kolDuur});
    }
}

// Moves (kolom, rij) to an editable cell. The column is searched forward from the current one and
// wraps to 1; when that search does not move right, the row advances to the next editable row.
// Example: columns {3} and rows {2,5}; from (1,2) the cursor goes to (3,2), and from (3,3) it goes
// to (3,5). Returns true when the cell was already editable or a set is empty.
bool KiesDagCel(int& kolom, int& rij, TCelSet kolommen, TCelSet rijen) {
    if (kolommen == 0 || rijen == 0) {
        return true;
    }
    // Searches positions vanaf to 15, then wraps and searches from 1. It returns vanaf itself when
    // the set has no member in 1 to 15.
    const auto eersteVanaf = [](TCelSet set, int vanaf) {
        for (int n = vanaf; n < 16; ++n) {
            if (InCelSet(set, n)) {
                return n;
            }
        }
        for (int n = 1; n < 16; ++n) {
            if (InCelSet(set, n)) {
                return n;
            }
        }
        return vanaf;
    };
    bool zelfde = true;
    // Each jump lands on an editable column or an editable row, so a few always suffice.
    for (int stap = 0; stap < 4 && !(InCelSet(kolommen, kolom) && InCelSet(rijen, rij)); ++stap) {
        zelfde = false;
        const int k = eersteVanaf(kolommen, kolom);
        if (k <= kolom) {
            rij = eersteVanaf(rijen, rij + 1);
        }
        kolom = k;
    }
    return zelfde;
}

// Every line ends with CRLF, the last one included; an empty list gives an empty text.
QString Berichttekst(const QStringList& regels) {
    QString tekst;
    for (const QString& regel : regels) {
        tekst += regel + QStringLiteral("\r\n");
    }
    return tekst;
}

TDagroostercontrole ControleerDagrooster(const TWerknemerJaar& jaar, int dagnummer, bool metHint) {
    const TJaarDagen& dagen = jaar.JaarDagen;
    const TAanstellingTabel& tabel = jaar.JaarAanstellingTabel;
    const int aantal = jaar.AantalJaarAanstellingen;
    TDagroostercontrole c;
    c.Eerste = dagnummer;
    c.Laatste = dagnummer;
    // The day number is an offset from 1 January, so day 0 is WerkjaarBegin.
    const double datum = jaar.WerkjaarBegin + dagnummer;
    // A result of 0 or below means no appointment covers the date. Volledig then stays false and c
    // is returned before any limits are checked.
    const int p = PeriodeVanDatum(1, tabel, aantal, datum);
    const int weken = p > 0 ? tabel[p].Roosterduur : 0;
    std::int32_t werk = 0;
    std::int32_t flex = 0;
    // The && order runs RoosterperiodeVanDatum and then VulRoosterUitDagen only while each earlier
    // step succeeded. Both take Eerste and Laatste, and the second fills the buffer and the work
    // and flex minutes from the days.
    c.Volledig = p > 0 && RoosterperiodeVanDatum(jaar, p, c.Eerste, c.Laatste, datum) &&
                 VulRoosterUitDagen(werk, flex, c.Eerste, c.Laatste, weken, c.Buffer, dagen);
    if (!c.Volledig) {
        return c;
    }
    const TAanstellingRecord& aanstelling = tabel[p];
    // The limits scale with the roster length: 2160 contract minutes a week over 2 weeks gives
    // 4320.
    const std::int32_t contract = aanstelling.Contractminuten * weken;
    const std::int32_t flexMax = aanstelling.Flexminuten * weken;
    const auto uurMin = [](std::int32_t minuten) {
        return UurMinTekst(MinutenNaarUurMin(minuten));
    };
    // Rostered work must reach the contract, and work plus flex must stay within the contract plus
    // the flex maximum. A failure here only adds text; the overlap and hour checks still run.
    if (werk < contract || werk + flex > contract + flexMax) {
        c.Tekst = QStringLiteral("Geroosterde werkuren zijn niet correct.\r\nGeroosterde "
                                 "werktijd : ") +
                  uurMin(werk) + QStringLiteral(" UU:MM.\r\n") +
                  QStringLiteral("Beschikbare contracturen : ") + uurMin(contract) +
                  QStringLiteral(" UU:MM\r\n") + QStringLiteral("+ Beschikbare flexuren : ") +
                  uurMin(flexMax) + QStringLiteral(" UU:MM.\r\n\r\n");
    }
    QStringList meldingen;
    int kolom = 0;
    int rij = 0;
    // Overlap is checked first. Only when it finds no faults are its messages cleared and the
    // hours checked, so hour messages never mix with overlap messages.
    int fouten = ControleerRoosterOverlap(c.Buffer, weken, 1, meldingen, kolom, rij);
    if (fouten == 0) {
        meldingen.clear();
        fouten = ControleerRoosterUren(1, c.Buffer, weken, meldingen, p, 2, tabel);
    }
    c.Meldingen = Berichttekst(meldingen);
    // With faults, the title reports errors and Soorten is not filled. Otherwise
    // GeroosterdeTijdsoorten collects the kinds in the roster.
    if (fouten > 0) {
        c.Tekst += QStringLiteral("Rooster onjuist. ") + c.Meldingen;
        c.Titel = QStringLiteral("Fouten in rooster");
    } else {
        GeroosterdeTijdsoorten(c.Buffer, weken, c.Soorten);
        c.Titel = QStringLiteral("Te roosteren");
    }
    // The hint is added only when there is already text, from a minutes mismatch or from faults.
    if (metHint && !c.Tekst.isEmpty()) {
        c.Tekst += QStringLiteral("\r\n\r\n") +
                   QStringLiteral("Om de fout te corrigeren kunt u met de pijltjestoetsen ook "
                                  "naar een andere dag gaan.") +
                   QStringLiteral("\r\n\r\nKlik op Annuleren om de wijzigingen ongedaan te "
                                  "maken");
    }
    return c;
}

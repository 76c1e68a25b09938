/*
 * Keeps a roster as a grid of text cells (TRoostertabel) that is read into and written back from a
 * TRoosterbuffer of weeks, days and slots, each slot holding a begin, an end and a duration; grid
 * column k stands for slot (k - 1) / 3 and part (k - 1) % 3 + 1, and row r for week (r - 1) / 7 +
 * 1 and day (r - 1) % 7 + 1. Around the grid it works out which columns and rows are shown and may
 * be entered, as bit sets, and where the cursor may go. It fills in derived cells, counts totals
 * for the information bar, and reshapes the pattern: it merges or splits contract and flex time,
 * rotates weeks and copies weeks. PasRoosterToe writes the buffer onto the year's day records,
 * aligned to the cycle grid of Roostercyclus. ReconstrueerRooster reads a buffer back from those
 * days and warns about totals that do not match the appointment.
 */
#include "core/rooster/Roosterlogica.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/berekening/BerekenWerknemer.h"
#include "core/dagen/Feestdagen.h"
#include "core/dagen/Periodefuncties.h"
#include "core/rooster/Roostercyclus.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

double Tijd(std::int32_t minuten) {
    // Minutes become a fraction of a day: 90 minutes gives 0.0625.
    return minuten / 1440.0;
}

// Indexed by slot number when RoosterKolomkop builds a heading.
const std::array<const char*, 8> kSlotkoppen = {"Werk", "Flex", "WO",  "ATV",
                                                "PZV",  "WO2",  "POV", "PBV"};

// The slot of a grid column 1..24 and the part (begin, end, duration) it holds.
int SlotVanKolom(int kolom) {
    // Column 5 gives slot (5 - 1) / 3 = 1, and DeelVanKolom gives part (5 - 1) % 3 + 1 = 2.
    return (kolom - 1) / 3;
}
int DeelVanKolom(int kolom) {
    return (kolom - 1) % 3 + 1;
}

// Sets a cell only when its text changes, so that what the user typed stays as typed.
void ZetCel(TRoostertabel& tabel, int kolom, int rij, double tijd) {
    const QString tekst = RoostertijdTekst(tijd);
    if (tabel.Cel(kolom, rij) != tekst) {
        tabel.Cel(kolom, rij) = tekst;
    }
}

// The span of two intervals that touch (or the other when one is empty); empty otherwise.
struct TSpanne {
    double Begin = 0.0;
    double Eind = 0.0;
    // An interval of zero length also counts as empty.
    bool Leeg() const { return Eind <= Begin; }
};

TSpanne Spanne(double b1, double e1, double b2, double e2) {
    TSpanne s;
    OverspanningIntervallen(s.Begin, s.Eind, b1, e1, b2, e2);
    return s;
}

// Clips the interval to the span; true when something of it is left.
bool Knip(TTijdvak& vak, const TSpanne& spanne) {
    vak.Eind = std::min(vak.Eind, spanne.Eind);
    vak.Begin = std::max(vak.Begin, spanne.Begin);
    // An interval with nothing left is reset to 0..0 rather than left inverted.
    if (vak.Eind <= vak.Begin) {
        vak.Begin = 0.0;
        vak.Eind = 0.0;
        return false;
    }
    return true;
}

void Leeg(TTijdvak& vak) {
    vak.Begin = 0.0;
    vak.Eind = 0.0;
}

void Neem(TTijdvak& vak, const TRoosterTijd& tijd) {
    vak.Begin = tijd.Begin;
    vak.Eind = tijd.Eind;
}

void ZetVlag(TDagRecord& dag, TTijdsoort soort, bool aan) {
    if (aan) {
        dag.Zet(soort);
    } else {
        dag.Wis(soort);
    }
}

bool Heeft(std::uint8_t soorten, int slot) {
    // soorten is a bit set with bit `slot` for each slot that the roster holds.
    return (soorten & (1u << slot)) != 0;
}

// A clipped kind (best guess): clipped to the new span, its flag by what is left.
void KnipSoort(TDagRecord& dag, TTijdvak& vak, TTijdsoort soort, const TSpanne& nieuw) {
    ZetVlag(dag, soort, Knip(vak, nieuw));
}

// Sickness and pregnancy leave that are not rostered: clipped with best guess, otherwise a
// booked day keeps being booked over the new working time.
void KnipOfVolg(TDagRecord& dag, TTijdvak& vak, TTijdsoort soort, bool bestGuess,
                const TSpanne& nieuw) {
    // A kind that is not booked on the day is left as it is.
    if (!dag.Heeft(soort)) {
        return;
    }
    if (bestGuess && !nieuw.Leeg()) {
        KnipSoort(dag, vak, soort, nieuw);
    } else {
        // Without best guess, or with no new working time, the booking takes over the new span as
        // it is, even when that span is empty.
        vak.Begin = nieuw.Begin;
        vak.Eind = nieuw.Eind;
    }
}

// One day of PasRoosterToe; `r` is the roster day that falls on it.
void PasRoosterdagToe(TDagRecord& D, const TRoosterdag& r, std::uint8_t soorten, bool bestGuess,
                      double stempel) {
    // 1. Every kind of the day is written anew.
    for (TTijdvak* vak :
         {&D.Werk, &D.Onderbreking, &D.Overwerk, &D.Verlof, &D.ATV, &D.BijzonderVerlof, &D.Ziekte,
          &D.Bevallingsverlof, &D.Ouderschapsverlof, &D.Flex, &D.Onderbreking2}) {
        // The stamp is written on every listed interval, also on those that the steps below empty.
        vak->Tijdstempel = stempel;
    }
    // 2. The working time before and after.
    const TSpanne oud = Spanne(D.Werk.Begin, D.Werk.Eind, D.Flex.Begin, D.Flex.Eind);
    const TRoosterTijd& werk = r[rsWerk];
    const TRoosterTijd& flex = r[rsFlex];
    const TSpanne nieuw = Spanne(werk.Begin, werk.Eind, flex.Begin, flex.Eind);
    // 3. Work.
    Neem(D.Werk, werk);
    // 4. Flex: rostered, fitted around the new work, or gone.
    if (Heeft(soorten, rsFlex)) {
        Neem(D.Flex, flex);
    } else if (D.Heeft(tsFlex) && bestGuess) {
        // Flex that starts before the new work is cut at the start of the work, and flex that ends
        // after it is cut at its end. Example: with work 9:00-17:00, flex 8:00-10:00 becomes
        // 8:00-9:00 and is kept, because it no longer overlaps.
        if (D.Flex.Begin < D.Werk.Begin) {
            D.Flex.Eind = D.Werk.Begin;
        }
        if (D.Flex.Eind > D.Werk.Eind) {
            D.Flex.Begin = D.Werk.Eind;
        }
        if (D.Flex.Eind <= D.Flex.Begin ||
            OverlapUren(D.Flex.Begin, D.Flex.Eind, D.Werk.Begin, D.Werk.Eind) > 0) {
            Leeg(D.Flex);
        }
    } else {
        Leeg(D.Flex);
    }
    // 5. The day's kind.
    bool atvVol = false;
    bool ziekteVol = false;
    bool bevallingVol = false;
    const bool feestdag = D.Heeft(tsFeestdag);
    // With no working time left, only the flags listed here are cleared; sickness and
    // pregnancy-leave flags stay, and their intervals are handled in steps 11 and 12.
    if (D.Werk.Begin >= D.Werk.Eind && D.Flex.Begin >= D.Flex.Eind) {
        for (TTijdsoort s : {tsWerk, tsVerlof, tsATV, tsFlex, tsBijzonderVerlof}) {
            D.Wis(s);
        }
        for (TTijdvak* vak : {&D.ATV, &D.Verlof, &D.Ziekte, &D.Bevallingsverlof}) {
            Leeg(*vak);
        }
    } else if (!feestdag) {
        ZetVlag(D, tsWerk, D.Werk.Begin < D.Werk.Eind);
        ZetVlag(D, tsFlex, D.Flex.Begin < D.Flex.Eind);
        // A booking of the whole working time follows the new working time.
        const auto volg = [&](TTijdvak& vak, bool geboekt) {
            // Only a booking that exactly matched the old span follows. Example: old span
            // 9:00-17:00, ATV 9:00-17:00, new span 8:00-16:00 gives ATV 8:00-16:00. Returning true
            // makes steps 10 to 12 skip that kind.
            if (geboekt && vak.Begin == oud.Begin && vak.Eind == oud.Eind) {
                vak.Begin = nieuw.Begin;
                vak.Eind = nieuw.Eind;
                return true;
            }
            return false;
        };
        atvVol = volg(D.ATV, D.Heeft(tsATV) || D.Heeft(tsCollectieveATV));
        volg(D.Verlof, D.Heeft(tsVerlof));
        ziekteVol = volg(D.Ziekte, D.Heeft(tsZiekte));
        bevallingVol = volg(D.Bevallingsverlof, D.Heeft(tsBevallingsverlof));
        volg(D.BijzonderVerlof, D.Heeft(tsBijzonderVerlof));
    }
    // 6. and 7. The breaks.
    if (Heeft(soorten, rsWerkonderbreking)) {
        const TRoosterTijd& wo = r[rsWerkonderbreking];
        Neem(D.Onderbreking, wo);
        // The break is flagged only when the day has new working time and the break has length.
        ZetVlag(D, tsWerkonderbreking, !nieuw.Leeg() && wo.Eind > wo.Begin);
    } else {
        Leeg(D.Onderbreking);
        D.Wis(tsWerkonderbreking);
    }
    if (Heeft(soorten, rsWerkonderbreking2)) {
        const TRoosterTijd& wo2 = r[rsWerkonderbreking2];
        Neem(D.Onderbreking2, wo2);
        ZetVlag(D, tsWerkonderbreking2, wo2.Eind >= wo2.Begin);
    } else {
        Leeg(D.Onderbreking2);
        D.Wis(tsWerkonderbreking2);
    }
    // 8. Leave is clipped with best guess; otherwise it stays as it was booked (a full-day
    // leave has just followed the new working time).
    if (D.Heeft(tsVerlof) && bestGuess && !nieuw.Leeg()) {
        // Leave that followed the new working time in step 5 already equals the new span, so the
        // clipping keeps it whole.
        KnipSoort(D, D.Verlof, tsVerlof, nieuw);
    }
    // 9. Special leave.
    if (D.Heeft(tsBijzonderVerlof) && bestGuess && !nieuw.Leeg()) {
        // Unlike ordinary leave, special leave is emptied and unflagged whenever best guess is off
        // or there is no new working time.
        KnipSoort(D, D.BijzonderVerlof, tsBijzonderVerlof, nieuw);
    } else {
        Leeg(D.BijzonderVerlof);
        D.Wis(tsBijzonderVerlof);
    }
    // 10. ATV that the roster does not hold.
    if (!Heeft(soorten, rsATV) && !atvVol) {
        const bool geboekt = D.Heeft(tsATV) || D.Heeft(tsCollectieveATV);
        if (geboekt && bestGuess && !nieuw.Leeg()) {
            // When nothing of the ATV is left, both ATV flags go; when something is left and the
            // day has no collective ATV, it is flagged as ordinary ATV.
            if (!Knip(D.ATV, nieuw)) {
                D.Wis(tsATV);
                D.Wis(tsCollectieveATV);
            } else if (!D.Heeft(tsCollectieveATV)) {
                D.Zet(tsATV);
            }
        } else {
            Leeg(D.ATV);
            D.Wis(tsATV);
        }
    }
    // 11. and 12. Sickness and pregnancy leave that the roster does not hold.
    if (!Heeft(soorten, rsZiekte) && !ziekteVol) {
        KnipOfVolg(D, D.Ziekte, tsZiekte, bestGuess, nieuw);
    }
    if (!Heeft(soorten, rsBevallingsverlof) && !bevallingVol) {
        KnipOfVolg(D, D.Bevallingsverlof, tsBevallingsverlof, bestGuess, nieuw);
    }
    // 13. Parental leave that the roster does not hold.
    if (!Heeft(soorten, rsOuderschapsverlof)) {
        // Without best guess, or with no new working time, parental leave that the roster does not
        // hold is removed.
        if (D.Heeft(tsOuderschapsverlof) && bestGuess && !nieuw.Leeg()) {
            KnipSoort(D, D.Ouderschapsverlof, tsOuderschapsverlof, nieuw);
        } else {
            Leeg(D.Ouderschapsverlof);
            D.Wis(tsOuderschapsverlof);
        }
    }
    // 14. The co-rostered partial absences.
    if (!feestdag) {
        // A day with collective ATV keeps its own ATV time instead of the roster's.
        if (Heeft(soorten, rsATV) && !D.Heeft(tsCollectieveATV)) {
            const TRoosterTijd& atv = r[rsATV];
            Neem(D.ATV, atv);
            ZetVlag(D, tsATV, atv.Eind > atv.Begin);
        }
        if (Heeft(soorten, rsOuderschapsverlof)) {
            const TRoosterTijd& pov = r[rsOuderschapsverlof];
            Neem(D.Ouderschapsverlof, pov);
            ZetVlag(D, tsOuderschapsverlof, pov.Eind > pov.Begin);
        }
        if (Heeft(soorten, rsBevallingsverlof)) {
            const TRoosterTijd& pbv = r[rsBevallingsverlof];
            Neem(D.Bevallingsverlof, pbv);
            ZetVlag(D, tsBevallingsverlof, pbv.Eind - pbv.Begin > 0);
        }
    }
    // 15. Partial sickness in the roster marks every day of the range.
    if (Heeft(soorten, rsZiekte)) {
        Neem(D.Ziekte, r[rsZiekte]);
        // The sickness flag is set even when the roster's sickness time has no length.
        D.Zet(tsZiekte);
    }
}

} // namespace

// ---- The grid -------------------------------------------------------------------------------

std::optional<double> LeesRoostertijd(const QString& tekst) {
    static const QRegularExpression cijfer(QStringLiteral("\\d"));
    // Text with no digit, such as an empty or blank cell, reads as midnight (0.0) and not as an
    // error.
    if (!tekst.contains(cijfer)) {
        return 0.0;
    }
    // The hours may have zero to two digits, so ":30" reads as 0:30; the minutes need exactly two
    // digits, so "7:5" fails.
    static const QRegularExpression patroon(
        QStringLiteral("^\\s*(\\d{0,2})\\s*:\\s*(\\d{2})\\s*$"));
    const auto treffer = patroon.match(tekst);
    if (!treffer.hasMatch()) {
        return std::nullopt;
    }
    const int uren = treffer.captured(1).toInt();
    const int minuten = treffer.captured(2).toInt();
    // 24:00 and higher are rejected. "8:30" gives 510 minutes, which is 510 / 1440 of a day.
    if (uren > 23 || minuten > 59) {
        return std::nullopt;
    }
    return Tijd(uren * 60 + minuten);
}

QString NormaleTijdtekst(const QString& tekst) {
    const auto tijd = LeesRoostertijd(tekst);
    if (!tijd) {
        return tekst;
    }
    // Rounding undoes the floating-point error of the division in Tijd. Example: " 8 : 05" becomes
    // "08:05", and text without digits becomes "00:00".
    const auto minuten = static_cast<int>(std::llround(*tijd * 1440.0));
    return QStringLiteral("%1:%2")
        .arg(minuten / 60, 2, 10, QLatin1Char('0'))
        .arg(minuten % 60, 2, 10, QLatin1Char('0'));
}

bool RoosterUitTabel(const TRoostertabel& tabel, TRoosterbuffer& buffer, int& kolom, int& rij,
                     QString& fout) {
    // The cells are read into a local buffer, so `buffer` is changed only when every cell can be
    // read.
    TRoosterbuffer gelezen;
    for (int r = 1; r <= LaatsteRoosterrij; ++r) {
        // Row 9 is week 2, day 2.
        TRoosterdag& rd = gelezen[(r - 1) / 7 + 1][(r - 1) % 7 + 1];
        for (int k = 1; k <= LaatsteRoosterkolom; ++k) {
            const auto tijd = LeesRoostertijd(tabel.Cel(k, r));
            if (!tijd) {
                // The failing cell is returned to the caller through kolom and rij.
                kolom = k;
                rij = r;
                // The column as the table's heading names it (" C & F Begintijd " in the
                // automatic mode).
                const QString kop = tabel.Cel(k, 0).trimmed();
                fout = QStringLiteral("\"%1\" is geen geldige tijd (%2, %3).")
                           .arg(tabel.Cel(k, r).trimmed(), RoosterDaglabel(r),
                                kop.isEmpty() ? RoosterKolomkop(k, rmContractPlusFlex).trimmed()
                                              : kop);
                return false;
            }
            TRoosterTijd& t = rd[static_cast<std::size_t>(SlotVanKolom(k))];
            switch (DeelVanKolom(k)) {
            case rdBegin:
                t.Begin = *tijd;
                break;
            case rdEind:
                t.Eind = *tijd;
                break;
            default:
                t.Duur = *tijd;
                break;
            }
        }
    }
    buffer = gelezen;
    return true;
}

// All three parts of every slot are overwritten, whatever the table held before.
void RoosterNaarTabel(const TRoosterbuffer& buffer, TRoostertabel& tabel) {
    for (int r = 1; r <= LaatsteRoosterrij; ++r) {
        const TRoosterdag& rd = buffer[(r - 1) / 7 + 1][(r - 1) % 7 + 1];
        for (int s = 0; s < AantalRoosterslots; ++s) {
            const TRoosterTijd& t = rd[static_cast<std::size_t>(s)];
            tabel.Cel(RoosterKolom(s, rdBegin), r) = RoostertijdTekst(t.Begin);
            tabel.Cel(RoosterKolom(s, rdEind), r) = RoostertijdTekst(t.Eind);
            tabel.Cel(RoosterKolom(s, rdDuur), r) = RoostertijdTekst(t.Duur);
        }
    }
}

TRoostertabel LegeRoostertabel(int modus) {
    // Row 0 holds the headings, column 0 holds the day labels, and every cell starts as "00:00".
    TRoostertabel tabel;
    for (int k = 1; k <= LaatsteRoosterkolom; ++k) {
        tabel.Cel(k, 0) = RoosterKolomkop(k, modus);
        for (int r = 1; r <= LaatsteRoosterrij; ++r) {
            tabel.Cel(k, r) = QStringLiteral("00:00");
        }
    }
    for (int r = 1; r <= LaatsteRoosterrij; ++r) {
        tabel.Cel(0, r) = RoosterDaglabel(r);
    }
    return tabel;
}

QString RoosterKolomkop(int kolom, int modus) {
    if (kolom < 1 || kolom > LaatsteRoosterkolom) {
        return {};
    }
    const int slot = SlotVanKolom(kolom);
    const int deel = DeelVanKolom(kolom);
    // In the automatic mode, only the headings of the work slot differ; every other slot keeps its
    // own name.
    if (slot == rsWerk && modus == rmAutoContractFlex) {
        static const std::array<QString, 3> kAuto = {QStringLiteral(" C & F Begintijd "),
                                                     QStringLiteral(" C & F Eindtijd "),
                                                     QStringLiteral(" C & F Duur ")};
        return kAuto[static_cast<std::size_t>(deel - 1)];
    }
    const QString naam = QLatin1Char(' ') +
                         QString::fromLatin1(kSlotkoppen[static_cast<std::size_t>(slot)]) +
                         QLatin1Char(' ');
    switch (deel) {
    case rdBegin:
        return naam + QStringLiteral("Begintijd ");
    case rdEind:
        return naam + QStringLiteral("Eindtijd ");
    default:
        // " Werk Duur " ends with a blank, the other durations do not.
        return naam + (slot == rsWerk ? QStringLiteral("Duur ") : QStringLiteral("Duur"));
    }
}

QString RoosterDaglabel(int rij) {
    if (rij < 1 || rij > LaatsteRoosterrij) {
        return {};
    }
    // Row 9 gives LangeDagnaam(2) followed by " 2".
    return LangeDagnaam((rij - 1) % 7 + 1) + QLatin1Char(' ') + QString::number((rij - 1) / 7 + 1);
}

bool GeldigeRoosterlengte(int weken) {
    return weken >= 1 && weken <= MaxRoosterweken;
}

QString OngeldigeRoosterlengteTekst(int weken) {
    return QStringLiteral("Roosterduur van %1 weken is ongeldig: een rooster heeft 1 tot en met "
                          "%2 weken.")
        .arg(weken)
        .arg(MaxRoosterweken);
}

QList<int> Roosterlengtes(int weken) {
    // An invalid length offers only 1; otherwise the divisors are returned, for example 1, 2, 3
    // and 6 for 6 weeks.
    if (!GeldigeRoosterlengte(weken)) {
        return {1};
    }
    QList<int> lengtes;
    for (int d = 1; d <= weken; ++d) {
        if (weken % d == 0) {
            lengtes.append(d);
        }
    }
    return lengtes;
}

// ---- What is shown and may be edited --------------------------------------------------------

namespace {

std::uint32_t Kolommen(int van, int tot) {
    // Bit c stands for column c; bit 0 is never set, since columns start at 1.
    std::uint32_t set = 0;
    for (int c = van; c <= tot; ++c) {
        set |= 1u << c;
    }
    return set;
}

} // namespace

TRoosterzicht BepaalRoosterzicht(int modus, int meeroosteren, int invullen, int zatZondag,
                                 int weken) {
    TRoosterzicht zicht;
    // 1. The roster mode.
    std::uint32_t kolommen = Kolommen(1, 24);
    // The contract-only and automatic modes hide columns 4 to 6; the flex-only mode hides columns
    // 1 to 3.
    if (modus == rmAlleenContract || modus == rmAutoContractFlex) {
        kolommen &= ~Kolommen(4, 6);
    } else if (modus == rmAlleenFlex) {
        kolommen &= ~Kolommen(1, 3);
    }
    // 2. The co-rostered kinds shown.
    std::uint32_t mee = Kolommen(1, 6);
    if (meeroosteren >= 1 && meeroosteren <= 6) {
        // Columns 1 to 6 are always candidates. A choice m from 1 to 6 adds columns 3m + 4 to 3m +
        // 6 (m 1 gives 7 to 9, m 6 gives 22 to 24), and 7 adds all of them.
        mee |= Kolommen(3 * meeroosteren + 4, 3 * meeroosteren + 6);
    } else if (meeroosteren == 7) {
        mee = Kolommen(1, 24);
    }
    zicht.Kolommen = kolommen & mee;
    // 3. What the cursor may enter.
    zicht.Invulkolommen = zicht.Kolommen;
    for (int s = 0; s < AantalRoosterslots; ++s) {
        // Mode 2 leaves only the durations open to entry and mode 1 only the begin and end times;
        // any other value leaves every shown column open.
        if (invullen == 2) {
            zicht.Invulkolommen &=
                ~(1u << RoosterKolom(s, rdBegin) | 1u << RoosterKolom(s, rdEind));
        } else if (invullen == 1) {
            zicht.Invulkolommen &= ~(1u << RoosterKolom(s, rdDuur));
        }
    }
    // 4. The rows of the roster length, less the weekend days not rostered.
    const int n = GeldigeRoosterlengte(weken) ? weken : 1;
    for (int r = 1; r <= 7 * n; ++r) {
        zicht.Rijen |= std::uint64_t{1} << r;
    }
    for (int i = 0; i < MaxRoosterweken; ++i) {
        // Value 0 hides days 6 and 7 of every week, value 1 hides only day 7, and any other value
        // hides none; the highest row, 56, still fits in 64 bits.
        if (zatZondag == 0) {
            zicht.Rijen &= ~(std::uint64_t{1} << (7 * i + 6) | std::uint64_t{1} << (7 * i + 7));
        } else if (zatZondag == 1) {
            zicht.Rijen &= ~(std::uint64_t{1} << (7 * i + 7));
        }
    }
    return zicht;
}

namespace {

// The next column the cursor may enter at or after `kolom`, searching from column 1 again
// when none follows; 24 when there is none at all.
int VolgendeInvulkolom(int kolom, const TRoosterzicht& zicht) {
    for (int c = std::max(kolom, 1); c <= LaatsteRoosterkolom; ++c) {
        if (zicht.Invul(c)) {
            return c;
        }
    }
    for (int c = 1; c <= LaatsteRoosterkolom; ++c) {
        if (zicht.Invul(c)) {
            return c;
        }
    }
    return LaatsteRoosterkolom;
}

int VolgendeZichtbareRij(int rij, const TRoosterzicht& zicht) {
    for (int r = std::max(rij, 1); r <= LaatsteRoosterrij; ++r) {
        if (zicht.Rij(r)) {
            return r;
        }
    }
    for (int r = 1; r <= LaatsteRoosterrij; ++r) {
        if (zicht.Rij(r)) {
            return r;
        }
    }
    return LaatsteRoosterrij;
}

} // namespace

// Returns true only when the given cell may already be entered. Otherwise it moves kolom and rij
// in at most four steps and returns false, also when the move reached a cell that may be entered.
bool KiesRoostercel(int& kolom, int& rij, const TRoosterzicht& zicht) {
    const auto mag = [&] {
        return zicht.Rij(rij) && zicht.Invul(kolom);
    };
    if (mag()) {
        return true;
    }
    // Each step moves on; a grid without a cell to enter ends where the search ends.
    for (int stap = 0; stap < 4 && !mag(); ++stap) {
        if (zicht.Rij(rij)) {
            const int c = VolgendeInvulkolom(kolom, zicht);
            // A column at or before the current one means the column search wrapped around, so the
            // cursor also goes down to the next shown row.
            if (c <= kolom) {
                rij = zicht.Rij(rij + 1) ? rij + 1 : VolgendeZichtbareRij(rij + 1, zicht);
            }
            kolom = c;
        } else {
            const int r = VolgendeZichtbareRij(rij, zicht);
            // A row at or before the current one means the row search wrapped around, so the
            // cursor also moves on to the next column open to entry.
            if (r <= rij) {
                kolom = zicht.Invul(kolom + 1) ? kolom + 1 : VolgendeInvulkolom(kolom + 1, zicht);
            }
            rij = r;
        }
    }
    return false;
}

// ---- Week tabs and cycle numbers --------------------------------------------------------------

double RoosterWeekstart(int weken, double roosterstart, int cyclusnummer) {
    if (!GeldigeRoosterlengte(weken)) {
        return std::trunc(roosterstart);
    }
    const auto n = static_cast<std::uint16_t>(weken);
    // Example: with weken 2 and cyclusnummer 3, the result is 28 days after the start of the cycle
    // that holds roosterstart.
    return RoostercyclusBegin(RoostercyclusNummer(n, roosterstart), n) +
           (cyclusnummer - 1) * 7.0 * weken;
}

QStringList RoosterWeektabs(int weken, double weekstart, bool toondata) {
    QStringList tabs;
    const int n = GeldigeRoosterlengte(weken) ? weken : 1;
    // Gives "Week 1" to "Week n", each followed by its first date when toondata is set.
    for (int b = 0; b < n; ++b) {
        QString tab = QStringLiteral("Week ") + QString::number(b + 1);
        if (toondata) {
            tab += QStringLiteral(": ") + KorteDatumTekst(weekstart + 7.0 * b);
        }
        tabs << tab;
    }
    return tabs;
}

int GrootsteRoostercyclusnummer(double roosterstart, double roostereinde, int weken) {
    const int n = GeldigeRoosterlengte(weken) ? weken : 1;
    // Example: start and end 20 days apart with weken 2 give 20 / 14 + 2 = 3.
    return (Trunc(roostereinde) - Trunc(roosterstart)) / (7 * n) + 2;
}

int CyclusnummerVanDatum(int weken, double aanstellingBegin, double datum) {
    if (!GeldigeRoosterlengte(weken)) {
        return 2;
    }
    const auto n = static_cast<std::uint16_t>(weken);
    const double begin = RoostercyclusBegin(RoostercyclusNummer(n, aanstellingBegin), n);
    // Counts from the first day of the cycle that holds the appointment's begin date. With weken 1
    // and datum 15 days after that day, it gives 15 / 7 + 1 = 3.
    return Trunc(datum - begin) / (7 * weken) + 1;
}

bool EersteRoosterperiode(const TWerknemerJaar& jaar, int index, int& eerste, int& laatste) {
    if (index < 1 || index > TAanstellingTabel::Grootte) {
        return false;
    }
    const TAanstellingRecord& aanstelling = jaar.JaarAanstellingTabel[index];
    if (!GeldigeRoosterlengte(aanstelling.Roosterduur)) {
        return false;
    }
    const auto n = static_cast<std::uint16_t>(aanstelling.Roosterduur);
    // The cycle that holds the appointment's begin date, moved later by the placement rules of
    // RoosterperiodeVanafCyclus.
    return RoosterperiodeVanafCyclus(jaar, index, eerste, laatste,
                                     RoostercyclusBeginVanDatum(n, aanstelling.Begindatum));
}

// ---- Automatic completion --------------------------------------------------------------------

void WerkRoosterBij(TRoostertabel& tabel, const TRoosterInvulopties& opties) {
    // A default begin time of midnight counts as no default.
    const bool standaard =
        opties.DefaultBegintijdBool && TijdInMinuten(opties.DefaultBegintijd) != 0;
    for (int r = 1; r <= LaatsteRoosterrij; ++r) {
        // Minutes by column number; index 0 is unused.
        std::array<std::int32_t, LaatsteRoosterkolom + 1> m{};
        bool leesbaar = true;
        for (int k = 1; k <= LaatsteRoosterkolom && leesbaar; ++k) {
            const auto tijd = LeesRoostertijd(tabel.Cel(k, r));
            leesbaar = tijd.has_value();
            m[static_cast<std::size_t>(k)] = tijd ? TijdInMinuten(*tijd) : 0;
        }
        // A row with any unreadable cell is skipped whole, so nothing in it is derived.
        if (!leesbaar) {
            continue;
        }
        const auto cel = [&m](int slot, int deel) -> std::int32_t& {
            return m[static_cast<std::size_t>(RoosterKolom(slot, deel))];
        };
        // 1. The day's start and end from its work and flex time.
        const std::int32_t wB = cel(rsWerk, rdBegin);
        const std::int32_t wE = cel(rsWerk, rdEind);
        const std::int32_t fB = cel(rsFlex, rdBegin);
        const std::int32_t fE = cel(rsFlex, rdEind);
        // Example: work 9:00-17:00 with flex 17:00-19:00 gives A 9:00 and Z 19:00. Flex 7:00-9:00
        // before the same work gives A 7:00 and Z 17:00. With neither, both stay at the default
        // begin time.
        std::int32_t A = TijdInMinuten(opties.DefaultBegintijd);
        std::int32_t Z = A;
        const bool werk = wB != wE;
        const bool flex = fB != fE;
        if (werk && (!flex || fB > wB)) {
            A = wB;
            Z = flex ? fE : wE;
        }
        if (flex && (!werk || wB >= fB)) {
            A = fB;
            Z = werk ? wE : fE;
        }
        // 2. The worked-out column.
        for (int s = 0; s < AantalRoosterslots; ++s) {
            std::int32_t& b = cel(s, rdBegin);
            std::int32_t& e = cel(s, rdEind);
            std::int32_t& d = cel(s, rdDuur);
            // The test is not taken modulo a day, so a slot through midnight, such as 22:00-02:00
            // with duration 4:00, is worked out again. In mode 2, (1320 + 240) % 1440 = 120 gives
            // the same end, so ZetCel leaves the cell as it is.
            if (e - b == d) {
                continue;
            }
            // Mode 2 derives the end from begin plus duration, and mode 1 derives the duration
            // from end minus begin, wrapped into a day. Any other mode leaves the row. The minutes
            // in m change through the references, so step 3 sees the new values.
            if (opties.Autoupdate == 2) {
                e = (b + d) % 1440;
                ZetCel(tabel, RoosterKolom(s, rdEind), r, Tijd(e));
            } else if (opties.Autoupdate == 1) {
                d = ((e - b) % 1440 + 1440) % 1440;
                ZetCel(tabel, RoosterKolom(s, rdDuur), r, Tijd(d));
            }
        }
        // 3. Empty slots begin where the day does.
        if (standaard) {
            for (int s = 0; s < AantalRoosterslots; ++s) {
                // A slot whose begin equals its end gets both set to the day's end time Z if it is
                // flex, and to its start time A otherwise.
                if (cel(s, rdBegin) == cel(s, rdEind)) {
                    const std::int32_t t = s == rsFlex ? Z : A;
                    ZetCel(tabel, RoosterKolom(s, rdBegin), r, Tijd(t));
                    ZetCel(tabel, RoosterKolom(s, rdEind), r, Tijd(t));
                }
            }
        }
    }
}

// ---- Totals and the information bar -----------------------------------------------------------

std::array<std::int32_t, AantalRoosterslots> TelSoortTotalen(const TRoosterbuffer& buffer,
                                                             int weken) {
    std::array<std::int32_t, AantalRoosterslots> totalen{};
    // An invalid length gives all zeros.
    const int n = GeldigeRoosterlengte(weken) ? weken : 0;
    for (int w = 1; w <= n; ++w) {
        for (int d = 1; d <= 7; ++d) {
            for (std::size_t s = 0; s < totalen.size(); ++s) {
                totalen[s] += TijdInMinuten(buffer[w][d][s].Duur);
            }
        }
    }
    return totalen;
}

std::array<QString, 3> RoosterInfoTeksten(const TRoosterbuffer& buffer, int weken, int modus,
                                          int meeroosteren, std::int32_t C, std::int32_t F) {
    const auto totalen = TelSoortTotalen(buffer, weken);
    double werk = 0.0;
    double flex = 0.0;
    RoosterTotalen(buffer, weken, werk, flex);
    const std::int32_t W = TijdInMinuten(werk);
    const std::int32_t X = TijdInMinuten(flex);
    std::int32_t P = 0;
    if (meeroosteren >= 1 && meeroosteren <= 6) {
        // Choice m from 1 to 6 counts slot m + 1, the slot whose columns BepaalRoosterzicht shows
        // for m; choice 7 counts every slot from the first break on.
        P = totalen[static_cast<std::size_t>(meeroosteren + 1)];
    } else if (meeroosteren == 7) {
        for (int s = rsWerkonderbreking; s < AantalRoosterslots; ++s) {
            P += totalen[static_cast<std::size_t>(s)];
        }
    }
    std::array<QString, 3> teksten;
    switch (modus) {
    case rmAlleenContract:
        teksten[0] =
            QStringLiteral("Contracturen per week: ") + MinutenTekst(C) + QStringLiteral(" UU:MM");
        break;
    case rmAutoContractFlex:
        teksten[0] = QStringLiteral("Contract & Flex per week: ") + MinutenTekst(C) +
                     QStringLiteral(" & ") + MinutenTekst(F);
        break;
    case rmContractPlusFlex:
        teksten[0] = QStringLiteral("Contract + Flex per week: ") + MinutenTekst(C) +
                     QStringLiteral(" + ") + MinutenTekst(F);
        break;
    default:
        teksten[0] =
            QStringLiteral("Max Flexuren per week: ") + MinutenTekst(F) + QStringLiteral(" UU:MM");
        break;
    }
    // C and F are per week, so the range runs from weken * C to weken * (C + F).
    teksten[1] = QStringLiteral("Roosterduur: ") + QString::number(weken) +
                 QStringLiteral(" weken = ") + MinutenTekst(weken * C) + QStringLiteral(" - ") +
                 MinutenTekst(weken * (C + F));
    if (modus == rmAutoContractFlex) {
        teksten[2] = QStringLiteral("Ingevoerd: Contract & Flexuren ") + MinutenTekst(W + X) +
                     QStringLiteral(", Meegeroosterd ") + MinutenTekst(P);
    } else {
        teksten[2] = QStringLiteral("Ingevoerd: Contracturen ") + MinutenTekst(W) +
                     QStringLiteral(" Flex ") + MinutenTekst(X) +
                     QStringLiteral(", Meegeroosterd ") + MinutenTekst(P);
    }
    return teksten;
}

// ---- Changing the pattern -------------------------------------------------------------------

void VoegContractEnFlexSamen(TRoosterbuffer& buffer) {
    // Runs over all MaxRoosterweken weeks, not only those of the roster length. Example: work
    // 9:00-13:00 and flex 14:00-16:00 become work 9:00-15:00 with 6 hours, and the flex is
    // cleared.
    for (int w = 1; w <= MaxRoosterweken; ++w) {
        for (int d = 1; d <= 7; ++d) {
            TRoosterTijd& werk = buffer[w][d][rsWerk];
            TRoosterTijd& flex = buffer[w][d][rsFlex];
            const double duur = werk.Duur + flex.Duur;
            if (werk.Duur == 0.0 && flex.Duur > 0.0) {
                werk.Begin = flex.Begin;
                werk.Eind = werk.Begin + duur;
            } else if (werk.Duur > 0.0 && flex.Duur > 0.0) {
                werk.Begin = std::min(werk.Begin, flex.Begin);
                werk.Eind = werk.Begin + duur;
            }
            werk.Duur = duur;
            flex = {};
        }
    }
}

void SplitsContractEnFlex(TRoosterbuffer& buffer, int weken, std::int32_t contractminuten,
                          int boekingFlexuren) {
    if (!GeldigeRoosterlengte(weken)) {
        return;
    }
    // With boekingFlexuren 1 the budget covers the whole roster; with 0, U restarts at the
    // beginning of each week; any other value keeps counting over all weeks against one week's
    // budget.
    const std::int32_t budget = boekingFlexuren == 1 ? contractminuten * weken : contractminuten;
    std::int32_t U = 0;
    for (int w = 1; w <= weken; ++w) {
        if (boekingFlexuren == 0) {
            U = 0;
        }
        for (int d = 1; d <= 7; ++d) {
            TRoosterdag& rd = buffer[w][d];
            TRoosterTijd& werk = rd[rsWerk];
            TRoosterTijd& flex = rd[rsFlex];
            // Only net work counts against the budget: the day's work minus both breaks.
            const std::int32_t netto = TijdInMinuten(werk.Duur) -
                                       TijdInMinuten(rd[rsWerkonderbreking].Duur) -
                                       TijdInMinuten(rd[rsWerkonderbreking2].Duur);
            const double b = werk.Begin;
            const double e = werk.Eind;
            if (U + netto <= budget) {
                flex = {};
            } else if (U <= budget) {
                const double g = Tijd(budget - U);
                werk = {b, b + g, g};
                flex = {b + g, e, e - (b + g)};
            } else {
                werk = {};
                flex = {b, e, e - b};
            }
            U += netto;
        }
    }
}

void RoteerRooster(TRoosterbuffer& buffer, int weken) {
    if (weken < 2 || weken > MaxRoosterweken) {
        return;
    }
    const TRoosterweek laatste = buffer[weken];
    // Weeks 1..n become n, 1, ..., n - 1; a roster of fewer than two weeks is left as it is.
    for (int w = weken; w > 1; --w) {
        buffer[w] = buffer[w - 1];
    }
    buffer[1] = laatste;
}

void KopieerRoosterweek(TRoosterbuffer& buffer, int van, const std::array<bool, 9>& doelen) {
    if (van < 1 || van > MaxRoosterweken) {
        return;
    }
    // The source week is copied first, so every target gets the week as it stood before the copy;
    // index 0 of doelen is ignored.
    const TRoosterweek bron = buffer[van];
    for (int i = 1; i <= MaxRoosterweken; ++i) {
        if (i != van && doelen[static_cast<std::size_t>(i)]) {
            buffer[i] = bron;
        }
    }
}

// ---- Applying and rebuilding ------------------------------------------------------------------

namespace {

// PasRoosterToe on a day buffer whose day numbers count from 1 January of the year of
// `grenzen`; only its bounds are read.
bool PasRoosterToeOp(const TWerknemerJaar& grenzen, TJaarDagen& dagen, std::uint8_t soorten,
                     int eerste, int laatste, int weken, const TRoosterbuffer& buffer,
                     int overschrijfmodus, double stempel, QString& fout) {
    if (!GeldigeRoosterlengte(weken)) {
        fout = OngeldigeRoosterlengteTekst(weken);
        return false;
    }
    if (laatste < eerste) {
        fout = QStringLiteral("De begindatum van het rooster ligt na de einddatum. Er is niets "
                              "geroosterd.");
        return false;
    }
    // Day numbers must lie within 0 to LaatsteDagnummer of the year.
    if (eerste < 0 || laatste > grenzen.LaatsteDagnummer()) {
        fout = QStringLiteral("Het rooster kan alleen binnen het werkjaar %1 worden toegepast. Er "
                              "is niets geroosterd.")
                   .arg(grenzen.Werkjaar);
        return false;
    }
    // Every day is written into a copy first: the year buffer changes whole or not at all.
    TJaarDagen nieuw = dagen;
    const bool bestGuess = overschrijfmodus == OverschrijfBestGuess;
    // In this mode each day of the range starts as an empty record that carries only its weekend
    // and holiday marks; the year's holidays are filled before IsFeestdag is asked.
    if (overschrijfmodus == OverschrijfAlleenRooster) {
        VulFeestdagen(grenzen.Werkjaar);
        for (int d = eerste; d <= laatste; ++d) {
            TDagRecord& dag = nieuw[static_cast<std::size_t>(d)];
            const double datum = grenzen.WerkjaarBegin + d;
            dag = TDagRecord{};
            if (IsZaterdagOfZondag(datum)) {
                dag.Zet(tsWeekend);
            }
            if (IsFeestdag(datum)) {
                MaakFeestdag(dag);
            }
        }
    }
    const auto n = static_cast<std::uint16_t>(weken);
    // s is the day number of the first day of the cycle that holds eerste. The loop counts k from
    // there and skips the days before eerste, so buffer week 1, day 1 always falls on a cycle's
    // first day. Example: with weken 2 and k 10, the day gets week 10 / 7 % 2 + 1 = 2 and day 10 %
    // 7 + 1 = 4.
    const int s = Trunc(RoostercyclusBeginVanDatum(n, eerste + grenzen.WerkjaarBegin)) -
                  Trunc(grenzen.WerkjaarBegin);
    for (int d = s, k = 0; d <= laatste; ++d, ++k) {
        if (d < eerste) {
            continue;
        }
        PasRoosterdagToe(nieuw[static_cast<std::size_t>(d)], buffer[k / 7 % weken + 1][k % 7 + 1],
                         soorten, bestGuess, stempel);
    }
    dagen = nieuw;
    return true;
}

} // namespace

bool PasRoosterToe(TWerknemerJaar& jaar, std::uint8_t soorten, int eerste, int laatste, int weken,
                   const TRoosterbuffer& buffer, int overschrijfmodus, double stempel,
                   QString& fout) {
    // jaar supplies the bounds, and its own JaarDagen is the day buffer that changes.
    return PasRoosterToeOp(jaar, jaar.JaarDagen, soorten, eerste, laatste, weken, buffer,
                           overschrijfmodus, stempel, fout);
}

QString RoosterperiodeTeKortTekst() {
    return QStringLiteral("Roosterperiode te kort om rooster te reconstrueren");
}

QString ReconstructieWaarschuwing(int periodedagen, int weken, std::int32_t werk, std::int32_t flex,
                                  std::int32_t C, std::int32_t F) {
    QString tekst;
    if (periodedagen != 7 * weken) {
        tekst = QStringLiteral("De lengte van het opgevraagde rooster is onjuist.");
    }
    // Every contract or flex line begins with the separator, so the text starts with it when the
    // length is right.
    const QString regel = QStringLiteral("\n\r");
    if (werk < C) {
        tekst += regel + QStringLiteral("Het aantal geroosterde contracturen van het opgevraagde "
                                        "rooster is te klein.");
    } else if (werk > C) {
        tekst += regel + QStringLiteral("Het aantal geroosterde contracturen van het opgevraagde "
                                        "rooster is te groot.");
    }
    if (flex > F) {
        tekst += regel + QStringLiteral("Het aantal flexuren is groter dan het aantal flexuren in "
                                        "de aanstellingsgegevens.");
    }
    return tekst;
}

TReconstructie ReconstrueerRooster(const TWerknemerJaar& jaar, int index, double roosterdatum,
                                   int modus, TRoosterbuffer& buffer) {
    TReconstructie uit;
    if (index < 1 || index > TAanstellingTabel::Grootte) {
        return uit;
    }
    const TAanstellingRecord& aanstelling = jaar.JaarAanstellingTabel[index];
    const int w = aanstelling.Roosterduur;
    if (!GeldigeRoosterlengte(w)) {
        return uit;
    }
    // The cycle that holds roosterdatum is tried first, then the appointment's first period; when
    // both fail, Gelukt stays false and the buffer is left as it was.
    if (!RoosterperiodeVanDatum(jaar, index, uit.Eerste, uit.Laatste, roosterdatum) &&
        !EersteRoosterperiode(jaar, index, uit.Eerste, uit.Laatste)) {
        return uit;
    }
    uit.Gelukt = true;
    std::int32_t werk = 0;
    std::int32_t flex = 0;
    VulRoosterUitDagen(jaar, werk, flex, uit.Eerste, uit.Laatste, w, buffer);
    const std::int32_t C = w * aanstelling.Contractminuten;
    // In modes without a flex contract, F is 0, so any flex in the days gives a warning.
    const std::int32_t F = modus == rmAutoContractFlex || modus == rmContractPlusFlex
                               ? w * aanstelling.Flexminuten
                               : 0;
    uit.Waarschuwing = ReconstructieWaarschuwing(uit.Laatste - uit.Eerste + 1, w, werk, flex, C, F);
    GeroosterdeTijdsoorten(buffer, w, uit.Soorten);
    return uit;
}

// ---- Opening the editor from the calendar -----------------------------------------------------

bool JaarHeeftAanstelling(const TWerknemerJaar& jaar) {
    const TAanstellingRecord& eerste = jaar.JaarAanstellingTabel[1];
    // Entry 1 is read even when the count is 0; a first appointment that begins and ends on the
    // same date counts as no appointment.
    return jaar.AantalJaarAanstellingen != 0 && eerste.Begindatum != eerste.Einddatum;
}

int RoosteraanstellingVanDatum(const TWerknemerJaar& jaar, double datum) {
    const int p =
        PeriodeVanDatum(1, jaar.JaarAanstellingTabel, jaar.AantalJaarAanstellingen, datum);
    // When PeriodeVanDatum gives 0, appointment 1 is used.
    return p == 0 ? 1 : p;
}

bool WisRoosterbufferNaastContract(TWerknemerJaar& jaar, int index,
                                   const std::array<std::int32_t, AantalRoosterslots>& totalen) {
    if (index < 1 || index > TAanstellingTabel::Grootte) {
        return false;
    }
    const TAanstellingRecord& aanstelling = jaar.JaarAanstellingTabel[index];
    // The buffer is kept only when work minus the first break over the whole roster equals the
    // contract minutes per week times the roster length; otherwise it is cleared and true is
    // returned.
    if (totalen[rsWerk] - totalen[rsWerkonderbreking] ==
        aanstelling.Contractminuten * aanstelling.Roosterduur) {
        return false;
    }
    jaar.Roosterbuffer.Wis();
    return true;
}

std::pair<int, int> RoosterDagreeks(const TWerknemerJaar& jaar, double start, double einde) {
    const double begin = std::trunc(jaar.WerkjaarBegin);
    // Both dates are truncated before they are subtracted; unlike DagnummerInWerkjaar, the day
    // numbers are not checked against the year.
    return {static_cast<int>(std::trunc(start) - begin),
            static_cast<int>(std::trunc(einde) - begin)};
}

std::optional<int> DagnummerInWerkjaar(const TWerknemerJaar& jaar, double datum) {
    const double dagnummer = std::trunc(datum - jaar.WerkjaarBegin);
    // Day numbers outside 0 to LaatsteDagnummer give no value.
    if (dagnummer < 0 || dagnummer > jaar.LaatsteDagnummer()) {
        return std::nullopt;
    }
    return static_cast<int>(dagnummer);
}

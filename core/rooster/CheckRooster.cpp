/*
 * Rebuilds a roster pattern from booked days, totals its net work and flex time, and checks it.
 * Overlapcontrole walks every slot of every day in week and day order, and stops once more than
 * the limit of messages has been added. ControleerRoosterUren compares the net totals with one
 * appointment's contract and flex minutes, according to the roster mode. Further helpers mark the
 * slots that hold booked time, fill the roster result dialog's data, and clear the kinds the user
 * unticks there. Weeks and days of the buffer count from 1, and slots count from 0.
 */
#include "core/rooster/CheckRooster.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/berekening/BerekenWerknemer.h"
#include "core/dagen/Periodefuncties.h"

#include <algorithm>

namespace {

// The weeks a routine walks: none for a length outside 1..8.
int Weken(int weken) {
    // With a length above MaxRoosterweken or below 1, the loops of RoosterTotalen and
    // GeroosterdeTijdsoorten run no week, which leaves zero totals and an empty mask.
    return weken >= 1 && weken <= MaxRoosterweken ? weken : 0;
}

QString OngeldigeRoosterduurTekst(int weken) {
    return QStringLiteral("Roosterduur van %1 weken is ongeldig: een rooster heeft 1 tot en met "
                          "%2 weken.")
        .arg(weken)
        .arg(MaxRoosterweken);
}

int Overlap(const TRoosterTijd& a, const TRoosterTijd& b) {
    return OverlapMinuten(a.Begin, a.Eind, b.Begin, b.Eind);
}

// The checks of ControleerRoosterOverlap, one slot of one day at a time.
class Overlapcontrole {
public:
    Overlapcontrole(int limiet, QStringList& meldingen)
        : limiet_(limiet)
        , meldingen_(meldingen) {}

    int Aantal() const { return aantal_; }
    int Week() const { return week_; }
    int Dag() const { return dag_; }
    int Slot() const { return slot_; }

    // Checks one day; true when the limit was passed and checking stops.
    bool ControleerDag(const TRoosterdag& rd, int week, int dag) {
        week_ = week;
        dag_ = dag;
        weekTekst_ = QString::number(week);
        dagnaam_.clear();
        Dagnaam(dag, dagnaam_);
        // This is computed before the slots, because the check of each slot from
        // rsWerkonderbreking on measures against this span.
        BepaalSpanne(rd[rsWerk], rd[rsFlex]);
        for (int i = 0; i < AantalRoosterslots; ++i) {
            // Set before the check, so that when the walk stops, Slot() names the slot whose
            // message passed the limit.
            slot_ = i;
            if (ControleerSlot(rd, i)) {
                return true;
            }
        }
        return false;
    }

private:
    // The span of work and flex time. When the two have a length but do not
    // adjoin there is none: the span of the last day that had one is kept
    // (such a day has its own message already).
    void BepaalSpanne(const TRoosterTijd& werk, const TRoosterTijd& flex) {
        // Duur stays 0 because only Begin and Eind are read. Example: work 08:00-12:00 and flex
        // 12:00-14:00 give a span of 08:00-14:00.
        if (flex.Duur == 0.0) {
            spanne_ = {werk.Begin, werk.Eind, 0.0};
        } else if (werk.Duur == 0.0) {
            spanne_ = {flex.Begin, flex.Eind, 0.0};
        } else if (werk.Eind == flex.Begin) {
            spanne_ = {werk.Begin, flex.Eind, 0.0};
        } else if (werk.Begin == flex.Eind) {
            spanne_ = {flex.Begin, werk.Eind, 0.0};
        }
    }

    // With limiet 3, the fourth message returns true and stops the walk, so the list receives
    // limiet + 1 messages.
    bool Meld(const QString& tekst) {
        meldingen_ << tekst;
        ++aantal_;
        return aantal_ > limiet_;
    }

    QString InWeek() const {
        return QStringLiteral("in roosterweek ") + weekTekst_ + QStringLiteral(" op ") + dagnaam_ +
               u'.';
    }

    // "Meegeroosterde <name> uren overlappen meegeroosterde <other> in roosterweek ..."
    bool MeldOverlap(int slot, const QString& metWat) {
        return Meld(QStringLiteral("Meegeroosterde ") + Roostersoortnamen()[slot] +
                    QStringLiteral(" uren overlappen ") + metWat + u' ' + InWeek());
    }

    bool ControleerSlot(const TRoosterdag& rd, int i) {
        const TRoosterTijd& t = rd[static_cast<std::size_t>(i)];
        const QString& naam = Roostersoortnamen()[static_cast<std::size_t>(i)];
        // Each rule tests its condition before calling Meld, so a message is added only when the
        // rule fails. Example: 08:00-12:30 with a Duur of 4:00 gives 270 against 240 minutes.
        if (TijdInMinuten(t.Eind) - TijdInMinuten(t.Begin) != TijdInMinuten(t.Duur) &&
            Meld(QStringLiteral("Duur ") + naam + QStringLiteral(" in roosterweek ") + weekTekst_ +
                 QStringLiteral(" (") + dagnaam_ + QStringLiteral(") is onjuist."))) {
            return true;
        }
        if (i == rsFlex) {
            const TRoosterTijd& werk = rd[rsWerk];
            if (t.Duur > 0.0 && werk.Duur > 0.0 && werk.Eind != t.Begin && werk.Begin != t.Eind &&
                Meld(QStringLiteral("Flexuren sluiten niet aan op werkuren in roosterweek") +
                     weekTekst_ + QStringLiteral(" op ") + dagnaam_ + u'.')) {
                return true;
            }
            if (Overlap(t, werk) > 0 &&
                Meld(QStringLiteral("Overlap flexuren met werkuren ") + InWeek())) {
                return true;
            }
        }
        // A slot lies inside the span when all its minutes overlap it. Example: with a span of
        // 08:00-17:00, ATV 16:00-18:00 overlaps 60 of its 120 minutes and gets a message; an empty
        // slot always passes.
        if (i >= rsWerkonderbreking && Overlap(t, spanne_) < TijdInMinuten(t.Duur) &&
            Meld(QStringLiteral("Meegeroosterde ") + naam +
                 QStringLiteral(" uren vallen niet binnen werktijden ") + InWeek())) {
            return true;
        }
        // Each rule below tests a slot only against a kind that its lower bound places earlier.
        // So, with the slots in the order of Roostersoortnamen, each pair among ATV, sickness,
        // second break, parental and maternity leave is tested once.
        if (i >= rsZiekte && Overlap(t, rd[rsATV]) > 0 &&
            MeldOverlap(i, QStringLiteral("meegeroosterde ATV"))) {
            return true;
        }
        if (i >= rsWerkonderbreking2 && Overlap(t, rd[rsZiekte]) > 0 &&
            MeldOverlap(i, QStringLiteral("meegeroosterde Partieel Ziekteverlof"))) {
            return true;
        }
        if (i >= rsOuderschapsverlof && Overlap(t, rd[rsWerkonderbreking2]) > 0 &&
            MeldOverlap(i, QStringLiteral("meegeroosterde Werkonderbreking2-uren"))) {
            return true;
        }
        return i == rsBevallingsverlof && Overlap(t, rd[rsOuderschapsverlof]) > 0 &&
               MeldOverlap(i, QStringLiteral("meegeroosterd Partieel Ouderschapsverlof"));
    }

    int limiet_;
    QStringList& meldingen_; // not owned
    int aantal_ = 0;
    // Position of the last check made, which ControleerRoosterOverlap turns into a grid cell.
    int week_ = 0;
    int dag_ = 0;
    int slot_ = 0;
    QString weekTekst_;
    QString dagnaam_;
    TRoosterTijd spanne_;
};

// e is the rostered work time and C the contract time, both in minutes. Meer shows how far e
// exceeds C, and Minder how far it falls short.
QString Meer(std::int32_t e, std::int32_t C) {
    return QStringLiteral("Geroosterde werktijd (") + MinutenTekst(e) +
           QStringLiteral(" UU:MM) bedraagt ") + MinutenTekst(e - C) + QStringLiteral(" UU:MM ") +
           QStringLiteral(" meer dan totaal contracturen (") + MinutenTekst(C) +
           QStringLiteral(" UU:MM).");
}

QString Minder(std::int32_t e, std::int32_t C) {
    return QStringLiteral("Geroosterde werktijd (") + MinutenTekst(e) +
           QStringLiteral(" UU:MM) bedraagt ") + MinutenTekst(C - e) + QStringLiteral(" UU:MM ") +
           QStringLiteral(" minder dan totaal contracturen (") + MinutenTekst(C) +
           QStringLiteral(" UU:MM).");
}

// s is work plus flex, and the excess shown is s less contract and flex. Example: s 2520, C 2280
// and F 120 minutes show 120 minutes more.
QString Totaal(const QString& begin, std::int32_t s, std::int32_t C, std::int32_t F) {
    return begin + MinutenTekst(s) + QStringLiteral(" UU:MM) bedraagt ") + MinutenTekst(s - C - F) +
           QStringLiteral(" UU:MM ") + QStringLiteral(" meer dan totaal contracturen (") +
           MinutenTekst(C) + QStringLiteral(" UU:MM) + vastgelegde maximum flexuren (") +
           MinutenTekst(F) + QStringLiteral(" UU:MM).");
}

} // namespace

const std::array<QString, AantalRoosterslots>& Roostersoortnamen() {
    static const std::array<QString, AantalRoosterslots> kNamen = {
        QStringLiteral("Werk"),
        QStringLiteral("Flexuren"),
        QStringLiteral("Werkonderbreking"),
        QStringLiteral("ATV"),
        QStringLiteral("Partieel Ziekteverlof"),
        QStringLiteral("2de Werkonderbreking"),
        QStringLiteral("Partieel Ouderschapsverlof"),
        QStringLiteral("Partieel Bevallingsverlof"),
    };
    return kNamen;
}

bool VulRoosterUitDagen(std::int32_t& werkminuten, std::int32_t& flexminuten, int eerste,
                        int laatste, int weken, TRoosterbuffer& buffer, const TJaarDagen& dagen) {
    buffer.Wis();
    werkminuten = 0;
    flexminuten = 0;
    const int n = Weken(weken);
    if (n == 0) {
        return false;
    }
    // The range is clamped to the day buffer, but the returned test uses the unclamped eerste and
    // laatste.
    const int van = std::max(eerste, 0);
    const int tot = std::min(laatste, static_cast<int>(dagen.size()) - 1);
    for (int d = van; d <= tot; ++d) {
        const int teller = d - van; // 0 for the first day of the range
        // Example with n 2: offset 9 goes to week 9/7 % 2 + 1 = 2 and day 9 % 7 + 1 = 3, while
        // offset 15 wraps to week 1, day 2. A cell reached again by a later cycle takes that day's
        // work, flex and breaks, but an absence slot is replaced only by another partial absence.
        TRoosterdag& rd = buffer[teller / 7 % n + 1][teller % 7 + 1];
        const TDagRecord& dag = dagen[static_cast<std::size_t>(d)];
        // The totals add up every day of the range, not just one cycle, so a range longer than 7n
        // days counts its later cycles too.
        werkminuten += TijdInMinuten(NettoDuur(dag, dag.Werk.Eind, dag.Werk.Begin));
        flexminuten += TijdInMinuten(NettoDuur(dag, dag.Flex.Eind, dag.Flex.Begin));
        double spanBegin = 0.0;
        double spanEind = 0.0;
        WerkEnFlexSpanne(dag, spanBegin, spanEind);
        const auto neem = [&rd](int slot, const TTijdvak& tijd) {
            // Duur is set to Eind minus Begin, so a slot filled here always matches the length
            // check of Overlapcontrole.
            rd[static_cast<std::size_t>(slot)] = {tijd.Begin, tijd.Eind, tijd.Eind - tijd.Begin};
        };
        neem(rsWerk, dag.Werk);
        neem(rsFlex, dag.Flex);
        neem(rsWerkonderbreking, dag.Onderbreking);
        neem(rsWerkonderbreking2, dag.Onderbreking2);
        // An absence is part of the pattern only when it covers part of the working time.
        const auto neemPartieel = [&](int slot, const TTijdvak& tijd) {
            // Example: with a span of 08:00-17:00, sickness from 13:00 to 17:00 begins later and
            // is taken, while sickness covering the whole span is left out.
            if (tijd.Begin > spanBegin || tijd.Eind < spanEind) {
                neem(slot, tijd);
            }
        };
        neemPartieel(rsATV, dag.ATV);
        neemPartieel(rsZiekte, dag.Ziekte);
        neemPartieel(rsOuderschapsverlof, dag.Ouderschapsverlof);
        neemPartieel(rsBevallingsverlof, dag.Bevallingsverlof);
    }
    // Example: eerste 0, laatste 13 and n 2 give 14 days, which equals 7 x 2, so the result is
    // true.
    return laatste - eerste + 1 == 7 * n;
}

bool VulRoosterUitDagen(const TWerknemerJaar& jaar, std::int32_t& werkminuten,
                        std::int32_t& flexminuten, int eerste, int laatste, int weken,
                        TRoosterbuffer& buffer) {
    return VulRoosterUitDagen(werkminuten, flexminuten, eerste, laatste, weken, buffer,
                              jaar.JaarDagen);
}

void RoosterTotalen(const TRoosterbuffer& buffer, int weken, double& werk, double& flex) {
    werk = 0.0;
    flex = 0.0;
    for (int w = 1; w <= Weken(weken); ++w) {
        for (int d = 1; d <= 7; ++d) {
            const TRoosterdag& rd = buffer[w][d];
            // Each time loses the part that either break overlaps. Example: work 08:00-17:00 with
            // a break 12:00-12:30 counts as 8:30.
            const auto netto = [&rd](int slot) {
                const TRoosterTijd& t = rd[static_cast<std::size_t>(slot)];
                const TRoosterTijd& wo = rd[rsWerkonderbreking];
                const TRoosterTijd& wo2 = rd[rsWerkonderbreking2];
                return t.Duur - OverlapTijd(t.Begin, t.Eind, wo.Begin, wo.Eind) -
                       OverlapTijd(t.Begin, t.Eind, wo2.Begin, wo2.Eind);
            };
            werk += netto(rsWerk);
            flex += netto(rsFlex);
        }
    }
}

int ControleerRoosterOverlap(const TRoosterbuffer& buffer, int weken, int limiet,
                             QStringList& meldingen, int& kolom, int& rij) {
    // A length above MaxRoosterweken gives one message and returns 1 without touching kolom or
    // rij. A length below 1 checks nothing and returns 0.
    if (weken > MaxRoosterweken) {
        meldingen << OngeldigeRoosterduurTekst(weken);
        return 1;
    }
    Overlapcontrole controle(limiet, meldingen);
    bool gestopt = false;
    for (int w = 1; w <= weken && !gestopt; ++w) {
        for (int d = 1; d <= 7 && !gestopt; ++d) {
            gestopt = controle.ControleerDag(buffer[w][d], w, d);
        }
    }
    if (controle.Aantal() > 0) {
        // Example: stopping at week 2, day 3, slot 4 gives kolom 12 and rij (2 - 1) x 7 + 3 = 10.
        kolom = 3 * controle.Slot();
        rij = (controle.Week() - 1) * 7 + controle.Dag();
    }
    return controle.Aantal();
}

// limiet plays no part here. The appointment's per-week contract and flex minutes are multiplied
// by the weeks, so 2280 contract minutes over a 2-week roster give C 4560.
int ControleerRoosterUren(int /*limiet*/, const TRoosterbuffer& buffer, int weken,
                          QStringList& meldingen, int index, int roostermodus,
                          const TAanstellingTabel& tabel) {
    if (weken > MaxRoosterweken) {
        meldingen << OngeldigeRoosterduurTekst(weken);
        return 1;
    }
    // No roster, or no appointment to compare it with.
    if (weken < 1 || index < 1 || index > TAanstellingTabel::Grootte) {
        return 0;
    }
    const TAanstellingRecord& aanstelling = tabel[index];
    const std::int32_t C = aanstelling.Contractminuten * weken;
    const std::int32_t F = aanstelling.Flexminuten * weken;
    double werk = 0.0;
    double flex = 0.0;
    RoosterTotalen(buffer, weken, werk, flex);
    const std::int32_t e = TijdInMinuten(werk);
    const std::int32_t f = TijdInMinuten(flex);
    const std::int32_t s = e + f;

    // Only the lines added here decide the result. Lines the caller's list already held do not
    // count, and a mode that adds two lines still returns 1.
    const qsizetype voor = meldingen.size();
    switch (roostermodus) {
    // Mode 0 demands that work equals the contract exactly.
    case 0:
        if (e > C) {
            meldingen << Meer(e, C);
        } else if (e < C) {
            meldingen << Minder(e, C);
        }
        break;
    // Mode 1 accepts any total from the contract up to contract plus flex.
    case 1:
        if (s > C + F) {
            meldingen << Totaal(QStringLiteral("Totaal geroosterde werktijd ("), s, C, F);
        } else if (C > s) {
            meldingen << Minder(e, C);
        }
        break;
    // Mode 2 first demands that work equals the contract, and only then checks the total against
    // contract plus flex.
    case 2:
        if (e > C) {
            meldingen << Meer(e, C);
        } else if (e < C) {
            meldingen << Minder(e, C);
        } else if (s > C + F) {
            meldingen << Totaal(QStringLiteral("Totaal geroosterde werktijd is ("), s, C, F);
        }
        break;
    // Mode 3 checks only the flex time against its maximum, adding a short and a long line. Any
    // other mode adds nothing.
    case 3:
        if (f > F) {
            meldingen << QStringLiteral("Geroosterde aantal flexuren bedraagt ") +
                             MinutenTekst(f - F) + QStringLiteral(" UU:MM ") +
                             QStringLiteral(" meer dan vastgelegde maximum flexuren.")
                      << QStringLiteral("Geroosterde aantal flexuren (") + MinutenTekst(f) +
                             QStringLiteral(" UU:MM) bedraagt ") + MinutenTekst(f - F) +
                             QStringLiteral(" UU:MM ") +
                             QStringLiteral(" meer dan vastgelegde maximum flexuren (") +
                             MinutenTekst(F) + QStringLiteral(" UU:MM).");
        }
        break;
    default:
        break;
    }
    return meldingen.size() > voor ? 1 : 0;
}

int ControleerRoosterUren(const TWerknemerJaar& jaar, int limiet, const TRoosterbuffer& buffer,
                          int weken, QStringList& meldingen, int index, int roostermodus) {
    return ControleerRoosterUren(limiet, buffer, weken, meldingen, index, roostermodus,
                                 jaar.JaarAanstellingTabel);
}

void GeroosterdeTijdsoorten(const TRoosterbuffer& buffer, int weken, std::uint8_t& soorten) {
    soorten = 0;
    for (int w = 1; w <= Weken(weken); ++w) {
        for (int d = 1; d <= 7; ++d) {
            for (int i = 0; i < AantalRoosterslots; ++i) {
                // Only time that is booked counts: a slot the default begin time filled
                // in (begin equal to its end) rosters nothing.
                const TRoosterTijd& t = buffer[w][d][static_cast<std::size_t>(i)];
                if (t.Begin > 0.0 && t.Eind > t.Begin) {
                    soorten |= static_cast<std::uint8_t>(1u << i);
                }
            }
        }
    }
}

void WisRoostersoort(TRoosterbuffer& buffer, int slot) {
    if (slot < 0 || slot >= AantalRoosterslots) {
        return;
    }
    // Every week the buffer can hold is cleared, not only the roster's length, so no part of the
    // kind is left in unused weeks.
    for (int w = 1; w <= MaxRoosterweken; ++w) {
        for (int d = 1; d <= 7; ++d) {
            buffer[w][d][static_cast<std::size_t>(slot)] = {};
        }
    }
}

TRoosterresultaatVraag RoosterresultaatVraag(const TWerknemerJaar& jaar, std::uint8_t soorten,
                                             bool wijzigbaar, const QString& tekst,
                                             const QString& titel, int eerste, int laatste) {
    TRoosterresultaatVraag vraag;
    // eerste and laatste are day numbers of the working year, so adding WerkjaarBegin gives the
    // dates; day 0 is WerkjaarBegin itself.
    vraag.Titel = titel + QStringLiteral(" van ") + KorteDatumTekst(eerste + jaar.WerkjaarBegin) +
                  QStringLiteral(" t/m ") + KorteDatumTekst(laatste + jaar.WerkjaarBegin);
    vraag.Tekst = tekst;
    vraag.Wijzigbaar = wijzigbaar;
    for (int i = 0; i < AantalRoosterslots; ++i) {
        vraag.Aanwezig[static_cast<std::size_t>(i)] = i == rsWerk || (soorten & (1u << i)) != 0;
    }
    return vraag;
}

void NeemRoosterresultaatOver(std::uint8_t& soorten, TRoosterbuffer& buffer,
                              const std::array<bool, AantalRoosterslots>& aangevinkt) {
    for (int i = 0; i < AantalRoosterslots; ++i) {
        const auto bit = static_cast<std::uint8_t>(1u << i);
        // Only a kind that is in soorten and unticked is removed; ticking a box for a kind not in
        // soorten changes nothing.
        if ((soorten & bit) != 0 && !aangevinkt[static_cast<std::size_t>(i)]) {
            soorten &= static_cast<std::uint8_t>(~bit);
            WisRoostersoort(buffer, i);
        }
    }
}

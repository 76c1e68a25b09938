/*
 * Converts between the DAG rows of one day and a day record, in both directions. Reading filters
 * the rows to the day, orders them by kind and folds each one into the record through LeesDagRij.
 * Writing merges the record's booked kinds, in ascending DAG code, against the stored rows and
 * returns inserts, edits and deletes. LeesDag and SchrijfDag share DagKladRecord as the day being
 * worked on. SchrijfDag and StempelDagen also copy new stamps into the matching day of the year
 * buffer when that day lies in the working year.
 */
#include "core/DagRijen.h"

#include "core/Datumfuncties.h"
#include "core/JaarDagen.h"
#include "core/Werkjaar.h"

#include <algorithm>
#include <cmath>

namespace {

// The stored kinds in ascending DAG code, the order of the rows of one day.
std::vector<const TTijdsoortInfo*> OpgeslagenSoorten() {
    // Kinds with DagCode 0 are not stored as rows, so they never take part in the merge.
    std::vector<const TTijdsoortInfo*> soorten;
    for (const auto& info : Tijdsoorten()) {
        if (info.DagCode != 0) {
            soorten.push_back(&info);
        }
    }
    std::sort(soorten.begin(), soorten.end(),
              [](const auto* a, const auto* b) { return a->DagCode < b->DagCode; });
    return soorten;
}

const std::vector<const TTijdsoortInfo*>& SoortenInCodeVolgorde() {
    // Built once on first use and shared by every later call; the merge in SchrijfDagRijen relies
    // on its ascending code order.
    static const std::vector<const TTijdsoortInfo*> soorten = OpgeslagenSoorten();
    return soorten;
}

bool ZelfdeDag(double a, double b) {
    // Dates carry the time of day as a fraction, so 45000.25 and 45000.9 are the same day, while
    // 45000.9 and 45001.0 are not.
    return std::trunc(a) == std::trunc(b);
}

// The rows of one day in ascending kind, the order in which a holiday row's
// work time overrides that of a work row.
std::vector<TDagRij> RijenVanDag(double datum, std::span<const TDagRij> rijen) {
    std::vector<TDagRij> vanDag;
    for (const TDagRij& rij : rijen) {
        if (ZelfdeDag(rij.Dag, datum)) {
            vanDag.push_back(rij);
        }
    }
    // Stable, so two rows of the same kind keep their input order; the later one is applied last
    // and wins in DagUitRijen.
    std::stable_sort(vanDag.begin(), vanDag.end(),
                     [](const TDagRij& a, const TDagRij& b) { return a.Tijdsoort < b.Tijdsoort; });
    return vanDag;
}

TDagRecord* BufferDag(double datum) {
    // Index into JaarDagen: a date 3.5 days after WerkjaarBegin gives entry 3.
    const double verschil = std::trunc(datum - WerkjaarBegin);
    if (verschil < 0 || verschil > LaatsteDagnummerWerkjaar()) {
        return nullptr; // a date outside the working year has no place in the buffer
    }
    return &JaarDagen[static_cast<std::size_t>(verschil)];
}

} // namespace

void LeesDagRij(TDagRecord& dag, const TDagRij& rij) {
    const TTijdsoortInfo* info = TijdsoortVanDagCode(rij.Tijdsoort);
    if (info == nullptr) {
        return;
    }
    // A holiday row whose end is not after its begin only sets the holiday bit and leaves whatever
    // Werk already held.
    if (info->Soort == tsFeestdag) {
        dag.Zet(tsFeestdag);
        if (rij.Eindtijd > rij.Begintijd) {
            dag.Werk = {rij.Begintijd, rij.Eindtijd, rij.Tijdstempel};
        }
        return;
    }
    dag.Zet(info->Soort);
    // Every other kind writes its own triple through the kind's member pointer, replacing what an
    // earlier row of that kind put there.
    dag.*info->Tijdvak = {rij.Begintijd, rij.Eindtijd, rij.Tijdstempel};
}

TDagRecord DagUitRijen(double datum, std::span<const TDagRij> rijen) {
    TDagRecord dag;
    for (const TDagRij& rij : RijenVanDag(datum, rijen)) {
        LeesDagRij(dag, rij);
    }
    // The weekend bit comes from the date, after the rows, whatever they hold.
    if (IsZaterdagOfZondag(datum)) {
        dag.Zet(tsWeekend);
    }
    return dag;
}

void LeesDag(double datum, std::span<const TDagRij> rijen) {
    DagKladRecord = DagUitRijen(datum, rijen);
}

std::vector<TDagRijWijziging> SchrijfDagRijen(const TDagRecord& dag, std::int32_t werknemer,
                                              double datum, double stempel,
                                              std::span<const TDagRij> bestaand,
                                              TDagRecord* stempelDoel) {
    using TSoort = TDagRijWijziging::TSoort;
    // Rows are keyed on the whole day, with the time of day dropped from the date.
    const double dagDatum = std::trunc(datum);
    std::vector<TDagRij> rijen;
    for (const TDagRij& rij : bestaand) {
        if (rij.Werknemernummer == werknemer) {
            rijen.push_back(rij);
        }
    }
    // Only this employee's rows of this day, sorted by kind, so the cursor below can walk them
    // once alongside the known kinds.
    rijen = RijenVanDag(dagDatum, rijen);

    std::vector<TDagRijWijziging> wijzigingen;
    std::size_t cursor = 0;
    for (const TTijdsoortInfo* soort : SoortenInCodeVolgorde()) {
        // A row of a kind this program does not know is left where it is; the
        // walk goes past it instead of stopping there.
        while (cursor < rijen.size() && rijen[cursor].Tijdsoort < soort->DagCode) {
            // Example: known codes 1, 3 and 5 against rows of kind 3 and 4. Kind 3 matches the
            // first row; at kind 5 the unknown row 4 is stepped over and stays untouched. A second
            // row of an already matched kind is stepped over the same way.
            ++cursor;
        }
        const bool geboekt = dag.Heeft(soort->Soort);
        const bool heeftRij = cursor < rijen.size() && rijen[cursor].Tijdsoort == soort->DagCode;

        // What the row carries. A holiday that replaces a working day keeps
        // that day's work time; any other holiday row carries 0 and 0 and is
        // always rewritten.
        const TTijdvak& tijdvak = dag.*soort->Tijdvak;
        double begin = tijdvak.Begin;
        double eind = tijdvak.Eind;
        bool altijdSchrijven = false;
        // A holiday keeps its kind's times only when Werk holds a span and the work bit is clear.
        if (soort->Soort == tsFeestdag && !(dag.Werk.Eind > dag.Werk.Begin && !dag.Heeft(tsWerk))) {
            begin = 0.0;
            eind = 0.0;
            altijdSchrijven = true;
        }
        const auto zetStempel = [&](double waarde) {
            if (stempelDoel != nullptr) {
                (stempelDoel->*soort->Tijdvak).Tijdstempel = waarde;
            }
        };
        const TDagRij nieuw{werknemer, dagDatum, soort->DagCode, begin, eind, stempel};

        if (heeftRij) {
            const TDagRij& rij = rijen[cursor];
            // A stored row whose kind is no longer booked is deleted, and its stamp in the target
            // is cleared to 0.
            if (!geboekt) {
                wijzigingen.push_back({TSoort::Verwijderen, rij});
                zetStempel(0.0);
            } else if (altijdSchrijven || rij.Begintijd != begin || rij.Eindtijd != eind) {
                // An edit is made only when the times differ or in the holiday case above; an
                // unchanged row keeps its old stamp, both in the database and in the target.
                wijzigingen.push_back({TSoort::Wijzigen, nieuw});
                zetStempel(stempel);
            }
            // The matched row is consumed, so the next kind starts looking after it.
            ++cursor;
        } else if (geboekt) {
            wijzigingen.push_back({TSoort::Invoegen, nieuw});
            zetStempel(stempel);
        }
    }
    return wijzigingen;
}

std::vector<TDagRijWijziging> SchrijfDag(std::int32_t werknemer, double datum, double stempel,
                                         std::span<const TDagRij> bestaand) {
    // BufferDag returns nullptr outside the working year, and then the stamps are copied nowhere.
    return SchrijfDagRijen(DagKladRecord, werknemer, datum, stempel, bestaand, BufferDag(datum));
}

std::vector<TDagRijWijziging> StempelDagen(double stempel, std::span<const TDagRij> rijen) {
    std::vector<TDagRijWijziging> wijzigingen;
    wijzigingen.reserve(rijen.size());
    // Taken by value: the stamp changes the copy that goes into the change list, not the caller's
    // rows.
    for (TDagRij rij : rijen) {
        rij.Tijdstempel = stempel;
        wijzigingen.push_back({TDagRijWijziging::TSoort::Wijzigen, rij});
        if (TDagRecord* dag = BufferDag(rij.Dag)) {
            // Only Werk's stamp is set, once per row, so a day with several rows receives the same
            // value several times.
            dag->Werk.Tijdstempel = stempel;
        }
    }
    return wijzigingen;
}

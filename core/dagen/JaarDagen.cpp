#include "core/dagen/JaarDagen.h"

#include "core/basis/Datumfuncties.h"
#include "core/dagen/Feestdagen.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/Databronnen.h"
#include "data/ControlsDisabled.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "fb/Transaction.h"
#include "system/Dialogs.h"
#include "system/ShowException.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QStringList>

namespace {

// The order of the rows of a year: on day, then on kind.
bool OpDagEnSoort(const TDagRij& a, const TDagRij& b) {
    const double dagA = std::trunc(a.Dag);
    const double dagB = std::trunc(b.Dag);
    return dagA != dagB ? dagA < dagB : a.Tijdsoort < b.Tijdsoort;
}

// Reads consecutive days from `eersteDatum` on into `doel` from the rows: each
// day starts empty (with its weekend bit), then takes its rows in ascending
// kind. One pass over the rows, sorted once when they do not come sorted.
// When they had to be sorted, the sorted rows are left in `gesorteerd`.
void LeesDagrecords(std::int32_t werknemer, double eersteDatum, std::span<TDagRecord> doel,
                    std::span<const TDagRij> rijen, std::vector<TDagRij>& gesorteerd) {
    for (std::size_t d = 0; d < doel.size(); ++d) {
        doel[d] = TDagRecord{};
        if (IsZaterdagOfZondag(eersteDatum + static_cast<double>(d))) {
            doel[d].Zet(tsWeekend);
        }
    }
    gesorteerd.clear();
    if (!std::is_sorted(rijen.begin(), rijen.end(), OpDagEnSoort)) {
        gesorteerd.assign(rijen.begin(), rijen.end());
        std::stable_sort(gesorteerd.begin(), gesorteerd.end(), OpDagEnSoort);
        rijen = gesorteerd;
    }
    for (const TDagRij& rij : rijen) {
        const double d = std::trunc(rij.Dag) - eersteDatum;
        if (rij.Werknemernummer == werknemer && d >= 0 && d < static_cast<double>(doel.size())) {
            LeesDagRij(doel[static_cast<std::size_t>(d)], rij);
        }
    }
}

bool IsDagnummerVanWerkjaar(const TWerknemerJaar& jaar, int dagnummer) {
    return dagnummer >= 0 && dagnummer <= jaar.LaatsteDagnummer();
}

} // namespace

QString GeenDagenadministratieTekst() {
    return QStringLiteral("De dagenadministratie is niet geopend. Er is niets opgeslagen.");
}

QString JaarDagenNietGeladenTekst() {
    return QStringLiteral("De dagen van dit werkjaar zijn niet geladen. Er is niets opgeslagen.");
}

void LaadJaarDagen(TWerknemerJaar& jaar, std::int32_t werknemer, int jaartal, TJaarDagen& doel,
                   std::span<const TDagRij> rijen) {
    const double nieuwjaar = DatumVanJMD(jaartal, 1, 1);
    const auto aantal = static_cast<std::size_t>(DagenInJaar(jaartal));
    std::vector<TDagRij> gesorteerd;
    LeesDagrecords(werknemer, nieuwjaar, std::span(doel).first(aantal), rijen, gesorteerd);
    jaar.DagKladRecord = doel[aantal - 1];
    if (&doel == &jaar.JaarDagen) {
        jaar.JaarDagenOrigineel = jaar.JaarDagen;
        jaar.JaarDagenHouder = {werknemer, jaartal, false};
        TJaarDagRijen& geladen = jaar.JaarDagRijen;
        geladen.Werknemernummer = werknemer;
        geladen.Jaar = jaartal;
        geladen.Rijen.clear();
        geladen.Rijen.reserve(rijen.size());
        const double laatste = nieuwjaar + static_cast<double>(aantal) - 1;
        // The rows in day order (as read, or as sorted above): the rows kept are in order too.
        for (const TDagRij& rij :
             gesorteerd.empty() ? rijen : std::span<const TDagRij>(gesorteerd)) {
            if (rij.Werknemernummer == werknemer && std::trunc(rij.Dag) >= nieuwjaar &&
                std::trunc(rij.Dag) <= laatste) {
                geladen.Rijen.push_back(rij);
            }
        }
    }
}

void LaadDagReeks(TWerknemerJaar& jaar, std::int32_t werknemer, int eerste, int laatste,
                  std::span<const TDagRij> rijen) {
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, jaar.LaatsteDagnummer());
    if (laatste < eerste) {
        return;
    }
    std::vector<TDagRij> gesorteerd;
    LeesDagrecords(werknemer, jaar.WerkjaarBegin + eerste,
                   std::span(jaar.JaarDagen)
                       .subspan(static_cast<std::size_t>(eerste),
                                static_cast<std::size_t>(laatste - eerste + 1)),
                   rijen, gesorteerd);
}

bool JaarDagenGeladen(const TWerknemerJaar& jaar, std::int32_t huidigWerknemernummer) {
    const TJaarDagenHouder& houder = jaar.JaarDagenHouder;
    return !houder.Verlopen && huidigWerknemernummer == houder.Werknemernummer &&
           jaar.Werkjaar == houder.Jaar;
}

void ZetTijdsoortVlaggen(TWerknemerJaar& jaar, int dagnummer) {
    if (IsDagnummerVanWerkjaar(jaar, dagnummer)) {
        ZetTijdsoortVlaggen(jaar.JaarDagen[static_cast<std::size_t>(dagnummer)]);
    }
}

void InitDagVlaggen(TWerknemerJaar& jaar, int eerste, int laatste, bool nul) {
    if (laatste < eerste) {
        return;
    }
    VulFeestdagen(jaar.Werkjaar);
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, jaar.LaatsteDagnummer());
    for (int d = eerste; d <= laatste; ++d) {
        TDagRecord& dag = jaar.JaarDagen[static_cast<std::size_t>(d)];
        const double datum = jaar.WerkjaarBegin + d;
        if (nul) {
            dag = TDagRecord{};
        }
        if (IsZaterdagOfZondag(datum)) {
            dag.Zet(tsWeekend);
        }
        if (IsFeestdag(datum)) {
            MaakFeestdag(dag);
        } else {
            dag.Wis(tsFeestdag);
        }
    }
}

void InitJaarVlaggen(TWerknemerJaar& jaar) {
    InitDagVlaggen(jaar, 0, jaar.LaatsteDagnummer(), false);
}

bool JaarDagenGewijzigd(TWerknemerJaar& jaar) {
    for (int d = 0; d <= jaar.LaatsteDagnummer(); ++d) {
        ZetTijdsoortVlaggen(jaar, d);
    }
    return jaar.JaarDagen != jaar.JaarDagenOrigineel;
}

bool JaarDagenWijzigingen(TWerknemerJaar& jaar, double stempel, const TBestaandeDagRijen& bestaand,
                          std::vector<TDagRijWijziging>& wijzigingen,
                          std::vector<std::pair<int, TDagRecord>>* dagen) {
    if (jaar.JaarDagenHouder.Jaar != jaar.Werkjaar) {
        return false;
    }
    const std::int32_t werknemer = jaar.JaarDagenHouder.Werknemernummer;
    for (int d = 0; d <= jaar.LaatsteDagnummer(); ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (jaar.JaarDagen[i] == jaar.JaarDagenOrigineel[i]) {
            continue;
        }
        const double datum = jaar.WerkjaarBegin + d;
        jaar.DagKladRecord = jaar.JaarDagen[i];
        TDagRecord* gestempeld = nullptr;
        if (dagen != nullptr) {
            gestempeld = &dagen->emplace_back(d, jaar.JaarDagen[i]).second;
        }
        const auto rijen = bestaand(werknemer, datum);
        const auto dag =
            SchrijfDagRijen(jaar.DagKladRecord, werknemer, datum, stempel, rijen, gestempeld);
        wijzigingen.insert(wijzigingen.end(), dag.begin(), dag.end());
    }
    return true;
}

std::optional<TJaarDagenOpslag> BewaarJaarDagenWijzigingen(TWerknemerJaar& jaar, double stempel,
                                                           const TBestaandeDagRijen& bestaand) {
    TJaarDagenOpslag opslag;
    opslag.Werknemernummer = jaar.JaarDagenHouder.Werknemernummer;
    opslag.Tijdstempel = stempel;
    if (!JaarDagenWijzigingen(jaar, stempel, bestaand, opslag.Wijzigingen, &opslag.Dagen)) {
        return std::nullopt;
    }
    return opslag;
}

void BewaarJaarDagenGelukt(TWerknemerJaar& jaar, const TJaarDagenOpslag& opslag) {
    for (const auto& [d, dag] : opslag.Dagen) {
        jaar.JaarDagen[static_cast<std::size_t>(d)] = dag;
    }
    jaar.JaarDagenOrigineel = jaar.JaarDagen;
}

// ---- On the day data set of the central data module --------------------------------------

void LaadJaarDagen(TWerknemerJaar& jaar, std::int32_t werknemer, int jaartal, TJaarDagen& doel) {
    LaadJaarDagen(jaar, werknemer, jaartal, doel,
                  DagRijenVan(werknemer, DatumVanJMD(jaartal, 1, 1), DatumVanJMD(jaartal, 12, 31)));
}

void LaadDagReeks(TWerknemerJaar& jaar, int eerste, int laatste) {
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, jaar.LaatsteDagnummer());
    if (laatste < eerste) {
        return;
    }
    const std::int32_t werknemer = HuidigWerknemernummer();
    LaadDagReeks(jaar, werknemer, eerste, laatste,
                 DagRijenVan(werknemer, jaar.WerkjaarBegin + eerste, jaar.WerkjaarBegin + laatste));
}

void LaadDag(TWerknemerJaar& jaar, std::int32_t werknemer, int dagnummer) {
    LeesDag(jaar, werknemer, jaar.WerkjaarBegin + dagnummer);
}

bool JaarDagenGeladen(const TWerknemerJaar& jaar) {
    return JaarDagenGeladen(jaar, HuidigWerknemernummer());
}

namespace {

TOpslagResultaat Weigering(const QString& tekst) {
    return {TOpslagUitkomst::Mislukt, tekst, 0};
}

} // namespace

namespace {

// The days of the working year that differ from the loaded copy, as dates.
std::vector<double> GewijzigdeDagen(const TWerknemerJaar& jaar) {
    std::vector<double> dagen;
    for (int d = 0; d <= jaar.LaatsteDagnummer(); ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (jaar.JaarDagen[i] != jaar.JaarDagenOrigineel[i]) {
            dagen.push_back(jaar.WerkjaarBegin + d);
        }
    }
    return dagen;
}

// Under the lock of the save: the days to be written on which the database no longer holds the
// rows the year was loaded from (another user changed, added or removed one of them). The day
// data set, when its copy of those days is older than the database's, reads the employee's rows
// again.
std::vector<double> AndermansDagen(const TWerknemerJaar& jaar, fb::Transaction& transactie,
                                   data::DataSet& dag, std::int32_t werknemer,
                                   const std::vector<double>& dagen) {
    if (dagen.empty()) {
        return {};
    }
    const std::vector<TDagRij> nu =
        CDU->DagRijenInDatabase(transactie, werknemer, dagen.front(), dagen.back());
    std::vector<double> anders;
    const TJaarDagRijen& geladen = jaar.JaarDagRijen;
    const bool geladenBekend =
        geladen.Werknemernummer == werknemer && geladen.Jaar == jaar.Werkjaar;
    if (geladenBekend) {
        for (double datum : dagen) {
            if (!ZelfdeDagRijen(datum, geladen.Rijen, nu)) {
                anders.push_back(datum);
            }
        }
    }
    if (anders.empty() && dag.changeCount() == 0) {
        // Held already (the calendar's employee), or read now of the days to write only.
        CDU->LaadDagRijenVan(werknemer, dagen.front(), dagen.back());
        const std::vector<TDagRij> cache =
            LeesDagRijen(dag, werknemer, dagen.front(), dagen.back());
        for (double datum : dagen) {
            if (!ZelfdeDagRijen(datum, cache, nu)) {
                CDU->LaadDagRijen(werknemer, true);
                break;
            }
        }
    }
    return anders;
}

// After the commit: the rows of the days written, as the day data set holds them now, replace
// those of the loaded rows.
void WerkGeladenRijenBij(TWerknemerJaar& jaar, data::DataSet& dag, std::int32_t werknemer,
                         const std::vector<double>& dagen) {
    TJaarDagRijen& geladen = jaar.JaarDagRijen;
    if (dagen.empty() || geladen.Werknemernummer != werknemer || geladen.Jaar != jaar.Werkjaar) {
        return;
    }
    const std::vector<TDagRij> nieuw = LeesDagRijen(dag, werknemer, dagen.front(), dagen.back());
    std::vector<TDagRij> rijen;
    rijen.reserve(geladen.Rijen.size() + nieuw.size());
    const auto geschreven = [&](double datum) {
        return std::binary_search(dagen.begin(), dagen.end(), std::trunc(datum));
    };
    for (const TDagRij& rij : geladen.Rijen) {
        if (!geschreven(rij.Dag)) {
            rijen.push_back(rij);
        }
    }
    for (const TDagRij& rij : nieuw) {
        if (geschreven(rij.Dag)) {
            rijen.push_back(rij);
        }
    }
    std::stable_sort(rijen.begin(), rijen.end(), [](const TDagRij& a, const TDagRij& b) {
        const double dagA = std::trunc(a.Dag);
        const double dagB = std::trunc(b.Dag);
        return dagA != dagB ? dagA < dagB : a.Tijdsoort < b.Tijdsoort;
    });
    geladen.Rijen = std::move(rijen);
}

} // namespace

TOpslagResultaat BewaarJaarDagen(TWerknemerJaar& jaar) {
    return ToonOpslagResultaat(BewaarJaarDagenZonderMelding(jaar));
}

TOpslagResultaat BewaarJaarDagenZonderMelding(TWerknemerJaar& jaar) {
    data::DataSet* dag = DagDataset();
    fb::Transaction* transactie = CDU ? CDU->TranDag.get() : nullptr;
    if (dag == nullptr || transactie == nullptr) {
        return Weigering(GeenDagenadministratieTekst());
    }
    // The rows go under the employee and year that were loaded, not under whoever is
    // current by now.
    if (jaar.JaarDagenHouder.Jaar != jaar.Werkjaar) {
        return Weigering(JaarDagenNietGeladenTekst());
    }
    if (dag->isReadOnly()) {
        // Refused before the lock: whoever may only read the days takes no hold on them.
        return Weigering(NietOpgeslagenTekst(QStringLiteral("de Dagenadministratie"),
                                             data::DataSet::noRightsText()));
    }
    const std::int32_t werknemer = jaar.JaarDagenHouder.Werknemernummer;
    std::optional<TJaarDagenOpslag> opslag;
    std::vector<double> dagen;
    DagConflicten = 0;

    TOpslagOpdracht opdracht;
    opdracht.Dataset = dag;
    opdracht.Transactie = transactie;
    opdracht.Gegevens = QStringLiteral("de Dagenadministratie");
    opdracht.Geheel = true;
    opdracht.MaxFouten = 0;
    opdracht.Voorbereid = [&] {
        const data::ControlsDisabled stil(dag);
        dagen = GewijzigdeDagen(jaar);
        // A day is saved whole: first the lock, then the check that the database still holds
        // the rows the year was loaded from on every day to be written.
        if (!CDU->VergrendelWerknemer(*transactie, werknemer)) {
            throw TOpslagConflict(JaarDagenConflictMelding(werknemer, dagen));
        }
        const std::vector<double> anders =
            AndermansDagen(jaar, *transactie, *dag, werknemer, dagen);
        if (!anders.empty()) {
            throw TOpslagConflict(JaarDagenConflictMelding(werknemer, anders));
        }
        // The stamp comes from the day transaction: stamp and rows commit as one.
        const double stempel = CDU->GetTijdstempel(*transactie);
        opslag = BewaarJaarDagenWijzigingen(jaar, stempel, [dag](std::int32_t w, double datum) {
            return LeesDagRijen(*dag, w, datum, datum);
        });
        if (!opslag) {
            throw data::Error(JaarDagenNietGeladenTekst());
        }
        dag->cancelRange();
        PasDagWijzigingenToe(*dag, opslag->Wijzigingen);
    };
    // Made only when needed: naming the employee looks through the whole staff.
    opdracht.MaakConflictMelding = [&] {
        return JaarDagenConflictMelding(werknemer, dagen);
    };
    opdracht.Gelukt = [&] {
        BewaarJaarDagenGelukt(jaar, *opslag);
        try {
            WerkGeladenRijenBij(jaar, *dag, werknemer, dagen);
        } catch (const std::exception&) {
            // Stored and committed; the next save compares with what the year was loaded from.
        }
    };
    opdracht.Herlaad = [&] {
        // Another user's version replaces the user's changes, of this employee only.
        CDU->LaadDagRijen(werknemer, true);
        const data::ControlsDisabled stil(dag);
        LaadJaarDagen(jaar, werknemer, jaar.Werkjaar, jaar.JaarDagen,
                      LeesDagRijen(*dag, werknemer, jaar.WerkjaarBegin, jaar.WerkjaarEinde));
    };
    const TOpslagResultaat resultaat = BewaarWijzigingen(opdracht);
    if (resultaat.Uitkomst == TOpslagUitkomst::Mislukt && dag->changeCount() > 0) {
        // The rows are made again from JaarDagen at the next save.
        try {
            dag->cancelUpdates();
        } catch (const std::exception&) {
            // Nothing of it was stored; the buffer keeps the user's changes.
        }
    }
    return resultaat;
}

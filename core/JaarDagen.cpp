#include "core/JaarDagen.h"

#include "core/CDU_SA.h"
#include "core/Databronnen.h"
#include "core/Datumfuncties.h"
#include "core/Feestdagen.h"
#include "core/Werkjaar.h"
#include "data/ControlsDisabled.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "system/Dialogs.h"
#include "system/ShowException.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Reads consecutive days from `eersteDatum` on into `doel` from the rows: each
// day starts empty (with its weekend bit), then takes its rows in ascending
// kind. One pass over the rows, sorted once when they do not come sorted.
void LeesDagrecords(std::int32_t werknemer, double eersteDatum, std::span<TDagRecord> doel,
                    std::span<const TDagRij> rijen) {
    for (std::size_t d = 0; d < doel.size(); ++d) {
        doel[d] = TDagRecord{};
        if (IsZaterdagOfZondag(eersteDatum + static_cast<double>(d))) {
            doel[d].Zet(tsWeekend);
        }
    }
    const auto opVolgorde = [](const TDagRij& a, const TDagRij& b) {
        const double dagA = std::trunc(a.Dag);
        const double dagB = std::trunc(b.Dag);
        return dagA != dagB ? dagA < dagB : a.Tijdsoort < b.Tijdsoort;
    };
    std::vector<TDagRij> gesorteerd;
    if (!std::is_sorted(rijen.begin(), rijen.end(), opVolgorde)) {
        gesorteerd.assign(rijen.begin(), rijen.end());
        std::stable_sort(gesorteerd.begin(), gesorteerd.end(), opVolgorde);
        rijen = gesorteerd;
    }
    for (const TDagRij& rij : rijen) {
        const double d = std::trunc(rij.Dag) - eersteDatum;
        if (rij.Werknemernummer == werknemer && d >= 0 && d < static_cast<double>(doel.size())) {
            LeesDagRij(doel[static_cast<std::size_t>(d)], rij);
        }
    }
}

bool IsDagnummerVanWerkjaar(int dagnummer) {
    return dagnummer >= 0 && dagnummer <= LaatsteDagnummerWerkjaar();
}

} // namespace

QString GeenDagenadministratieTekst() {
    return QStringLiteral("De dagenadministratie is niet geopend. Er is niets opgeslagen.");
}

QString JaarDagenNietGeladenTekst() {
    return QStringLiteral("De dagen van dit werkjaar zijn niet geladen. Er is niets opgeslagen.");
}

void LaadJaarDagen(std::int32_t werknemer, int jaar, TJaarDagen& doel,
                   std::span<const TDagRij> rijen) {
    const double nieuwjaar = DatumVanJMD(jaar, 1, 1);
    const auto aantal = static_cast<std::size_t>(DagenInJaar(jaar));
    LeesDagrecords(werknemer, nieuwjaar, std::span(doel).first(aantal), rijen);
    DagKladRecord = doel[aantal - 1];
    if (&doel == &JaarDagen) {
        JaarDagenOrigineel = JaarDagen;
        JaarDagenHouder = {werknemer, jaar, false};
    }
}

void LaadDagReeks(std::int32_t werknemer, int eerste, int laatste, std::span<const TDagRij> rijen) {
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, LaatsteDagnummerWerkjaar());
    if (laatste < eerste) {
        return;
    }
    LeesDagrecords(werknemer, WerkjaarBegin + eerste,
                   std::span(JaarDagen).subspan(static_cast<std::size_t>(eerste),
                                                static_cast<std::size_t>(laatste - eerste + 1)),
                   rijen);
}

bool JaarDagenGeladen(std::int32_t huidigWerknemernummer) {
    return !JaarDagenHouder.Verlopen && huidigWerknemernummer == JaarDagenHouder.Werknemernummer &&
           Werkjaar == JaarDagenHouder.Jaar;
}

void KopieerJaarbuffer(TJaarbuffer& doel) {
    doel.Dagen = JaarDagen;
    doel.Origineel = JaarDagenOrigineel;
    doel.Houder = JaarDagenHouder;
    doel.Klad = DagKladRecord;
}

void HerstelJaarbuffer(const TJaarbuffer& bron) {
    JaarDagen = bron.Dagen;
    JaarDagenOrigineel = bron.Origineel;
    JaarDagenHouder = bron.Houder;
    DagKladRecord = bron.Klad;
}

TJaarbufferBehoud::TJaarbufferBehoud()
    : kopie_(std::make_unique<TJaarbuffer>()) {
    KopieerJaarbuffer(*kopie_);
}

TJaarbufferBehoud::~TJaarbufferBehoud() {
    HerstelJaarbuffer(*kopie_);
}

void ZetTijdsoortVlaggen(int dagnummer) {
    if (IsDagnummerVanWerkjaar(dagnummer)) {
        ZetTijdsoortVlaggen(JaarDagen[static_cast<std::size_t>(dagnummer)]);
    }
}

void InitDagVlaggen(int eerste, int laatste, bool nul) {
    if (laatste < eerste) {
        return;
    }
    VulFeestdagen(Werkjaar);
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, LaatsteDagnummerWerkjaar());
    for (int d = eerste; d <= laatste; ++d) {
        TDagRecord& dag = JaarDagen[static_cast<std::size_t>(d)];
        const double datum = WerkjaarBegin + d;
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

void InitJaarVlaggen() {
    InitDagVlaggen(0, LaatsteDagnummerWerkjaar(), false);
}

bool JaarDagenGewijzigd() {
    for (int d = 0; d <= LaatsteDagnummerWerkjaar(); ++d) {
        ZetTijdsoortVlaggen(d);
    }
    return JaarDagen != JaarDagenOrigineel;
}

std::optional<TJaarDagenOpslag> BewaarJaarDagenWijzigingen(double stempel,
                                                           const TBestaandeDagRijen& bestaand) {
    if (JaarDagenHouder.Jaar != Werkjaar) {
        return std::nullopt;
    }
    TJaarDagenOpslag opslag;
    opslag.Werknemernummer = JaarDagenHouder.Werknemernummer;
    opslag.Tijdstempel = stempel;
    for (int d = 0; d <= LaatsteDagnummerWerkjaar(); ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (JaarDagen[i] == JaarDagenOrigineel[i]) {
            continue;
        }
        const double datum = WerkjaarBegin + d;
        DagKladRecord = JaarDagen[i];
        TDagRecord gestempeld = JaarDagen[i];
        const auto rijen = bestaand(opslag.Werknemernummer, datum);
        auto wijzigingen = SchrijfDagRijen(DagKladRecord, opslag.Werknemernummer, datum, stempel,
                                           rijen, &gestempeld);
        opslag.Wijzigingen.insert(opslag.Wijzigingen.end(), wijzigingen.begin(), wijzigingen.end());
        opslag.Dagen.emplace_back(d, gestempeld);
    }
    return opslag;
}

void BewaarJaarDagenGelukt(const TJaarDagenOpslag& opslag) {
    for (const auto& [d, dag] : opslag.Dagen) {
        JaarDagen[static_cast<std::size_t>(d)] = dag;
    }
    JaarDagenOrigineel = JaarDagen;
}

// ---- On the day data set of the central data module --------------------------------------

void LaadJaarDagen(std::int32_t werknemer, int jaar, TJaarDagen& doel) {
    std::vector<TDagRij> rijen;
    if (data::DataSet* dag = DagDataset()) {
        const data::ControlsDisabled stil(dag);
        rijen = LeesDagRijen(*dag, werknemer, DatumVanJMD(jaar, 1, 1), DatumVanJMD(jaar, 12, 31));
    }
    LaadJaarDagen(werknemer, jaar, doel, rijen);
}

void LaadDagReeks(int eerste, int laatste) {
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, LaatsteDagnummerWerkjaar());
    if (laatste < eerste) {
        return;
    }
    const std::int32_t werknemer = HuidigWerknemernummer();
    std::vector<TDagRij> rijen;
    if (data::DataSet* dag = DagDataset()) {
        const data::ControlsDisabled stil(dag);
        rijen = LeesDagRijen(*dag, werknemer, WerkjaarBegin + eerste, WerkjaarBegin + laatste);
    }
    LaadDagReeks(werknemer, eerste, laatste, rijen);
}

void LaadDag(std::int32_t werknemer, int dagnummer) {
    LeesDag(werknemer, WerkjaarBegin + dagnummer);
}

bool JaarDagenGeladen() {
    return JaarDagenGeladen(HuidigWerknemernummer());
}

namespace {

TOpslagResultaat Weigering(const QString& tekst) {
    sys::showError(tekst);
    return {TOpslagUitkomst::Mislukt, tekst, 0};
}

} // namespace

TOpslagResultaat BewaarJaarDagen() {
    data::DataSet* dag = DagDataset();
    fb::Transaction* transactie = CDU ? CDU->TranDag.get() : nullptr;
    if (dag == nullptr || transactie == nullptr) {
        return Weigering(GeenDagenadministratieTekst());
    }
    // The rows go under the employee and year that were loaded, not under whoever is
    // current by now.
    if (JaarDagenHouder.Jaar != Werkjaar) {
        return Weigering(JaarDagenNietGeladenTekst());
    }
    const std::int32_t werknemer = JaarDagenHouder.Werknemernummer;
    std::optional<TJaarDagenOpslag> opslag;
    DagConflicten = 0;

    TOpslagOpdracht opdracht;
    opdracht.Dataset = dag;
    opdracht.Transactie = transactie;
    opdracht.Gegevens = QStringLiteral("de Dagenadministratie");
    opdracht.Geheel = true;
    opdracht.MaxFouten = 0;
    opdracht.ConflictMelding = DagConflictMelding();
    opdracht.Voorbereid = [&] {
        const data::ControlsDisabled stil(dag);
        // The stamp comes from the day transaction: stamp and rows commit as one.
        const double stempel = CDU->GetTijdstempel(*transactie);
        opslag = BewaarJaarDagenWijzigingen(stempel, [dag](std::int32_t w, double datum) {
            return LeesDagRijen(*dag, w, datum, datum);
        });
        if (!opslag) {
            throw data::Error(JaarDagenNietGeladenTekst());
        }
        dag->cancelRange();
        PasDagWijzigingenToe(*dag, opslag->Wijzigingen);
    };
    opdracht.Gelukt = [&] {
        BewaarJaarDagenGelukt(*opslag);
    };
    opdracht.Herlaad = [&] {
        // Another user's version replaces the user's changes, of this employee only.
        HerlaadDagRijen(*dag, *transactie, werknemer, WerkjaarBegin, WerkjaarEinde);
        LaadJaarDagen(werknemer, Werkjaar, JaarDagen);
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

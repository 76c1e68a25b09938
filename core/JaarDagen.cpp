/*
 * Loads, checks and saves JaarDagen, the year buffer of one employee's working year. A load reads
 * the day rows into day records. For JaarDagen itself it also records the loaded copy, the holder
 * and the loaded rows, which are the base that a save compares against. A save finds the days that
 * differ from the loaded copy, locks the employee and checks that the database still holds the
 * loaded rows for those days. It then builds the row changes under one stamp and applies them to
 * the day data set inside the day transaction. Only after success are the new stamps written back
 * and the loaded copy and rows brought up to date. On failure the pending changes in the data set
 * are cancelled and JaarDagen keeps the user's edits.
 */
#include "core/JaarDagen.h"

#include "core/CDU_SA.h"
#include "core/Databronnen.h"
#include "core/Datumfuncties.h"
#include "core/Feestdagen.h"
#include "core/Werkjaar.h"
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

// Reads consecutive days from `eersteDatum` on into `doel` from the rows: each
// day starts empty (with its weekend bit), then takes its rows in ascending
// kind. One pass over the rows, sorted once when they do not come sorted.
void LeesDagrecords(std::int32_t werknemer, double eersteDatum, std::span<TDagRecord> doel,
                    std::span<const TDagRij> rijen) {
    // Every target day is cleared first, so a day without rows ends up empty apart from its
    // weekend bit.
    for (std::size_t d = 0; d < doel.size(); ++d) {
        doel[d] = TDagRecord{};
        if (IsZaterdagOfZondag(eersteDatum + static_cast<double>(d))) {
            doel[d].Zet(tsWeekend);
        }
    }
    // Rows are ordered by whole day and then by kind, so within a day they are applied in
    // ascending kind, as DagUitRijen does.
    const auto opVolgorde = [](const TDagRij& a, const TDagRij& b) {
        const double dagA = std::trunc(a.Dag);
        const double dagB = std::trunc(b.Dag);
        return dagA != dagB ? dagA < dagB : a.Tijdsoort < b.Tijdsoort;
    };
    std::vector<TDagRij> gesorteerd;
    // Input that is already sorted is used as it is; otherwise a sorted local copy takes its
    // place, and the span points into that copy for the rest of the function.
    if (!std::is_sorted(rijen.begin(), rijen.end(), opVolgorde)) {
        gesorteerd.assign(rijen.begin(), rijen.end());
        std::stable_sort(gesorteerd.begin(), gesorteerd.end(), opVolgorde);
        rijen = gesorteerd;
    }
    for (const TDagRij& rij : rijen) {
        // This is the offset of the row's day from the first target day; rows of other employees,
        // and days before or past the target range, are skipped.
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
    // DagKladRecord ends up as the last loaded day, entry aantal - 1.
    DagKladRecord = doel[aantal - 1];
    // Compared by address: only a load into JaarDagen itself, not into JaarDagenReserve or another
    // array, resets the loaded copy, the holder and the loaded rows.
    if (&doel == &JaarDagen) {
        JaarDagenOrigineel = JaarDagen;
        // The false clears the Verlopen mark that JaarDagenGeladen checks.
        JaarDagenHouder = {werknemer, jaar, false};
        JaarDagRijen.Werknemernummer = werknemer;
        JaarDagRijen.Jaar = jaar;
        // The loaded rows are the employee's rows of this year only, sorted by day and kind;
        // AndermansDagen compares the database against them at the next save.
        JaarDagRijen.Rijen.clear();
        const double laatste = nieuwjaar + static_cast<double>(aantal) - 1;
        for (const TDagRij& rij : rijen) {
            if (rij.Werknemernummer == werknemer && std::trunc(rij.Dag) >= nieuwjaar &&
                std::trunc(rij.Dag) <= laatste) {
                JaarDagRijen.Rijen.push_back(rij);
            }
        }
        std::stable_sort(JaarDagRijen.Rijen.begin(), JaarDagRijen.Rijen.end(),
                         [](const TDagRij& a, const TDagRij& b) {
                             const double dagA = std::trunc(a.Dag);
                             const double dagB = std::trunc(b.Dag);
                             return dagA != dagB ? dagA < dagB : a.Tijdsoort < b.Tijdsoort;
                         });
    }
}

void LaadDagReeks(std::int32_t werknemer, int eerste, int laatste, std::span<const TDagRij> rijen) {
    // The range is clamped to the working year before the check, so -5..10 becomes 0..10; a range
    // wholly before the year, such as -10..-3, ends up reversed and reads nothing.
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, LaatsteDagnummerWerkjaar());
    if (laatste < eerste) {
        return;
    }
    // The target is the slice of JaarDagen that starts at entry eerste and is laatste - eerste + 1
    // days long; its first date is WerkjaarBegin + eerste.
    LeesDagrecords(werknemer, WerkjaarBegin + eerste,
                   std::span(JaarDagen).subspan(static_cast<std::size_t>(eerste),
                                                static_cast<std::size_t>(laatste - eerste + 1)),
                   rijen);
}

bool JaarDagenGeladen(std::int32_t huidigWerknemernummer) {
    // All three must hold: not marked stale, the same employee, and the holder's year equal to the
    // current working year.
    return !JaarDagenHouder.Verlopen && huidigWerknemernummer == JaarDagenHouder.Werknemernummer &&
           Werkjaar == JaarDagenHouder.Jaar;
}

// Copies the five shared parts of the buffer together; JaarDagenReserve is not among them.
void KopieerJaarbuffer(TJaarbuffer& doel) {
    doel.Dagen = JaarDagen;
    doel.Origineel = JaarDagenOrigineel;
    doel.Houder = JaarDagenHouder;
    doel.Rijen = JaarDagRijen;
    doel.Klad = DagKladRecord;
}

void HerstelJaarbuffer(const TJaarbuffer& bron) {
    JaarDagen = bron.Dagen;
    JaarDagenOrigineel = bron.Origineel;
    JaarDagenHouder = bron.Houder;
    JaarDagRijen = bron.Rijen;
    DagKladRecord = bron.Klad;
}

// Snapshots the buffer on construction and puts it back on destruction, so whatever a scope does
// to these globals is undone when it ends, also when an exception leaves it.
TJaarbufferBehoud::TJaarbufferBehoud()
    : kopie_(std::make_unique<TJaarbuffer>()) {
    KopieerJaarbuffer(*kopie_);
}

TJaarbufferBehoud::~TJaarbufferBehoud() {
    HerstelJaarbuffer(*kopie_);
}

void ZetTijdsoortVlaggen(int dagnummer) {
    // Day numbers outside the working year are ignored.
    if (IsDagnummerVanWerkjaar(dagnummer)) {
        ZetTijdsoortVlaggen(JaarDagen[static_cast<std::size_t>(dagnummer)]);
    }
}

void InitDagVlaggen(int eerste, int laatste, bool nul) {
    // A reversed range returns before the holiday table is rebuilt; clamping comes only after this
    // check.
    if (laatste < eerste) {
        return;
    }
    VulFeestdagen(Werkjaar);
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, LaatsteDagnummerWerkjaar());
    for (int d = eerste; d <= laatste; ++d) {
        TDagRecord& dag = JaarDagen[static_cast<std::size_t>(d)];
        const double datum = WerkjaarBegin + d;
        // With nul the day is reset first. Without it the weekend bit is only added, never
        // cleared, while the holiday bit is set or cleared to match the table.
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
    // The times rule is applied to every day before comparing, so this check also changes
    // JaarDagen itself.
    for (int d = 0; d <= LaatsteDagnummerWerkjaar(); ++d) {
        ZetTijdsoortVlaggen(d);
    }
    // Compares all 366 entries, entry 365 included.
    return JaarDagen != JaarDagenOrigineel;
}

std::optional<TJaarDagenOpslag> BewaarJaarDagenWijzigingen(double stempel,
                                                           const TBestaandeDagRijen& bestaand) {
    // There is nothing to prepare when the holder's year is no longer the working year.
    if (JaarDagenHouder.Jaar != Werkjaar) {
        return std::nullopt;
    }
    TJaarDagenOpslag opslag;
    opslag.Werknemernummer = JaarDagenHouder.Werknemernummer;
    opslag.Tijdstempel = stempel;
    for (int d = 0; d <= LaatsteDagnummerWerkjaar(); ++d) {
        const auto i = static_cast<std::size_t>(d);
        // Unchanged days produce no rows and keep their stamps.
        if (JaarDagen[i] == JaarDagenOrigineel[i]) {
            continue;
        }
        const double datum = WerkjaarBegin + d;
        // DagKladRecord is overwritten with each changed day and ends as the last of them.
        DagKladRecord = JaarDagen[i];
        // Stamps go into this copy, not into JaarDagen, which stays as the user left it until
        // BewaarJaarDagenGelukt.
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
        // Stamped days replace theirs in JaarDagen; then the whole buffer becomes the loaded copy,
        // so the next comparison starts from here.
        JaarDagen[static_cast<std::size_t>(d)] = dag;
    }
    JaarDagenOrigineel = JaarDagen;
}

// ---- On the day data set of the central data module --------------------------------------

void LaadJaarDagen(std::int32_t werknemer, int jaar, TJaarDagen& doel) {
    // One lookup covers the whole calendar year, from 1 January to 31 December.
    LaadJaarDagen(werknemer, jaar, doel,
                  DagRijenVan(werknemer, DatumVanJMD(jaar, 1, 1), DatumVanJMD(jaar, 12, 31)));
}

void LaadDagReeks(int eerste, int laatste) {
    // Clamped here as well, so the fetched date range matches the entries that the overload below
    // fills.
    eerste = std::max(eerste, 0);
    laatste = std::min(laatste, LaatsteDagnummerWerkjaar());
    if (laatste < eerste) {
        return;
    }
    const std::int32_t werknemer = HuidigWerknemernummer();
    LaadDagReeks(werknemer, eerste, laatste,
                 DagRijenVan(werknemer, WerkjaarBegin + eerste, WerkjaarBegin + laatste));
}

void LaadDag(std::int32_t werknemer, int dagnummer) {
    // Only DagKladRecord is filled; JaarDagen is left as it is.
    LeesDag(werknemer, WerkjaarBegin + dagnummer);
}

bool JaarDagenGeladen() {
    return JaarDagenGeladen(HuidigWerknemernummer());
}

namespace {

TOpslagResultaat Weigering(const QString& tekst) {
    return {TOpslagUitkomst::Mislukt, tekst, 0};
}

} // namespace

QString JaarDagenConflictMelding(std::int32_t werknemer, const std::vector<double>& dagen) {
    const QString crLf = QStringLiteral("\r\n");
    QString naam;
    // The name is looked up only when the staff table is open; otherwise the text gives just the
    // number.
    if (CDU && CDU->TbWerknemer && CDU->TbWerknemer->isActive()) {
        const QString nr = QStringLiteral("WERKNEMERNUMMER");
        const QString voornaam =
            CDU->TbWerknemer->lookup(nr, {werknemer}, QStringLiteral("VOORNAAM")).toString();
        const QString achternaam =
            CDU->TbWerknemer->lookup(nr, {werknemer}, QStringLiteral("NAAM")).toString();
        // Trimmed, so a missing first or last name leaves no stray space.
        naam = QString(voornaam + QLatin1Char(' ') + achternaam).trimmed();
    }
    QString tekst = DagConflictMelding() + crLf + QStringLiteral("Werknemer: ") +
                    (naam.isEmpty() ? QString() : naam + QLatin1Char(' ')) +
                    QStringLiteral("(nummer %1)").arg(werknemer);
    if (!dagen.empty()) {
        // At most ten dates are named: 13 days give ten dates followed by " en nog 3 andere".
        constexpr std::size_t kGenoemd = 10;
        QStringList lijst;
        for (std::size_t i = 0; i < dagen.size() && i < kGenoemd; ++i) {
            lijst << KorteDatumTekst(dagen[i]);
        }
        // One day reads "Dag:" and more read "Dagen:"; an empty list adds no date line at all.
        tekst += crLf + (dagen.size() == 1 ? QStringLiteral("Dag: ") : QStringLiteral("Dagen: ")) +
                 lijst.join(QStringLiteral(", "));
        if (dagen.size() > kGenoemd) {
            tekst += QStringLiteral(" en nog %1 andere").arg(dagen.size() - kGenoemd);
        }
    }
    return tekst;
}

namespace {

// The days of the working year that differ from the loaded copy, as dates.
std::vector<double> GewijzigdeDagen() {
    std::vector<double> dagen;
    // The days come in ascending order, so front and back bound the range and the list can be
    // searched with binary_search later.
    for (int d = 0; d <= LaatsteDagnummerWerkjaar(); ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (JaarDagen[i] != JaarDagenOrigineel[i]) {
            dagen.push_back(WerkjaarBegin + d);
        }
    }
    return dagen;
}

// Under the lock of the save: the days to be written on which the database no longer holds the
// rows the year was loaded from (another user changed, added or removed one of them). The day
// data set, when its copy of those days is older than the database's, reads the employee's rows
// again.
std::vector<double> AndermansDagen(fb::Transaction& transactie, data::DataSet& dag,
                                   std::int32_t werknemer, const std::vector<double>& dagen) {
    if (dagen.empty()) {
        return {};
    }
    // One read covers the span from the first to the last changed date, which may take in
    // unchanged days between them.
    const std::vector<TDagRij> nu =
        CDU->DagRijenInDatabase(transactie, werknemer, dagen.front(), dagen.back());
    std::vector<double> anders;
    const bool geladenBekend =
        JaarDagRijen.Werknemernummer == werknemer && JaarDagRijen.Jaar == Werkjaar;
    // When the loaded rows belong to another employee or year there is nothing to compare with,
    // and no day counts as changed by another user.
    if (geladenBekend) {
        for (double datum : dagen) {
            if (!ZelfdeDagRijen(datum, JaarDagRijen.Rijen, nu)) {
                anders.push_back(datum);
            }
        }
    }
    // With no conflict and no pending changes, the data set's copy is compared as well; one stale
    // day is enough to reload the employee's rows, and they are reloaded once.
    if (anders.empty() && dag.changeCount() == 0) {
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
void WerkGeladenRijenBij(data::DataSet& dag, std::int32_t werknemer,
                         const std::vector<double>& dagen) {
    // There is nothing to update when no day was written or the loaded rows belong to another
    // employee or year.
    if (dagen.empty() || JaarDagRijen.Werknemernummer != werknemer ||
        JaarDagRijen.Jaar != Werkjaar) {
        return;
    }
    const std::vector<TDagRij> nieuw = LeesDagRijen(dag, werknemer, dagen.front(), dagen.back());
    std::vector<TDagRij> rijen;
    rijen.reserve(JaarDagRijen.Rijen.size() + nieuw.size());
    // Relies on dagen being in ascending order.
    const auto geschreven = [&](double datum) {
        return std::binary_search(dagen.begin(), dagen.end(), std::trunc(datum));
    };
    // Loaded rows of days that were not written are kept, and for written days the data set's rows
    // replace them. For example, if only date D was written, the loaded rows of D - 1 stay and
    // those of D come from the data set.
    for (const TDagRij& rij : JaarDagRijen.Rijen) {
        if (!geschreven(rij.Dag)) {
            rijen.push_back(rij);
        }
    }
    for (const TDagRij& rij : nieuw) {
        if (geschreven(rij.Dag)) {
            rijen.push_back(rij);
        }
    }
    // The rows are put back in day and kind order, as LaadJaarDagen leaves them.
    std::stable_sort(rijen.begin(), rijen.end(), [](const TDagRij& a, const TDagRij& b) {
        const double dagA = std::trunc(a.Dag);
        const double dagB = std::trunc(b.Dag);
        return dagA != dagB ? dagA < dagB : a.Tijdsoort < b.Tijdsoort;
    });
    JaarDagRijen.Rijen = std::move(rijen);
}

} // namespace

TOpslagResultaat BewaarJaarDagen() {
    return ToonOpslagResultaat(BewaarJaarDagenZonderMelding());
}

TOpslagResultaat BewaarJaarDagenZonderMelding() {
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
    if (dag->isReadOnly()) {
        // Refused before the lock: whoever may only read the days takes no hold on them.
        return Weigering(NietOpgeslagenTekst(QStringLiteral("de Dagenadministratie"),
                                             data::DataSet::noRightsText()));
    }
    const std::int32_t werknemer = JaarDagenHouder.Werknemernummer;
    std::optional<TJaarDagenOpslag> opslag;
    std::vector<double> dagen;
    DagConflicten = 0;

    TOpslagOpdracht opdracht;
    opdracht.Dataset = dag;
    opdracht.Transactie = transactie;
    opdracht.Gegevens = QStringLiteral("de Dagenadministratie");
    opdracht.Geheel = true;
    opdracht.MaxFouten = 0;
    // Voorbereid fills dagen and opslag through reference captures; MaakConflictMelding reads
    // dagen, and Gelukt dereferences opslag, which only this step sets.
    opdracht.Voorbereid = [&] {
        const data::ControlsDisabled stil(dag);
        dagen = GewijzigdeDagen();
        // A day is saved whole: first the lock, then the check that the database still holds
        // the rows the year was loaded from on every day to be written.
        if (!CDU->VergrendelWerknemer(*transactie, werknemer)) {
            // A failed lock counts as a conflict that names every changed day.
            throw TOpslagConflict(JaarDagenConflictMelding(werknemer, dagen));
        }
        const std::vector<double> anders = AndermansDagen(*transactie, *dag, werknemer, dagen);
        if (!anders.empty()) {
            throw TOpslagConflict(JaarDagenConflictMelding(werknemer, anders));
        }
        // The stamp comes from the day transaction: stamp and rows commit as one.
        const double stempel = CDU->GetTijdstempel(*transactie);
        // Existing rows are read per day from the day data set as it stands at this point.
        opslag = BewaarJaarDagenWijzigingen(stempel, [dag](std::int32_t w, double datum) {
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
        BewaarJaarDagenGelukt(*opslag);
        try {
            WerkGeladenRijenBij(*dag, werknemer, dagen);
        } catch (const std::exception&) {
            // Stored and committed; the next save compares with what the year was loaded from.
        }
    };
    opdracht.Herlaad = [&] {
        // Another user's version replaces the user's changes, of this employee only.
        CDU->LaadDagRijen(werknemer, true);
        const data::ControlsDisabled stil(dag);
        // Loading into JaarDagen also resets the loaded copy, the holder and the loaded rows to
        // the reloaded year.
        LaadJaarDagen(werknemer, Werkjaar, JaarDagen,
                      LeesDagRijen(*dag, werknemer, WerkjaarBegin, WerkjaarEinde));
    };
    const TOpslagResultaat resultaat = BewaarWijzigingen(opdracht);
    // Only a failed save that left pending changes is rolled back in the data set; JaarDagen is
    // untouched either way.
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

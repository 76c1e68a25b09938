#include "core/gegevens/DagRijen.h"

#include "core/gegevens/Databronnen.h"

#include "core/basis/Datumfuncties.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/Opslaan.h"
#include "core/gegevens/WerknemerJaar.h"
#include "data/ControlsDisabled.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "fb/DateTimeSerial.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <algorithm>
#include <cmath>

namespace {

// The stored kinds in ascending DAG code, the order of the rows of one day.
std::vector<const TTijdsoortInfo*> OpgeslagenSoorten() {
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
    static const std::vector<const TTijdsoortInfo*> soorten = OpgeslagenSoorten();
    return soorten;
}

bool ZelfdeDag(double a, double b) {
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
    std::stable_sort(vanDag.begin(), vanDag.end(),
                     [](const TDagRij& a, const TDagRij& b) { return a.Tijdsoort < b.Tijdsoort; });
    return vanDag;
}

TDagRecord* BufferDag(TWerknemerJaar& jaar, double datum) {
    const double verschil = std::trunc(datum - jaar.WerkjaarBegin);
    if (verschil < 0 || verschil > jaar.LaatsteDagnummer()) {
        return nullptr; // a date outside the working year has no place in the buffer
    }
    return &jaar.JaarDagen[static_cast<std::size_t>(verschil)];
}

// The columns of the day data set, looked up once per call.
struct TDagVelden {
    explicit TDagVelden(const data::DataSet& dag)
        : Werknemer(dag.fieldByName(QStringLiteral("WERKNEMERNUMMER")))
        , Dag(dag.fieldByName(QStringLiteral("DAG")))
        , Tijdsoort(dag.fieldByName(QStringLiteral("TIJDSOORT")))
        , Begintijd(dag.fieldByName(QStringLiteral("BEGINTIJD")))
        , Eindtijd(dag.fieldByName(QStringLiteral("EINDTIJD")))
        , Tijdstempel(dag.fieldByName(QStringLiteral("TIJDSTEMPEL"))) {}

    data::Field& Werknemer;
    data::Field& Dag;
    data::Field& Tijdsoort;
    data::Field& Begintijd;
    data::Field& Eindtijd;
    data::Field& Tijdstempel;
};

// The database keeps times to 1/10000 s; a day record holds whole milliseconds.
double OpMilliseconde(double tijd) {
    return static_cast<double>(std::llround(tijd * 86'400'000.0)) / 86'400'000.0;
}

// Sets a time only when it changes, so that an edit leaves a time it does not
// change exactly as the database has it.
void ZetTijd(data::Field& veld, double tijd) {
    if (OpMilliseconde(veld.asFloat()) != tijd) {
        veld.setValue(fb::Value::time(tijd));
    }
}

} // namespace

void LeesDagRij(TDagRecord& dag, const TDagRij& rij) {
    const TTijdsoortInfo* info = TijdsoortVanDagCode(rij.Tijdsoort);
    if (info == nullptr) {
        return;
    }
    if (info->Soort == tsFeestdag) {
        dag.Zet(tsFeestdag);
        if (rij.Eindtijd > rij.Begintijd) {
            dag.Werk = {rij.Begintijd, rij.Eindtijd, rij.Tijdstempel};
        }
        return;
    }
    dag.Zet(info->Soort);
    dag.*info->Tijdvak = {rij.Begintijd, rij.Eindtijd, rij.Tijdstempel};
}

TDagRecord DagUitRijen(double datum, std::span<const TDagRij> rijen) {
    TDagRecord dag;
    for (const TDagRij& rij : RijenVanDag(datum, rijen)) {
        LeesDagRij(dag, rij);
    }
    if (IsZaterdagOfZondag(datum)) {
        dag.Zet(tsWeekend);
    }
    return dag;
}

void LeesDag(TWerknemerJaar& jaar, double datum, std::span<const TDagRij> rijen) {
    jaar.DagKladRecord = DagUitRijen(datum, rijen);
}

std::vector<TDagRijWijziging> SchrijfDagRijen(const TDagRecord& dag, std::int32_t werknemer,
                                              double datum, double stempel,
                                              std::span<const TDagRij> bestaand,
                                              TDagRecord* stempelDoel) {
    using TSoort = TDagRijWijziging::TSoort;
    const double dagDatum = std::trunc(datum);
    std::vector<TDagRij> rijen;
    for (const TDagRij& rij : bestaand) {
        if (rij.Werknemernummer == werknemer) {
            rijen.push_back(rij);
        }
    }
    rijen = RijenVanDag(dagDatum, rijen);

    std::vector<TDagRijWijziging> wijzigingen;
    std::size_t cursor = 0;
    for (const TTijdsoortInfo* soort : SoortenInCodeVolgorde()) {
        // A row of a kind this program does not know is left where it is; the
        // walk goes past it instead of stopping there.
        while (cursor < rijen.size() && rijen[cursor].Tijdsoort < soort->DagCode) {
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
            if (!geboekt) {
                wijzigingen.push_back({TSoort::Verwijderen, rij});
                zetStempel(0.0);
            } else if (altijdSchrijven || rij.Begintijd != begin || rij.Eindtijd != eind) {
                wijzigingen.push_back({TSoort::Wijzigen, nieuw});
                zetStempel(stempel);
            }
            ++cursor;
        } else if (geboekt) {
            wijzigingen.push_back({TSoort::Invoegen, nieuw});
            zetStempel(stempel);
        }
    }
    return wijzigingen;
}

std::vector<TDagRijWijziging> SchrijfDag(TWerknemerJaar& jaar, std::int32_t werknemer, double datum,
                                         double stempel, std::span<const TDagRij> bestaand) {
    return SchrijfDagRijen(jaar.DagKladRecord, werknemer, datum, stempel, bestaand,
                           BufferDag(jaar, datum));
}

std::vector<TDagRijWijziging> StempelDagen(TWerknemerJaar& jaar, double stempel,
                                           std::span<const TDagRij> rijen) {
    std::vector<TDagRijWijziging> wijzigingen;
    wijzigingen.reserve(rijen.size());
    for (TDagRij rij : rijen) {
        rij.Tijdstempel = stempel;
        wijzigingen.push_back({TDagRijWijziging::TSoort::Wijzigen, rij});
        if (TDagRecord* dag = BufferDag(jaar, rij.Dag)) {
            dag->Werk.Tijdstempel = stempel;
        }
    }
    return wijzigingen;
}

// ---- On the day data set of the central data module --------------------------------------

data::DataSet* DagDataset() {
    // While a report runs this is the reports module's own cursor on the same
    // rows, so its lookups leave the main window's day set where it was.
    data::DataSet* dag = BronDag();
    if (dag == nullptr || !dag->isActive()) {
        return nullptr;
    }
    return dag;
}

std::vector<TDagRij> LeesDagRijen(data::DataSet& dag, std::int32_t werknemer, double eerste,
                                  double laatste) {
    if (CDU && !CDU->HoudtDagRijen(werknemer, eerste, laatste)) {
        CDU->LaadDagRijen(werknemer); // the data module's day rows hold one employee at a time
    }
    dag.cancelRange();
    dag.setRange({werknemer, fb::Value::date(std::trunc(eerste))},
                 {werknemer, fb::Value::date(std::trunc(laatste))});
    const TDagVelden v(dag);
    std::vector<TDagRij> rijen;
    rijen.reserve(static_cast<std::size_t>(dag.recordCount()));
    for (dag.first(); !dag.eof(); dag.next()) {
        rijen.push_back({v.Werknemer.asInteger(), v.Dag.asFloat(), v.Tijdsoort.asInteger(),
                         OpMilliseconde(v.Begintijd.asFloat()),
                         OpMilliseconde(v.Eindtijd.asFloat()), v.Tijdstempel.asFloat()});
    }
    return rijen;
}

QString DagRijenQuery() {
    return QStringLiteral("select DAG, TIJDSOORT, BEGINTIJD, EINDTIJD, TIJDSTEMPEL from DAG where "
                          "WERKNEMERNUMMER = ? and DAG between ? and ? order by DAG, TIJDSOORT");
}

std::vector<TDagRij> DagRijenUit(fb::Statement& lees, std::int32_t werknemer, double eerste,
                                 double laatste) {
    lees.execute(
        {werknemer, fb::Value::date(std::trunc(eerste)), fb::Value::date(std::trunc(laatste))});
    std::vector<TDagRij> rijen;
    while (lees.fetch()) {
        rijen.push_back({werknemer, lees.value(0).toDouble(), lees.value(1).toInt(),
                         OpMilliseconde(lees.value(2).toDouble()),
                         OpMilliseconde(lees.value(3).toDouble()), lees.value(4).toDouble()});
    }
    return rijen;
}

bool ZelfdeDagRijen(double datum, std::span<const TDagRij> a, std::span<const TDagRij> b) {
    const std::vector<TDagRij> vanA = RijenVanDag(datum, a);
    const std::vector<TDagRij> vanB = RijenVanDag(datum, b);
    const auto gelijk = [](double x, double y) {
        return std::llround(x * 86'400'000.0) == std::llround(y * 86'400'000.0);
    };
    return std::equal(vanA.begin(), vanA.end(), vanB.begin(), vanB.end(),
                      [&](const TDagRij& x, const TDagRij& y) {
                          return x.Werknemernummer == y.Werknemernummer &&
                                 x.Tijdsoort == y.Tijdsoort && gelijk(x.Begintijd, y.Begintijd) &&
                                 gelijk(x.Eindtijd, y.Eindtijd) &&
                                 gelijk(x.Tijdstempel, y.Tijdstempel);
                      });
}

QString DagenSlotQuery() {
    return QStringLiteral("select WERKNEMERNUMMER from WERKNEMER where WERKNEMERNUMMER = ? with "
                          "lock");
}

bool VergrendelDagen(fb::Statement& slot, std::int32_t werknemer) {
    try {
        slot.execute({werknemer});
        const bool gevonden = slot.fetch(); // not found: deleted meanwhile
        slot.closeCursor();
        return gevonden;
    } catch (const fb::Error& e) {
        if (e.isConflict()) {
            return false;
        }
        throw;
    }
}

// ---- A run's stock of day rows ----------------------------------------------------------------

TDagVoorraad::TDagVoorraad(std::vector<std::int32_t> werknemers, double eerste, double laatste)
    : werknemers_(werknemers.begin(), werknemers.end())
    , eerste_(std::trunc(eerste))
    , laatste_(std::trunc(laatste))
    , vorige_(DagVoorraad) {
    DagVoorraad = this;
}

TDagVoorraad::~TDagVoorraad() {
    DagVoorraad = vorige_;
    // The statement goes before its transaction; the transaction only read, and rolls back.
    lees_.reset();
    transactie_.reset();
}

void TDagVoorraad::Lees(std::int32_t werknemer, double eerste, double laatste, TVenster& doel) {
    // Nothing held for sure until the read succeeded; the rows' buffer is kept, so that a run
    // reuses one buffer for the whole staff instead of growing a new one per employee.
    doel.Eerste = 0.0;
    doel.Laatste = -1.0;
    doel.Rijen.clear();
    if (!lees_ || !lees_->isPrepared() || &transactie_->attachment() != &CDU->IBDatabase1) {
        lees_.reset();
        // Read only and read committed: each read sees what is committed at that moment (the
        // run's own saves included), and the transaction holds back no other work while the
        // run goes on.
        transactie_ = std::make_unique<fb::Transaction>(
            CDU->IBDatabase1,
            fb::TransactionOptions{fb::TransactionOptions::Isolation::ReadCommittedRecVersion,
                                   false, true});
        lees_ = std::make_unique<fb::Statement>(*transactie_, DagRijenQuery());
    }
    transactie_->ensureStarted();
    lees_->execute({werknemer, fb::Value::date(eerste), fb::Value::date(laatste)});
    // Read in place: no value objects for the many rows of a run. A day's times repeat from
    // row to row (the same working hours all year), so each column keeps its last conversion.
    struct TTijdKolom {
        int Kolom;
        std::uint32_t Laatste = 0;
        double Waarde = 0.0; // of Laatste; midnight is 0 both ways
    };
    TTijdKolom begin{2};
    TTijdKolom eind{3};
    const auto tijd = [this](TTijdKolom& k) {
        if (lees_->isNull(k.Kolom)) {
            return 0.0;
        }
        const std::uint32_t t = lees_->iscTimeAt(k.Kolom);
        if (t != k.Laatste) {
            k.Laatste = t;
            k.Waarde = OpMilliseconde(fb::iscTimeToSerial(t));
        }
        return k.Waarde;
    };
    if (doel.Rijen.capacity() == 0) {
        doel.Rijen.reserve(static_cast<std::size_t>(laatste - eerste + 1)); // a row a day at least
    }
    while (lees_->fetch()) {
        const double stempel =
            lees_->isNull(4)
                ? 0.0
                : fb::makeSerial(static_cast<int>(fb::iscDateToSerial(lees_->iscDateAt(4))),
                                 fb::iscTimeToSerial(lees_->iscTimeAt(4)));
        doel.Rijen.push_back({werknemer, fb::iscDateToSerial(lees_->iscDateAt(0)),
                              static_cast<std::int32_t>(lees_->integerAt(1)), tijd(begin),
                              tijd(eind), stempel});
    }
    doel.Eerste = eerste;
    doel.Laatste = laatste;
}

bool TDagVoorraad::Rijen(std::int32_t werknemer, double eerste, double laatste,
                         std::vector<TDagRij>& uit) {
    eerste = std::trunc(eerste);
    laatste = std::trunc(laatste);
    if (!werknemers_.contains(werknemer) || !CDU || eerste < eerste_ || laatste > laatste_) {
        return false;
    }
    const auto dekt = [eerste, laatste](const TVenster& v) {
        return eerste >= v.Eerste && laatste <= v.Laatste;
    };
    const bool zelfde = laatstGevraagd_ == werknemer;
    laatstGevraagd_ = werknemer;
    if (huidige_ == werknemer) {
        return Kopieer(huidig_, eerste, laatste, uit);
    }
    const auto gevonden = vensters_.find(werknemer);
    if (gevonden != vensters_.end() && dekt(gevonden->second)) {
        return Kopieer(gevonden->second, eerste, laatste, uit);
    }
    // Whether the run stays with this employee: the first visit asks more than a few weeks (a
    // year, say), or the run walks on past the weeks it had, asking nobody else in between.
    const bool eersteBezoek = bezocht_.insert(werknemer).second;
    const bool blijft =
        (eersteBezoek && laatste - eerste + 1 > kVensterDagen) ||
        (zelfde && gevonden != vensters_.end() && eerste > gevonden->second.Laatste);
    if (blijft) {
        // The whole run at once, as a run over the staff employee by employee wants it.
        huidige_.reset();
        if (gevonden != vensters_.end()) {
            vensters_.erase(gevonden);
        }
        Lees(werknemer, eerste_, laatste_, huidig_);
        huidige_ = werknemer;
        return Kopieer(huidig_, eerste, laatste, uit);
    }
    // A few weeks from the first date asked: a run walking the days, each day over the staff,
    // comes back to this employee again and again before it moves on, and reads each
    // employee's rows once over the whole walk.
    TVenster& v = vensters_[werknemer];
    Lees(werknemer, eerste, std::min(laatste_, std::max(laatste, eerste + kVensterDagen - 1)), v);
    return Kopieer(v, eerste, laatste, uit);
}

bool TDagVoorraad::Kopieer(const TVenster& venster, double eerste, double laatste,
                           std::vector<TDagRij>& uit) {
    const auto voor = [](const TDagRij& r, double dag) {
        return std::trunc(r.Dag) < dag;
    };
    const auto na = [](double dag, const TDagRij& r) {
        return dag < std::trunc(r.Dag);
    };
    const auto begin = std::lower_bound(venster.Rijen.begin(), venster.Rijen.end(), eerste, voor);
    const auto eind = std::upper_bound(begin, venster.Rijen.end(), laatste, na);
    uit.assign(begin, eind);
    return true;
}

std::vector<TDagRij> DagRijenVan(std::int32_t werknemer, double eerste, double laatste) {
    std::vector<TDagRij> rijen;
    if (DagVoorraad != nullptr && DagVoorraad->Rijen(werknemer, eerste, laatste, rijen)) {
        return rijen;
    }
    if (data::DataSet* dag = DagDataset()) {
        const data::ControlsDisabled stil(dag);
        rijen = LeesDagRijen(*dag, werknemer, eerste, laatste);
    }
    return rijen;
}

void PasDagWijzigingenToe(data::DataSet& dag, std::span<const TDagRijWijziging> wijzigingen) {
    using TSoort = TDagRijWijziging::TSoort;
    const TDagVelden v(dag);
    const QString sleutel = QStringLiteral("WERKNEMERNUMMER;DAG;TIJDSOORT");
    for (const TDagRijWijziging& w : wijzigingen) {
        const TDagRij& rij = w.Rij;
        if (w.Soort == TSoort::Invoegen) {
            dag.append();
            v.Werknemer.setAsInteger(rij.Werknemernummer);
            v.Dag.setValue(fb::Value::date(rij.Dag));
            v.Tijdsoort.setAsInteger(rij.Tijdsoort);
            v.Begintijd.setValue(fb::Value::time(rij.Begintijd));
            v.Eindtijd.setValue(fb::Value::time(rij.Eindtijd));
            v.Tijdstempel.setValue(fb::Value::timestamp(rij.Tijdstempel));
            dag.post();
            continue;
        }
        if (!dag.locate(sleutel, {rij.Werknemernummer, fb::Value::date(rij.Dag), rij.Tijdsoort})) {
            throw data::Error(QStringLiteral("De dagregel van werknemer %1 op %2 (tijdsoort %3) "
                                             "is niet gevonden.")
                                  .arg(rij.Werknemernummer)
                                  .arg(KorteDatumTekst(rij.Dag))
                                  .arg(rij.Tijdsoort));
        }
        if (w.Soort == TSoort::Verwijderen) {
            dag.remove();
            continue;
        }
        dag.edit();
        ZetTijd(v.Begintijd, rij.Begintijd);
        ZetTijd(v.Eindtijd, rij.Eindtijd);
        v.Tijdstempel.setValue(fb::Value::timestamp(rij.Tijdstempel));
        dag.post();
    }
}

void LeesDag(TWerknemerJaar& jaar, std::int32_t werknemer, double datum) {
    std::vector<TDagRij> rijen;
    if (DagVoorraad != nullptr && DagVoorraad->Rijen(werknemer, datum, datum, rijen)) {
        LeesDag(jaar, datum, rijen);
        return;
    }
    data::DataSet* dag = DagDataset();
    if (dag == nullptr) {
        return; // DagKladRecord stays as it was
    }
    const data::ControlsDisabled stil(dag);
    LeesDag(jaar, datum, LeesDagRijen(*dag, werknemer, datum, datum));
}

void SchrijfDag(TWerknemerJaar& jaar, std::int32_t werknemer, double datum, double stempel) {
    data::DataSet* dag = DagDataset();
    if (dag == nullptr) {
        return;
    }
    const data::ControlsDisabled stil(dag);
    const std::vector<TDagRij> rijen = LeesDagRijen(*dag, werknemer, datum, datum);
    PasDagWijzigingenToe(*dag, SchrijfDag(jaar, werknemer, datum, stempel, rijen));
}

void StempelDagen(TWerknemerJaar& jaar, std::int32_t werknemer, double stempel, double eerste,
                  double laatste) {
    data::DataSet* dag = DagDataset();
    if (dag == nullptr) {
        return;
    }
    const data::ControlsDisabled stil(dag);
    const std::vector<TDagRij> rijen = LeesDagRijen(*dag, werknemer, eerste, laatste);
    PasDagWijzigingenToe(*dag, StempelDagen(jaar, stempel, rijen));
}

#include "core/beheer/WissenOudeData.h"

#include "core/basis/Datumfuncties.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRijen.h"
#include "core/gegevens/Opslaan.h"
#include "data/DataSet.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "system/ShowException.h"

#include <cmath>
#include <optional>
#include <set>

namespace {

const QString kNr = QStringLiteral("WERKNEMERNUMMER");

double EersteJanuari(int jaar) {
    return DatumVanJMD(jaar, 1, 1);
}

// Deletes the rows shown for which `weg` holds; the cursor ends on the first row. Returns the
// rows deleted.
template <typename Predicaat> std::int64_t WisRijen(data::DataSet& ds, Predicaat weg) {
    std::int64_t gewist = 0;
    ds.first();
    while (!ds.eof()) {
        if (weg(ds)) {
            ds.remove(); // the next row becomes current
            ++gewist;
        } else {
            ds.next();
        }
    }
    return gewist;
}

// An end before the date, and not open-ended (an end equal to the begin).
bool Verlopen(const data::DataSet& ds, const QString& begin, const QString& eind, double grens) {
    const data::Field& b = ds.fieldByName(begin);
    const data::Field& e = ds.fieldByName(eind);
    if (e.isNull()) {
        return false;
    }
    const double einde = std::floor(e.asDateTime());
    return einde != std::floor(b.asDateTime()) && einde < grens;
}

// Runs `werk` for every employee from the first to the last; `werk` returns the rows it deleted
// and sets `weg` when it deleted the employee itself. The employee that was current is current
// again afterwards, also after an error, when it still exists. False when `voortgang` stopped
// the run (after the employee in hand).
template <typename Werk>
bool VoorElkeWerknemer(data::DataSet& w, const TOpschoonVoortgang& voortgang, Werk werk) {
    const data::Value huidige = w.isEmpty() ? data::Value() : w.fieldByName(kNr).value();
    const auto terug = [&] {
        if (!huidige.isNull()) {
            w.locate(kNr, {huidige});
        }
    };
    bool klaar = true;
    try {
        const int totaal = w.recordCount();
        std::int64_t rijen = 0;
        int n = 0;
        klaar = !voortgang || voortgang(0, totaal, 0);
        w.first();
        while (klaar && !w.eof()) {
            bool weg = false;
            rijen += werk(weg);
            if (!weg) {
                w.next();
            }
            klaar = !voortgang || voortgang(++n, totaal, rijen) || w.eof();
        }
    } catch (...) {
        terug();
        throw;
    }
    terug();
    return klaar;
}

// A data set the role has (not null) and that is open.
bool Aanwezig(const data::DataSet* ds) {
    return ds != nullptr && ds->isActive();
}

// The leave set unfiltered for the lifetime of the guard.
class OngefilterdVerlof {
public:
    explicit OngefilterdVerlof(data::DataSet* verlof)
        : verlof_(verlof)
        , gefilterd_(verlof != nullptr && verlof->isFiltered()) {
        if (gefilterd_) {
            verlof_->setFiltered(false);
        }
    }
    ~OngefilterdVerlof() {
        if (gefilterd_) {
            verlof_->setFiltered(true);
        }
    }
    OngefilterdVerlof(const OngefilterdVerlof&) = delete;
    OngefilterdVerlof& operator=(const OngefilterdVerlof&) = delete;

private:
    data::DataSet* verlof_;
    bool gefilterd_;
};

} // namespace

TOpschoonData CentraleOpschoonData() {
    if (!CDU) {
        return {};
    }
    return {
        CDU->TbWerknemer.get(),     CDU->TbNAW.get(),      CDU->TbVerlof.get(), CDU->TbZiek.get(),
        CDU->TbAanstellingen.get(), CDU->TbCaoLijst.get(), CDU->TbDag.get(),    CDU->TbCao.get()};
}

TOpschoonRun::TOpschoonRun(const TOpschoonData& d)
    : werknemer_(d.Werknemer) {
    if (CDU) {
        CDU->ZetControlsUit();
    }
}

TOpschoonRun::~TOpschoonRun() {
    if (CDU) {
        CDU->ZetControlsAan();
    }
}

void TOpschoonRun::Afsluiten() {
    if (werknemer_ != nullptr && werknemer_->isActive()) {
        werknemer_->last();
    }
}

QString ControleerOpschoonData(const TOpschoonData& d, bool metAanstellingen, bool metVerlof,
                               bool metCao) {
    const auto open = [](const data::DataSet* ds) {
        return ds != nullptr && ds->isActive();
    };
    if (!open(d.Werknemer)) {
        return QStringLiteral("De werknemergegevens zijn niet geopend: er kan niets worden "
                              "opgeschoond.");
    }
    if (metAanstellingen && !open(d.Aanstellingen)) {
        return QStringLiteral("U heeft geen toegang tot de aanstellingen: verlopen aanstellingen "
                              "kunnen niet worden verwijderd.");
    }
    if (metVerlof && !open(d.Verlof)) {
        return QStringLiteral("U heeft geen toegang tot de verlofgegevens: oude verlofgegevens "
                              "kunnen niet worden verwijderd.");
    }
    if (metCao && (!open(d.Cao) || !open(d.CaoLijst))) {
        return QStringLiteral("U heeft geen toegang tot de verlofregelingen: verlopen "
                              "verlofregelingen kunnen niet worden verwijderd.");
    }
    return {};
}

void WisWerknemerGegevens(const TOpschoonData& d, std::int32_t werknemer) {
    // The employee in hand needs no search (the employees are in the order of their names, so
    // finding one by number reads them all).
    if (d.Werknemer == nullptr || !d.Werknemer->isActive() ||
        ((d.Werknemer->isEmpty() || d.Werknemer->fieldByName(kNr).asInteger() != werknemer) &&
         !d.Werknemer->locate(kNr, {werknemer}))) {
        return;
    }
    const OngefilterdVerlof ongefilterd(d.Verlof);
    for (data::DataSet* detail : {d.NAW, d.Verlof, d.Ziek, d.Aanstellingen, d.CaoLijst}) {
        if (detail != nullptr && detail->isActive()) {
            WisRijen(*detail, [](const data::DataSet&) { return true; });
        }
    }
    if (d.Dag != nullptr && d.Dag->isActive()) {
        d.Dag->cancelRange();
        while (d.Dag->locate(kNr, {werknemer})) {
            d.Dag->remove();
        }
    }
}

void WisHuidigeWerknemer(const TOpschoonData& d) {
    if (!Aanwezig(d.Werknemer) || d.Werknemer->isEmpty()) {
        return;
    }
    WisWerknemerGegevens(d, d.Werknemer->fieldByName(kNr).asInteger());
    d.Werknemer->remove();
    if (CDU && d.Dag != nullptr && d.Dag == CDU->TbDag.get() && d.Dag->isActive() &&
        d.Dag->changeCount() > 0) {
        CDU->BewaarDagen();
    }
}

bool WisVerlopenAanstellingen(const TOpschoonData& d, int jaar, bool ookWerknemers,
                              const TOpschoonVoortgang& voortgang) {
    if (!Aanwezig(d.Werknemer) || !Aanwezig(d.Aanstellingen)) {
        return true;
    }
    const double grens = EersteJanuari(jaar);
    return VoorElkeWerknemer(*d.Werknemer, voortgang, [&](bool& weg) {
        std::int64_t gewist = WisRijen(*d.Aanstellingen, [&](const data::DataSet& a) {
            return Verlopen(a, QStringLiteral("BEGINDATUM"), QStringLiteral("EINDDATUM"), grens);
        });
        if (ookWerknemers && d.Aanstellingen->isEmpty()) {
            WisWerknemerGegevens(d, d.Werknemer->fieldByName(kNr).asInteger());
            d.Werknemer->remove(); // the next employee becomes current
            weg = true;
            ++gewist;
        }
        return gewist;
    });
}

bool WisOudVerlof(const TOpschoonData& d, int jaar, const TOpschoonVoortgang& voortgang) {
    if (!Aanwezig(d.Werknemer) || !Aanwezig(d.Verlof)) {
        return true;
    }
    const OngefilterdVerlof ongefilterd(d.Verlof);
    return VoorElkeWerknemer(*d.Werknemer, voortgang, [&](bool&) {
        return WisRijen(*d.Verlof, [&](const data::DataSet& v) {
            return v.fieldByName(QStringLiteral("JAAR")).asInteger() < jaar;
        });
    });
}

void WisOudeDagen(const TOpschoonData& d, int jaar) {
    if (!Aanwezig(d.Dag)) {
        return;
    }
    const double grens = EersteJanuari(jaar);
    d.Dag->cancelRange();
    WisRijen(*d.Dag, [&](const data::DataSet& dag) {
        return dag.fieldByName(QStringLiteral("DAG")).asDateTime() < grens;
    });
}

namespace {

// The assignments of the arrangements at every employee, in one pass over the employees.
bool WisToekenningen(const TOpschoonData& d, const std::set<std::int32_t>& caos,
                     const TOpschoonVoortgang& voortgang) {
    if (!Aanwezig(d.Werknemer) || !Aanwezig(d.CaoLijst) || caos.empty()) {
        return true;
    }
    const int totaal = d.Werknemer->recordCount();
    if (voortgang && !voortgang(0, totaal, 0)) {
        return false;
    }
    std::int64_t rijen = 0;
    int n = 0;
    d.Werknemer->first();
    while (!d.Werknemer->eof()) {
        rijen += WisRijen(*d.CaoLijst, [&](const data::DataSet& t) {
            return caos.contains(t.fieldByName(QStringLiteral("CAONUMMER")).asInteger());
        });
        d.Werknemer->next();
        if (voortgang && !voortgang(++n, totaal, rijen) && !d.Werknemer->eof()) {
            return false;
        }
    }
    return true;
}

} // namespace

void WisCaoToekenningen(const TOpschoonData& d, std::int32_t caoNummer) {
    WisToekenningen(d, {caoNummer}, {});
}

bool WisVerlopenCaos(const TOpschoonData& d, int jaar, const TOpschoonVoortgang& voortgang) {
    if (!Aanwezig(d.Cao)) {
        return true;
    }
    const double grens = EersteJanuari(jaar);
    d.Cao->cancelRange();
    std::set<std::int32_t> verlopen;
    for (d.Cao->first(); !d.Cao->eof(); d.Cao->next()) {
        if (Verlopen(*d.Cao, QStringLiteral("GELDIGVAN"), QStringLiteral("GELDIGTOT"), grens)) {
            verlopen.insert(d.Cao->fieldByName(QStringLiteral("CAONUMMER")).asInteger());
        }
    }
    // An arrangement goes once its assignments are gone at every employee; a run that was
    // stopped leaves the arrangements.
    if (!WisToekenningen(d, verlopen, voortgang)) {
        return false;
    }
    WisRijen(*d.Cao, [&](const data::DataSet& c) {
        return verlopen.contains(c.fieldByName(QStringLiteral("CAONUMMER")).asInteger());
    });
    return true;
}

std::vector<TOpschoonWerknemer> OpschoonWerknemers(const data::DataSet& w) {
    std::vector<TOpschoonWerknemer> lijst;
    const data::Field& nummer = w.fieldByName(kNr);
    const data::Field& naam = w.fieldByName(QStringLiteral("NAAM"));
    const data::Field& voornaam = w.fieldByName(QStringLiteral("VOORNAAM"));
    lijst.reserve(static_cast<std::size_t>(w.recordCount()));
    for (int rij = 1; rij <= w.recordCount(); ++rij) {
        const std::int32_t nr = w.valueAt(rij, nummer).toInt();
        const QString wie = QString(w.valueAt(rij, voornaam).toString() + QLatin1Char(' ') +
                                    w.valueAt(rij, naam).toString())
                                .trimmed();
        lijst.push_back({nr, QStringLiteral("%1 (nummer %2)").arg(wie).arg(nr)});
    }
    return lijst;
}

TOudeDagenUitkomst WisOudeDagenVanAllen(const TOpschoonData& d, int jaar,
                                        const TOpschoonVoortgang& voortgang) {
    if (!CDU || d.Dag == nullptr || d.Dag != CDU->TbDag.get() || !Aanwezig(d.Werknemer) ||
        !CDU->IBDatabase1.isConnected()) {
        WisOudeDagen(d, jaar);
        return {};
    }
    fb::Transaction transactie(CDU->IBDatabase1, fb::TransactionOptions::readCommittedNoWait());
    const TOudeDagenUitkomst uitkomst =
        WisOudeDagRijen(transactie, OpschoonWerknemers(*d.Werknemer), jaar, voortgang);
    // The day data follow the database when they held rows before the year.
    const std::uint16_t werkjaar = CDU->Werkjaar;
    if (EersteJanuari(jaar) > DatumVanJMD(werkjaar, 1, 1) && d.Dag->isActive() &&
        d.Dag->changeCount() == 0) {
        CDU->OpenDagRijen(DatumVanJMD(werkjaar, 1, 1), DatumVanJMD(werkjaar, 12, 31));
    }
    return uitkomst;
}

TOudeDagenUitkomst WisOudeDagRijen(fb::Transaction& transactie,
                                   const std::vector<TOpschoonWerknemer>& werknemers, int jaar,
                                   const TOpschoonVoortgang& voortgang, int perTransactie) {
    TOudeDagenUitkomst uitkomst;
    uitkomst.Totaal = static_cast<int>(werknemers.size());
    const fb::Value grens = fb::Value::date(EersteJanuari(jaar));
    const QString bezet =
        QStringLiteral("in gebruik bij een andere gebruiker of intussen verwijderd");
    // Deleted but not committed yet: counted once the transaction commits.
    int open = 0;
    std::int64_t openRijen = 0;
    int n = 0;
    bool stoppen = false; // asked while a commit was being written
    const auto vastleggen = [&] {
        if (transactie.inTransaction()) {
            // A commit writes its pages for a while: the progress goes on meanwhile.
            transactie.commit([&] {
                if (voortgang && !voortgang(n, uitkomst.Totaal, uitkomst.Rijen + openRijen)) {
                    stoppen = true;
                }
            });
        }
        uitkomst.Verwerkt += open;
        uitkomst.Rijen += openRijen;
        open = 0;
        openRijen = 0;
    };
    try {
        if (voortgang && !voortgang(0, uitkomst.Totaal, 0)) {
            uitkomst.Afgebroken = true;
            return uitkomst;
        }
        std::optional<fb::Statement> slot;
        std::optional<fb::Statement> wis;
        for (const TOpschoonWerknemer& w : werknemers) {
            ++n;
            try {
                // The lock makes the employee's deletion wait for no save, and no save of its
                // days run in between; the DELETE is one statement, whole or not at all.
                if (!slot) {
                    slot.emplace(transactie, DagenSlotQuery());
                }
                if (!VergrendelDagen(*slot, w.Nummer)) {
                    throw TOpslagConflict(bezet);
                }
                if (!wis) {
                    wis.emplace(transactie, QStringLiteral("delete from DAG where "
                                                           "WERKNEMERNUMMER = ? and DAG < ?"));
                }
                wis->execute({w.Nummer, grens});
                ++open;
                openRijen += wis->rowsAffected();
            } catch (const TOpslagConflict& e) {
                uitkomst.Mislukt << w.Naam + QStringLiteral(": ") + e.Melding;
            } catch (const fb::Error& e) {
                if (!e.isConflict()) {
                    throw;
                }
                // Another user's row of this employee is being written: the statement undid
                // itself, the employee stays as it was.
                uitkomst.Mislukt << w.Naam + QStringLiteral(": ") + bezet;
            }
            if (open >= perTransactie) {
                vastleggen();
            }
            if (stoppen ||
                (voortgang && !voortgang(n, uitkomst.Totaal, uitkomst.Rijen + openRijen))) {
                uitkomst.Afgebroken = n < uitkomst.Totaal;
                break;
            }
        }
        vastleggen();
    } catch (const std::exception& e) {
        // What was not committed is rolled back whole: those employees stay as they were.
        if (transactie.inTransaction()) {
            try {
                transactie.rollback();
            } catch (const std::exception&) {
                // The connection is gone: the engine rolls back by itself.
            }
        }
        uitkomst.Mislukt << sys::errorText(e);
    }
    return uitkomst;
}

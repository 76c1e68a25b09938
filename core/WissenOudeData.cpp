/*
 * Purges old rows from the data sets gathered in TOpschoonData, and each rule passes over a set
 * that is null or not open. The nested sets show only the rows of the current employee. So the
 * rules that work per employee walk the employee set with VoorElkeWerknemer and delete in the
 * nested set with WisRijen at each stop. The day and arrangement sets are walked directly, after
 * cancelRange. WisWerknemerGegevens and WisCaoToekenningen are shared by the appointment and
 * arrangement purges, and ControleerOpschoonData gives the message to show when a set a chosen
 * purge needs is not open.
 */
#include "core/WissenOudeData.h"

#include "core/CDU_SA.h"
#include "core/Datumfuncties.h"
#include "data/DataSet.h"

#include <cmath>

namespace {

// Key field used to find an employee in both the employee set and the day set.
const QString kNr = QStringLiteral("WERKNEMERNUMMER");

// DatumVanJMD throws ConvertError for a year outside 1..9999, so every date-based purge throws for
// such a year before it deletes anything.
double EersteJanuari(int jaar) {
    return DatumVanJMD(jaar, 1, 1);
}

// Deletes the rows shown for which `weg` holds; the cursor ends on the first row.
template <typename Predicaat> void WisRijen(data::DataSet& ds, Predicaat weg) {
    ds.first();
    while (!ds.eof()) {
        // After remove the following row is already current; calling next() as well would skip it
        // unchecked.
        if (weg(ds)) {
            ds.remove(); // the next row becomes current
        } else {
            ds.next();
        }
    }
}

// An end before the date, and not open-ended (an end equal to the begin).
bool Verlopen(const data::DataSet& ds, const QString& begin, const QString& eind, double grens) {
    const data::Field& b = ds.fieldByName(begin);
    const data::Field& e = ds.fieldByName(eind);
    // A null end counts as open-ended, like an end equal to the begin.
    if (e.isNull()) {
        return false;
    }
    // floor drops the time part so both compares go by whole days; an appointment that begins and
    // ends on the same day before the limit stays, while one ending 31 December before 1 January
    // of `jaar` goes.
    const double einde = std::floor(e.asDateTime());
    return einde != std::floor(b.asDateTime()) && einde < grens;
}

// Runs `werk` for every employee from the first to the last; the employee that was current
// is current again afterwards, also after an error, when it still exists.
template <typename Werk> void VoorElkeWerknemer(data::DataSet& w, Werk werk) {
    // An empty set gives a null key, and then no locate is done afterwards.
    const data::Value huidige = w.isEmpty() ? data::Value() : w.fieldByName(kNr).value();
    try {
        w.first();
        while (!w.eof()) {
            // `werk` returns true when it removed the current employee; the next one is current
            // already, so next() is skipped.
            if (!werk()) {
                w.next();
            }
        }
    } catch (...) {
        // The remembered employee is made current again before rethrowing, so the caller does not
        // find the cursor at the employee that failed.
        if (!huidige.isNull()) {
            w.locate(kNr, {huidige});
        }
        throw;
    }
    if (!huidige.isNull()) {
        w.locate(kNr, {huidige});
    }
}

// A data set the role has (not null) and that is open.
bool Aanwezig(const data::DataSet* ds) {
    // The same test as the `open` lambda in ControleerOpschoonData.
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
    // Not copyable, so the filter is restored once only.
    OngefilterdVerlof(const OngefilterdVerlof&) = delete;
    OngefilterdVerlof& operator=(const OngefilterdVerlof&) = delete;

private:
    data::DataSet* verlof_;
    bool gefilterd_;
};

} // namespace

TOpschoonData CentraleOpschoonData() {
    // Without the central module every set is null: each purge then does nothing and
    // ControleerOpschoonData reports the employee set.
    if (!CDU) {
        return {};
    }
    return {
        CDU->TbWerknemer.get(),     CDU->TbNAW.get(),      CDU->TbVerlof.get(), CDU->TbZiek.get(),
        CDU->TbAanstellingen.get(), CDU->TbCaoLijst.get(), CDU->TbDag.get(),    CDU->TbCao.get()};
}

QString ControleerOpschoonData(const TOpschoonData& d, bool metAanstellingen, bool metVerlof,
                               bool metCao) {
    const auto open = [](const data::DataSet* ds) {
        return ds != nullptr && ds->isActive();
    };
    // Checks run in this order and the first failing one gives the message; the employee set is
    // needed by every purge.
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
    // Arrangements need both sets because deleting an arrangement also deletes its assignments in
    // CaoLijst.
    if (metCao && (!open(d.Cao) || !open(d.CaoLijst))) {
        return QStringLiteral("U heeft geen toegang tot de verlofregelingen: verlopen "
                              "verlofregelingen kunnen niet worden verwijderd.");
    }
    return {};
}

void WisWerknemerGegevens(const TOpschoonData& d, std::int32_t werknemer) {
    // Locating the employee makes it current, so the nested sets show its rows; an unknown number
    // deletes nothing.
    if (d.Werknemer == nullptr || !d.Werknemer->locate(kNr, {werknemer})) {
        return;
    }
    // Unfiltered so leave rows of every year are deleted, not only those the filter shows.
    const OngefilterdVerlof ongefilterd(d.Verlof);
    for (data::DataSet* detail : {d.NAW, d.Verlof, d.Ziek, d.Aanstellingen, d.CaoLijst}) {
        if (detail != nullptr && detail->isActive()) {
            WisRijen(*detail, [](const data::DataSet&) { return true; });
        }
    }
    if (d.Dag != nullptr && d.Dag->isActive()) {
        // The day set is not nested: the range is lifted, then each locate finds another row of
        // this employee until none is left.
        d.Dag->cancelRange();
        while (d.Dag->locate(kNr, {werknemer})) {
            d.Dag->remove();
        }
    }
}

void WisVerlopenAanstellingen(const TOpschoonData& d, int jaar, bool ookWerknemers) {
    if (!Aanwezig(d.Werknemer) || !Aanwezig(d.Aanstellingen)) {
        return;
    }
    const double grens = EersteJanuari(jaar);
    VoorElkeWerknemer(*d.Werknemer, [&] {
        WisRijen(*d.Aanstellingen, [&](const data::DataSet& a) {
            return Verlopen(a, QStringLiteral("BEGINDATUM"), QStringLiteral("EINDDATUM"), grens);
        });
        // An empty set after the deletions means no appointment is left, also when there was none
        // to begin with.
        if (ookWerknemers && d.Aanstellingen->isEmpty()) {
            // WisWerknemerGegevens locates this same employee, so the following remove deletes the
            // right row.
            WisWerknemerGegevens(d, d.Werknemer->fieldByName(kNr).asInteger());
            d.Werknemer->remove(); // the next employee becomes current
            return true;
        }
        return false;
    });
}

void WisOudVerlof(const TOpschoonData& d, int jaar) {
    if (!Aanwezig(d.Werknemer) || !Aanwezig(d.Verlof)) {
        return;
    }
    // The guard spans the whole walk, so every employee's hidden leave rows are checked too.
    const OngefilterdVerlof ongefilterd(d.Verlof);
    VoorElkeWerknemer(*d.Werknemer, [&] {
        WisRijen(*d.Verlof, [&](const data::DataSet& v) {
            // With `jaar` 2023, rows of 2022 and earlier go and rows of 2023 stay.
            return v.fieldByName(QStringLiteral("JAAR")).asInteger() < jaar;
        });
        return false;
    });
}

void WisOudeDagen(const TOpschoonData& d, int jaar) {
    if (!Aanwezig(d.Dag)) {
        return;
    }
    const double grens = EersteJanuari(jaar);
    // Lifting the range lets the walk reach day rows outside the range that is current.
    d.Dag->cancelRange();
    WisRijen(*d.Dag, [&](const data::DataSet& dag) {
        // A row on 1 January, at any time of day, is not below the limit and stays.
        return dag.fieldByName(QStringLiteral("DAG")).asDateTime() < grens;
    });
}

void WisCaoToekenningen(const TOpschoonData& d, std::int32_t caoNummer) {
    if (!Aanwezig(d.Werknemer) || !Aanwezig(d.CaoLijst)) {
        return;
    }
    d.Werknemer->first();
    while (!d.Werknemer->eof()) {
        // At each employee the nested assignment set shows only that employee's assignments.
        WisRijen(*d.CaoLijst, [&](const data::DataSet& t) {
            return t.fieldByName(QStringLiteral("CAONUMMER")).asInteger() == caoNummer;
        });
        d.Werknemer->next();
    }
}

void WisVerlopenCaos(const TOpschoonData& d, int jaar) {
    if (!Aanwezig(d.Cao)) {
        return;
    }
    const double grens = EersteJanuari(jaar);
    d.Cao->cancelRange();
    d.Cao->first();
    while (!d.Cao->eof()) {
        if (Verlopen(*d.Cao, QStringLiteral("GELDIGVAN"), QStringLiteral("GELDIGTOT"), grens)) {
            // The assignments go first, while the arrangement row is still current and its number
            // can be read; after remove the next arrangement is current, so no next().
            WisCaoToekenningen(d, d.Cao->fieldByName(QStringLiteral("CAONUMMER")).asInteger());
            d.Cao->remove();
        } else {
            d.Cao->next();
        }
    }
}

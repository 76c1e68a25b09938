/*
 * Gives the calendar and the day editor access to the central data module's employee and day data
 * sets, each only while it exists and is open. Callers get null, empty text or 0 when a set is not
 * there, so they need not check CDU themselves. ZetDagbereik and HerlaadDagrijen have the module
 * load the current employee's day rows before they narrow or reload the day set.
 */
#include "core/dagen/Kalenderdata.h"

#include "core/dagen/JaarDagen.h"
#include "core/gegevens/CDU_SA.h"
#include "data/DataSet.h"
#include "data/Field.h"

data::DataSet* KalenderWerknemers() {
    // CDU itself may be absent, as may the set; each is checked before the set's own isActive.
    if (CDU && CDU->TbWerknemer && CDU->TbWerknemer->isActive()) {
        return CDU->TbWerknemer.get();
    }
    return nullptr;
}

data::DataSet* KalenderDagen() {
    if (CDU && CDU->TbDag && CDU->TbDag->isActive()) {
        return CDU->TbDag.get();
    }
    return nullptr;
}

QString WerknemerVeld(const char* veld) {
    data::DataSet* werknemers = KalenderWerknemers();
    if (werknemers == nullptr || werknemers->isEmpty()) {
        return {};
    }
    return werknemers->fieldByName(QString::fromLatin1(veld)).asString();
}

std::int32_t KalenderWerknemernummer() {
    data::DataSet* werknemers = KalenderWerknemers();
    if (werknemers == nullptr || werknemers->isEmpty()) {
        return 0;
    }
    return werknemers->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
}

// The day number counts from WerkjaarBegin: day 0 is the year's first day, so dagnummer 31 is the
// 32nd day.
void ZetDagbereik(const TWerknemerJaar& jaar, int dagnummer) {
    data::DataSet* dagen = KalenderDagen();
    if (dagen == nullptr) {
        return;
    }
    const double datum = jaar.WerkjaarBegin + dagnummer;
    const std::int32_t nummer = KalenderWerknemernummer();
    // Rows are only asked for while nothing is pending, since the module refuses to read over
    // unsaved changes; with changes the range falls on the rows already held.
    if (dagen->changeCount() == 0) {
        CDU->LaadDagRijen(nummer);
    }
    // The old range is dropped before the new one is set, so the lookup always covers this one key
    // of employee and date.
    dagen->cancelRange();
    dagen->setRange({nummer, fb::Value::date(datum)}, {nummer, fb::Value::date(datum)});
}

bool KalenderHeeftWijzigingen(TWerknemerJaar& jaar, bool alleenLezen) {
    // A reader who may not change the calendar is asked only about the data set, not about the
    // year buffer's days.
    const data::DataSet* dagen = KalenderDagen();
    return (dagen != nullptr && dagen->changeCount() > 0) ||
           (!alleenLezen && JaarDagenGewijzigd(jaar));
}

void HerlaadDagrijen() {
    data::DataSet* dagen = KalenderDagen();
    if (dagen == nullptr) {
        return;
    }
    // Unsaved rows go first, so the forced read below is not refused over pending changes.
    if (dagen->changeCount() > 0) {
        dagen->cancelUpdates();
    }
    CDU->LaadDagRijen(KalenderWerknemernummer(), true);
}

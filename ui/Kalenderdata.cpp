/*
 * Gives the calendar and day editor read access to the central data module. Each data-set getter
 * returns null unless the module exists and the set is open. The field readers then give an empty
 * text or 0 when there is no set, or when the set is empty and so has no current record to read.
 */
#include "ui/Kalenderdata.h"

#include "core/CDU_SA.h"
#include "data/DataSet.h"
#include "data/Field.h"

data::DataSet* KalenderWerknemers() {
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

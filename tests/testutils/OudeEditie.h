#pragma once

#include "fb/Value.h"
#include "paradox/ParadoxTable.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace testutils {

// One table of the older edition as it will be written: its layout, the number of key
// fields and its rows (in the order they are written, which need not be key order).
struct OudeTabel {
    QString naam; // file name, e.g. "Werkneme.db"
    std::vector<paradox::Field> velden;
    int sleutelvelden = 0;
    std::vector<std::vector<fb::Value>> rijen;

    int veld(const QString& naam) const; // -1 when absent
    // Drops a field from the layout and from every row.
    void verwijderVeld(const QString& naam);
};

// The older edition's data set: the nine tables the conversion reads, in the layouts this
// system takes the older edition to have.
struct OudeGegevens {
    OudeTabel werknemers; // Werkneme.db
    OudeTabel aanstellingen;
    OudeTabel naw;
    OudeTabel verlof;
    OudeTabel ziek;
    OudeTabel dag;
    OudeTabel cao;
    OudeTabel caolijst;
    OudeTabel nummer;

    std::vector<OudeTabel*> tabellen();
    // Writes every table into `map` with pxlib, its text in `codetabel`.
    void schrijf(const QString& map, int codetabel = 1252);
};

// Every table with its layout and no rows.
OudeGegevens LegeOudeGegevens();

// A small, realistic data set of six employees with the awkward cases of real data: rows
// written out of key order, an employee twice (same name, first name and birth date, other
// record number, details of its own that fit beside the first record's), an employee
// without a birth date, accented names, blank fields, an
// appointment without an end date, two arrangements of one name, one without a name,
// assignments to a missing arrangement. The expected conversion is spelled out in the tests.
OudeGegevens VoorbeeldOudeGegevens();

// A large data set for measurements: `werknemers` employees with an appointment, address,
// leave and sickness rows, two arrangements, and a day row (or two) for every working day of
// `jaar`.
OudeGegevens GroteOudeGegevens(int werknemers, int jaar);

// Values as the Paradox reader returns them.
fb::Value Datum(int jaar, int maand, int dag);
fb::Value Tijd(int uur, int minuut);
fb::Value Tijdstempel(int jaar, int maand, int dag, int uur, int minuut);

} // namespace testutils

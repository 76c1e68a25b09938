#pragma once

#include "Types.h"

#include <QString>

namespace data {

// One stored column of a table as the data sets know it. Shared by every data set that shows
// the table (clones and the data sets of nested rows included).
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters of a String field; 0 is unlimited
    bool required = false;
    bool readOnly = false;
    Value defaultValue; // given to a new record before its after-insert handler runs
    QString displayLabel;
    QString displayFormat;
    QString column; // the column as the database spells it; set when the data is first read
};

} // namespace data

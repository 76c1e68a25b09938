#pragma once

#include "ParadoxTable.h"

#include <QString>

#include <memory>
#include <vector>

namespace paradox {

class CodePage;
class PxDocument;

// Writes a Paradox table, as the older edition's data are made for tests and measurements.
//
// The first `keyFields` fields form the primary key (0: an unkeyed table). Rows are written
// in the order given, so a test can write a keyed table out of key order. A null value is
// written blank. Text (field names included) is written in `codePage`, which the header
// names; dates, times and time stamps are day serials, as the reader returns them; a BCD
// field takes a number or its text ("-0.125") with the field's decimals. Alpha fields need a
// length; the others take the format's own. Throws paradox::Error.
class Writer {
public:
    Writer(const QString& fileName, std::vector<Field> fields, int keyFields = 0,
           int codePage = 1252);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    const std::vector<Field>& fields() const { return fields_; }
    void append(const std::vector<fb::Value>& row);
    // Ends the file; the destructor does so too.
    void close();

private:
    std::unique_ptr<PxDocument> doc_;
    std::unique_ptr<CodePage> codePage_;
    QString fileName_;
    std::vector<Field> fields_;
    std::vector<int> offsets_;
    int recordSize_ = 0;
};

// The bytes a field of this type takes in a record (alpha and bytes: 0, they need a length).
int defaultLength(FieldType type);

} // namespace paradox

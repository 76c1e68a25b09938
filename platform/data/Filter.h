#pragma once

#include "Types.h"

#include <QString>

#include <memory>

namespace data {

// The fields a filter may name.
class FilterFields {
public:
    virtual int fieldIndex(const QString& name) const = 0; // -1 when there is none
    virtual FieldType fieldType(int field) const = 0;

protected:
    ~FilterFields() = default;
};

// The row a filter looks at.
class FilterRow {
public:
    virtual bool isNull(int field) const = 0;
    virtual double number(int field) const = 0; // numbers; dates, times as day serials
    virtual QString text(int field) const = 0;

protected:
    ~FilterRow() = default;
};

// A filter text as the program writes them, parsed once into a typed predicate:
//   Jaar =2008
//   Geslacht = 'V' and (Afdeling = 'Balie' or Afdeling = 'Keuken')
//   Geboortedatum >= '01-01-1970'
//   not Werknemernummer <> '12'
// Comparisons are `field op value` (or `value op field`) with =, <>, <, >, <=, >=; values are
// quoted text ('' for a quote inside), numbers, and dates and times in quotes as the program
// writes them ("dd-mm-yyyy", "HH:mm"); a value is converted to the field's type when the
// text is parsed. Text compares by the pinned collation (apart from case with the option).
// A field without a value satisfies no comparison. The filter is never sent to the database.
class FilterExpression {
public:
    // Throws data::Error with a Dutch message naming what is wrong.
    static std::unique_ptr<FilterExpression> parse(const QString& text, const FilterFields& fields,
                                                   FilterOptions options = {});
    ~FilterExpression();

    bool matches(const FilterRow& row) const;

    struct Node;

private:
    FilterExpression() = default;

    std::unique_ptr<Node> root_;
    bool caseInsensitive_ = false;
};

} // namespace data

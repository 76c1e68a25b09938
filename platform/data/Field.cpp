/*
 * Gives one field of a data set its settings and its value in several forms. A stored field keeps
 * its settings in the FieldDef at index_ of the owner's table definition, which every data set of
 * that table shares, so a setter changes them for all of them. A lookup field keeps its settings
 * in its own Lookup. A nested field has neither, and it reports defaults. Typed reads of a stored
 * field go straight to the owner's active record through its layout, while other reads go through
 * the owner's fieldValue. Every write is handed to the owner's setFieldValue.
 */
#include "Field.h"

#include "DataSet.h"
#include "Error.h"
#include "ValueText.h"
#include "fb/DateTimeSerial.h"

#include <cmath>

namespace data {
namespace {

// Text fields are read as text; every other field type is read as a number.
bool isText(FieldType type) {
    return type == FieldType::String || type == FieldType::Memo;
}

} // namespace

Field::Field(DataSet& owner, FieldKind kind, int index, const QString& name)
    : owner_(&owner)
    , kind_(kind)
    , index_(index)
    , name_(name) {}

// A nested field has no definition of its own, so it reports String here and size 0 below.
FieldType Field::dataType() const {
    switch (kind_) {
    case FieldKind::Data:
        return owner_->tableDef().fields[static_cast<std::size_t>(index_)].type;
    case FieldKind::Lookup:
        return lookup_->type;
    case FieldKind::Nested:
        break;
    }
    return FieldType::String;
}

int Field::size() const {
    switch (kind_) {
    case FieldKind::Data:
        return owner_->tableDef().fields[static_cast<std::size_t>(index_)].size;
    case FieldKind::Lookup:
        return lookup_->size;
    case FieldKind::Nested:
        break;
    }
    return 0;
}

// Only a stored field can be required; lookup and nested fields report false.
bool Field::isRequired() const {
    return kind_ == FieldKind::Data &&
           owner_->tableDef().fields[static_cast<std::size_t>(index_)].required;
}

// Ignored for lookup and nested fields, like the other setters below that only touch the table
// definition.
void Field::setRequired(bool required) {
    if (kind_ == FieldKind::Data) {
        owner_->tableDef().fields[static_cast<std::size_t>(index_)].required = required;
    }
}

// Lookup and nested fields are always read-only; only a stored field follows its definition.
bool Field::isReadOnly() const {
    return kind_ != FieldKind::Data ||
           owner_->tableDef().fields[static_cast<std::size_t>(index_)].readOnly;
}

void Field::setReadOnly(bool readOnly) {
    if (kind_ == FieldKind::Data) {
        owner_->tableDef().fields[static_cast<std::size_t>(index_)].readOnly = readOnly;
    }
}

Value Field::defaultValue() const {
    return kind_ == FieldKind::Data
               ? owner_->tableDef().fields[static_cast<std::size_t>(index_)].defaultValue
               : Value();
}

void Field::setDefaultValue(const Value& value) {
    if (kind_ == FieldKind::Data) {
        owner_->tableDef().fields[static_cast<std::size_t>(index_)].defaultValue = value;
    }
}

// Returns the stored or lookup label, falling back to the field name when it is empty; a nested
// field always shows its name.
QString Field::displayLabel() const {
    QString label;
    if (kind_ == FieldKind::Data) {
        label = owner_->tableDef().fields[static_cast<std::size_t>(index_)].displayLabel;
    } else if (kind_ == FieldKind::Lookup) {
        label = lookup_->displayLabel;
    }
    return label.isEmpty() ? name_ : label;
}

void Field::setDisplayLabel(const QString& label) {
    if (kind_ == FieldKind::Data) {
        owner_->tableDef().fields[static_cast<std::size_t>(index_)].displayLabel = label;
    } else if (kind_ == FieldKind::Lookup) {
        lookup_->displayLabel = label;
    }
}

QString Field::displayFormat() const {
    if (kind_ == FieldKind::Data) {
        return owner_->tableDef().fields[static_cast<std::size_t>(index_)].displayFormat;
    }
    return kind_ == FieldKind::Lookup ? lookup_->displayFormat : QString();
}

void Field::setDisplayFormat(const QString& format) {
    if (kind_ == FieldKind::Data) {
        owner_->tableDef().fields[static_cast<std::size_t>(index_)].displayFormat = format;
    } else if (kind_ == FieldKind::Lookup) {
        lookup_->displayFormat = format;
    }
}

Value Field::value() const {
    return owner_->fieldValue(*this);
}

bool Field::isNull() const {
    if (kind_ == FieldKind::Data) {
        // With no active record the field reads as null.
        const std::byte* record = owner_->activeRecord();
        return record == nullptr || owner_->layout().isNull(record, index_);
    }
    return value().isNull();
}

double Field::asFloat() const {
    // A stored numeric field reads its number straight from the record without building a Value;
    // with no active record it reads 0.
    if (kind_ == FieldKind::Data && !isText(dataType())) {
        const std::byte* record = owner_->activeRecord();
        return record != nullptr ? owner_->layout().number(record, index_) : 0.0;
    }
    const Value v = value();
    if (v.isNull()) {
        return 0.0;
    }
    // Text has to parse as a number through text::parseFloat, otherwise this throws an Error
    // naming the field.
    if (v.isText()) {
        const auto parsed = text::parseFloat(v.toString());
        if (!parsed) {
            throw Error(
                QStringLiteral("'%1' is geen geldig getal (veld %2).").arg(v.toString(), name_));
        }
        return *parsed;
    }
    return v.toDouble();
}

int Field::asInteger() const {
    const FieldType type = dataType();
    if (!isText(type)) {
        const double v = asFloat();
        switch (type) {
        case FieldType::Float:
            // std::nearbyint uses the current rounding mode, half to even by default: 2.5 gives 2,
            // 3.5 gives 4 and -2.5 gives -2.
            return static_cast<int>(std::nearbyint(v)); // Round: halves to the even neighbour
        case FieldType::Time:
        case FieldType::Timestamp:
            // Time and timestamp serials are passed through fb::serialDay rather than cast.
            return fb::serialDay(v);
        default:
            // Other numeric types are truncated toward zero by the cast.
            return static_cast<int>(v);
        }
    }
    const QString t = asString();
    // Blank text counts as 0. Any other text must parse as a whole number within 32 bits, so
    // "3000000000" throws even if it parses.
    if (t.trimmed().isEmpty()) {
        return 0;
    }
    const auto parsed = text::parseInteger(t);
    if (!parsed || *parsed < INT32_MIN || *parsed > INT32_MAX) {
        throw Error(QStringLiteral("'%1' is geen geldig geheel getal (veld %2).").arg(t, name_));
    }
    return static_cast<int>(*parsed);
}

double Field::asDateTime() const {
    // A non-text field already holds a day serial, and asFloat returns it.
    if (!isText(dataType())) {
        return asFloat();
    }
    const QString t = asString();
    if (t.trimmed().isEmpty()) {
        return 0.0;
    }
    const auto parsed = text::parseDate(t);
    if (!parsed) {
        throw Error(QStringLiteral("'%1' is geen geldige datum (veld %2).").arg(t, name_));
    }
    return *parsed;
}

QString Field::asString() const {
    // Stored text is read straight from the record; with no active record it is empty text.
    if (kind_ == FieldKind::Data && isText(dataType())) {
        const std::byte* record = owner_->activeRecord();
        return record != nullptr ? owner_->layout().text(record, index_) : QString();
    }
    const Value v = value();
    // Numbers, dates, times and timestamps are formatted by the ValueText helpers; every other
    // value type uses the Value's own text.
    switch (v.type()) {
    case fb::ValueType::Null:
        return {};
    case fb::ValueType::Double:
        return text::formatFloat(v.toDouble());
    case fb::ValueType::Date:
        return text::formatDate(v.toDouble());
    case fb::ValueType::Time:
        return text::formatTime(v.toDouble());
    case fb::ValueType::Timestamp:
        return text::formatDateTime(v.toDouble());
    default:
        return v.toString();
    }
}

// Every typed setter below builds a Value and comes through here, so the data set sees one path
// for all writes.
void Field::setValue(const Value& value) {
    owner_->setFieldValue(*this, value);
}

void Field::setAsInteger(int value) {
    setValue(Value(value));
}

void Field::setAsFloat(double value) {
    setValue(Value(value));
}

void Field::setAsString(const QString& value) {
    setValue(Value(value));
}

// The serial is always stored as a timestamp value, whatever the field's type.
void Field::setAsDateTime(double serial) {
    setValue(Value::timestamp(serial));
}

// Clearing sets a null Value.
void Field::clear() {
    setValue(Value());
}

} // namespace data

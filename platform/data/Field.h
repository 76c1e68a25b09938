#pragma once

#include "Types.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace data {

class DataSet;

// One field of a data set: a stored column, a field looked up in another data set, or the
// nested rows of a detail table. Reads come from the data set's active record (the edit
// buffer while editing); null reads as 0, empty text or day 0 through the as...() accessors.
// Writes need the data set in edit or insert state.
class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const QString& fieldName() const { return name_; }
    FieldKind kind() const { return kind_; }
    FieldType dataType() const;
    int size() const;
    DataSet& dataSet() const { return *owner_; }

    bool isRequired() const;
    void setRequired(bool required);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    Value defaultValue() const;
    void setDefaultValue(const Value& value); // the client default of a new record
    QString displayLabel() const;             // the field name when none was set
    void setDisplayLabel(const QString& label);
    QString displayFormat() const;
    void setDisplayFormat(const QString& format);

    Value value() const;
    bool isNull() const;
    int asInteger() const;     // a float rounds half to even; text must be a whole number
    double asFloat() const;    // dates and times as day serials
    QString asString() const;  // Dutch forms: "32,8", "01-01-2000", "08:30"
    double asDateTime() const; // the day serial

    void setValue(const Value& value);
    void setAsInteger(int value);
    void setAsFloat(double value);
    void setAsString(const QString& value); // empty text clears a number or a date
    void setAsDateTime(double serial);
    void clear();

private:
    friend class DataSet;

    struct Lookup {
        DataSet* dataSet = nullptr; // not owned; must outlive this field's data set
        QString keyFields;
        QString lookupKeyFields;
        QString resultField;
        FieldType type = FieldType::String;
        int size = 0;
        QString displayLabel;
        QString displayFormat;
    };

    Field(DataSet& owner, FieldKind kind, int index, const QString& name);

    DataSet* owner_;
    FieldKind kind_;
    int index_; // stored field or nested table of the data set's table; -1 for a lookup
    QString name_;
    std::unique_ptr<Lookup> lookup_;
};

} // namespace data

#pragma once

#include "TableLayout.h"
#include "fb/Value.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class QFile;

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace paradox {

class CodePage;
class PxDocument;

// The field types of a Paradox table (the numbers are the format's own).
enum class FieldType : std::uint8_t {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

struct Field {
    QString name;
    FieldType type = FieldType::Alpha;
    int length = 0;   // bytes in the record (characters of an alpha field)
    int decimals = 0; // of a BCD field (0 to 32)
};

// A Paradox table of the older edition, read whole into memory when it is opened.
//
// Rows come in primary-key order: a keyed table is ordered on its key fields (blank first,
// numbers by value, text in the data sets' collation), an unkeyed one keeps the order of its
// records. Values come as the Firebird layer's typed values:
// - alpha fields (and the field names) as text, read in the code page the table's header
//   names (Windows-1252 when it names none); a byte the page does not define is an error;
// - short, long and auto-increment fields as integers, logical ones as 0 or 1;
// - number, currency and BCD fields as floating point; a BCD value whose own count of
//   decimals is not its field's is an error;
// - dates, times and time stamps as day serials (days since 30 December 1899, the time of
//   day in the fraction); one outside the years 1 to 9999 is an error;
// - bytes fields as bytes.
// A blank field (all its bytes zero, the format's "empty") reads as null. Memo, BLOB, OLE
// and graphic fields are not read: asking for one is an error.
//
// Not thread-safe; not copyable.
class Table {
public:
    // Opens `name` ("Werkneme.db") in `folder`; the file name is matched without regard to
    // case. Throws paradox::Error with a Dutch text when the table is missing or unreadable,
    // protected with a password, its code page unknown or of more than one byte per
    // character, a field not as long as its type, or its header or its chain of data blocks
    // does not fit the file (checked before anything is allocated for it or read by pxlib).
    // `poll` is called every few hundred blocks while a large table is read and may throw to
    // stop the reading.
    Table(const QString& folder, const QString& name, const std::function<void()>& poll = {});
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const QString& fileName() const { return fileName_; }
    // The name the table was asked for ("Werkneme.db"), for messages.
    const QString& name() const { return name_; }
    const std::vector<Field>& fields() const { return fields_; }
    // The field's position, found without regard to case; -1 when the table has none.
    int fieldIndex(const QString& fieldName) const;
    bool hasField(const QString& fieldName) const { return fieldIndex(fieldName) >= 0; }
    // Like fieldIndex, but a missing field is an error that names the field and the table.
    int requireField(const QString& fieldName) const;
    int keyFieldCount() const { return keyFields_; }

    int rowCount() const { return static_cast<int>(order_.size()); }
    // The value of a field of a row (0-based, in primary-key order); null when blank.
    fb::Value value(int row, int field) const;
    bool isBlank(int row, int field) const;

    // The rows whose `field` equals `key`, in primary-key order (a link from a master row).
    // Numbers, dates and times compare by value, text exactly. A null key matches nothing.
    const std::vector<int>& rowsWhere(int field, const fb::Value& key) const;

private:
    // Empty when every record of the chain was read, else why not.
    QString readByBlocks(QFile& file, const std::function<void()>& poll);
    const char* fieldData(int row, int field) const;
    void sortOnKey(const std::function<void()>& poll);

    std::unique_ptr<PxDocument> doc_;
    std::unique_ptr<CodePage> codePage_;
    QString name_;
    QString fileName_;
    std::vector<Field> fields_;
    std::vector<int> offsets_; // of each field in a record
    TableLayout layout_;
    int recordSize_ = 0;
    int keyFields_ = 0;
    QByteArray records_;     // every record, in the file's order
    std::vector<int> order_; // primary-key order: index into records_

    struct LinkIndex {
        std::unordered_map<double, std::vector<int>> numbers;
        QHash<QString, std::vector<int>> texts;
    };
    mutable std::unordered_map<int, LinkIndex> links_; // per field, made when first asked
};

} // namespace paradox

#pragma once

#include "Transaction.h"
#include "Value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace fb {

// A result column as the server describes it.
struct ColumnInfo {
    enum class Kind {
        SmallInt,
        Integer,
        BigInt,
        Numeric, // an exact number with decimals, read as a double
        Float,
        Double,
        Text,
        Binary,
        Date,
        Time,
        Timestamp,
        TextBlob,
        Blob,
        Boolean,
        Other
    };
    QString name; // the alias, upper case as the server gives it
    Kind kind = Kind::Other;
    int length = 0; // characters of a text column
    bool nullable = true;
};

// A prepared SQL statement with "?" parameters. Values are bound by their
// own type and the server converts them to the column's; no SQL text is
// ever built from values.
//
// SELECT opens a cursor that fetch() walks; EXECUTE PROCEDURE returns its
// output as one row for fetch(); other statements report rowsAffected().
class Statement final : public AttachmentDependent {
public:
    // Prepares the text within the transaction (started when needed).With
    // rawText the text goes to the server as it stands, for procedure bodies.
    Statement(Transaction& transaction, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs the statement in another transaction of the same attachment from now on.
    void setTransaction(Transaction& transaction);
    Transaction& transaction() const { return *transaction_; }

    // False once the attachment closed: the statement must be prepared anew.
    bool isPrepared() const;
    int parameterCount() const;
    void execute(const std::vector<Value>& parameters = {});
    // Reads the next row into the message buffer; value() and row() convert it when first
    // asked, the in-place reads below never do.
    bool fetch();
    void closeCursor();

    int columnCount() const;
    QString columnName(int column) const; // the alias, upper case as the server gives it
    const ColumnInfo& columnInfo(int column) const;
    int columnIndex(const QString& name) const; // case-insensitive, -1 when absent
    const Value& value(int column) const;
    const Value& value(const QString& name) const;
    const std::vector<Value>& row() const;

    // The current row read in place, for readers of many rows: no Value per cell. Each read
    // expects a column of its kind (by columnInfo) that is not null.
    bool isNull(int column) const;
    std::int64_t integerAt(int column) const;  // SmallInt, Integer, BigInt, Boolean
    double numberAt(int column) const;         // Numeric, Float, Double, and the integers
    std::int32_t iscDateAt(int column) const;  // Date, and the day of a Timestamp
    std::uint32_t iscTimeAt(int column) const; // Time, and the time of a Timestamp
    QString textAt(int column) const;          // Text without CHAR padding; TextBlob read whole
    std::int64_t rowsAffected() const { return rowsAffected_; }
    bool isSelect() const;

    void attachmentClosing() override;

    struct Impl;

private:
    void free();

    Attachment* attachment_; // not owned; outlives the statement
    Transaction* transaction_;
    std::unique_ptr<Impl> impl_;
    mutable std::vector<Value> row_;
    mutable bool rowRead_ = false; // row_ holds the current row
    bool onRow_ = false;           // the buffer holds a fetched row
    std::int64_t rowsAffected_ = 0;
};

// One-line helpers for fixed statements.
std::int64_t execute(Transaction& transaction, const QString& sql,
                     const std::vector<Value>& parameters = {});
// The first row of a query, or an empty vector when there is none.
std::vector<Value> selectRow(Transaction& transaction, const QString& sql,
                             const std::vector<Value>& parameters = {});

} // namespace fb

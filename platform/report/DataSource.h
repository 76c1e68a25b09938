#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace report {

// What a report walks over: a cursor with first, next and an end test, and
// the fields of its current row.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    // Asked before every row; may have side effects (user sources decide the
    // end in a callback).
    virtual bool eof() = 0;
    // The field of the current row; no value when the source has no such
    // field (the name is then looked up further).
    virtual std::optional<QVariant> field(const QString& name) const {
        Q_UNUSED(name);
        return std::nullopt;
    }
};

// What a cached data set offers the report engine. A data set implements it
// (or gets a small adapter) so that this library does not depend on the data
// layer.
class DataSetAdapter {
public:
    virtual ~DataSetAdapter() = default;

    virtual void moveFirst() = 0;
    virtual void moveNext() = 0;
    virtual bool atEnd() const = 0;
    // Field of the current record by name, case-insensitive; no value when
    // there is no such field.
    virtual std::optional<QVariant> fieldValue(const QString& name) const = 0;
};

// A source over a data set: all its records from the first, or only the
// record that is current when the report starts (the cursor is then left
// where it is). The first and next hooks run after the move and may move
// the cursor on, for instance by calling next() to skip rows.
class DataSetSource : public DataSource {
public:
    enum class Range { All, CurrentRecord };

    explicit DataSetSource(DataSetAdapter& dataSet, Range range = Range::All)
        : dataSet_(dataSet)
        , range_(range) {}

    void setRange(Range range) { range_ = range; }
    void setOnFirst(std::function<void()> hook) { onFirst_ = std::move(hook); }
    void setOnNext(std::function<void()> hook) { onNext_ = std::move(hook); }

    void first() override;
    void next() override;
    bool eof() override;
    std::optional<QVariant> field(const QString& name) const override;

private:
    DataSetAdapter& dataSet_; // not owned
    Range range_;
    bool pastCurrent_ = false; // CurrentRecord: the one record has been passed
    std::function<void()> onFirst_;
    std::function<void()> onNext_;
};

// A source without data of its own: rows are counted, and callbacks decide
// what a row means. Without a row count the end callback must end it; the
// end callback gets the count's verdict and may change it.
class UserSource : public DataSource {
public:
    struct Callbacks {
        std::function<void()> first;
        std::function<void()> next;
        std::function<void(bool& eof)> checkEof;
        std::function<std::optional<QVariant>(const QString& name)> field;
    };

    explicit UserSource(Callbacks callbacks, std::optional<int> rowCount = std::nullopt)
        : callbacks_(std::move(callbacks))
        , rowCount_(rowCount) {}

    void setRowCount(std::optional<int> rowCount) { rowCount_ = rowCount; }
    int row() const { return row_; }

    void first() override;
    void next() override;
    bool eof() override;
    std::optional<QVariant> field(const QString& name) const override;

private:
    Callbacks callbacks_;
    std::optional<int> rowCount_;
    int row_ = 0;
};

} // namespace report

/*
 * The two cursors a report walks. DataSetSource either steps an adapter from its first record or
 * stands on the record that is already current, and ends when the adapter reports its end or that
 * one record has been passed. UserSource only counts rows and leaves moving, the end test and the
 * fields to callbacks.
 */
#include "report/DataSource.h"

namespace report {

void DataSetSource::first() {
    pastCurrent_ = false;
    if (range_ == Range::All)
        dataSet_.moveFirst();
    if (onFirst_)
        onFirst_();
}

void DataSetSource::next() {
    if (range_ == Range::All)
        dataSet_.moveNext();
    else
        pastCurrent_ = true;
    if (onNext_)
        onNext_();
}

bool DataSetSource::eof() {
    return pastCurrent_ || dataSet_.atEnd();
}

std::optional<QVariant> DataSetSource::field(const QString& name) const {
    // Past the end the data set still shows its last record, as footers expect.
    return dataSet_.fieldValue(name);
}

void UserSource::first() {
    row_ = 0;
    if (callbacks_.first)
        callbacks_.first();
}

void UserSource::next() {
    ++row_;
    if (callbacks_.next)
        callbacks_.next();
}

bool UserSource::eof() {
    // Without a row count the verdict starts as false, so only the checkEof callback can end the
    // walk.
    bool end = rowCount_ && row_ >= *rowCount_;
    if (callbacks_.checkEof)
        callbacks_.checkEof(end);
    return end;
}

std::optional<QVariant> UserSource::field(const QString& name) const {
    if (callbacks_.field)
        return callbacks_.field(name);
    return std::nullopt;
}

} // namespace report

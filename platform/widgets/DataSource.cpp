/*
 * Relays a data set's notices to the links registered here, then re-emits them as its own signals.
 * setDataSet drops the old data set's connections and record updater, connects to the new one's
 * dataChange, stateChange and destroyed signals, registers updateRecord as its record updater, and
 * restarts every link. forEachLink walks a copy of the link list and skips links that left during
 * the walk.
 */
#include "DataSource.h"

#include "DataLink.h"
#include "data/DataSet.h"

#include <algorithm>

namespace widgets {

DataSource::DataSource(QObject* parent)
    : QObject(parent) {}

DataSource::DataSource(data::DataSet* dataSet, QObject* parent)
    : QObject(parent) {
    setDataSet(dataSet);
}

DataSource::~DataSource() {
    // Detaching first keeps data set notices from arriving while the links are being let go.
    detach();
    // The loop walks a copy, so a link leaving links_ during its call does not disturb the walk.
    for (DataLink* link : std::vector<DataLink*>(links_)) {
        link->setDataSource(nullptr);
    }
}

void DataSource::setDataSet(data::DataSet* dataSet) {
    if (dataSet == dataSet_) {
        return;
    }
    detach();
    dataSet_ = dataSet;
    if (dataSet != nullptr) {
        connections_.push_back(
            connect(dataSet, &data::DataSet::dataChange, this, &DataSource::notifyData));
        connections_.push_back(
            connect(dataSet, &data::DataSet::stateChange, this, &DataSource::notifyState));
        connections_.push_back(
            connect(dataSet, &QObject::destroyed, this, &DataSource::dataSetGone));
        // Registered under this, so removeRecordUpdater(this) in detach takes it off again.
        dataSet->addRecordUpdater(this, [this] { updateRecord(); });
    }
    // Every link starts over; the two signals then tell the other listeners to read state and data
    // anew.
    forEachLink([](DataLink* link) { link->restart(); });
    Q_EMIT stateChange();
    Q_EMIT dataChange(nullptr);
}

data::DataSetState DataSource::state() const {
    return dataSet_ != nullptr ? dataSet_->state() : data::DataSetState::Inactive;
}

void DataSource::edit() {
    // Only a browsing data set is put into edit state; state() reports Inactive without a data
    // set, so dataSet_ is never used when it is null.
    if (autoEdit_ && state() == data::DataSetState::Browse) {
        dataSet_->edit();
    }
}

void DataSource::addLink(DataLink* link) {
    links_.push_back(link);
}

void DataSource::removeLink(DataLink* link) {
    // std::erase removes every copy of the pointer.
    std::erase(links_, link);
}

void DataSource::detach() {
    for (const auto& c : connections_) {
        disconnect(c);
    }
    connections_.clear();
    if (dataSet_ != nullptr) {
        dataSet_->removeRecordUpdater(this);
    }
}

// The data set is being destroyed: it may no longer be asked anything.
void DataSource::dataSetGone() {
    // Unlike detach, nothing is asked of the dying data set, not even removing the record updater.
    for (const auto& c : connections_) {
        disconnect(c);
    }
    connections_.clear();
    dataSet_ = nullptr;
    forEachLink([](DataLink* link) { link->restart(); });
    Q_EMIT stateChange();
}

template <typename F> void DataSource::forEachLink(F f) {
    // A link may leave (its control destroyed) while the others are told.
    for (DataLink* link : std::vector<DataLink*>(links_)) {
        // A link that left during the walk is skipped.
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) {
            f(link);
        }
    }
}

void DataSource::notifyData(const data::Field* field) {
    forEachLink([field](DataLink* link) { link->dataSetChanged(field); });
    Q_EMIT dataChange(field);
}

void DataSource::notifyState() {
    forEachLink([](DataLink* link) { link->stateChanged(); });
    Q_EMIT stateChange();
}

void DataSource::updateRecord() {
    forEachLink([](DataLink* link) { link->updateData(); });
}

} // namespace widgets

/*
 * Keeps one link registered with at most one DataSource and caches whether its data set is active
 * and being edited, so that stateChanged reports an activity change through activeChanged and any
 * other state change through editingChanged. setDataSource and setReadOnly report through the same
 * hooks, which the controls and the navigator override.
 */
#include "DataLink.h"

#include "DataSource.h"
#include "data/DataSet.h"

namespace widgets {

DataLink::~DataLink() {
    // Taken off the source so it keeps no pointer to a destroyed link.
    if (source_ != nullptr) {
        source_->removeLink(this);
    }
}

void DataLink::setDataSource(DataSource* source) {
    // Setting the same source again does nothing, not even a restart.
    if (source == source_) {
        return;
    }
    if (source_ != nullptr) {
        source_->removeLink(this);
    }
    source_ = source;
    if (source_ != nullptr) {
        source_->addLink(this);
    }
    // Always reports activeChanged, even when both sources are equally active, so the new source's
    // data is shown.
    restart();
}

data::DataSet* DataLink::dataSet() const {
    return source_ != nullptr ? source_->dataSet() : nullptr;
}

bool DataLink::isActive() const {
    const data::DataSet* ds = dataSet();
    return ds != nullptr && ds->isActive();
}

bool DataLink::isDataSetEditing() const {
    const data::DataSet* ds = dataSet();
    return ds != nullptr &&
           (ds->state() == data::DataSetState::Edit || ds->state() == data::DataSetState::Insert);
}

void DataLink::setReadOnly(bool readOnly) {
    if (readOnly != readOnly_) {
        readOnly_ = readOnly;
        // Read-only changes what the link may do, so the editing flag is taken again and
        // editingChanged lets controls repaint.
        editing_ = isEditing();
        editingChanged();
    }
}

bool DataLink::canModify() const {
    // dataSet() is only used after isActive, which is false when there is no data set.
    return !readOnly_ && isActive() && !dataSet()->isReadOnly();
}

bool DataLink::edit() {
    if (canModify() && !isDataSetEditing()) {
        // source_ is not null here: canModify needs an active data set, which comes from source_.
        source_->edit();
    }
    return isEditing();
}

void DataLink::stateChanged() {
    const bool active = isActive();
    const bool editing = active && isEditing();
    if (active != active_) {
        active_ = active;
        // An activity change reports only activeChanged; the editing flag is cached without a
        // second call.
        editing_ = editing;
        activeChanged();
        return;
    }
    if (editing != editing_) {
        editing_ = editing;
        editingChanged();
    } else if (active) {
        // A change of read-only does not change the state: the steps look again anyway.
        editingChanged();
    }
}

void DataLink::restart() {
    active_ = isActive();
    editing_ = active_ && isEditing();
    activeChanged();
}

} // namespace widgets

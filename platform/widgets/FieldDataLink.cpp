/*
 * Implements the field link. Data notices for the whole record or for its own field call
 * recordChanged, which lets the control show the field and clears modified_. updateData writes
 * through onUpdateData only when modified_ is set, and updating_ blocks the notices its own write
 * causes.
 */
#include "FieldDataLink.h"

#include "data/DataSet.h"

namespace widgets {

void FieldDataLink::setFieldName(const QString& name) {
    if (name != fieldName_) {
        fieldName_ = name;
        // A new field name is handled like another data set: callbacks are told and any pending
        // change is dropped.
        activeChanged();
    }
}

data::Field* FieldDataLink::field() const {
    const data::DataSet* ds = dataSet();
    // An empty name gives null without a lookup.
    return ds != nullptr && ds->isActive() && !fieldName_.isEmpty() ? ds->findField(fieldName_)
                                                                    : nullptr;
}

bool FieldDataLink::canModify() const {
    const data::Field* f = field();
    return DataLink::canModify() && f != nullptr && !f->isReadOnly();
}

void FieldDataLink::reset() {
    recordChanged();
}

void FieldDataLink::updateRecord() {
    updateData();
}

void FieldDataLink::activeChanged() {
    modified_ = false;
    if (onActiveChange) {
        onActiveChange();
    }
    recordChanged();
}

void FieldDataLink::dataSetChanged(const data::Field* changed) {
    if (updating_) {
        return;
    }
    // Notices for other fields are ignored.
    if (changed == nullptr || changed == field()) {
        recordChanged();
    }
}

void FieldDataLink::editingChanged() {
    if (onEditingChange) {
        onEditingChange();
    }
}

void FieldDataLink::updateData() {
    if (!modified_) {
        return;
    }
    // Without a field or a callback, the pending change is dropped, since modified_ is cleared
    // below.
    if (field() != nullptr && onUpdateData) {
        updating_ = true;
        // On an error, updating_ is reset and the error rethrown before modified_ is cleared, so
        // the change stays pending.
        try {
            onUpdateData();
        } catch (...) {
            updating_ = false;
            throw;
        }
        updating_ = false;
    }
    modified_ = false;
}

void FieldDataLink::recordChanged() {
    if (onDataChange) {
        onDataChange();
    }
    modified_ = false;
}

} // namespace widgets

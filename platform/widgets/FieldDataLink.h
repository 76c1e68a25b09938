#pragma once

#include "DataLink.h"

#include <QString>

#include <functional>

namespace widgets {

// Ties a control to one field of a data source. The control shows the field when told
// (onDataChange), keeps what the user changed as "modified", and writes it into the field
// when asked (onUpdateData): when the control is left (updateRecord) or when the data set
// saves the record. Field names are found without regard to case.
class FieldDataLink final : public DataLink {
public:
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }
    // The field while the data set is open; null otherwise or when it has no such field.
    data::Field* field() const;
    // Also needs the field, and the field must not be read-only itself.
    bool canModify() const override;

    // The control's value differs from the field's.
    void setModified() { modified_ = true; }
    bool isModified() const { return modified_; }
    // Drops the control's change: it shows the field again.
    void reset();
    // Writes the control's change into the field. Errors (a text that is no number) pass on
    // and leave the change pending.
    void updateRecord();

    std::function<void()> onDataChange;    // show the field's value
    std::function<void()> onEditingChange; // editing began or ended, or read-only changed
    std::function<void()> onUpdateData;    // write the control's value into the field
    std::function<void()> onActiveChange;  // opened, closed, or another field or data set

protected:
    void activeChanged() override;
    void dataSetChanged(const data::Field* field) override;
    void editingChanged() override;
    void updateData() override;

private:
    void recordChanged();

    QString fieldName_;
    bool modified_ = false;
    bool updating_ = false; // its own write does not come back as a change to show
};

} // namespace widgets

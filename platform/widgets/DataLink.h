#pragma once

namespace data {
class DataSet;
class Field;
} // namespace data

namespace widgets {

class DataSource;

// What ties one control (an edit, a grid, a navigator) to a data source: it follows the data
// set's notices and tells the control through the virtual steps below. The link leaves its
// data source when it is destroyed; a data source that goes first leaves the link without one.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    data::DataSet* dataSet() const; // null without a data source or data set
    bool isActive() const;          // there is an open data set
    bool isDataSetEditing() const;  // the data set is in edit or insert state
    // A read-only link never changes the data set, even when the data set may be changed.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    // Whether the data set may be changed through this link.
    virtual bool canModify() const;
    // The data set is in edit or insert state and may be changed through this link.
    bool isEditing() const { return isDataSetEditing() && canModify(); }
    // Puts the data set into edit state when it may be changed through this link (and its
    // data source has auto-edit on); true when the link is editing afterwards. Errors of the
    // data set pass on.
    bool edit();

protected:
    // The data set opened or closed, or the link was turned to another data set.
    virtual void activeChanged() {}
    // The data set's dataChange notice: null for the current row or the rows.
    virtual void dataSetChanged(const data::Field* field) { (void)field; }
    // Editing began or ended, or whether the link may change the data set changed.
    virtual void editingChanged() {}
    // The record is about to be saved: write what the control holds.
    virtual void updateData() {}

private:
    friend class DataSource;

    void stateChanged();
    void restart(); // a new data source or data set: start over

    DataSource* source_ = nullptr; // not owned
    bool readOnly_ = false;
    bool active_ = false;
    bool editing_ = false;
};

} // namespace widgets

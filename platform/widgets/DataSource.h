#pragma once

#include "data/DataSet.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace widgets {

class DataLink;

// Stands between a data set and the controls that show it, usually one per data set per
// form: the controls follow the data set through it, write what the user typed when the
// record is saved, and a form can turn all its controls to another data set at once.
// Neither the data set nor the links are owned; when either goes, the other side is told.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(data::DataSet* dataSet, QObject* parent = nullptr);
    ~DataSource() override;

    void setDataSet(data::DataSet* dataSet);
    data::DataSet* dataSet() const { return dataSet_; }
    // The data set's state; Inactive without one.
    data::DataSetState state() const;
    // Whether the user's first change in a control puts the data set into edit state.
    void setAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
    bool autoEdit() const { return autoEdit_; }
    // Puts a browsing data set into edit state when auto-edit is on; errors of the data set
    // (no rights, nothing to edit) pass on.
    void edit();

Q_SIGNALS:
    // As the data set's own notices, after the links have followed them.
    void dataChange(const data::Field* field);
    void stateChange();

private:
    friend class DataLink;

    void addLink(DataLink* link);
    void removeLink(DataLink* link);
    void detach();
    void dataSetGone();
    void notifyData(const data::Field* field);
    void notifyState();
    void updateRecord();
    template <typename F> void forEachLink(F f);

    QPointer<data::DataSet> dataSet_;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<DataLink*> links_; // not owned; a link leaves when it is destroyed
    bool autoEdit_ = true;
};

} // namespace widgets

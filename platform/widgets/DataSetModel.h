#pragma once

#include "DataLink.h"
#include "data/Types.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

namespace widgets {

// One column of a grid over a data set.
struct GridColumn {
    QString fieldName;
    QString title;        // empty: the field's display label
    int width = 0;        // in pixels; 0: worked out from the field
    QStringList pickList; // the values the cell offers to choose from
    bool readOnly = false;
};

// The rows of a data set as a table: the rows the data set shows (its order, range and
// filter), the record being edited with its edits, and while a record is inserted an extra
// row for it in front of the row the cursor stood on. Follows the data set through a data
// source; the data set's cursor is the current row.
class DataSetModel : public QAbstractTableModel, public DataLink {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    // No columns: every field of the data set, titled with its display label.
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return shown_; }
    data::Field* fieldOf(int column) const;
    // Whether nothing may be changed through the model.
    void setGridReadOnly(bool readOnly);
    bool isGridReadOnly() const { return gridReadOnly_; }

    int currentRow() const { return current_; } // -1 when there is none
    // While the model follows the data set, the rows a view shows may move under it: a view
    // must not take that for the user choosing another row.
    bool isFollowing() const { return following_; }
    // Moves the data set's cursor to the row; moving posts an edit as always. Errors pass on.
    void moveTo(int row);
    // Makes the row current and puts the data set into edit state; false when it cannot be
    // changed. Errors pass on.
    bool beginEdit(int row);
    // Writes a cell's text into its field (the row must be the current one). Errors pass on.
    void writeCell(int row, int column, const QString& text);

    // Set by the view: write what an open cell editor holds (the record is being saved).
    std::function<void()> onUpdateData;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    void currentRowChanged(int row);
    // The data set began or ended an edit, or whether it may be changed changed.
    void stateChanged();

protected:
    void activeChanged() override;
    void dataSetChanged(const data::Field* field) override;
    void editingChanged() override;
    void updateData() override;

private:
    void rebuildColumns();
    void follow();
    bool inserting() const;
    data::Value valueAt(int row, const data::Field& field) const;

    std::vector<GridColumn> columns_; // as set
    std::vector<GridColumn> shown_;   // as shown: the set ones, or every field
    bool gridReadOnly_ = false;
    int rows_ = 0;
    int current_ = -1;
    int insertRow_ = -1; // the row of the record being inserted; -1 when none
    bool following_ = false;
};

} // namespace widgets

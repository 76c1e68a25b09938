/*
 * Presents the data set behind this link as a Qt table model. The columns are the set GridColumns
 * or, when none are set, every non-nested field. The rows are the data set's record count plus one
 * extra row while a record is inserted. The link's notices drive it: activeChanged rebuilds the
 * columns, while dataSetChanged and editingChanged call follow, which resizes the row range,
 * re-announces the cells and moves the current row to the cursor. Reads map a model row to a
 * record number in valueAt; writes go through setData and writeCell, which enter edit state and
 * set the field from text.
 */
#include "DataSetModel.h"

#include "FieldText.h"
#include "Glyphs.h"
#include "data/DataSet.h"
#include "system/ShowException.h"

namespace widgets {

DataSetModel::DataSetModel(QObject* parent)
    : QAbstractTableModel(parent) {}

// columns_ keeps what was set; rebuildColumns derives shown_ from it and resets the model.
void DataSetModel::setColumns(std::vector<GridColumn> columns) {
    columns_ = std::move(columns);
    rebuildColumns();
}

// follow re-announces every cell, so views read them again under the new setting.
void DataSetModel::setGridReadOnly(bool readOnly) {
    gridReadOnly_ = readOnly;
    follow();
}

// The field is looked up by name on each call, so a column follows the data set's current fields;
// a closed data set or a column outside shown_ gives null.
data::Field* DataSetModel::fieldOf(int column) const {
    const data::DataSet* ds = dataSet();
    if (ds == nullptr || !ds->isActive() || column < 0 ||
        column >= static_cast<int>(shown_.size())) {
        return nullptr;
    }
    return ds->findField(shown_[static_cast<std::size_t>(column)].fieldName);
}

bool DataSetModel::inserting() const {
    return isActive() && dataSet()->state() == data::DataSetState::Insert;
}

// shown_ and the row count change inside one reset, so views drop all they had. Setting rows_ to 0
// and current_ to -1 makes the follow() below insert every row afresh and emit currentRowChanged
// whenever the data set has rows.
void DataSetModel::rebuildColumns() {
    beginResetModel();
    shown_ = columns_;
    const data::DataSet* ds = dataSet();
    // Columns are made from the fields only when none were set and the data set is open; nested
    // fields get no column.
    if (shown_.empty() && ds != nullptr && ds->isActive()) {
        for (int i = 0; i < ds->fieldCount(); ++i) {
            const data::Field& f = ds->field(i);
            if (f.kind() != data::FieldKind::Nested) {
                // Empty title (the header falls back to the display label), width 0, no pick list,
                // not read-only.
                shown_.push_back({f.fieldName(), {}, 0, {}, false});
            }
        }
    }
    rows_ = 0;
    current_ = -1;
    insertRow_ = -1;
    endResetModel();
    follow();
}

// Brings the row count, the rows' contents and the current row in line with the data set.
void DataSetModel::follow() {
    const data::DataSet* ds = dataSet();
    const bool active = ds != nullptr && ds->isActive();
    // Once placed, the insert row keeps its place until the insert ends. For example, with the
    // cursor on row 3 (recNo 4) when inserting begins, the extra row becomes row 3; with no
    // current row it becomes row 0.
    if (!inserting()) {
        insertRow_ = -1;
    } else if (insertRow_ < 0) {
        insertRow_ = std::max(current_, 0); // in front of the row the cursor stood on
    }
    // For example, 10 records while inserting give 11 rows; a closed data set gives none.
    const int rows = active ? ds->recordCount() + (insertRow_ >= 0 ? 1 : 0) : 0;
    const bool moved = rows != rows_;
    // following_ is true only around the row insertions and removals, the steps that can shift a
    // view's selection.
    following_ = true;
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows(QModelIndex(), rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    following_ = false;
    // Any row may show other values now (another order, a filter, a refresh): all are
    // read again; only the rows in sight are asked.
    if (rows_ > 0 && columnCount() > 0) {
        Q_EMIT QAbstractTableModel::dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    }
    // recNo counts from 1, so record 4 is row 3; while inserting, the current row is the insert
    // row.
    const int current = !active ? -1 : insertRow_ >= 0 ? insertRow_ : ds->recNo() - 1;
    // When the row count changed, the signal goes out even for the same index, because the rows
    // under it moved.
    if (current != current_ || moved) {
        current_ = current;
        Q_EMIT currentRowChanged(current_); // also when the view's rows moved under it
    }
}

void DataSetModel::activeChanged() {
    rebuildColumns();
}

// A notice for one field concerns the cursor's record only, so only that row's cells are
// re-announced.
void DataSetModel::dataSetChanged(const data::Field* field) {
    if (field == nullptr) {
        follow();
    } else if (current_ >= 0 && columnCount() > 0) {
        Q_EMIT QAbstractTableModel::dataChanged(index(current_, 0),
                                                index(current_, columnCount() - 1));
    }
}

// The model follows first, so a view handling stateChanged sees the insert row and current row
// already updated.
void DataSetModel::editingChanged() {
    follow();
    Q_EMIT stateChanged();
}

void DataSetModel::updateData() {
    if (onUpdateData) {
        onUpdateData();
    }
}

// Closed data sets, out-of-range rows and the current row itself are ignored.
void DataSetModel::moveTo(int row) {
    data::DataSet* ds = dataSet();
    if (ds == nullptr || !ds->isActive() || row == current_ || row < 0 || row >= rows_) {
        return;
    }
    // The insert row has no stored record to go to.
    if (row == insertRow_) {
        return;
    }
    // By bookmark: moving posts the record being inserted first, which may shift the rows.
    const int recNo = insertRow_ >= 0 && row > insertRow_ ? row : row + 1;
    ds->gotoBookmark(ds->bookmarkAt(recNo));
}

// current_ is checked after the move, so a refused move or one that ended elsewhere returns false
// without entering edit state.
bool DataSetModel::beginEdit(int row) {
    moveTo(row);
    return current_ == row && edit();
}

// Only the current row is written, because the field holds the cursor's record; if edit state
// cannot be entered, nothing is written.
void DataSetModel::writeCell(int row, int column, const QString& text) {
    data::Field* f = fieldOf(column);
    if (f == nullptr || row != current_) {
        return;
    }
    if (!isEditing() && !edit()) {
        return;
    }
    f->setAsString(text);
}

// The row is mapped to a record number and read from the stored rows, except for the two cases
// below.
data::Value DataSetModel::valueAt(int row, const data::Field& field) const {
    const data::DataSet* ds = dataSet();
    // The record being edited shows its edits; while the controls are disabled the cursor
    // may be anywhere, so only the stored rows are read.
    if (row == current_ && isDataSetEditing() && !ds->controlsDisabled()) {
        return field.value();
    }
    // The insert row has no stored record; it reads as a null value, which shows as empty text.
    if (row == insertRow_) {
        return {};
    }
    // The same row-to-record mapping as in moveTo.
    const int recNo = insertRow_ >= 0 && row > insertRow_ ? row : row + 1;
    return ds->valueAt(recNo, field);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

// Display text and edit text differ only in the display flag passed to valueText.
QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const data::Field* f = index.isValid() ? fieldOf(index.column()) : nullptr;
    if (f == nullptr || index.row() >= rows_) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return valueText(*f, valueAt(index.row(), *f), role == Qt::DisplayRole);
    case Qt::TextAlignmentRole:
        // Number fields are right-aligned, all others left-aligned, and both are centred
        // vertically.
        return QVariant::fromValue(
            Qt::Alignment((isNumberField(*f) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
        return {};
    }
}

// A column's title comes first from its set title, then from the field's display label, and last
// from the bare field name when the data set lacks that field.
QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
            return {};
        }
        const GridColumn& c = shown_[static_cast<std::size_t>(section)];
        if (!c.title.isEmpty()) {
            return c.title;
        }
        const data::Field* f = fieldOf(section);
        return f != nullptr ? f->displayLabel() : c.fieldName;
    }
    // The row header marks the current row: browsing, editing or inserting.
    if (role == Qt::DecorationRole && section == current_) {
        const glyphs::Indicator state = insertRow_ >= 0      ? glyphs::Indicator::Inserting
                                        : isDataSetEditing() ? glyphs::Indicator::Editing
                                                             : glyphs::Indicator::Current;
        return glyphs::indicator(state);
    }
    // An empty string keeps the vertical header from showing row numbers.
    if (role == Qt::DisplayRole) {
        return QString();
    }
    return {};
}

// A cell is editable only when all hold: the grid and the column are not read-only, the field
// exists and is not read-only, and the link may modify the data set.
Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const data::Field* f = fieldOf(index.column());
    if (!gridReadOnly_ && !shown_[static_cast<std::size_t>(index.column())].readOnly &&
        f != nullptr && !f->isReadOnly() && canModify()) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    // Errors of the data set are shown here and reported as a failed edit, so they never leave
    // through Qt's view code.
    try {
        writeCell(index.row(), index.column(), value.toString());
        return true;
    } catch (const std::exception& e) {
        sys::showException(e);
    }
    return false;
}

} // namespace widgets

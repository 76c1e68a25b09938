#pragma once

#include "DataSetModel.h"

#include <QColor>
#include <QTableView>

#include <functional>

namespace data {
class Field;
}

namespace widgets {

class DataSource;

// A grid over a data set: one column per field as the form names them, with titles, widths,
// pick lists and read-only columns. The grid's current row is the data set's cursor both
// ways. Typing in a cell (or F2, or a click on the current cell) puts the data set into edit
// state and opens the cell; leaving the cell writes it, leaving the row posts the record as
// every move does; Esc closes an open cell without writing, and else cancels the record's
// edit.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return model_->columns(); }
    // A read-only grid changes nothing; a grid over a read-only data set is read-only too.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return model_->isGridReadOnly(); }
    // The background while nothing can be changed in the grid; none by default.
    void setReadOnlyColor(const QColor& color);
    QColor readOnlyColor() const { return readOnlyColor_; }
    // The field of the current column; null when there is none.
    data::Field* selectedField() const;
    // Asked for every key that types a character in the grid or in an open cell; true
    // swallows the key (a form that lets a column change only through its pick list).
    using KeyPressHook = std::function<bool(const QKeyEvent& event)>;
    void setKeyPressHook(KeyPressHook hook) { keyPressHook_ = std::move(hook); }
    DataSetModel* dataModel() const { return model_; }

Q_SIGNALS:
    // A double click on a row, after it became the current row.
    void doubleClickedRecord();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Delegate;

    void showCurrentRow(int row);
    void applyWidths();
    void showReadOnly();
    bool swallows(QEvent* event) const;

    DataSetModel* model_;
    Delegate* delegate_;
    QColor readOnlyColor_;
    KeyPressHook keyPressHook_;
    bool following_ = false; // the view follows the data set, not the other way round
};

} // namespace widgets

/*
 * Shows a data set in a table through DataSetModel and keeps the table's current cell and the data
 * set's current record in step in both directions. Model signals move the cell through
 * showCurrentRow, and a cell the user moves to moves the record through currentChanged. The
 * Delegate opens a cell editor only after the data set has accepted edit state. It remembers the
 * open editor so the model's onUpdateData hook can write it when the record is saved. Key presses
 * in the grid and in any editor pass first through swallows and keyPressHook_.
 */
#include "DBGrid.h"

#include "DataControl.h"
#include "data/DataSet.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace widgets {

// Opens a cell only when the data set goes into edit state, offers a column's pick list,
// and can write an open cell when the record is saved.
class DBGrid::Delegate : public QStyledItemDelegate {
public:
    Delegate(DataSetModel& model, QObject* parent)
        : QStyledItemDelegate(parent)
        , model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        bool editing = false;
        // A throw inside beginEdit is handled by runGuarded and counts as a refusal, just like
        // false. Either way no editor opens, so a data set that cannot be edited cannot be typed
        // into.
        if (!runGuarded([&] { editing = model_.beginEdit(index.row()); }) || !editing) {
            return nullptr;
        }
        const auto& columns = model_.columns();
        const auto column = static_cast<std::size_t>(index.column());
        QWidget* editor = nullptr;
        // A column outside the column list, or one without a pick list, gets the default editor.
        if (column < columns.size() && !columns[column].pickList.isEmpty()) {
            auto* combo = new QComboBox(parent);
            // With no insert and no completer, any text may be typed: the list only offers values
            // and nothing is completed while typing.
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            combo->addItems(columns[column].pickList);
            editor = combo;
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        }
        // The grid filters the editor's events, so keys typed in a cell still reach keyPressHook_.
        editor->installEventFilter(this->parent()); // the grid, for its key press hook
        // Only one editor is tracked; opening another replaces the one remembered.
        editor_ = editor;
        index_ = index;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setEditText(index.data(Qt::EditRole).toString());
            combo->lineEdit()->selectAll(); // typing replaces, as in a text cell
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // Uses the same textOf as writeOpenCell, so closing a cell and saving the record write the
        // same text.
        model->setData(index, textOf(editor), Qt::EditRole);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // Only the tracked editor is forgotten here; the QPointer also clears itself if the editor
        // is deleted some other way.
        if (editor == editor_) {
            editor_ = nullptr;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // The record is being saved with a cell still open: its text goes in first. Errors pass
    // on and stop the save.
    void writeOpenCell() const {
        // index_ is a persistent index, so it follows its cell when rows move and becomes invalid
        // when its row is removed.
        if (editor_ != nullptr && index_.isValid()) {
            model_.writeCell(index_.row(), index_.column(), textOf(editor_));
        }
    }

private:
    static QString textOf(QWidget* editor) {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            return combo->currentText();
        }
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            return edit->text();
        }
        // Other editors are read through their "text" property; an editor without one gives an
        // empty text.
        return editor->property("text").toString();
    }

    DataSetModel& model_;
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex index_;
};

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new DataSetModel(this))
    , delegate_(new Delegate(*model_, this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // There is no double-click trigger: a click on the selected cell, the edit key or typing opens
    // a cell, which leaves double-click free for doubleClickedRecord.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height of the font's line height plus 6 pixels; a 16-pixel font gives rows 22
    // pixels high.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(18);
    setWordWrap(false);
    // The model calls this before it saves, so text still in an open cell is written first.
    model_->onUpdateData = [this] {
        delegate_->writeOpenCell();
    };
    connect(model_, &DataSetModel::currentRowChanged, this, &DBGrid::showCurrentRow);
    // After a reset the columns may differ, so the widths, the read-only look and the current cell
    // are all set again.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        showReadOnly();
        showCurrentRow(model_->currentRow());
    });
    connect(model_, &DataSetModel::stateChanged, this, &DBGrid::showReadOnly);
}

void DBGrid::setDataSource(DataSource* source) {
    model_->setDataSource(source);
}

DataSource* DBGrid::dataSource() const {
    return model_->dataSource();
}

void DBGrid::setColumns(std::vector<GridColumn> columns) {
    model_->setColumns(std::move(columns));
}

void DBGrid::setReadOnly(bool readOnly) {
    model_->setGridReadOnly(readOnly);
    showReadOnly();
}

void DBGrid::setReadOnlyColor(const QColor& color) {
    readOnlyColor_ = color;
    showReadOnly();
}

void DBGrid::showReadOnly() {
    paintReadOnly(*this, QPalette::Base, readOnlyColor_,
                  model_->isGridReadOnly() || !model_->canModify());
}

data::Field* DBGrid::selectedField() const {
    return model_->fieldOf(currentIndex().column());
}

void DBGrid::applyWidths() {
    const int charWidth = fontMetrics().averageCharWidth();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const GridColumn& column = model_->columns()[static_cast<std::size_t>(c)];
        int width = column.width;
        // A width of 0 or less is computed. The base is 10 characters, or a string field's size
        // clamped to 4–30, never narrower than the title, plus 8 pixels. For example, a size-50
        // string field with a 7-pixel average character width and a narrower title gives 30×7+8 =
        // 218.
        if (width <= 0) {
            const data::Field* f = model_->fieldOf(c);
            int chars = 10;
            if (f != nullptr && f->dataType() == data::FieldType::String) {
                chars = std::clamp(f->size(), 4, 30);
            }
            const QString title = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            width = std::max(chars * charWidth, fontMetrics().horizontalAdvance(title)) + 8;
        }
        setColumnWidth(c, width);
    }
}

void DBGrid::showCurrentRow(int row) {
    // The flag is saved and restored rather than simply cleared, so a nested call keeps the outer
    // value. While it is set, currentChanged does not move the record.
    const bool was = following_;
    following_ = true;
    if (row < 0) {
        setCurrentIndex(QModelIndex());
    } else {
        // Keeps the column the user is in, or column 0 when there is no current cell.
        const int column = std::max(currentIndex().column(), 0);
        const QModelIndex index = model_->index(row, column);
        // The cell is set only when it differs, so no needless currentChanged follows.
        if (index.isValid() && index != currentIndex()) {
            setCurrentIndex(index);
        }
        scrollTo(model_->index(row, column));
    }
    following_ = was;
    viewport()->update();
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous); // writes a cell still open
    // The record does not move when the change came from the data set itself, the cell was
    // cleared, or the row is already the current record (for example, when moving left or right
    // within one record).
    if (following_ || model_->isFollowing() || !current.isValid() ||
        current.row() == model_->currentRow()) {
        return;
    }
    if (!runGuarded([&] { model_->moveTo(current.row()); })) {
        // The move was refused (a record that could not be posted): back to the cursor.
        QMetaObject::invokeMethod(
            this, [this] { showCurrentRow(model_->currentRow()); }, Qt::QueuedConnection);
    }
}

bool DBGrid::swallows(QEvent* event) const {
    if (event->type() != QEvent::KeyPress || !keyPressHook_) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only keys that produce text go to the hook, so arrows, Tab and the like never reach it; a
    // true result consumes the key.
    return !key->text().isEmpty() && keyPressHook_(*key);
}

bool DBGrid::eventFilter(QObject* watched, QEvent* event) {
    if (swallows(event)) {
        event->accept();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    if (swallows(event)) {
        event->accept();
        return;
    }
    // Esc with no cell open cancels the record's edit. With a cell open, Esc goes to the view,
    // which closes the editor.
    if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState &&
        model_->isDataSetEditing()) {
        runGuarded([this] { model_->dataSet()->cancel(); });
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // Only a double click on the data set's current row counts. If the move to the clicked row was
    // refused, no signal is emitted.
    if (currentIndex().isValid() && currentIndex().row() == model_->currentRow()) {
        Q_EMIT doubleClickedRecord();
    }
}

} // namespace widgets

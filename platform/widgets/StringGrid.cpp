#include "StringGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace widgets {

StringGrid::StringGrid(QWidget* parent)
    : QWidget(parent)
    , cellColor_(palette().color(QPalette::Base))
    , editor_(new QLineEdit(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    editor_->setObjectName(QStringLiteral("editor"));
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    colWidths_.assign(static_cast<std::size_t>(colCount_), -1);
    cells_.resize(static_cast<std::size_t>(colCount_ * rowCount_));
}

void StringGrid::setColCount(int count) {
    count = std::max(count, 1);
    std::vector<QString> cells(static_cast<std::size_t>(count * rowCount_));
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < std::min(count, colCount_); ++c) {
            cells[static_cast<std::size_t>(r * count + c)] = cell(c, r);
        }
    }
    cells_ = std::move(cells);
    colCount_ = count;
    colWidths_.resize(static_cast<std::size_t>(count), -1);
    col_ = std::clamp(col_, std::min(fixedCols_, count - 1), count - 1);
    updateGeometry();
    update();
}

void StringGrid::setRowCount(int count) {
    count = std::max(count, 1);
    cells_.resize(static_cast<std::size_t>(colCount_ * count));
    rowCount_ = count;
    row_ = std::clamp(row_, std::min(fixedRows_, count - 1), count - 1);
    updateGeometry();
    update();
}

void StringGrid::setFixedCols(int count) {
    fixedCols_ = std::clamp(count, 0, colCount_ - 1);
    col_ = std::max(col_, fixedCols_);
    update();
}

void StringGrid::setFixedRows(int count) {
    fixedRows_ = std::clamp(count, 0, rowCount_ - 1);
    row_ = std::max(row_, fixedRows_);
    update();
}

void StringGrid::setDefaultColWidth(int width) {
    defaultColWidth_ = std::max(width, 0);
    updateGeometry();
    update();
}

void StringGrid::setDefaultRowHeight(int height) {
    defaultRowHeight_ = std::max(height, 0);
    updateGeometry();
    update();
}

void StringGrid::setColWidth(int col, int width) {
    if (col >= 0 && col < colCount_) {
        colWidths_[static_cast<std::size_t>(col)] = std::max(width, 0);
        updateGeometry();
        update();
    }
}

int StringGrid::colWidth(int col) const {
    if (col < 0 || col >= colCount_) {
        return 0;
    }
    const int w = colWidths_[static_cast<std::size_t>(col)];
    return w < 0 ? defaultColWidth_ : w;
}

int StringGrid::colLeft(int col) const {
    int x = 0;
    for (int c = 0; c < col; ++c) {
        x += colWidth(c) + GridLineWidth;
    }
    return x;
}

int StringGrid::rowTop(int row) const {
    return row * (defaultRowHeight_ + GridLineWidth);
}

QRect StringGrid::cellRect(int col, int row) const {
    return QRect(colLeft(col), rowTop(row), colWidth(col), defaultRowHeight_);
}

bool StringGrid::cellAt(const QPoint& point, int& col, int& row) const {
    if (point.x() < 0 || point.y() < 0) {
        return false;
    }
    const int r = point.y() / (defaultRowHeight_ + GridLineWidth);
    if (r >= rowCount_) {
        return false;
    }
    int x = 0;
    for (int c = 0; c < colCount_; ++c) {
        x += colWidth(c) + GridLineWidth;
        if (point.x() < x) {
            col = c;
            row = r;
            return true;
        }
    }
    return false;
}

QSize StringGrid::gridSize() const {
    return QSize(colLeft(colCount_), rowTop(rowCount_));
}

QString StringGrid::cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) {
        return {};
    }
    return cells_[static_cast<std::size_t>(row * colCount_ + col)];
}

void StringGrid::setCell(int col, int row, const QString& text) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) {
        return;
    }
    cells_[static_cast<std::size_t>(row * colCount_ + col)] = text;
    if (editorMode() && col == col_ && row == row_) {
        editor_->setText(text);
    }
    update(cellRect(col, row));
}

bool StringGrid::inGrid(int col, int row) const {
    return col >= fixedCols_ && row >= fixedRows_ && col < colCount_ && row < rowCount_;
}

void StringGrid::setCurrent(int col, int row) {
    if (!inGrid(col, row)) {
        return;
    }
    commitEdit();
    if (col == col_ && row == row_) {
        return;
    }
    if (selectCell_ && !selectCell_(col, row)) {
        return;
    }
    const QRect before = cellRect(col_, row_);
    col_ = col;
    row_ = row;
    update(before);
    update(cellRect(col_, row_));
    Q_EMIT clicked();
}

void StringGrid::setCellColor(const QColor& color) {
    cellColor_ = color;
    update();
}

void StringGrid::setEditing(bool editing) {
    if (!editing) {
        cancelEdit();
    }
    editing_ = editing;
}

bool StringGrid::editorMode() const {
    return editor_->isVisible();
}

bool StringGrid::showEditor() {
    if (!editing_ || !inGrid(col_, row_)) {
        return false;
    }
    if (!editorMode()) {
        editor_->setInputMask(editMask_ ? editMask_(col_, row_) : QString());
        editor_->setText(cell(col_, row_));
        placeEditor();
        editor_->show();
    }
    editor_->setFocus(Qt::OtherFocusReason);
    return true;
}

void StringGrid::placeEditor() {
    editor_->setGeometry(cellRect(col_, row_));
}

void StringGrid::commitEdit() {
    if (!editorMode()) {
        return;
    }
    const QString text = editor_->text();
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
    cells_[static_cast<std::size_t>(row_ * colCount_ + col_)] = text;
    update(cellRect(col_, row_));
    Q_EMIT cellEdited(col_, row_);
}

void StringGrid::cancelEdit() {
    if (!editorMode()) {
        return;
    }
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
}

bool StringGrid::moveBy(int dCol, int dRow) {
    const int c = std::clamp(col_ + dCol, fixedCols_, colCount_ - 1);
    const int r = std::clamp(row_ + dRow, fixedRows_, rowCount_ - 1);
    setCurrent(c, r);
    return true;
}

bool StringGrid::moveTab(bool forward) {
    int c = col_;
    int r = row_;
    if (forward) {
        if (++c >= colCount_) {
            c = fixedCols_;
            if (++r >= rowCount_) {
                r = fixedRows_;
            }
        }
    } else if (--c < fixedCols_) {
        c = colCount_ - 1;
        if (--r < fixedRows_) {
            r = rowCount_ - 1;
        }
    }
    setCurrent(c, r);
    return true;
}

bool StringGrid::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && tabs_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

bool StringGrid::editorKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        commitEdit();
        return moveBy(0, -1);
    case Qt::Key_Down:
        commitEdit();
        return moveBy(0, 1);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!tabs_) {
            return false;
        }
        commitEdit();
        return moveTab(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitEdit();
        return true;
    case Qt::Key_Escape:
        cancelEdit();
        return true;
    default:
        return false;
    }
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_) {
        if (event->type() == QEvent::KeyPress && editorKey(static_cast<QKeyEvent*>(event))) {
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            // Leaving for another control writes the text; a message box or another
            // window taking the focus for a moment does not.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                editor_->isVisible()) {
                commitEdit();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StringGrid::defaultDrawCell(QPainter& painter, int col, int row, const QRect& rect,
                                 CellState state) const {
    QColor back = state.fixed ? palette().color(QPalette::Button) : cellColor_;
    QColor fore = palette().color(state.fixed ? QPalette::ButtonText : QPalette::Text);
    if (state.selected && !state.focused) {
        back = palette().color(QPalette::Highlight);
        fore = palette().color(QPalette::HighlightedText);
    }
    painter.fillRect(rect, back);
    painter.setPen(fore);
    painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     cell(col, row));
}

void StringGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    painter.setFont(font());
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            const QRect cellArea = cellRect(c, r);
            if (!event->rect().intersects(cellArea)) {
                continue;
            }
            CellState state;
            state.fixed = c < fixedCols_ || r < fixedRows_;
            state.selected = c == col_ && r == row_;
            state.focused = state.selected && hasFocus();
            painter.save();
            painter.setClipRect(cellArea);
            if (drawCell_) {
                drawCell_(painter, c, r, cellArea, state);
            } else {
                defaultDrawCell(painter, c, r, cellArea, state);
            }
            painter.restore();
            if (state.focused) {
                QStyleOptionFocusRect option;
                option.initFrom(this);
                option.rect = cellArea.adjusted(1, 1, -1, -1);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
            }
        }
    }
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    int c = 0;
    int r = 0;
    if (event->button() != Qt::LeftButton || !cellAt(event->position().toPoint(), c, r) ||
        !inGrid(c, r)) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (c == col_ && r == row_) {
        if (editing_) {
            showEditor();
        }
        Q_EMIT clicked();
        return;
    }
    setCurrent(c, r);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    int c = 0;
    int r = 0;
    if (event->button() != Qt::LeftButton || !cellAt(event->position().toPoint(), c, r) ||
        !inGrid(c, r)) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    Q_EMIT doubleClicked();
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    if (editorMode()) {
        // Keys that reach the grid while a cell is open are the cell's.
        if (!editorKey(event)) {
            QApplication::sendEvent(editor_, event);
        }
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        moveBy(-1, 0);
        return;
    case Qt::Key_Right:
        moveBy(1, 0);
        return;
    case Qt::Key_Up:
        moveBy(0, -1);
        return;
    case Qt::Key_Down:
        moveBy(0, 1);
        return;
    case Qt::Key_Home:
        setCurrent(fixedCols_, ctrl ? fixedRows_ : row_);
        return;
    case Qt::Key_End:
        setCurrent(colCount_ - 1, ctrl ? rowCount_ - 1 : row_);
        return;
    case Qt::Key_PageUp:
        setCurrent(col_, fixedRows_);
        return;
    case Qt::Key_PageDown:
        setCurrent(col_, rowCount_ - 1);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (tabs_) {
            moveTab(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
            return;
        }
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (editing_) {
            showEditor();
            return;
        }
        break;
    default:
        break;
    }
    const QString text = event->text();
    if (!ctrl && text.size() == 1 && text.front().unicode() >= 32 &&
        text.front().unicode() != 127) {
        Q_EMIT keyPressed(text.front());
        if (editing_ && showEditor()) {
            editor_->selectAll();
            editor_->setCursorPosition(0);
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
            QApplication::sendEvent(editor_, &copy);
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    update(cellRect(col_, row_));
    QWidget::focusInEvent(event);
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
    update(cellRect(col_, row_));
    QWidget::focusOutEvent(event);
}

} // namespace widgets

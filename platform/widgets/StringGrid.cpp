/*
 * Keeps a table of strings in one row-major vector and paints it as a scrollable grid, with
 * leading fixed columns and rows that never scroll and one current cell outside them. Positions
 * come from colLeft and rowTop, which painting, hit tests and the editor's placement share, so
 * scrolling only changes leftCol_ or topRow_ and repaints. One hidden CellEditor is laid over the
 * current cell when editing is on; its keys pass through eventFilter and editorKey first, and
 * commitEdit writes its text back and emits cellEdited. Optional callbacks can veto a move
 * (selectCell_), give cells an input mask (editMask_) and draw cells (drawCell_).
 */
#include "StringGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace widgets {

namespace {

// The cell editor remembers the key it left unhandled, which Qt then passes up to the grid.
class CellEditor final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Only used to recognise that same event when Qt hands it on to the grid; cleared at the start
    // of every key.
    const QKeyEvent* passedUp = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        passedUp = nullptr;
        const QString text = event->text();
        // inputMask() carries the blank character after a ';', so only the part before it is
        // tested.
        const QString mask = inputMask().section(u';', 0, 0);
        // A character a numeric mask cannot take is refused as it is, without clearing the
        // selected text first (so a typo leaves the cell as it was).
        if (refuses(mask, text)) {
            event->accept();
            return;
        }
        // People type a time as "9.00" as often as "9:00": in a cell whose mask has a colon
        // and no point or comma, both type the colon.
        if ((text == QLatin1String(".") || text == QLatin1String(",")) && mask.contains(u':') &&
            !mask.contains(u'.') && !mask.contains(u',')) {
            // The colon event keeps the original modifiers, repeat and count, and its acceptance
            // is copied back so the unhandled-key path below still works.
            QKeyEvent colon(event->type(), Qt::Key_Colon, event->modifiers(), QStringLiteral(":"),
                            event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QLineEdit::keyPressEvent(&colon);
            event->setAccepted(colon.isAccepted());
        } else {
            QLineEdit::keyPressEvent(event);
        }
        if (!event->isAccepted()) {
            // An ignored key travels from the line edit up to its parent, the grid, whose
            // keyPressEvent recognises it by this pointer.
            passedUp = event;
        }
    }

private:
    // Whether a mask of digits and separators only (no letter positions) cannot take the
    // character typed.
    static bool refuses(const QString& mask, const QString& text) {
        static const QString letters = QStringLiteral("AaNnXxHhBb");
        // Typed as characters these are never separators, even where the mask holds them: in mask
        // "##:##" a typed '#' is refused while ':' is let through.
        static const QString meta = QStringLiteral("90#Dd<>!\\");
        if (mask.isEmpty() || text.size() != 1 || !text.front().isPrint() ||
            text.front().isDigit()) {
            return false;
        }
        for (const QChar m : mask) {
            if (letters.contains(m)) {
                return false;
            }
        }
        const QChar c = text.front();
        // The point and comma stay open for the colon swap in keyPressEvent; a sign passes where
        // '#' allows one.
        if (c == u'.' || c == u',' || (mask.contains(u'#') && (c == u'+' || c == u'-'))) {
            return false;
        }
        // In mask "99:99" a typed 'a' is refused, being neither a digit nor a character of the
        // mask.
        return meta.contains(c) || !mask.contains(c);
    }
};

} // namespace

StringGrid::StringGrid(QWidget* parent)
    : QWidget(parent)
    , cellColor_(palette().color(QPalette::Base))
    , editor_(new CellEditor(this)) {
    // StrongFocus lets both Tab and clicks give the grid the focus; WA_OpaquePaintEvent tells Qt
    // that paintEvent covers every pixel.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    editor_->setObjectName(QStringLiteral("editor"));
    editor_->setFrame(false);
    editor_->hide();
    // The grid sees the editor's keys and focus loss before the line edit does.
    editor_->installEventFilter(this);
    // A width or height of -1 means the default, so later default changes still reach these
    // columns and rows.
    colWidths_.assign(static_cast<std::size_t>(colCount_), -1);
    rowHeights_.assign(static_cast<std::size_t>(rowCount_), -1);
    // Cell (c, r) sits at index r * colCount_ + c.
    cells_.resize(static_cast<std::size_t>(colCount_ * rowCount_));
}

void StringGrid::setColCount(int count) {
    count = std::max(count, 1);
    // Rows lie one after another, so a new column count moves every cell into a fresh vector: 3
    // columns and 2 rows cut to 2 columns move cell (1, 1) from index 4 to 3 and drop column 2.
    std::vector<QString> cells(static_cast<std::size_t>(count * rowCount_));
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < std::min(count, colCount_); ++c) {
            cells[static_cast<std::size_t>(r * count + c)] = cell(c, r);
        }
    }
    cells_ = std::move(cells);
    colCount_ = count;
    colWidths_.resize(static_cast<std::size_t>(count), -1);
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(count - 1, fixedCols_));
    col_ = std::clamp(col_, std::min(fixedCols_, count - 1), count - 1);
    updateGeometry();
    update();
}

void StringGrid::setRowCount(int count) {
    count = std::max(count, 1);
    // Adding or removing rows only touches the vector's end, so no cell moves.
    cells_.resize(static_cast<std::size_t>(colCount_ * count));
    rowHeights_.resize(static_cast<std::size_t>(count), -1);
    rowCount_ = count;
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(count - 1, fixedRows_));
    row_ = std::clamp(row_, std::min(fixedRows_, count - 1), count - 1);
    updateGeometry();
    update();
}

void StringGrid::setFixedCols(int count) {
    fixedCols_ = std::clamp(count, 0, colCount_ - 1);
    col_ = std::max(col_, fixedCols_);
    leftCol_ = std::max(leftCol_, fixedCols_);
    update();
}

void StringGrid::setFixedRows(int count) {
    fixedRows_ = std::clamp(count, 0, rowCount_ - 1);
    row_ = std::max(row_, fixedRows_);
    topRow_ = std::max(topRow_, fixedRows_);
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
        // Zero hides the column and its grid line; a negative width becomes 0, so a column cannot
        // return to the default this way.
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

void StringGrid::setRowHeight(int row, int height) {
    if (row >= 0 && row < rowCount_) {
        // Unlike columns, any negative height stores -1, which rowHeight reads as the default
        // again.
        rowHeights_[static_cast<std::size_t>(row)] = std::max(height, -1);
        updateGeometry();
        update();
    }
}

int StringGrid::rowHeight(int row) const {
    if (row < 0 || row >= rowCount_) {
        return 0;
    }
    const int h = rowHeights_[static_cast<std::size_t>(row)];
    return h < 0 ? defaultRowHeight_ : h;
}

// A column or row of zero size takes no grid line either; the columns and rows scrolled
// out of sight (between the fixed ones and leftCol_/topRow_) lie left of or above the
// widget.
int StringGrid::colLeft(int col) const {
    const auto breedte = [this](int c) {
        const int w = colWidth(c);
        return w > 0 ? w + GridLineWidth : 0;
    };
    int x = 0;
    for (int c = 0; c < std::min(col, fixedCols_); ++c) {
        x += breedte(c);
    }
    if (col < fixedCols_) {
        return x;
    }
    for (int c = leftCol_; c < col; ++c) {
        x += breedte(c);
    }
    // For a column scrolled out of sight the scrolled widths are taken off: with fixedCols_ 1,
    // leftCol_ 3 and every column w wide with line L, colLeft(4) is 2(w + L) and colLeft(2) is 0,
    // under the fixed column.
    for (int c = col; c < leftCol_; ++c) {
        x -= breedte(c);
    }
    return x;
}

int StringGrid::rowTop(int row) const {
    const auto hoogte = [this](int r) {
        const int h = rowHeight(r);
        return h > 0 ? h + GridLineWidth : 0;
    };
    int y = 0;
    for (int r = 0; r < std::min(row, fixedRows_); ++r) {
        y += hoogte(r);
    }
    if (row < fixedRows_) {
        return y;
    }
    for (int r = topRow_; r < row; ++r) {
        y += hoogte(r);
    }
    for (int r = row; r < topRow_; ++r) {
        y -= hoogte(r);
    }
    return y;
}

QRect StringGrid::cellRect(int col, int row) const {
    return QRect(colLeft(col), rowTop(row), colWidth(col), rowHeight(row));
}

bool StringGrid::cellAt(const QPoint& point, int& col, int& row) const {
    if (point.x() < 0 || point.y() < 0) {
        return false;
    }
    int gevondenRij = -1;
    for (int r = 0; r < rowCount_ && gevondenRij < 0; ++r) {
        if (r >= fixedRows_ && r < topRow_) {
            continue;
        }
        // Column 0 serves only for the row's top and height, which do not depend on the column.
        const QRect rect = cellRect(0, r);
        if (rect.height() > 0 && point.y() >= rect.top() &&
            point.y() < rect.top() + rect.height() + GridLineWidth) {
            gevondenRij = r;
        }
    }
    if (gevondenRij < 0) {
        return false;
    }
    for (int c = 0; c < colCount_; ++c) {
        if (c >= fixedCols_ && c < leftCol_) {
            continue;
        }
        const QRect rect = cellRect(c, gevondenRij);
        if (rect.width() > 0 && point.x() >= rect.left() &&
            point.x() < rect.left() + rect.width() + GridLineWidth) {
            col = c;
            row = gevondenRij;
            return true;
        }
    }
    return false;
}

void StringGrid::setTopRow(int row) {
    row = std::clamp(row, fixedRows_, std::max(rowCount_ - 1, fixedRows_));
    if (row != topRow_) {
        topRow_ = row;
        placeEditor();
        update();
        Q_EMIT topLeftChanged();
    }
}

void StringGrid::setLeftCol(int col) {
    col = std::clamp(col, fixedCols_, std::max(colCount_ - 1, fixedCols_));
    if (col != leftCol_) {
        leftCol_ = col;
        placeEditor();
        update();
        Q_EMIT topLeftChanged();
    }
}

void StringGrid::scrollToCurrent() {
    // Scrolling down goes one row per step, each emitting topLeftChanged, and stops with the
    // current row at the top if it is taller than the widget.
    if (row_ < topRow_) {
        setTopRow(row_);
    } else {
        // Scroll down until the current row's bottom is in sight.
        while (topRow_ < row_ && rowTop(row_) + rowHeight(row_) > height()) {
            setTopRow(topRow_ + 1);
        }
    }
    if (col_ < leftCol_) {
        setLeftCol(col_);
    } else {
        while (leftCol_ < col_ && colLeft(col_) + colWidth(col_) > width()) {
            setLeftCol(leftCol_ + 1);
        }
    }
}

void StringGrid::wheelEvent(QWheelEvent* event) {
    // One wheel notch gives 120; smaller deltas from fine-grained devices round to 0 steps and are
    // left to QWidget.
    const int stappen = event->angleDelta().y() / 120;
    if (stappen == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // Rows of height 0 are passed by as one step.
    int r = topRow_;
    // Three rows per notch, a positive delta scrolling up: from topRow_ 10, one notch towards the
    // user gives r 13 when no row is hidden; setTopRow clamps any overshoot.
    for (int i = 0; i < std::abs(stappen) * 3; ++i) {
        do {
            r += stappen < 0 ? 1 : -1;
        } while (r > fixedRows_ && r < rowCount_ - 1 && rowHeight(r) == 0);
    }
    setTopRow(r);
    event->accept();
}

// Size of every row and column with their lines, whatever the scroll position.
QSize StringGrid::gridSize() const {
    int breedte = 0;
    for (int c = 0; c < colCount_; ++c) {
        breedte += colWidth(c) > 0 ? colWidth(c) + GridLineWidth : 0;
    }
    int hoogte = 0;
    for (int r = 0; r < rowCount_; ++r) {
        hoogte += rowHeight(r) > 0 ? rowHeight(r) + GridLineWidth : 0;
    }
    return QSize(breedte, hoogte);
}

QString StringGrid::cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) {
        // Out-of-range cells read as an empty string; writes to them are ignored.
        return {};
    }
    return cells_[static_cast<std::size_t>(row * colCount_ + col)];
}

void StringGrid::setCell(int col, int row, const QString& text) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) {
        return;
    }
    cells_[static_cast<std::size_t>(row * colCount_ + col)] = text;
    // An open editor on this cell takes the new text too, since commitEdit would otherwise write
    // its older text back.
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
    // Once the target is in the grid, the open edit is written first, even when the target is the
    // current cell or selectCell_ then refuses the move.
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
    scrollToCurrent();
    update(cellRect(col_, row_));
    // Emitted for every move, by keyboard as well as by mouse.
    Q_EMIT clicked();
}

void StringGrid::setCellColor(const QColor& color) {
    cellColor_ = color;
    update();
}

void StringGrid::setEditing(bool editing) {
    if (!editing) {
        // Turning editing off discards what is typed in an open cell, without cellEdited.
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
        // Mask and text are loaded only when the editor opens, so a second call while open keeps
        // what was typed and only restores the focus.
        editor_->setInputMask(editMask_ ? editMask_(col_, row_) : QString());
        editor_->setText(cell(col_, row_));
        // What is typed next replaces the cell's text; the arrows and Home/End still reach
        // one character of it.
        editor_->selectAll();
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
    // The focus returns to the grid only if the editor had it; when it left for another control,
    // taking it back would undo the user's move.
    const bool hadFocus = editor_->hasFocus();
    // Hidden before the write and the signal, so cellEdited handlers see the grid out of edit mode
    // and their setCell calls leave the editor alone.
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
    // At an edge the target is the current cell again, which still commits the open edit; true
    // tells editorKey the key was used.
    const int c = std::clamp(col_ + dCol, fixedCols_, colCount_ - 1);
    const int r = std::clamp(row_ + dRow, fixedRows_, rowCount_ - 1);
    setCurrent(c, r);
    return true;
}

bool StringGrid::moveTab(bool forward) {
    int c = col_;
    int r = row_;
    // Tab wraps to the first non-fixed cell of the next row, and after the last row to the first:
    // with 5 columns and 1 fixed, (4, 2) goes to (1, 3). Backtab runs the same way backwards.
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
    // QWidget::event uses Tab and Backtab to move the focus between controls before keyPressEvent
    // sees them; with tabs_ on they go to the grid's own handling.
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
    // Up and Down write the cell and move; Left, Right, Home and End are not handled here, so they
    // move the text cursor.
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
    // The current cell takes the highlight only while the grid lacks focus; with focus it gets a
    // focus frame instead.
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
    // The Mid colour shows through as grid lines between cells and fills the space past the last
    // cell.
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    painter.setFont(font());
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            if ((r >= fixedRows_ && r < topRow_) || (c >= fixedCols_ && c < leftCol_)) {
                continue;
            }
            const QRect cellArea = cellRect(c, r);
            if (cellArea.isEmpty() || !event->rect().intersects(cellArea)) {
                continue;
            }
            CellState state;
            state.fixed = c < fixedCols_ || r < fixedRows_;
            state.selected = c == col_ && r == row_;
            state.focused = state.selected && hasFocus();
            // Saved and clipped so a drawCell_ callback cannot change the painter for later cells
            // or draw outside its cell.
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
    // Taking the focus makes an open editor lose it, which already commits its text before the
    // move.
    setFocus(Qt::MouseFocusReason);
    // A click on the current cell opens it; elsewhere setCurrent moves there and emits clicked
    // only if the move succeeded.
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
    // The first press of a double click has already moved the current cell through
    // mousePressEvent.
    Q_EMIT doubleClicked();
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    if (editorMode()) {
        auto* cellEditor = static_cast<CellEditor*>(editor_);
        if (event == cellEditor->passedUp) {
            // A key the open cell has no use for (Shift, Ctrl, a function key) goes on to
            // the form; sending it back would bounce it between the two for ever.
            cellEditor->passedUp = nullptr;
            event->ignore();
            return;
        }
        // Other keys that reach the grid while a cell is open are the cell's. One the cell
        // leaves unhandled travels on from there, once.
        if (!editorKey(event)) {
            QApplication::sendEvent(editor_, event);
            event->accept();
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
        // Home goes to the row's first non-fixed column, Ctrl+Home to the first non-fixed cell;
        // End and Ctrl+End go to the last column and the last cell.
        setCurrent(fixedCols_, ctrl ? fixedRows_ : row_);
        return;
    case Qt::Key_End:
        setCurrent(colCount_ - 1, ctrl ? rowCount_ - 1 : row_);
        return;
    // PageUp and PageDown jump to the first and last scrollable row, not by a page.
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
    // Printable characters only: no Ctrl combination, control character below 32 or DEL (127).
    if (!ctrl && text.size() == 1 && text.front().unicode() >= 32 &&
        text.front().unicode() != 127) {
        // Emitted whether or not the grid is editable, before the editor opens.
        Q_EMIT keyPressed(text.front());
        if (editing_ && showEditor()) {
            // The first key replaces what the cell held.
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
            QApplication::sendEvent(editor_, &copy);
        }
        // When the cell cannot be opened the character is still taken here and goes no further.
        return;
    }
    QWidget::keyPressEvent(event);
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    // Focus changes the current cell's colours and frame, so only that cell is repainted.
    update(cellRect(col_, row_));
    QWidget::focusInEvent(event);
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
    update(cellRect(col_, row_));
    QWidget::focusOutEvent(event);
}

} // namespace widgets

#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QPainter;

namespace widgets {

// A small grid of text cells with fixed header rows and columns at the top and left, as
// forms use it for calendars and time tables. The current cell never lies in the fixed
// part. Every move of the current cell (mouse, keys or code) first asks the select-cell
// handler, which may refuse it and move the cell elsewhere itself, and is then reported by
// clicked(). A form may paint the cells itself (the draw-cell handler) and may let the user
// edit them: typing, F2, Enter or a click on the current cell opens an editor over it with
// the cell's edit mask and its text selected, so that what is typed replaces it; moving away, Enter
// or commitEdit() writes the editor's text into the cell, Esc drops it. Code that reads cells calls
// commitEdit() first.
class StringGrid : public QWidget {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);

    void setColCount(int count);
    void setRowCount(int count);
    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    void setFixedCols(int count);
    void setFixedRows(int count);
    int fixedCols() const { return fixedCols_; }
    int fixedRows() const { return fixedRows_; }

    // Widths and heights in pixels, without the grid line after each cell.
    void setDefaultColWidth(int width);
    int defaultColWidth() const { return defaultColWidth_; }
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setColWidth(int col, int width);
    int colWidth(int col) const;
    // A row's own height; 0 hides the row. -1 returns it to the default height.
    void setRowHeight(int row, int height);
    int rowHeight(int row) const;
    static constexpr int GridLineWidth = 1;
    // The cell's rectangle in widget coordinates.
    QRect cellRect(int col, int row) const;
    // Scrolling: the first row and column shown after the fixed ones. A grid larger than
    // the widget shows the part from there; moving the current cell out of sight scrolls.
    int topRow() const { return topRow_; }
    int leftCol() const { return leftCol_; }
    void setTopRow(int row);
    void setLeftCol(int col);
    // The cell under a point; false outside every cell.
    bool cellAt(const QPoint& point, int& col, int& row) const;
    // The size that shows every cell.
    QSize gridSize() const;
    QSize sizeHint() const override { return gridSize(); }

    QString cell(int col, int row) const;
    // Sets a cell's text; an open editor on that cell shows it too.
    void setCell(int col, int row, const QString& text);

    int col() const { return col_; }
    int row() const { return row_; }
    // Moves the current cell, through the select-cell handler. Cells in the fixed part or
    // outside the grid are refused. An open editor is committed first.
    void setCurrent(int col, int row);

    // Asked before the current cell moves; false refuses the move. The handler may call
    // setCurrent() itself to go elsewhere instead.
    using SelectCellHandler = std::function<bool(int col, int row)>;
    void setSelectCellHandler(SelectCellHandler handler) { selectCell_ = std::move(handler); }

    struct CellState {
        bool fixed = false;
        bool selected = false; // the current cell
        bool focused = false;  // the current cell while the grid has the focus
    };
    // Paints one cell. Without a handler the grid paints it the default way.
    using DrawCellHandler =
        std::function<void(QPainter& painter, int col, int row, const QRect& rect, CellState)>;
    void setDrawCellHandler(DrawCellHandler handler) { drawCell_ = std::move(handler); }
    // The default painting: fixed cells in the button colour, others in the grid's
    // background colour, the current cell highlighted; the text two pixels in.
    void defaultDrawCell(QPainter& painter, int col, int row, const QRect& rect,
                         CellState state) const;
    // The background of the cells that are not fixed (the window colour by default).
    void setCellColor(const QColor& color);
    QColor cellColor() const { return cellColor_; }

    // Editing, off by default; turning it off drops an open editor.
    void setEditing(bool editing);
    bool editing() const { return editing_; }
    // Tab and Shift+Tab move between cells instead of between controls.
    void setTabs(bool tabs) { tabs_ = tabs; }
    // A cell's edit mask in QLineEdit's input-mask syntax; empty for none.
    using EditMaskHandler = std::function<QString(int col, int row)>;
    void setEditMaskHandler(EditMaskHandler handler) { editMask_ = std::move(handler); }
    // Opens the editor on the current cell (when editing is on); false when it cannot.
    bool showEditor();
    bool editorMode() const;
    // Writes an open editor's text into its cell and closes it; nothing when none is open.
    void commitEdit();
    // Closes an open editor without writing its text.
    void cancelEdit();
    // The editor (hidden while no cell is being edited).
    QLineEdit* editor() const { return editor_; }

Q_SIGNALS:
    // The current cell moved, or a cell was clicked.
    void clicked();
    void doubleClicked();
    // The first row or column shown changed.
    void topLeftChanged();
    // A key that types a character, while no editor is open (the character's code).
    void keyPressed(QChar key);
    // An editor wrote its text into the cell.
    void cellEdited(int col, int row);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int colLeft(int col) const;
    int rowTop(int row) const;
    bool moveBy(int dCol, int dRow);
    bool moveTab(bool forward);
    bool inGrid(int col, int row) const;
    bool editorKey(QKeyEvent* event);
    void placeEditor();
    // Scrolls so that the current cell is in sight.
    void scrollToCurrent();

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int topRow_ = 1;
    int leftCol_ = 1;
    std::vector<QString> cells_;
    int col_ = 1;
    int row_ = 1;
    bool editing_ = false;
    bool tabs_ = false;
    bool moving_ = false;
    QColor cellColor_;
    SelectCellHandler selectCell_;
    DrawCellHandler drawCell_;
    EditMaskHandler editMask_;
    QLineEdit* editor_ = nullptr;
};

} // namespace widgets

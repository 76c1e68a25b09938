#pragma once

#include "report/Exports.h"
#include "report/PreparedReport.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace report {

class PageView;

// Shows a prepared report: zoom, page navigation, find, print, export and
// close. Not modal; it keeps its own copy of the pages, so the user can print
// or export while working on. Pages are read back one at a time, as shown. Errors are shown through
// the dialog service, never thrown out of a slot.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(PreparedReport report, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Opens a preview that deletes itself when closed.
    static PreviewWindow* showReport(PreparedReport report, QWidget* parent = nullptr);

    const PreparedReport& report() const { return *report_; }
    int currentPage() const { return page_; }
    void setCurrentPage(int page);
    // 1.0 is life size.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // Finds the next box holding the text (case-insensitive) after the last
    // one found, going to its page; false when there is none.
    bool findNext(const QString& text);
    const Box* foundBox() const;
    int foundBoxIndex() const { return foundBox_; }

    void print();
    void exportAs(ExportFormat format);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void zoomChosen(int index);
    void applyFitZoom();
    void updateControls();
    void findClicked();

    std::unique_ptr<PreparedReport> report_;
    int page_ = 0;
    double zoom_ = 1.0;
    int fit_ = 0; // 0: fixed zoom, 1: page width, 2: whole page
    int foundPage_ = -1;
    int foundBox_ = -1;
    QString lastFind_;
    std::optional<Box> found_; // the box at foundBox_ of foundPage_

    QToolButton* first_;
    QToolButton* previous_;
    QLabel* pageLabel_;
    QToolButton* next_;
    QToolButton* last_;
    QComboBox* zoomBox_;
    QLineEdit* findEdit_;
    QToolButton* findButton_;
    QToolButton* printButton_;
    QToolButton* exportButton_;
    QToolButton* closeButton_;
    QScrollArea* scroll_;
    PageView* view_;
};

} // namespace report

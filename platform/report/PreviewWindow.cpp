/*
 * Shows a prepared report in a window: a toolbar of navigation, zoom, find, print and export
 * controls above a scroll area holding a PageView, which paints the current page. The window owns
 * the report and the state of page, zoom, fit mode and last find hit. The view reads that state
 * back through the window's getters each time it paints or resizes. Page changes go through
 * setCurrentPage and zoom changes through setZoom, which resizes the view. Print and export run
 * inside showingErrors, with a PageProgress that reports pages, holds back input and can cancel
 * the run.
 */
#include "report/PreviewWindow.h"

#include "report/PageRenderer.h"
#include "report/ReportError.h"
#include "system/BusyCursor.h"
#include "system/Dialogs.h"
#include "system/PrintDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace report {

// Paints the current page at the window's zoom.
class PageView : public QWidget {
public:
    explicit PageView(PreviewWindow& preview)
        : preview_(preview) {
        setObjectName(QStringLiteral("pageView"));
        // paintEvent fills the whole rectangle white before drawing, so Qt need not clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Screen pixels per millimetre: at zoom 1.0 and 96 logical dpi this is 96 / 25.4 ≈ 3.78, so a
    // 210 mm wide page becomes about 794 px.
    double pxPerMm() const { return preview_.zoom() * logicalDpiX() / 25.4; }

    void relayout() {
        const PageSetup& page = preview_.report().page;
        // A fixed size lets the scroll area show scroll bars once the zoomed page is larger than
        // its viewport; it has to run again after every zoom change.
        setFixedSize(qRound(page.widthMm * pxPerMm()), qRound(page.heightMm * pxPerMm()));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // With no pages only the white sheet is drawn. The found box is passed for highlighting
        // only when foundBox() says the hit lies on this page, otherwise -1.
        if (preview_.report().pageCount() > 0)
            paintPage(painter, preview_.report(), preview_.currentPage(), pxPerMm(),
                      preview_.foundBox() ? preview_.foundBoxIndex() : -1);
    }

private:
    PreviewWindow& preview_;
};

namespace {

// Builds a flat, auto-raised toolbar button owned by parent, with an object name for lookup and a
// tooltip.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text,
                        const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// One entry of the zoom box: a fixed zoom factor, or, with zoom 0, a fit mode in the same codes as
// fit_ (1 page width, 2 whole page).
struct ZoomChoice {
    const char* text;
    double zoom; // 0: fit
    int fit;
};

// The combo box lists these in this order, so an item index is also an index into this array.
constexpr ZoomChoice kZoomChoices[] = {
    {"Paginabreedte", 0, 1}, {"Hele pagina", 0, 2}, {"50%", 0.5, 0},  {"75%", 0.75, 0},
    {"100%", 1.0, 0},        {"150%", 1.5, 0},      {"200%", 2.0, 0},
};
// Has to point at the 1.0 entry to match zoom_'s starting value.
constexpr int kDefaultZoom = 4; // 100%

} // namespace

// The members are initialised in their declaration order, and every widget is parented to the
// window, so Qt deletes them with it.
PreviewWindow::PreviewWindow(PreparedReport report, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , report_(std::make_unique<PreparedReport>(std::move(report)))
    , first_(toolButton(this, "firstPage", QStringLiteral("|<"), QStringLiteral("Eerste pagina")))
    , previous_(
          toolButton(this, "previousPage", QStringLiteral("<"), QStringLiteral("Vorige pagina")))
    , pageLabel_(new QLabel(this))
    , next_(toolButton(this, "nextPage", QStringLiteral(">"), QStringLiteral("Volgende pagina")))
    , last_(toolButton(this, "lastPage", QStringLiteral(">|"), QStringLiteral("Laatste pagina")))
    , zoomBox_(new QComboBox(this))
    , findEdit_(new QLineEdit(this))
    , findButton_(toolButton(this, "findNext", QStringLiteral("Zoeken"),
                             QStringLiteral("Volgende zoeken (F3)")))
    , printButton_(toolButton(this, "print", QStringLiteral("Afdrukken"),
                              QStringLiteral("Afdrukken (Ctrl+P)")))
    , exportButton_(toolButton(this, "export", QStringLiteral("Exporteren"),
                               QStringLiteral("Opslaan als bestand")))
    , closeButton_(toolButton(this, "close", QStringLiteral("Sluiten"),
                              QStringLiteral("Voorbeeld sluiten (Esc)")))
    , scroll_(new QScrollArea(this))
    , view_(new PageView(*this)) {
    setObjectName(QStringLiteral("previewWindow"));
    setWindowTitle(report_->name.isEmpty() ? QStringLiteral("Afdrukvoorbeeld")
                                           : QStringLiteral("Afdrukvoorbeeld - ") + report_->name);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    findEdit_->setObjectName(QStringLiteral("findText"));
    findEdit_->setPlaceholderText(QStringLiteral("Zoeken naar..."));
    scroll_->setObjectName(QStringLiteral("pageScroll"));
    for (const ZoomChoice& choice : kZoomChoices)
        zoomBox_->addItem(QString::fromLatin1(choice.text));
    zoomBox_->setCurrentIndex(kDefaultZoom);

    auto* exportMenu = new QMenu(exportButton_);
    for (const ExportFormatInfo& info : exportFormats()) {
        QAction* action = exportMenu->addAction(info.description + QStringLiteral("..."));
        // Each action's object name comes from the format's suffix; FramedText gets an extra
        // "_framed" ending.
        action->setObjectName(
            QStringLiteral("export_") + info.suffix +
            (info.format == ExportFormat::FramedText ? QStringLiteral("_framed") : QString()));
        const ExportFormat format = info.format;
        // The format is copied into the lambda, so each action exports its own format and not the
        // loop's last one.
        connect(action, &QAction::triggered, this, [this, format] { exportAs(format); });
    }
    exportButton_->setMenu(exportMenu);
    exportButton_->setPopupMode(QToolButton::InstantPopup);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    for (QWidget* w :
         std::initializer_list<QWidget*>{first_, previous_, pageLabel_, next_, last_, zoomBox_,
                                         findEdit_, findButton_, printButton_, exportButton_})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(closeButton_);
    // The scroll area takes ownership of the view and keeps it centred horizontally, at the top,
    // over the dark background.
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(first_, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    // page_ - 1 or page_ + 1 may fall outside the pages; setCurrentPage clamps it, and
    // updateControls also disables these buttons at the ends.
    connect(previous_, &QToolButton::clicked, this, [this] { setCurrentPage(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { setCurrentPage(page_ + 1); });
    connect(last_, &QToolButton::clicked, this,
            [this] { setCurrentPage(report_->pageCount() - 1); });
    connect(zoomBox_, &QComboBox::activated, this, &PreviewWindow::zoomChosen);
    connect(findButton_, &QToolButton::clicked, this, &PreviewWindow::findClicked);
    connect(findEdit_, &QLineEdit::returnPressed, this, &PreviewWindow::findClicked);
    connect(printButton_, &QToolButton::clicked, this, &PreviewWindow::print);
    connect(closeButton_, &QToolButton::clicked, this, &QWidget::close);

    resize(900, 700);
    // The view needs the page size before its first paint; updateControls fills in the page label
    // and the button states.
    view_->relayout();
    updateControls();
}

PreviewWindow::~PreviewWindow() = default;

PreviewWindow* PreviewWindow::showReport(PreparedReport report, QWidget* parent) {
    auto* preview = new PreviewWindow(std::move(report), parent);
    // Closing the window (the close button, Escape) therefore also deletes it and the report it
    // owns; the returned pointer must not be kept past that.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // Opened from a modal dialog (a wizard, a generator), the preview would sit behind that
    // dialog's block for as long as it is open: it takes the input itself until it is closed.
    if (QApplication::activeModalWidget() != nullptr)
        preview->setWindowModality(Qt::ApplicationModal);
    preview->show();
    return preview;
}

void PreviewWindow::setCurrentPage(int page) {
    // Clamped into the existing pages; with no pages, max(0, -1) keeps the range at 0..0.
    page = std::clamp(page, 0, std::max(0, report_->pageCount() - 1));
    // Same page: no repaint, and the scroll position stays.
    if (page == page_)
        return;
    page_ = page;
    view_->update();
    // A newly shown page starts at its top.
    scroll_->verticalScrollBar()->setValue(0);
    updateControls();
}

void PreviewWindow::setZoom(double zoom) {
    // A fit on a tiny window cannot go below 0.1. fit_ is left as it is, so while a fit mode is
    // on, the next resize recomputes the zoom.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    view_->relayout();
}

void PreviewWindow::zoomChosen(int index) {
    // index comes from the combo box, whose items follow kZoomChoices one for one.
    const ZoomChoice& choice = kZoomChoices[index];
    fit_ = choice.fit;
    if (fit_)
        applyFitZoom();
    else
        setZoom(choice.zoom);
}

void PreviewWindow::applyFitZoom() {
    // The viewport's size without scroll bars, less 24 px each way as a margin around the page.
    const QSize room = scroll_->maximumViewportSize() - QSize(24, 24);
    const double mmToPx = view_->logicalDpiX() / 25.4;
    // Zoom at which the page's width (height below) exactly fills the room: with 876 px of room
    // and a 210 mm page at 96 dpi (793.7 px), width ≈ 1.10.
    const double width = room.width() / (report_->page.widthMm * mmToPx);
    const double height = room.height() / (report_->page.heightMm * mmToPx);
    // Page width uses the width ratio alone; whole page takes the smaller ratio, so both
    // dimensions fit.
    setZoom(fit_ == 1 ? width : std::min(width, height));
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A fit mode follows the window size; a fixed zoom does not.
    if (fit_)
        applyFitZoom();
}

void PreviewWindow::updateControls() {
    const int count = report_->pageCount();
    // An empty report shows page 0 of 0 rather than page 1 of 0.
    pageLabel_->setText(QStringLiteral("Pagina %1 van %2").arg(count ? page_ + 1 : 0).arg(count));
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    // page_ + 1 < count is false on the last page and for an empty report, which disables forward
    // navigation.
    next_->setEnabled(page_ + 1 < count);
    last_->setEnabled(page_ + 1 < count);
}

const Box* PreviewWindow::foundBox() const {
    // Only a hit on the page being shown counts; after a miss, or once the user pages away, this
    // yields nullptr and the view draws no highlight.
    if (foundPage_ != page_ || foundBox_ < 0 || !found_)
        return nullptr;
    // Points into found_, the window's own copy, since the page the box came from was read back
    // only for the search.
    return &*found_;
}

bool PreviewWindow::findNext(const QString& text) {
    if (text.isEmpty())
        return false;
    // A new text, compared case-insensitively, restarts on the shown page; repeating the same text
    // continues after the last hit.
    if (text.compare(lastFind_, Qt::CaseInsensitive) != 0) {
        lastFind_ = text;
        foundPage_ = page_;
        foundBox_ = -1;
    }
    // foundBox_ + 1 starts just after the previous hit, or at box 0 when foundBox_ is -1.
    int page = foundPage_ < 0 ? page_ : foundPage_;
    int box = foundBox_ + 1;
    sys::BusyCursor busy;
    // box is reset to 0 after each page, so only the first page searched resumes mid-page. Pages
    // before the start are not searched in this call; the reset after a miss sends the next call
    // to page 0.
    for (; page < report_->pageCount(); ++page, box = 0) {
        // Each page is read back from the report by value just for this check.
        const Page current = report_->pageAt(page);
        const auto& boxes = current.boxes;
        for (; box < static_cast<int>(boxes.size()); ++box) {
            if (boxes[box].text.contains(text, Qt::CaseInsensitive)) {
                foundPage_ = page;
                foundBox_ = box;
                // The box is copied because current goes out of scope on return.
                found_ = boxes[box];
                setCurrentPage(page);
                // setCurrentPage returns without repainting when the hit lies on the page already
                // shown, so the highlight needs its own update.
                view_->update();
                const QRectF r = boxes[box].rectMm;
                const double px = view_->pxPerMm();
                // Has to follow setCurrentPage, which scrolls a new page back to its top. The
                // box's centre in view pixels is scrolled into view, with half the box's size plus
                // 20 px as margin.
                scroll_->ensureVisible(qRound(r.center().x() * px), qRound(r.center().y() * px),
                                       qRound(r.width() * px / 2) + 20,
                                       qRound(r.height() * px / 2) + 20);
                return true;
            }
        }
    }
    // Not found (any more): the next search starts again at the top.
    foundPage_ = 0;
    foundBox_ = -1;
    found_.reset();
    // Repaints to remove the old highlight.
    view_->update();
    return false;
}

void PreviewWindow::findClicked() {
    const QString text = findEdit_->text();
    // An empty find field does nothing and shows no message.
    if (text.isEmpty())
        return;
    if (!findNext(text))
        sys::dialogs().showMessage(QStringLiteral("De tekst \"%1\" is niet gevonden.").arg(text));
}

namespace {

// The progress of printing or exporting a long report, with "Annuleren" to
// stop it. Until the dialog shows, the user's input waits, so that nothing
// closes the window under the run.
class PageProgress {
public:
    // The range 0..100 is only a start; the callback replaces the maximum with the run's page
    // total.
    PageProgress(QWidget* parent, const QString& text)
        : dialog_(text, QStringLiteral("Annuleren"), 0, 100, parent) {
        dialog_.setObjectName(QStringLiteral("pageProgress"));
        dialog_.setWindowTitle(QStringLiteral("Rapport"));
        dialog_.setWindowModality(Qt::ApplicationModal);
        // The dialog appears only once a run has lasted 400 ms, so short runs show no window.
        dialog_.setMinimumDuration(400);
        // Reaching the maximum neither hides nor resets the dialog while the run is still
        // finishing.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
        clock_.start();
    }

    // The returned function captures this, so it may be used only while this object lives, as in
    // print and exportAs, where both share one scope. It returns false once the user has
    // cancelled.
    Progress callback() {
        return [this](int done, int total) {
            // Calls within 50 ms of the last update only report the cancel state; the first call
            // (done 0) and the last (done ≥ total) always update the dialog.
            if (done > 0 && done < total && clock_.elapsed() < 50)
                return !dialog_.wasCanceled();
            clock_.restart();
            // A total of 0 becomes a maximum of 1, so the range is never empty.
            if (dialog_.maximum() != std::max(1, total))
                dialog_.setMaximum(std::max(1, total));
            dialog_.setValue(std::min(done, dialog_.maximum()));
            // While the dialog is hidden, user input is held back so nothing can close the window
            // mid-run; once it shows, all events run, so its cancel button can be clicked.
            QApplication::processEvents(dialog_.isVisible() ? QEventLoop::AllEvents
                                                            : QEventLoop::ExcludeUserInputEvents);
            return !dialog_.wasCanceled();
        };
    }

private:
    // Declared first, so the busy cursor is set before the dialog exists and removed only after
    // the dialog is gone.
    sys::BusyCursor busy_;
    QProgressDialog dialog_;
    QElapsedTimer clock_;
};

// Runs a command of the window; an error is shown, never thrown into the
// event loop.
void showingErrors(const std::function<void()>& command) {
    // Exceptions of any other type are not caught here.
    try {
        command();
    } catch (const Error& e) {
        sys::dialogs().messageDlg(e.message(), sys::MessageKind::Error, sys::Button::Ok);
    } catch (const std::exception& e) {
        // what() is read as local 8-bit text.
        sys::dialogs().messageDlg(QString::fromLocal8Bit(e.what()), sys::MessageKind::Error,
                                  sys::Button::Ok);
    }
}

} // namespace

void PreviewWindow::print() {
    showingErrors([this] {
        // HighResolution prints at the printer's own resolution rather than the screen's.
        QPrinter printer(QPrinter::HighResolution);
        // The page count goes to the printer dialog; cancelling it ends the command before any
        // progress appears.
        if (!sys::printDialogs().choosePrinter(printer, report_->pageCount(), this))
            return;
        PageProgress progress(this, QStringLiteral("Rapport wordt afgedrukt..."));
        printReport(*report_, printer, progress.callback());
    });
}

void PreviewWindow::exportAs(ExportFormat format) {
    showingErrors([this, format] {
        const ExportFormatInfo& info = exportFormatInfo(format);
        // The filter has the form description|*.suffix, with the suffix also as the default.
        const auto chosen = sys::dialogs().saveFileName(
            QStringLiteral("Rapport exporteren"), QString(),
            info.description + QStringLiteral("|*.") + info.suffix, info.suffix);
        // A cancelled dialog and an empty name both end the command.
        if (!chosen || chosen->isEmpty())
            return;
        QString fileName = *chosen;
        // A name without any suffix gets the format's; a name with another suffix is kept as
        // typed.
        if (QFileInfo(fileName).suffix().isEmpty())
            fileName += u'.' + info.suffix;
        PageProgress progress(this, QStringLiteral("Rapport wordt geëxporteerd..."));
        exportToFile(*report_, format, fileName, progress.callback());
    });
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window, which also deletes it when it was opened by showReport. Page keys
    // act only without modifiers; every key not handled here goes to QWidget.
    if (event->key() == Qt::Key_Escape)
        close();
    else if (event->key() == Qt::Key_PageDown && event->modifiers() == Qt::NoModifier)
        setCurrentPage(page_ + 1);
    else if (event->key() == Qt::Key_PageUp && event->modifiers() == Qt::NoModifier)
        setCurrentPage(page_ - 1);
    else if (event->key() == Qt::Key_F3)
        findClicked();
    else if (event->matches(QKeySequence::Find))
        findEdit_->setFocus();
    else if (event->matches(QKeySequence::Print))
        print();
    else
        QWidget::keyPressEvent(event);
}

} // namespace report

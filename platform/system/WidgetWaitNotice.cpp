#include "WidgetWaitNotice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sys {
namespace {

// Neither Escape nor the title bar closes it: only the end of the wait or of the program.
class NoticeDialog final : public QDialog {
public:
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

WidgetWaitNotice::WidgetWaitNotice() = default;

WidgetWaitNotice::~WidgetWaitNotice() {
    hide();
}

std::chrono::milliseconds WidgetWaitNotice::delay() const {
    return std::chrono::milliseconds(1500);
}

void WidgetWaitNotice::show(const QString& text) {
    endChosen_ = false;
    dialog_ = std::make_unique<NoticeDialog>();
    dialog_->setObjectName(QStringLiteral("WachtOpDatabase"));
    dialog_->setWindowTitle(QStringLiteral("Wachten op de database"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(dialog_.get());
    auto* label = new QLabel(text, dialog_.get());
    label->setObjectName(QStringLiteral("LMelding"));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    auto* beeindigen = new QPushButton(QStringLiteral("Programma beëindigen"), dialog_.get());
    beeindigen->setObjectName(QStringLiteral("BBeeindigen"));
    beeindigen->setAutoDefault(false);
    // The button ends the program itself: the event loop that took the click need not get
    // back to the waiting call first.
    QObject::connect(beeindigen, &QPushButton::clicked, dialog_.get(), [this] {
        endChosen_ = true;
        endWaitingProgram();
    });
    knoppen->addWidget(beeindigen);
    layout->addLayout(knoppen);
    dialog_->setMinimumWidth(420);
    // The save under the notice shows the hourglass; the notice's button takes the arrow.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

bool WidgetWaitNotice::endChosen() {
    // The signal's pipe waits until the call returns (TerminationDeferral): a signal meanwhile
    // is ended by the signal watch, never by closing windows under the waiting call.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    return endChosen_;
}

void WidgetWaitNotice::hide() {
    if (dialog_ != nullptr) {
        dialog_.reset();
        QApplication::restoreOverrideCursor();
    }
}

} // namespace sys

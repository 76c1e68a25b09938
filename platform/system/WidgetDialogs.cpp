/*
 * Shows the program's messages and file choosers with Qt widgets. Every message goes through
 * run(), which builds a QMessageBox from a caption, an icon and the Button flags. run() maps the
 * flags to Qt's standard buttons through kButtons, asks again while Help is pressed, and maps the
 * pressed button back to a Button. The three file dialogs set up a QFileDialog and route it
 * through showDutchDates, so that dates of change show in the program's fixed format. Each returns
 * the first selected path, or nothing when the dialog is cancelled.
 */
#include "WidgetDialogs.h"

#include "Help.h"
#include "MessageText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QTreeView>

namespace sys {
namespace {

struct ButtonMap {
    Button button;
    QMessageBox::StandardButton standard;
};

// The table's order decides the order of the addButton calls and the first match on the way back.
// All maps to YesToAll, so pressing that button answers Button::All.
constexpr ButtonMap kButtons[] = {
    {Button::Yes, QMessageBox::Yes},       {Button::No, QMessageBox::No},
    {Button::Ok, QMessageBox::Ok},         {Button::Cancel, QMessageBox::Cancel},
    {Button::Abort, QMessageBox::Abort},   {Button::Retry, QMessageBox::Retry},
    {Button::Ignore, QMessageBox::Ignore}, {Button::All, QMessageBox::YesToAll},
};

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only for a kind outside the four cases, for example one cast from an integer. The
    // box then has no icon, and captionOf below gives an empty caption.
    return QMessageBox::NoIcon;
}

QString captionOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Informatie");
    case MessageKind::Warning:
        return QStringLiteral("Waarschuwing");
    case MessageKind::Error:
        return QStringLiteral("Fout");
    case MessageKind::Confirmation:
        return QStringLiteral("Bevestigen");
    }
    return {};
}

// A message box sizes itself to its text; a longer caption would be cut off in the title
// bar. The box is made at least as wide as the caption needs.
void fitCaption(QMessageBox& box) {
    // Only a grid layout takes the spacer; with any other layout the box keeps its own width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    // Adds a zero-height spacer in a new last row spanning every column. It raises the layout's
    // minimum width to captionWidth without adding height: a caption 200 pixels wide makes the box
    // at least 320 wide.
    grid->addItem(new QSpacerItem(captionWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The file list of a file dialog with its dates of change as the program writes dates and
// times ("dd-mm-yyyy HH:mm"), whatever the machine's locale, and wide enough to show them.
class DutchDates final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only the display text of the date column is replaced. Other roles and columns, and any
        // source that is not a QFileSystemModel, pass through unchanged.
        if (files != nullptr && index.column() == dateColumn && role == Qt::DisplayRole) {
            return files->lastModified(mapToSource(index))
                .toString(QStringLiteral("dd-MM-yyyy HH:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }

    // QFileSystemModel's columns are name, size, type and date modified, so index 3 is the date of
    // last change.
    static constexpr int dateColumn = 3;
};

// Every file dialog is Qt's own, so that it shows the dates as the program does.
void showDutchDates(QFileDialog& dialog) {
    // A native dialog does not use a proxy model, so Qt's own dialog is needed for the dates to
    // show this way.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new DutchDates(&dialog));
    // The list is found by its object name inside Qt's dialog. When it is not found, the dates
    // still show but the column is not fitted to them.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView")); list != nullptr) {
        list->header()->setSectionResizeMode(DutchDates::dateColumn, QHeaderView::ResizeToContents);
    }
}

Button run(const QString& text, const QString& caption, Buttons buttons, MessageKind kind,
           int helpContext = 0) {
    QMessageBox box(iconOf(kind), caption, wrappableText(shownText(text)), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("Bericht"));
    fitCaption(box);
    for (const auto& b : kButtons) {
        if (buttons.testFlag(b.button)) {
            box.addButton(b.standard);
        }
    }
    // When no answer button was asked for (only Help, or nothing), Ok is added so the box can be
    // answered. For example, Buttons(Button::Help) gives Ok and Help.
    if ((buttons & ~Buttons(Button::Help)) == Buttons()) {
        box.addButton(QMessageBox::Ok);
    }
    if (buttons.testFlag(Button::Help)) {
        box.addButton(QMessageBox::Help);
    }
    // For a box built from standard buttons, exec() returns the pressed button's StandardButton
    // value, which is what this cast relies on.
    auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    // Help is no answer: the topic shows and the message asks again.
    while (pressed == QMessageBox::Help) {
        sys::help().showContext(helpContext);
        pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    }
    // Every button added apart from Help is in kButtons. When nothing matches, the box was closed
    // another way and the fallback below decides the answer.
    for (const auto& b : kButtons) {
        if (b.standard == pressed) {
            return b.button;
        }
    }
    // Closing the box counts as its escape button.
    return buttons.testFlag(Button::Cancel) ? Button::Cancel
           : buttons.testFlag(Button::No)   ? Button::No
                                            : Button::Ok;
}

} // namespace

int captionWidth(const QWidget& window) {
    // A fixed allowance in pixels for the title bar's buttons and margins, added to the caption's
    // width in the window's font.
    const int titleBarButtons = 120;
    return window.fontMetrics().horizontalAdvance(window.windowTitle()) + titleBarButtons;
}

Button WidgetDialogs::messageDlg(const QString& text, MessageKind kind, Buttons buttons,
                                 int helpContext) {
    // The caption comes from the kind. messageBox instead takes the caller's caption and passes no
    // help context, so Help there shows context 0.
    return run(text, captionOf(kind), buttons, kind, helpContext);
}

Button WidgetDialogs::messageBox(const QString& text, const QString& caption, Buttons buttons,
                                 MessageKind icon) {
    return run(text, caption, buttons, icon);
}

void WidgetDialogs::showMessage(const QString& text) {
    // Always a single Ok button under the application's name; the answer is not used.
    run(text, QApplication::applicationName(), Button::Ok, MessageKind::Information);
}

std::optional<QString> WidgetDialogs::openFileName(const QString& caption, const QString& dir,
                                                   const QString& filter, int helpContext) {
    QFileDialog dialog(QApplication::activeWindow(), caption, dir, qtFileFilter(filter));
    dialog.setObjectName(QStringLiteral("Openen"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    showDutchDates(dialog);
    // A help context of 0 means the dialog gets no Help button.
    if (helpContext != 0) {
        // Qt's own dialog's button row takes a Help button.
        if (auto* knoppen = dialog.findChild<QDialogButtonBox*>(); knoppen != nullptr) {
            knoppen->addButton(QDialogButtonBox::Help);
            QObject::connect(knoppen, &QDialogButtonBox::helpRequested, &dialog,
                             [helpContext] { sys::help().showContext(helpContext); });
        }
    }
    // Cancelled, or accepted with nothing selected, gives no path. Otherwise the result is the
    // first selected file, the only one in ExistingFile mode.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> WidgetDialogs::saveFileName(const QString& caption, const QString& dir,
                                                   const QString& filter,
                                                   const QString& defaultSuffix,
                                                   Overwrite overwrite) {
    QFileDialog dialog(QApplication::activeWindow(), caption, dir, qtFileFilter(filter));
    dialog.setObjectName(QStringLiteral("Opslaan"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    showDutchDates(dialog);
    // With DontAsk, Qt replaces an existing file without asking; with any other choice it asks
    // first.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, overwrite == Overwrite::DontAsk);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void WidgetDialogs::beep() {
    QApplication::beep();
}

std::optional<QString> WidgetDialogs::chooseFolder(const QString& caption, const QString& dir,
                                                   bool allowCreate) {
    QFileDialog dialog(QApplication::activeWindow(), caption, dir);
    // Directory mode together with ShowDirsOnly lists folders only; their dates still come through
    // the proxy.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    showDutchDates(dialog);
    // Read-only: the chooser offers no "new folder".
    dialog.setOption(QFileDialog::ReadOnly, !allowCreate);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace sys

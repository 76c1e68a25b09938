#pragma once

#include "Dialogs.h"

class QWidget;

namespace sys {

// The width a window needs to show its whole caption in the title bar, the title bar's buttons
// beside it. A window that sizes itself to its contents is made at least this wide.
int captionWidth(const QWidget& window);

// The dialogs as the user sees them, with Qt's message box and file dialog.
class WidgetDialogs final : public Dialogs {
public:
    Button messageDlg(const QString& text, MessageKind kind, Buttons buttons,
                      int helpContext) override;
    Button messageBox(const QString& text, const QString& caption, Buttons buttons,
                      MessageKind icon) override;
    void showMessage(const QString& text) override;
    std::optional<QString> openFileName(const QString& caption, const QString& dir,
                                        const QString& filter, int helpContext) override;
    std::optional<QString> saveFileName(const QString& caption, const QString& dir,
                                        const QString& filter, const QString& defaultSuffix,
                                        Overwrite overwrite) override;
    void beep() override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& dir,
                                        bool allowCreate) override;
};

} // namespace sys

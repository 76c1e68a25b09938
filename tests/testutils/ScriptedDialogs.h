#pragma once

#include "system/Dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace testutils {

// Answers the program's dialogs from a script and records what was asked.
// Installed for its lifetime; an unscripted message is answered with the
// first of Ok, Yes, Cancel that it offers, an unscripted file dialog with Cancel.
class ScriptedDialogs final : public sys::Dialogs {
public:
    struct Shown {
        enum class Type { MessageDlg, MessageBox, ShowMessage, OpenFile, SaveFile, Folder } type;
        QString text;    // the message, or the file dialog's caption
        QString caption; // message box caption, the file filter, or the folder a chooser starts in
        sys::MessageKind kind = sys::MessageKind::Information;
        sys::Buttons buttons;
        int helpContext = 0;
        // A save dialog: whether it asks before overwriting an existing file.
        bool asksOverwrite = true;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(sys::Button button) { buttons_.push_back(button); }
    // A chosen file or folder name; an empty name answers Cancel.
    void answerFile(const QString& name) { files_.push_back(name); }

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    int beeps() const { return beeps_; }
    void clear();

    sys::Button messageDlg(const QString& text, sys::MessageKind kind, sys::Buttons buttons,
                           int helpContext) override;
    sys::Button messageBox(const QString& text, const QString& caption, sys::Buttons buttons,
                           sys::MessageKind icon) override;
    void showMessage(const QString& text) override;
    std::optional<QString> openFileName(const QString& caption, const QString& dir,
                                        const QString& filter, int helpContext) override;
    std::optional<QString> saveFileName(const QString& caption, const QString& dir,
                                        const QString& filter, const QString& defaultSuffix,
                                        sys::Overwrite overwrite) override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& dir,
                                        bool allowCreate) override;
    void beep() override { ++beeps_; }

private:
    sys::Button next(sys::Buttons offered);
    std::optional<QString> nextFile();

    std::deque<sys::Button> buttons_;
    std::deque<QString> files_;
    std::vector<Shown> shown_;
    int beeps_ = 0;
};

} // namespace testutils

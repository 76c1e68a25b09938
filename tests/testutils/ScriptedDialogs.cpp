/*
 * Each dialog call appends a Shown record to shown_ and then takes its answer from the front of a
 * queue. messageDlg and messageBox draw from buttons_ through next, the three file and folder
 * choosers draw from files_ through nextFile, and showMessage only records. Queued answers are
 * used one per dialog in the order answer and answerFile added them; once a queue runs dry, the
 * fallbacks answer. clear empties both queues, the record and the beep count, so a test can begin
 * a fresh script part-way through. The object installs itself as the program's dialogs on
 * construction and uninstalls itself on destruction.
 */
#include "ScriptedDialogs.h"

namespace testutils {

ScriptedDialogs::ScriptedDialogs() {
    sys::setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    sys::setDialogs(nullptr);
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const auto& s : shown_) {
        result.append(s.text);
    }
    return result;
}

void ScriptedDialogs::clear() {
    buttons_.clear();
    files_.clear();
    shown_.clear();
    beeps_ = 0;
}

// A scripted button is returned even if the dialog does not offer it. Otherwise the first offered
// of Ok, Yes and Cancel is returned, so Yes|No|Cancel gives Yes, and No alone falls through to Ok.
sys::Button ScriptedDialogs::next(sys::Buttons offered) {
    if (!buttons_.empty()) {
        const sys::Button b = buttons_.front();
        buttons_.pop_front();
        return b;
    }
    for (const auto b : {sys::Button::Ok, sys::Button::Yes, sys::Button::Cancel}) {
        if (offered.testFlag(b)) {
            return b;
        }
    }
    return sys::Button::Ok;
}

sys::Button ScriptedDialogs::messageDlg(const QString& text, sys::MessageKind kind,
                                        sys::Buttons buttons, int helpContext) {
    shown_.push_back({Shown::Type::MessageDlg, text, {}, kind, buttons, helpContext});
    return next(buttons);
}

sys::Button ScriptedDialogs::messageBox(const QString& text, const QString& caption,
                                        sys::Buttons buttons, sys::MessageKind icon) {
    shown_.push_back({Shown::Type::MessageBox, text, caption, icon, buttons, 0});
    return next(buttons);
}

void ScriptedDialogs::showMessage(const QString& text) {
    shown_.push_back(
        {Shown::Type::ShowMessage, text, {}, sys::MessageKind::Information, sys::Button::Ok, 0});
}

// An empty queued name is used up like any other and answers Cancel, so answerFile(QString())
// scripts a cancelled dialog ahead of a later chosen file.
std::optional<QString> ScriptedDialogs::nextFile() {
    if (files_.empty()) {
        return std::nullopt;
    }
    const QString name = files_.front();
    files_.pop_front();
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name;
}

// The dialog's caption goes into text and its filter into caption. The start folder is not
// recorded.
std::optional<QString> ScriptedDialogs::openFileName(const QString& caption, const QString&,
                                                     const QString& filter, int helpContext) {
    shown_.push_back(
        {Shown::Type::OpenFile, caption, filter, sys::MessageKind::Information, {}, helpContext});
    return nextFile();
}

std::optional<QString> ScriptedDialogs::saveFileName(const QString& caption, const QString&,
                                                     const QString& filter, const QString&,
                                                     sys::Overwrite overwrite) {
    shown_.push_back({Shown::Type::SaveFile,
                      caption,
                      filter,
                      sys::MessageKind::Information,
                      {},
                      0,
                      overwrite == sys::Overwrite::Ask});
    return nextFile();
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString& caption, const QString& dir,
                                                     bool allowCreate) {
    // A chooser that may make folders is recorded with the Yes button, one that may not with No.
    shown_.push_back({Shown::Type::Folder, caption, dir, sys::MessageKind::Information,
                      allowCreate ? sys::Button::Yes : sys::Button::No, 0});
    return nextFile();
}

} // namespace testutils

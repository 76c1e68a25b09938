#pragma once

#include "system/DatabaseWait.h"

#include <QStringList>

namespace testutils {

// The waiting notice as a test scripts it: it shows after `delay`, records what it showed and
// how often it was hidden, and answers `chooseEnd` when asked whether the user ends the program.
// Installed for its lifetime.
class ScriptedWaitNotice final : public sys::WaitNotice {
public:
    ScriptedWaitNotice() { sys::setWaitNotice(this); }
    ~ScriptedWaitNotice() override { sys::setWaitNotice(nullptr); }
    ScriptedWaitNotice(const ScriptedWaitNotice&) = delete;
    ScriptedWaitNotice& operator=(const ScriptedWaitNotice&) = delete;

    std::chrono::milliseconds delay() const override { return waitBeforeShowing; }
    void show(const QString& text) override { shown << text; }
    bool endChosen() override { return chooseEnd; }
    void hide() override { ++hidden; }

    std::chrono::milliseconds waitBeforeShowing{0};
    bool chooseEnd = false;
    QStringList shown;
    int hidden = 0;
};

} // namespace testutils

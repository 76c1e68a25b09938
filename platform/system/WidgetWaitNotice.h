#pragma once

#include "DatabaseWait.h"

#include <memory>

class QDialog;

namespace sys {

// The waiting notice as the user sees it: a window of its own, modal to the whole program,
// with one button, "Programma beëindigen". Closing it in another way does nothing: the call
// waits on. It shows after a second and a half.
class WidgetWaitNotice final : public WaitNotice {
public:
    WidgetWaitNotice();
    ~WidgetWaitNotice() override;
    WidgetWaitNotice(const WidgetWaitNotice&) = delete;
    WidgetWaitNotice& operator=(const WidgetWaitNotice&) = delete;

    std::chrono::milliseconds delay() const override;
    void show(const QString& text) override;
    bool endChosen() override;
    void hide() override;

private:
    std::unique_ptr<QDialog> dialog_;
    bool endChosen_ = false;
};

} // namespace sys

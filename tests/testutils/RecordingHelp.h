#pragma once

#include "system/Help.h"

#include <QList>

namespace testutils {

// A help service that records what the windows ask of it; installed for its lifetime.
class RecordingHelp final : public sys::Help {
public:
    RecordingHelp() { sys::setHelp(this); }
    ~RecordingHelp() override { sys::setHelp(nullptr); }
    RecordingHelp(const RecordingHelp&) = delete;
    RecordingHelp& operator=(const RecordingHelp&) = delete;

    void showContext(int context) override { contexts.append(context); }
    void quit() override { ++quits; }

    QList<int> contexts; // the help contexts asked for, in order
    int quits = 0;
};

} // namespace testutils

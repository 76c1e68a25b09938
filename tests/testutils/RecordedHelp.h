#pragma once

#include "system/Help.h"

#include <vector>

namespace testutils {

// Records the help topics asked for, installed for its lifetime.
class RecordedHelp final : public sys::Help {
public:
    RecordedHelp() { sys::setHelp(this); }
    ~RecordedHelp() override { sys::setHelp(nullptr); }
    RecordedHelp(const RecordedHelp&) = delete;
    RecordedHelp& operator=(const RecordedHelp&) = delete;
    void showContext(int context) override { contexts.push_back(context); }
    std::vector<int> contexts;
};

} // namespace testutils

#pragma once

namespace sys {

// Shows the hourglass for the lifetime of the object (nests); does nothing
// when there is no GUI application.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool active_ = false;
};

} // namespace sys

#pragma once

#include "DataSet.h"

namespace data {

// Keeps a data set's controls from following it for the lifetime of the guard (bulk work);
// one refresh follows when the last guard goes. Guards nest; a null data set (removed by the
// access rights) is passed over.
class ControlsDisabled {
public:
    explicit ControlsDisabled(DataSet* dataSet)
        : dataSet_(dataSet) {
        if (dataSet_ != nullptr) {
            dataSet_->disableControls();
        }
    }
    ~ControlsDisabled() {
        if (dataSet_ != nullptr) {
            dataSet_->enableControls();
        }
    }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    DataSet* dataSet_; // not owned
};

} // namespace data

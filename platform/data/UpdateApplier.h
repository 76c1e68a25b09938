#pragma once

#include "Provider.h"
#include "RowStore.h"

#include <map>
#include <memory>

namespace data {

// Sends the cached changes of a store and its nested rows to their providers, row by row in
// the order they were made: a master's own change first, then its detail rows. A change the
// database refuses goes to the reconcile handler of its table (or of its master's); every
// refusal counts as an error, and the apply stops once the errors exceed maxErrors (-1: no
// limit). When given a list of refusals, each refused change is added to it with the action
// its handler chose, so that the caller can report them.
//
// What was written stays "on its way" until the provider's transaction ends: committed, it
// becomes the rows' original; rolled back, it is pending again, so a failed save loses
// nothing of the user's work.
class UpdateApplier {
public:
    explicit UpdateApplier(int maxErrors, std::vector<Refusal>* refusals = nullptr);
    ~UpdateApplier();
    UpdateApplier(const UpdateApplier&) = delete;
    UpdateApplier& operator=(const UpdateApplier&) = delete;

    int run(RowStore& root);

    struct Journal;

private:
    bool stopped() const { return maxErrors_ >= 0 && errors_ > maxErrors_; }
    void applyTree(RowStore& store, RowId row);
    bool applyOwn(RowStore& store, RowId row);
    bool deleteDetails(RowStore& store, RowId row);
    bool send(RowStore& store, RowId row, UpdateKind kind);
    void followMasterKey(RowStore& store, RowId row);
    void refresh(RowStore& store, RowId row);
    Journal& journalOf(Provider& provider);

    int maxErrors_;
    std::vector<Refusal>* refusals_; // not owned; may be null
    int errors_ = 0;
    std::map<Provider*, std::shared_ptr<Journal>> journals_;
};

// The columns of a table as its statements name them.
std::vector<DeltaColumn> deltaColumns(const TableDef& def);

} // namespace data

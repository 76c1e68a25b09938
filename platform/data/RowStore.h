#pragma once

#include "OrderIndex.h"
#include "TableDef.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace data {

enum class RowStatus : std::uint8_t {
    Unchanged, // as last read or applied
    Modified,
    Inserted,
    Deleted, // hidden; waits for its DELETE
    Gone,    // no longer part of the data (an insert taken back, a delete that was applied)
};

// A data set that shows a store hears of every change made to it, by itself or by another
// data set on the same store (a clone).
class StoreObserver {
public:
    enum class Change { Reset, Inserted, Removed, Updated };
    virtual void storeChanged(Change change, RowId row) = 0;

protected:
    ~StoreObserver() = default;
};

// The cached rows of one table (or of one master row's detail table) with their change log.
// Every data set on the same rows (the data set that read them and its clones) shares the
// store; each keeps its own cursor, order, filter and range.
//
// Rows are numbered in the order they came; the number never changes and is never reused, so
// it serves as bookmark. Records lie in chunks that grow to 4096 records, so a row costs its
// record, one status byte and four bytes per order in use.
class RowStore : public std::enable_shared_from_this<RowStore> {
public:
    RowStore(std::shared_ptr<TableDef> def, RowStore* parent = nullptr, RowId parentRow = kNoRow);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    const TableDef& def() const { return *def_; }
    const std::shared_ptr<TableDef>& sharedDef() const { return def_; }
    const RecordLayout& layout() const { return def_->layout(); }
    // Changes when the rows are replaced (refresh): bookmarks of the old rows no longer hold.
    std::uint64_t serial() const { return serial_; }
    // Changes with every change of the rows.
    std::uint64_t version() const { return version_; }

    RowId size() const { return count_; }
    const std::byte* record(RowId row) const;
    RowStatus status(RowId row) const { return static_cast<RowStatus>(flags_[row] & kStatusMask); }
    bool isLive(RowId row) const;
    // The row as last read or applied (its current record when it has no kept original).
    const std::byte* original(RowId row) const;

    // Reading: rows appended without change log or notices until fetchDone().
    void clear();
    std::byte* appendFetched();
    void fetchDone();

    // Changes, logged and announced to the observers.
    RowId insert(const std::byte* record);
    void update(RowId row, const std::byte* record);
    void remove(RowId row);
    void revert(RowId row); // the row's own change and its nested rows' changes
    void revertOwn(RowId row);
    void cancelUpdates();
    void mergeChangeLog();
    // Rows with a change that is not on its way to the database; nested rows included.
    int changeCount() const;

    // Rows with an own change that is not on its way to the database, in the order they were
    // first changed.
    std::vector<RowId> pendingRows() const;

    // The apply.
    std::vector<RowId> changedRows(); // rows with an own change or changed nested rows
    bool hasOwnChange(RowId row) const;
    bool isInFlight(RowId row) const { return (flags_[row] & kInFlight) != 0; }
    void setInFlight(RowId row) { flags_[row] |= kInFlight; }
    // The transaction of an apply ended: a committed change becomes the row's original
    // (refreshed: as the database read it back); a rolled-back one is pending again.
    void settle(RowId row, UpdateKind kind, const std::byte* written, const std::byte* refreshed);
    void unsettle(RowId row, UpdateKind kind);
    void takeServerRow(RowId row, const std::byte* serverRecord); // refresh: found
    void dropRow(RowId row);                                      // refresh: no longer there
    // Sets a field in both the current and the original record without logging a change:
    // a detail row follows its master's key that the database renumbered.
    void rewriteField(RowId row, int field, const Value& value);

    // Nested rows: one store per master row and nested table, made when first needed.
    std::shared_ptr<RowStore> detail(RowId row, int nested) const;
    std::shared_ptr<RowStore> ensureDetail(RowId row, int nested);
    // Forgets a master row's nested rows of one table (a read of them that failed).
    void dropDetail(RowId row, int nested);
    // A nested table whose rows are read when first asked for (fetchDetail) rather than with
    // the master rows. Until then a master row has no nested rows in the store, and no
    // changes to them; rows inserted here have nothing to read.
    void readDetailsOnDemand(int nested);
    bool detailsOnDemand(int nested) const;
    bool detailFetched(RowId row, int nested) const;
    void setDetailFetched(RowId row, int nested);
    // The nested rows, read first when they are read on demand and not read yet.
    std::shared_ptr<RowStore> fetchDetail(RowId row, int nested);
    RowStore* parent() const { return parent_; }
    RowId parentRow() const { return parentRow_; }

    std::shared_ptr<OrderIndex> order(const std::vector<int>& fields);

    void attach(StoreObserver* observer);
    void detach(StoreObserver* observer);

private:
    static constexpr std::uint8_t kStatusMask = 0x07;
    static constexpr std::uint8_t kInFlight = 0x08;
    static constexpr std::uint8_t kListed = 0x10;

    std::byte* slot(RowId row) const;
    RowId appendRow();
    void setStatus(RowId row, RowStatus s) {
        flags_[row] =
            static_cast<std::uint8_t>((flags_[row] & ~kStatusMask) | static_cast<std::uint8_t>(s));
    }
    void list(RowId row);
    void noteDetailChange(RowId row);
    int detailChangeCount(RowId row) const;
    void dropDetails(RowId row);
    // Writes a live row's record, keeping the orders in step.
    void writeRecord(RowId row, const std::byte* record);
    std::vector<std::shared_ptr<OrderIndex>> liveOrders();
    void notify(StoreObserver::Change change, RowId row);
    void destroyRecords() noexcept;

    std::shared_ptr<TableDef> def_;
    RowStore* parent_; // not owned; the master row's store
    RowId parentRow_;
    std::uint64_t serial_;
    std::uint64_t version_ = 0;

    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    RowId count_ = 0;
    std::vector<std::uint8_t> flags_; // status and flags per row
    std::unordered_map<RowId, RecordBuffer> originals_;
    std::vector<RowId> changeList_; // rows with changes, in the order they were first changed
    std::vector<std::vector<std::shared_ptr<RowStore>>> details_; // [nested][row]
    // Per nested table read on demand: which master rows have had theirs read ([nested][row]).
    std::vector<std::uint8_t> onDemand_;
    std::vector<std::vector<bool>> fetched_;
    std::vector<std::weak_ptr<OrderIndex>> orders_;
    std::vector<StoreObserver*> observers_; // not owned
};

} // namespace data

/*
 * Keeps one table's cached rows in fixed chunks of records, one flag byte per row (a status in the
 * low three bits plus in-flight and listed bits), kept originals and a change list ordered by
 * first change. Reading runs clear(), then appendFetched() per row, then fetchDone(), which
 * rebuilds the orders and sends one Reset notice. Edits (insert, update, remove) log the row,
 * propagate the mark up through parent_ to every master row, keep the weakly held order indexes in
 * step and notify observers. An apply reads changedRows(), marks rows in flight, then settle() or
 * unsettle() each one; mergeChangeLog() and cancelUpdates() close out the whole log, recursing
 * into nested stores.
 */
#include "RowStore.h"

#include "Error.h"
#include "RowLoader.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace data {
namespace {

// Chunks hold 1, 2, 4, ... 4096 records, then 4096 each: a detail table of one row (most of
// an employee's) costs just that row, the day table mostly full chunks.
constexpr RowId kFirstChunk = 1;
constexpr RowId kLastChunk = 4096;
// Chunks 0..12 hold 1, 2, 4, ... 4096 records, so together they hold 1 + 2 + ... + 4096 = 8191
// rows, which is kGrowingRows.
constexpr std::size_t kGrowingChunks = 13;                                  // 1 .. 4096
constexpr RowId kGrowingRows = kFirstChunk * ((1u << kGrowingChunks) - 1u); // 8191

struct Place {
    std::size_t chunk;
    std::size_t offset;
};

// Maps a row number to its chunk and the record's index in that chunk; it is pure arithmetic, so
// rows never move once placed.
Place placeOf(RowId row) {
    if (row < kGrowingRows) {
        // Chunk k starts at row 2^k - 1, so k is the bit width of row + 1 minus one: row 5 gives
        // bit_width(6) - 1 = 2, offset 5 - 3 = 2 (chunk 2 holds rows 3..6).
        const auto k = static_cast<std::size_t>(std::bit_width(row / kFirstChunk + 1u) - 1);
        return {k, row - kFirstChunk * ((1u << k) - 1u)};
    }
    // Past the growing chunks every chunk holds 4096 rows: row 12290 gives rest 4099, so chunk 14,
    // offset 3.
    const RowId rest = row - kGrowingRows;
    return {kGrowingChunks + rest / kLastChunk, rest % kLastChunk};
}

std::size_t chunkCapacity(std::size_t chunk) {
    return chunk < kGrowingChunks ? std::size_t{kFirstChunk} << chunk : kLastChunk;
}

// One counter for all stores, starting at 1, so no two stores or refreshes share a serial.
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

} // namespace

RowStore::RowStore(std::shared_ptr<TableDef> def, RowStore* parent, RowId parentRow)
    : def_(std::move(def))
    , parent_(parent)
    , parentRow_(parentRow)
    , serial_(nextSerial()) {
    // One entry per nested table; the per-row vectors in details_ and fetched_ start empty and
    // grow only when a row needs them.
    details_.resize(def_->nested.size());
    onDemand_.assign(def_->nested.size(), 0);
    fetched_.resize(def_->nested.size());
}

// A detail store held elsewhere can outlive this one; clearing its parent_ keeps its list() from
// reaching a destroyed master.
RowStore::~RowStore() {
    for (auto& perNested : details_) {
        for (auto& d : perNested) {
            if (d) {
                d->parent_ = nullptr;
            }
        }
    }
    destroyRecords();
}

void RowStore::destroyRecords() noexcept {
    if (!layout().isTrivial()) {
        // Only the first count_ slots were constructed, so only those are destroyed; the rest of
        // the last chunk is raw memory.
        for (RowId r = 0; r < count_; ++r) {
            layout().destroy(slot(r));
        }
    }
    chunks_.clear();
    count_ = 0;
}

// Valid only for a row whose chunk already exists, that is row < count_, or row == count_ after
// appendRow allocated it.
std::byte* RowStore::slot(RowId row) const {
    const Place p = placeOf(row);
    return chunks_[p.chunk].get() + p.offset * layout().recordSize();
}

const std::byte* RowStore::record(RowId row) const {
    return slot(row);
}

bool RowStore::isLive(RowId row) const {
    const RowStatus s = status(row);
    return s != RowStatus::Deleted && s != RowStatus::Gone;
}

const std::byte* RowStore::original(RowId row) const {
    const auto it = originals_.find(row);
    return it != originals_.end() ? it->second.data() : record(row);
}

// Rows arrive in order, so the next row needs at most one new chunk, and that chunk's index is
// exactly chunks_.size().
RowId RowStore::appendRow() {
    const Place p = placeOf(count_);
    if (p.chunk >= chunks_.size()) {
        chunks_.emplace_back(new std::byte[chunkCapacity(p.chunk) * layout().recordSize()]);
    }
    layout().construct(slot(count_));
    // Flag byte 0 means status Unchanged with neither the listed nor the in-flight bit set.
    flags_.push_back(0);
    return count_++;
}

void RowStore::clear() {
    for (auto& perNested : details_) {
        for (auto& d : perNested) {
            if (d) {
                d->parent_ = nullptr;
            }
        }
        perNested.clear();
    }
    // On-demand marks are reset too, so the loader must set them again for the new rows.
    onDemand_.assign(onDemand_.size(), 0);
    for (auto& f : fetched_) {
        f.clear();
    }
    destroyRecords();
    flags_.clear();
    flags_.shrink_to_fit();
    originals_.clear();
    changeList_.clear();
    // A new serial invalidates every bookmark into the old rows. No notice is sent here;
    // fetchDone() sends the Reset once the new rows are in.
    serial_ = nextSerial();
    ++version_;
}

// No log entry, order insert or notice: the caller fills the returned record, and fetchDone()
// rebuilds the orders afterwards.
std::byte* RowStore::appendFetched() {
    return slot(appendRow());
}

void RowStore::fetchDone() {
    for (const auto& o : liveOrders()) {
        o->rebuild();
    }
    notify(StoreObserver::Change::Reset, kNoRow);
}

// Orders are held weakly: expired ones are pruned while the others are collected as strong
// references, keeping them alive while the caller loops.
std::vector<std::shared_ptr<OrderIndex>> RowStore::liveOrders() {
    std::vector<std::shared_ptr<OrderIndex>> live;
    std::erase_if(orders_, [&](const std::weak_ptr<OrderIndex>& w) {
        auto o = w.lock();
        if (!o) {
            return true;
        }
        live.push_back(std::move(o));
        return false;
    });
    return live;
}

// An index with exactly the same field list is shared; a new one lives only as long as some caller
// holds it.
std::shared_ptr<OrderIndex> RowStore::order(const std::vector<int>& fields) {
    for (const auto& o : liveOrders()) {
        if (o->fields() == fields) {
            return o;
        }
    }
    auto o = std::make_shared<OrderIndex>(*this, fields);
    orders_.push_back(o);
    return o;
}

void RowStore::attach(StoreObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void RowStore::detach(StoreObserver* observer) {
    std::erase(observers_, observer);
}

void RowStore::notify(StoreObserver::Change change, RowId row) {
    ++version_;
    // Each notice also bumps version_. A listener removed during the loop is skipped by the
    // membership check against the live list.
    const auto observers = observers_; // an observer may attach or detach while told
    for (StoreObserver* o : observers) {
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) {
            o->storeChanged(change, row);
        }
    }
}

// The listed bit keeps a row in changeList_ once, in order of first change. Every master row up
// the tree is listed as well, so changedRows() keeps it for its nested changes even when its own
// status is Unchanged.
void RowStore::list(RowId row) {
    if ((flags_[row] & kListed) == 0) {
        flags_[row] |= kListed;
        changeList_.push_back(row);
    }
    if (parent_ != nullptr) {
        parent_->noteDetailChange(parentRow_);
    }
}

void RowStore::noteDetailChange(RowId row) {
    list(row);
}

// Only indexes whose key differs erase the row while it still holds the old key and reinsert it
// after the copy. A row that is not live is in no order and is just copied.
void RowStore::writeRecord(RowId row, const std::byte* rec) {
    std::vector<std::shared_ptr<OrderIndex>> moved;
    if (isLive(row)) {
        for (auto& o : liveOrders()) {
            if (o->keyChanged(record(row), rec)) {
                o->erase(row);
                moved.push_back(std::move(o));
            }
        }
    }
    layout().copy(slot(row), rec);
    for (const auto& o : moved) {
        o->insert(row);
    }
}

RowId RowStore::insert(const std::byte* rec) {
    const RowId row = appendRow();
    layout().copy(slot(row), rec);
    setStatus(row, RowStatus::Inserted);
    for (std::size_t n = 0; n < onDemand_.size(); ++n) {
        if (onDemand_[n] != 0) {
            // A new row has no stored detail rows, so marking it read keeps fetchDetail from
            // querying for it.
            setDetailFetched(row, static_cast<int>(n)); // a new row has nothing stored yet
        }
    }
    list(row);
    for (const auto& o : liveOrders()) {
        o->insert(row);
    }
    notify(StoreObserver::Change::Inserted, row);
    return row;
}

void RowStore::update(RowId row, const std::byte* rec) {
    if (!isLive(row)) {
        throw Error(QStringLiteral("Het record bestaat niet meer."));
    }
    // The original is taken only on the first change from Unchanged; later updates keep it, and an
    // inserted row never gets one.
    if (status(row) == RowStatus::Unchanged) {
        originals_.insert_or_assign(row, RecordBuffer(layout(), record(row)));
        setStatus(row, RowStatus::Modified);
    }
    list(row);
    writeRecord(row, rec);
    notify(StoreObserver::Change::Updated, row);
}

void RowStore::remove(RowId row) {
    if (!isLive(row)) {
        return;
    }
    for (const auto& o : liveOrders()) {
        o->erase(row);
    }
    // An insert not yet sent simply disappears: it is not listed as a delete, and changedRows()
    // later drops its entry. Otherwise the row waits as Deleted, keeping any original from an
    // earlier update.
    if (status(row) == RowStatus::Inserted && !isInFlight(row)) {
        setStatus(row, RowStatus::Gone); // never reached the database: nothing to send
        dropDetails(row);
    } else {
        setStatus(row, RowStatus::Deleted);
        list(row);
    }
    notify(StoreObserver::Change::Removed, row);
}

void RowStore::dropDetails(RowId row) {
    for (auto& perNested : details_) {
        if (row < perNested.size() && perNested[row]) {
            perNested[row]->parent_ = nullptr;
            perNested[row].reset();
        }
    }
}

void RowStore::revertOwn(RowId row) {
    switch (status(row)) {
    case RowStatus::Modified: {
        // The original is moved out and erased before writeRecord, which moves the row in the
        // orders back to its old key.
        RecordBuffer kept = std::move(originals_.at(row));
        originals_.erase(row);
        writeRecord(row, kept.data());
        setStatus(row, RowStatus::Unchanged);
        notify(StoreObserver::Change::Updated, row);
        break;
    }
    case RowStatus::Inserted:
        for (const auto& o : liveOrders()) {
            o->erase(row);
        }
        if (isInFlight(row)) {
            setStatus(row, RowStatus::Deleted); // written already: it must be deleted again
        } else {
            setStatus(row, RowStatus::Gone);
            dropDetails(row);
        }
        notify(StoreObserver::Change::Removed, row);
        break;
    case RowStatus::Deleted: {
        // A row that was modified before its delete gets its original back; it is copied directly
        // because a deleted row is not in the orders, then it is reinserted.
        if (const auto it = originals_.find(row); it != originals_.end()) {
            layout().copy(slot(row), it->second.data());
            originals_.erase(it);
        }
        setStatus(row, RowStatus::Unchanged);
        for (const auto& o : liveOrders()) {
            o->insert(row);
        }
        notify(StoreObserver::Change::Inserted, row);
        break;
    }
    case RowStatus::Unchanged:
    case RowStatus::Gone:
        break;
    }
}

void RowStore::revert(RowId row) {
    revertOwn(row);
    // A vanished row's details were dropped; for any other row every nested store's changes are
    // taken back as well.
    if (status(row) == RowStatus::Gone) {
        return;
    }
    for (std::size_t n = 0; n < details_.size(); ++n) {
        if (auto d = detail(row, static_cast<int>(n))) {
            d->cancelUpdates();
        }
    }
}

void RowStore::cancelUpdates() {
    const auto rows = changeList_;
    for (RowId row : rows) {
        revert(row);
    }
    // Prunes rows left without a change and clears their listed bits; an in-flight row stays
    // listed.
    changedRows(); // keeps only an insert on its way, which has become a delete
}

// After a successful apply every listed row's state becomes its base: originals dropped, listed
// and in-flight bits cleared. The recursion reaches master rows listed only for their nested
// changes.
void RowStore::mergeChangeLog() {
    for (RowId row : changeList_) {
        switch (status(row)) {
        case RowStatus::Modified:
        case RowStatus::Inserted:
            setStatus(row, RowStatus::Unchanged);
            break;
        case RowStatus::Deleted:
            setStatus(row, RowStatus::Gone);
            dropDetails(row);
            break;
        case RowStatus::Unchanged:
        case RowStatus::Gone:
            break;
        }
        originals_.erase(row);
        flags_[row] &= static_cast<std::uint8_t>(~(kListed | kInFlight));
        if (status(row) == RowStatus::Unchanged) {
            for (std::size_t n = 0; n < details_.size(); ++n) {
                if (auto d = detail(row, static_cast<int>(n))) {
                    d->mergeChangeLog();
                }
            }
        }
    }
    changeList_.clear();
    ++version_;
}

bool RowStore::hasOwnChange(RowId row) const {
    const RowStatus s = status(row);
    return s == RowStatus::Modified || s == RowStatus::Inserted || s == RowStatus::Deleted;
}

int RowStore::detailChangeCount(RowId row) const {
    int n = 0;
    for (std::size_t k = 0; k < details_.size(); ++k) {
        if (const auto d = detail(row, static_cast<int>(k))) {
            n += d->changeCount();
        }
    }
    return n;
}

// A row's own change counts unless in flight; a deleted or gone row's nested changes are not
// counted. A modified master with two changed nested rows gives 3.
int RowStore::changeCount() const {
    int n = 0;
    for (RowId row : changeList_) {
        if (hasOwnChange(row) && !isInFlight(row)) {
            ++n;
        }
        const RowStatus s = status(row);
        if (s != RowStatus::Deleted && s != RowStatus::Gone) {
            n += detailChangeCount(row);
        }
    }
    return n;
}

std::vector<RowId> RowStore::pendingRows() const {
    std::vector<RowId> rows;
    for (RowId row : changeList_) {
        if (hasOwnChange(row) && !isInFlight(row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<RowId> RowStore::changedRows() {
    std::vector<RowId> kept;
    for (RowId row : changeList_) {
        const RowStatus s = status(row);
        const bool detailChanges =
            s != RowStatus::Deleted && s != RowStatus::Gone && detailChangeCount(row) > 0;
        // Rows left out lose their listed bit, so a later change lists them again at the end.
        if (hasOwnChange(row) || detailChanges || isInFlight(row)) {
            kept.push_back(row);
        } else {
            flags_[row] &= static_cast<std::uint8_t>(~kListed);
        }
    }
    changeList_ = kept;
    return kept;
}

void RowStore::settle(RowId row, UpdateKind kind, const std::byte* written,
                      const std::byte* refreshed) {
    flags_[row] &= static_cast<std::uint8_t>(~kInFlight);
    const RowStatus s = status(row);
    // A delete that committed makes the row Gone. A row still live was reverted while its DELETE
    // was in flight, so it must now be inserted again.
    if (kind == UpdateKind::Delete) {
        if (s == RowStatus::Deleted) {
            setStatus(row, RowStatus::Gone);
            originals_.erase(row);
            dropDetails(row);
            ++version_;
        } else if (s != RowStatus::Gone) {
            // Brought back after its delete was sent: the database no longer has it.
            originals_.erase(row);
            setStatus(row, RowStatus::Inserted);
            list(row);
        }
        return;
    }
    if (s == RowStatus::Gone) {
        return;
    }
    // The database's state is the refreshed record when one was read back, else what was written.
    const std::byte* saved = refreshed != nullptr ? refreshed : written;
    // The server's version is taken only if the row was not edited since it was sent; edits made
    // meanwhile win.
    if (refreshed != nullptr && s != RowStatus::Deleted &&
        layout().equalRecords(record(row), written)) {
        writeRecord(row, refreshed);
        notify(StoreObserver::Change::Updated, row);
    }
    // Example: sent with A=1, then set to A=2 while in flight: the record no longer equals the
    // saved one, so the saved record becomes the original, status Modified, and the next apply
    // sends A=2 against it.
    if (s != RowStatus::Deleted && layout().equalRecords(record(row), saved)) {
        originals_.erase(row);
        setStatus(row, RowStatus::Unchanged);
    } else {
        // Changed again since it was sent, or deleted meanwhile: what the database holds now
        // is the original of the next apply.
        originals_.insert_or_assign(row, RecordBuffer(layout(), saved));
        if (s != RowStatus::Deleted) {
            setStatus(row, RowStatus::Modified);
        }
        list(row);
    }
    ++version_;
}

// On rollback the status stays as it was, so the change is pending again. An insert reverted while
// in flight was turned into Deleted by revertOwn; since the row never reached the database, it
// becomes Gone.
void RowStore::unsettle(RowId row, UpdateKind kind) {
    flags_[row] &= static_cast<std::uint8_t>(~kInFlight);
    if (kind == UpdateKind::Insert && status(row) == RowStatus::Deleted) {
        // Its insert was rolled back: the row never reached the database.
        setStatus(row, RowStatus::Gone);
        dropDetails(row);
    }
    ++version_;
}

void RowStore::takeServerRow(RowId row, const std::byte* serverRecord) {
    // Any local change to the row is discarded. A live row moves in the orders through
    // writeRecord; a deleted or gone row is in none, so it is copied and then inserted.
    const bool wasLive = isLive(row);
    originals_.erase(row);
    if (wasLive) {
        writeRecord(row, serverRecord);
        setStatus(row, RowStatus::Unchanged);
        notify(StoreObserver::Change::Updated, row);
    } else {
        layout().copy(slot(row), serverRecord);
        setStatus(row, RowStatus::Unchanged);
        for (const auto& o : liveOrders()) {
            o->insert(row);
        }
        notify(StoreObserver::Change::Inserted, row);
    }
}

// Orders hold only live rows, and observers never saw a row that was not live, so both steps are
// skipped for it.
void RowStore::dropRow(RowId row) {
    const bool wasLive = isLive(row);
    if (wasLive) {
        for (const auto& o : liveOrders()) {
            o->erase(row);
        }
    }
    originals_.erase(row);
    setStatus(row, RowStatus::Gone);
    dropDetails(row);
    if (wasLive) {
        notify(StoreObserver::Change::Removed, row);
    }
}

void RowStore::rewriteField(RowId row, int field, const Value& value) {
    // Works on a copy so writeRecord can compare the old and new keys. Setting the same value in
    // the original keeps the renumbered key from looking like a change.
    RecordBuffer changed(layout(), record(row));
    layout().setValue(changed.data(), field, value);
    writeRecord(row, changed.data());
    if (const auto it = originals_.find(row); it != originals_.end()) {
        layout().setValue(it->second.data(), field, value);
    }
    notify(StoreObserver::Change::Updated, row);
}

std::shared_ptr<RowStore> RowStore::detail(RowId row, int nested) const {
    const auto& perNested = details_[static_cast<std::size_t>(nested)];
    return row < perNested.size() ? perNested[row] : nullptr;
}

// Growing to count_ covers every existing row at once; the row must be below count_. The new store
// points back to this store and row.
std::shared_ptr<RowStore> RowStore::ensureDetail(RowId row, int nested) {
    auto& perNested = details_[static_cast<std::size_t>(nested)];
    if (perNested.size() <= row) {
        perNested.resize(count_);
    }
    auto& d = perNested[row];
    if (!d) {
        auto table = def_->nested[static_cast<std::size_t>(nested)].table;
        d = std::make_shared<RowStore>(std::move(table), this, row);
    }
    return d;
}

void RowStore::dropDetail(RowId row, int nested) {
    auto& perNested = details_[static_cast<std::size_t>(nested)];
    if (row < perNested.size() && perNested[row]) {
        perNested[row]->parent_ = nullptr;
        perNested[row].reset();
    }
}

void RowStore::readDetailsOnDemand(int nested) {
    onDemand_[static_cast<std::size_t>(nested)] = 1;
}

bool RowStore::detailsOnDemand(int nested) const {
    return onDemand_[static_cast<std::size_t>(nested)] != 0;
}

// Tables not read on demand always count as read.
bool RowStore::detailFetched(RowId row, int nested) const {
    if (!detailsOnDemand(nested)) {
        return true;
    }
    const auto& f = fetched_[static_cast<std::size_t>(nested)];
    return row < f.size() && f[row];
}

void RowStore::setDetailFetched(RowId row, int nested) {
    auto& f = fetched_[static_cast<std::size_t>(nested)];
    if (f.size() <= row) {
        // Grows to cover every existing row, and this row too.
        f.resize(std::max<std::size_t>(count_, row + 1));
    }
    f[row] = true;
}

std::shared_ptr<RowStore> RowStore::fetchDetail(RowId row, int nested) {
    if (!detailFetched(row, nested)) {
        // The loader reads a block of master rows; detail() can still return null when no store
        // was made for the row.
        fetchDetailsOnDemand(*this, row, nested);
    }
    return detail(row, nested);
}

} // namespace data

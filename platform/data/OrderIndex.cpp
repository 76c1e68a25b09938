#include "OrderIndex.h"

#include "Collation.h"
#include "RowStore.h"

#include <algorithm>
#include <string>

namespace data {
namespace {

constexpr std::size_t kBlockTarget = 1024;
constexpr std::size_t kBlockMax = 2 * kBlockTarget;

// A block of a large order, with room for every row it takes before it splits: inserting
// then never moves a block to a larger allocation, which in an order of millions of rows is
// one fresh allocation (and its first touch of new pages) for almost every insert.
std::vector<RowId> roomyBlock() {
    std::vector<RowId> block;
    block.reserve(kBlockMax + 1);
    return block;
}

} // namespace

OrderIndex::OrderIndex(const RowStore& store, std::vector<int> fields)
    : store_(store)
    , fields_(std::move(fields)) {
    for (int f : fields_) {
        comparators_.push_back(store_.layout().comparator(f));
    }
    rebuild();
}

int OrderIndex::compareRows(RowId a, RowId b) const {
    const std::byte* ra = store_.record(a);
    const std::byte* rb = store_.record(b);
    for (const RecordLayout::Comparator& compare : comparators_) {
        if (const int c = compare(ra, rb)) {
            return c;
        }
    }
    return a < b ? -1 : (b < a ? 1 : 0);
}

int OrderIndex::compareKey(RowId row, const std::byte* probe, int count) const {
    const std::byte* r = store_.record(row);
    for (int i = 0; i < count; ++i) {
        if (const int c = comparators_[static_cast<std::size_t>(i)](r, probe)) {
            return c;
        }
    }
    return 0;
}

bool OrderIndex::keyChanged(const std::byte* before, const std::byte* after) const {
    const RecordLayout& layout = store_.layout();
    return std::any_of(fields_.begin(), fields_.end(),
                       [&](int f) { return !layout.equal(before, after, f); });
}

void OrderIndex::ensureSums() const {
    if (sumsValid_) {
        return;
    }
    const std::size_t n = blocks_.size();
    sums_.assign(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        sums_[i] += blocks_[i - 1].size();
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n) {
            sums_[parent] += sums_[i];
        }
    }
    sumsValid_ = true;
}

void OrderIndex::addToSums(std::size_t block, std::ptrdiff_t delta) {
    if (!sumsValid_) {
        return; // made whole at the next lookup
    }
    for (std::size_t i = block + 1; i < sums_.size(); i += i & (~i + 1)) {
        sums_[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(sums_[i]) + delta);
    }
}

std::size_t OrderIndex::start(std::size_t block) const {
    if (block >= blocks_.size()) {
        return size_;
    }
    ensureSums();
    std::size_t s = 0;
    for (std::size_t i = block; i > 0; i -= i & (~i + 1)) {
        s += sums_[i];
    }
    return s;
}

// The block holding `position` (< size()): the last block whose start is at or before it.
std::size_t OrderIndex::blockOf(std::size_t position) const {
    ensureSums();
    const std::size_t n = blocks_.size();
    std::size_t step = 1;
    while (step * 2 <= n) {
        step *= 2;
    }
    // Descends the tree for the longest run of whole blocks whose sizes add up to at most
    // `position`; the block after that run holds it.
    std::size_t block = 0;
    std::size_t remaining = position;
    for (; step > 0; step /= 2) {
        const std::size_t next = block + step;
        if (next <= n && sums_[next] <= remaining) {
            block = next;
            remaining -= sums_[next];
        }
    }
    // Empty blocks (only the one block of an empty order) are skipped by the sums alone.
    return std::min(block, n == 0 ? 0 : n - 1);
}

RowId OrderIndex::at(std::size_t position) const {
    const std::size_t block = blockOf(position);
    return blocks_[block][position - start(block)];
}

// The first position whose row is not `before` the target; `before` holds for a leading run
// of the order.
template <typename Before> std::size_t OrderIndex::partitionPoint(Before before) const {
    if (size_ == 0) {
        return 0;
    }
    std::size_t lo = 0;
    std::size_t hi = blocks_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (before(blocks_[mid].back())) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == blocks_.size()) {
        return size_;
    }
    const auto& b = blocks_[lo];
    const auto it = std::partition_point(b.begin(), b.end(), before);
    return start(lo) + static_cast<std::size_t>(it - b.begin());
}

std::size_t OrderIndex::lowerBound(RowId row) const {
    return partitionPoint([&](RowId r) { return compareRows(r, row) < 0; });
}

std::size_t OrderIndex::find(RowId row) const {
    const std::size_t pos = lowerBound(row);
    return pos < size_ && at(pos) == row ? pos : npos;
}

std::size_t OrderIndex::lowerBoundKey(const std::byte* probe, int count) const {
    return partitionPoint([&](RowId r) { return compareKey(r, probe, count) < 0; });
}

std::size_t OrderIndex::upperBoundKey(const std::byte* probe, int count) const {
    return partitionPoint([&](RowId r) { return compareKey(r, probe, count) <= 0; });
}

void OrderIndex::insert(RowId row) {
    if (blocks_.empty()) {
        blocks_.emplace_back();
        sumsValid_ = false;
    }
    // The block to take the row: the first whose last row sorts after it, else the last one.
    std::size_t lo = 0;
    std::size_t hi = blocks_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (!blocks_[mid].empty() && compareRows(blocks_[mid].back(), row) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    const std::size_t block = std::min(lo, blocks_.size() - 1);
    auto& b = blocks_[block];
    const auto it =
        std::partition_point(b.begin(), b.end(), [&](RowId r) { return compareRows(r, row) < 0; });
    b.insert(it, row);
    ++size_;
    addToSums(block, 1);
    splitIfFull(block);
}

void OrderIndex::splitIfFull(std::size_t block) {
    if (blocks_[block].size() <= kBlockMax) {
        return;
    }
    auto& b = blocks_[block];
    std::vector<RowId> tail = roomyBlock();
    tail.assign(b.begin() + static_cast<std::ptrdiff_t>(kBlockTarget), b.end());
    b.resize(kBlockTarget);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
    sumsValid_ = false; // one split in about a thousand inserts
}

void OrderIndex::erase(RowId row) {
    const std::size_t pos = find(row);
    if (pos == npos) {
        return;
    }
    const std::size_t block = blockOf(pos);
    auto& b = blocks_[block];
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(pos - start(block)));
    --size_;
    if (b.empty() && blocks_.size() > 1) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
        sumsValid_ = false; // one removal in about a thousand erases
    } else {
        addToSums(block, -1);
    }
}

namespace {

// Sorts by insertion while that stays cheap: rows that arrive in order, or nearly (a few rows
// of one key out of place, as a table read by another index delivers them), cost one pass.
// False, with the rows partly sorted, once `budget` moves are spent.
template <typename T, typename Less>
bool insertionSortWithin(std::vector<T>& items, Less less, std::size_t budget) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (!less(items[i], items[i - 1])) {
            continue;
        }
        T item = items[i];
        std::size_t j = i;
        do {
            items[j] = items[j - 1];
            --j;
            if (budget-- == 0) {
                items[j] = item;
                return false;
            }
        } while (j > 0 && less(item, items[j - 1]));
        items[j] = item;
    }
    return true;
}

// A key per row whose plain order (UTF-16 code units) is the order of the text fields under
// the collation: for each field a null as 0, a value as 1 followed by its base letters, its
// case-folded letters and its own letters, each ended by 0. False when a text holds a 0 code
// unit, which the encoding cannot tell from an end.
bool textSortKey(const RecordLayout& layout, const std::byte* record,
                 const std::vector<int>& fields, std::u16string& key) {
    key.clear();
    for (int f : fields) {
        if (layout.isNull(record, f)) {
            key.push_back(u'\0');
            continue;
        }
        const QString& text = layout.text(record, f);
        key.push_back(u'\1');
        for (const QChar c : text) {
            if (c.unicode() == 0) {
                return false;
            }
            key.push_back(collation::baseLetter(c.unicode()));
        }
        key.push_back(u'\0');
        for (const QChar c : text) {
            key.push_back(collation::foldCase(c.unicode()));
        }
        key.push_back(u'\0');
        for (const QChar c : text) {
            key.push_back(c.unicode());
        }
        key.push_back(u'\0');
    }
    return true;
}

} // namespace

void OrderIndex::rebuild() {
    // The rows with their records at hand, so that sorting looks up no record.
    struct Entry {
        const std::byte* record;
        RowId row;
    };
    std::vector<Entry> entries;
    entries.reserve(store_.size());
    for (RowId r = 0; r < store_.size(); ++r) {
        if (store_.isLive(r)) {
            entries.push_back({store_.record(r), r});
        }
    }
    const RecordLayout& layout = store_.layout();
    const bool allText =
        !fields_.empty() && std::all_of(fields_.begin(), fields_.end(), [&](int f) {
            return layout.type(f) == FieldType::String || layout.type(f) == FieldType::Memo;
        });
    if (!comparators_.empty()) {
        const auto less = [this](const Entry& a, const Entry& b) {
            for (const RecordLayout::Comparator& compare : comparators_) {
                if (const int c = compare(a.record, b.record)) {
                    return c < 0;
                }
            }
            return a.row < b.row;
        };
        // Text compares letter by letter through the collation up to three times over; keys
        // made once per row compare as plain code units.
        std::vector<std::u16string> keys;
        bool keysHold = allText;
        if (keysHold) {
            keys.resize(entries.size());
            for (std::size_t i = 0; i < entries.size() && keysHold; ++i) {
                keysHold = textSortKey(layout, entries[i].record, fields_, keys[i]);
            }
        }
        if (keysHold) {
            struct Keyed {
                const std::u16string* key;
                RowId row;
            };
            std::vector<Keyed> keyed(entries.size());
            for (std::size_t i = 0; i < entries.size(); ++i) {
                keyed[i] = {&keys[i], entries[i].row};
            }
            const auto keyLess = [](const Keyed& a, const Keyed& b) {
                if (const int c = a.key->compare(*b.key)) {
                    return c < 0;
                }
                return a.row < b.row;
            };
            if (!insertionSortWithin(keyed, keyLess, 4 * keyed.size() + 64)) {
                std::sort(keyed.begin(), keyed.end(), keyLess);
            }
            for (std::size_t i = 0; i < keyed.size(); ++i) {
                entries[i] = {store_.record(keyed[i].row), keyed[i].row};
            }
        } else if (!insertionSortWithin(entries, less, 4 * entries.size() + 64)) {
            std::sort(entries.begin(), entries.end(), less);
        }
    }
    blocks_.clear();
    // A small order keeps to its size; one of more than a block gets room to grow.
    const bool large = entries.size() > kBlockTarget;
    for (std::size_t i = 0; i < entries.size(); i += kBlockTarget) {
        const std::size_t end = std::min(entries.size(), i + kBlockTarget);
        std::vector<RowId>& block =
            blocks_.emplace_back(large ? roomyBlock() : std::vector<RowId>());
        block.reserve(end - i);
        for (std::size_t k = i; k < end; ++k) {
            block.push_back(entries[k].row);
        }
    }
    size_ = entries.size();
    sumsValid_ = false;
}

} // namespace data

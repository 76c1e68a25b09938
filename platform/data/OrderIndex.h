#pragma once

#include "RecordLayout.h"
#include "Types.h"

#include <cstddef>
#include <vector>

namespace data {

class RowStore;

// The rows of a store in the order of some of its fields (an index), with the row number as
// the last key so that every row has one place. Shared by all data sets on the store that use
// the same fields; the store keeps it up to date.
//
// The row numbers lie in blocks of at most a few thousand, so inserting or removing one row
// moves little memory, and searching is a binary search over the blocks and then within one.
// The blocks' sizes are summed in a Fenwick tree, so the position of a block's first row and
// the block of a position cost O(log blocks), however many rows come and go.
class OrderIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    OrderIndex(const RowStore& store, std::vector<int> fields);

    const std::vector<int>& fields() const { return fields_; }
    std::size_t size() const { return size_; }
    RowId at(std::size_t position) const;

    // The row's position, or npos when it is not in the order (deleted).
    std::size_t find(RowId row) const;
    // The first position whose row sorts at or after `row` (which need not be in the order).
    std::size_t lowerBound(RowId row) const;
    // The first position whose first `count` key fields are not below (upperBound: are above)
    // those of the probe record.
    std::size_t lowerBoundKey(const std::byte* probe, int count) const;
    std::size_t upperBoundKey(const std::byte* probe, int count) const;

    // Key comparison of two rows of the store, the row number deciding last.
    int compareRows(RowId a, RowId b) const;
    int compareKey(RowId row, const std::byte* probe, int count) const;
    bool keyChanged(const std::byte* before, const std::byte* after) const;

    void insert(RowId row); // at its place by its current record
    void erase(RowId row);  // found by its current record
    void rebuild();         // from the live rows of the store

    template <typename F> void forEach(std::size_t from, std::size_t to, F&& f) const {
        std::size_t block = blockOf(from);
        std::size_t offset = from - start(block);
        for (std::size_t pos = from; pos < to; ++pos) {
            while (offset >= blocks_[block].size()) {
                ++block;
                offset = 0;
            }
            f(blocks_[block][offset++]);
        }
    }

private:
    template <typename Before> std::size_t partitionPoint(Before before) const;
    std::size_t blockOf(std::size_t position) const;
    std::size_t start(std::size_t block) const;
    void splitIfFull(std::size_t block);
    // The tree over the block sizes: made again after blocks were added or removed, adjusted
    // in place when one block grows or shrinks.
    void ensureSums() const;
    void addToSums(std::size_t block, std::ptrdiff_t delta);

    const RowStore& store_; // owns this order
    std::vector<int> fields_;
    std::vector<RecordLayout::Comparator> comparators_; // one per field of fields_
    std::vector<std::vector<RowId>> blocks_;
    mutable std::vector<std::size_t> sums_; // Fenwick tree of block sizes, 1-based
    mutable bool sumsValid_ = false;
    std::size_t size_ = 0;
};

} // namespace data

#pragma once

#include "fb/Value.h"

#include <cstdint>

namespace data {

// Values travel in and out of data sets as the Firebird layer's typed value: null, numbers,
// text, and dates, times and time stamps as day serials.
using Value = fb::Value;

enum class FieldType : std::uint8_t {
    Integer,   // 32-bit
    SmallInt,  // 16-bit
    Float,     // double precision
    String,    // text of at most `size` characters
    Date,      // whole day
    Time,      // time of day, kept to 1/10000 s as the server does
    Timestamp, // day and time of day
    Memo,      // text BLOB
};

enum class FieldKind : std::uint8_t {
    Data,   // a column of the rows
    Lookup, // looked up in another data set by key, never stored
    Nested, // the rows of a detail table that belong to the row
};

enum class DataSetState : std::uint8_t { Inactive, Browse, Edit, Insert };

enum class UpdateKind : std::uint8_t { Insert, Modify, Delete };

// What a reconcile handler decides for a change the database refused.
enum class ReconcileAction : std::uint8_t {
    Skip,    // keep the change in the cache; it is sent again with the next apply
    Cancel,  // drop the cached change; the row shows what was last fetched or applied
    Refresh, // take the row as the database has it now (gone when it no longer exists)
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // a text key matches the beginning of the field
};

struct FilterOptions {
    bool caseInsensitive = false;
};

using RowId = std::uint32_t;
inline constexpr RowId kNoRow = 0xFFFFFFFFu;

// A position in a data set that stays valid while the row exists, also across clones of the
// same data. A refresh or reopen invalidates it.
struct Bookmark {
    std::uint64_t store = 0; // serial number of the rows it belongs to
    RowId row = kNoRow;
    bool isNull() const { return row == kNoRow; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

} // namespace data

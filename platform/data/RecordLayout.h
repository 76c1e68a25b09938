#pragma once

#include "FieldDef.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace data {

// How the stored fields of one row lie in a block of bytes: every field in a slot of its own
// type (4 bytes for integers, dates and times, 8 for floats and time stamps, a QString for
// text), followed by one null bit per field. A row of the day table takes 28 bytes.
//
// Dates are the whole day serial, times the server's 1/10000 s of the day, so what was read
// goes back to the database unchanged (the original values of an update must match exactly).
class RecordLayout {
public:
    RecordLayout() = default;
    explicit RecordLayout(const std::vector<FieldDef>& fields);

    std::size_t recordSize() const { return size_; }
    int fieldCount() const { return static_cast<int>(slots_.size()); }
    FieldType type(int field) const { return slots_[field].type; }
    // True when the layout holds no text: records are then plain bytes.
    bool isTrivial() const { return textFields_.empty(); }

    void construct(std::byte* record) const; // every field null
    void destroy(std::byte* record) const noexcept;
    void copy(std::byte* to, const std::byte* from) const; // both constructed

    bool isNull(const std::byte* record, int field) const {
        const std::uint32_t bit = static_cast<std::uint32_t>(field);
        return (std::to_integer<unsigned>(record[nullOffset_ + bit / 8]) >> (bit % 8)) & 1u;
    }
    void setNull(std::byte* record, int field) const;
    void copyField(std::byte* to, const std::byte* from, int field) const;

    Value value(const std::byte* record, int field) const;
    // Converts the value to the field's type; throws data::Error when it does not fit.
    void setValue(std::byte* record, int field, const Value& value) const;

    // Reading rows: a value already in the field's own form, no conversion. Integer and Date
    // take a 32-bit integer (the day serial), SmallInt a 16-bit one, Float a double, Time the
    // server's 1/10000 s, Timestamp both; String and Memo text (checked against the size).
    void putInt32(std::byte* record, int field, std::int32_t v) const { put(record, field, v); }
    void putInt16(std::byte* record, int field, std::int16_t v) const { put(record, field, v); }
    void putDouble(std::byte* record, int field, double v) const { put(record, field, v); }
    void putTime(std::byte* record, int field, std::uint32_t v) const { put(record, field, v); }
    void putTimestamp(std::byte* record, int field, std::int32_t day, std::uint32_t time) const;
    void putText(std::byte* record, int field, QString&& text) const;

    // Numeric view of integers, floats, dates, times and time stamps (dates as day serials);
    // 0 for null and for text.
    double number(const std::byte* record, int field) const;
    // The text of a String or Memo field (empty for null).
    const QString& text(const std::byte* record, int field) const;

    // Order of two values of one field: null first, numbers and dates by value, text by the
    // pinned collation.
    int compare(const std::byte* a, const std::byte* b, int field) const;

    // The same order for one field, chosen once: for indexes that compare the same fields
    // again and again.
    class Comparator {
    public:
        int operator()(const std::byte* a, const std::byte* b) const {
            const bool na = (a[nullByte_] & nullMask_) != std::byte{0};
            const bool nb = (b[nullByte_] & nullMask_) != std::byte{0};
            if (na || nb) {
                return na == nb ? 0 : (na ? -1 : 1);
            }
            return compare_(a + offset_, b + offset_);
        }

    private:
        friend class RecordLayout;
        int (*compare_)(const std::byte*, const std::byte*) = nullptr;
        std::uint32_t offset_ = 0;
        std::uint32_t nullByte_ = 0;
        std::byte nullMask_{0};
    };
    Comparator comparator(int field) const;
    bool equal(const std::byte* a, const std::byte* b, int field) const;
    bool equalRecords(const std::byte* a, const std::byte* b) const;

private:
    struct Slot {
        FieldType type;
        std::uint32_t offset;
        int maxChars;
        QString name;
    };
    void markNotNull(std::byte* record, int field) const;
    template <typename T> void put(std::byte* record, int field, T v) const {
        std::memcpy(at(record, field), &v, sizeof v);
        markNotNull(record, field);
    }
    std::byte* at(std::byte* record, int field) const { return record + slots_[field].offset; }
    const std::byte* at(const std::byte* record, int field) const {
        return record + slots_[field].offset;
    }

    std::vector<Slot> slots_;
    std::vector<int> textFields_;
    std::uint32_t nullOffset_ = 0;
    std::size_t size_ = 0;
    std::vector<std::byte> nullRecord_; // the bytes of a record with every field null
};

// One record that owns its bytes: an edit buffer, a kept original, a probe for searching.
class RecordBuffer {
public:
    RecordBuffer() = default;
    explicit RecordBuffer(const RecordLayout& layout);
    RecordBuffer(const RecordLayout& layout, const std::byte* from);
    ~RecordBuffer();
    RecordBuffer(RecordBuffer&& other) noexcept;
    RecordBuffer& operator=(RecordBuffer&& other) noexcept;
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;

    bool isEmpty() const { return bytes_ == nullptr; }
    std::byte* data() { return bytes_.get(); }
    const std::byte* data() const { return bytes_.get(); }

private:
    void release() noexcept;

    const RecordLayout* layout_ = nullptr; // owned by the table definition
    std::unique_ptr<std::byte[]> bytes_;
};

} // namespace data

/*
 * Lays out one row's stored fields in a block of bytes, one slot per field packed by alignment and
 * then a null bitmap, and reads, writes, copies and compares those records. Text slots hold
 * QStrings built in place, so a record must go through construct before use and destroy before its
 * memory is freed; RecordBuffer pairs the two for one owned record. setValue converts loosely
 * typed Values and throws data::Error when they do not fit, while the put functions store values
 * already in the slot's own form. compare, Comparator and equal all treat the null bit before
 * looking at the slot.
 */
#include "RecordLayout.h"

#include "Collation.h"
#include "Error.h"
#include "ValueText.h"
#include "fb/DateTimeSerial.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace data {
namespace {

// The slot of a Timestamp field: the day and the time of day, eight bytes aligned like its 32-bit
// members, so it is placed in the 4-byte pass.
struct Timestamp {
    std::int32_t day;
    std::uint32_t time;
};

struct SlotShape {
    std::size_t size;
    std::size_t align;
};

// Size and alignment of each field type's slot; the constructor's passes place a slot by this
// alignment.
SlotShape shapeOf(FieldType type) {
    switch (type) {
    case FieldType::SmallInt:
        return {2, 2};
    case FieldType::Integer:
    case FieldType::Date:
    case FieldType::Time:
        return {4, 4};
    case FieldType::Timestamp:
        return {sizeof(Timestamp), alignof(Timestamp)};
    case FieldType::Float:
        return {sizeof(double), alignof(double)};
    case FieldType::String:
    case FieldType::Memo:
        return {sizeof(QString), alignof(QString)};
    }
    return {0, 1};
}

// Slots are read and written through memcpy, never through a typed pointer into the byte block.
template <typename T> T load(const std::byte* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void store(std::byte* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

bool isText(FieldType type) {
    return type == FieldType::String || type == FieldType::Memo;
}

// One shared empty string, so text() can return a reference for null and non-text fields.
const QString& emptyText() {
    static const QString empty;
    return empty;
}

// Three-way result from operator< alone: -1, 0 or 1.
template <typename T> int order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

RecordLayout::RecordLayout(const std::vector<FieldDef>& fields) {
    slots_.reserve(fields.size());
    for (const FieldDef& f : fields) {
        // Offsets start at 0 and are set below; the field's size becomes the slot's character
        // limit.
        slots_.push_back({f.type, 0, f.size, f.name});
    }
    // Widest alignment first, so the slots pack without gaps.
    std::size_t offset = 0;
    std::size_t maxAlign = 1;
    // One pass per alignment, widest first, each taking the slots of that alignment in field
    // order. Example: SmallInt, Integer, Float gives the Float at 0, the Integer at 8 and the
    // SmallInt at 12; the bitmap then sits at 14 and takes 1 byte, and the 15 bytes round up to 16
    // for the 8-byte alignment.
    for (std::size_t align : {std::size_t{8}, std::size_t{4}, std::size_t{2}}) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (shapeOf(s.type).align != align) {
                continue;
            }
            // A type's size is always a multiple of its alignment, so after the wider passes this
            // rounding adds no padding.
            offset = (offset + align - 1) / align * align;
            s.offset = static_cast<std::uint32_t>(offset);
            offset += shapeOf(s.type).size;
            maxAlign = std::max(maxAlign, align);
            // The text fields are listed in slot order, not field order; construct and destroy
            // visit them in this order.
            if (isText(s.type)) {
                textFields_.push_back(static_cast<int>(i));
            }
        }
    }
    nullOffset_ = static_cast<std::uint32_t>(offset);
    // The bitmap takes one bit per field, rounded up to whole bytes: 9 fields take 2 bytes.
    offset += (slots_.size() + 7) / 8;
    // Rounding to the widest alignment keeps records laid end to end aligned; a layout without
    // fields still takes 1 byte.
    size_ = std::max<std::size_t>(1, (offset + maxAlign - 1) / maxAlign * maxAlign);
    // Every field null; the text slots get their strings when a record is made.
    nullRecord_.assign(size_, std::byte{0});
    // Setting every null bit makes the template all-null; its text slots stay zero bytes until
    // construct builds their strings.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        nullRecord_[nullOffset_ + i / 8] |= std::byte{static_cast<unsigned char>(1u << (i % 8))};
    }
}

// The record must be raw memory of recordSize bytes. The template is copied first and the strings
// are built over their zero bytes after.
void RecordLayout::construct(std::byte* record) const {
    std::memcpy(record, nullRecord_.data(), size_);
    for (int f : textFields_) {
        new (at(record, f)) QString();
    }
}

// Only the text slots have destructors to run; every other slot is plain bytes.
void RecordLayout::destroy(std::byte* record) const noexcept {
    for (int f : textFields_) {
        std::launder(reinterpret_cast<QString*>(at(record, f)))->~QString();
    }
}

// Without text a record is plain bytes and one memcpy copies it. Otherwise each field is copied by
// QString assignment or memcpy, and then the bitmap is copied whole, including the unused bits of
// its last byte.
void RecordLayout::copy(std::byte* to, const std::byte* from) const {
    if (textFields_.empty()) {
        std::memcpy(to, from, size_);
        return;
    }
    for (int f = 0; f < fieldCount(); ++f) {
        copyField(to, from, f);
    }
    std::memcpy(to + nullOffset_, from + nullOffset_, (slots_.size() + 7) / 8);
}

// Field f's bit is bit f % 8 of bitmap byte f / 8. Example: field 10 clears mask 0x04 in byte
// nullOffset_ + 1.
void RecordLayout::markNotNull(std::byte* record, int field) const {
    const auto bit = static_cast<std::uint32_t>(field);
    record[nullOffset_ + bit / 8] &= ~std::byte{static_cast<unsigned char>(1u << (bit % 8))};
}

// A text slot is also cleared, so a null text field always holds an empty string. Other slots keep
// their bytes, and isNull hides them.
void RecordLayout::setNull(std::byte* record, int field) const {
    const auto bit = static_cast<std::uint32_t>(field);
    record[nullOffset_ + bit / 8] |= std::byte{static_cast<unsigned char>(1u << (bit % 8))};
    if (isText(slots_[field].type)) {
        std::launder(reinterpret_cast<QString*>(at(record, field)))->clear();
    }
}

// Copies the value and this field's null bit only; the destination's other fields and bits are
// left as they were.
void RecordLayout::copyField(std::byte* to, const std::byte* from, int field) const {
    if (isText(slots_[field].type)) {
        *std::launder(reinterpret_cast<QString*>(at(to, field))) =
            *std::launder(reinterpret_cast<const QString*>(at(from, field)));
    } else {
        std::memcpy(at(to, field), at(from, field), shapeOf(slots_[field].type).size);
    }
    const auto bit = static_cast<std::uint32_t>(field);
    const std::byte mask{static_cast<unsigned char>(1u << (bit % 8))};
    std::byte& flags = to[nullOffset_ + bit / 8];
    // Keeps the destination's other bits and takes only this field's bit from the source.
    flags = (flags & ~mask) | (from[nullOffset_ + bit / 8] & mask);
}

// The reference stays valid only while the field's slot is not written again.
const QString& RecordLayout::text(const std::byte* record, int field) const {
    if (!isText(slots_[field].type) || isNull(record, field)) {
        return emptyText();
    }
    return *std::launder(reinterpret_cast<const QString*>(at(record, field)));
}

// Dates give the raw day serial, times the serial from the server's units, and time stamps the day
// and time joined by fb::makeSerial.
double RecordLayout::number(const std::byte* record, int field) const {
    if (isNull(record, field)) {
        return 0.0;
    }
    const std::byte* p = at(record, field);
    switch (slots_[field].type) {
    case FieldType::Integer:
    case FieldType::Date:
        return load<std::int32_t>(p);
    case FieldType::SmallInt:
        return load<std::int16_t>(p);
    case FieldType::Float:
        return load<double>(p);
    case FieldType::Time:
        return fb::iscTimeToSerial(load<std::uint32_t>(p));
    case FieldType::Timestamp: {
        const auto ts = load<Timestamp>(p);
        return fb::makeSerial(ts.day, fb::iscTimeToSerial(ts.time));
    }
    case FieldType::String:
    case FieldType::Memo:
        return 0.0;
    }
    return 0.0;
}

// Time and Timestamp values are built from number(), so they carry the same serial form.
Value RecordLayout::value(const std::byte* record, int field) const {
    if (isNull(record, field)) {
        return {};
    }
    const std::byte* p = at(record, field);
    switch (slots_[field].type) {
    case FieldType::Integer:
        return Value(static_cast<int>(load<std::int32_t>(p)));
    case FieldType::SmallInt:
        return Value(static_cast<int>(load<std::int16_t>(p)));
    case FieldType::Float:
        return Value(load<double>(p));
    case FieldType::Date:
        return Value::date(load<std::int32_t>(p));
    case FieldType::Time:
        return Value::time(number(record, field));
    case FieldType::Timestamp:
        return Value::timestamp(number(record, field));
    case FieldType::String:
        return Value(text(record, field));
    case FieldType::Memo:
        return Value::textBlob(text(record, field));
    }
    return {};
}

// Every throw comes before the slot is written, so a value that does not fit leaves the field's
// value and null bit unchanged. markNotNull runs only after a successful store.
void RecordLayout::setValue(std::byte* record, int field, const Value& value) const {
    const Slot& s = slots_[field];
    const auto notANumber = [&] {
        return Error(QStringLiteral("'%1' is geen geldig getal voor veld %2.")
                         .arg(value.toString(), s.name));
    };
    // Blank text clears a non-text field. A text field keeps blank text as a value, spaces
    // included.
    if (value.isNull() ||
        (value.isText() && !isText(s.type) && value.toString().trimmed().isEmpty())) {
        setNull(record, field); // empty text clears a number or a date, as typing nothing does
        return;
    }
    // Binary data is refused for every field type, text fields included.
    if (value.type() == fb::ValueType::Bytes) {
        throw Error(QStringLiteral("Binaire gegevens passen niet in veld %1.").arg(s.name));
    }
    std::byte* p = at(record, field);
    switch (s.type) {
    case FieldType::Integer:
    case FieldType::SmallInt: {
        double v = 0;
        // Text is parsed as an integer, a double is rounded (2.5 gives 2, 3.5 gives 4), a
        // date-time keeps its day serial, and anything else goes through toInt64.
        if (value.isText()) {
            const auto parsed = text::parseInteger(value.toString());
            if (!parsed) {
                throw notANumber();
            }
            v = static_cast<double>(*parsed);
        } else if (value.type() == fb::ValueType::Double) {
            v = std::nearbyint(value.toDouble()); // Round, halves to even
        } else if (value.isDateTime()) {
            v = fb::serialDay(value.toDouble());
        } else {
            v = static_cast<double>(value.toInt64());
        }
        const bool small = s.type == FieldType::SmallInt;
        const double lo = small ? std::numeric_limits<std::int16_t>::min()
                                : std::numeric_limits<std::int32_t>::min();
        const double hi = small ? std::numeric_limits<std::int16_t>::max()
                                : std::numeric_limits<std::int32_t>::max();
        // The test is written negated so that a NaN, which fails both comparisons, also throws.
        // Example: 40000 exceeds 32767 and is refused for a SmallInt field.
        if (!(v >= lo && v <= hi)) {
            throw Error(
                QStringLiteral("De waarde %1 past niet in veld %2.").arg(value.toString(), s.name));
        }
        if (small) {
            store(p, static_cast<std::int16_t>(v));
        } else {
            store(p, static_cast<std::int32_t>(v));
        }
        break;
    }
    case FieldType::Float: {
        double v = 0;
        if (value.isText()) {
            const auto parsed = text::parseFloat(value.toString());
            if (!parsed) {
                throw notANumber();
            }
            v = *parsed;
        } else {
            v = value.toDouble();
        }
        // Infinity and NaN are refused whether they were parsed from text or came as a number.
        if (!std::isfinite(v)) {
            throw notANumber();
        }
        store(p, v);
        break;
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp: {
        double serial = 0;
        // A Time field parses text as a time; Date and Timestamp fields parse it as a date.
        if (value.isText()) {
            const auto parsed = s.type == FieldType::Time ? text::parseTime(value.toString())
                                                          : text::parseDate(value.toString());
            if (!parsed) {
                throw Error(QStringLiteral("'%1' is geen geldige %2 voor veld %3.")
                                .arg(value.toString(),
                                     s.type == FieldType::Time ? QStringLiteral("tijd")
                                                               : QStringLiteral("datum"),
                                     s.name));
            }
            serial = *parsed;
        } else {
            serial = value.toDouble();
        }
        // The serial must be finite and no farther than 3.0e6 from zero.
        if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6) {
            throw Error(QStringLiteral("De waarde %1 is geen geldige datum voor veld %2.")
                            .arg(value.toString(), s.name));
        }
        // A Date keeps only the whole day, a Time only the time of day, and a Timestamp both
        // parts.
        if (s.type == FieldType::Date) {
            store(p, static_cast<std::int32_t>(fb::serialDay(serial)));
        } else if (s.type == FieldType::Time) {
            store(p, fb::serialToIscTime(serial));
        } else {
            store(p, Timestamp{fb::serialDay(serial), fb::serialToIscTime(serial)});
        }
        break;
    }
    case FieldType::String:
    case FieldType::Memo: {
        QString t;
        // Numbers and date-times are formatted with the text formatters; every other type uses
        // toString.
        switch (value.type()) {
        case fb::ValueType::Double:
            t = text::formatFloat(value.toDouble());
            break;
        case fb::ValueType::Date:
            t = text::formatDate(value.toDouble());
            break;
        case fb::ValueType::Time:
            t = text::formatTime(value.toDouble());
            break;
        case fb::ValueType::Timestamp:
            t = text::formatDateTime(value.toDouble());
            break;
        default:
            t = value.toString();
            break;
        }
        // The limit applies only to String fields with a positive size and counts QChars; Memo
        // fields have no limit.
        if (s.type == FieldType::String && s.maxChars > 0 && t.size() > s.maxChars) {
            throw Error(
                QStringLiteral("De tekst voor veld %1 is te lang: %2 tekens, ten hoogste %3.")
                    .arg(s.name)
                    .arg(t.size())
                    .arg(s.maxChars));
        }
        *std::launder(reinterpret_cast<QString*>(p)) = std::move(t);
        break;
    }
    }
    markNotNull(record, field);
}

void RecordLayout::putTimestamp(std::byte* record, int field, std::int32_t day,
                                std::uint32_t time) const {
    // Stores the two parts as they are, without a range check.
    put(record, field, Timestamp{day, time});
}

// Applies the same length rule as setValue but does no conversion; the text is moved into the
// slot.
void RecordLayout::putText(std::byte* record, int field, QString&& text) const {
    const Slot& s = slots_[field];
    if (s.type == FieldType::String && s.maxChars > 0 && text.size() > s.maxChars) {
        throw Error(QStringLiteral("De tekst voor veld %1 is te lang: %2 tekens, ten hoogste %3.")
                        .arg(s.name)
                        .arg(text.size())
                        .arg(s.maxChars));
    }
    *std::launder(reinterpret_cast<QString*>(at(record, field))) = std::move(text);
    markNotNull(record, field);
}

// Null sorts before any value and two nulls are equal. Times compare by their raw unsigned units,
// time stamps by day and then time, and text through collation::compare.
int RecordLayout::compare(const std::byte* a, const std::byte* b, int field) const {
    const bool na = isNull(a, field);
    const bool nb = isNull(b, field);
    if (na || nb) {
        return na == nb ? 0 : (na ? -1 : 1);
    }
    const std::byte* pa = at(a, field);
    const std::byte* pb = at(b, field);
    switch (slots_[field].type) {
    case FieldType::Integer:
    case FieldType::Date:
        return order(load<std::int32_t>(pa), load<std::int32_t>(pb));
    case FieldType::SmallInt:
        return order(load<std::int16_t>(pa), load<std::int16_t>(pb));
    case FieldType::Float:
        return order(load<double>(pa), load<double>(pb));
    case FieldType::Time:
        return order(load<std::uint32_t>(pa), load<std::uint32_t>(pb));
    case FieldType::Timestamp: {
        const auto ta = load<Timestamp>(pa);
        const auto tb = load<Timestamp>(pb);
        if (const int c = order(ta.day, tb.day)) {
            return c;
        }
        return order(ta.time, tb.time);
    }
    case FieldType::String:
    case FieldType::Memo:
        return collation::compare(text(a, field), text(b, field));
    }
    return 0;
}

namespace {

// These compare slot addresses, not records: Comparator adds the offset and handles the null bits
// itself.
template <typename T> int compareSlots(const std::byte* a, const std::byte* b) {
    return order(load<T>(a), load<T>(b));
}

int compareTimestamps(const std::byte* a, const std::byte* b) {
    const auto ta = load<Timestamp>(a);
    const auto tb = load<Timestamp>(b);
    if (const int c = order(ta.day, tb.day)) {
        return c;
    }
    return order(ta.time, tb.time);
}

// The string is read directly; a null text slot holds an empty string because setNull and
// construct leave it so.
int compareTexts(const std::byte* a, const std::byte* b) {
    return collation::compare(*std::launder(reinterpret_cast<const QString*>(a)),
                              *std::launder(reinterpret_cast<const QString*>(b)));
}

} // namespace

// Works out the slot offset, bitmap byte, mask and compare function once, so each call skips the
// slot lookup and type switch. Example: field 9 reads mask 0x02 of byte nullOffset_ + 1.
RecordLayout::Comparator RecordLayout::comparator(int field) const {
    Comparator c;
    const auto bit = static_cast<std::uint32_t>(field);
    c.offset_ = slots_[field].offset;
    c.nullByte_ = nullOffset_ + bit / 8;
    c.nullMask_ = std::byte{static_cast<unsigned char>(1u << (bit % 8))};
    switch (slots_[field].type) {
    case FieldType::Integer:
    case FieldType::Date:
        c.compare_ = compareSlots<std::int32_t>;
        break;
    case FieldType::SmallInt:
        c.compare_ = compareSlots<std::int16_t>;
        break;
    case FieldType::Float:
        c.compare_ = compareSlots<double>;
        break;
    case FieldType::Time:
        c.compare_ = compareSlots<std::uint32_t>;
        break;
    case FieldType::Timestamp:
        c.compare_ = compareTimestamps;
        break;
    case FieldType::String:
    case FieldType::Memo:
        c.compare_ = compareTexts;
        break;
    }
    return c;
}

// Non-text slots are compared byte for byte, so floats match only on identical bit patterns. Text
// uses exact QString equality, not the collation, so equal can be false where compare gives 0.
bool RecordLayout::equal(const std::byte* a, const std::byte* b, int field) const {
    const bool na = isNull(a, field);
    const bool nb = isNull(b, field);
    if (na || nb) {
        return na == nb;
    }
    if (isText(slots_[field].type)) {
        return text(a, field) == text(b, field);
    }
    return std::memcmp(at(a, field), at(b, field), shapeOf(slots_[field].type).size) == 0;
}

// Records are equal only when every field matches, null bits included.
bool RecordLayout::equalRecords(const std::byte* a, const std::byte* b) const {
    for (int f = 0; f < fieldCount(); ++f) {
        if (!equal(a, b, f)) {
            return false;
        }
    }
    return true;
}

// Allocates recordSize bytes and constructs them all-null.
RecordBuffer::RecordBuffer(const RecordLayout& layout)
    : layout_(&layout)
    , bytes_(new std::byte[layout.recordSize()]) {
    layout.construct(bytes_.get());
}

// The delegated constructor builds this record first, since copy needs both records constructed.
RecordBuffer::RecordBuffer(const RecordLayout& layout, const std::byte* from)
    : RecordBuffer(layout) {
    layout.copy(bytes_.get(), from);
}

RecordBuffer::~RecordBuffer() {
    release();
}

// The source is left without bytes, so its destructor and release do nothing.
RecordBuffer::RecordBuffer(RecordBuffer&& other) noexcept
    : layout_(other.layout_)
    , bytes_(std::move(other.bytes_)) {}

RecordBuffer& RecordBuffer::operator=(RecordBuffer&& other) noexcept {
    if (this != &other) {
        // The current record is destroyed and freed before taking over the other one.
        release();
        layout_ = other.layout_;
        bytes_ = std::move(other.bytes_);
    }
    return *this;
}

// An empty buffer does nothing. The layout must outlive the buffer, since destroy needs it to find
// the text slots.
void RecordBuffer::release() noexcept {
    if (bytes_) {
        layout_->destroy(bytes_.get());
        bytes_.reset();
    }
}

} // namespace data

#include "ParadoxTable.h"

#include "CodePage.h"
#include "FileNames.h"
#include "ParadoxError.h"
#include "PxDocument.h"
#include "data/Collation.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace paradox {
namespace {

// Paradox counts days from 1 January of the year 1 (that day is 1); day serials count from
// 30 December 1899, which is Paradox day 693594. Times are milliseconds since midnight and
// time stamps milliseconds since the start of Paradox day 0.
constexpr double kParadoxDayOfSerialZero = 693594.0;
constexpr double kMillisecondsPerDay = 86400000.0;
// The days the database can store: 1 January 1 to 31 December 9999.
constexpr long kFirstDay = 1;
constexpr long kLastDay = 3652059;
// How many rows are put in order between two polls.
constexpr std::size_t kRowsPerPoll = 8192;
// A BCD field holds 32 digits, of which up to all may be decimals.
constexpr int kBcdDigits = 32;

// The bits of a BCD value's first byte that hold its number of decimals.
constexpr unsigned char kBcdDecimalsMask = 0x3F;

// A BCD value: the first byte holds the sign (bit 7 set: positive) and the number of
// decimals, then 32 digits of four bits each, the decimals last. A negative value has
// every digit complemented. Empty when a digit is no digit.
QString bcdText(const unsigned char* raw, int decimals) {
    const bool negative = (raw[0] & 0x80) == 0;
    const unsigned char flip = negative ? 0x0F : 0x00;
    QString digits;
    digits.reserve(kBcdDigits + 2);
    for (int i = 2; i < 2 + kBcdDigits; ++i) {
        const unsigned char byte = raw[i / 2];
        const unsigned char nibble = ((i % 2) != 0 ? (byte & 0x0F) : (byte >> 4)) ^ flip;
        if (nibble > 9) {
            return {};
        }
        digits.append(QLatin1Char(static_cast<char>('0' + nibble)));
    }
    digits.insert(kBcdDigits - decimals, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

bool allZero(const char* data, int length) {
    for (int i = 0; i < length; ++i) {
        if (data[i] != 0) {
            return false;
        }
    }
    return true;
}

bool isNumeric(FieldType type) {
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
    case FieldType::Bytes:
        return false;
    default:
        return true;
    }
}

// Orders two values of one key field: blank first, numbers by value, text in the collation.
int compareKey(const fb::Value& a, const fb::Value& b) {
    if (a.isNull() || b.isNull()) {
        return (a.isNull() ? 0 : 1) - (b.isNull() ? 0 : 1);
    }
    if (a.isText() || b.isText()) {
        return data::collation::compare(a.toString(), b.toString());
    }
    if (a.type() == fb::ValueType::Bytes) {
        const QByteArray x = a.toBytes();
        const QByteArray y = b.toBytes();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// A time field's milliseconds as hours and minutes (with seconds where there are any), also
// past the end of a day or before its start.
QString impossibleTimeText(long milliseconds) {
    const qint64 total = milliseconds < 0 ? -static_cast<qint64>(milliseconds) : milliseconds;
    const qint64 seconds = total / 1000;
    QString text = QStringLiteral("%1:%2")
                       .arg(seconds / 3600)
                       .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
    if (seconds % 60 != 0) {
        text += QStringLiteral(":%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    return milliseconds < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

Table::Table(const QString& folder, const QString& name, const std::function<void()>& poll)
    : doc_(std::make_unique<PxDocument>())
    , name_(name) {
    fileName_ = findIgnoringCase(folder, name);
    const QFileInfo info(fileName_);
    if (fileName_.isEmpty() || !info.exists()) {
        throw Error(QStringLiteral("Tabel ") + name + QStringLiteral(" niet gevonden in map ") +
                    folder + QLatin1Char('.'));
    }
    if (!info.isFile()) {
        throw Error(QStringLiteral("In map ") + folder + QStringLiteral(" is ") + info.fileName() +
                    (info.isDir() ? QStringLiteral(" een map") : QStringLiteral(" geen bestand")) +
                    QStringLiteral(", geen tabel."));
    }
    pxdoc_t* doc = doc_->get();
    // pxlib prints some findings on standard error itself: they become the detail of our
    // message instead.
    StderrCatcher catcher;
    const auto detail = [&] {
        QString text = doc_->lastError();
        const QString printed = catcher.text().trimmed();
        if (!printed.isEmpty()) {
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + printed;
        }
        return text.isEmpty() ? QString() : QStringLiteral("\n") + text;
    };
    const auto damaged = [&](const QString& why) {
        return Error(QStringLiteral("Tabel ") + fileName_ + QStringLiteral(" is beschadigd: ") +
                     why + QLatin1Char('.') + detail());
    };
    const auto notATable = [&](const QString& why) {
        return Error(QStringLiteral("Tabel ") + fileName_ +
                     QStringLiteral(" kan niet geopend worden: het is geen Paradox-tabel, het "
                                    "bestand is beschadigd of het mag niet gelezen worden.") +
                     why);
    };
    // pxlib trusts what the header and the blocks declare: they are checked against the file
    // before it reads anything.
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) {
        throw notATable(QStringLiteral("\n") + file.errorString());
    }
    LayoutCheck check = checkTableFile(file, poll);
    if (check.verdict == LayoutCheck::Verdict::NotATable) {
        throw notATable(QStringLiteral("\n") + check.why);
    }
    if (check.verdict == LayoutCheck::Verdict::Damaged) {
        throw damaged(check.why);
    }
    if (check.verdict == LayoutCheck::Verdict::Protected) {
        throw Error(QStringLiteral("Tabel ") + fileName_ +
                    QStringLiteral(" is met een wachtwoord beveiligd; een beveiligde tabel kan "
                                   "dit programma niet lezen. Hef de beveiliging op in het "
                                   "programma waarmee de tabel gemaakt is en probeer het "
                                   "opnieuw."));
    }
    layout_ = std::move(check.layout);
    if (PX_open_file(doc, QFile::encodeName(fileName_).constData()) < 0) {
        throw notATable(detail());
    }
    doc_->open_ = true;
    const pxhead_t* head = doc->px_head;

    // Older tables name no code page; they are read as the newer ones usually are.
    const int number = head->px_fileversion >= 40 ? head->px_doscodepage : 0;
    const std::optional<CodePage> page = CodePage::find(number);
    if (!page) {
        throw Error(QStringLiteral("Tabel ") + fileName_ +
                    QStringLiteral(" is geschreven in codetabel %1; die tekens kan dit "
                                   "programma niet lezen. Het leest tabellen in een codetabel "
                                   "van één byte per teken, zoals 437, 850 en 1252.")
                        .arg(number));
    }
    codePage_ = std::make_unique<CodePage>(*page);

    const int count = PX_get_num_fields(doc);
    pxfield_t* pxFields = PX_get_fields(doc);
    if (count <= 0 || pxFields == nullptr) {
        throw damaged(QStringLiteral("de tabel heeft geen velden"));
    }
    qint64 offset = 0;
    for (int i = 0; i < count; ++i) {
        const pxfield_t& f = pxFields[i];
        Field field;
        // The names were checked against the code page with the header.
        field.name = codePage_->decode(QByteArray(f.px_fname != nullptr ? f.px_fname : ""))
                         .value_or(QString());
        field.type = static_cast<FieldType>(static_cast<unsigned char>(f.px_ftype));
        field.length = f.px_flen;
        field.decimals = f.px_fdc;
        if (field.length <= 0 ||
            (field.type == FieldType::Bcd && (field.decimals < 0 || field.decimals > kBcdDigits))) {
            throw damaged(QStringLiteral("veld \"") + field.name +
                          QStringLiteral("\" heeft een onmogelijke lengte"));
        }
        fields_.push_back(field);
        offsets_.push_back(static_cast<int>(offset));
        offset += f.px_flen;
    }
    recordSize_ = PX_get_recordsize(doc);
    if (recordSize_ != offset || recordSize_ <= 0) {
        throw damaged(QStringLiteral("de velden passen niet in een record"));
    }
    if (head->px_filetype == pxfFileTypIndexDB) {
        float keys = 0;
        if (PX_get_value(doc, "numprimkeys", &keys) == 0) {
            keyFields_ = std::clamp(static_cast<int>(keys), 0, count);
        }
    }

    catcher.stop();
    const qint64 rows = layout_.records;
    records_.resize(static_cast<qsizetype>(rows) * recordSize_);
    if (const QString fout = readByBlocks(file, poll); !fout.isEmpty()) {
        throw damaged(fout);
    }
    order_.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        order_.push_back(r);
    }
    sortOnKey(poll);
}

Table::~Table() = default;

QString Table::readByBlocks(QFile& file, const std::function<void()>& poll) {
    // Only the blocks of the chain hold records, in the table's order; reading each block's
    // records in one go keeps a large table linear to read.
    char* into = records_.data();
    int read = 0;
    for (const DataBlock& block : layout_.chain) {
        const qint64 position =
            layout_.headerSize + (block.number - 1) * layout_.blockSize + kBlockHeader;
        const qint64 bytes = static_cast<qint64>(block.records) * recordSize_;
        if (!file.seek(position) || file.read(into, bytes) != bytes) {
            return QStringLiteral("datablok %1 kan niet gelezen worden").arg(block.number);
        }
        into += bytes;
        if (poll && ++read % kBlocksPerPoll == 0) {
            poll();
        }
    }
    return {};
}

int Table::fieldIndex(const QString& fieldName) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name.compare(fieldName, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Table::requireField(const QString& fieldName) const {
    const int i = fieldIndex(fieldName);
    if (i < 0) {
        throw Error(QStringLiteral("Veld \"") + fieldName +
                    QStringLiteral("\" ontbreekt in tabel ") + name_ + QLatin1Char('.'));
    }
    return i;
}

const char* Table::fieldData(int row, int field) const {
    if (row < 0 || row >= rowCount() || field < 0 || field >= static_cast<int>(fields_.size())) {
        throw Error(
            QStringLiteral("Rij %1, veld %2 bestaat niet in tabel ").arg(row + 1).arg(field + 1) +
            name_ + QLatin1Char('.'));
    }
    const qsizetype record = static_cast<qsizetype>(order_[static_cast<std::size_t>(row)]);
    return records_.constData() + record * recordSize_ + offsets_[static_cast<std::size_t>(field)];
}

bool Table::isBlank(int row, int field) const {
    return allZero(fieldData(row, field), fields_[static_cast<std::size_t>(field)].length);
}

fb::Value Table::value(int row, int field) const {
    const char* raw = fieldData(row, field);
    const Field& f = fields_[static_cast<std::size_t>(field)];
    if (allZero(raw, f.length)) {
        return fb::Value::null();
    }
    // pxlib's readers take a writable buffer: give them a copy of the field.
    char buffer[256];
    if (f.length > static_cast<int>(sizeof buffer) && f.type != FieldType::Alpha &&
        f.type != FieldType::Bytes) {
        throw Error(QStringLiteral("Veld \"") + f.name + QStringLiteral("\" van tabel ") + name_ +
                    QStringLiteral(" is te lang."));
    }
    if (f.type != FieldType::Alpha && f.type != FieldType::Bytes) {
        std::memcpy(buffer, raw, static_cast<std::size_t>(f.length));
    }
    pxdoc_t* doc = doc_->get();
    const auto unreadable = [&] {
        return Error(QStringLiteral("Veld \"") + f.name + QStringLiteral("\" van tabel ") + name_ +
                     QStringLiteral(" kan niet gelezen worden (rij %1).").arg(row + 1));
    };
    const auto badValue = [&](const QString& what) {
        return Error(QStringLiteral("Veld \"") + f.name + QStringLiteral("\" van tabel ") + name_ +
                     QStringLiteral(" bevat in rij %1 ").arg(row + 1) + what + QLatin1Char('.'));
    };
    const auto outOfRange = [&] {
        return Error(QStringLiteral("Veld \"") + f.name + QStringLiteral("\" van tabel ") + name_ +
                     QStringLiteral(" heeft in rij %1 een datum of tijd buiten het bereik van "
                                    "1-1-0001 tot en met 31-12-9999.")
                         .arg(row + 1));
    };
    switch (f.type) {
    case FieldType::Alpha: {
        const auto* end =
            static_cast<const char*>(std::memchr(raw, 0, static_cast<std::size_t>(f.length)));
        const int length = end != nullptr ? static_cast<int>(end - raw) : f.length;
        const std::optional<QString> decoded = codePage_->decode(QByteArray(raw, length));
        if (!decoded) {
            throw badValue(
                QStringLiteral("een teken dat codetabel %1 niet kent").arg(codePage_->number()));
        }
        const QString& text = *decoded;
        // A tab, line end or escape in a name or code would travel into every screen, report
        // and export: refused as the exchange file refuses it.
        if (std::any_of(text.cbegin(), text.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; })) {
            throw badValue(QStringLiteral("een stuurteken"));
        }
        return text;
    }
    case FieldType::Bytes:
        return fb::Value::bytes(QByteArray(raw, f.length));
    case FieldType::Short: {
        short v = 0;
        if (PX_get_data_short(doc, buffer, f.length, &v) < 0) {
            throw unreadable();
        }
        return static_cast<int>(v);
    }
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Date:
    case FieldType::Time: {
        long v = 0;
        if (PX_get_data_long(doc, buffer, f.length, &v) < 0) {
            throw unreadable();
        }
        if (f.type == FieldType::Date && (v < kFirstDay || v > kLastDay)) {
            throw outOfRange();
        }
        if (f.type == FieldType::Time && (v < 0 || v >= kMillisecondsPerDay)) {
            throw Error(QStringLiteral("Veld \"") + f.name + QStringLiteral("\" van tabel ") +
                        name_ +
                        QStringLiteral(" heeft in rij %1 een onmogelijke tijd (%2); een tijd "
                                       "van de dag ligt van 0:00 tot 24:00.")
                            .arg(row + 1)
                            .arg(impossibleTimeText(v)));
        }
        if (f.type == FieldType::Date) {
            return fb::Value::date(static_cast<double>(v) - kParadoxDayOfSerialZero);
        }
        if (f.type == FieldType::Time) {
            return fb::Value::time(static_cast<double>(v) / kMillisecondsPerDay);
        }
        return static_cast<int>(v);
    }
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::Timestamp: {
        double v = 0;
        if (PX_get_data_double(doc, buffer, f.length, &v) < 0) {
            throw unreadable();
        }
        if (f.type == FieldType::Timestamp) {
            if (!(v >= kFirstDay * kMillisecondsPerDay &&
                  v < (kLastDay + 1) * kMillisecondsPerDay)) {
                throw outOfRange();
            }
            // Day and time of day apart, as a serial is made, so whole minutes stay exact.
            const double dag = std::floor(v / kMillisecondsPerDay);
            const double tijd = (v - dag * kMillisecondsPerDay) / kMillisecondsPerDay;
            return fb::Value::timestamp((dag - kParadoxDayOfSerialZero) + tijd);
        }
        if (!std::isfinite(v)) {
            throw badValue(QStringLiteral("geen getal maar ") +
                           (std::isnan(v) ? QStringLiteral("NaN")
                                          : (v > 0 ? QStringLiteral("oneindig")
                                                   : QStringLiteral("min oneindig"))));
        }
        return v;
    }
    case FieldType::Logical: {
        char v = 0;
        if (PX_get_data_byte(doc, buffer, f.length, &v) < 0) {
            throw unreadable();
        }
        return v != 0 ? 1 : 0;
    }
    case FieldType::Bcd: {
        // Read here rather than by pxlib, which writes the decimal point of the locale. A
        // value carries its own count of decimals: where that differs from the field's, the
        // point would be put elsewhere (-12.34 read as -1234), so it is refused.
        const auto* bytes = reinterpret_cast<const unsigned char*>(raw);
        if (const int own = bytes[0] & kBcdDecimalsMask; own != f.decimals) {
            throw badValue(
                QStringLiteral("een getal met %1 decimalen, terwijl het veld er %2 heeft")
                    .arg(own)
                    .arg(f.decimals));
        }
        const QString number = bcdText(bytes, f.decimals);
        bool ok = false;
        const double v = number.toDouble(&ok);
        if (!ok) {
            throw unreadable();
        }
        return v;
    }
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        break;
    }
    throw Error(QStringLiteral("Veld \"") + f.name + QStringLiteral("\" van tabel ") + name_ +
                QStringLiteral(" heeft een soort die niet gelezen kan worden."));
}

void Table::sortOnKey(const std::function<void()>& poll) {
    if (keyFields_ == 0 || order_.size() < 2) {
        return;
    }
    const auto keyOf = [this](int row) {
        std::vector<fb::Value> key;
        key.reserve(static_cast<std::size_t>(keyFields_));
        for (int k = 0; k < keyFields_; ++k) {
            key.push_back(value(row, k));
        }
        return key;
    };
    const auto before = [](const std::vector<fb::Value>& x, const std::vector<fb::Value>& y) {
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (const int c = compareKey(x[k], y[k]); c != 0) {
                return c < 0;
            }
        }
        return false;
    };
    // A table the older edition wrote keeps its blocks in key order already: look first.
    bool ordered = true;
    std::vector<fb::Value> previous = keyOf(0);
    for (int r = 1; r < rowCount() && ordered; ++r) {
        std::vector<fb::Value> current = keyOf(r);
        ordered = !before(current, previous);
        previous = std::move(current);
        if (poll && static_cast<std::size_t>(r) % kRowsPerPoll == 0) {
            poll();
        }
    }
    if (ordered) {
        return;
    }
    // Decode the key once per row, then order the rows; equal keys keep the file's order.
    std::vector<std::vector<fb::Value>> keys(order_.size());
    for (std::size_t r = 0; r < order_.size(); ++r) {
        keys[r] = keyOf(static_cast<int>(r));
        if (poll && (r + 1) % kRowsPerPoll == 0) {
            poll();
        }
    }
    std::vector<int> positions(order_.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        positions[i] = static_cast<int>(i);
    }
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return before(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
    });
    std::vector<int> sorted;
    sorted.reserve(order_.size());
    for (const int p : positions) {
        sorted.push_back(order_[static_cast<std::size_t>(p)]);
    }
    order_ = std::move(sorted);
}

const std::vector<int>& Table::rowsWhere(int field, const fb::Value& key) const {
    static const std::vector<int> none;
    if (field < 0 || field >= static_cast<int>(fields_.size()) || key.isNull()) {
        return none;
    }
    auto [it, made] = links_.try_emplace(field);
    LinkIndex& index = it->second;
    const bool numeric = isNumeric(fields_[static_cast<std::size_t>(field)].type);
    if (made) {
        for (int r = 0; r < rowCount(); ++r) {
            const fb::Value v = value(r, field);
            if (v.isNull()) {
                continue;
            }
            if (numeric) {
                index.numbers[v.toDouble()].push_back(r);
            } else {
                index
                    .texts[v.type() == fb::ValueType::Bytes ? QString::fromLatin1(v.toBytes())
                                                            : v.toString()]
                    .push_back(r);
            }
        }
    }
    if (numeric) {
        if (!key.isNumber() && !key.isDateTime()) {
            return none;
        }
        const auto found = index.numbers.find(key.toDouble());
        return found != index.numbers.end() ? found->second : none;
    }
    const auto found = index.texts.constFind(key.toString());
    return found != index.texts.constEnd() ? found.value() : none;
}

} // namespace paradox

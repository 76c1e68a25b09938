/*
 * Writes a Paradox table through pxlib, one record at a time. The constructor turns the fields
 * into pxlib's field list, laying them end to end to get each field's offset and the record size,
 * then creates the file and writes its code page and key count into the header. append fills a
 * zeroed record of that size at those offsets, turns each value into its field type's stored form
 * and hands the record to pxlib. close, or the destructor, ends the file through the document, so
 * rows go in after construction and before close.
 */
#include "ParadoxWriter.h"

#include "CodePage.h"
#include "ParadoxError.h"
#include "PxDocument.h"

#include <QFile>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace paradox {
namespace {

// The Paradox day number of day serial 0: date serial 1.5 is stored as 1 + 693594 = 693595.
constexpr double kParadoxDayOfSerialZero = 693594.0;
constexpr double kMillisecondsPerDay = 86400000.0;

} // namespace

int defaultLength(FieldType type) {
    switch (type) {
    case FieldType::Logical:
        return 1;
    case FieldType::Short:
        return 2;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Time:
    case FieldType::AutoInc:
        return 4;
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::Timestamp:
        return 8;
    case FieldType::Bcd:
        return 17;
    default:
        return 0;
    }
}

Writer::Writer(const QString& fileName, std::vector<Field> fields, int keyFields, int codePage)
    : doc_(std::make_unique<PxDocument>())
    , fileName_(fileName)
    , fields_(std::move(fields)) {
    // A code page this library has no table for is refused before anything is allocated or
    // created.
    const std::optional<CodePage> page = CodePage::find(codePage);
    if (!page) {
        throw Error(QStringLiteral("Codetabel %1 kan niet geschreven worden.").arg(codePage));
    }
    codePage_ = std::make_unique<CodePage>(*page);
    const int count = static_cast<int>(fields_.size());
    // pxlib owns the field list it is given and frees it with the document.
    auto* pxFields =
        static_cast<pxfield_t*>(std::calloc(static_cast<std::size_t>(count), sizeof(pxfield_t)));
    if (pxFields == nullptr) {
        throw Error(QStringLiteral("Er is onvoldoende geheugen om een Paradox-tabel te maken."));
    }
    // Fields lie end to end: lengths 10 and 4 give offsets 0 and 10 and a record of 14 bytes. A
    // field without a length takes its type's own, set in fields_ too, so fields() reports it.
    for (int i = 0; i < count; ++i) {
        Field& f = fields_[static_cast<std::size_t>(i)];
        if (f.length <= 0) {
            f.length = defaultLength(f.type);
        }
        // A name the code page cannot encode is written as "?".
        const QByteArray name = codePage_->encode(f.name).value_or(QByteArray("?"));
        pxFields[i].px_fname = strdup(name.constData());
        pxFields[i].px_ftype = static_cast<char>(f.type);
        pxFields[i].px_flen = f.length;
        pxFields[i].px_fdc = f.decimals;
        offsets_.push_back(recordSize_);
        recordSize_ += f.length;
    }
    pxdoc_t* doc = doc_->get();
    if (PX_create_file(doc, pxFields, count, QFile::encodeName(fileName).constData(),
                       keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) < 0) {
        throw Error(QStringLiteral("Tabel ") + fileName +
                    QStringLiteral(" kan niet gemaakt worden: ") + doc_->lastError());
    }
    // Marked open only once creation succeeded, so the document closes the file through pxlib only
    // then.
    doc_->open_ = true;
    // pxlib takes these header values as floats, and only on a document already created.
    PX_set_value(doc, "codepage", static_cast<float>(page->number()));
    if (keyFields > 0) {
        PX_set_value(doc, "numprimkeys", static_cast<float>(keyFields));
    }
}

Writer::~Writer() {
    close();
}

void Writer::close() {
    doc_->close();
}

void Writer::append(const std::vector<fb::Value>& row) {
    if (row.size() != fields_.size()) {
        throw Error(QStringLiteral("Een rij voor ") + fileName_ +
                    QStringLiteral(" heeft %1 waarden in plaats van %2.")
                        .arg(row.size())
                        .arg(fields_.size()));
    }
    pxdoc_t* doc = doc_->get();
    // Starts all zero, so a null value, skipped below, stays blank, which the reader returns as
    // null.
    QByteArray record(recordSize_, '\0');
    for (std::size_t i = 0; i < row.size(); ++i) {
        const fb::Value& v = row[i];
        if (v.isNull()) {
            continue; // blank: all zero
        }
        const Field& f = fields_[i];
        char* data = record.data() + offsets_[i];
        switch (f.type) {
        case FieldType::Alpha: {
            QChar bad;
            const auto bytes = codePage_->encode(v.toString(), &bad);
            if (!bytes) {
                throw Error(QStringLiteral("Teken \"") + bad + QStringLiteral("\" past niet in ") +
                            fileName_);
            }
            // Text longer than the field is cut at its length; shorter text leaves the remaining
            // bytes zero.
            std::memcpy(data, bytes->constData(),
                        static_cast<std::size_t>(std::min<qsizetype>(bytes->size(), f.length)));
            break;
        }
        case FieldType::Bytes: {
            const QByteArray bytes = v.toBytes();
            std::memcpy(data, bytes.constData(),
                        static_cast<std::size_t>(std::min<qsizetype>(bytes.size(), f.length)));
            break;
        }
        case FieldType::Short:
            PX_put_data_short(doc, data, f.length, static_cast<short>(v.toInt()));
            break;
        case FieldType::Long:
        case FieldType::AutoInc:
            PX_put_data_long(doc, data, f.length, v.toInt());
            break;
        case FieldType::Date:
            PX_put_data_long(doc, data, f.length,
                             static_cast<int>(std::floor(v.toDouble()) + kParadoxDayOfSerialZero));
            break;
        case FieldType::Time: {
            // Only the time of day is kept: serial 1.25 gives fraction 0.25, or 21600000
            // milliseconds; -0.25 gives 0.75, since floor rounds down.
            const double fraction = v.toDouble() - std::floor(v.toDouble());
            PX_put_data_long(doc, data, f.length,
                             static_cast<int>(std::llround(fraction * kMillisecondsPerDay)));
            break;
        }
        case FieldType::Number:
        case FieldType::Currency:
            PX_put_data_double(doc, data, f.length, v.toDouble());
            break;
        case FieldType::Timestamp: {
            // Day and time are split so that the time rounds to a whole millisecond: serial 1.5 is
            // stored as (1 + 693594) × 86400000 + 43200000.
            const double dag = std::floor(v.toDouble());
            const double ms = std::round((v.toDouble() - dag) * kMillisecondsPerDay);
            PX_put_data_double(doc, data, f.length,
                               (dag + kParadoxDayOfSerialZero) * kMillisecondsPerDay + ms);
            break;
        }
        case FieldType::Logical:
            PX_put_data_byte(doc, data, f.length, static_cast<char>(v.toInt() != 0 ? 1 : 0));
            break;
        case FieldType::Bcd: {
            // pxlib takes the digits as text, with a point even when there are no decimals.
            QByteArray text = v.isText() ? v.toString().toLatin1()
                                         : QByteArray::number(v.toDouble(), 'f', f.decimals);
            if (!text.contains('.')) {
                text.append('.');
            }
            PX_put_data_bcd(doc, data, f.decimals, text.data());
            break;
        }
        // Types without a case above, memo and BLOB among them, cannot be written.
        default:
            throw Error(QStringLiteral("Veld \"") + f.name +
                        QStringLiteral("\" kan niet geschreven worden."));
        }
    }
    if (PX_put_record(doc, record.data()) < 0) {
        throw Error(QStringLiteral("Tabel ") + fileName_ +
                    QStringLiteral(" kan niet geschreven worden: ") + doc_->lastError());
    }
}

} // namespace paradox

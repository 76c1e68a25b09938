#include "TableLayout.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>

namespace paradox {
namespace {

// The fixed part of the header, and the part that follows it in the newer versions.
constexpr qint64 kFixedHeader = 0x58;
constexpr qint64 kDataHeader = 0x20;
// Paradox gives a field a name of at most 25 characters.
constexpr int kLongestFieldName = 25;
// Block numbers are words, and pxlib takes them as signed ones.
constexpr int kLastBlockNumber = 0x7FFF;

enum FileType { kKeyed = 0, kUnkeyed = 2 };

unsigned word(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b[at]) |
           (static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8);
}

qint64 signedLong(const QByteArray& b, qsizetype at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    }
    return static_cast<qint32>(v);
}

LayoutCheck notATable(const QString& why) {
    return {LayoutCheck::Verdict::NotATable, why, {}};
}

LayoutCheck damaged(const QString& why) {
    return {LayoutCheck::Verdict::Damaged, why, {}};
}

// The length of the table name in the header, as pxlib reads it for this version byte.
int tableNameLength(int version) {
    return version == 12 ? 261 : 79;
}

// The header's own part after the field list: checks the field names. Empty when sound.
QString checkFieldNames(const QByteArray& head, qsizetype from, qint64 headerSize, int fields) {
    qsizetype at = from;
    for (int i = 0; i < fields; ++i) {
        const qsizetype end = head.indexOf('\0', at);
        if (end < 0 || end >= headerSize) {
            return QStringLiteral("de naam van veld %1 ligt niet in de kop van de tabel")
                .arg(i + 1);
        }
        const QByteArray name = head.mid(at, end - at);
        if (name.isEmpty() || name.size() > kLongestFieldName ||
            std::any_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            return QStringLiteral("veld %1 heeft een onmogelijke naam").arg(i + 1);
        }
        at = end + 1;
    }
    return {};
}

} // namespace

LayoutCheck checkTableFile(QFile& file, const std::function<void()>& poll) {
    const qint64 fileSize = file.size();
    if (fileSize < kFixedHeader || !file.seek(0)) {
        return notATable(QStringLiteral("Het bestand is korter dan de kop van een tabel."));
    }
    // The header is at most 64 KiB: its size is a word.
    const QByteArray head = file.read(std::min<qint64>(fileSize, 0x10000));
    if (head.size() < kFixedHeader) {
        return notATable(QStringLiteral("De kop van de tabel kan niet gelezen worden."));
    }
    const int fileType = static_cast<unsigned char>(head[4]);
    const int sizeInKiB = static_cast<unsigned char>(head[5]);
    const int version = static_cast<unsigned char>(head[0x39]);
    // The types from 1 to 8 other than these are the indexes of a table.
    constexpr int kLastIndexType = 8;
    if (fileType > kLastIndexType || sizeInKiB < 1 || sizeInKiB > 32 || version < 3 ||
        version > 15) {
        return notATable(QStringLiteral("Het bestand begint niet met de kop van een tabel."));
    }
    if (fileType != kKeyed && fileType != kUnkeyed) {
        return notATable(QStringLiteral("Het bestand is een index van een tabel, geen tabel."));
    }

    TableLayout layout;
    layout.recordSize = static_cast<int>(word(head, 0));
    layout.headerSize = word(head, 2);
    layout.blockSize = static_cast<qint64>(sizeInKiB) * 0x400;
    layout.records = signedLong(head, 6);
    const int fileBlocks = static_cast<int>(word(head, 0x0C));
    const int firstBlock = static_cast<int>(word(head, 0x0E));
    const int fields = static_cast<int>(word(head, 0x21));
    if (layout.recordSize == 0 || layout.headerSize > fileSize) {
        return damaged(QStringLiteral("de kop van de tabel klopt niet met de bestandsgrootte"));
    }
    if (fields == 0) {
        return damaged(QStringLiteral("de tabel heeft geen velden"));
    }
    // What follows the fixed part, in the order pxlib reads it: the data header (from
    // version 4 on), a type and size per field, the pointer to the table name, a pointer per
    // field name, the table name and the field names.
    const bool dataHeader = version >= 5 && version <= 12;
    const qint64 namesFrom = kFixedHeader + (dataHeader ? kDataHeader : 0) +
                             static_cast<qint64>(fields) * (2 + 4) + 4 + tableNameLength(version);
    // Every name takes at least two bytes (a character and its end).
    if (namesFrom + 2 * static_cast<qint64>(fields) > layout.headerSize) {
        return damaged(
            QStringLiteral("de kop noemt %1 velden, meer dan er in de kop passen").arg(fields));
    }
    if (const qsizetype end = head.indexOf('\0', namesFrom - tableNameLength(version));
        end < 0 || end >= namesFrom) {
        return damaged(QStringLiteral("de naam van de tabel in de kop heeft geen einde"));
    }
    if (const QString why = checkFieldNames(head, namesFrom, layout.headerSize, fields);
        !why.isEmpty()) {
        return damaged(why);
    }

    const qint64 perBlock = (layout.blockSize - kBlockHeader) / layout.recordSize;
    const qint64 capacity = (fileSize - layout.headerSize) / layout.blockSize * perBlock;
    if (layout.records < 0 || layout.records > capacity) {
        return damaged(QStringLiteral("de kop noemt %1 records, maar het bestand kan er "
                                      "hoogstens %2 bevatten")
                           .arg(layout.records)
                           .arg(capacity));
    }
    if (fileBlocks > kLastBlockNumber) {
        return damaged(QStringLiteral("de kop noemt %1 datablokken, meer dan een tabel kan hebben")
                           .arg(fileBlocks));
    }

    // The chain of data blocks: every number within the table and the file, none twice.
    std::vector<bool> visited(static_cast<std::size_t>(fileBlocks) + 1, false);
    qint64 total = 0;
    int from = 0; // the block that named the next one; 0 for the header
    for (int number = firstBlock; number != 0;) {
        const auto whereFrom = [&] {
            return from == 0 ? QStringLiteral("de kop") : QStringLiteral("datablok %1").arg(from);
        };
        if (number > fileBlocks) {
            return damaged(QStringLiteral("%1 verwijst naar datablok %2, maar de tabel heeft er %3")
                               .arg(whereFrom())
                               .arg(number)
                               .arg(fileBlocks));
        }
        if (visited[static_cast<std::size_t>(number)]) {
            return damaged(QStringLiteral("de keten van datablokken is rond: %1 verwijst terug "
                                          "naar datablok %2")
                               .arg(whereFrom())
                               .arg(number));
        }
        visited[static_cast<std::size_t>(number)] = true;
        const qint64 position = layout.headerSize + (number - 1) * layout.blockSize;
        QByteArray blockHead;
        if (position + kBlockHeader <= fileSize && file.seek(position)) {
            blockHead = file.read(kBlockHeader);
        }
        if (blockHead.size() != kBlockHeader) {
            return damaged(QStringLiteral("datablok %1 ligt buiten het bestand").arg(number));
        }
        const int lastOffset = static_cast<qint16>(word(blockHead, 4));
        const qint64 records = lastOffset / layout.recordSize + 1;
        if (lastOffset < -layout.recordSize || lastOffset % layout.recordSize != 0 ||
            records > perBlock) {
            return damaged(
                QStringLiteral("datablok %1 noemt een onmogelijk aantal records").arg(number));
        }
        if (position + kBlockHeader + records * layout.recordSize > fileSize) {
            return damaged(QStringLiteral("datablok %1 ligt buiten het bestand").arg(number));
        }
        total += records;
        layout.chain.push_back({number, static_cast<int>(records)});
        from = number;
        number = static_cast<int>(word(blockHead, 0));
        if (poll && layout.chain.size() % kBlocksPerPoll == 0) {
            poll();
        }
    }
    if (total != layout.records) {
        return damaged(QStringLiteral("de kop noemt %1 records, de datablokken bevatten er %2")
                           .arg(layout.records)
                           .arg(total));
    }
    return {LayoutCheck::Verdict::Sound, {}, std::move(layout)};
}

} // namespace paradox

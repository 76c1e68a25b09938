#include "TableLayout.h"

#include "CodePage.h"
#include "ParadoxTable.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <optional>

namespace paradox {
namespace {

// The fixed part of the header, and the part that follows it in the newer versions.
constexpr qint64 kFixedHeader = 0x58;
constexpr qint64 kDataHeader = 0x20;
// Paradox gives a field a name of at most 25 characters.
constexpr int kLongestFieldName = 25;
// Block numbers are words, and pxlib takes them as signed ones.
constexpr int kLastBlockNumber = 0x7FFF;
// Where the header keeps its code page (in the data header) and the key of a table protected
// with a password: in the fixed header, or, when that holds the marker, in the data header.
constexpr qsizetype kCodePage = 0x6A;
constexpr qsizetype kEncryption = 0x25;
constexpr qsizetype kNewerEncryption = 0x5C;
constexpr quint32 kSeeNewerEncryption = 0xFF00FF00;

enum FileType { kKeyed = 0, kUnkeyed = 2 };

unsigned word(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b[at]) |
           (static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8);
}

quint32 unsignedLong(const QByteArray& b, qsizetype at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    }
    return v;
}

qint64 signedLong(const QByteArray& b, qsizetype at) {
    return static_cast<qint32>(unsignedLong(b, at));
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

// Whether the header says the table is protected with a password, as pxlib reads it: a key in
// the fixed header, or the marker there and a key in the data header. pxlib would decrypt every
// block with that key, and a block head decrypted with the wrong one names any next block:
// pxlib then follows the chain without end. A table older than the data header that holds
// the marker would have pxlib read its key from memory it never filled.
bool isProtected(const QByteArray& head, bool dataHeader) {
    const quint32 key = unsignedLong(head, kEncryption);
    if (key == kSeeNewerEncryption) {
        return !dataHeader || unsignedLong(head, kNewerEncryption) != 0;
    }
    return key != 0;
}

// What the header may declare as the size of a field: the bytes the field takes in a record,
// one size for each type of number, date and time, a range for text and bytes and for the
// BLOB kinds (ten bytes that refer to the BLOB and up to 240 of its leading part). A BCD field
// always takes 17 bytes; its size holds its number of decimals. pxlib's readers take a
// number, date or time from as many bytes as its type has, whatever the field declares.
struct SizeRule {
    int least = 1;
    int most = 255;
    const char* kind = nullptr; // in messages; none for a type this reader does not know
};

SizeRule sizeRule(int type) {
    switch (static_cast<FieldType>(type)) {
    case FieldType::Alpha:
        return {1, 255, "alfanumeriek"};
    case FieldType::Bytes:
        return {1, 255, "bytes"};
    case FieldType::Logical:
        return {1, 1, "logisch"};
    case FieldType::Short:
        return {2, 2, "kort geheel getal"};
    case FieldType::Long:
        return {4, 4, "lang geheel getal"};
    case FieldType::AutoInc:
        return {4, 4, "autonummering"};
    case FieldType::Date:
        return {4, 4, "datum"};
    case FieldType::Time:
        return {4, 4, "tijd"};
    case FieldType::Number:
        return {8, 8, "getal"};
    case FieldType::Currency:
        return {8, 8, "valuta"};
    case FieldType::Timestamp:
        return {8, 8, "tijdstempel"};
    case FieldType::Memo:
        return {10, 250, "memo"};
    case FieldType::FormattedMemo:
        return {10, 250, "opgemaakte memo"};
    case FieldType::Blob:
        return {10, 250, "BLOB"};
    case FieldType::Ole:
        return {10, 250, "OLE"};
    case FieldType::Graphic:
        return {10, 250, "afbeelding"};
    case FieldType::Bcd:
        return {0, 32, "BCD"};
    }
    // Never read: any size will do but none.
    return {};
}

QString sizeText(int least, int most) {
    return least == most ? QString::number(least)
                         : QStringLiteral("%1 tot en met %2").arg(least).arg(most);
}

// Checks the type and size of every field (the list begins at `from`) against its type. Empty
// when sound.
QString checkFieldSizes(const QByteArray& head, qsizetype from, const std::vector<QString>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const qsizetype at = from + 2 * static_cast<qsizetype>(i);
        const int type = static_cast<unsigned char>(head[at]);
        const int size = static_cast<unsigned char>(head[at + 1]);
        const SizeRule rule = sizeRule(type);
        if (size >= rule.least && size <= rule.most) {
            continue;
        }
        const QString field = QStringLiteral("veld \"") + names[i] + QLatin1Char('"');
        if (rule.kind == nullptr) {
            return field + QStringLiteral(" is 0 bytes lang");
        }
        const QString kind = QString::fromLatin1(rule.kind);
        if (static_cast<FieldType>(type) == FieldType::Bcd) {
            return field + QStringLiteral(" van soort BCD heeft %1 decimalen; een veld van die "
                                          "soort heeft er %2")
                               .arg(size)
                               .arg(sizeText(rule.least, rule.most));
        }
        return field + QStringLiteral(" van soort %1 is %2 bytes lang; een veld van die soort "
                                      "is %3 bytes lang")
                           .arg(kind)
                           .arg(size)
                           .arg(sizeText(rule.least, rule.most));
    }
    return {};
}

// The header's own part after the field list: checks the field names and gives them, in the
// code page the header names, in `names`. Empty when sound.
QString checkFieldNames(const QByteArray& head, qsizetype from, qint64 headerSize, int fields,
                        const CodePage* codePage, std::vector<QString>& names) {
    qsizetype at = from;
    for (int i = 0; i < fields; ++i) {
        const qsizetype end = head.indexOf('\0', at);
        if (end < 0 || end >= headerSize) {
            return QStringLiteral("de naam van veld %1 ligt niet in de kop van de tabel")
                .arg(i + 1);
        }
        const QByteArray name = head.mid(at, end - at);
        if (name.isEmpty() || name.size() > kLongestFieldName ||
            std::any_of(name.begin(), name.end(), [](char c) {
                const auto b = static_cast<unsigned char>(c);
                return b < 0x20 || b == 0x7F;
            })) {
            return QStringLiteral("veld %1 heeft een onmogelijke naam").arg(i + 1);
        }
        const std::optional<QString> decoded =
            codePage != nullptr ? codePage->decode(name) : QString::fromLatin1(name);
        if (!decoded) {
            return QStringLiteral("de naam van veld %1 bevat een teken dat codetabel %2 niet kent")
                .arg(i + 1)
                .arg(codePage->number());
        }
        names.push_back(*decoded);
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
    if (isProtected(head, dataHeader)) {
        return {LayoutCheck::Verdict::Protected, {}, {}};
    }
    // Older tables name no code page; a page this program cannot read is refused later, the
    // names in a message are then read as Latin-1.
    const std::optional<CodePage> codePage =
        CodePage::find(dataHeader ? static_cast<int>(word(head, kCodePage)) : 0);
    std::vector<QString> names;
    if (const QString why = checkFieldNames(head, namesFrom, layout.headerSize, fields,
                                            codePage ? &*codePage : nullptr, names);
        !why.isEmpty()) {
        return damaged(why);
    }
    if (const QString why =
            checkFieldSizes(head, kFixedHeader + (dataHeader ? kDataHeader : 0), names);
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

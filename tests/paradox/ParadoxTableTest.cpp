/*
 * Tests paradox::Table, the reader of Paradox .db files, on tables that paradox::Writer writes
 * into a temporary folder, often after raw bytes have been overwritten to make a damaged or
 * unusual table. Helpers address the file as little-endian words: the record size at 0, the header
 * size at 2, the block size in KiB at 5, the record count at 6 and the first block at 0x0E. Each
 * data block starts with its next, previous and last-record-offset words. Structural faults make
 * the constructor throw paradox::Error naming the full path. A bad value throws only when value()
 * reaches it, naming the file name, row and field.
 */
#include "paradox/ParadoxTable.h"
#include "paradox/BdeAliases.h"
#include "paradox/FileNames.h"
#include "paradox/ParadoxError.h"
#include "paradox/ParadoxWriter.h"
#include "testutils/OudeEditie.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

#include <gtest/gtest.h>

namespace {

using paradox::Field;
using paradox::FieldType;
using testutils::Datum;
using testutils::Tijd;
using testutils::Tijdstempel;

// Each test gets its own temporary folder, removed with the fixture; pad gives a path inside it.
class ParadoxTableTest : public ::testing::Test {
protected:
    QString pad(const QString& naam) const { return dir.filePath(naam); }
    QTemporaryDir dir;
};

// Writes every field type three times: with ordinary values; with zero, empty text, false and
// midnight; and with every field blank but the key. It then checks names, types and values. An
// empty string is not kept and reads back as blank, which the loop allows for, whereas 0 and false
// read back as values.
TEST_F(ParadoxTableTest, EveryFieldTypeReadsBackAsWritten) {
    const std::vector<Field> velden{
        {"Nummer", FieldType::Long, 0, 0},      {"Naam", FieldType::Alpha, 30, 0},
        {"Datum", FieldType::Date, 0, 0},       {"Klein", FieldType::Short, 0, 0},
        {"Getal", FieldType::Number, 0, 0},     {"Bedrag", FieldType::Currency, 0, 0},
        {"Vlag", FieldType::Logical, 0, 0},     {"Tijd", FieldType::Time, 0, 0},
        {"Moment", FieldType::Timestamp, 0, 0}, {"Teller", FieldType::AutoInc, 0, 0},
    };
    const std::vector<std::vector<fb::Value>> rijen{
        {1, QString::fromUtf8("Zoë Müller – €"), Datum(1965, 3, 12), -7, -2.5, 1234.56, 1,
         Tijd(8, 30), Tijdstempel(2009, 6, 15, 10, 45), 1},
        // Zero, false and midnight are values, not blanks.
        {2, "", Datum(1899, 12, 30), 0, 0.0, 0.0, 0, Tijd(0, 0), Tijdstempel(2000, 1, 1, 0, 0), 2},
        // Every field blank but the key.
        {3, {}, {}, {}, {}, {}, {}, {}, {}, {}},
    };
    {
        paradox::Writer w(pad("Alles.db"), velden, 1);
        for (const auto& r : rijen) {
            w.append(r);
        }
    }
    const paradox::Table t(dir.path(), "Alles.db");
    ASSERT_EQ(t.rowCount(), 3);
    ASSERT_EQ(t.fields().size(), velden.size());
    EXPECT_EQ(t.keyFieldCount(), 1);
    for (std::size_t i = 0; i < velden.size(); ++i) {
        EXPECT_EQ(t.fields()[i].name, velden[i].name);
        EXPECT_EQ(t.fields()[i].type, velden[i].type);
    }
    for (int r = 0; r < 3; ++r) {
        for (int f = 0; f < static_cast<int>(velden.size()); ++f) {
            fb::Value verwacht = rijen[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)];
            if (verwacht.isText() && verwacht.toString().isEmpty()) {
                verwacht = fb::Value(); // an empty text is a blank field
            }
            EXPECT_EQ(t.value(r, f), verwacht)
                << "rij " << r << " veld " << f << ": " << t.value(r, f).toString().toStdString();
        }
    }
    EXPECT_TRUE(t.isBlank(2, 1));
    EXPECT_FALSE(t.isBlank(1, 6)); // false is not blank
}

// Two key fields, Naam then Volgnummer, order the rows whatever the append order: blank, "Aarts",
// "Bakker", then "bakker" twice by Volgnummer. rowsWhere gives indices in that order: Werknemer 7
// is at ":5", "Aarts:9" and "bakker:2", hence 0, 1, 4. Field names match without case, but text
// values match with it, so "bakker" finds rows 3 and 4 and not "Bakker" at row 2.
TEST_F(ParadoxTableTest, RowsComeInKeyOrderAndLinksInThatOrder) {
    {
        paradox::Writer w(pad("Sleutel.db"),
                          {{"Naam", FieldType::Alpha, 10, 0},
                           {"Volgnummer", FieldType::Short, 0, 0},
                           {"Werknemer", FieldType::Long, 0, 0}},
                          2);
        for (const auto& r : std::vector<std::vector<fb::Value>>{{"bakker", 2, 7},
                                                                 {"Bakker", 1, 8},
                                                                 {{}, 5, 7},
                                                                 {"Aarts", 9, 7},
                                                                 {"bakker", 1, 9}}) {
            w.append(r);
        }
    }
    const paradox::Table t(dir.path(), "Sleutel.db");
    QStringList volgorde;
    for (int r = 0; r < t.rowCount(); ++r) {
        volgorde.append(t.value(r, 0).toString() + ":" + t.value(r, 1).toString());
    }
    // Blank first, case after the letters, then the second key field.
    EXPECT_EQ(volgorde, (QStringList{":5", "Aarts:9", "Bakker:1", "bakker:1", "bakker:2"}));

    const int werknemer = t.requireField("WERKNEMER");
    const std::vector<int> rijen = t.rowsWhere(werknemer, 7);
    EXPECT_EQ(rijen, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(t.rowsWhere(werknemer, 7.0), rijen); // a number matches by value
    EXPECT_TRUE(t.rowsWhere(werknemer, 42).empty());
    EXPECT_TRUE(t.rowsWhere(werknemer, fb::Value()).empty());
    EXPECT_EQ(t.rowsWhere(t.requireField("naam"), "bakker"), (std::vector<int>{3, 4}));
}

// With no key fields the rows keep their append order: 3, 1, 2.
TEST_F(ParadoxTableTest, UnkeyedTableKeepsTheOrderOfItsRecords) {
    {
        paradox::Writer w(pad("number.db"), {{"A", FieldType::Long, 0, 0}}, 0);
        for (const int v : {3, 1, 2}) {
            w.append({v});
        }
    }
    const paradox::Table t(dir.path(), "number.db");
    EXPECT_EQ(t.keyFieldCount(), 0);
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.value(0, 0).toInt(), 3);
    EXPECT_EQ(t.value(2, 0).toInt(), 2);
}

// Written as WERKNEME.DB and opened as Werkneme.db, the file is found without regard to case, and
// fileName reports its real name. For an unknown field, fieldIndex returns -1 instead of throwing,
// unlike requireField.
TEST_F(ParadoxTableTest, NamesAreFoundWithoutRegardToCase) {
    {
        paradox::Writer w(pad("WERKNEME.DB"), {{"Recordnummer", FieldType::Long, 0, 0}}, 1);
        w.append({1});
    }
    const paradox::Table t(dir.path(), "Werkneme.db");
    EXPECT_EQ(t.fileName(), pad("WERKNEME.DB"));
    EXPECT_EQ(t.fieldIndex("RECORDNUMMER"), 0);
    EXPECT_EQ(t.fieldIndex("Naam"), -1);
    EXPECT_EQ(paradox::findIgnoringCase(dir.path(), "werkneme.db"), pad("WERKNEME.DB"));
    EXPECT_TRUE(paradox::findIgnoringCase(dir.path(), "aanstel.db").isEmpty());
}

// A missing file, 100 bytes that are no table and an unknown field each throw paradox::Error. A
// table with only a header opens with 0 rows.
TEST_F(ParadoxTableTest, MissingOrBrokenTablesAndFieldsAreClearErrors) {
    try {
        paradox::Table t(dir.path(), "ziek.db");
        FAIL() << "geen fout";
    } catch (const paradox::Error& e) {
        EXPECT_TRUE(e.message().contains("ziek.db")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("niet gevonden")) << e.message().toStdString();
    }
    QFile kapot(pad("kapot.db"));
    ASSERT_TRUE(kapot.open(QIODevice::WriteOnly));
    kapot.write(QByteArray(100, 'x'));
    kapot.close();
    EXPECT_THROW(paradox::Table(dir.path(), "kapot.db"), paradox::Error);

    { paradox::Writer w(pad("a.db"), {{"X", FieldType::Long, 0, 0}}, 0); }
    const paradox::Table t(dir.path(), "a.db");
    EXPECT_EQ(t.rowCount(), 0);
    try {
        t.requireField("Sofinummer");
        FAIL() << "geen fout";
    } catch (const paradox::Error& e) {
        EXPECT_EQ(e.message(), "Veld \"Sofinummer\" ontbreekt in tabel a.db.");
    }
}

// Overwrites bytes of a file in place.
void Patch(const QString& file, qint64 offset, const QByteArray& bytes) {
    // An ASSERT here returns from the helper only, but the failure is still recorded for the test.
    // ReadWrite leaves the rest of the file as it was.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray Le32(quint32 v) {
    const quint32 le = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&le), 4); // a copy: v lives on the stack
}

// Low byte first; only the low 16 bits of v are written, so 1252 (0x04E4) becomes E4 04.
QByteArray Le16(unsigned v) {
    return QByteArray(1, static_cast<char>(v & 0xFF)) + QByteArray(1, static_cast<char>(v >> 8));
}

// The header's size (a little-endian word at offset 2): the first data block follows it.
qint64 HeaderSize(const QString& file) {
    // Returns -1 when the file cannot be opened; the word is put together low byte first.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray head = f.read(4);
    return static_cast<unsigned char>(head[2]) | (static_cast<unsigned char>(head[3]) << 8);
}

// For each code page the Writer stores the text in that page. The raw file must hold the page's
// bytes for "Hélène", and the reader must turn them back into the same names, including the field
// name with é. Page 437 has no ø, so "Grønland" is added only for the other pages.
TEST_F(ParadoxTableTest, TextIsReadInTheCodePageTheHeaderNames) {
    const QStringList dutch{QString::fromUtf8("Hélène Noël"), QString::fromUtf8("Loïs Göbel"),
                            QString::fromUtf8("Müller-Één")};
    const struct {
        int codePage;
        bool grønland;     // the page has an ø
        QByteArray helene; // "Hélène" as the page writes it
    } cases[] = {
        {437, false, "H\x82l\x8Ane"},
        {850, true, "H\x82l\x8Ane"},
        {865, true, "H\x82l\x8Ane"},
        {1252, true, "H\xE9l\xE8ne"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        QStringList names = dutch;
        if (c.grønland) {
            names.append(QString::fromUtf8("Grønland"));
        }
        const QString file = QStringLiteral("cp%1.db").arg(c.codePage);
        {
            paradox::Writer w(pad(file), {{QString::fromUtf8("Naam é"), FieldType::Alpha, 30, 0}},
                              0, c.codePage);
            for (const QString& n : names) {
                w.append({n});
            }
        }
        QFile raw(pad(file));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        EXPECT_TRUE(raw.readAll().contains(c.helene)); // really written in that page
        const paradox::Table t(dir.path(), file);
        EXPECT_EQ(t.fields()[0].name, QString::fromUtf8("Naam é"));
        ASSERT_EQ(t.rowCount(), names.size());
        for (int r = 0; r < t.rowCount(); ++r) {
            EXPECT_EQ(t.value(r, 0).toString(), names[r]);
        }
    }
}

// Each table is written in the default page and then has its code page word at 0x6A overwritten.
// Every page that is unknown or uses more than one byte per character must be refused by the
// constructor, with the full path and the page number in the message.
TEST_F(ParadoxTableTest, ATableInACodePageThatCannotBeReadIsRefused) {
    // Unknown, and pages of more than one byte per character: UTF-8 would read "Zoë" as
    // "Zo", GBK and UTF-16 the names and values as other characters.
    for (const int codePage : {12345, 65001, 936, 1200, 932}) {
        SCOPED_TRACE(codePage);
        {
            paradox::Writer w(pad("vreemd.db"), {{"Naam", FieldType::Alpha, 10, 0}});
            w.append({QString::fromUtf8("Zoë")});
        }
        Patch(pad("vreemd.db"), 0x6A, Le16(static_cast<unsigned>(codePage)));
        try {
            paradox::Table t(dir.path(), "vreemd.db");
            ADD_FAILURE() << "geopend, veld " << t.fields()[0].name.toStdString();
        } catch (const paradox::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tabel %1 is geschreven in codetabel %2; die "
                                                  "tekens kan dit programma niet lezen. Het leest "
                                                  "tabellen in een codetabel van één byte per "
                                                  "teken, zoals 437, 850 en 1252.")
                                       .arg(pad("vreemd.db"))
                                       .arg(codePage));
        }
    }
}

// One-byte pages other than 437, 850 and 1252 read as well. Where a page leaves a byte undefined,
// that byte is written first over the second row's text and then over the field name. The error
// moves from value() for row 2 to the constructor. 1250 defines every byte, so it only checks
// reading.
TEST_F(ParadoxTableTest, OtherPagesOfOneBytePerCharacterReadAndRefuseBytesTheyDoNotDefine) {
    // Greek in 1253, which leaves 0xD2 undefined; Czech in DOS 852.
    const struct {
        int codePage;
        QString name;
        char undefined; // 0: the page defines every byte
    } cases[] = {
        {1253, QString::fromUtf8("Παπαδόπουλος"), '\xD2'},
        {852, QString::fromUtf8("Dvořák Šťastný"), '\xAA'},
        {1250, QString::fromUtf8("Łukasz Żółć"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const QString file = QStringLiteral("cp%1.db").arg(c.codePage);
        {
            paradox::Writer w(pad(file), {{"Naam", FieldType::Alpha, 30, 0}}, 0, c.codePage);
            w.append({c.name});
            w.append({c.name});
        }
        const paradox::Table t(dir.path(), file);
        EXPECT_EQ(t.value(0, 0).toString(), c.name);
        if (c.undefined == 0) {
            continue;
        }
        // The second row's first character, then the field's first name byte.
        Patch(pad(file), HeaderSize(pad(file)) + 6 + 30, QByteArray(1, c.undefined));
        const paradox::Table changed(dir.path(), file);
        // Row 1 still reads: a bad byte is found only when its own value is read.
        EXPECT_EQ(changed.value(0, 0).toString(), c.name);
        try {
            changed.value(1, 0);
            ADD_FAILURE() << "geen fout";
        } catch (const paradox::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Veld \"Naam\" van tabel %1 bevat in rij 2 een "
                                                  "teken dat codetabel %2 niet kent.")
                                       .arg(file)
                                       .arg(c.codePage));
        }
        // With one field, the name follows the fixed header, the field's 2 type and size bytes,
        // its 4-byte name pointer, the 4-byte table name pointer and the 261-byte table name. The
        // +1 lands on the name's second byte.
        Patch(pad(file), 0x78 + 2 + 4 + 4 + 261 + 1, QByteArray(1, c.undefined));
        try {
            paradox::Table named(dir.path(), file);
            ADD_FAILURE() << "geopend";
        } catch (const paradox::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tabel %1 is beschadigd: de naam van veld 1 "
                                                  "bevat een teken dat codetabel %2 niet kent.")
                                       .arg(pad(file))
                                       .arg(c.codePage));
        }
    }
}

// A word of a file, little-endian.
unsigned Word(const QString& file, qint64 offset) {
    // Returns 0 when the file cannot be opened, the offset cannot be reached or fewer than two
    // bytes remain.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset)) {
        return 0;
    }
    const QByteArray b = f.read(2);
    return b.size() == 2
               ? static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8)
               : 0;
}

// Where data block `number` starts (block 1 follows the header): its next block, its previous
// block and the offset of its last record, each a word.
qint64 Block(const QString& file, int number) {
    // The byte at 5 is the block size in KiB; with 2 KiB blocks, block 3 starts at the header size
    // plus 2 * 2048. Returns -1 when the file cannot be opened.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(5)) {
        return -1;
    }
    const int kib = static_cast<unsigned char>(f.read(1).at(0));
    return HeaderSize(file) + (number - 1) * kib * 0x400;
}

// Takes data block `number` out of the chain, as deleting all its records does: it stays in
// the file as a free block.
void FreeBlock(const QString& file, int number) {
    // Unlinks the block from the doubly linked chain. The previous block's next word, or the
    // header's word at 0x0E when there is none, takes the block's next, and the next block's
    // previous word takes the block's previous. Its record count comes from the last-record offset
    // and the record size at 0: with 44-byte records an offset of 1980 gives 1980 / 44 + 1 = 46.
    // The header's 32-bit count at 6 is lowered by that many.
    const qint64 at = Block(file, number);
    const unsigned next = Word(file, at);
    const unsigned previous = Word(file, at + 2);
    const int records = static_cast<int>(Word(file, at + 4) / Word(file, 0)) + 1;
    if (previous == 0) {
        Patch(file, 0x0E, Le16(next)); // the header's first block
    } else {
        Patch(file, Block(file, static_cast<int>(previous)), Le16(next));
    }
    if (next != 0) {
        Patch(file, Block(file, static_cast<int>(next)) + 2, Le16(previous));
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(10);
    const quint32 count = qFromLittleEndian<quint32>(head.constData() + 6);
    Patch(file, 6, Le32(count - static_cast<quint32>(records)));
}

// A table of 100 records in three blocks of 2 KiB (46, 46 and 8 records); every third
// record's name is "Jansen".
void WriteThreeBlocks(const QString& file) {
    // A 4-byte Long and a 40-byte Alpha make 44-byte records. A 2 KiB block holds (2048 - 6) / 44
    // = 46 of them after its three words, hence 46, 46 and 8.
    paradox::Writer w(file, {{"Nummer", FieldType::Long, 0, 0}, {"Naam", FieldType::Alpha, 40, 0}});
    for (int i = 1; i <= 100; ++i) {
        w.append({i, i % 3 == 0 ? "Jansen" : "Bakker"});
    }
}

TEST_F(ParadoxTableTest, AHeaderOrChainThatDoesNotFitTheFileIsRefusedInDutch) {
    // The names of the fields follow the fixed header (0x78 bytes), a type and size and a
    // name pointer per field, the table name pointer and the table name (261 bytes).
    constexpr qint64 kFirstName = 0x78 + 2 * 6 + 4 + 261;
    const struct {
        const char* name;
        std::function<void(const QString&)> damage;
        const char* why;
    } cases[] = {
        {"2^31 records", [](const QString& f) { Patch(f, 6, Le32(0x7FFFFFFF)); },
         "de kop noemt 2147483647 records, maar het bestand kan er hoogstens"},
        {"one record too many", [](const QString& f) { Patch(f, 6, Le32(101)); },
         "de kop noemt 101 records, de datablokken bevatten er 100"},
        {"cut after the header", [](const QString& f) { QFile(f).resize(HeaderSize(f) + 100); },
         "de kop noemt 100 records, maar het bestand kan er hoogstens 0 bevatten"},
        {"cut after 100 bytes", [](const QString& f) { QFile(f).resize(100); },
         "de kop van de tabel klopt niet met de bestandsgrootte"},
        {"65535 fields", [](const QString& f) { Patch(f, 0x21, Le16(0xFFFF)); },
         "de kop noemt 65535 velden, meer dan er in de kop passen"},
        {"a field name of control characters",
         [](const QString& f) { Patch(f, kFirstName, QByteArray(3, '\x1B')); },
         "veld 1 heeft een onmogelijke naam"},
        {"a field name with DEL", [](const QString& f) { Patch(f, kFirstName + 2, "\x7F"); },
         "veld 1 heeft een onmogelijke naam"},
        {"a field name without an end",
         [](const QString& f) { Patch(f, kFirstName, QByteArray(250, 'x')); },
         "veld 1 heeft een onmogelijke naam"},
        {"first block loops to itself", [](const QString& f) { Patch(f, Block(f, 1), Le16(1)); },
         "de keten van datablokken is rond: datablok 1 verwijst terug naar datablok 1"},
        {"last block loops to the first", [](const QString& f) { Patch(f, Block(f, 3), Le16(1)); },
         "de keten van datablokken is rond: datablok 3 verwijst terug naar datablok 1"},
        {"a block beyond the table", [](const QString& f) { Patch(f, Block(f, 2), Le16(9)); },
         "datablok 2 verwijst naar datablok 9, maar de tabel heeft er 3"},
        {"first block beyond the table", [](const QString& f) { Patch(f, 0x0E, Le16(0x8000)); },
         "de kop verwijst naar datablok 32768, maar de tabel heeft er 3"},
        {"a block beyond the file",
         [](const QString& f) {
             // Block 2 is first taken out of the chain so that block 3 follows block 1 directly.
             // The file is then cut inside block 3, after its words and 4 of its 8 records.
             FreeBlock(f, 2);
             QFile(f).resize(Block(f, 3) + 6 + 44 * 4);
         },
         "datablok 3 ligt buiten het bestand"},
        {"a block with more records than fit",
         [](const QString& f) { Patch(f, Block(f, 2) + 4, Le16(44 * 60)); },
         "datablok 2 noemt een onmogelijk aantal records"},
    };
    // Each case writes a fresh table under its own name, damages it and expects a message starting
    // "Tabel <path> is beschadigd: " plus the case's reason. The record count is checked against
    // what the file's size could hold and against what the chain's blocks contain. The chain is
    // checked for loops, for numbers beyond the table's 3 blocks and for blocks past the end of
    // the file. A last-record offset of 44 * 60 claims 61 records in a block that holds 46.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromLatin1(c.name).replace(' ', '_') + ".db";
        WriteThreeBlocks(pad(file));
        c.damage(pad(file));
        // Captures stderr around the open, so the check below sees anything the reader or pxlib
        // prints.
        testing::internal::CaptureStderr();
        try {
            paradox::Table t(dir.path(), file);
            ADD_FAILURE() << "geen fout";
        } catch (const paradox::Error& e) {
            EXPECT_TRUE(e.message().startsWith("Tabel " + pad(file) +
                                               " is beschadigd: " + QString::fromLatin1(c.why)))
                << e.message().toStdString();
        }
        // pxlib's own complaints become the detail, never lines on the terminal.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// The second field is written as an alpha field of the case's length, at least 1, since an alpha
// field of 0 bytes is itself refused. Its type byte at 0x7A and size byte at 0x7B are then
// overwritten. Each type has a fixed length or a range, and a mismatch must be refused at open,
// naming the field, its type in Dutch and its length. The last four cases match their type and
// open normally.
TEST_F(ParadoxTableTest, AFieldNotAsLongAsItsTypeIsRefusedBeforeAnythingIsRead) {
    // The second field, an alpha field of `length` bytes, gets another type (its type and size
    // are the header's bytes 0x7A and 0x7B): pxlib reads a number, date or time from as many
    // bytes as its type has, past a shorter field and into a buffer of that size from a longer
    // one.
    const struct {
        FieldType type;
        int length;
        const char* why; // empty: the table opens
    } cases[] = {
        {FieldType::Number, 20, "van soort getal is 20 bytes lang; een veld van die soort is 8"},
        {FieldType::Number, 2, "van soort getal is 2 bytes lang"},
        {FieldType::Currency, 40, "van soort valuta is 40 bytes lang"},
        {FieldType::Currency, 4, "van soort valuta is 4 bytes lang"},
        {FieldType::Timestamp, 12, "van soort tijdstempel is 12 bytes lang"},
        {FieldType::Timestamp, 4, "van soort tijdstempel is 4 bytes lang"},
        {FieldType::Short, 1, "van soort kort geheel getal is 1 bytes lang"},
        {FieldType::Short, 4, "van soort kort geheel getal is 4 bytes lang"},
        {FieldType::Long, 2, "van soort lang geheel getal is 2 bytes lang"},
        {FieldType::Long, 8, "van soort lang geheel getal is 8 bytes lang"},
        {FieldType::AutoInc, 1, "van soort autonummering is 1 bytes lang"},
        {FieldType::Date, 2, "van soort datum is 2 bytes lang"},
        {FieldType::Time, 8, "van soort tijd is 8 bytes lang"},
        {FieldType::Logical, 2, "van soort logisch is 2 bytes lang; een veld van die soort is 1"},
        {FieldType::Memo, 9,
         "van soort memo is 9 bytes lang; een veld van die soort is 10 tot "
         "en met 250 bytes lang"},
        {FieldType::Graphic, 251, "van soort afbeelding is 251 bytes lang"},
        {FieldType::Bcd, 33,
         "van soort BCD heeft 33 decimalen; een veld van die soort heeft er "
         "0 tot en met 32"},
        {FieldType::Alpha, 0,
         "van soort alfanumeriek is 0 bytes lang; een veld van die soort is "
         "1 tot en met 255 bytes lang"},
        {FieldType::Bytes, 0, "van soort bytes is 0 bytes lang"},
        // As long as the type: read as that type.
        {FieldType::Long, 4, ""},
        {FieldType::Timestamp, 8, ""},
        {FieldType::Logical, 1, ""},
        {FieldType::Memo, 10, ""},
    };
    for (const auto& c : cases) {
        const QString file = QStringLiteral("lengte.db");
        SCOPED_TRACE(
            QStringLiteral("type %1, %2 bytes").arg(int(c.type)).arg(c.length).toStdString());
        {
            paradox::Writer w(pad(file), {{"Nummer", FieldType::Long, 0, 0},
                                          {"Naam", FieldType::Alpha, std::max(c.length, 1), 0}});
            w.append({1, "Jansen"});
        }
        Patch(pad(file), 0x7A, QByteArray(1, static_cast<char>(c.type)));
        Patch(pad(file), 0x7B, QByteArray(1, static_cast<char>(c.length)));
        if (*c.why == '\0') {
            const paradox::Table t(dir.path(), file);
            ASSERT_EQ(t.fields().size(), 2u);
            EXPECT_EQ(t.fields()[1].type, c.type);
            EXPECT_EQ(t.value(0, 0).toInt(), 1);
            continue;
        }
        try {
            paradox::Table t(dir.path(), file);
            ADD_FAILURE() << "geopend";
        } catch (const paradox::Error& e) {
            EXPECT_TRUE(e.message().startsWith("Tabel " + pad(file) +
                                               " is beschadigd: veld \"Naam\" " +
                                               QString::fromLatin1(c.why)))
                << e.message().toStdString();
        }
    }
}

// Sets the 32-bit key at 0x25 and the one at 0x5C on a fresh three-block table. A nonzero key at
// 0x25 other than the marker is refused. With the marker, the table is refused only when the key
// at 0x5C is nonzero. A zero key at 0x25 opens whatever 0x5C holds, and all 100 rows then read.
TEST_F(ParadoxTableTest, ATableProtectedWithAPasswordIsRefusedBeforePxlibReadsIt) {
    // The key of a protected table: at 0x25, or, behind the marker FF00FF00 there, at 0x5C.
    // pxlib would decrypt the blocks with it and follow the chain it makes of them for ever.
    const struct {
        quint32 key;
        quint32 newerKey;
        bool refused;
    } cases[] = {
        {0x12345678, 0, true},          {0x00000001, 0, true},  {0xFF00FF00, 0xCAFEBABE, true},
        {0xFF00FF00, 0x00000001, true}, {0xFF00FF00, 0, false}, {0, 0, false},
        {0, 0xCAFEBABE, false}, // pxlib reads the newer key only behind the marker
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(c.key, 8, 16).arg(c.newerKey, 8, 16).toStdString());
        WriteThreeBlocks(pad("geheim.db"));
        Patch(pad("geheim.db"), 0x25, Le32(c.key));
        Patch(pad("geheim.db"), 0x5C, Le32(c.newerKey));
        if (c.refused) {
            try {
                paradox::Table t(dir.path(), "geheim.db");
                ADD_FAILURE() << "geen fout";
            } catch (const paradox::Error& e) {
                EXPECT_EQ(e.message(), "Tabel " + pad("geheim.db") +
                                           " is met een wachtwoord beveiligd; een beveiligde "
                                           "tabel kan dit programma niet lezen. Hef de beveiliging "
                                           "op in het programma waarmee de tabel gemaakt is en "
                                           "probeer het opnieuw.");
            }
        } else {
            const paradox::Table t(dir.path(), "geheim.db");
            ASSERT_EQ(t.rowCount(), 100);
            EXPECT_EQ(t.value(99, 0).toInt(), 100);
        }
    }
}

// Frees blocks from the chain and checks that the Nummer values follow the chain. With block 2
// free, rows 0 to 45 hold 1 to 46. After row 45 the numbers jump to 93, the first record of block
// 3 (2 * 46 + 1), for 46 + 8 = 54 rows. With block 1 free, reading starts at 47. A jump of -1
// means none.
TEST_F(ParadoxTableTest, OnlyTheBlocksOfTheChainAreReadInTheChainsOrder) {
    const struct {
        const char* name;
        std::function<void(const QString&)> change;
        int first; // the first Nummer read
        int count; // how many are read
        int jump;  // the row after which the numbers jump
        int to;    // to this number
    } cases[] = {
        {"all three blocks", {}, 1, 100, -1, 0},
        // Records deleted: the blocks they emptied stay in the file, out of the chain.
        {"middle block free", [](const QString& f) { FreeBlock(f, 2); }, 1, 54, 45, 93},
        {"first block free", [](const QString& f) { FreeBlock(f, 1); }, 47, 54, -1, 0},
        {"last two blocks free",
         [](const QString& f) {
             FreeBlock(f, 3);
             FreeBlock(f, 2);
         },
         1, 46, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromLatin1(c.name).replace(' ', '_') + ".db";
        WriteThreeBlocks(pad(file));
        if (c.change) {
            c.change(pad(file));
        }
        const paradox::Table t(dir.path(), file);
        ASSERT_EQ(t.rowCount(), c.count);
        int expected = c.first;
        for (int r = 0; r < t.rowCount(); ++r) {
            ASSERT_EQ(t.value(r, 0).toInt(), expected) << "rij " << r;
            expected = r == c.jump ? c.to : expected + 1;
        }
    }
}

// 4-byte records fit 510 to a 2 KiB block ((2048 - 6) / 4), so 64 * 510 + 1 records need a 65th
// block. The poll callback must be called at least once. An exception thrown from it passes out of
// the constructor as it is, which lets a caller stop a long read.
TEST_F(ParadoxTableTest, ALongReadAsksToGoOnAndStopsWhenTold) {
    {
        // 64 blocks of 2 KiB and more.
        paradox::Writer w(pad("groot.db"), {{"Nummer", FieldType::Long, 0, 0}});
        for (int i = 1; i <= 64 * 510 + 1; ++i) {
            w.append({i});
        }
    }
    int asked = 0;
    const auto poll = [&asked] {
        ++asked;
    };
    EXPECT_EQ(paradox::Table(dir.path(), "groot.db", poll).rowCount(), 64 * 510 + 1);
    EXPECT_GT(asked, 0);
    struct Stop {};
    EXPECT_THROW(paradox::Table(dir.path(), "groot.db", [] { throw Stop{}; }), Stop);
}

TEST_F(ParadoxTableTest, ValuesThatAreNoValuesAreRefusedNamingTableRowAndField) {
    // A number as the file holds it: big-endian with the sign bit flipped, a negative one
    // complemented.
    const QByteArray nan("\xFF\xF8\0\0\0\0\0\0", 8);
    const QByteArray infinity("\xFF\xF0\0\0\0\0\0\0", 8);
    const QByteArray minusInfinity("\x00\x0F\xFF\xFF\xFF\xFF\xFF\xFF", 8);
    // Each case writes two rows and either patches the second row's number or puts a control
    // character in its name. The first row must still read, and reading the damaged field of row 2
    // must throw with the table's file name, the row and the field.
    const struct {
        QByteArray getal; // patched over the second row's number
        QString naam;
        const char* message;
    } cases[] = {
        {nan, "Jansen", "Veld \"Tegoed\" van tabel waarden.db bevat in rij 2 geen getal maar NaN."},
        {infinity, "Jansen",
         "Veld \"Tegoed\" van tabel waarden.db bevat in rij 2 geen getal maar oneindig."},
        {minusInfinity, "Jansen",
         "Veld \"Tegoed\" van tabel waarden.db bevat in rij 2 geen getal maar min oneindig."},
        {{}, "Jan\tsen", "Veld \"Naam\" van tabel waarden.db bevat in rij 2 een stuurteken."},
        {{}, "Jan\nsen", "Veld \"Naam\" van tabel waarden.db bevat in rij 2 een stuurteken."},
        {{}, "Jansen\r", "Veld \"Naam\" van tabel waarden.db bevat in rij 2 een stuurteken."},
        {{}, "\x1BJansen", "Veld \"Naam\" van tabel waarden.db bevat in rij 2 een stuurteken."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        {
            paradox::Writer w(pad("waarden.db"), {{"Naam", FieldType::Alpha, 20, 0},
                                                  {"Tegoed", FieldType::Number, 0, 0}});
            w.append({"Bakker", 2.0});
            w.append({c.naam, 1.5});
        }
        if (!c.getal.isEmpty()) {
            // Records are 20 + 8 = 28 bytes, so the second row starts 6 + 28 bytes into the first
            // block, and its Tegoed starts 20 bytes later.
            Patch(pad("waarden.db"), HeaderSize(pad("waarden.db")) + 6 + 28 + 20, c.getal);
        }
        const paradox::Table t(dir.path(), "waarden.db");
        EXPECT_EQ(t.value(0, 0).toString(), "Bakker");
        EXPECT_EQ(t.value(0, 1).toDouble(), 2.0);
        try {
            t.value(1, c.getal.isEmpty() ? 0 : 1);
            ADD_FAILURE() << "geen fout";
        } catch (const paradox::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

// A folder named ziek.db, looked up as ZIEK.db, is reported as a folder. The three files fail the
// header checks with the shared text plus a reason on its own line, and the one whose byte 4 was
// set is refused as an index. Nothing may reach stderr.
TEST_F(ParadoxTableTest, WhatIsNoTableIsSaidInDutch) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("ziek.db"));
    const auto write = [&](const QString& file, const QByteArray& bytes) {
        QFile f(pad(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("kapot.db", QByteArray(100, 'x'));
    write("kort.db", QByteArray(50, '\0'));
    WriteThreeBlocks(pad("index.db"));
    Patch(pad("index.db"), 4, QByteArray(1, '\x01')); // a primary index
    const QString noTable = QStringLiteral(" kan niet geopend worden: het is geen Paradox-tabel, "
                                           "het bestand is beschadigd of het mag niet gelezen "
                                           "worden.\n");
    const struct {
        const char* table;
        QString message;
    } cases[] = {
        {"ZIEK.db", "In map " + dir.path() + " is ziek.db een map, geen tabel."},
        {"kapot.db", "Tabel " + pad("kapot.db") + noTable +
                         "Het bestand begint niet met de kop van een tabel."},
        {"kort.db",
         "Tabel " + pad("kort.db") + noTable + "Het bestand is korter dan de kop van een tabel."},
        {"index.db", "Tabel " + pad("index.db") + noTable +
                         "Het bestand is een index van een tabel, geen tabel."},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        try {
            paradox::Table t(dir.path(), c.table);
            ADD_FAILURE() << "geen fout: " << c.table;
        } catch (const paradox::Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(ParadoxTableTest, DatesOutsideTheYearsOneTo9999AreADutchError) {
    {
        paradox::Writer w(pad("datum.db"), {{"Dag", FieldType::Date, 0, 0}});
        w.append({Datum(9999, 12, 31)});
        w.append({Datum(2000, 1, 1)});
    }
    // Paradox counts days from 1 January of the year 1; the second row goes past 9999.
    Patch(pad("datum.db"), HeaderSize(pad("datum.db")) + 6 + 4, QByteArray("\x80\x37\xB9\xDC", 4));
    // The first row, 31-12-9999, still reads. The patched 4-byte date of the second row, at 6 + 4
    // into the block, throws only when its value is read.
    const paradox::Table t(dir.path(), "datum.db");
    EXPECT_EQ(t.value(0, 0), Datum(9999, 12, 31));
    try {
        t.value(1, 0);
        FAIL() << "geen fout";
    } catch (const paradox::Error& e) {
        EXPECT_EQ(e.message(), "Veld \"Dag\" van tabel datum.db heeft in rij 2 een datum of tijd "
                               "buiten het bereik van 1-1-0001 tot en met 31-12-9999.");
    }
}

TEST_F(ParadoxTableTest, ATimeOfDayThatCannotBeIsCalledImpossible) {
    const struct {
        const char* bytes; // the stored long, its sign bit flipped
        const char* time;
    } cases[] = {
        {"\x85\x26\x5C\x00", "24:00"},    // 86400000 ms
        {"\x85\x5D\x4A\x80", "25:00"},    // 90000000 ms
        {"\x7F\xFF\xFC\x18", "-0:00:01"}, // -1000 ms
    };
    // Each case overwrites the first row's time with a millisecond count outside one day. value()
    // must then throw and show that count as the case's clock text.
    for (const auto& c : cases) {
        {
            paradox::Writer w(pad("tijd.db"), {{"Tijd", FieldType::Time, 0, 0}});
            w.append({fb::Value::time(0.5)});
        }
        Patch(pad("tijd.db"), HeaderSize(pad("tijd.db")) + 6, QByteArray(c.bytes, 4));
        const paradox::Table t(dir.path(), "tijd.db");
        try {
            t.value(0, 0);
            ADD_FAILURE() << "geen fout voor " << c.time;
        } catch (const paradox::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Veld \"Tijd\" van tabel tijd.db heeft in rij 1 "
                                                  "een onmogelijke tijd (%1); een tijd van de dag "
                                                  "ligt van 0:00 tot 24:00.")
                                       .arg(QLatin1String(c.time)));
        }
    }
}

// One BCD field per case, each with its own number of decimals from 0 to 32, all in one row.
// Values written as text hold more digits than a double, so the read value is compared as a double
// with EXPECT_DOUBLE_EQ.
TEST_F(ParadoxTableTest, BcdFieldsOfEveryPrecisionRead) {
    const struct {
        int decimals;
        fb::Value written;
        double read;
    } cases[] = {
        {0, 123.0, 123.0},
        {2, -45.67, -45.67},
        {2, 0.0, 0.0},
        {4, "1234567890123456789012345678.1234", 1234567890123456789012345678.1234},
        {32, "0.12345678901234567890123456789012", 0.12345678901234567890123456789012},
        {32, "-0.5", -0.5},
    };
    std::vector<Field> velden;
    std::vector<fb::Value> rij;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        velden.push_back({QStringLiteral("C%1").arg(i), FieldType::Bcd, 0, cases[i].decimals});
        rij.push_back(cases[i].written);
    }
    {
        paradox::Writer w(pad("bcd.db"), velden);
        w.append(rij);
    }
    const paradox::Table t(dir.path(), "bcd.db");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.fields()[i].decimals, cases[i].decimals);
        EXPECT_DOUBLE_EQ(t.value(0, static_cast<int>(i)).toDouble(), cases[i].read);
    }
}

TEST_F(ParadoxTableTest, ABcdValueWhoseDecimalsDifferFromItsFieldsIsRefused) {
    const auto write = [&] {
        paradox::Writer w(pad("bcd.db"), {{"Bedrag", FieldType::Bcd, 0, 2}});
        w.append({-12.34});
    };
    const std::function<void()> damages[] = {
        // The header's decimals of the field: 0, so -12.34 would read as -1234.
        [&] { Patch(pad("bcd.db"), 0x78 + 1, QByteArray(1, '\0')); },
        // The value's own decimals: 0 where the field has 2, so it would read as -0.1234.
        [&] { Patch(pad("bcd.db"), HeaderSize(pad("bcd.db")) + 6, QByteArray(1, '\0')); },
    };
    const char* messages[] = {
        "Veld \"Bedrag\" van tabel bcd.db bevat in rij 1 een getal met 2 decimalen, terwijl "
        "het veld er 0 heeft.",
        "Veld \"Bedrag\" van tabel bcd.db bevat in rij 1 een getal met 0 decimalen, terwijl "
        "het veld er 2 heeft.",
    };
    // The write and the first read are repeated for each damage, so the second damage starts from
    // an undamaged file and each message comes from one mismatch only.
    for (std::size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        write();
        EXPECT_DOUBLE_EQ(paradox::Table(dir.path(), "bcd.db").value(0, 0).toDouble(), -12.34);
        damages[i]();
        const paradox::Table t(dir.path(), "bcd.db");
        try {
            t.value(0, 0);
            ADD_FAILURE() << "geen fout";
        } catch (const paradox::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(messages[i]));
        }
    }
}

// Writes the older edition's sample tables and checks that each reads back with the row and field
// counts it was written with.
TEST_F(ParadoxTableTest, TheOlderEditionsSampleSetReadsBack) {
    testutils::OudeGegevens g = testutils::VoorbeeldOudeGegevens();
    g.schrijf(dir.path());
    for (testutils::OudeTabel* tabel : g.tabellen()) {
        const paradox::Table t(dir.path(), tabel->naam);
        EXPECT_EQ(t.rowCount(), static_cast<int>(tabel->rijen.size())) << tabel->naam.toStdString();
        EXPECT_EQ(t.fields().size(), tabel->velden.size()) << tabel->naam.toStdString();
    }
    const paradox::Table cao(dir.path(), "cao.DB");
    EXPECT_EQ(cao.fields().size(), 74u);
    const paradox::Table w(dir.path(), "Werkneme.db");
    EXPECT_EQ(w.value(0, 0).toInt(), 1); // in Recordnummer order
    EXPECT_EQ(w.value(5, 1).toString(), QString::fromUtf8("Müller"));
}

// A settings file that does not exist gives no aliases. Only the [bde] section counts: the ZMWIN
// entry under [Firebird] is ignored, keys match without case, and spaces around "=" are dropped.
// An alias with an empty value gives an empty path, which differs from an absent alias that gives
// no value.
TEST(BdeAliasesTest, AliasAndItsFolderComeFromTheSettingsFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("KV.ini");
    const paradox::BdeAliases geen(ini);
    EXPECT_FALSE(geen.hasAlias("ZMWIN"));
    EXPECT_FALSE(geen.path("ZMWIN").has_value());

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Firebird]\nZMWIN=/verkeerd\n[bde]\nzmwin = /data/oud\nLEEG=\n");
    f.close();
    const paradox::BdeAliases aliassen(ini);
    EXPECT_TRUE(aliassen.hasAlias("ZMWIN"));
    EXPECT_EQ(aliassen.path("ZMWIN").value_or("?"), "/data/oud");
    EXPECT_EQ(aliassen.path("Leeg").value_or("?"), "");
    EXPECT_FALSE(aliassen.path("ANDERS").has_value());
}

} // namespace

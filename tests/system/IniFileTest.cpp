/*
 * Tests sys::IniFile, a settings-file reader, and sys::quotedText. The cases cover section and key
 * lookup that ignores case with the first occurrence winning, integer parsing that falls back to
 * the default, text encodings (UTF-8 with a mark, the Windows Western code page, UTF-16 in either
 * byte order with or without a mark), limits on value and file size, and files that are not text.
 * problem() tells of trouble with the whole file, while refusal() names one rejected value; in
 * both cases reads return the caller's default. The fixture's write puts raw bytes into KV.ini in
 * a temporary folder and returns its path.
 */
#include "system/IniFile.h"
#include "system/MessageText.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString write(const QByteArray& content) {
        const QString name = dir.filePath(QStringLiteral("KV.ini"));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return name;
    }
    QTemporaryDir dir;
};

TEST_F(IniFileTest, SectionsAndKeysIgnoreCaseAndValuesStayAsWritten) {
    // Lines starting with ';' or '#' are comments, a value is split at its first '=' and only
    // trimmed at its ends, so inner quotes, semicolons and commas stay, and the repeated
    // [Firebird] section does not override the first one.
    const sys::IniFile ini(write("; comment\r\n"
                                 "[firebird]\r\n"
                                 "DATABASE = C:\\Data\\\"KV\".KDB;extra, more \r\n"
                                 "password=a=b\r\n"
                                 "# another comment\r\n"
                                 "[KvBackup]\r\n"
                                 "Bestemmingsmap=/var/backup/kv dir\r\n"
                                 "[Firebird]\r\n"
                                 "Database=second section loses\r\n"));
    ASSERT_TRUE(ini.exists());
    EXPECT_EQ(ini.readString("Firebird", "Database", "x"),
              QStringLiteral("C:\\Data\\\"KV\".KDB;extra, more"));
    EXPECT_EQ(ini.readString("FIREBIRD", "Password", "x"), QStringLiteral("a=b"));
    EXPECT_EQ(ini.readString("kvbackup", "BESTEMMINGSMAP", "x"),
              QStringLiteral("/var/backup/kv dir"));
    // A missing key and a missing section both give the default.
    EXPECT_EQ(ini.readString("Firebird", "Role", "default"), QStringLiteral("default"));
    EXPECT_EQ(ini.readString("Other", "Database", "default"), QStringLiteral("default"));
}

TEST_F(IniFileTest, IntegersFallBackToTheDefaultWhenNotAWholeNumber) {
    // Blanks around the number and a leading plus are accepted; decimals, trailing letters, hex
    // and values past the 32-bit range give 42, while 2147483647 is still read.
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"1", 1},    {" -7 ", -7}, {"+3", 3},           {"", 42},     {"abc", 42},
        {"1.5", 42}, {"1x", 42},   {"99999999999", 42}, {"0x10", 42}, {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        // Each case writes a fresh file and looks up lower-case names against upper-case ones.
        const sys::IniFile ini(write(QByteArray("[A]\nN=") + c.value + "\n"));
        EXPECT_EQ(ini.readInteger("a", "n", 42), c.expected) << c.value;
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
    const sys::IniFile ini(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString("Firebird", "User", "SYSDBA"), QStringLiteral("SYSDBA"));
    EXPECT_EQ(ini.readInteger("Firebird", "AutoLogon", 0), 0);
}

TEST_F(IniFileTest, ReadsUtf8AndWindowsWesternText) {
    // "Gebruiker=Zoë €" in UTF-8 (with a byte order mark) and in the Windows code page.
    const sys::IniFile utf8(write("\xEF\xBB\xBF[A]\nGebruiker=Zo\xC3\xAB \xE2\x82\xAC\n"));
    EXPECT_EQ(utf8.readString("A", "Gebruiker", ""), QStringLiteral("Zoë €"));
    // Without a mark and not valid UTF-8, the bytes are read in the Windows Western code page and
    // give the same text.
    const sys::IniFile western(write("[A]\nGebruiker=Zo\xEB \x80\n"));
    EXPECT_EQ(western.readString("A", "Gebruiker", ""), QStringLiteral("Zoë €"));
}

TEST_F(IniFileTest, AnOverlongValueIsRefusedByName) {
    const QByteArray lang(100 * 1024, 'x');
    const sys::IniFile ini(write("[Firebird]\nDatabase=/" + lang + "\nUser=anna\n"));
    // A 100 KiB value refuses only itself: problem() stays empty and the other key in the section
    // still reads.
    EXPECT_TRUE(ini.problem().isEmpty());
    EXPECT_EQ(ini.readString("Firebird", "Database", "standaard"), QStringLiteral("standaard"));
    EXPECT_EQ(ini.readString("Firebird", "User", ""), QStringLiteral("anna"));
    const QString weigering = ini.refusal("Firebird", "Database");
    EXPECT_TRUE(weigering.contains(QStringLiteral("Database"))) << weigering.toStdString();
    // The refusal names the key and the limit in a short message; a key that was taken has no
    // refusal.
    EXPECT_TRUE(weigering.contains(QStringLiteral("4096"))) << weigering.toStdString();
    EXPECT_LT(weigering.size(), 200);
    EXPECT_TRUE(ini.refusal("Firebird", "User").isEmpty());
    // The longest value still taken.
    const QByteArray grens(sys::IniFile::kMaxValueLength, 'y');
    const sys::IniFile net(write("[A]\nB=" + grens + "\n"));
    EXPECT_EQ(net.readString("A", "B", "").size(), sys::IniFile::kMaxValueLength);
    EXPECT_TRUE(net.refusal("A", "B").isEmpty());
}

TEST_F(IniFileTest, Utf16IsReadWithOrWithoutAByteOrderMark) {
    const QString tekst = QStringLiteral("[Firebird]\r\nUser=Zoë\r\nAutoLogon=1\r\n");
    for (const auto codering : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encoder(codering);
        const QByteArray bytes = encoder.encode(tekst);
        const QByteArray merk =
            codering == QStringConverter::Utf16LE ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        // Without a mark the encoding must be told from the bytes alone; both forms must give the
        // same values.
        for (const QByteArray& inhoud : {QByteArray(merk + bytes), bytes}) {
            const sys::IniFile ini(write(inhoud));
            EXPECT_TRUE(ini.problem().isEmpty()) << ini.problem().toStdString();
            EXPECT_EQ(ini.readString("firebird", "user", ""), QStringLiteral("Zoë"));
            EXPECT_EQ(ini.readInteger("firebird", "autologon", 0), 1);
        }
    }
}

TEST_F(IniFileTest, AFileLargerThanASettingsFileIsToldAndReadsAsEmpty) {
    const QByteArray kop("[Firebird]\nUser=anna\n");
    // Filling with ';' makes one long comment line that ends exactly one byte over kMaxFileSize;
    // chopped(1) below gives a file of exactly the limit, which still reads.
    const QByteArray groot = kop + QByteArray(sys::IniFile::kMaxFileSize - kop.size() + 1, ';');
    const sys::IniFile ini(write(groot));
    EXPECT_TRUE(ini.exists());
    EXPECT_TRUE(ini.problem().contains(QStringLiteral("KV.ini is groter dan 1 MB")))
        << ini.problem().toStdString();
    // An oversized file is not read at all, so even the key before the filler gives the default.
    EXPECT_EQ(ini.readString("Firebird", "User", "standaard"), QStringLiteral("standaard"));
    // The largest file still read.
    const sys::IniFile net(write(groot.chopped(1)));
    EXPECT_TRUE(net.problem().isEmpty()) << net.problem().toStdString();
    EXPECT_EQ(net.readString("Firebird", "User", "standaard"), QStringLiteral("anna"));
}

TEST_F(IniFileTest, AFileThatIsNoTextIsToldAndReadsAsEmpty) {
    // The length 24 keeps the embedded NUL bytes that a C string would stop at; with them the
    // whole file is rejected, the section before them too.
    const sys::IniFile ini(write(QByteArray("[Firebird]\nUser=a\0\x01\x02\0\0b\n", 24)));
    EXPECT_TRUE(ini.exists());
    EXPECT_TRUE(ini.problem().contains(QStringLiteral("KV.ini"))) << ini.problem().toStdString();
    EXPECT_EQ(ini.readString("Firebird", "User", "standaard"), QStringLiteral("standaard"));
}

TEST(QuotedText, ControlCharactersShowAsQuestionMarksAndLongTextsAreCut) {
    // Tab, newline and DEL each become '?'.
    EXPECT_EQ(sys::quotedText(QStringLiteral("a\tb\nc\x7f")), QStringLiteral("a?b?c?"));
    EXPECT_EQ(sys::quotedText(QStringLiteral("/data/kv.kdb")), QStringLiteral("/data/kv.kdb"));
    // The text is cut to the given length and "..." appended.
    EXPECT_EQ(sys::quotedText(QString(500, QLatin1Char('x')), 10),
              QString(10, QLatin1Char('x')) + QStringLiteral("..."));
    // Never half a character.
    const QString emoji = QStringLiteral("ab\U0001F600");
    // Three units would end inside the emoji's surrogate pair, so only "ab" is kept.
    EXPECT_EQ(sys::quotedText(emoji, 3), QStringLiteral("ab..."));
}

} // namespace

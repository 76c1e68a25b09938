#include "system/IniFile.h"

#include <QFile>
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
    EXPECT_EQ(ini.readString("Firebird", "Role", "default"), QStringLiteral("default"));
    EXPECT_EQ(ini.readString("Other", "Database", "default"), QStringLiteral("default"));
}

TEST_F(IniFileTest, IntegersFallBackToTheDefaultWhenNotAWholeNumber) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"1", 1},    {" -7 ", -7}, {"+3", 3},           {"", 42},     {"abc", 42},
        {"1.5", 42}, {"1x", 42},   {"99999999999", 42}, {"0x10", 42}, {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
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
    const sys::IniFile western(write("[A]\nGebruiker=Zo\xEB \x80\n"));
    EXPECT_EQ(western.readString("A", "Gebruiker", ""), QStringLiteral("Zoë €"));
}

} // namespace

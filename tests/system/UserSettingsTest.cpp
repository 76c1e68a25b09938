/*
 * Tests sys::UserSettings against a file chosen with sys::setUserSettingsFile. Values round-trip,
 * a missing key reads as an empty string, and write reports failure when the folder cannot be
 * made. SetUp names a subfolder that does not yet exist, so the first write must create it;
 * TearDown resets the choice with an empty name.
 */
#include "system/UserSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class UserSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::setUserSettingsFile(dir.filePath(QStringLiteral("sub/settings.conf")));
    }
    void TearDown() override { sys::setUserSettingsFile(QString()); }
    QTemporaryDir dir;
};

TEST_F(UserSettingsTest, ValuesRoundTripInTheChosenFile) {
    // Quotes, semicolons and blanks in a stored list must come back unchanged.
    const QString list = QStringLiteral("\"/home/an na/KV.kdb\";/data/kv.kdb;\"a;b\";\"x\"\"y\"");
    ASSERT_TRUE(sys::UserSettings::write(QStringLiteral("Kervamo database"), list));
    ASSERT_TRUE(
        sys::UserSettings::write(QStringLiteral("Kervamo gebruiker"), QStringLiteral("Zoë")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sub/settings.conf"))));
    EXPECT_EQ(sys::UserSettings::read(QStringLiteral("Kervamo database")), list);
    EXPECT_EQ(sys::UserSettings::read(QStringLiteral("Kervamo gebruiker")), QStringLiteral("Zoë"));
    EXPECT_EQ(sys::UserSettings::read(QStringLiteral("missing")), QString());
}

TEST_F(UserSettingsTest, WriteReportsAFolderThatCannotBeMade) {
    // A file stands where the folder should be.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The plain file named "file" stands in the path, so its folder cannot be created.
    sys::setUserSettingsFile(dir.filePath(QStringLiteral("file/settings.conf")));
    EXPECT_FALSE(
        sys::UserSettings::write(QStringLiteral("Kervamo gebruiker"), QStringLiteral("x")));
}

} // namespace

/*
 * Tests how MaakVerbinding reads KV.ini and refuses bad values in it: an overlong value, a user
 * number out of range, switches that are no whole number, an oversized file, a failed automatic
 * log-on and a file in UTF-16. Each test writes KV.ini, logs on through the fixture, and checks
 * the globals, the scripted log-in dialog and the messages shown. The log-in dialog cancels when
 * no step is scripted, so a log-on that falls back to it returns false.
 */
#include "LoginFixture.h"

#include "fb/Attachment.h"
#include "testutils/TestDatabase.h"

namespace {

using logintest::LoginFixture;

class KVIniTest : public LoginFixture {
protected:
    // One attachment per test, reused across cases; the looping tests disconnect it after each
    // successful log-on.
    fb::Attachment attachment;
};

TEST_F(KVIniTest, AnOverlongValueIsRefusedByNameAndTheDialogFollows) {
    // A value of 100 KiB is refused, and the message must still name the key and stay short rather
    // than quote the value.
    const QByteArray lang(100 * 1024, 'x');
    writeIni("[Firebird]\nDatabase=/" + lang + "\nAutoLogon=1\n");
    EXPECT_FALSE(logOn(attachment)); // the dialog is cancelled
    EXPECT_EQ(login.shown.size(), 1u);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString tekst = dialogs.shown()[0].text;
    EXPECT_TRUE(tekst.contains(QStringLiteral("Database"))) << tekst.toStdString();
    EXPECT_LT(tekst.size(), 300);
    // The overlong value must not end up in Databasebestand.
    EXPECT_TRUE(Databasebestand.size() < 1000);
}

TEST_F(KVIniTest, AUserNumberOutsideTheSafeRangeIsRefused) {
    testutils::TestDatabase db;
    // Below 1, above 999999, beyond int range, or no whole number: each is told once and leaves
    // Gebruikersnummer at 0.
    for (const char* nummer :
         {"-3", "-1", "1000000", "2147483647", "99999999999999999999", "abc", "1,5"}) {
        SCOPED_TRACE(nummer);
        dialogs.clear();
        writeIni("[Firebird]\nDatabase=" + db.path().toUtf8() +
                 "\nAutoLogon=1\nGebruikersnummer=" + nummer + "\n");
        // A bad user number does not stop the automatic log-on; only the number is dropped.
        ASSERT_TRUE(logOn(attachment));
        EXPECT_EQ(Gebruikersnummer, 0);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text,
                  QStringLiteral("Gebruikersnummer %1 in KV.ini ligt niet tussen 1 en 999999 en "
                                 "wordt niet gebruikt.")
                      .arg(QLatin1String(nummer)));
        // Disconnects so that the next case connects afresh on the same attachment.
        attachment.disconnect();
    }
    // 999999 is the upper bound itself and is accepted without a message.
    dialogs.clear();
    writeIni("[Firebird]\nDatabase=" + db.path().toUtf8() +
             "\nAutoLogon=1\nGebruikersnummer=999999\n");
    ASSERT_TRUE(logOn(attachment));
    EXPECT_EQ(Gebruikersnummer, 999999);
    EXPECT_TRUE(dialogs.shown().empty());
}

// A switch that is no whole number is told as a wrong user number is, and is 0: no
// automatic log-on, no user and password boxes.
TEST_F(KVIniTest, ASwitchThatIsNoWholeNumberIsToldAndIsZero) {
    testutils::TestDatabase db;
    // 99999999999 is refused like a word because it does not fit a whole number; blanks around 1
    // are allowed, and that case must connect without a message.
    const struct {
        const char* regel;
        const char* melding;
    } gevallen[] = {
        {"AutoLogon=ja", "AutoLogon \"ja\" in KV.ini is geen geheel getal en wordt niet "
                         "gebruikt; AutoLogon is 0."},
        {"AutoLogon=99999999999", "AutoLogon \"99999999999\" in KV.ini is geen geheel getal en "
                                  "wordt niet gebruikt; AutoLogon is 0."},
        {"LogonComplete=yes", "LogonComplete \"yes\" in KV.ini is geen geheel getal en wordt "
                              "niet gebruikt; LogonComplete is 0."},
        {"AutoLogon= 1 ", nullptr},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.regel);
        dialogs.clear();
        login.shown.clear();
        writeIni("[Firebird]\nDatabase=" + db.path().toUtf8() + "\n" + g.regel + "\n");
        const bool verbonden = logOn(attachment);
        // A null message marks a valid switch: connected and silent.
        if (g.melding == nullptr) {
            EXPECT_TRUE(verbonden);
            EXPECT_TRUE(dialogs.shown().empty());
            attachment.disconnect();
            continue;
        }
        EXPECT_FALSE(verbonden); // the dialog came and was cancelled
        EXPECT_EQ(login.shown.size(), 1u);
        // Both switches read 0 whichever one was wrong, so the dialog is shown instead of an
        // automatic log-on.
        EXPECT_EQ(AutoLogon, 0);
        EXPECT_EQ(LogonComplete, 0);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(g.melding));
    }
}

TEST_F(KVIniTest, AnOversizedKvIniIsRefusedAndTheDialogFollows) {
    testutils::TestDatabase db;
    // Two MiB of semicolons after valid keys push KV.ini past 1 MB; the whole file is refused, so
    // even AutoLogon=1 goes unused.
    writeIni("[Firebird]\nDatabase=" + db.path().toUtf8() + "\nAutoLogon=1\n" +
             QByteArray(2 * 1024 * 1024, ';') + "\n");
    EXPECT_FALSE(logOn(attachment)); // no automatic log-on; the dialog is cancelled
    EXPECT_EQ(login.shown.size(), 1u);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("groter dan 1 MB")))
        << dialogs.shown()[0].text.toStdString();
}

TEST_F(KVIniTest, AFailedAutomaticLogOnSaysWhyInDutchBelowItsHeadline) {
    // A file that exists but holds only text, to get the not-a-database reason apart from the
    // missing-file reason.
    const QString tekstbestand = root.path() + "/tekst.kdb";
    QFile f(tekstbestand);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("geen database\n");
    f.close();
    const struct {
        QString bestand;
        const char* uitleg;
    } gevallen[] = {
        {root.path() + "/ontbreekt.kdb", "bestaat niet"},
        {tekstbestand, "geen databestand"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.uitleg);
        dialogs.clear();
        writeIni("[Firebird]\nDatabase=" + g.bestand.toUtf8() + "\nAutoLogon=1\n");
        EXPECT_FALSE(logOn(attachment));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        // The message must split on \n\r into exactly two lines: the fixed head line, then the
        // Dutch reason followed by the engine's own text.
        const QStringList regels = dialogs.shown()[0].text.split(QStringLiteral("\n\r"));
        ASSERT_EQ(regels.size(), 2) << dialogs.shown()[0].text.toStdString();
        EXPECT_EQ(regels[0], QStringLiteral("KV.ini bestand gevonden met onjuiste inloggegevens."));
        EXPECT_TRUE(regels[1].contains(QString::fromLatin1(g.uitleg))) << regels[1].toStdString();
        // The engine's own text stays, as detail below.
        EXPECT_TRUE(regels[1].contains(QStringLiteral("(Melding van de database: ")));
    }
}

TEST_F(KVIniTest, AKvIniInUtf16IsRead) {
    testutils::TestDatabase db;
    const QString tekst = QStringLiteral("[Firebird]\r\nDatabase=%1\r\nAutoLogon=1\r\n"
                                         "Gebruikersnummer=7\r\n")
                              .arg(db.path());
    // A UTF-16 little-endian byte order mark, followed by each QChar as its low byte and then its
    // high byte.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : tekst) {
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    writeIni(utf16);
    ASSERT_TRUE(logOn(attachment));
    EXPECT_EQ(Gebruikersnummer, 7);
    // The automatic log-on succeeds from the UTF-16 file, so the dialog never appears.
    EXPECT_TRUE(login.shown.empty());
}

} // namespace

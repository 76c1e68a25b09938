/*
 * Tests MaakVerbinding, which first tries KV.ini and otherwise shows the log-in dialog until a
 * log-on succeeds or the dialog is cancelled. The scripted dialog plays the user and the scripted
 * dialogs record every message. The per-user settings file holds the recent database list under
 * Kervamo database and the last user under Kervamo gebruiker. The cases cover the automatic
 * log-on, the fall-back from a bad KV.ini, the offer of a demo copy and the recent list's order
 * and cap. They also cover the Dutch texts for bad files, names and engine failures.
 */
#include "LoginFixture.h"

#include "core/basis/IBDBnameUtils.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "system/DelimitedText.h"
#include "testutils/AnderProgramma.h"
#include "testutils/TestDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace {

using logintest::LoginFixture;
using Type = testutils::ScriptedDialogs::Shown::Type;

class MaakVerbindingTest : public LoginFixture {
protected:
    // Where the first start puts its copy of the demo database: the KV folder inside the
    // LocalAppData folder that the fixture sets.
    QString demo() const { return home() + "/KV/Demo_KV.KDB"; }
    QString setting(const QString& name) { return sys::UserSettings::read(name); }
    void setSetting(const QString& name, const QString& value) {
        ASSERT_TRUE(sys::UserSettings::write(name, value));
    }
    // A copy of the template in a folder whose name holds a blank.
    QString database(const QString& name) {
        // The blank in mijn data means every path made here holds a space.
        const QString dir = root.path() + "/mijn data";
        QDir().mkpath(dir);
        const QString path = dir + "/" + name;
        EXPECT_TRUE(QFile::copy(testutils::templateFile(), path));
        // Owner-only read and write, the same permissions the demo copy gets.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    testutils::TestDatabase db;
    fb::Attachment attachment;
};

TEST_F(MaakVerbindingTest, AutomaticLogOnFromKvIniNeedsNoDialog) {
    // Lower-case section and key names and CRLF line ends are still read.
    writeIni("[firebird]\r\ndatabase=" + db.path().toUtf8() +
             "\r\nAutoLogon=1\r\nRole=Planner\r\nGebruikersnummer=5\r\n");
    ASSERT_TRUE(logOn(attachment));

    EXPECT_TRUE(attachment.isConnected());
    EXPECT_TRUE(login.shown.empty());
    EXPECT_TRUE(dialogs.shown().empty());
    // An automatic log-on stores neither the recent list nor the user.
    EXPECT_FALSE(hasSetting("Kervamo database"));
    EXPECT_FALSE(hasSetting("Kervamo gebruiker"));
    EXPECT_EQ(Databasebestand, db.path());
    // KV.ini names no user, so SYSDBA is used, with a non-empty password.
    EXPECT_EQ(Gebruikersnaam, QStringLiteral("SYSDBA"));
    EXPECT_FALSE(Wachtwoord.isEmpty());
    EXPECT_EQ(Servernaam, QString());
    // The fixture starts protocol at 99, so this check shows that MaakVerbinding set it.
    EXPECT_EQ(protocol, ProtocolLokaal);
    EXPECT_EQ(Gebruikersnummer, 5);
    EXPECT_EQ(AutoLogon, 1);
    // The parameters actually sent: the role from KV.ini, the WIN1252 character set and dialect 3.
    const fb::ConnectParams& sent = attachment.params();
    EXPECT_EQ(sent.database, db.path());
    EXPECT_EQ(sent.user, QStringLiteral("SYSDBA"));
    EXPECT_EQ(sent.password, Wachtwoord);
    EXPECT_EQ(sent.role, QStringLiteral("Planner"));
    EXPECT_EQ(sent.charset, QStringLiteral("WIN1252"));
    EXPECT_EQ(sent.dialect, 3);

    QString server;
    QString file;
    // DatabaseInfoNaam reads the file name back from the live connection.
    DatabaseInfoNaam(attachment, server, file);
    EXPECT_EQ(file, db.path());
}

TEST_F(MaakVerbindingTest, BadKvIniShowsTheErrorAndFallsBackToTheDialog) {
    // A path under a folder that does not exist, so the automatic log-on fails.
    const QString bad = root.path() + "/gone/KV.kdb";
    writeIni("[Firebird]\nDatabase=" + bad.toUtf8() + "\nAutoLogon=1\n");
    login.then([&](TLoginInvoer& in) {
        EXPECT_EQ(in.Naam, bad); // KV.ini's database stands in the box
        // No recent list is stored yet, so the list offered holds only the demo path.
        EXPECT_EQ(in.Lijst, QStringList{demo()});
        in.Naam = db.path();
        return true;
    });
    ASSERT_TRUE(logOn(attachment));

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& shown = dialogs.shown()[0];
    EXPECT_EQ(shown.type, Type::MessageBox);
    EXPECT_EQ(shown.caption, QStringLiteral("Foutmelding"));
    const QString prefix =
        QStringLiteral("KV.ini bestand gevonden met onjuiste inloggegevens.\n\r");
    EXPECT_TRUE(shown.text.startsWith(prefix)) << shown.text.toStdString();
    // More than ten characters follow the head line because the engine's text is appended, and the
    // message ends in a full stop.
    EXPECT_GT(shown.text.size(), prefix.size() + 10); // the server's own text follows
    EXPECT_TRUE(shown.text.endsWith(QLatin1Char('.')));
    // AutoLogon is reset to 0 after the failed attempt.
    EXPECT_EQ(AutoLogon, 0);
    EXPECT_EQ(Databasebestand, db.path());
    // The chosen file differs from the first one offered, so the list is stored with that file
    // first and the demo path behind it.
    EXPECT_EQ(sys::fromDelimitedText(setting("Kervamo database")),
              (QStringList{db.path(), demo()}));
    EXPECT_EQ(setting("Kervamo gebruiker"), QStringLiteral("SYSDBA"));
}

TEST_F(MaakVerbindingTest, AutoLogonWithoutDatabaseShowsTheDialogSilently) {
    // AutoLogon without a Database skips the attempt and any message; the dialog is shown and then
    // cancelled.
    writeIni("[Firebird]\nAutoLogon=1\n");
    EXPECT_FALSE(logOn(attachment));
    EXPECT_EQ(login.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(attachment.isConnected());
}

TEST_F(MaakVerbindingTest, FirstStartOffersACopyOfTheDemoDatabase) {
    // On a first start with no KV.ini and no stored list, the demo copy is both the only entry and
    // the name in the box, and the user box is hidden with SYSDBA preset.
    login.then([&](TLoginInvoer& in) {
        EXPECT_EQ(in.Lijst, QStringList{demo()});
        EXPECT_EQ(in.Naam, demo());
        EXPECT_FALSE(in.ToonGebruiker);
        EXPECT_EQ(in.Gebruiker, QStringLiteral("SYSDBA"));
        EXPECT_FALSE(in.Wachtwoord.isEmpty());
        EXPECT_EQ(in.Map, home() + "/KV");
        EXPECT_TRUE(in.ServerTekst.isEmpty());
        return true;
    });
    ASSERT_TRUE(logOn(attachment));

    EXPECT_EQ(attachment.params().database, demo());
    // The demo copy gets no group or other permission bit.
    EXPECT_EQ(QFile::permissions(demo()) & 0x0077, 0);
    EXPECT_EQ(Databasebestand, demo());
    // Logging on to the name offered first leaves the recent list alone.
    EXPECT_EQ(setting("Kervamo database"), QString());
    EXPECT_EQ(setting("Kervamo gebruiker"), QStringLiteral("SYSDBA"));
}

TEST_F(MaakVerbindingTest, TheDemoCopyNeverReplacesAFile) {
    // A file of our own already stands at the demo path.
    QDir().mkpath(home() + "/KV");
    QFile mine(demo());
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();

    // The existing file is offered as it is, and its contents stay unchanged rather than being
    // overwritten by the template.
    EXPECT_EQ(StandaardDatabestanden(), demo());
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));

    setSetting("Kervamo database", "/a.kdb;/b.kdb");
    // Once a recent list is stored, it is returned exactly as stored instead of the demo path.
    EXPECT_EQ(StandaardDatabestanden(), QStringLiteral("/a.kdb;/b.kdb"));
}

TEST_F(MaakVerbindingTest, ChosenFileMovesToTheTopOfTheRecentList) {
    const QString a = database("a.kdb");
    const QString b = database("b.kdb");
    // Stored in the order a, b, so a is the name that stands in the box.
    setSetting("Kervamo database", sys::toDelimitedText({a, b}));

    login.then([&](TLoginInvoer& in) {
        EXPECT_EQ(in.Lijst, (QStringList{a, b}));
        EXPECT_EQ(in.Naam, a);
        in.Naam = b;
        return true;
    });
    ASSERT_TRUE(logOn(attachment));
    // Choosing b rewrites the list with b first, each name in double quotes and separated by a
    // semicolon.
    EXPECT_EQ(setting("Kervamo database"),
              QStringLiteral("\"") + b + QStringLiteral("\";\"") + a + QStringLiteral("\""));

    // The file offered first: the stored text stays exactly as it was.
    const QString asWritten = QStringLiteral(" \"") + b + QStringLiteral("\" ; \"") + a + "\"";
    // Rewriting would lose the blanks around the names, so unchanged text shows that the list was
    // not written again.
    setSetting("Kervamo database", asWritten);
    login.then([](TLoginInvoer&) { return true; });
    ASSERT_TRUE(logOn(attachment));
    EXPECT_EQ(attachment.params().database, b);
    EXPECT_EQ(setting("Kervamo database"), asWritten);
}

TEST_F(MaakVerbindingTest, StoredRecentListStaysWithinItsCap) {
    QStringList old;
    for (int i = 0; i < 40; ++i) {
        // Forty entries of roughly a hundred characters each, far more than the cap allows.
        old.append(QStringLiteral("/srv/oude map %1/").arg(i) + QString(80, QLatin1Char('k')));
    }
    setSetting("Kervamo database", sys::toDelimitedText(old));
    login.choose(db.path());
    ASSERT_TRUE(logOn(attachment));

    const QString stored = setting("Kervamo database");
    // The stored text stays at 2040 characters or fewer.
    EXPECT_LE(stored.size(), 2040);
    const QStringList list = sys::fromDelimitedText(stored);
    ASSERT_GT(list.size(), 2);
    EXPECT_EQ(list[0], db.path());
    // The remaining entries are the first entries of the old list in their order, whole and cut
    // off only at the end.
    EXPECT_EQ(list.mid(1), old.mid(0, list.size() - 1));
}

TEST_F(MaakVerbindingTest, FailedLogOnShowsTheServerTextAndAsksAgain) {
    const QString missing = root.path() + "/none.kdb";
    // choose says OK once; the second showing has no step left and cancels.
    login.choose(missing);
    EXPECT_FALSE(logOn(attachment));

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& shown = dialogs.shown()[0];
    EXPECT_EQ(shown.caption, QStringLiteral("Foutmelding"));
    // The head line names the file the dialog tried, and the server's text follows it.
    const QString prefix = QStringLiteral("Kervamo databestand ") + missing +
                           QStringLiteral(" kon niet geopend worden.\n\r");
    EXPECT_TRUE(shown.text.startsWith(prefix)) << shown.text.toStdString();
    EXPECT_GT(shown.text.size(), prefix.size() + 10);
    // The dialog comes back with the same entries; cancelling it logs on nowhere.
    ASSERT_EQ(login.shown.size(), 2u);
    EXPECT_EQ(login.shown[1].Naam, missing);
    EXPECT_FALSE(attachment.isConnected());
    // Databasebestand holds the demo path offered at first, not the name that failed.
    EXPECT_EQ(Databasebestand, demo());
    // A failed log-on stores no user.
    EXPECT_FALSE(hasSetting("Kervamo gebruiker"));
}

// A file another program holds is in use, named; not damaged. In the dialog and at an
// automatic log-on, which keeps its own head line.
TEST_F(MaakVerbindingTest, AFileAnotherProgramHoldsIsToldAsInUse) {
    const QString bezet = database(QStringLiteral("bezet.kdb"));
    testutils::AnderProgramma ander(bezet);
    // Holds the file as another program would; if that fails, the reason is printed with the
    // failure.
    ASSERT_TRUE(ander.open()) << ander.fout().toStdString();
    writeIni("[Firebird]\nDatabase=" + bezet.toUtf8() + "\nAutoLogon=1\n");
    login.choose(bezet);
    // The automatic log-on fails first, then the dialog's one OK fails too, so two messages are
    // shown.
    EXPECT_FALSE(logOn(attachment));

    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join('|').toStdString();
    const QString inGebruik = QStringLiteral("\n\rHet databestand ") + bezet +
                              QStringLiteral(" is in gebruik bij een ander programma");
    // The first message carries KV.ini's head line and the second the dialog's, each followed by
    // the same in-use sentence.
    const QString koppen[] = {QStringLiteral("KV.ini bestand gevonden met onjuiste inloggegevens."),
                              QStringLiteral("Kervamo databestand ") + bezet +
                                  QStringLiteral(" kon niet geopend worden.")};
    for (int i = 0; i < 2; ++i) {
        const QString& tekst = dialogs.shown()[i].text;
        EXPECT_TRUE(tekst.startsWith(koppen[i] + inGebruik)) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QStringLiteral("beschadigd"))) << tekst.toStdString();
    }
    // The file stays where it was, neither removed nor replaced.
    EXPECT_TRUE(QFileInfo::exists(bezet));
}

// The engine that cannot use its own lock folder is told as such, naming the folder, below the
// automatic log-on's head line: a file where the folder should be, or a folder whose parent is
// not there. The engine reads its folder once per process: the log-on runs in a child process
// of this test program with a lock folder it cannot use.
TEST_F(MaakVerbindingTest, AnEngineThatCannotUseItsFolderIsToldSoNamingIt) {
    // In the child process started below, the test only logs on and prints each message prefixed
    // with MELDING, for the parent to read.
    if (qEnvironmentVariableIsSet("KV_WERKMAP_KIND")) {
        writeIni("[Firebird]\nDatabase=" + db.path().toUtf8() + "\nAutoLogon=1\n");
        EXPECT_FALSE(logOn(attachment));
        for (const auto& d : dialogs.shown()) {
            std::printf("MELDING %s\n", d.text.toUtf8().constData());
        }
        return;
    }
    // A plain file at the path the engine is told to use as its lock folder.
    const QString geenMap = root.path() + QStringLiteral("/geen-map");
    QFile bestand(geenMap);
    ASSERT_TRUE(bestand.open(QIODevice::WriteOnly)); // a file where the folder should be
    bestand.close();
    // Two unusable lock folders: the plain file, and a folder under a parent that does not exist.
    for (const QString& map : QStringList{geenMap, root.path() + QStringLiteral("/weg/slot")}) {
        SCOPED_TRACE(map.toStdString());
        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_WERKMAP_KIND"), QStringLiteral("1"));
        // FIREBIRD_LOCK points the child's engine at the unusable folder.
        env.insert(QStringLiteral("FIREBIRD_LOCK"), map);
        kind.setProcessEnvironment(env);
        // Runs this same test binary filtered to this test alone, so the child takes the branch
        // above.
        kind.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=MaakVerbindingTest."
                                   "AnEngineThatCannotUseItsFolderIsToldSoNamingIt")});
        // Waits up to two minutes for the child to finish.
        ASSERT_TRUE(kind.waitForFinished(120000));
        const QString uit = QString::fromUtf8(kind.readAllStandardOutput());
        // The automatic log-on's head line, then the sentence naming the folder the engine cannot
        // use.
        EXPECT_TRUE(uit.contains(QStringLiteral("MELDING KV.ini bestand gevonden met onjuiste "
                                                "inloggegevens.\n\rDe databaseprogrammatuur "
                                                "kan zijn werkmap ") +
                                 map + QStringLiteral(" niet gebruiken")))
            << uit.toStdString();
        EXPECT_FALSE(uit.contains(QStringLiteral("beschadigd"))) << uit.toStdString();
    }
}

TEST_F(MaakVerbindingTest, ANameThatIsNoFullPathIsToldInOneCleanSentence) {
    // A bare file name gets a request for a full path, with examples. A full path wrapped in
    // quotes gets a request to drop the quotes, and the quotes appear once, from the name itself.
    const struct {
        const char* naam;
        const char* reden;
    } gevallen[] = {
        {"ok.kdb", "\"ok.kdb\" is geen volledige naam van een databestand. Geef het volledige pad "
                   "van het databestand, bijvoorbeeld /home/gebruiker/KV.kdb, of "
                   "server:/pad/KV.kdb voor een databaseserver."},
        // Copied with its quotes: the quotes are shown once.
        {"\"/home/anna/ok.kdb\"", "\"/home/anna/ok.kdb\" is geen volledige naam van een "
                                  "databestand. Geef de naam zonder de aanhalingstekens eromheen."},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        dialogs.clear();
        login.choose(QString::fromUtf8(g.naam));
        EXPECT_FALSE(logOn(attachment));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        // The whole text is compared: the head line, \n\r and the single reason, with nothing
        // else.
        EXPECT_EQ(dialogs.shown()[0].text,
                  QStringLiteral("Kervamo databestand ") + QString::fromUtf8(g.naam) +
                      QStringLiteral(" kon niet geopend worden.\n\r") + QString::fromUtf8(g.reden));
    }
}

// A user name either logs on as itself or is refused in Dutch before anything is connected;
// never a connection that fails on its first use of the name.
TEST_F(MaakVerbindingTest, AUserNameLogsOnAsItselfOrIsRefusedInDutch) {
    // Thirty-one lower-case a's come back upper-case, while Zoë and o'brien come back as typed and
    // "Anna" loses its quotes. Refused names list a part of their Dutch reason. Thirty characters
    // plus ë are still refused as too long, so the length is not counted one per character.
    const struct {
        QString naam;
        QString alsGebruiker; // CURRENT_USER after the log-on; empty: refused
        const char* reden;
    } gevallen[] = {
        {QStringLiteral("Zoë"), QStringLiteral("Zoë"), ""},
        {QStringLiteral("o'brien"), QStringLiteral("o'brien"), ""},
        {QStringLiteral("\"Anna\""), QStringLiteral("Anna"), ""},
        {QString(31, QLatin1Char('a')), QString(31, QLatin1Char('A')), ""},
        {QStringLiteral("ÅØÆ名前"), {}, "de database kan het teken '名' niet opslaan."},
        {QStringLiteral("'anna"), {}, "het aanhalingsteken aan het begin wordt niet afgesloten."},
        // A name that holds a quote is shown between quotes of the other kind.
        {QStringLiteral("\"anna"),
         {},
         "De gebruikersnaam '\"anna' kan niet worden gebruikt: het aanhalingsteken aan het begin "
         "wordt niet afgesloten."},
        {QStringLiteral("\"\""),
         {},
         "De gebruikersnaam '\"\"' kan niet worden gebruikt: er staat geen naam in."},
        {QStringLiteral(" "),
         {},
         "De gebruikersnaam \" \" kan niet worden gebruikt: er staat geen "
         "naam in."},
        {QStringLiteral("' '"), {}, "er staat geen naam in."},
        {QString(32, QLatin1Char('a')), {}, "hij is langer dan 31 tekens"},
        {QString(30, QLatin1Char('a')) + QStringLiteral("ë"), {}, "hij is langer dan 31 tekens"},
        {QStringLiteral("a\tb"), {}, "hij bevat een stuurteken."},
        // Only the server knows its roles: its refusal is told in Dutch, its text below.
        {QStringLiteral("RDB$ADMIN"),
         {},
         "De gebruikersnaam is de naam van een rol in de database"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam.toStdString());
        dialogs.clear();
        const QString naam = g.naam;
        login.then([&](TLoginInvoer& in) {
            in.Naam = db.path();
            in.Gebruiker = naam;
            return true;
        });
        const bool verbonden = logOn(attachment);
        if (!g.alsGebruiker.isEmpty()) {
            ASSERT_TRUE(verbonden);
            EXPECT_TRUE(dialogs.shown().empty());
            fb::Transaction tx(attachment);
            // CURRENT_USER gives the name the server actually took, trimmed of padding before the
            // compare.
            EXPECT_EQ(fb::selectRow(tx, QStringLiteral("select CURRENT_USER from RDB$DATABASE"))
                          .at(0)
                          .toString()
                          .trimmed(),
                      g.alsGebruiker);
            tx.commit();
            attachment.disconnect();
            continue;
        }
        EXPECT_FALSE(verbonden);
        EXPECT_FALSE(attachment.isConnected());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const QString tekst = dialogs.shown()[0].text;
        // Refusals come before any connection, under the dialog's head line, and the reason begins
        // with De.
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Kervamo databestand ") + db.path() +
                                     QStringLiteral(" kon niet geopend worden.\n\rDe ")))
            << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(g.reden))) << tekst.toStdString();
        // The reason's own full stop is not doubled.
        EXPECT_FALSE(tekst.endsWith(QStringLiteral(".."))) << tekst.toStdString();
    }
}

TEST_F(MaakVerbindingTest, EmptyUserBoxShowsTheDialogAgainWithoutAMessage) {
    // LogonComplete=1 shows the user box, filled in from User, and Server supplies the server
    // text.
    writeIni("[Firebird]\nLogonComplete=1\nUser=piet\nServer=dbhost\n");
    login.then([](TLoginInvoer& in) {
        EXPECT_TRUE(in.ToonGebruiker);
        EXPECT_EQ(in.Gebruiker, QStringLiteral("piet"));
        EXPECT_EQ(in.ServerTekst, QStringLiteral("op server \"dbhost\""));
        // An empty user box sends the dialog back with no message, and the second showing cancels.
        in.Gebruiker.clear();
        return true;
    });
    EXPECT_FALSE(logOn(attachment));
    EXPECT_EQ(login.shown.size(), 2u);
    EXPECT_TRUE(dialogs.shown().empty());
    // LogonComplete keeps its KV.ini value.
    EXPECT_EQ(LogonComplete, 1);
}

TEST_F(MaakVerbindingTest, WindowsOnlyNameIsRefusedWithTheReason) {
    // A Windows share path with a drive letter, which this log-on refuses with a reason that
    // mentions named pipes.
    login.choose(QStringLiteral("\\\\srv\\C:\\Data\\KV.KDB"));
    EXPECT_FALSE(logOn(attachment));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString text = dialogs.shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "Kervamo databestand \\\\srv\\C:\\Data\\KV.KDB kon niet geopend worden.\n\r")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Named pipes"))) << text.toStdString();
}

} // namespace

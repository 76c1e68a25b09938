/*
 * Tests the creation of a new, empty database file. The fixture copies the template into a private
 * program folder, registers that folder and logs on to a copy of the demo database. Each test then
 * drives the user's OK through Kies, which calls MaakNieuwDatabestand. It checks the outcome, the
 * scripted messages in dialogs, the target file on disk and the logon globals. DemoIsOpen is the
 * shared check that the old connection survived. The last test covers the path-character helpers
 * on their own, without the fixture.
 */
#include "cdu/CduFixture.h"
#include "core/beheer/UNieuwDatabestand.h"
#include "system/Folders.h"
#include "testutils/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns an empty QByteArray when the file cannot be opened, so a missing file compares equal to
// an empty one.
QByteArray Inhoud(const QString& bestand) {
    QFile f(bestand);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// canonicalFilePath resolves symlinks and "..", and gives an empty string for a file that does not
// exist, so two missing names also compare equal.
bool ZelfdeNaam(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

// ASSERT_TRUE inside a void helper only returns from the helper; the calling test keeps running
// after a failed open.
void Schrijf(const QString& bestand, const QByteArray& inhoud) {
    QFile f(bestand);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhoud);
}

// Logged on as SYSDBA to a copy of the demo database, with a program folder of its own
// that holds the template. The user's choice in the dialog is given as it leaves it.
class NieuwDatabestandTest : public cdutest::CduTest {
protected:
    // Order matters: the directory must exist before QFile::copy, which creates no folders, and
    // the program folder must be set before anything looks for the template.
    void SetUp() override {
        CduTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(programma() + "/DATASTRUC"));
        ASSERT_TRUE(QFile::copy(testutils::templateFile(), sjabloon()));
        sys::setProgramFolder(programma());
        ASSERT_TRUE(Open(db));
        // Set after logging on, so a later check can tell whether a failed switch restored this
        // password or kept the new one.
        Wachtwoord = QStringLiteral("proef-wachtwoord");
    }
    void TearDown() override {
        // Cleared so later tests do not look for a template in the temporary directory, which is
        // deleted with the fixture.
        sys::setProgramFolder({});
        CduTest::TearDown();
    }

    QString programma() const { return map.path() + "/prog"; }
    QString sjabloon() const { return programma() + "/DATASTRUC/DATASTRUC_KV.kdb"; }

    // OK on `naam`, with or without the log-on to it.
    TNieuwDatabestandUitkomst Kies(const QString& naam, bool inloggen = false,
                                   const QString& wachtwoord = {}) {
        // The user name is taken from the dialog's own proposal, as the dialog would pass it on
        // unchanged.
        return MaakNieuwDatabestand(
            {naam, inloggen, NieuwDatabestandVoorstel().Gebruiker, wachtwoord});
    }

    // The demo database is still the open one.
    void DemoIsOpen() {
        // The demo copy holds 25 employee records; a reopened or replaced file would show a
        // different count or an inactive table.
        EXPECT_TRUE(Ingelogd);
        EXPECT_EQ(Databasebestand, db.path());
        EXPECT_EQ(CDU->IBDatabase1.params().database, db.path());
        ASSERT_TRUE(CDU->TbWerknemer->isActive());
        EXPECT_EQ(CDU->TbWerknemer->recordCount(), 25);
    }

    testutils::TestDatabase db{testutils::demoFile()};
    QTemporaryDir map;
};

TEST_F(NieuwDatabestandTest, NeverReplacesTheOpenFileOrTheTemplate) {
    // A symlink to the open file, to show that the comparison follows links rather than comparing
    // path strings.
    ASSERT_TRUE(QFile::link(db.path(), map.path() + "/koppeling.kdb"));
    const struct {
        QString naam;
        const char* melding;
    } gevallen[] = {
        {db.path(), "is het geopende databestand"},
        {map.path() + "/koppeling.kdb", "is het geopende databestand"},
        {db.dir() + "/../" + QDir(db.dir()).dirName() + "/test.kdb", "is het geopende databestand"},
        {sjabloon(), "is het lege sjabloon"},
        {QStringLiteral("KV.kdb"), "is geen volledige naam van een bestand op deze computer"},
        {QStringLiteral("dbhost:/data/KV.kdb"),
         "is geen volledige naam van een bestand op deze computer"},
    };
    // Snapshot of the template, to prove that no refused case writes over it.
    const QByteArray leeg = Inhoud(sjabloon());
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam.toStdString());
        // Cleared per case so that exactly one error message is counted for each refused name.
        dialogs.clear();
        // Refused: the dialog asks again.
        EXPECT_EQ(Kies(g.naam), TNieuwDatabestandUitkomst::AndereNaam);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Error);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QString::fromUtf8(g.melding)))
            << dialogs.shown()[0].text.toStdString();
        EXPECT_EQ(Inhoud(sjabloon()), leeg);
        DemoIsOpen();
    }
    // Nothing was created beside the open database; its folder still holds only its own test.kdb.
    EXPECT_EQ(QDir(db.dir()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("test.kdb")});
}

TEST_F(NieuwDatabestandTest, TheDialogProposesTheAdministratorAndTheOpenFilesFolder) {
    const TNieuwDatabestandVoorstel voorstel = NieuwDatabestandVoorstel();
    EXPECT_EQ(voorstel.Huidig, Databasebestand);
    EXPECT_EQ(voorstel.Gebruiker, QStringLiteral("SYSDBA"));
    EXPECT_EQ(voorstel.BladerTitel,
              QStringLiteral("Bewaar nieuw, leeg databestand op de server als ..."));
    EXPECT_EQ(voorstel.BladerNaam, QStringLiteral("KV.KDB"));
    // Compared as directories rather than strings, so a different spelling of the same path still
    // matches.
    EXPECT_EQ(QDir(voorstel.BladerMap), QDir(QFileInfo(Databasebestand).path()));
}

TEST_F(NieuwDatabestandTest, CopiesTheTemplateIntoNewFolders) {
    // Neither folder exists yet, so the copy has to create the whole path.
    const QString doel = map.path() + "/nieuw/data/KV.KDB";
    EXPECT_EQ(Kies(doel), TNieuwDatabestandUitkomst::Klaar);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(Inhoud(doel), Inhoud(sjabloon()));
    // The new file must not be readable by the group or by others.
    EXPECT_EQ(QFile::permissions(doel) & (QFile::ReadGroup | QFile::ReadOther), 0);
    // Only the copy is left in the folder, with no temporary or backup file beside it.
    EXPECT_EQ(QDir(map.path() + "/nieuw/data").entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("KV.KDB")});
    DemoIsOpen();
}

TEST_F(NieuwDatabestandTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    const QString doel = map.path() + "/KV.KDB";
    // No comes first, then Yes; the old content is rewritten each round. Even after No the outcome
    // is Klaar, so declining does not send the user back for another name.
    for (const sys::Button antwoord : {sys::Button::No, sys::Button::Yes}) {
        SCOPED_TRACE(antwoord == sys::Button::Yes ? "ja" : "nee");
        Schrijf(doel, "oude inhoud");
        dialogs.clear();
        dialogs.answer(antwoord);
        EXPECT_EQ(Kies(doel), TNieuwDatabestandUitkomst::Klaar);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const auto& vraag = dialogs.shown()[0];
        EXPECT_EQ(vraag.text, doel + " bestaat al. Mag dit bestand overschreven worden?");
        EXPECT_EQ(vraag.caption, QStringLiteral("Kervamo"));
        EXPECT_EQ(vraag.kind, sys::MessageKind::Warning);
        EXPECT_EQ(vraag.buttons, sys::Button::Yes | sys::Button::No);
        EXPECT_EQ(Inhoud(doel),
                  antwoord == sys::Button::Yes ? Inhoud(sjabloon()) : QByteArray("oude inhoud"));
        DemoIsOpen();
    }
}

// With the template removed the copy must fail. Yes answers the overwrite question, so message 0
// is that question and message 1 is the copy error. Log-on was asked for, yet the demo stays open.
TEST_F(NieuwDatabestandTest, AFailedCopyIsReportedAndLeavesTheTargetAlone) {
    const QString doel = map.path() + "/KV.KDB";
    Schrijf(doel, "oude inhoud");
    ASSERT_TRUE(QFile::remove(sjabloon()));
    dialogs.answer(sys::Button::Yes);
    EXPECT_EQ(Kies(doel, true), TNieuwDatabestandUitkomst::Klaar);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(QStringLiteral("Bestand kon niet worden "
                                                                  "gekopieerd.")));
    EXPECT_EQ(dialogs.shown()[1].kind, sys::MessageKind::Error);
    EXPECT_EQ(Inhoud(doel), QByteArray("oude inhoud"));
    DemoIsOpen();
}

// SqlRol is set beforehand to show that the role is carried into the new connection. Password,
// charset and an empty server name come out as checked below.
TEST_F(NieuwDatabestandTest, LogsOnToTheNewFileWithTheWholeConnection) {
    const QString doel = map.path() + "/KV.KDB";
    SqlRol = QStringLiteral("KVGEBRUIKER");
    EXPECT_EQ(Kies(doel, true, QStringLiteral("geheim")), TNieuwDatabestandUitkomst::Klaar);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_TRUE(Ingelogd);
    EXPECT_EQ(Databasebestand, doel);
    EXPECT_EQ(Gebruikersnaam, QStringLiteral("SYSDBA"));
    EXPECT_EQ(Wachtwoord, QStringLiteral("geheim"));
    EXPECT_TRUE(Servernaam.isEmpty());
    const fb::ConnectParams p = CDU->IBDatabase1.params();
    EXPECT_EQ(p.database, doel);
    EXPECT_EQ(p.user, QStringLiteral("SYSDBA"));
    EXPECT_EQ(p.password, QStringLiteral("geheim"));
    EXPECT_EQ(p.role, QStringLiteral("KVGEBRUIKER"));
    EXPECT_EQ(p.charset, QStringLiteral("WIN1252"));
    // The file name the server reports is compared canonically, since it may spell the same path
    // differently.
    EXPECT_TRUE(ZelfdeNaam(CDU->IBDatabase1.info().fileName, doel));
    ASSERT_TRUE(CDU->TbWerknemer->isActive());
    // The new file comes from the empty template, so the employee table opens with no records.
    EXPECT_EQ(CDU->TbWerknemer->recordCount(), 0);
}

TEST_F(NieuwDatabestandTest, TheOldFileIsOpenedAgainWhenTheNewOneCannotBe) {
    // The copy succeeds but yields a file that cannot be opened. This forces the fall-back: an
    // open error, then a notice naming both files.
    Schrijf(sjabloon(), "geen database");
    const QString doel = map.path() + "/KV.KDB";
    EXPECT_EQ(Kies(doel, true), TNieuwDatabestandUitkomst::Klaar);
    const QStringList meldingen = dialogs.texts();
    ASSERT_EQ(meldingen.size(), 2) << meldingen.join("\n").toStdString();
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Kevamo database kan niet worden "
                                                       "geopend.\r\n")));
    EXPECT_EQ(meldingen[1], "Het nieuwe databestand " + doel +
                                " is aangemaakt, maar kon niet worden geopend.\r\n"
                                "Het vorige databestand " +
                                db.path() + " is weer geopend.");
    DemoIsOpen();
    EXPECT_EQ(Gebruikersnaam, QStringLiteral("SYSDBA"));
    // The password set in SetUp is back, so the whole old logon was restored, not only the file
    // name.
    EXPECT_EQ(Wachtwoord, QStringLiteral("proef-wachtwoord"));
}

// Any role other than database administrator gets a single message, and nothing is written.
TEST_F(NieuwDatabestandTest, OnlyTheDatabaseAdministratorMayMakeOne) {
    Gebruikersrol = QStringLiteral("Administrateur Aanstellingsgegevens");
    EXPECT_EQ(Kies(map.path() + "/KV.KDB"), TNieuwDatabestandUitkomst::Klaar);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Alleen een databasebeheerder kan een nieuw "
                                         "databestand aanmaken.")});
    EXPECT_FALSE(QFile::exists(map.path() + "/KV.KDB"));
}

// The output is preset to "oud" to prove it is overwritten even for empty input. "//" becomes two
// backslashes, so each slash is replaced on its own.
TEST(NieuwDatabestand, CharacterReplacement) {
    const struct {
        const char* in;
        const char* uit;
    } gevallen[] = {{"C:/Data/KV.KDB", "C:\\Data\\KV.KDB"},
                    {"C:\\Data\\KV.KDB", "C:\\Data\\KV.KDB"},
                    {"", ""},
                    {"//", "\\\\"}};
    for (const auto& g : gevallen) {
        QString uit = QStringLiteral("oud");
        SlashesNaarBackslashes(QString::fromUtf8(g.in), uit);
        EXPECT_EQ(uit, QString::fromUtf8(g.uit)) << g.in;
    }
    QString uit;
    // Every occurrence is replaced, not only the first.
    VervangTeken(QStringLiteral("a-b-c"), QLatin1Char('-'), QLatin1Char('+'), uit);
    EXPECT_EQ(uit, QStringLiteral("a+b+c"));
}

} // namespace

/*
 * Tests how `fb::Error` classifies engine failures into a `fb::Cause` and how it builds its Dutch
 * explanation and combined text. Most cases build errors directly from a message, an error number,
 * a list of status codes and a system error number. Others provoke real failures by connecting to
 * files that another process holds, that are read-only, or that are not databases. The sought
 * cause comes from the codes, from the system error number when the codes alone are ambiguous, and
 * from the engine's message words where those name the file, folder or character set.
 */
#include "fb/FbError.h"
#include "fb/Attachment.h"
#include "testutils/AnderProgramma.h"
#include "testutils/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>
#include <optional>

namespace {

TEST(FbError, TheUsualCausesAreToldApartByTheirCodes) {
    const struct {
        const char* naam;
        std::vector<std::intptr_t> codes;
        // The system error number separates cases that share codes. With io_error/io_open_err,
        // ENOENT and ENOTDIR mean FileMissing while EACCES means NoPermission.
        int systeemfout;
        fb::Cause oorzaak;
        const char* uitleg; // the start of the Dutch explanation
    } gevallen[] = {
        {"no file",
         {isc_io_error, isc_io_open_err},
         ENOENT,
         fb::Cause::FileMissing,
         "Het databestand bestaat niet"},
        {"no folder",
         {isc_io_error, isc_io_open_err},
         ENOTDIR,
         fb::Cause::FileMissing,
         "Het databestand bestaat niet"},
        {"no read right",
         {isc_io_error, isc_io_open_err},
         EACCES,
         fb::Cause::NoPermission,
         "U heeft geen toegang: de rechten op het databestand"},
        {"too short",
         {isc_io_error, isc_random},
         0,
         fb::Cause::NotADatabase,
         "Het bestand is geen databestand"},
        {"no database",
         {isc_bad_db_format},
         0,
         fb::Cause::NotADatabase,
         "Het bestand is geen databestand"},
        {"no server",
         {isc_network_error, isc_net_connect_err},
         0,
         fb::Cause::NoServer,
         "De databaseserver is niet bereikbaar"},
        {"unknown host",
         {isc_network_error, isc_net_lookup_err},
         0,
         fb::Cause::NoServer,
         "De databaseserver is niet bereikbaar"},
        {"password", {isc_login}, 0, fb::Cause::Login, "De gebruikersnaam of het wachtwoord"},
        {"login is a role",
         {isc_login_same_as_role_name},
         0,
         fb::Cause::Login,
         "De gebruikersnaam is de naam van een rol"},
        {"login too long", {isc_long_login}, 0, fb::Cause::Login, "De gebruikersnaam is te lang."},
        {"no rights",
         {isc_no_priv},
         0,
         fb::Cause::NoRight,
         "U heeft geen rechten voor deze gegevens"},
        {"killed",
         {isc_att_shutdown},
         0,
         fb::Cause::ConnectionLost,
         "De verbinding met de database is verbroken"},
        {"network gone",
         {isc_network_error, isc_net_read_err},
         0,
         fb::Cause::ConnectionLost,
         "De verbinding met de database is verbroken"},
        {"primary key",
         {isc_unique_key_violation, isc_random},
         0,
         fb::Cause::Duplicate,
         "Deze gegevens komen al voor."},
        {"unique index",
         {isc_no_dup, isc_random},
         0,
         fb::Cause::Duplicate,
         "Deze gegevens komen al voor."},
        {"foreign key",
         {isc_foreign_key, isc_random},
         0,
         fb::Cause::ForeignKey,
         "De gegevens verwijzen naar gegevens die er niet (meer) zijn"},
        {"changed first",
         {isc_update_conflict, isc_concurrent_transaction},
         0,
         fb::Cause::Conflict,
         "Een andere gebruiker heeft deze gegevens intussen gewijzigd"},
        {"held",
         {isc_lock_conflict, isc_concurrent_transaction},
         0,
         fb::Cause::Conflict,
         "Een andere gebruiker heeft deze gegevens intussen gewijzigd"},
        {"deadlock",
         {isc_deadlock, isc_update_conflict},
         0,
         fb::Cause::Conflict,
         "Een andere gebruiker heeft deze gegevens intussen gewijzigd"},
        {"something else", {isc_arith_except, isc_string_truncation}, 0, fb::Cause::Other, ""},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Every case uses the same message and the same -902, so only the codes and the system
        // error number decide the cause.
        const fb::Error fout(QStringLiteral("engine text."), -902, g.codes, g.systeemfout);
        EXPECT_EQ(fout.cause(), g.oorzaak);
        EXPECT_EQ(fout.message(), QStringLiteral("engine text."));
        // An unclassified error has no explanation. `text()` drops the message's closing full stop
        // ("engine text." becomes "engine text"), while `what()` still returns the message
        // unchanged.
        if (g.oorzaak == fb::Cause::Other) {
            EXPECT_TRUE(fout.explanation().isEmpty());
            EXPECT_EQ(fout.text(), QStringLiteral("engine text"));
            EXPECT_STREQ(fout.what(), "engine text.");
        } else {
            // The Dutch reason first, the engine's text below it.
            EXPECT_TRUE(fout.explanation().startsWith(QString::fromUtf8(g.uitleg)))
                << fout.explanation().toStdString();
            // A classified error's text is the explanation, a newline, then the engine's message
            // without its closing stop inside "(Melding van de database: ...)"; `what()` is that
            // same text in UTF-8.
            EXPECT_EQ(fout.text(), fout.explanation() +
                                       QStringLiteral("\n(Melding van de database: engine text)"));
            EXPECT_EQ(QString::fromUtf8(fout.what()), fout.text());
        }
    }
}

// Causes that the engine's own words complete: the file another program holds, a missing file
// named through a server (whose system error number stays there), the engine's own folders and
// a character set the server lacks. Each is told in Dutch, naming what the engine names.
TEST(FbError, CausesThatTheEnginesWordsNameAreToldWithTheirNames) {
    // In these cases the codes alone cannot give the full explanation. The message supplies the
    // file name, the folder, the character set or the reason, and the explanation must repeat what
    // it names.
    const struct {
        const char* naam;
        const char* melding;
        std::vector<std::intptr_t> codes;
        int systeemfout;
        fb::Cause oorzaak;
        const char* uitleg; // the start of the Dutch explanation
    } gevallen[] = {
        {"held by another program",
         "I/O error during \"lock\" operation for file \"/data/kv.kdb\"\n-Database already opened "
         "with engine instance, incompatible with current",
         {isc_io_error, isc_already_opened},
         0,
         fb::Cause::InUse,
         "Het databestand /data/kv.kdb is in gebruik bij een ander programma"},
        {"missing, through a server",
         "I/O error during \"open\" operation for file \"/nonexistent/map/x.kdb\"\n-Error while "
         "trying to open file\n-No such file or directory",
         {isc_io_error, isc_io_open_err},
         0,
         fb::Cause::FileMissing,
         "Het databestand bestaat niet"},
        {"no access, through a server",
         "I/O error during \"open\" operation for file \"/data/kv.kdb\"\n-Error while trying to "
         "open file\n-Permission denied",
         {isc_io_error, isc_io_open_err},
         0,
         fb::Cause::NoPermission,
         "U heeft geen toegang"},
        {"lock folder",
         "operating system directive access failed\n-Permission denied\n-/tmp/firebird/",
         {isc_sys_request},
         EACCES,
         fb::Cause::EngineFolder,
         "De databaseprogrammatuur kan zijn werkmap /tmp/firebird niet gebruiken (geen toegang). "
         "Het databestand en de inloggegevens zijn niet de oorzaak."},
        {"lock folder is a file",
         "operating system directive access failed\n-Not a directory\n-/etc/passwd/x/",
         {isc_sys_request},
         ENOTDIR,
         fb::Cause::EngineFolder,
         "De databaseprogrammatuur kan zijn werkmap /etc/passwd/x niet gebruiken (het is geen "
         "map)."},
        // The engine names the temporary name under which it tried to make the folder.
        {"lock folder that cannot be made",
         "Can not access lock files directory /nonexistent/lock.tmp.hDJ1DD",
         {isc_lock_dir_access},
         0,
         fb::Cause::EngineFolder,
         "De databaseprogrammatuur kan zijn werkmap /nonexistent/lock niet gebruiken. Het "
         "databestand en de inloggegevens zijn niet de oorzaak."},
        {"no character set",
         "bad parameters on attach or create database\n-CHARACTER SET WIN1252 is not defined",
         {isc_bad_dpb_content, isc_charset_not_found},
         0,
         fb::Cause::NoCharset,
         "De databaseserver kent de tekenset WIN1252 niet"},
        {"backup for its owner only",
         "Unable to perform operation\n-You must be either SYSDBA or owner of the database",
         {isc_adm_task_denied},
         0,
         fb::Cause::NoRight,
         "U heeft geen rechten voor deze gegevens of deze handeling"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // The two "through a server" cases have identical codes and no system error number. Only
        // the trailing "No such file or directory" or "Permission denied" in the message can tell
        // FileMissing from NoPermission.
        const fb::Error fout(QString::fromUtf8(g.melding), -902, g.codes, g.systeemfout);
        EXPECT_EQ(fout.cause(), g.oorzaak);
        EXPECT_TRUE(fout.text().startsWith(QString::fromUtf8(g.uitleg)))
            << fout.text().toStdString();
        // None of these causes may be told as a damaged file ("beschadigd"), since the file itself
        // is fine.
        EXPECT_FALSE(fout.text().contains(QStringLiteral("beschadigd")))
            << fout.text().toStdString();
    }
    // No system error number is given and the message lacks the "already opened" line. The status
    // codes alone make the error an in-use one.
    const fb::Error inGebruik(QStringLiteral("I/O error during \"lock\" operation for file \"/a\""),
                              -902, {isc_io_error, isc_already_opened});
    EXPECT_TRUE(inGebruik.isDatabaseInUse());
}

// A file another process holds with its own engine is in use, not damaged; once that process
// lets go, the file opens as it was.
TEST(FbError, AFileAnotherProcessHoldsIsInUseNotDamaged) {
    QTemporaryDir dir;
    const QString pad = dir.filePath(QStringLiteral("kv.kdb"));
    // A fresh copy of the template with owner-only rights, so this process could open it if
    // nothing else held it.
    ASSERT_TRUE(QFile::copy(testutils::templateFile(), pad));
    ASSERT_TRUE(QFile::setPermissions(pad, QFile::ReadOwner | QFile::WriteOwner));
    // Held in an optional so that `reset()` can end the other process partway through the test.
    std::optional<testutils::AnderProgramma> ander(std::in_place, pad);
    ASSERT_TRUE(ander->open()) << ander->fout().toStdString();

    fb::Attachment a;
    try {
        // The two trailing empty members leave the remaining connection settings at their
        // defaults.
        a.connect({pad, QStringLiteral("SYSDBA"), {}, {}});
        ADD_FAILURE() << "opened a file another process holds";
    } catch (const fb::Error& e) {
        // A file held through another engine must be reported as in use and named, not as damaged
        // or missing.
        EXPECT_EQ(e.cause(), fb::Cause::InUse) << e.message().toStdString();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Het databestand ") + pad +
                                        QStringLiteral(" is in gebruik bij een ander programma")))
            << e.text().toStdString();
    }
    // Once the other process has let go, the same attachment connects to the same file, showing
    // the refusal left it intact.
    ander.reset();
    a.connect({pad, QStringLiteral("SYSDBA"), {}, {}});
    EXPECT_TRUE(a.isConnected());
}

// A file the engine may read but not write is no matter of rights in the database. A
// read-only file stops the engine also where the process may write anything.
TEST(FbError, AFileThatCannotBeWrittenIsToldAsSuch) {
    QTemporaryDir dir;
    const QString pad = dir.filePath(QStringLiteral("alleenlezen.kdb"));
    ASSERT_TRUE(QFile::copy(testutils::templateFile(), pad));
    // Everyone may read the file but nobody may write it, so opening fails on the file's mode
    // rather than on missing read access.
    ASSERT_TRUE(QFile::setPermissions(pad, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    fb::Attachment verbinding;
    try {
        verbinding.connect({pad, QStringLiteral("SYSDBA"), {}, {}});
        FAIL() << "verbonden met een alleen-lezen bestand";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.cause(), fb::Cause::NoPermission) << e.message().toStdString();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral(
            "Het databestand kan niet worden beschreven: het bestand is alleen-lezen")))
            << e.text().toStdString();
        // The text must not blame access rights, and `isPermissionDenied` stays false, because
        // that is about rights inside the database, not the file's write mode.
        EXPECT_FALSE(e.text().contains(QStringLiteral("toegangsrechten")))
            << e.text().toStdString();
        EXPECT_FALSE(e.isPermissionDenied());
    }
}

// The access triggers of the database refuse a write with their own exception; any other
// exception of the database is its own message.
TEST(FbError, TheDatabasesRefusalOfAWriteIsAMissingRight) {
    // An exception raised by the database whose name is KV_GEEN_RECHT counts as a missing right.
    // The database's own message is kept, without its closing stop, after the Dutch explanation.
    const fb::Error geweigerd(
        QStringLiteral("exception 1\n-KV_GEEN_RECHT\n-Gebruiker RAPPORT mag ZIEK niet wijzigen."),
        -836, {isc_except, isc_random});
    EXPECT_EQ(geweigerd.cause(), fb::Cause::NoRight);
    EXPECT_TRUE(geweigerd.isPermissionDenied());
    EXPECT_TRUE(geweigerd.text().startsWith(QStringLiteral(
        "U heeft geen rechten om deze gegevens te wijzigen.\n(Melding van de database: "
        "exception 1\n-KV_GEEN_RECHT\n-Gebruiker RAPPORT mag ZIEK niet wijzigen)")))
        << geweigerd.text().toStdString();

    // The same error number and codes with another exception name stay Other and are not a missing
    // right.
    const fb::Error anders(QStringLiteral("exception 2\n-ANDERE_FOUT\n-iets"), -836,
                           {isc_except, isc_random});
    EXPECT_EQ(anders.cause(), fb::Cause::Other);
    EXPECT_FALSE(anders.isPermissionDenied());
}

// Three unusable files are made next to two that do not exist: a plain text file, the template cut
// to its first 5000 bytes, and the template with its first 200 bytes overwritten.
TEST(FbError, AFileThatCannotBeOpenedSaysWhy) {
    QTemporaryDir map;
    const auto pad = [&map](const char* naam) {
        return map.filePath(QString::fromLatin1(naam));
    };
    QFile tekst(pad("tekst.kdb"));
    ASSERT_TRUE(tekst.open(QIODevice::WriteOnly));
    tekst.write("geen database\n");
    tekst.close();
    QFile bron(testutils::templateFile());
    ASSERT_TRUE(bron.open(QIODevice::ReadOnly));
    const QByteArray database = bron.readAll();
    QFile kort(pad("afgebroken.kdb"));
    ASSERT_TRUE(kort.open(QIODevice::WriteOnly));
    kort.write(database.left(5000));
    kort.close();
    QFile kapot(pad("beschadigd.kdb"));
    ASSERT_TRUE(kapot.open(QIODevice::WriteOnly));
    // Only the start of the file is replaced; the rest is the real database, so the engine finds
    // data but no valid header.
    kapot.write(QByteArray(200, '\x5a') + database.mid(200));
    kapot.close();

    const struct {
        const char* bestand;
        fb::Cause oorzaak;
    } gevallen[] = {
        {"ontbreekt.kdb", fb::Cause::FileMissing},   {"geen/map/x.kdb", fb::Cause::FileMissing},
        {"tekst.kdb", fb::Cause::NotADatabase},      {"afgebroken.kdb", fb::Cause::NotADatabase},
        {"beschadigd.kdb", fb::Cause::NotADatabase},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        fb::Attachment a;
        fb::ConnectParams p;
        // Only the path and the user are set; the password keeps its default.
        p.database = pad(g.bestand);
        p.user = QStringLiteral("SYSDBA");
        try {
            a.connect(p);
            ADD_FAILURE() << "opened";
        } catch (const fb::Error& e) {
            EXPECT_EQ(e.cause(), g.oorzaak) << e.message().toStdString();
        }
    }
}

} // namespace

#include "fb/FbError.h"
#include "fb/Attachment.h"
#include "testutils/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>

namespace {

TEST(FbError, TheUsualCausesAreToldApartByTheirCodes) {
    const struct {
        const char* naam;
        std::vector<std::intptr_t> codes;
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
        {"open in another program's engine",
         {isc_io_error, isc_already_opened},
         0,
         fb::Cause::NotADatabase,
         "Het databestand is in gebruik bij een ander programma"},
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
        const fb::Error fout(QStringLiteral("engine text."), -902, g.codes, g.systeemfout);
        EXPECT_EQ(fout.cause(), g.oorzaak);
        EXPECT_EQ(fout.message(), QStringLiteral("engine text."));
        if (g.oorzaak == fb::Cause::Other) {
            EXPECT_TRUE(fout.explanation().isEmpty());
            EXPECT_EQ(fout.text(), QStringLiteral("engine text"));
            EXPECT_STREQ(fout.what(), "engine text.");
        } else {
            // The Dutch reason first, the engine's text below it.
            EXPECT_TRUE(fout.explanation().startsWith(QString::fromUtf8(g.uitleg)))
                << fout.explanation().toStdString();
            EXPECT_EQ(fout.text(), fout.explanation() +
                                       QStringLiteral("\n(Melding van de database: engine text)"));
            EXPECT_EQ(QString::fromUtf8(fout.what()), fout.text());
        }
    }
}

// A file the engine may read but not write is no matter of rights in the database. A
// read-only file stops the engine also where the process may write anything.
TEST(FbError, AFileThatCannotBeWrittenIsToldAsSuch) {
    QTemporaryDir dir;
    const QString pad = dir.filePath(QStringLiteral("alleenlezen.kdb"));
    ASSERT_TRUE(QFile::copy(testutils::templateFile(), pad));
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
        EXPECT_FALSE(e.text().contains(QStringLiteral("toegangsrechten")))
            << e.text().toStdString();
        EXPECT_FALSE(e.isPermissionDenied());
    }
}

// The access triggers of the database refuse a write with their own exception; any other
// exception of the database is its own message.
TEST(FbError, TheDatabasesRefusalOfAWriteIsAMissingRight) {
    const fb::Error geweigerd(
        QStringLiteral("exception 1\n-KV_GEEN_RECHT\n-Gebruiker RAPPORT mag ZIEK niet wijzigen."),
        -836, {isc_except, isc_random});
    EXPECT_EQ(geweigerd.cause(), fb::Cause::NoRight);
    EXPECT_TRUE(geweigerd.isPermissionDenied());
    EXPECT_TRUE(geweigerd.text().startsWith(QStringLiteral(
        "U heeft geen rechten om deze gegevens te wijzigen.\n(Melding van de database: "
        "exception 1\n-KV_GEEN_RECHT\n-Gebruiker RAPPORT mag ZIEK niet wijzigen)")))
        << geweigerd.text().toStdString();

    const fb::Error anders(QStringLiteral("exception 2\n-ANDERE_FOUT\n-iets"), -836,
                           {isc_except, isc_random});
    EXPECT_EQ(anders.cause(), fb::Cause::Other);
    EXPECT_FALSE(anders.isPermissionDenied());
}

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

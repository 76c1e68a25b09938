#include "TweeProgrammas.h"
#include "fb/EventAlerter.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "testutils/EventLoop.h"
#include "testutils/FirebirdServer.h"
#include "testutils/TestPaths.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

fb::ConnectParams login(const testutils::FirebirdServer& server, const QString& file,
                        const QString& user, const QString& password) {
    fb::ConnectParams p;
    p.database = server.databaseName(file);
    p.user = user;
    p.password = password;
    return p;
}

TEST(Server, TwoUsersOnOneFile) {
    testutils::FirebirdServer server;
    server.addUser(QStringLiteral("MARIEKE"), QStringLiteral("geheim1"));
    const QString file = server.copyDatabase(testutils::templateFile(), QStringLiteral("kv.kdb"));

    fb::Attachment admin;
    admin.connect(login(server, file, QStringLiteral("SYSDBA"), server.adminPassword()));
    EXPECT_EQ(admin.info().fileName, file);
    fb::Attachment clerk;
    clerk.connect(login(server, file, QStringLiteral("marieke"), QStringLiteral("geheim1")));

    {
        fb::Transaction tx(admin);
        fb::execute(tx, QStringLiteral(
                            "insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (1, 'Jansen')"));
        // The clerk may change employee records.
        fb::execute(tx, QStringLiteral("insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, "
                                       "GEGEVENSTOEGANG, ROL) values ('MARIEKE', 1, 2, "
                                       "'Administrateur NAW-gegevens')"));
        tx.commit();
    }

    // An event posted by one user reaches the other once.
    fb::EventAlerter alerter(clerk);
    int shutdowns = 0;
    QObject::connect(&alerter, &fb::EventAlerter::eventAlert, [&](const QString& name, int) {
        shutdowns += name == QStringLiteral("Shutdown") ? 1 : 0;
    });
    alerter.setEvents({QStringLiteral("Shutdown")});
    alerter.registerEvents();
    testutils::processEventsUntil(500);
    {
        fb::Transaction tx(admin);
        fb::execute(tx, QStringLiteral("execute block as begin post_event 'Shutdown'; end"));
        tx.commit();
    }
    testutils::processEventsUntil(60000, [&] { return shutdowns > 0; });
    testutils::processEventsUntil(500);
    EXPECT_EQ(shutdowns, 1);

    // Both edit the same row: the second is told, not silently overwritten.
    fb::Transaction a(admin, fb::TransactionOptions::readCommittedNoWait());
    fb::Transaction b(clerk, fb::TransactionOptions::readCommittedNoWait());
    fb::execute(a, QStringLiteral("update WERKNEMER set NAAM = 'A' where WERKNEMERNUMMER = 1"));
    try {
        fb::execute(b, QStringLiteral("update WERKNEMER set NAAM = 'B' where WERKNEMERNUMMER = 1"));
        FAIL() << "conflicting update accepted";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
    }
}

// A database another attachment holds cannot be dropped, and the error says it is in use (so a
// caller may try again); once it is free the drop removes the file.
TEST(Server, ADatabaseInUseIsNotDroppedAndSaysSo) {
    testutils::FirebirdServer server;
    const QString file = server.copyDatabase(testutils::templateFile(), QStringLiteral("kv.kdb"));
    const fb::ConnectParams p =
        login(server, file, QStringLiteral("SYSDBA"), server.adminPassword());
    fb::Attachment ander;
    ander.connect(p);
    fb::Attachment a;
    a.connect(p);
    try {
        a.drop();
        FAIL() << "dropped while in use";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isDatabaseInUse()) << e.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(file));
    ander.disconnect();
    a.disconnect();
    a.connect(p);
    a.drop();
    EXPECT_FALSE(QFileInfo::exists(file));

    // Errors that no waiting mends are not "in use".
    try {
        a.connect(p);
        FAIL() << "opened a dropped file";
    } catch (const fb::Error& e) {
        EXPECT_FALSE(e.isDatabaseInUse()) << e.message().toStdString();
    }
}

// One file, two engines: the server's and the one in this process. Whichever holds it, the
// other is told that the file is in use, naming it, never that it is damaged; a file missing
// on the server is told as missing, although no system error number comes over the network.
TEST(Server, AFileTheOtherEngineHoldsIsInUseAndAMissingOneIsMissing) {
    testutils::FirebirdServer server;
    const QString file = server.copyDatabase(testutils::templateFile(), QStringLiteral("kv.kdb"));
    const fb::ConnectParams viaServer =
        login(server, file, QStringLiteral("SYSDBA"), server.adminPassword());
    const fb::ConnectParams hier{file, QStringLiteral("SYSDBA"), {}, {}};
    const auto inGebruik = [&file](const fb::ConnectParams& p) {
        fb::Attachment tweede;
        try {
            tweede.connect(p);
            ADD_FAILURE() << "opened " << p.database.toStdString();
        } catch (const fb::Error& e) {
            EXPECT_EQ(e.cause(), fb::Cause::InUse) << e.message().toStdString();
            EXPECT_TRUE(e.text().contains(file)) << e.text().toStdString();
            EXPECT_TRUE(e.isDatabaseInUse());
        }
    };
    {
        fb::Attachment eerste;
        eerste.connect(viaServer);
        inGebruik(hier);
    }
    {
        fb::Attachment eerste;
        eerste.connect(hier);
        inGebruik(viaServer);
    }
    fb::Attachment weer;
    weer.connect(viaServer); // nothing was damaged
    weer.disconnect();
    EXPECT_EQ(testutils::validatieBevindingen(
                  fb::ServiceLogin{server.host(), QStringLiteral("SYSDBA"), server.adminPassword()},
                  file),
              QString());

    fb::Attachment ontbreekt;
    try {
        ontbreekt.connect(login(server, QStringLiteral("/nonexistent/map/x.kdb"),
                                QStringLiteral("SYSDBA"), server.adminPassword()));
        FAIL() << "opened a missing file";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.cause(), fb::Cause::FileMissing) << e.message().toStdString();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Het databestand bestaat niet")))
            << e.text().toStdString();
    }
}

TEST(Server, WrongPasswordIsRefused) {
    testutils::FirebirdServer server;
    const QString file = server.copyDatabase(testutils::templateFile(), QStringLiteral("kv.kdb"));
    fb::Attachment attachment;
    try {
        attachment.connect(login(server, file, QStringLiteral("SYSDBA"), QStringLiteral("fout")));
        FAIL() << "log-on accepted";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("password"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_FALSE(attachment.isConnected());
}

// The name reaches the server as the user typed it: one it does not know is refused as an
// unknown log-in, in Dutch, not by the client library as a character it cannot convert.
TEST(Server, AUserNameWithLettersBeyondAsciiIsAskedForAsTyped) {
    testutils::FirebirdServer server;
    const QString file = server.copyDatabase(testutils::templateFile(), QStringLiteral("kv.kdb"));
    fb::Attachment attachment;
    try {
        attachment.connect(login(server, file, QStringLiteral("Zoë"), QStringLiteral("geheim")));
        FAIL() << "log-on accepted";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.cause(), fb::Cause::Login) << e.message().toStdString();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("De gebruikersnaam of het wachtwoord")))
            << e.text().toStdString();
    }
    EXPECT_FALSE(attachment.isConnected());
}

} // namespace

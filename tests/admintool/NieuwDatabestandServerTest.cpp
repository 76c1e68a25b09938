/*
 * Tests making a new database file through a Firebird server and asking the server about paths on
 * its own machine. The first test makes a file beside a copied database, checks that other users
 * get no access, opens it through the server to count rows, and then checks that the last argument
 * of MaakDatabestandViaServer decides whether an existing file is replaced. The second test checks
 * BestaatOpServer on an existing and a missing path, and the Dutch text built for a failure in a
 * missing folder.
 */
#include "core/beheer/NieuwDatabestandServer.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "testutils/FirebirdServer.h"
#include "testutils/TestPaths.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A new file made through a server: the server can open it, other users of the
// machine cannot read it, and an existing file is only replaced when asked.
TEST(NieuwDatabestandServer, MadeByTheServer) {
    testutils::FirebirdServer server;
    // The copied database is only there to give a folder the server can write in; the new file is
    // made beside it.
    const QString map =
        QFileInfo(server.copyDatabase(testutils::templateFile(), QStringLiteral("kv.kdb"))).path();
    const QString pad = map + QStringLiteral("/nieuw.kdb");

    MaakDatabestandViaServer(testutils::templateFile(), server.host(), pad,
                             QStringLiteral("SYSDBA"), server.adminPassword(), false);
    ASSERT_TRUE(QFileInfo::exists(pad));
    // Keeps only the read and write bits for others; an empty Permissions means neither is set.
    EXPECT_EQ(QFile::permissions(pad) & (QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    fb::Attachment a;
    fb::ConnectParams p;
    p.database = server.databaseName(pad);
    p.user = QStringLiteral("SYSDBA");
    p.password = server.adminPassword();
    a.connect(p);
    {
        fb::Transaction tx(a);
        fb::Statement count(tx, QStringLiteral("select count(*) from WERKNEMER"));
        count.execute();
        ASSERT_TRUE(count.fetch());
        // A count of zero shows the new file opens as a database holding the WERKNEMER table, with
        // no rows in it.
        EXPECT_EQ(count.value(0).toInt(), 0);
    }
    a.disconnect();

    // The file now exists, so with false the second call must throw; the call with true replaces
    // it.
    EXPECT_THROW(MaakDatabestandViaServer(testutils::templateFile(), server.host(), pad,
                                          QStringLiteral("SYSDBA"), server.adminPassword(), false),
                 fb::Error);
    EXPECT_NO_THROW(MaakDatabestandViaServer(testutils::templateFile(), server.host(), pad,
                                             QStringLiteral("SYSDBA"), server.adminPassword(),
                                             true));
}

// The server makes the file on its own computer: whether it exists is asked there, and a
// folder that is missing there is named as such.
TEST(NieuwDatabestandServer, ExistenceAndFolderAreTheServers) {
    testutils::FirebirdServer server;
    const QString bestaand =
        server.copyDatabase(testutils::templateFile(), QStringLiteral("kv.kdb"));
    const QString wachtwoord = server.adminPassword();
    const QString sysdba = QStringLiteral("SYSDBA");
    const QString server_ = server.host();
    EXPECT_TRUE(BestaatOpServer(server_, bestaand, sysdba, wachtwoord));
    // The folder "geen-map" is never made, so this path cannot be created on the server.
    const QString nieuw = QFileInfo(bestaand).path() + QStringLiteral("/geen-map/nieuw.kdb");
    EXPECT_FALSE(BestaatOpServer(server_, nieuw, sysdba, wachtwoord));
    try {
        MaakDatabestandViaServer(testutils::templateFile(), server_, nieuw, sysdba, wachtwoord,
                                 false);
        FAIL() << "made in a folder that does not exist";
    } catch (const std::exception& e) {
        // The text is built from the caught exception and the intended path.
        const QString tekst = NietOpServerAangemaaktTekst(e, nieuw);
        EXPECT_TRUE(tekst.startsWith(
            QStringLiteral("Het databestand kon niet op de server worden aangemaakt.")));
        EXPECT_TRUE(
            tekst.contains(QFileInfo(nieuw).path() + QStringLiteral(" bestaat niet op de server")))
            << tekst.toStdString();
    }
}

} // namespace

#include "core/NieuwDatabestandServer.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "testutils/FirebirdServer.h"
#include "testutils/TestPaths.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A new file made through the machine's server: the server can open it, other users of the
// machine cannot read it, and an existing file is only replaced when asked.
TEST(NieuwDatabestandServer, MadeByTheServer) {
    testutils::FirebirdServer server;
    const QString map =
        QFileInfo(server.copyDatabase(testutils::templateFile(), QStringLiteral("kv.kdb"))).path();
    const QString pad = map + QStringLiteral("/nieuw.kdb");

    MaakDatabestandViaServer(testutils::templateFile(), QStringLiteral("127.0.0.1"), pad,
                             QStringLiteral("SYSDBA"), server.adminPassword(), false);
    ASSERT_TRUE(QFileInfo::exists(pad));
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
        EXPECT_EQ(count.value(0).toInt(), 0);
    }
    a.disconnect();

    EXPECT_THROW(MaakDatabestandViaServer(testutils::templateFile(), QStringLiteral("127.0.0.1"),
                                          pad, QStringLiteral("SYSDBA"), server.adminPassword(),
                                          false),
                 fb::Error);
    EXPECT_NO_THROW(MaakDatabestandViaServer(testutils::templateFile(), QStringLiteral("127.0.0.1"),
                                             pad, QStringLiteral("SYSDBA"), server.adminPassword(),
                                             true));
}

} // namespace

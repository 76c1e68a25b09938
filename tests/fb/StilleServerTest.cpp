#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "testutils/FirebirdServer.h"
#include "testutils/Proxy.h"
#include "testutils/TestPaths.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// A program whose commit is on its way to a server that no longer answers ends on SIGTERM
// all the same, within a generous bound, and tells why; the server rolls back what the
// program had not committed.
TEST(StilleServer, ASignalEndsAProgramWhoseCommitGetsNoAnswer) {
    testutils::FirebirdServer server;
    const QString file = server.copyDatabase(testutils::templateFile(), QStringLiteral("stil.kdb"));
    testutils::Proxy proxy(server.databaseName(file));

    QProcess hulp;
    hulp.start(QStringLiteral(STILLE_SERVER_HULP),
               {proxy.databaseName(), QStringLiteral("SYSDBA"), server.adminPassword()});
    ASSERT_TRUE(hulp.waitForStarted(60000));
    QByteArray uit;
    QElapsedTimer wacht;
    wacht.start();
    while (!uit.contains("klaar") && hulp.state() == QProcess::Running && wacht.elapsed() < 60000) {
        hulp.waitForReadyRead(100);
        uit += hulp.readAllStandardOutput();
    }
    ASSERT_TRUE(uit.contains("klaar")) << hulp.readAllStandardError().toStdString();

    proxy.cut();
    hulp.write("\n");
    // QProcess writes from its event loop or a wait: without one the line stays in its buffer.
    ASSERT_TRUE(hulp.waitForBytesWritten(60000));
    // The commit is on its way once the client sends again.
    wacht.restart();
    while (proxy.sentAfterCut() == 0 && wacht.elapsed() < 60000) {
        QThread::msleep(20);
    }
    ASSERT_GT(proxy.sentAfterCut(), 0) << "the commit was never sent";
    ASSERT_EQ(::kill(static_cast<pid_t>(hulp.processId()), SIGTERM), 0);
    ASSERT_TRUE(hulp.waitForFinished(120000)) << "the program did not end on the signal";
    EXPECT_EQ(hulp.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hulp.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(
        QString::fromUtf8(hulp.readAllStandardError()).contains(QStringLiteral("database")));

    fb::Attachment a;
    a.connect(server.params(file, QStringLiteral("SYSDBA"), server.adminPassword()));
    fb::Transaction tx(a);
    const auto rij = fb::selectRow(
        tx, QStringLiteral("select count(*) from WERKNEMER where WERKNEMERNUMMER in (9101, 9102)"));
    EXPECT_EQ(rij.at(0).toInt(), 0) << "nothing of the uncommitted work is stored";
}

} // namespace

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
#include <memory>

namespace {

// A program whose commit is on its way to a server that no longer answers ends on SIGTERM
// all the same, within a generous bound, and tells why; the server rolls back what the
// program had not committed.
TEST(StilleServer, ASignalEndsAProgramWhoseCommitGetsNoAnswer) {
    testutils::FirebirdServer server;
    const QString file = server.copyDatabase(testutils::templateFile(), QStringLiteral("stil.kdb"));
    auto proxy = std::make_unique<testutils::Proxy>(server.databaseName(file));

    QProcess hulp;
    hulp.start(QStringLiteral(STILLE_SERVER_HULP),
               {proxy->databaseName(), QStringLiteral("SYSDBA"), server.adminPassword()});
    ASSERT_TRUE(hulp.waitForStarted(60000));
    QByteArray uit;
    QElapsedTimer wacht;
    wacht.start();
    while (!uit.contains("klaar") && hulp.state() == QProcess::Running && wacht.elapsed() < 60000) {
        hulp.waitForReadyRead(100);
        uit += hulp.readAllStandardOutput();
    }
    ASSERT_TRUE(uit.contains("klaar")) << hulp.readAllStandardError().toStdString();

    proxy->cut();
    hulp.write("\n");
    // QProcess writes from its event loop or a wait: without one the line stays in its buffer.
    ASSERT_TRUE(hulp.waitForBytesWritten(60000));
    // The commit is on its way once the client sends again.
    wacht.restart();
    while (proxy->sentAfterCut() == 0 && wacht.elapsed() < 60000) {
        QThread::msleep(20);
    }
    ASSERT_GT(proxy->sentAfterCut(), 0) << "the commit was never sent";
    ASSERT_EQ(::kill(static_cast<pid_t>(hulp.processId()), SIGTERM), 0);
    ASSERT_TRUE(hulp.waitForFinished(120000)) << "the program did not end on the signal";
    EXPECT_EQ(hulp.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hulp.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(
        QString::fromUtf8(hulp.readAllStandardError()).contains(QStringLiteral("database")));

    // The connection goes with the proxy; the server rolls back what it had not committed.
    proxy.reset();
    QString fout;
    EXPECT_TRUE(testutils::insertsOnceReleased(
        server.params(file, QStringLiteral("SYSDBA"), server.adminPassword()),
        QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (9101, 'Controle')"),
        fout))
        << "nothing of the uncommitted work is stored or still held: " << fout.toStdString();
}

} // namespace

#include "testutils/TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// Whether process `pid` has `bestand` open.
bool HeeftOpen(qint64 pid, const QString& bestand) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    const QString doel = QFileInfo(bestand).canonicalFilePath();
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System)) {
        if (fd.symLinkTarget() == doel) {
            return true;
        }
    }
    return false;
}

// The built program, as a user starts it, on a copy of the demo database; KV.ini asks for an
// automatic copy when it closes. A log-out's SIGTERM, or Ctrl+C's SIGINT, ends it as closing
// its window does: the database closed, the copy made, exit code 0.
TEST(KVSASignaal, TermAndIntEndTheProgramOrderly) {
    for (const int signaal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signaal);
        QTemporaryDir map;
        const QString programma = map.filePath(QStringLiteral("KVSA"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVSA_PROGRAMMA), programma));
        const QString database = map.filePath(QStringLiteral("demo.kdb"));
        ASSERT_TRUE(QFile::copy(testutils::demoFile(), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        const QString kopieen = map.filePath(QStringLiteral("kopieen"));
        ASSERT_TRUE(QDir().mkpath(kopieen));
        QFile ini(map.filePath(QStringLiteral("KV.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Firebird]\nDatabase=%1\nUser=SYSDBA\nAutoLogon=1\n"
                                 "[KvBackup]\nBestemmingsmap=%2\n")
                      .arg(database, kopieen)
                      .toUtf8());
        ini.close();

        QProcess kvsa;
        QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
        omgeving.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        omgeving.insert(QStringLiteral("HOME"), map.path());
        omgeving.insert(QStringLiteral("XDG_CONFIG_HOME"), map.filePath(QStringLiteral("config")));
        omgeving.insert(QStringLiteral("XDG_DATA_HOME"), map.filePath(QStringLiteral("data")));
        kvsa.setProcessEnvironment(omgeving);
        kvsa.start(programma, {});
        ASSERT_TRUE(kvsa.waitForStarted(10000));
        QElapsedTimer wacht;
        wacht.start();
        while (!HeeftOpen(kvsa.processId(), database) && wacht.elapsed() < 60000 &&
               kvsa.state() == QProcess::Running) {
            QThread::msleep(50);
        }
        ASSERT_TRUE(HeeftOpen(kvsa.processId(), database)) << "the database never opened";
        QThread::msleep(500); // the window shows
        ASSERT_EQ(::kill(static_cast<pid_t>(kvsa.processId()), signaal), 0);
        ASSERT_TRUE(kvsa.waitForFinished(60000)) << "KVSA did not end on the signal";
        EXPECT_EQ(kvsa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kvsa.exitCode(), 0) << kvsa.readAllStandardError().toStdString();
        // The copy is made only of a database file that was closed.
        EXPECT_EQ(QDir(kopieen).entryList(QDir::Files).size(), 1)
            << kvsa.readAllStandardError().toStdString();
    }
}

} // namespace

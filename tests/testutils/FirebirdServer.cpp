#include "FirebirdServer.h"

#include "fb/Attachment.h"
#include "fb/FbError.h"
#include "testutils/TestPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <stdexcept>

namespace testutils {
namespace {

constexpr const char* kServerProgram = "/usr/sbin/firebird";
constexpr const char* kPasswordFile = "/etc/firebird/3.0/SYSDBA.password";

QString readAdminPassword() {
    QFile file(QString::fromLatin1(kPasswordFile));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(std::string("cannot read ") + kPasswordFile);
    }
    const QString text = QString::fromUtf8(file.readAll());
    const auto match =
        QRegularExpression(QStringLiteral("ISC_PASSWORD=\"?([^\"\\n]*)\"?")).match(text);
    if (!match.hasMatch()) {
        throw std::runtime_error(std::string("no password in ") + kPasswordFile);
    }
    return match.captured(1);
}

enum class Answer { Yes, NotListening };

Answer probe(const fb::ConnectParams& params) {
    try {
        fb::Attachment attachment;
        attachment.connect(params);
        return Answer::Yes;
    } catch (const fb::Error& e) {
        const QString m = e.message();
        const bool down =
            m.contains(QStringLiteral("refused"), Qt::CaseInsensitive) ||
            m.contains(QStringLiteral("Unable to complete network request"), Qt::CaseInsensitive);
        return down ? Answer::NotListening : Answer::Yes;
    }
}

} // namespace

FirebirdServer::FirebirdServer()
    : adminPassword_(readAdminPassword()) {
    if (!dir_.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
    scratchDatabase_ = copyDatabase(templateFile(), QStringLiteral("scratch.kdb"));
    fb::ConnectParams params;
    params.database = databaseName(scratchDatabase_);
    params.user = QStringLiteral("SYSDBA");
    params.password = adminPassword_;
    if (probe(params) == Answer::Yes) {
        return; // a server runs already; leave it as it is
    }
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QString::fromLatin1(kServerProgram), {});
    if (!process_.waitForStarted(5000)) {
        throw std::runtime_error("the Firebird server did not start");
    }
    QElapsedTimer timer;
    timer.start();
    while (probe(params) == Answer::NotListening) {
        if (timer.elapsed() > 15000 || process_.state() != QProcess::Running) {
            throw std::runtime_error("the Firebird server is not answering: " +
                                     QString::fromUtf8(process_.readAll()).toStdString());
        }
        QThread::msleep(100);
    }
}

FirebirdServer::~FirebirdServer() {
    for (const QString& user : addedUsers_) {
        try {
            runIsql(QStringLiteral("drop user %1 using plugin Srp;\ncommit;\n").arg(user),
                    databaseName(scratchDatabase_));
        } catch (const std::exception&) {
            // The user stays behind; a later run replaces it.
        }
    }
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

QString FirebirdServer::databaseName(const QString& file) const {
    return QStringLiteral("127.0.0.1:") + file;
}

fb::ConnectParams FirebirdServer::params(const QString& file, const QString& user,
                                         const QString& password) const {
    fb::ConnectParams p;
    p.database = databaseName(file);
    p.user = user;
    p.password = password;
    return p;
}

QString FirebirdServer::copyDatabase(const QString& source, const QString& name) const {
    const QString target = dir_.filePath(name);
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        throw std::runtime_error("cannot copy " + source.toStdString());
    }
    // The server may run as its own user.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    return target;
}

void FirebirdServer::addUser(const QString& name, const QString& password) {
    // Names and passwords are the test's own constants.
    runIsql(QStringLiteral("create or alter user %1 password '%2' using plugin Srp;\ncommit;\n")
                .arg(name, password),
            databaseName(scratchDatabase_));
    addedUsers_.append(name);
}

void FirebirdServer::runIsql(const QString& script, const QString& database) {
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral(KV_FIREBIRD_ISQL),
               {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"),
                QStringLiteral("SYSDBA"), QStringLiteral("-password"), adminPassword_, database});
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30000) || isql.exitCode() != 0) {
        throw std::runtime_error("isql failed: " + QString::fromUtf8(isql.readAll()).toStdString());
    }
}

} // namespace testutils

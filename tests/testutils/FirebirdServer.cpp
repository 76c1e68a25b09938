/*
 * Runs a private Firebird server for tests. The constructor builds a root folder in a temporary
 * directory from links to the installed package, copies of the character-set module and the
 * security database, and a scratch database. It then starts the server on a free loopback port and
 * tries another port when the process ends or a different server answers. start() rewrites
 * firebird.conf for the chosen port and polls with probe() until the answering process proves to
 * be its own. scratchDatabase_ must exist before start(), since every admin log-on goes through
 * it, and SYSDBA's password moves from the template's to adminPassword_ once the server runs.
 */
#include "FirebirdServer.h"

#include "fb/FbError.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "testutils/TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testutils {
namespace {

constexpr int kStartTries = 5;
// A loaded machine may take its time to start a server; a server that never answers is
// stopped after this long.
constexpr qint64 kStartGuardMs = 120000;
// Bound on waiting for the process to start and, in stop(), for each of terminate and kill to take
// effect.
constexpr int kStopGuardMs = 60000;

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error("test server: " + what.toStdString());
}

void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        fail(QStringLiteral("cannot write ") + path);
    }
}

QString readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read ") + path);
    }
    // Trimmed so a trailing newline in the password file does not become part of the password.
    return QString::fromUtf8(file.readAll()).trimmed();
}

// A port of 127.0.0.1 that nobody listens on now, as the system hands out for port 0. Another
// program may take it before the server does: the start then tries another.
int freePort() {
    // Binding to port 0 lets the system pick a free port and getsockname reads it back; the socket
    // is closed before returning so the server can bind that port.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        fail(QStringLiteral("no socket"));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(s);
    if (!ok) {
        fail(QStringLiteral("no free port"));
    }
    return ntohs(address.sin_port);
}

QString randomPassword() {
    // 57 characters with no I, O, l, 0 or 1; 24 draws from the system generator make the password.
    static const QString letters =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 24; ++i) {
        password += letters.at(QRandomGenerator::system()->bounded(letters.size()));
    }
    return password;
}

// Makes an SQL string literal by doubling inner quotes: it's becomes 'it''s'.
QString sqlText(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

fb::ConnectParams adminLogin(const QString& database, const QString& password) {
    fb::ConnectParams p;
    p.database = database;
    p.user = QStringLiteral("SYSDBA");
    p.password = password;
    return p;
}

enum class Answer { Ours, NotYet, Another };

// Whether the server on the port is the one this object started: it knows the password and
// runs in that process. A server that refuses the log-on is another one.
Answer probe(const fb::ConnectParams& login, qint64 pid, QString& lastError) {
    // Connects as SYSDBA and reads the server process id of its own attachment. A match with pid
    // means Ours, and a mismatch or no row means Another. A refused log-on also means Another; any
    // other error, such as a refused connection while the server is still starting, means NotYet
    // and keeps the message for the timeout report.
    try {
        fb::Attachment attachment;
        attachment.connect(login);
        fb::Transaction tx(attachment);
        fb::Statement server(tx, QStringLiteral("select MON$SERVER_PID from MON$ATTACHMENTS "
                                                "where MON$ATTACHMENT_ID = current_connection"));
        server.execute();
        const bool ours = server.fetch() && server.value(0).toInt64() == pid;
        return ours ? Answer::Ours : Answer::Another;
    } catch (const fb::Error& e) {
        lastError = e.message();
        return e.cause() == fb::Cause::Login ? Answer::Another : Answer::NotYet;
    }
}

} // namespace

FirebirdServer::FirebirdServer() {
    // QTemporaryDir removes the whole tree, copies and server files included, when the object is
    // destroyed.
    if (!dir_.isValid()) {
        fail(QStringLiteral("no temporary folder"));
    }
    const QDir dir(dir_.path());
    // root is what FIREBIRD points at; lock and tmp hold the engine's lock and temporary files,
    // and data holds the database copies.
    for (const char* sub : {"root/intl", "lock", "tmp", "data"}) {
        if (!dir.mkpath(QString::fromLatin1(sub))) {
            fail(QStringLiteral("cannot make ") + dir.filePath(QString::fromLatin1(sub)));
        }
    }
    const QString package = QStringLiteral(KV_FIREBIRD_ROOT);
    // Links keep the package's plug-ins, libraries, messages and plug-in list shared with the
    // installation instead of copied.
    for (const char* part : {"plugins", "lib", "firebird.msg", "plugins.conf"}) {
        const QString name = QString::fromLatin1(part);
        if (!QFile::link(package + QLatin1Char('/') + name,
                         dir.filePath(QStringLiteral("root/") + name))) {
            fail(QStringLiteral("cannot link ") + name);
        }
    }
    // The engine takes no character sets from a module it reaches through a link.
    const QString intl = QStringLiteral("intl/libfbintl.so");
    if (!QFile::copy(package + QLatin1Char('/') + intl,
                     dir.filePath(QStringLiteral("root/") + intl))) {
        fail(QStringLiteral("cannot copy ") + intl);
    }
    const QString security = dir.filePath(QStringLiteral("security3.fdb"));
    if (!QFile::copy(QStringLiteral(KV_SECURITY_TEMPLATE), security)) {
        fail(QStringLiteral("cannot copy the security database " KV_SECURITY_TEMPLATE));
    }
    // Owner read and write only, so the server, run as the current user, can change users in it.
    QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner);
    // Aliases security.db to the private security database and forbids remote attachments to it.
    writeFile(dir.filePath(QStringLiteral("root/databases.conf")),
              QStringLiteral("security.db = %1\n{\n\tRemoteAccess = false\n}\n").arg(security));
    // Copied before the first start, because start() logs on through this file to probe the
    // server.
    scratchDatabase_ = copyDatabase(templateFile(), QStringLiteral("scratch.kdb"));

    const QString templatePassword = readFile(QStringLiteral(KV_SECURITY_PASSWORD));
    bool started = false;
    // Each attempt takes a fresh port; at most kStartTries ports are tried.
    for (int attempt = 0; attempt < kStartTries && !started; ++attempt) {
        started = start(freePort(), templatePassword);
    }
    if (!started) {
        fail(QStringLiteral("every port tried was taken by another program"));
    }
    // From here on admin log-ons use the random password; the template's password stops working
    // once the statement below commits.
    adminPassword_ = randomPassword();
    runAsAdmin(QStringLiteral("alter user SYSDBA password %1 using plugin Srp")
                   .arg(sqlText(adminPassword_)),
               templatePassword);
}

FirebirdServer::~FirebirdServer() {
    stop();
}

bool FirebirdServer::start(int port, const QString& templatePassword) {
    const QDir dir(dir_.path());
    // Rewritten on every attempt so the configured port matches the one probed.
    writeFile(dir.filePath(QStringLiteral("root/firebird.conf")),
              QStringLiteral("RemoteServicePort = %1\n"
                             "RemoteBindAddress = 127.0.0.1\n"
                             "ServerMode = Super\n"
                             "SecurityDatabase = %2\n"
                             "TempDirectories = %3\n"
                             "AuthServer = Srp\n"
                             "UserManager = Srp\n")
                  .arg(port)
                  .arg(dir.filePath(QStringLiteral("security3.fdb")),
                       dir.filePath(QStringLiteral("tmp"))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables make the engine read this root and keep its locks and temporary files apart
    // from the machine's server.
    environment.insert(QStringLiteral("FIREBIRD"), dir.filePath(QStringLiteral("root")));
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), dir.filePath(QStringLiteral("lock")));
    environment.insert(QStringLiteral("FIREBIRD_TMP"), dir.filePath(QStringLiteral("tmp")));
    process_.setProcessEnvironment(environment);
    // Merged so the timeout message below carries everything the server printed.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(KV_FIREBIRD_SERVER), {});
    if (!process_.waitForStarted(kStopGuardMs)) {
        fail(QStringLiteral("the server program " KV_FIREBIRD_SERVER " did not start: ") +
             process_.errorString());
    }
    // Set before building the login, since databaseName() reads it.
    port_ = port;
    const fb::ConnectParams login = adminLogin(databaseName(scratchDatabase_), templatePassword);
    QElapsedTimer timer;
    timer.start();
    QString lastError;
    for (;;) {
        if (process_.state() == QProcess::NotRunning) {
            return false; // most likely the port was taken after all
        }
        switch (probe(login, process_.processId(), lastError)) {
        case Answer::Ours:
            return true;
        case Answer::Another:
            // Another server holds the port, so this process could not have it; it is stopped
            // before the next port is tried.
            stop();
            return false;
        case Answer::NotYet:
            break;
        }
        // After kStartGuardMs without an answer the server is stopped and the constructor fails
        // with the last probe error and the server's output.
        if (timer.elapsed() > kStartGuardMs) {
            stop();
            fail(QStringLiteral("the server does not answer: ") + lastError + QLatin1Char('\n') +
                 QString::fromUtf8(process_.readAll()));
        }
        // Serves as a 100 ms pause between probes that ends early when the server exits.
        process_.waitForFinished(100); // returns at once when the server ends
    }
}

void FirebirdServer::stop() {
    // Nothing to do when the server never started or already ended, which covers the destructor
    // after a failed start.
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    // SIGTERM first for an orderly shutdown; SIGKILL only when the process has not ended within
    // kStopGuardMs.
    process_.terminate();
    if (!process_.waitForFinished(kStopGuardMs)) {
        process_.kill();
        process_.waitForFinished(kStopGuardMs);
    }
}

QString FirebirdServer::host() const {
    return QStringLiteral("127.0.0.1/%1").arg(port_);
}

QString FirebirdServer::databaseName(const QString& file) const {
    return host() + QLatin1Char(':') + file;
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
    const QString target = QDir(dir_.path()).filePath(QStringLiteral("data/") + name);
    // QFile::copy does not overwrite, so an earlier copy of the same name is removed first.
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        fail(QStringLiteral("cannot copy ") + source);
    }
    // Owner read and write so the server can open the copy for writing.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

void FirebirdServer::addUser(const QString& name, const QString& password) {
    // The name goes into the SQL unquoted and unescaped; only the password becomes a literal.
    runAsAdmin(QStringLiteral("create or alter user %1 password %2 using plugin Srp")
                   .arg(name, sqlText(password)),
               adminPassword_);
}

void FirebirdServer::runAsAdmin(const QString& sql, const QString& password) {
    fb::Attachment attachment;
    // Every admin statement goes through the scratch database; password is the template's during
    // construction and adminPassword_ afterwards.
    attachment.connect(adminLogin(databaseName(scratchDatabase_), password));
    fb::Transaction tx(attachment);
    fb::Statement statement(tx, sql);
    statement.execute();
    // Committed so the user change takes effect before the connection closes.
    tx.commit();
    attachment.disconnect();
}

// One attachment serves every try; each try opens a new read-committed no-wait transaction, so a
// held lock fails at once instead of waiting.
bool insertsOnceReleased(const fb::ConnectParams& login, const QString& insert, QString& error) {
    fb::Attachment attachment;
    attachment.connect(login);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        fb::Transaction tx(attachment, fb::TransactionOptions::readCommittedNoWait());
        try {
            fb::execute(tx, insert);
            // Rolled back so the check leaves no row behind.
            tx.rollback();
            return true;
        } catch (const fb::Error& e) {
            error = e.message();
            // Any error other than a lock conflict, or a conflict still there after 60 s, ends the
            // wait with its message left in error.
            if (!e.isLockConflict() || timer.elapsed() > 60000) {
                return false;
            }
        }
        // 100 ms between tries.
        QThread::msleep(100);
    }
}

} // namespace testutils

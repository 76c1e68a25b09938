#pragma once

#include "fb/Attachment.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testutils {

// A Firebird server of the test's own, for tests of several users: started as the current
// user for the lifetime of the object and stopped after. It listens on 127.0.0.1 on a free
// port, with its own configuration, security database (SYSDBA with a random password of its
// own), lock folder and temporary folder; program, plug-ins and messages are the installed
// package's. The machine's server is never used, so test runs of one or more users do not
// meet, whatever that server does.
class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    QString adminPassword() const { return adminPassword_; }
    // The server part of a connection or service name: "127.0.0.1/<port>".
    QString host() const;
    // "127.0.0.1/<port>:<file>"
    QString databaseName(const QString& file) const;
    // The log-on to a file through this server.
    fb::ConnectParams params(const QString& file, const QString& user,
                             const QString& password) const;
    // Copies a database file into a private folder and returns its path.
    QString copyDatabase(const QString& source, const QString& name) const;
    // Adds a user, or gives an existing one the password. The name is written into SQL as it
    // stands: a quoted name keeps its case.
    void addUser(const QString& name, const QString& password);

private:
    bool start(int port, const QString& templatePassword);
    void runAsAdmin(const QString& sql, const QString& password);
    void stop();

    QTemporaryDir dir_;
    QString adminPassword_;
    int port_ = 0;
    QProcess process_;
    QString scratchDatabase_;
};

// Whether `insert` goes through (it is rolled back after) once the server has let go of what
// another connection still held: tried again on a lock conflict for up to a minute. Rows that
// connection had not committed are invisible to a count either way; only an insert of the same
// key tells a rolled-back transaction from one still held (lock conflict) or committed
// (duplicate key). `error` gets the last refusal.
bool insertsOnceReleased(const fb::ConnectParams& login, const QString& insert, QString& error);

} // namespace testutils

#pragma once

#include "fb/Attachment.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testutils {

// The machine's Firebird server, for tests of several users. When it is not
// running yet it is started for the lifetime of the object (and stopped
// after); the administrator's password is read from the server package's
// configuration. Users the test adds are removed again.
class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    QString adminPassword() const { return adminPassword_; }
    // "127.0.0.1:<file>"
    QString databaseName(const QString& file) const;
    // The log-on to a file through this server.
    fb::ConnectParams params(const QString& file, const QString& user,
                             const QString& password) const;
    // Copies a database file into a private folder and returns its path.
    QString copyDatabase(const QString& source, const QString& name) const;
    void addUser(const QString& name, const QString& password);

private:
    void runIsql(const QString& script, const QString& database);

    QTemporaryDir dir_;
    QString adminPassword_;
    QProcess process_;
    QStringList addedUsers_;
    QString scratchDatabase_;
};

} // namespace testutils

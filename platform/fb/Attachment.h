#pragma once

#include <QString>

#include <vector>

namespace Firebird {
class IAttachment;
}

namespace fb {

// What a connection sends. A database name without a host
// ("/data/kv.kdb") is opened by the embedded engine in this process;
// "host:/path" and "host/port:/path" go to a server.
struct ConnectParams {
    QString database;
    QString user;
    QString password;
    QString role; // sent even when empty
    QString charset = QStringLiteral("WIN1252");
    int dialect = 3;
};

struct DatabaseInfo {
    QString fileName; // the file as the server knows it
    QString site;     // the machine the server runs on
};

class Attachment;

// Something that holds server handles of an attachment (a transaction, a
// statement) and must let go of them before the attachment goes.
class AttachmentDependent {
public:
    virtual void attachmentClosing() = 0;

protected:
    ~AttachmentDependent() = default;
};

// One connection to a database. Not copyable; transactions and statements
// refer to it and must not outlive it.
class Attachment {
public:
    Attachment() = default;
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    void connect(const ConnectParams& params);
    // Creates a new, empty database file (used by the tools that build templates).
    void create(const ConnectParams& params, int pageSize = 8192);
    // Rolls back what is still active, frees statements and detaches.
    void disconnect();
    // Deletes the database file it is connected to (nobody else may be connected) and
    // ends the connection. Throws Error when the server refuses.
    void drop();

    bool isConnected() const { return handle_ != nullptr; }
    const ConnectParams& params() const { return params_; }
    DatabaseInfo info() const;

    Firebird::IAttachment* handle() const { return handle_; }

    void addDependent(AttachmentDependent* d);
    void removeDependent(AttachmentDependent* d);

private:
    QByteArray parameterBlock(const ConnectParams& params, int pageSize) const;

    Firebird::IAttachment* handle_ = nullptr;
    ConnectParams params_;
    std::vector<AttachmentDependent*> dependents_; // not owned
};

// On SIGTERM and SIGINT the client library ends every connection of the process by itself
// and then lets the process run on, on dead connections. A program that ends orderly on those
// signals (closing its connections itself) calls this once, before or after connecting: the
// library then leaves the connections alone and the program's own handlers still run.
void leaveSignalsToProgram();

} // namespace fb

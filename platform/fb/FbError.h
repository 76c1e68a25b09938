#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fb {

// The usual reasons why a database cannot be opened or used any more, told apart by the
// status codes.
enum class Cause {
    Other,
    FileMissing,    // no such file or folder
    NotADatabase,   // not a database file, or a damaged or truncated one
    NoServer,       // no server listens on that host, or the host is unknown
    Login,          // user name or password wrong
    NoPermission,   // the file's permissions forbid it
    InUse,          // another program (an engine in another process, or a server) holds the file
    EngineFolder,   // the engine cannot use a folder of its own (lock or temporary folder)
    NoCharset,      // the server lacks the character set the connection asks for
    ConnectionLost, // an open connection ended (server stopped, connection killed, network)
    NoRight,        // the user's rights in the database forbid reading or changing the data
    Duplicate,      // a primary or unique key is already there
    ForeignKey,     // a reference to a row that is not there, or a row still referred to
    Conflict,       // another user changed the row first or holds it
};

// The name of the exception the databases' access triggers raise when they refuse a write.
inline constexpr const char* kWriteRefusedException = "KV_GEEN_RECHT";

// The one error of the Firebird layer: the server's message text, its SQLCODE
// and the GDS codes of the status vector, in order, and the operating system's
// error number where the status names one. what() gives the Dutch explanation of
// a known cause followed by the server's text: every path that shows a database
// error to the user says the same words.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int sqlCode = 0,
                   std::vector<std::intptr_t> gdsCodes = {}, int systemError = 0);

    // The server's own (English) text.
    QString message() const { return message_; }
    // For the user: the explanation of the cause, then the server's text below it.
    QString text() const;
    Cause cause() const { return cause_; }
    // A Dutch explanation of the cause; empty for Cause::Other.
    QString explanation() const;
    int systemError() const { return systemError_; }
    int sqlCode() const { return sqlCode_; }
    const std::vector<std::intptr_t>& gdsCodes() const { return gdsCodes_; }
    bool hasCode(std::intptr_t gdsCode) const;

    // Another transaction changed or locked the row first.
    bool isUpdateConflict() const;
    bool isLockConflict() const;
    bool isConflict() const { return isUpdateConflict() || isLockConflict(); }
    bool isUniqueViolation() const;
    bool isForeignKeyViolation() const;
    // The database is held by another attachment or shut down for maintenance while one
    // holds it, or another program has the file open: it may be free a moment later (a
    // service that ended still lets go of it).
    bool isDatabaseInUse() const;
    // The file named in the engine's message ("... for file "<name>""); empty when it names
    // none.
    QString fileName() const;
    // The folder of its own the engine could not use; empty when it names none.
    QString engineFolder() const;
    // The database is in maintenance shutdown (also: was shut down under the connection).
    bool isShutdown() const;
    bool isPermissionDenied() const;
    // A validation or repair service ended with its "Summary of validation
    // errors": the findings, not a failure of the service.
    bool isValidationSummary() const;

private:
    QString message_;
    int sqlCode_ = 0;
    std::vector<std::intptr_t> gdsCodes_;
    int systemError_ = 0;
    Cause cause_ = Cause::Other;
};

} // namespace fb

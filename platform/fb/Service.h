#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

namespace fb {

// Who talks to the service manager. An empty server is the engine in this
// process ("service_mgr"); otherwise "host" or "host/port" of a server.
struct ServiceLogin {
    QString server;
    QString user;
    QString password; // never logged or shown
};

// The option sets of the services; the values are the server's own bits.
enum class BackupOption : unsigned {
    IgnoreChecksums = 0x01,
    IgnoreLimbo = 0x02,
    MetadataOnly = 0x04,
    NoGarbageCollection = 0x08,
    OldMetadataDesc = 0x10,
    NonTransportable = 0x20,
    ConvertExtTables = 0x40,
};
Q_DECLARE_FLAGS(BackupOptions, BackupOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(BackupOptions)

enum class RestoreOption : unsigned {
    DeactivateIndexes = 0x0100,
    NoShadow = 0x0200,
    NoValidityCheck = 0x0400,
    OneRelationAtATime = 0x0800,
    Replace = 0x1000,
    CreateNewDB = 0x2000,
    UseAllSpace = 0x4000,
};
Q_DECLARE_FLAGS(RestoreOptions, RestoreOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(RestoreOptions)

// Validation, repair and sweep are one service with these options.
enum class RepairOption : unsigned {
    ValidateDB = 0x01,
    SweepDB = 0x02,
    MendDB = 0x04,
    LimboTransactions = 0x08,
    CheckDB = 0x10,
    IgnoreChecksum = 0x20,
    KillShadows = 0x40,
    ValidateFull = 0x80,
};
Q_DECLARE_FLAGS(RepairOptions, RepairOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(RepairOptions)

enum class StatisticsOption : unsigned {
    None = 0, // the server's default report
    DataPages = 0x01,
    DbLog = 0x02,
    HeaderPages = 0x04,
    IndexPages = 0x08,
    SystemRelations = 0x10,
};

// One run of a service: what it does, on which files, with which options.
struct ServiceRequest {
    enum class Action { Backup, Restore, Repair, Statistics, SweepInterval };
    Action action = Action::Backup;
    QString database;   // the database file as the server knows it
    QString backupFile; // backup and restore; "stdin" reads what feed() sends
    unsigned options = 0;
    bool verbose = false; // backup and restore: report every step as output
    int pageSize = 0;     // restore; 0: the backup's own
    int pageBuffers = 0;  // restore; 0: the server's default
    int sweepInterval = 0;

    static ServiceRequest backup(const QString& database, const QString& file, BackupOptions o,
                                 bool verbose);
    static ServiceRequest restore(const QString& file, const QString& database, RestoreOptions o,
                                  int pageSize, bool verbose);
    static ServiceRequest repair(const QString& database, RepairOptions o);
    static ServiceRequest statistics(const QString& database, StatisticsOption o);
    static ServiceRequest setSweepInterval(const QString& database, int interval);
};

// What the server tells of itself.
struct ServerProperties {
    QString rootDirectory;    // its installation folder
    QString securityDatabase; // where its users and passwords are
    int attachments = 0;
    int databases = 0;
    QStringList databaseNames;
    QString serverVersion;
    QString implementation;
    int serviceVersion = 0;
};

// One read of a service's output.
struct ServiceOutput {
    enum class Kind { Line, Pending, End };
    Kind kind = Kind::End;
    QString text;
};

// The service manager as the administration tool uses it: attach, start one
// service, read its output line by line, ask whether it still runs, detach.
// Errors are fb::Error. A service that fails while it runs reports its error
// when its output is read (validation findings included).
class Service {
public:
    virtual ~Service() = default;

    virtual void attach(const ServiceLogin& login) = 0;
    virtual void detach() = 0;
    virtual bool isAttached() const = 0;
    virtual void start(const ServiceRequest& request) = 0;
    // The next line, Pending when none came within about a second, End when the
    // service finished and all its output was read.
    virtual ServiceOutput readLine() = 0;
    virtual bool isRunning() = 0;
    virtual ServerProperties serverProperties() = 0;
};

} // namespace fb

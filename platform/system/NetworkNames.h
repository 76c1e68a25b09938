#pragma once

#include <QString>

namespace sys {

// What the operating system knows about drives, network shares and the
// protocols that reach a database server. The database-name parser asks these
// questions; this platform answers them for itself (no drive letters, no share
// service, no named pipes) and tests install a stand-in that answers as a
// Windows network would.
class NetworkNames {
public:
    enum class DriveType { Unknown, NoRootFolder, Removable, Fixed, Remote, CdRom, RamDisk };

    // The status sharePath() returns when this system has no share service.
    static constexpr int kNotSupported = 50;

    virtual ~NetworkNames() = default;

    // The kind of drive whose root is `root` ("C:\").
    virtual DriveType driveType(const QString& root) = 0;
    // A path on a mapped network drive in its "\\server\share\..." form;
    // other paths come back unchanged.
    virtual QString uncName(const QString& path) = 0;
    // A "\\server\share\..." name with its "." and ".." folders resolved.
    virtual QString fullUncName(const QString& path) = 0;
    // The local path of a share on a server; 0 on success, else the share
    // service's status (the path is then left unchanged).
    virtual int sharePath(const QString& server, const QString& share, QString& path) = 0;
    virtual QString computerName() = 0;
    // Whether a database server can be reached through named pipes and SPX.
    virtual bool hasNamedPipes() = 0;
};

// The service in use: this system's own unless a test installed another.
NetworkNames& networkNames();
// Installs another service (not owned); nullptr returns to the system's own.
void setNetworkNames(NetworkNames* replacement);

} // namespace sys

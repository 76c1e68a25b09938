#include "NetworkNames.h"

#include "Folders.h"

namespace sys {
namespace {

// This system names files by absolute paths; it has no drive letters, no
// Windows share service and no named pipes.
class LocalNetworkNames final : public NetworkNames {
public:
    DriveType driveType(const QString&) override { return DriveType::Unknown; }
    QString uncName(const QString& path) override { return path; }
    QString fullUncName(const QString& path) override { return path; }
    int sharePath(const QString&, const QString&, QString&) override { return kNotSupported; }
    QString computerName() override { return sys::computerName(); }
    bool hasNamedPipes() override { return false; }
};

NetworkNames* g_replacement = nullptr; // not owned

} // namespace

NetworkNames& networkNames() {
    if (g_replacement != nullptr) {
        return *g_replacement;
    }
    static LocalNetworkNames local;
    return local;
}

void setNetworkNames(NetworkNames* replacement) {
    g_replacement = replacement;
}

} // namespace sys

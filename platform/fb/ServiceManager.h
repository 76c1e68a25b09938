#pragma once

#include "Service.h"

#include <QByteArray>

#include <functional>

namespace Firebird {
class IService;
}

class QIODevice;

namespace fb {

// The database server's service manager through the client library; with an
// empty server name the engine in this process.
class ServiceManager final : public Service {
public:
    ServiceManager() = default;
    ~ServiceManager() override;
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    void attach(const ServiceLogin& login) override;
    void detach() override;
    bool isAttached() const override { return handle_ != nullptr; }
    void start(const ServiceRequest& request) override;
    ServiceOutput readLine() override;
    bool isRunning() override;
    ServerProperties serverProperties() override;

    // For a service started with the backup file "stdin": sends what it asks
    // for from `data` until the service ends, handing its output lines to
    // `line`. Throws the service's error.
    void feed(QIODevice& data, const std::function<void(const QString&)>& line);

    // "service_mgr", "host:service_mgr" or "host/port:service_mgr".
    static QString serviceName(const QString& server);

private:
    QByteArray query(const QByteArray& send, const QByteArray& receive, int bufferSize = 16384);

    Firebird::IService* handle_ = nullptr;
    ServiceLogin login_;
    bool started_ = false;
};

// The version of the client library as major * 256 + minor (3.0 is 0x300).
// Throws fb::Error when no client library can be loaded.
unsigned clientVersion();

// The server part of a connection string ("host" or "host/port"); empty for a
// database that the engine in this process opens.
QString serverOfConnection(const QString& connection);

} // namespace fb

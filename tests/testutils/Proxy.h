#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace testutils {

// A proxy on loopback between clients and the database server that `serverDatabase`
// ("host[/port]:file", as FirebirdServer::databaseName gives it) names; once cut, it forwards
// nothing more in either direction (a pulled cable, a frozen server) but counts what the
// clients still send. Everything it opened it closes when it is destroyed: the clients then
// see their connection go.
class Proxy {
public:
    explicit Proxy(const QString& serverDatabase);
    ~Proxy();
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    int port() const { return port_; }
    // The same file through the proxy: "127.0.0.1/port:file".
    QString databaseName() const;
    void cut() { cut_ = true; }
    // Bytes the clients sent after the cut.
    long sentAfterCut() const { return sentAfterCut_; }

private:
    void run(int serverPort, const QString& serverHost);

    QString file_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::atomic<long> sentAfterCut_{0};
    std::thread thread_;
};

} // namespace testutils

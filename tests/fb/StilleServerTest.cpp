#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "testutils/FirebirdServer.h"
#include "testutils/TestPaths.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A proxy on loopback between one client and a server; once cut, it forwards nothing more in
// either direction (a pulled cable, a frozen server) but counts what the client still sends.
// Everything it opened it closes when it is destroyed.
class Proxy {
public:
    Proxy(const QString& host, int port) {
        luister_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(luister_, reinterpret_cast<sockaddr*>(&adres), sizeof adres);
        ::listen(luister_, 4);
        socklen_t lengte = sizeof adres;
        ::getsockname(luister_, reinterpret_cast<sockaddr*>(&adres), &lengte);
        poort_ = ntohs(adres.sin_port);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, host == QStringLiteral("localhost") ? "127.0.0.1" : qPrintable(host),
                    &server.sin_addr);
        draad_ = std::thread([this, server] { Draai(server); });
    }
    ~Proxy() {
        stop_ = true;
        draad_.join();
        ::close(luister_);
    }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    int poort() const { return poort_; }
    void snijAf() { afgesneden_ = true; }
    // Bytes the client sent after the cut.
    long naAfsnijden() const { return naAfsnijden_; }

private:
    void Draai(sockaddr_in server) {
        std::vector<std::pair<int, int>> paren; // client, server
        while (!stop_) {
            std::vector<pollfd> fds{{luister_, POLLIN, 0}};
            for (const auto& [c, s] : paren) {
                fds.push_back({c, POLLIN, 0});
                fds.push_back({s, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 100) <= 0) {
                continue;
            }
            if ((fds[0].revents & POLLIN) != 0) {
                const int c = ::accept(luister_, nullptr, nullptr);
                const int s = ::socket(AF_INET, SOCK_STREAM, 0);
                if (::connect(s, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0) {
                    paren.emplace_back(c, s);
                } else {
                    ::close(c);
                    ::close(s);
                }
                continue;
            }
            for (std::size_t i = 0; i < paren.size(); ++i) {
                const auto [c, s] = paren[i];
                for (const auto& [van, naar, vanClient] :
                     {std::tuple{c, s, true}, std::tuple{s, c, false}}) {
                    const pollfd& p = fds[1 + 2 * i + (vanClient ? 0 : 1)];
                    if ((p.revents & (POLLIN | POLLHUP)) == 0) {
                        continue;
                    }
                    char buffer[8192];
                    const ssize_t n = ::read(van, buffer, sizeof buffer);
                    if (n <= 0) {
                        continue;
                    }
                    if (afgesneden_) {
                        naAfsnijden_ += vanClient ? n : 0;
                    } else {
                        [[maybe_unused]] const ssize_t w = ::write(naar, buffer, n);
                    }
                }
            }
        }
        for (const auto& [c, s] : paren) {
            ::close(c);
            ::close(s);
        }
    }

    int luister_ = -1;
    int poort_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> afgesneden_{false};
    std::atomic<long> naAfsnijden_{0};
    std::thread draad_;
};

// A program whose commit is on its way to a server that no longer answers ends on SIGTERM
// all the same, within a generous bound, and tells why; the server rolls back what the
// program had not committed.
TEST(StilleServer, ASignalEndsAProgramWhoseCommitGetsNoAnswer) {
    testutils::FirebirdServer server;
    const QString file = server.copyDatabase(testutils::templateFile(), QStringLiteral("stil.kdb"));
    // "host[/port]:file" as the server names it.
    const QString naam = server.databaseName(file);
    const QString plaats = naam.left(naam.indexOf(QStringLiteral(":/")));
    const QString host = plaats.section(QLatin1Char('/'), 0, 0);
    const int poort =
        plaats.contains(QLatin1Char('/')) ? plaats.section(QLatin1Char('/'), 1, 1).toInt() : 3050;
    Proxy proxy(host, poort);

    QProcess hulp;
    hulp.start(QStringLiteral(STILLE_SERVER_HULP),
               {QStringLiteral("127.0.0.1/%1:%2").arg(proxy.poort()).arg(file),
                QStringLiteral("SYSDBA"), server.adminPassword()});
    ASSERT_TRUE(hulp.waitForStarted(60000));
    QByteArray uit;
    QElapsedTimer wacht;
    wacht.start();
    while (!uit.contains("klaar") && hulp.state() == QProcess::Running && wacht.elapsed() < 60000) {
        hulp.waitForReadyRead(100);
        uit += hulp.readAllStandardOutput();
    }
    ASSERT_TRUE(uit.contains("klaar")) << hulp.readAllStandardError().toStdString();

    proxy.snijAf();
    hulp.write("\n");
    // The commit is on its way once the client sends again.
    wacht.restart();
    while (proxy.naAfsnijden() == 0 && wacht.elapsed() < 60000) {
        QThread::msleep(20);
    }
    ASSERT_GT(proxy.naAfsnijden(), 0) << "the commit was never sent";
    ASSERT_EQ(::kill(static_cast<pid_t>(hulp.processId()), SIGTERM), 0);
    ASSERT_TRUE(hulp.waitForFinished(120000)) << "the program did not end on the signal";
    EXPECT_EQ(hulp.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hulp.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(
        QString::fromUtf8(hulp.readAllStandardError()).contains(QStringLiteral("database")));

    fb::Attachment a;
    a.connect(server.params(file, QStringLiteral("SYSDBA"), server.adminPassword()));
    fb::Transaction tx(a);
    const auto rij = fb::selectRow(
        tx, QStringLiteral("select count(*) from WERKNEMER where WERKNEMERNUMMER in (9101, 9102)"));
    EXPECT_EQ(rij.at(0).toInt(), 0) << "nothing of the uncommitted work is stored";
}

} // namespace

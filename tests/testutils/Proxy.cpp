/*
 * Relays TCP connections from a loopback port of its own to a Firebird server. The constructor
 * parses the server's connection string, binds a listener on a system-chosen port and starts run()
 * on a thread. run() polls the listener and every client and server socket pair, forwarding reads
 * each way until stop_ is set; the destructor sets stop_, joins and then closes the listener.
 * While cut_ is set, bytes are read and dropped instead of forwarded, and those from the client
 * are added to sentAfterCut_.
 */
#include "Proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testutils {

Proxy::Proxy(const QString& serverDatabase) {
    // Splits host[/port]:/file at ':/': for localhost/3051:/data/x.fdb the host is localhost, the
    // port 3051 and file_ /data/x.fdb; without /port the port is 3050.
    const qsizetype colon = serverDatabase.indexOf(QStringLiteral(":/"));
    const QString place = serverDatabase.left(colon);
    file_ = serverDatabase.mid(colon + 1);
    const QString host = place.section(QLatin1Char('/'), 0, 0);
    const int serverPort =
        place.contains(QLatin1Char('/')) ? place.section(QLatin1Char('/'), 1, 1).toInt() : 3050;

    // Port 0 and getsockname again let the system choose the port; up to 4 connections may wait to
    // be accepted.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0) {
            ::close(listener_);
        }
        throw std::runtime_error("the proxy cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    // host is captured by value, since the constructor's local string ends with the constructor.
    thread_ = std::thread([this, serverPort, host] { run(serverPort, host); });
}

Proxy::~Proxy() {
    // run() notices stop_ within one 100 ms poll timeout; the listener is closed only after the
    // thread has ended.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

QString Proxy::databaseName() const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(file_);
}

void Proxy::run(int serverPort, const QString& serverHost) {
    // inet_pton takes numeric addresses only, so localhost is mapped to 127.0.0.1.
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(serverPort));
    ::inet_pton(AF_INET,
                serverHost == QStringLiteral("localhost") ? "127.0.0.1" : qPrintable(serverHost),
                &server.sin_addr);
    std::vector<std::pair<int, int>> pairs; // client, server
    while (!stop_) {
        // Rebuilt each round: index 0 is the listener, then pair i's client at 1 + 2i and its
        // server at 2 + 2i.
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        for (const auto& [c, s] : pairs) {
            fds.push_back({c, POLLIN, 0});
            fds.push_back({s, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 100) <= 0) {
            continue;
        }
        // A new client is paired with a fresh connection to the server, or closed when that fails;
        // the round ends here because fds has no entries for the new pair.
        if ((fds[0].revents & POLLIN) != 0) {
            const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) {
                continue;
            }
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0) {
                pairs.emplace_back(c, s);
            } else {
                ::close(c);
                ::close(s);
            }
            continue;
        }
        std::vector<std::size_t> closed;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const auto [c, s] = pairs[i];
            for (const auto& [from, to, fromClient] :
                 {std::tuple{c, s, true}, std::tuple{s, c, false}}) {
                const pollfd& p = fds[1 + 2 * i + (fromClient ? 0 : 1)];
                // POLLHUP counts too, so a closed peer is read, reports end of file and ends the
                // pair.
                if ((p.revents & (POLLIN | POLLHUP)) == 0) {
                    continue;
                }
                char buffer[8192];
                const ssize_t n = ::read(from, buffer, sizeof buffer);
                if (n <= 0) {
                    // One side went: the pair is done (polling it again would only spin).
                    if (closed.empty() || closed.back() != i) {
                        closed.push_back(i);
                    }
                    continue;
                }
                // Cut: the bytes are dropped, and only the client's are counted.
                if (cut_) {
                    sentAfterCut_ += fromClient ? n : 0;
                } else {
                    [[maybe_unused]] const ssize_t w = ::write(to, buffer, n);
                }
            }
        }
        // Erased from the back so the indices still to come stay valid.
        for (auto i = closed.rbegin(); i != closed.rend(); ++i) {
            ::close(pairs[*i].first);
            ::close(pairs[*i].second);
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(*i));
        }
    }
    // Pairs still open at stop are closed; the listener is left to the destructor.
    for (const auto& [c, s] : pairs) {
        ::close(c);
        ::close(s);
    }
}

} // namespace testutils

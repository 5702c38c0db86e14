#include "serverrelay.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {
sockaddr_in address(const QString &host, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr);
    return a;
}

// Writes it all (the relay's traffic is a few statements at a time).
bool writeAll(int fd, const char *data, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        data += w;
        n -= w;
    }
    return true;
}
} // namespace

ServerRelay::ServerRelay(const QString &host, int port) : m_host(host), m_target(port)
{
    if (::pipe2(m_wake, O_CLOEXEC) != 0 || !listen())
        return;
    m_thread = std::thread([this] { run(); });
}

ServerRelay::~ServerRelay()
{
    if (m_thread.joinable()) {
        command(Command::Quit);
        m_thread.join();
    }
    dropAll();
    if (m_listen >= 0)
        ::close(m_listen);
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

bool ServerRelay::listen()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a = address(QStringLiteral("127.0.0.1"), m_port);
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
        || ::listen(m_listen, 16) != 0) {
        if (m_listen >= 0)
            ::close(m_listen);
        m_listen = -1;
        return false;
    }
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
    return true;
}

void ServerRelay::dropAll()
{
    for (const Pair &p : m_pairs) {
        // A reset, as the connection of a server that went away.
        const linger hard{1, 0};
        for (int fd : {p.client, p.server}) {
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(fd);
        }
    }
    m_pairs.clear();
}

bool ServerRelay::command(Command c)
{
    if (!m_thread.joinable())
        return false;
    std::unique_lock lock(m_mutex);
    m_command = c;
    const char byte = 1;
    (void)!::write(m_wake[1], &byte, 1);
    m_done.wait(lock, [this] { return m_command == Command::None; });
    return m_result;
}

void ServerRelay::stop() { command(Command::Stop); }

bool ServerRelay::start() { return command(Command::Start); }

void ServerRelay::run()
{
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({m_wake[0], POLLIN, 0});
        if (m_listen >= 0)
            fds.push_back({m_listen, POLLIN, 0});
        const size_t firstPair = fds.size();
        for (const Pair &p : m_pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents) {
            char drain[16];
            (void)!::read(m_wake[0], drain, sizeof drain);
            std::unique_lock lock(m_mutex);
            const Command c = m_command;
            m_result = true;
            if (c == Command::Stop || c == Command::Quit) {
                if (m_listen >= 0)
                    ::close(m_listen);
                m_listen = -1;
                dropAll();
            } else if (c == Command::Start && m_listen < 0) {
                m_result = listen();
            }
            m_command = Command::None;
            m_done.notify_all();
            if (c == Command::Quit)
                return;
            continue; // the sockets polled may be gone
        }
        if (m_listen >= 0 && fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_in a = address(m_host, m_target);
                if (server >= 0 && ::connect(server, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0) {
                    const int on = 1;
                    for (int fd : {client, server})
                        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    m_pairs.push_back({client, server});
                } else {
                    if (server >= 0)
                        ::close(server);
                    ::close(client);
                }
            }
        }
        // Only the pairs that were polled: one just accepted has no entry yet.
        const size_t polled = (fds.size() - firstPair) / 2;
        std::vector<size_t> ended;
        for (size_t i = 0; i < polled; ++i) {
            const Pair p = m_pairs[i];
            for (int side = 0; side < 2; ++side) {
                const pollfd &f = fds[firstPair + 2 * i + size_t(side)];
                if (!f.revents)
                    continue;
                char buf[65536];
                const ssize_t n = ::recv(f.fd, buf, sizeof buf, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0 || !writeAll(side == 0 ? p.server : p.client, buf, n)) {
                    ended.push_back(i);
                    break;
                }
            }
        }
        for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
            ::close(m_pairs[*it].client);
            ::close(m_pairs[*it].server);
            m_pairs.erase(m_pairs.begin() + std::ptrdiff_t(*it));
        }
    }
}

} // namespace testsupport

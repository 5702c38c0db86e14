#include "serverrelay.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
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
    // inet_pton takes only dotted IPv4 text, so a host name is not looked up here.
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
        // send may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL
        // makes a closed peer an error return instead of a SIGPIPE, which would by default end the
        // process.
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
    // Listening comes before the thread starts, so the port is known when the constructor returns.
    // If either step fails no thread runs, and command returns false at once.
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
    // The thread has been joined by now, so nothing else touches the pairs.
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
    // Without this option a new bind could be refused while earlier connections on the port are
    // still in TIME_WAIT.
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
    // Keeping the port really bound makes a later Start listen on the same one, where clients
    // expect it.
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
    // The lock is held until wait releases it. The thread needs it to take the command, so its
    // answer cannot come before this caller is waiting.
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
        // The order matters below: the wake pipe is entry 0, the listener, when open, is entry 1,
        // and then come two entries a pair, client first. With the listener open, pair 1 has
        // entries 4 and 5.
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
            // The byte must be taken out, or the next poll would return at once.
            char drain[16];
            (void)!::read(m_wake[0], drain, sizeof drain);
            std::unique_lock lock(m_mutex);
            const Command c = m_command;
            // Start while already listening changes nothing and succeeds; only a failed listen
            // gives false.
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
        // m_listen is tested first because without a listener entry 1 is a client's socket or does
        // not exist.
        if (m_listen >= 0 && fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_in a = address(m_host, m_target);
                // The server is tried only after the client was accepted, so when it cannot be
                // reached the client sees its connection open and then close.
                if (server >= 0 && ::connect(server, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0) {
                    const int on = 1;
                    // Small statements and replies go out at once instead of waiting for earlier
                    // data to be acknowledged.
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
                // poll also reports hang-ups and errors, which show here as 0 or -1; the end of
                // one side ends the pair.
                const ssize_t n = ::recv(f.fd, buf, sizeof buf, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0 || !writeAll(side == 0 ? p.server : p.client, buf, n)) {
                    ended.push_back(i);
                    // Leaving here lists the pair once; a second entry would close and erase the
                    // wrong pair or run past the end.
                    break;
                }
            }
        }
        // Going backwards keeps the remaining indexes right: with 0 and 2 ended, erasing 0 first
        // would make the old pair 2 pair 1.
        for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
            ::close(m_pairs[*it].client);
            ::close(m_pairs[*it].server);
            m_pairs.erase(m_pairs.begin() + std::ptrdiff_t(*it));
        }
    }
}

} // namespace testsupport

namespace testsupport {

namespace {
// Reads exactly n bytes, or fails.
bool readAll(int fd, char *data, size_t n)
{
    while (n > 0) {
        const ssize_t r = ::recv(fd, data, n, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        data += r;
        n -= size_t(r);
    }
    return true;
}

quint32 bigEndian(const char *p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return ntohl(v);
}
} // namespace

RefusingServer::RefusingServer(const QByteArray &words) : m_words(words)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system pick a free port, which getsockname then tells.
    sockaddr_in a = address(QStringLiteral("127.0.0.1"), 0);
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0
        || ::pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] {
        for (;;) {
            // The entries are made anew each round, so after an interrupted poll revents is zero
            // and the loop simply polls again.
            pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[0].revents)
                return;
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    answer(client);
                    ::close(client);
                }
            }
        }
    });
}

RefusingServer::~RefusingServer()
{
    if (m_thread.joinable()) {
        const char byte = 1;
        (void)!::write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

void RefusingServer::answer(int client) const
{
    // The client may ask for encryption first (each asked for is declined
    // with "N"); then comes its start-up message, which the refusal answers.
    constexpr quint32 sslRequest = 80877103, gssRequest = 80877104;
    for (;;) {
        // An encryption request and a start-up message both begin with a four-byte length and a
        // four-byte code, so eight bytes tell them apart.
        char head[8];
        if (!readAll(client, head, sizeof head))
            return;
        const quint32 length = bigEndian(head), code = bigEndian(head + 4);
        if (code == sslRequest || code == gssRequest) {
            if (!writeAll(client, "N", 1))
                return;
            continue;
        }
        // The length counts the eight bytes already read, so 8 leaves nothing to read; a smaller
        // one would wrap round in the subtraction below.
        if (length < 8 || length > 10000)
            return;
        // The rest is read though not used: closing a socket with unread bytes can reset the
        // connection and lose the refusal.
        std::vector<char> rest(length - 8);
        if (!readAll(client, rest.data(), rest.size()))
            return;
        break;
    }
    QByteArray fields;
    for (const auto &[type, value] :
         {std::pair<char, QByteArray>{'S', "FATAL"}, {'V', "FATAL"}, {'C', "28000"}, {'M', m_words}}) {
        fields += type;
        fields += value;
        fields += '\0';
    }
    fields += '\0';
    QByteArray message(1, 'E');
    // The length counts itself but not the 'E'. For the words "no" the fields take 7 + 7 + 7 + 4 +
    // 1 = 26 bytes, the length is 30 and the message 31 bytes.
    const quint32 length = htonl(quint32(fields.size() + 4));
    message.append(reinterpret_cast<const char *>(&length), 4);
    message += fields;
    writeAll(client, message.constData(), message.size());
}

} // namespace testsupport

// Stand-ins for a PostgreSQL server on a loopback port.
//
// A database server that a test can stop and start again without touching
// the real one, which other tests share: a loopback port that passes every
// connection on to the real server. Stopped, it ends the connections it
// passed on and refuses new ones, as a stopped server does; started again,
// it listens on the same port.
#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class ServerRelay {
public:
    // The real server: an IPv4 address and a port.
    ServerRelay(const QString &host, int port);
    ~ServerRelay();
    ServerRelay(const ServerRelay &) = delete;
    ServerRelay &operator=(const ServerRelay &) = delete;

    // The port to connect to; 0 when the relay could not listen.
    int port() const { return m_port; }
    void stop();
    // False when the port could not be taken again.
    bool start();

private:
    enum class Command { None, Stop, Start, Quit };
    void run();
    bool listen();
    void dropAll();
    bool command(Command c);

    QString m_host;
    int m_target = 0;
    int m_port = 0;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    struct Pair {
        int client, server;
    };
    std::vector<Pair> m_pairs;
    std::mutex m_mutex;
    std::condition_variable m_done;
    Command m_command = Command::None;
    bool m_result = false;
    std::thread m_thread;
};

// A server that lets nobody in: every connection made to its loopback port
// is answered, after the start-up message, with a fatal error of the words
// given (with the code 28000, as a server's own login rules answer), and
// closed.
class RefusingServer {
public:
    explicit RefusingServer(const QByteArray &words);
    ~RefusingServer();
    RefusingServer(const RefusingServer &) = delete;
    RefusingServer &operator=(const RefusingServer &) = delete;

    // The port to connect to; 0 when the server could not listen.
    int port() const { return m_port; }

private:
    void answer(int client) const;

    QByteArray m_words;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace testsupport

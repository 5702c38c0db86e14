// A GSM modem played on a pseudo-terminal, for tests, benchmarks and trying
// the gateway by hand: the program opens the terminal's device as it would a
// serial port. The modem answers AT commands (scripted answers per command,
// "OK" by default), echoes when echo is on, takes messages after the "> "
// prompt up to Ctrl-Z (Esc cancels), keeps an inbox that it lists in text
// mode and deletes from, sends unsolicited lines when told, can have its
// cable pulled, and logs every byte with its time.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace testsupport {

class FakeModem {
public:
    FakeModem();
    ~FakeModem();
    FakeModem(const FakeModem &) = delete;
    FakeModem &operator=(const FakeModem &) = delete;

    // The device the program opens.
    QString devicePath() const { return m_slavePath; }

    void setEcho(bool on);
    // The answer to commands that begin with prefix (upper case compared):
    // "OK", "ERROR", "+CMS ERROR: 500", any lines, or "" for silence.
    void answer(const QString &prefix, const QString &reply);
    // The outcomes of the next messages, one each: "OK" (accepted),
    // "ERROR", "+CMS ERROR: n", "" (silence); then every message is accepted.
    void scriptSends(const QStringList &outcomes);
    // The time the network takes before the modem answers a message.
    void setSendDelayMs(int ms);

    // Messages stored on the modem, in listing order. A received message:
    void addReceived(int index, const QString &number, const QString &stamp, const QString &text,
                     const QString &status = QStringLiteral("REC UNREAD"));
    // A record written as it is listed, from after "+CMGL: " (index first).
    void addRawRecord(int index, const QString &record);
    QList<int> storedIndexes() const;

    // Sends a line on its own ("RING") at once.
    void inject(const QString &text);
    // Closes the modem's end: the program's port fails.
    void pullCable();

    struct Message {
        QString number;
        QString body;
    };
    QList<Message> sent() const;
    // Every command line, in order, and when it came (ms since start).
    QStringList commands() const;
    QList<qint64> commandTimes() const;
    // The modem's clock: ms since it started.
    qint64 now() const;
    struct LogEntry {
        qint64 ms;
        bool fromProgram;
        QByteArray bytes;
    };
    QList<LogEntry> log() const;
    void clearLog();

private:
    void run();
    void handle(const QByteArray &bytes);
    void onCommand(const QByteArray &line);
    void onMessageEnd();
    void reply(const QByteArray &bytes);
    void flushWrites();

    int m_master = -1, m_slave = -1, m_wake[2] = {-1, -1};
    QString m_slavePath;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    bool m_stop = false, m_pulled = false;
    std::chrono::steady_clock::time_point m_start;

    // Modem state, under the mutex.
    bool m_echo = true;
    std::map<QString, QString> m_answers;
    std::deque<QString> m_sendOutcomes;
    int m_sendDelayMs = 0;
    struct Stored {
        int index;
        QString record;
    };
    QList<Stored> m_inbox;
    bool m_entering = false; // between the "> " prompt and Ctrl-Z
    QString m_enterNumber;
    QByteArray m_line, m_body;
    int m_reference = 0;
    QList<Message> m_sent;
    QStringList m_commands;
    QList<qint64> m_commandTimes;
    QList<LogEntry> m_log;
    QByteArray m_out; // waiting to be written
    struct Delayed {
        std::chrono::steady_clock::time_point due;
        QByteArray bytes;
    };
    std::deque<Delayed> m_delayed;
};

} // namespace testsupport

/*
 * Plays a GSM modem on a pseudo-terminal: the program under test opens the slave's path, and a
 * thread serves the master. Bytes read pass from run through handle to onCommand or onMessageEnd,
 * whose answers are queued at once or with a delay and written by flushWrites. The functions that
 * script or inspect the modem lock m_mutex; the handlers run with it already held and must not
 * lock it again. A byte in the pipe m_wake gets the thread out of its wait.
 */
#include "fakemodem.h"

#include "platform/modem/gsm.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testsupport {
namespace {
constexpr char kCtrlZ = 0x1A, kEsc = 0x1B;

QByteArray lines(const QString &text) { return "\r\n" + modem::gsm::encode(text) + "\r\n"; }
} // namespace

FakeModem::FakeModem() : m_start(std::chrono::steady_clock::now())
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // Raw mode keeps the terminal from echoing or translating CR, Ctrl-Z and Esc. The master is
    // non-blocking so that a full terminal cannot stall the thread while it holds the mutex.
    termios t{};
    ::tcgetattr(m_slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(m_slave, TCSANOW, &t);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    if (::pipe(m_wake) != 0)
        throw std::runtime_error("pipe failed");
    m_slavePath = QString::fromLocal8Bit(name);
    // Started last, because the thread uses both the terminal and the pipe at once.
    m_thread = std::thread([this] { run(); });
}

FakeModem::~FakeModem()
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // The flag is set before the wake byte is written, so the woken thread sees it; without
        // that byte it could wait forever and the join with it.
        m_stop = true;
    }
    (void)!::write(m_wake[1], "x", 1);
    // The descriptors are closed only after the thread has stopped using them. After pullCable the
    // terminal's are already -1.
    m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

qint64 FakeModem::now() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count();
}

void FakeModem::run()
{
    for (;;) {
        int timeout = -1;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            if (m_stop)
                return;
            // The thread closes the terminal itself, as it is the one that polls and reads it. The
            // value -1 then turns off all later reads and writes.
            if (m_pulled && m_master >= 0) {
                ::close(m_master);
                ::close(m_slave);
                m_master = m_slave = -1;
            }
            const auto t = std::chrono::steady_clock::now();
            // Only the front is examined, so answers leave in the order they were queued, even if
            // a later one has a shorter delay.
            while (!m_delayed.empty() && m_delayed.front().due <= t) {
                m_out += m_delayed.front().bytes;
                m_delayed.pop_front();
            }
            // The cast rounds down, so 3.7 ms would wake the thread after 3, too early; adding one
            // makes it 4.
            if (!m_delayed.empty())
                timeout = int(std::chrono::duration_cast<std::chrono::milliseconds>(m_delayed.front().due - t).count())
                          + 1;
            flushWrites();
            // poll watches for input only, so output the terminal did not take is tried again
            // after 5 ms.
            if (!m_out.isEmpty() && m_master >= 0)
                timeout = timeout < 0 ? 5 : qMin(timeout, 5);
        }
        pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {m_master, POLLIN, 0}};
        const int n = ::poll(fds, m_master >= 0 ? 2 : 1, timeout);
        // A timeout is the normal way to get here: the next turn sends what has become due.
        if (n <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            char buf[64];
            (void)!::read(m_wake[0], buf, sizeof buf);
        }
        if (m_master >= 0 && (fds[1].revents & POLLIN)) {
            char buf[4096];
            const ssize_t got = ::read(m_master, buf, sizeof buf);
            if (got > 0) {
                std::lock_guard<std::mutex> l(m_mutex);
                const QByteArray bytes(buf, int(got));
                // Logged before it is handled, so a command stands ahead of its answer in the log.
                m_log << LogEntry{now(), true, bytes};
                handle(bytes);
            }
        }
    }
}

void FakeModem::flushWrites()
{
    if (m_master < 0) {
        m_out.clear();
        return;
    }
    while (!m_out.isEmpty()) {
        const ssize_t put = ::write(m_master, m_out.constData(), size_t(m_out.size()));
        if (put <= 0)
            return; // full: the rest goes at the next turn
        // Logs what the terminal really took, so one answer can appear as several entries.
        m_log << LogEntry{now(), false, m_out.left(int(put))};
        m_out.remove(0, int(put));
    }
}

void FakeModem::reply(const QByteArray &bytes) { m_out += bytes; }

// The mode and the unfinished line are kept between calls, so a command or a message body may
// arrive in pieces of any size.
void FakeModem::handle(const QByteArray &bytes)
{
    for (char b : bytes) {
        if (m_entering) {
            if (b == kCtrlZ) {
                onMessageEnd();
            } else if (b == kEsc) {
                m_entering = false;
                m_body.clear();
                reply("\r\nOK\r\n");
            } else if (b == '\r') {
                // A CR within a body does not send it: it is kept as text and answered with a
                // fresh prompt.
                m_body += b;
                reply("\r\n> ");
            } else {
                m_body += b;
                if (m_echo)
                    reply(QByteArray(1, b));
            }
            continue;
        }
        // The echo is queued before the line is acted on, so ATE0 itself is still echoed and what
        // follows it is not.
        if (m_echo)
            reply(QByteArray(1, b));
        if (b == '\r') {
            onCommand(m_line);
            m_line.clear();
        } else if (b != '\n') {
            m_line += b;
        }
    }
}

void FakeModem::onCommand(const QByteArray &line)
{
    // Whatever stands before "AT" (a stray Esc) is no part of the command.
    QString text = QString::fromLatin1(line).trimmed();
    // Esc followed by AT+CMGF=1 is recorded as AT+CMGF=1. A line without AT is neither recorded
    // nor answered.
    const int at = int(text.indexOf(QLatin1String("AT"), 0, Qt::CaseInsensitive));
    if (at < 0)
        return;
    text = text.mid(at);
    m_commands << text;
    m_commandTimes << now();
    const QString upper = text.toUpper();

    // A scripted answer wins; the longest prefix that fits.
    const QString *scripted = nullptr;
    // Starting at -1 lets an empty prefix match every command. With "AT" and "AT+CMGS" both
    // scripted, AT+CMGS="..." takes the answer of the second.
    int best = -1;
    for (const auto &[prefix, answer] : m_answers)
        if (upper.startsWith(prefix) && prefix.size() > best) {
            best = int(prefix.size());
            scripted = &answer;
        }
    // An empty answer means silence. Either way the built-in handling is skipped, so a scripted
    // AT+CMGS does not begin text entry.
    if (scripted) {
        if (!scripted->isEmpty())
            reply(lines(*scripted));
        return;
    }

    if (upper == QLatin1String("ATE0") || upper == QLatin1String("ATE1")) {
        m_echo = upper.endsWith(u'1');
        reply("\r\nOK\r\n");
    } else if (upper.startsWith(QLatin1String("AT+CMGS="))) {
        // "AT+CMGS=" is 8 characters long; the rest is the number, kept without its quotes.
        m_enterNumber = text.mid(8).remove(u'"');
        m_entering = true;
        m_body.clear();
        reply("\r\n> ");
    } else if (upper.startsWith(QLatin1String("AT+CMGL"))) {
        // The whole inbox is listed whatever filter the command names, and an empty one gives just
        // OK.
        QByteArray out;
        for (const Stored &s : m_inbox)
            out += "\r\n+CMGL: " + modem::gsm::encode(s.record) + "\r\n";
        reply(out + "\r\nOK\r\n");
    } else if (upper.startsWith(QLatin1String("AT+CMGD="))) {
        bool ok = false;
        // If the index is not a number, ok stays false, the loop is skipped and the error goes
        // out.
        const int index = text.mid(8).trimmed().toInt(&ok);
        for (int i = 0; ok && i < m_inbox.size(); ++i)
            if (m_inbox[i].index == index) {
                m_inbox.removeAt(i);
                reply("\r\nOK\r\n");
                // Leaves at once, so only the first record goes if two share an index.
                return;
            }
        reply("\r\n+CMS ERROR: 321\r\n");
    } else {
        reply("\r\nOK\r\n");
    }
}

void FakeModem::onMessageEnd()
{
    m_entering = false;
    const QString body = modem::gsm::decode(m_body);
    m_body.clear();
    QString outcome = QStringLiteral("OK");
    // Each finished message uses up one scripted outcome, even one refused below for its length;
    // once they run out, the outcome is OK.
    if (!m_sendOutcomes.empty()) {
        outcome = m_sendOutcomes.front();
        m_sendOutcomes.pop_front();
    }
    QByteArray answer;
    if (body.size() > modem::gsm::kPartLength) {
        answer = "\r\n+CMS ERROR: 305\r\n";
    } else if (outcome == QLatin1String("OK")) {
        // Noted as sent right away, so sent() can show a message whose delayed answer is still to
        // come. The reference runs from 1 to 255 and then 0.
        m_sent << Message{m_enterNumber, body};
        answer = "\r\n+CMGS: " + QByteArray::number(++m_reference % 256) + "\r\n\r\nOK\r\n";
    } else if (!outcome.isEmpty()) {
        answer = lines(outcome);
    }
    // An empty outcome leaves the sender without any answer.
    if (answer.isEmpty())
        return;
    if (m_sendDelayMs > 0)
        m_delayed.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(m_sendDelayMs), answer});
    else
        reply(answer);
}

void FakeModem::setEcho(bool on)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_echo = on;
}

void FakeModem::answer(const QString &prefix, const QString &reply)
{
    std::lock_guard<std::mutex> l(m_mutex);
    // Stored in upper case because onCommand compares in upper case; a second answer for the same
    // prefix replaces the first.
    m_answers[prefix.toUpper()] = reply;
}

void FakeModem::scriptSends(const QStringList &outcomes)
{
    std::lock_guard<std::mutex> l(m_mutex);
    for (const QString &o : outcomes)
        m_sendOutcomes.push_back(o);
}

void FakeModem::setSendDelayMs(int ms)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_sendDelayMs = ms;
}

void FakeModem::addReceived(int index, const QString &number, const QString &stamp, const QString &text,
                            const QString &status)
{
    // The four texts are filled in together in one step, so a %1 inside a message text is not
    // taken for a placeholder.
    addRawRecord(index, QStringLiteral("%1,\"%2\",\"%3\",,\"%4\"\r\n%5").arg(index).arg(status, number, stamp, text));
}

void FakeModem::addRawRecord(int index, const QString &record)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_inbox << Stored{index, record};
}

QList<int> FakeModem::storedIndexes() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    QList<int> out;
    for (const Stored &s : m_inbox)
        out << s.index;
    return out;
}

// Text sent unasked, as a modem reports an event. The wake byte gets it out even when no command
// arrives.
void FakeModem::inject(const QString &text)
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        reply(lines(text));
    }
    (void)!::write(m_wake[1], "x", 1);
}

// Only sets the flag; the device closes shortly afterwards, when the thread wakes.
void FakeModem::pullCable()
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_pulled = true;
    }
    (void)!::write(m_wake[1], "x", 1);
}

// Returns a copy, so the caller can read it without the lock while the thread goes on adding.
QList<FakeModem::Message> FakeModem::sent() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_sent;
}

QStringList FakeModem::commands() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_commands;
}

QList<qint64> FakeModem::commandTimes() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_commandTimes;
}

QList<FakeModem::LogEntry> FakeModem::log() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_log;
}

// Messages sent, the inbox and the scripted answers are kept.
void FakeModem::clearLog()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_log.clear();
    m_commands.clear();
    m_commandTimes.clear();
}

} // namespace testsupport

// The line to one GSM modem on a serial port, and the order of its
// conversations. A dialogue (a set-up command, a sender pass, a reading of
// the inbox) has the line from its first command to its end; dialogues
// given meanwhile wait their turn. Every wait is a wait for the modem's
// answer with a time-out counted in units (a setting), so nothing blocks
// and no event loop runs inside another.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class QSerialPort;
class QTimer;

namespace modem {

class Dialogue;

// However short a unit is set, a modem has this long to answer: an answer
// that comes sooner ends the wait at once, so only silence waits this long.
constexpr int kLeastAnswerMs = 100;

// What ends a wait: the modem's final result line, or the "> " prompt of a
// message entry.
enum class Expect { Result, Prompt };

struct Reply {
    enum class End { Ok, Error, Prompt, Silence, Lost, Closed };
    End end = End::Silence;
    QString result;    // the final line ("OK", "ERROR", "+CMS ERROR: 321")
    QStringList lines; // the answer's other lines, without the echo and unsolicited lines
    QString raw;       // every character that came during the wait

    bool isOk() const { return end == End::Ok; }
    bool isPrompt() const { return end == End::Prompt; }
    // The port was lost or closed while waiting.
    bool portGone() const { return end == End::Lost || end == End::Closed; }
    bool hasLineStarting(const QString &prefix) const;
    // Why a try failed, in words for the user.
    QString failure() const;
};

// Lines the modem sends on its own (a call, a caller's number, a new
// message): they answer nothing.
bool isUnsolicited(const QString &line);

class Link : public QObject {
    Q_OBJECT
public:
    explicit Link(QObject *parent = nullptr);
    ~Link() override;

    // 9600 baud, 8 data bits, no parity, one stop bit. False, with the
    // reason, when the device cannot be opened (or is open already).
    bool open(const QString &device, QString *error = nullptr);
    void close();
    bool isOpen() const;

    // One wait unit in milliseconds; from the settings store
    // ("Modem"/"WaitUnitMs", default 300) when the link is made.
    int unitMs() const { return m_unitMs; }
    void setUnitMs(int ms) { m_unitMs = ms < 1 ? 1 : ms; }
    static int configuredUnitMs();

    // Runs the dialogue when every dialogue given before it has ended.
    void enqueue(std::shared_ptr<Dialogue> dialogue);
    bool isBusy() const { return m_current != nullptr; }
    int waiting() const { return int(m_queue.size()); }

signals:
    // Every arrival, as it came: what the receive box shows.
    void received(const QString &text);
    void unsolicited(const QString &line);
    // The port failed while open (a pulled cable, a modem switched off);
    // it is closed now.
    void lost(const QString &reason);

private:
    friend class Dialogue;
    struct Wait;

    void exchange(const QByteArray &bytes, Expect expect, int units, int settleUnits,
                  std::function<void(const Reply &)> done);
    void writeOnly(const QByteArray &bytes);
    void pause(int units, std::function<void()> done);
    void finished(Dialogue *d);
    void startNext();

    void onReadyRead();
    void onError();
    void feed(const QByteArray &bytes);
    void scanLines();
    void portFailed(const QString &reason);
    void endWait(Reply::End end);
    void armTimeout(int units);

    QSerialPort *m_port;
    QTimer *m_timeout;
    int m_unitMs;
    std::shared_ptr<Dialogue> m_current;
    std::deque<std::shared_ptr<Dialogue>> m_queue;
    bool m_starting = false;

    std::unique_ptr<Wait> m_wait;
    QByteArray m_idle; // what came between waits, for its unsolicited lines
};

// One conversation with the modem, written as a chain of steps: each step
// writes and names what to do with the answer. It ends with finish().
class Dialogue {
public:
    virtual ~Dialogue() = default;

protected:
    friend class Link;
    virtual void start() = 0;

    Link &link() const { return *m_link; }
    bool portOpen() const { return m_link && m_link->isOpen(); }
    // Writes the command and a carriage return.
    void command(const QString &text, int units, std::function<void(const Reply &)> then,
                 Expect expect = Expect::Result, int settleUnits = 0);
    // Writes bytes as they are (a message body and its Ctrl-Z).
    void send(const QByteArray &bytes, int units, std::function<void(const Reply &)> then,
              Expect expect = Expect::Result);
    void writeOnly(const QByteArray &bytes);
    void pause(int units, std::function<void()> then);
    void finish();

private:
    Link *m_link = nullptr;
    bool m_finished = false;
};

} // namespace modem

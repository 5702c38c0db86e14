/*
 * Runs dialogues with a modem one after another over a serial port, without blocking. A Dialogue
 * sends through exchange(), which records a Wait; arriving bytes pass through onReadyRead(),
 * feed() and scanLines() until a result line, a prompt, a timeout or a failure calls endWait(),
 * which hands the Reply to the callback. There is one Wait and one timeout timer, so only one
 * exchange can be pending at a time. Bytes that arrive with no Wait are searched only for
 * unsolicited lines.
 */
#include "platform/modem/link.h"

#include "platform/modem/gsm.h"
#include "platform/settings/settings.h"

#include <QSerialPort>
#include <QTimer>

namespace modem {
namespace {
bool isResultLine(const QString &line)
{
    return line == QLatin1String("OK") || line == QLatin1String("ERROR")
           || line.startsWith(QLatin1String("+CMS ERROR:")) || line.startsWith(QLatin1String("+CME ERROR:"));
}

// Splits complete lines off the front of bytes; what follows the last line
// break stays.
QStringList takeLines(QByteArray &bytes)
{
    QStringList lines;
    for (;;) {
        int cut = -1;
        // Either character ends a line, so CR LF gives a line and an empty one, which is dropped.
        // From "OK\r\nAT" the result is "OK", and "AT" stays in bytes.
        for (int i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\r' || bytes[i] == '\n') {
                cut = i;
                break;
            }
        if (cut < 0)
            break;
        // Decoding waits for the whole line, so an Esc pair split over two reads still gives one
        // letter.
        const QString line = gsm::decode(bytes.left(cut)).trimmed();
        bytes.remove(0, cut + 1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}
} // namespace

bool isUnsolicited(const QString &line)
{
    return line == QLatin1String("RING") || line.startsWith(QLatin1String("+CLIP:"))
           || line.startsWith(QLatin1String("+CMTI:"));
}

bool Reply::hasLineStarting(const QString &prefix) const
{
    for (const QString &l : lines)
        if (l.startsWith(prefix))
            return true;
    return false;
}

QString Reply::failure() const
{
    // An empty text means success. Only Error quotes the result.
    switch (end) {
    case End::Ok:
    case End::Prompt: return QString();
    case End::Error: return QStringLiteral("The modem answered %1.").arg(result);
    case End::Silence: return QStringLiteral("The modem did not answer in time.");
    case End::Lost: return QStringLiteral("The modem was lost.");
    case End::Closed: return QStringLiteral("The modem's port is not open.");
    }
    return QString();
}

// The state of the exchange in progress; m_wait is null when there is none.
struct Link::Wait {
    Expect expect;
    int units;
    int settleUnits;
    std::function<void(const Reply &)> done;
    QByteArray echo;      // what we wrote, whose echo may still come
    bool afterCr = false; // a line break of ours was echoed: a prompt may follow
    QByteArray buffer;    // the answer not yet split into lines
    Reply reply;
    bool settling = false; // a result came; it stands unless more follows
    Reply::End resultEnd = Reply::End::Ok;
};

Link::Link(QObject *parent)
    : QObject(parent), m_port(new QSerialPort(this)), m_timeout(new QTimer(this)), m_unitMs(configuredUnitMs())
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        if (!m_wait)
            return;
        // The same timer serves two purposes: while a result is settling, running out confirms it,
        // otherwise it means that no answer came.
        endWait(m_wait->settling ? m_wait->resultEnd : Reply::End::Silence);
    });
    connect(m_port, &QSerialPort::readyRead, this, &Link::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &Link::onError);
}

Link::~Link()
{
    // Nobody is told anything any more: the owner is going away.
    blockSignals(true);
    m_queue.clear();
    // Dropped without calling its callback, and before the port closes.
    m_wait.reset();
    m_current.reset();
    if (m_port->isOpen())
        m_port->close();
}

int Link::configuredUnitMs()
{
    bool ok = false;
    const int ms = settings::getSetting(QStringLiteral("Modem"), QStringLiteral("WaitUnitMs"), QStringLiteral("300"))
                       .trimmed()
                       .toInt(&ok);
    return ok && ms > 0 ? ms : 300;
}

bool Link::open(const QString &device, QString *error)
{
    if (m_port->isOpen()) {
        if (error)
            *error = QStringLiteral("The port is open already.");
        return false;
    }
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = m_port->errorString();
        m_port->clearError();
        return false;
    }
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    // A half line left from an earlier opening must not join the first one of this session.
    m_idle.clear();
    return true;
}

void Link::close()
{
    // The port is closed before the callback runs, so an exchange started from there is answered
    // with Closed too.
    if (m_port->isOpen())
        m_port->close();
    if (m_wait)
        endWait(Reply::End::Closed);
}

bool Link::isOpen() const { return m_port->isOpen(); }

void Link::enqueue(std::shared_ptr<Dialogue> dialogue)
{
    dialogue->m_link = this;
    m_queue.push_back(std::move(dialogue));
    // m_starting says that a start is already scheduled, so several calls in a row schedule only
    // one. The dialogue starts from the event loop, not inside enqueue().
    if (!m_current && !m_starting) {
        m_starting = true;
        QTimer::singleShot(0, this, &Link::startNext);
    }
}

void Link::startNext()
{
    m_starting = false;
    if (m_current || m_queue.empty())
        return;
    m_current = m_queue.front();
    m_queue.pop_front();
    m_current->start();
}

void Link::finished(Dialogue *d)
{
    // Only the running dialogue can end its turn.
    if (!m_current || m_current.get() != d)
        return;
    // The dialogue may still be on the stack: let it go on the next turn.
    m_starting = true;
    QTimer::singleShot(0, this, [this] {
        // The old dialogue must be gone first, because startNext() does nothing while m_current is
        // set.
        m_current.reset();
        startNext();
    });
}

void Link::exchange(const QByteArray &bytes, Expect expect, int units, int settleUnits,
                    std::function<void(const Reply &)> done)
{
    if (!m_port->isOpen()) {
        // Deferred, so that the callback never runs before exchange() has returned, just as with a
        // real answer.
        QTimer::singleShot(0, this, [done] {
            Reply r;
            r.end = Reply::End::Closed;
            done(r);
        });
        return;
    }
    // A new Wait replaces one still pending, whose callback is then never called; send the next
    // command only from the callback of the one before.
    m_wait = std::make_unique<Wait>();
    m_wait->expect = expect;
    m_wait->units = units;
    m_wait->settleUnits = settleUnits;
    m_wait->done = std::move(done);
    m_wait->echo = bytes;
    armTimeout(units);
    if (m_port->write(bytes) != bytes.size()) {
        const QString reason = m_port->errorString();
        // Deferred for the same reason: portFailed() may call the callback.
        QTimer::singleShot(0, this, [this, reason] { portFailed(reason); });
    }
}

void Link::writeOnly(const QByteArray &bytes)
{
    if (m_port->isOpen())
        m_port->write(bytes);
}

void Link::pause(int units, std::function<void()> done) { QTimer::singleShot(units * m_unitMs, this, std::move(done)); }

// Zero or negative units count as one, and the wait is never shorter than kLeastAnswerMs. With a
// unit of 300 ms, 40 units are 12000 ms.
void Link::armTimeout(int units) { m_timeout->start(qMax(kLeastAnswerMs, qMax(1, units) * m_unitMs)); }

void Link::onReadyRead()
{
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    const QString text = gsm::decode(bytes);
    emit received(text);
    if (m_wait) {
        m_wait->reply.raw += text;
        feed(bytes);
        return;
    }
    m_idle += bytes;
    for (const QString &line : takeLines(m_idle))
        if (isUnsolicited(line))
            emit unsolicited(line);
    // takeLines() leaves only an unfinished line here; the limit keeps a stream without line
    // breaks from growing it endlessly.
    if (m_idle.size() > 4096)
        m_idle.clear();
}

void Link::feed(const QByteArray &bytes)
{
    Wait &w = *m_wait;
    bool answered = false;
    for (char b : bytes) {
        // Removes the modem's echo byte by byte. After "AT\r" was written, "AT\r\r\nOK\r\n" loses
        // its first three bytes and "OK" remains as the answer. With echo off, the first byte that
        // doesn't match clears the expected echo and everything from there on is answer.
        if (!w.echo.isEmpty()) {
            if (b == w.echo.front()) {
                w.afterCr = b == '\r' || b == '\n';
                w.echo.remove(0, 1);
                continue;
            }
            // In a message entry the modem answers each line break with a
            // new prompt.
            if (w.afterCr && (b == '\r' || b == '\n' || b == '>' || b == ' '))
                continue;
            w.echo.clear();
        }
        w.buffer += b;
        // Line breaks don't count, so the "\n" that trails "OK\r" in a later read doesn't cancel a
        // settling result.
        if (b != '\r' && b != '\n')
            answered = true;
    }
    if (answered && w.settling) {
        // More came after the result line: it was part of the answer.
        w.settling = false;
        w.reply.lines << w.reply.result;
        w.reply.result.clear();
    }
    // A settling result keeps its own, already running timeout; otherwise every arrival starts the
    // full wait again.
    if (!w.settling)
        armTimeout(w.units);
    scanLines();
}

void Link::scanLines()
{
    Wait &w = *m_wait;
    for (const QString &line : takeLines(w.buffer)) {
        // Covers a result followed by more lines within one read: of "OK" and then "ERROR", the
        // first becomes an ordinary line and the second the result.
        if (w.settling) {
            w.settling = false;
            w.reply.lines << w.reply.result;
            w.reply.result.clear();
        }
        if (isUnsolicited(line)) {
            emit unsolicited(line);
            continue;
        }
        if (isResultLine(line)) {
            w.reply.result = line;
            w.resultEnd = line == QLatin1String("OK") ? Reply::End::Ok : Reply::End::Error;
            // With settle units the result is only provisional and the timer confirms it; with 0
            // it ends the exchange at once.
            if (w.settleUnits > 0) {
                w.settling = true;
                armTimeout(w.settleUnits);
                continue;
            }
            endWait(w.resultEnd);
            // endWait() has destroyed the Wait that w refers to, so nothing here may touch it
            // afterwards.
            return;
        }
        w.reply.lines << line;
    }
    // A prompt comes without a line break, so it is never among the lines and has to be looked for
    // in what is left over.
    if (w.expect == Expect::Prompt && gsm::decode(w.buffer).trimmed().startsWith(u'>')) {
        w.buffer.clear();
        endWait(Reply::End::Prompt);
    }
}

void Link::endWait(Reply::End end)
{
    m_timeout->stop();
    // The timer is stopped and the Wait taken out before the callback runs, because the callback
    // may start the next exchange, which sets both anew.
    std::unique_ptr<Wait> w = std::move(m_wait);
    if (!w)
        return;
    w->reply.end = end;
    // A result line seen earlier doesn't stand when the exchange ends this way; the lines
    // collected so far are still handed over.
    if (end == Reply::End::Silence || end == Reply::End::Lost || end == Reply::End::Closed)
        w->reply.result.clear();
    w->done(w->reply);
}

void Link::onError()
{
    const QSerialPort::SerialPortError e = m_port->error();
    // Only errors that mean the device is gone or unusable count here; a failed open is reported
    // by open() itself.
    if (e != QSerialPort::ResourceError && e != QSerialPort::ReadError && e != QSerialPort::WriteError)
        return;
    // Taken before clearError() resets the error.
    const QString reason = m_port->errorString();
    m_port->clearError();
    portFailed(reason);
}

void Link::portFailed(const QString &reason)
{
    // One fault may arrive both through onError() and through the short write in exchange(); the
    // first closes the port and the second stops here.
    if (!m_port->isOpen())
        return;
    m_port->close();
    // The waiting callback hears of the loss before lost() is emitted.
    if (m_wait)
        endWait(Reply::End::Lost);
    emit lost(reason);
}

void Dialogue::command(const QString &text, int units, std::function<void(const Reply &)> then, Expect expect,
                       int settleUnits)
{
    // After finish() nothing more is sent and the callback passed here is not called. Before
    // enqueue() has set m_link, these methods must not be used.
    if (m_finished)
        return;
    m_link->exchange(text.toLatin1() + '\r', expect, units, settleUnits, std::move(then));
}

void Dialogue::send(const QByteArray &bytes, int units, std::function<void(const Reply &)> then, Expect expect)
{
    if (m_finished)
        return;
    // The bytes go out as given, without an added CR, and with no settling: the first result line
    // ends the exchange.
    m_link->exchange(bytes, expect, units, 0, std::move(then));
}

void Dialogue::writeOnly(const QByteArray &bytes)
{
    if (!m_finished)
        m_link->writeOnly(bytes);
}

void Dialogue::pause(int units, std::function<void()> then)
{
    if (!m_finished)
        m_link->pause(units, std::move(then));
}

void Dialogue::finish()
{
    if (m_finished)
        return;
    // Set before the link is told, so a second finish() has no effect. The object itself lives on
    // until the link releases it from the event loop.
    m_finished = true;
    m_link->finished(this);
}

} // namespace modem

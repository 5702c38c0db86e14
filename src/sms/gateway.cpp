/*
 * Carries out the modem work as dialogues queued on one link: set-up commands, passes over the
 * pending rows, direct sends and inbox readings. Timers and public methods queue a dialogue, and
 * its later steps run from the modem's replies. A dialogue holds the line until it calls finish(),
 * so its paths must lead there. The dialogues share the gateway's database connection and its
 * signals. Set-up has to come first, because sending and listing rely on the text mode it selects.
 */
#include "sms/gateway.h"

#include "core/appconfig.h"
#include "core/smsqueue.h"
#include "platform/db/savepath.h"
#include "platform/modem/comports.h"
#include "platform/modem/gsm.h"
#include "platform/modem/listing.h"
#include "platform/wallclock/wallclock.h"
#include "sms/smsrules.h"

#include <QSysInfo>
#include <stdexcept>

namespace sms {
namespace {
using modem::Expect;
using modem::Reply;

// At the modem's text prompt Ctrl-Z submits the text, while Esc drops it.
const QByteArray kCtrlZ("\x1a");
const QByteArray kEsc("\x1b");

QString connectionName()
{
    static int n = 0;
    return QStringLiteral("tavo_sms_gateway_%1").arg(++n);
}

// part counts from zero: part 1 of 3 parts reads "Part 2 of 3: ...", and a one-part message keeps
// the bare reason.
QString partReason(int part, int parts, const QString &reason)
{
    return parts > 1 ? QStringLiteral("Part %1 of %2: %3").arg(part + 1).arg(parts).arg(reason) : reason;
}

// One message in parts, each with its "AT+CMGS" and up to three tries in
// all; used by the sender pass and the direct send.
class Sending : public modem::Dialogue {
protected:
    Sending(Gateway &g, int messageUnits) : m_g(g), m_messageUnits(messageUnits) {}

    // Failed tries are counted over the whole message and not reset between parts. messageParts()
    // gives at least one part even for an empty body, so tryPart() has something to index.
    void sendMessage(const QString &number, const QString &body)
    {
        m_number = number;
        m_parts = messageParts(body);
        m_part = 0;
        m_failedTries = 0;
        tryPart();
    }
    virtual void messageSent() = 0;
    virtual void messageFailed(const QString &reason, bool portGone) = 0;
    virtual void tryFailed() = 0;

    Gateway &m_g;

private:
    // Sends the part m_part points at in two steps: the command with the number, then the text
    // once the prompt has come. A retry comes back here with m_part unchanged, so parts the modem
    // has confirmed are not sent again.
    void tryPart()
    {
        command(
            QStringLiteral("AT+CMGS=\"%1\"").arg(m_number), units::kPrompt,
            [this](const Reply &p) {
                if (p.portGone())
                    return messageFailed(partReason(m_part, int(m_parts.size()), p.failure()), true);
                // Whatever came instead of the prompt, the modem may still be
                // waiting for a text: it is told to give that up.
                if (!p.isPrompt())
                    return failed(p.end == Reply::End::Error
                                      ? p.failure()
                                      : QStringLiteral("The modem gave no prompt for the message."),
                                  true);
                send(modem::gsm::encode(m_parts[m_part]) + kCtrlZ, m_messageUnits, [this](const Reply &r) {
                    if (r.portGone())
                        return messageFailed(partReason(m_part, int(m_parts.size()), r.failure()), true);
                    // A plain OK is not enough: the "+CMGS: " line is what confirms that the modem
                    // took the message.
                    if (r.isOk() && r.hasLineStarting(QStringLiteral("+CMGS: "))) {
                        if (++m_part < m_parts.size())
                            return tryPart();
                        return messageSent();
                    }
                    // After an OK or an error the modem is back to taking commands; silence leaves
                    // that open, so then Esc goes first.
                    failed(r.isOk() ? QStringLiteral("The modem did not confirm the message.") : r.failure(),
                           r.end == Reply::End::Silence);
                });
            },
            Expect::Prompt);
    }

    // With kTries at 3, the first two failures lead back to tryPart() and the third to
    // messageFailed(). The reason is kept in a member because the answer to Esc comes after this
    // method has returned.
    void failed(const QString &reason, bool mayBeEntering)
    {
        m_reason = partReason(m_part, int(m_parts.size()), reason);
        auto next = [this] {
            tryFailed();
            if (++m_failedTries < kTries)
                tryPart();
            else
                messageFailed(m_reason, false);
        };
        if (!mayBeEntering)
            return next();
        // The modem may still wait for the text: Esc ends that, so the next
        // command is not taken for part of a message.
        send(kEsc, units::kCancel, [this, next](const Reply &r) {
            if (r.portGone())
                return messageFailed(m_reason, true);
            next();
        });
    }

    int m_messageUnits;
    QString m_number, m_reason;
    QStringList m_parts;
    int m_part = 0, m_failedTries = 0;
};

// The answer is not looked at, so an error or silence does not hold up the commands queued behind
// this one.
class SetupCommand : public modem::Dialogue {
public:
    explicit SetupCommand(QString text) : m_text(std::move(text)) {}

protected:
    void start() override
    {
        if (!portOpen())
            return finish();
        command(m_text, units::kSetupAnswer, [this](const Reply &) { finish(); });
    }

private:
    QString m_text;
};

// Works through the rows in a loop made of callbacks: nextRow() leads to handleRow(), that to
// sendMessage(), and messageSent() or messageFailed() back to nextRow(). m_i is the row in hand;
// it must be marked before m_i moves, and m_i must move before nextRow() is called again.
class SenderPass : public Sending {
public:
    SenderPass(Gateway &g, QString fromNo, std::function<void()> done)
        : Sending(g, units::kPassMessage), m_from(std::move(fromNo)), m_done(std::move(done))
    {}

protected:
    void start() override
    {
        if (!portOpen())
            return end();
        try {
            m_rows = m_g.pendingRows(m_from);
        } catch (const std::exception &e) {
            // A failed query still goes through end(), which lets the gateway clear its running
            // flag and restart the timer.
            m_g.note(QStringLiteral("%1\r\n").arg(QString::fromUtf8(e.what())));
            return end();
        }
        nextRow();
    }

    void messageSent() override
    {
        m_g.markSent(m_rows[m_i].srNo);
        m_g.reportPassCount(++m_count);
        ++m_i;
        nextRow();
    }
    void messageFailed(const QString &reason, bool portGone) override
    {
        failRow(reason);
        if (portGone)
            return end(); // the rest stay pending for the next pass
        ++m_i;
        nextRow();
    }
    void tryFailed() override { m_g.note(QStringLiteral(">>>ERROR SENDING SMS<<<")); }

private:
    void nextRow()
    {
        if (m_i >= m_rows.size())
            return end();
        m_g.clearBox();
        // m_last is empty at first, so the first row with a sender number goes at once; later rows
        // with the same number wait 15 units.
        if (m_rows[m_i].fromNo == m_last)
            pause(units::kGapBetweenMessages, [this] { handleRow(); });
        else
            handleRow();
    }

    void handleRow()
    {
        const Gateway::PendingRow &row = m_rows[m_i];
        m_last = row.fromNo;
        if (row.body.toUpper() == QLatin1String("RING")) {
            ++m_i;
            return nextRow();
        }
        // Cleaned first, so a number with hyphens passes the check. A row refused here is marked
        // failed without reaching the modem.
        const QString number = cleanNumber(row.toNo);
        QString why = numberProblem(number);
        if (why.isEmpty())
            why = bodyProblem(row.body);
        if (!why.isEmpty()) {
            failRow(why);
            ++m_i;
            return nextRow();
        }
        if (!portOpen()) {
            failRow(Reply{Reply::End::Closed, {}, {}, {}}.failure());
            return end();
        }
        sendMessage(number, row.body);
    }

    void failRow(const QString &reason)
    {
        m_g.markFailed(m_rows[m_i].srNo, reason);
        m_g.note(QStringLiteral("SMS to %1 failed: %2\r\n").arg(m_rows[m_i].toNo, reason));
    }

    // The callback may come before finish() because it just resets a flag and starts a timer,
    // which cannot fire until control is back in the event loop.
    void end()
    {
        if (m_done)
            m_done();
        finish();
    }

    QString m_from, m_last;
    std::function<void()> m_done;
    QVector<Gateway::PendingRow> m_rows;
    int m_i = 0, m_count = 0;
};

class DirectSend : public Sending {
public:
    DirectSend(Gateway &g, QString number, QString body, std::function<void(const Gateway::DirectResult &)> done)
        : Sending(g, units::kDirectMessage), m_numberText(std::move(number)), m_body(std::move(body)),
          m_done(std::move(done))
    {}

protected:
    void start() override
    {
        if (!portOpen())
            return end({false, Reply{Reply::End::Closed, {}, {}, {}}.failure()});
        sendMessage(m_numberText, m_body);
    }
    void messageSent() override { end({true, QString()}); }
    void messageFailed(const QString &reason, bool) override { end({false, reason}); }
    void tryFailed() override { m_g.clearBox(); }

private:
    // done is copied into the timer's lambda, which then needs nothing of this dialogue after
    // finish(). With the gateway as context, Qt drops the call if the gateway is destroyed first.
    void end(const Gateway::DirectResult &result)
    {
        // Told after the dialogue has let go of the line.
        auto done = m_done;
        finish();
        QTimer::singleShot(0, &m_g, [done, result] {
            if (done)
                done(result);
        });
    }

    QString m_numberText, m_body;
    std::function<void(const Gateway::DirectResult &)> m_done;
};

// Lists what the modem holds, then stores and deletes the records one by one. The delete comes
// after the storing, so a record that cannot be parsed or stored stays on the modem for a later
// reading.
class InboxReader : public modem::Dialogue {
public:
    InboxReader(Gateway &g, std::function<void()> done) : m_g(g), m_done(std::move(done)) {}

protected:
    void start() override
    {
        m_g.clearBox();
        if (!portOpen())
            return end();
        command(
            QStringLiteral("AT+CMGL=\"ALL\""), units::kListing,
            [this](const Reply &r) {
                if (r.portGone())
                    return end();
                m_records = modem::parseListing(r.lines);
                if (!r.isOk() && !m_records.isEmpty()) {
                    // Without its final "OK" the listing may end inside the last
                    // record: that one waits for the next reading.
                    m_g.note(QStringLiteral("Index : %1 stays on the modem: the listing ended without \"OK\"\r\n")
                                 .arg(m_records.last().indexField));
                    m_records.removeLast();
                }
                // "RING" anywhere in the raw answer, even inside a message text, leads to a
                // hang-up first; whatever ATH answers, the reading goes on unless the port is
                // gone.
                if (r.raw.contains(QLatin1String("RING"), Qt::CaseInsensitive))
                    command(QStringLiteral("ATH"), units::kHangUp, [this](const Reply &h) {
                        if (h.portGone())
                            return end();
                        next();
                    });
                else
                    next();
            },
            Expect::Result, units::kListingQuiet);
    }

private:
    void next()
    {
        if (m_i >= m_records.size())
            return end();
        const modem::ListedMessage &m = m_records[m_i++];
        if (!m.problem.isEmpty()) {
            m_g.note(QStringLiteral("Index : %1 stays on the modem: %2\r\n").arg(m.indexField, m.problem));
            return next();
        }
        const QString text = cleanReceivedText(m.text);
        m_g.note(QStringLiteral("Index : %1\r\nR/U : %2\r\nMob # : %3\r\nCNT. : %4\r\nDate : %5\r\nTime : %6\r\n"
                                "Body : %7\r\n")
                     .arg(m.indexField, m.statusField, m.number, m.nameField, m.dateText, m.timeText, text));
        // A text that is empty after cleaning has nothing to store, but its record is still
        // deleted below.
        if (!text.isEmpty()) {
            QString error;
            if (!m_g.storeReceived(m.number, text, m.time, &error)) {
                m_g.note(QStringLiteral("Index : %1 stays on the modem: it could not be stored: %2\r\n")
                             .arg(m.indexField, error));
                return next();
            }
        }
        command(QStringLiteral("AT+CMGD=%1").arg(m.index), units::kDelete, [this](const Reply &r) {
            if (r.portGone())
                return end();
            next();
        });
    }

    void end()
    {
        auto done = m_done;
        finish();
        if (done)
            QTimer::singleShot(0, &m_g, done);
    }

    Gateway &m_g;
    std::function<void()> m_done;
    QList<modem::ListedMessage> m_records;
    int m_i = 0;
};
} // namespace

// Uses the profile of the program's connection if that is open; otherwise m_conn is not opened
// here. The timers get their intervals but are not started.
Gateway::Gateway(QObject *parent) : QObject(parent), m_conn(connectionName()), m_link(new modem::Link)
{
    if (db::gConnection.isOpen())
        m_conn.open(db::gConnection.profile());
    m_setupTimer.setInterval(GatewayTiming().firstSetupMs);
    m_senderTimer.setInterval(GatewayTiming().firstSenderMs);
    connect(&m_setupTimer, &QTimer::timeout, this, &Gateway::setupTick);
    connect(&m_senderTimer, &QTimer::timeout, this, &Gateway::senderTick);
    connect(m_link.get(), &modem::Link::received, this, &Gateway::modemOutput);
    connect(m_link.get(), &modem::Link::lost, this, [this] {
        // Queued behind the dialogue's own handling of the loss.
        QTimer::singleShot(0, this, [this] { emit modemLost(); });
    });
}

Gateway::~Gateway()
{
    m_setupTimer.stop();
    m_senderTimer.stop();
    // The link goes while the database is still open, because dialogues it holds refer to this
    // gateway and write through m_conn.
    m_link.reset();
    m_conn.close();
}

void Gateway::setTiming(const GatewayTiming &t)
{
    m_timing = t;
    m_setupTimer.setInterval(m_setupDone ? t.setupStepMs : t.firstSetupMs);
    m_senderTimer.setInterval(m_senderSet ? t.senderMs : t.firstSenderMs);
}

bool Gateway::openPort(const QString &portNumber)
{
    if (m_link->isOpen())
        return false;
    m_setupTimer.stop();
    const int n = modem::comNumber(portNumber);
    if (n == 0 || !m_link->open(modem::devicePath(n)))
        return false;
    m_setupTimer.start();
    m_setupStep = 0;
    emit portOpened();
    return true;
}

void Gateway::closePort() { m_link->close(); }

void Gateway::startSender() { m_senderTimer.start(); }

// Runs one step per tick. With the default times a first opening has step 1 after 2000 ms and the
// rest 1000 ms apart, so step 7 falls at about 8000 ms; later openings wait 1000 ms from the
// start.
void Gateway::setupTick()
{
    ++m_setupStep;
    emit setupStepDue(m_setupStep);
    m_setupTimer.stop();
    m_setupDone = true;
    m_setupTimer.setInterval(m_timing.setupStepMs);
    m_setupTimer.start();
    // Step n sends entry n - 1. AT+CMGF=1 selects the text mode that the quoted CMGS and CMGL
    // forms need, and AT&W comes last to save the settings made before it.
    static const char *const kCommands[] = {
        "AT", "AT+IPR=9600", "AT+CNMI=2,1,0,0,0", "AT+CLIP=1", "AT+CMGF=1", "AT+CSCS=\"GSM\"", "AT&W"};
    if (m_setupStep >= 1 && m_setupStep <= 7 && m_link->isOpen())
        m_link->enqueue(std::make_shared<SetupCommand>(QString::fromLatin1(kCommands[m_setupStep - 1])));
    if (m_setupStep == 7) {
        m_setupTimer.stop();
        // The sender starts whatever the reading found.
        readInbox([this] {
            m_senderSet = true;
            m_senderTimer.setInterval(m_timing.senderMs);
            m_senderTimer.start();
            emit setupFinished();
        });
    }
}

// The timer rests during a pass and is started again by the pass's callback; with the port closed
// it is started here to look again later.
void Gateway::senderTick()
{
    m_senderTimer.stop();
    if (!m_link->isOpen()) {
        m_senderTimer.start();
        return;
    }
    sendPending();
}

void Gateway::sendPending()
{
    if (m_passRunning)
        return;
    // Set when the pass is queued, not when it starts, so a second call cannot queue another over
    // the same rows.
    m_passRunning = true;
    m_senderTimer.stop();
    const QString from = m_senderNumber ? m_senderNumber() : core::gSimNo;
    m_link->enqueue(std::make_shared<SenderPass>(*this, from, [this] {
        m_passRunning = false;
        m_senderTimer.start();
    }));
}

void Gateway::readInbox(std::function<void()> done)
{
    m_link->enqueue(std::make_shared<InboxReader>(*this, std::move(done)));
}

void Gateway::sendDirect(const QString &number, const QString &body, std::function<void(const DirectResult &)> done)
{
    m_link->enqueue(std::make_shared<DirectSend>(*this, number, body, std::move(done)));
}

// An unsent message gets IsProcessed and IsFailed both 0, so a later pass on the same day picks it
// up if the sender number matches. A database error is not caught here.
void Gateway::recordDirect(const QString &fromNo, const QString &toNo, const QString &body, bool sent)
{
    auto clean = [](QString s) { return s.trimmed().remove(QLatin1String("\r\n")); };
    db::runInTransaction(m_conn, [&] {
        const QDateTime now = wallclock::now();
        m_conn.execute(
            QStringLiteral("INSERT INTO ComRecords (FromNo, ToNo, Body, ComTime, SentTime, HostName, IsSMS, "
                           "IsProcessed, IsFailed) VALUES (:from, :to, :body, :now, :now, :host, 1, :sent, 0)"),
            {{"from", clean(fromNo)},
             {"to", clean(toNo)},
             {"body", body.trimmed()},
             {"now", now},
             {"host", QSysInfo::machineHostName().left(50)},
             {"sent", sent ? 1 : 0}});
    });
}

// Takes one sender's rows from today's midnight to the next, in SrNo order; rows left from an
// earlier day are not picked up.
QVector<Gateway::PendingRow> Gateway::pendingRows(const QString &fromNo)
{
    const QDate today = wallclock::today();
    db::Recordset rs = m_conn.query(
        QStringLiteral("SELECT SrNo, FromNo, ToNo, Body FROM ComRecords WHERE IsSMS = 1 AND IsProcessed = 0 "
                       "AND IsFailed = 0 AND FromNo = :from AND ComTime BETWEEN :d0 AND :d1 ORDER BY SrNo"),
        {{"from", fromNo}, {"d0", QDateTime(today, QTime(0, 0))}, {"d1", QDateTime(today.addDays(1), QTime(0, 0))}});
    QVector<PendingRow> rows;
    rows.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back({rs.integer(QStringLiteral("SrNo")), rs.text(QStringLiteral("FromNo")),
                        rs.text(QStringLiteral("ToNo")), rs.text(QStringLiteral("Body"))});
    return rows;
}

// A database error becomes a note instead of an exception, so the pass that called this from a
// modem callback goes on with its next row.
void Gateway::markSent(qint64 srNo)
{
    try {
        db::runInTransaction(m_conn, [&] {
            m_conn.execute(QStringLiteral("UPDATE ComRecords SET IsProcessed = 1, SentTime = :now, FailReason = NULL "
                                          "WHERE SrNo = :sr"),
                           {{"now", wallclock::now()}, {"sr", srNo}});
        });
    } catch (const std::exception &e) {
        note(QStringLiteral("The sent message %1 could not be marked: %2\r\n")
                 .arg(srNo)
                 .arg(QString::fromUtf8(e.what())));
    }
}

// IsFailed takes the row out of later passes, since pendingRows() asks for 0. The reason is cut to
// 200 characters.
void Gateway::markFailed(qint64 srNo, const QString &reason)
{
    try {
        db::runInTransaction(m_conn, [&] {
            m_conn.execute(QStringLiteral("UPDATE ComRecords SET IsFailed = 1, SentTime = :now, FailReason = :why "
                                          "WHERE SrNo = :sr"),
                           {{"now", wallclock::now()}, {"why", reason.left(200)}, {"sr", srNo}});
        });
    } catch (const std::exception &e) {
        note(QStringLiteral("The failed message %1 could not be marked: %2\r\n")
                 .arg(srNo)
                 .arg(QString::fromUtf8(e.what())));
    }
}

// A false from QueueSms() is thrown so that the transaction helper sees the failure, then caught
// below like other errors. The reader deletes the modem's copy after a true.
bool Gateway::storeReceived(const QString &number, const QString &text, const QDateTime &time, QString *error)
{
    try {
        db::runInTransaction(m_conn, [&] {
            QString why;
            if (!core::QueueSms(m_conn, number, core::gSimNo, text, time, true, &why))
                throw std::runtime_error(why.toStdString());
        });
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

} // namespace sms

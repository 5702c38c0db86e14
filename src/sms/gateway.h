// The SMS gateway's work beside the user's: the modem's port and its timed
// set-up, the sender that sends the day's queued messages every few
// seconds, the reader that stores what the modem received, and the direct
// send of one message. It keeps a database connection of its own, so its
// writes never fall into a window's transaction. The window
// (frm_SMSComposer) shows what it reports.
#pragma once

#include "platform/db/connection.h"
#include "platform/modem/link.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace sms {

// The gateway's clocks in milliseconds; the defaults are the program's.
struct GatewayTiming {
    int firstSetupMs = 2000;  // from opening the port to the first command
    int setupStepMs = 1000;   // between the set-up commands
    int firstSenderMs = 2000; // the sender's first interval, until the set-up ends
    int senderMs = 5000;      // between sender passes
};

// Wait units at each place of a dialogue.
namespace units {
constexpr int kSetupAnswer = 3;
constexpr int kGapBetweenMessages = 15;
constexpr int kPrompt = 2;
constexpr int kPassMessage = 30;
constexpr int kDirectMessage = 50;
constexpr int kListing = 5;
constexpr int kListingQuiet = 1;
constexpr int kDelete = 6;
constexpr int kHangUp = 2;
constexpr int kCancel = 2;
} // namespace units

constexpr int kTries = 3;

class Gateway : public QObject {
    Q_OBJECT
public:
    // Opens its connection on the program's database.
    explicit Gateway(QObject *parent = nullptr);
    ~Gateway() override;

    modem::Link &link() { return *m_link; }
    db::Connection &connection() { return m_conn; }
    void setTiming(const GatewayTiming &t);

    // The sender number whose rows a pass sends (the window's From list).
    void setSenderNumber(std::function<QString()> number) { m_senderNumber = std::move(number); }

    // Opens the port of that number and starts the set-up. False, changing
    // nothing, when the port is open already; false, with the set-up
    // stopped, when the number names no port or the port cannot be opened.
    bool openPort(const QString &portNumber);
    void closePort();
    bool isPortOpen() const { return m_link->isOpen(); }
    int setupStep() const { return m_setupStep; }
    bool isSetupRunning() const { return m_setupTimer.isActive(); }
    bool isSenderStarted() const { return m_senderTimer.isActive() || m_passRunning; }
    int senderInterval() const { return m_senderTimer.interval(); }
    int setupInterval() const { return m_setupTimer.interval(); }
    // Starts the sender timer with its present interval (a direct send).
    void startSender();

    // Reads and stores the modem's messages when every dialogue before it
    // has ended; done runs afterwards.
    void readInbox(std::function<void()> done = {});
    // A sender pass now, as the timer's tick runs it.
    void sendPending();

    struct DirectResult {
        bool sent = false;
        QString reason; // why not
    };
    // Sends one message (a cleaned number and a checked body); done runs
    // once the dialogue is over.
    void sendDirect(const QString &number, const QString &body, std::function<void(const DirectResult &)> done);
    // Records a direct send: sent, or pending when every try failed.
    void recordDirect(const QString &fromNo, const QString &toNo, const QString &body, bool sent);

    // Used by the dialogues.
    struct PendingRow {
        qint64 srNo;
        QString fromNo, toNo, body;
    };
    QVector<PendingRow> pendingRows(const QString &fromNo);
    void markSent(qint64 srNo);
    void markFailed(qint64 srNo, const QString &reason);
    bool storeReceived(const QString &number, const QString &text, const QDateTime &time, QString *error);
    void note(const QString &text) { emit boxAppended(text); }
    void clearBox() { emit boxCleared(); }
    void reportPassCount(int n) { emit passCountChanged(n); }

signals:
    void boxCleared();
    // What the modem sends, as it comes.
    void modemOutput(const QString &text);
    // The gateway's notes (a failed message, the records read).
    void boxAppended(const QString &text);
    void passCountChanged(int sent);
    void portOpened();
    // A set-up step (1 to 7) is due: its timer has fired, with the interval
    // setupInterval() still gives, and the step's command goes next.
    void setupStepDue(int step);
    // The port failed; it is closed. Delivered after the work it broke has
    // ended.
    void modemLost();
    void setupFinished();

private:
    void setupTick();
    void senderTick();

    db::Connection m_conn;
    GatewayTiming m_timing;
    QTimer m_setupTimer, m_senderTimer;
    bool m_setupDone = false; // a set-up step has run: later openings wait the shorter interval
    bool m_senderSet = false; // the set-up has given the sender its own interval
    int m_setupStep = 0;
    bool m_passRunning = false;
    std::function<QString()> m_senderNumber;
    std::unique_ptr<modem::Link> m_link; // last: it goes first
};

} // namespace sms

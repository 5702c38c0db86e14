// The gateway's work against a modem on a pseudo-terminal: the set-up, the
// sender pass, the direct send and the inbox reader, with every failure the
// modem or the line can give.
#include "core/schema.h"
#include "sms/gateway.h"
#include "smsrig.h"
#include "testmain.h"

#include <QSignalSpy>

using namespace sms;
using db::gConnection;
using testsupport::FakeModem;
using testsupport::kGatewayWaitMs;
using testsupport::kSim;
using testsupport::kWaitUnitMs;
using testsupport::SmsRig;

namespace {
// Short delays for tests that don't measure the real ones. Seven set-up steps of 10 ms end after
// about 70 ms, and a sender tick then comes each 60 ms, so a wait of 300 ms in a test spans about
// five ticks. A test of the default timing must use a plain Gateway instead.
GatewayTiming fast()
{
    GatewayTiming t;
    t.firstSetupMs = 10;
    t.setupStepMs = 10;
    t.firstSenderMs = 60;
    t.senderMs = 60;
    return t;
}

// The modem lives in the base class, so it is ready before the gateway is built and is still there
// when the gateway is destroyed.
struct Rig : SmsRig {
    Gateway g;
    QStringList box; // what the receive box was told since it was last emptied
    Rig()
    {
        // The delays are set before a port is opened, since the set-up timer starts with openPort.
        // A test that needs other delays calls setTiming again before opening.
        g.setTiming(fast());
        QObject::connect(&g, &Gateway::boxCleared, [this] { box.clear(); });
        QObject::connect(&g, &Gateway::boxAppended, [this](const QString &t) { box << t; });
        // The gateway's own notes and the modem's raw output land in one list in the order they
        // were emitted. Tests join the list before searching it, so a match doesn't depend on how
        // the text was cut up over the signals.
        QObject::connect(&g, &Gateway::modemOutput, [this](const QString &t) { box << t; });
    }
    // Opens COM3 and waits for the set-up and the first reading to end.
    void ready()
    {
        // The spy is attached before the port opens, so the signal can't be missed. Whatever a
        // test queues or scripts before calling this is in place for the first reading and the
        // first sender pass.
        QSignalSpy done(&g, &Gateway::setupFinished);
        QVERIFY(g.openPort(QStringLiteral("3")));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, kGatewayWaitMs);
    }
    // Counts attempts, not messages: a retry or a further part writes AT+CMGS again and so appears
    // again here.
    QStringList sends() const
    {
        QStringList out;
        for (const QString &c : modem.commands())
            if (c.startsWith(QLatin1String("AT+CMGS")))
                out << c;
        return out;
    }
};

// Seven set-up commands and then the inbox listing. Tests compare the whole list, so a changed
// order, a repeated command or an extra one fails them. AT+CMGF=1 has to come before the listing,
// because "ALL" is a text-mode argument.
const QStringList kSetup{"AT",   "AT+IPR=9600",    "AT+CNMI=2,1,0,0,0", "AT+CLIP=1", "AT+CMGF=1", "AT+CSCS=\"GSM\"",
                         "AT&W", "AT+CMGL=\"ALL\""};
} // namespace

// A slot whose name ends in _data fills the table for the test of the same name. That test then
// runs once per row, each time with a Rig of its own, so no row sees the messages or the script of
// another.
class TestGateway : public QObject {
    Q_OBJECT
private slots:
    // The seven commands verbatim, the first 2000 ms after opening and the
    // others 1000 ms apart, then the inbox, then the sender every 5 s. The
    // spacing is the set-up timer's: each command goes on a tick of its own,
    // and reaches the modem after its tick however busy the machine is (the
    // modem's own times of arrival vary with the load, not with the program).
    void setUpOrderAndSpacing()
    {
        // SmsRig with a separate Gateway, not Rig, because Rig would shorten the delays that are
        // measured here.
        SmsRig rig;
        Gateway g;
        QList<qint64> ticks;  // on the modem's clock
        QList<int> intervals; // the interval that ended at each tick
        // Steps count from 1, so at the first tick the list is still empty and 0 + 1 matches. The
        // interval is read inside the handler: to give 2000 at the first tick, the gateway must
        // emit the signal before it switches the timer to 1000.
        QObject::connect(&g, &Gateway::setupStepDue, [&](int step) {
            QCOMPARE(step, ticks.size() + 1);
            ticks << rig.modem.now();
            intervals << g.setupInterval();
        });
        // The blanks around the number are part of the test: the port must open all the same.
        QVERIFY(g.openPort(QStringLiteral(" 3 ")));
        // An open port alone doesn't start the sender; it waits for the set-up and the first
        // reading.
        QVERIFY(!g.isSenderStarted());
        QTRY_COMPARE_WITH_TIMEOUT(rig.modem.commands().size(), 8, kGatewayWaitMs);
        QCOMPARE(rig.modem.commands(), kSetup);
        QCOMPARE(intervals, (QList<int>{2000, 1000, 1000, 1000, 1000, 1000, 1000}));
        const QList<qint64> t = rig.modem.commandTimes();
        for (int i = 0; i < 7; ++i) {
            // Both times come from the modem's clock, and the list of times runs parallel to the
            // list of commands, so command i can be compared with tick i directly.
            QVERIFY2(t[i] >= ticks[i], qPrintable(QStringLiteral("command %1 before its tick").arg(i + 1)));
            // A timer of a second may fire up to 5% early (Qt's coarse timers).
            const qint64 gap = i > 0 ? ticks[i] - ticks[i - 1] : 1000;
            // A tick 5% early gives a gap of 950 ms, and the limit of 900 leaves some room below
            // that. There is no upper limit, as a busy machine may stretch a gap. For the first
            // command the gap is a fixed 1000 that passes; its wait is covered by the list of
            // intervals.
            QVERIFY2(gap >= 900, qPrintable(QStringLiteral("gap %1: %2 ms").arg(i).arg(gap)));
        }
        // The reading follows the last command at once, on no tick of its own.
        QCOMPARE(ticks.size(), 7);
        // Index 7 is the listing, the eighth command, and index 6 is the seventh and last tick.
        QVERIFY(t[7] >= ticks[6]);
        QTRY_VERIFY_WITH_TIMEOUT(g.isSenderStarted(), kGatewayWaitMs);
        // Checked again after the sender has started, to show that the set-up timer didn't tick
        // once more while the inbox was being read.
        QCOMPARE(ticks.size(), 7);
        QCOMPARE(g.senderInterval(), 5000);
        QVERIFY(!g.isSetupRunning());
        // The step number stays at 7 after the end and isn't reset, so isSetupRunning is what
        // tells a finished set-up from a running one.
        QCOMPARE(g.setupStep(), 7);
    }

    void firstCommandWaitsTwoSecondsThenOne()
    {
        SmsRig rig;
        Gateway g;
        QElapsedTimer clock;
        // The clock starts before the port opens, so the time measured can only be longer than the
        // timer's own wait. The limit of 1900 ms is the 2000 ms wait less the 5% a coarse timer
        // may be early.
        clock.start();
        QVERIFY(g.openPort(QStringLiteral("3")));
        QTRY_COMPARE_WITH_TIMEOUT(rig.modem.commands().size(), 1, kGatewayWaitMs);
        QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
        // A lost modem closes the port; opening again waits the shorter time.
        rig.modem.pullCable();
        QTRY_VERIFY_WITH_TIMEOUT(!g.isPortOpen(), kGatewayWaitMs);
    }

    void connectOnAnOpenPortChangesNothing()
    {
        Rig r;
        QVERIFY(r.g.openPort(QStringLiteral("3")));
        // Waits for the middle of the set-up, so that the second openPort meets a running timer.
        // The test is "at least 2" because steps 10 ms apart can pass between two polls.
        QTRY_VERIFY_WITH_TIMEOUT(r.g.setupStep() >= 2, kGatewayWaitMs);
        QVERIFY(!r.g.openPort(QStringLiteral("3")));
        QVERIFY(r.g.isSetupRunning()); // the set-up goes on to its end
        QTRY_VERIFY_WITH_TIMEOUT(r.g.isSenderStarted(), kGatewayWaitMs);
        // A set-up begun afresh would show as a second AT, and a skipped step as a missing
        // command.
        QCOMPARE(r.modem.commands(), kSetup);
    }

    void openingFailsSilently_data()
    {
        QTest::addColumn<QString>("port");
        // Three different reasons for refusal: text that is no number, a path that exists but
        // isn't accepted in place of a number, and a number whose device doesn't exist.
        QTest::newRow("no number") << "abc";
        QTest::newRow("a path") << "/dev/null";
        QTest::newRow("absent device") << "9";
    }
    void openingFailsSilently()
    {
        QFETCH(QString, port);
        Rig r;
        // Maps COM9 to a missing device, which is what the third row runs into. The entry is
        // removed at the end so that it doesn't stay in the settings for later tests.
        settings::saveSetting(QStringLiteral("ComPorts"), QStringLiteral("COM9"), QStringLiteral("/dev/ttyNOSUCH"));
        QVERIFY(!r.g.openPort(port));
        QVERIFY(!r.g.isPortOpen());
        QVERIFY(!r.g.isSetupRunning());
        settings::deleteSetting(QStringLiteral("ComPorts"), QStringLiteral("COM9"));
    }

    void portClosedDuringSetUp()
    {
        // The remaining steps write nothing; the seventh still reads (only
        // emptying the box) and starts the sender.
        Rig r;
        GatewayTiming t = fast();
        // Steps of 80 ms instead of 10 leave time to close the port between two commands.
        t.setupStepMs = 80;
        r.g.setTiming(t);
        QVERIFY(r.g.openPort(QStringLiteral("3")));
        QTRY_VERIFY_WITH_TIMEOUT(r.modem.commands().size() >= 2, kGatewayWaitMs);
        r.g.closePort();
        // The step counter runs on to 7 although the port is closed; the sender's start depends on
        // reaching that last step.
        QTRY_COMPARE_WITH_TIMEOUT(r.g.setupStep(), 7, kGatewayWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(r.g.isSenderStarted(), kGatewayWaitMs);
        // Two commands had been seen when the port was closed, and a third may have gone out
        // between that check and the call.
        QVERIFY(r.modem.commands().size() <= 3);
        QVERIFY(!r.modem.commands().contains(QStringLiteral("AT+CMGL=\"ALL\"")));
    }

    void senderPass()
    {
        Rig r;
        // The dash and the line end are dropped before sending: the modem sees 03001234567.
        const qint64 dashed = r.queue(QStringLiteral("0300-1234567\r\n"), QStringLiteral("first"));
        // Three rows that must stay pending stand between those that are sent: one whose text is
        // just "Ring", one dated yesterday and one queued for another SIM number. Since later rows
        // do go out, being passed over must not stop the pass.
        const qint64 ring = r.queue(QStringLiteral("03001234568"), QStringLiteral("Ring"));
        const qint64 old = r.queue(QStringLiteral("03001234569"), QStringLiteral("yesterday"),
                                   wallclock::now().addDays(-1));
        const qint64 other = r.queue(QStringLiteral("03001234570"), QStringLiteral("other sim"), wallclock::now(),
                                     QStringLiteral("03009998888"));
        const qint64 second = r.queue(QStringLiteral("03001234571"), QStringLiteral("second"));
        const qint64 third = r.queue(QStringLiteral("03001234572"), QStringLiteral("third"));
        QSignalSpy passCount(&r.g, &Gateway::passCountChanged);
        r.ready();
        // The third message is the last in the queue that may go, so once it is sent the pass has
        // already dealt with the rows before it.
        QTRY_COMPARE_WITH_TIMEOUT(r.state(third), QStringLiteral("sent"), kGatewayWaitMs);
        QCOMPARE(r.state(dashed), QStringLiteral("sent"));
        QCOMPARE(r.state(second), QStringLiteral("sent"));
        QCOMPARE(r.state(ring), QStringLiteral("pending"));
        QCOMPARE(r.state(old), QStringLiteral("pending"));
        QCOMPARE(r.state(other), QStringLiteral("pending"));
        QCOMPARE(r.sends(),
                 (QStringList{"AT+CMGS=\"03001234567\"", "AT+CMGS=\"03001234571\"", "AT+CMGS=\"03001234572\""}));
        QCOMPARE(r.modem.sent()[0].body, QStringLiteral("first"));
        // Messages after the first wait 15 units before they go. A load can
        // only lengthen the gap; a wait of two seconds or more may end up to
        // 5% early (Qt's coarse timers).
        const QList<qint64> t = r.modem.commandTimes();
        const QStringList c = r.modem.commands();
        // A command's position in the list is also the position of its time. The gap therefore
        // runs from the first message's AT+CMGS to the second's and includes the time the first
        // one took.
        const qint64 gap = t[c.indexOf(QStringLiteral("AT+CMGS=\"03001234571\""))]
                           - t[c.indexOf(QStringLiteral("AT+CMGS=\"03001234567\""))];
        QVERIFY2(gap >= 15 * kWaitUnitMs * 95 / 100, qPrintable(QString::number(gap)));
        // One signal for each message sent, with a running count of 1, 2, 3. The rows passed over
        // don't count.
        QCOMPARE(passCount.count(), 3);
        QCOMPARE(passCount.last().first().toInt(), 3);
        QVERIFY(r.row(third).sent.isValid());
        QVERIFY(r.row(third).reason.isEmpty());

        // The count starts again with each pass; nothing is sent twice.
        passCount.clear();
        const qint64 later = r.queue(QStringLiteral("03001234573"), QStringLiteral("later"));
        QTRY_COMPARE_WITH_TIMEOUT(r.state(later), QStringLiteral("sent"), kGatewayWaitMs);
        QCOMPARE(passCount.count(), 1);
        QCOMPARE(passCount.last().first().toInt(), 1);
        // Waits for about five more sender ticks. The total must stay at three messages from the
        // first pass plus the later one.
        QTest::qWait(300);
        QCOMPARE(r.modem.sent().size(), 4);
    }

    void theFromListChoosesTheRows()
    {
        Rig r;
        // The gateway gets a function, not a fixed number, and sends the rows whose sender matches
        // what it returns. The rows of the rig's default SIM then stay where they are.
        r.g.setSenderNumber([] { return QStringLiteral("03009998888"); });
        const qint64 mine = r.queue(QStringLiteral("03001234567"), QStringLiteral("mine"));
        const qint64 other = r.queue(QStringLiteral("03001234570"), QStringLiteral("other"), wallclock::now(),
                                     QStringLiteral("03009998888"));
        r.ready();
        QTRY_COMPARE_WITH_TIMEOUT(r.state(other), QStringLiteral("sent"), kGatewayWaitMs);
        // This row was queued first, so it would have gone before the other one had it been chosen
        // at all.
        QCOMPARE(r.state(mine), QStringLiteral("pending"));
    }

    // Every way a message can fail leaves its row failed with the reason;
    // rows the modem cannot take never reach it.
    void failures_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("cmgsAnswer");   // scripted answer to AT+CMGS (none: the prompt)
        QTest::addColumn<QStringList>("outcomes"); // answers to the message
        QTest::addColumn<int>("commands");         // AT+CMGS written
        QTest::addColumn<QString>("reason");
        const QString to = QStringLiteral("03001234567");
        // A message gets three attempts, so three bad answers use them up and AT+CMGS is written
        // three times.
        QTest::newRow("ERROR three times")
            << to << "hi" << QString() << QStringList{"ERROR", "ERROR", "ERROR"} << 3 << "The modem answered ERROR.";
        // The last answer differs from the first two to show which one is kept as the reason: 38,
        // not 500.
        QTest::newRow("CMS error") << to << "hi" << QString()
                                   << QStringList{"+CMS ERROR: 500", "+CMS ERROR: 500", "+CMS ERROR: 38"} << 3
                                   << "The modem answered +CMS ERROR: 38.";
        QTest::newRow("silence") << to << "hi" << QString() << QStringList{"", "", ""} << 3
                                 << "The modem did not answer in time.";
        // Here the error comes in place of the prompt, so the text is never handed over and no
        // outcomes are scripted. The attempt still counts, and three are made.
        QTest::newRow("no prompt") << to << "hi"
                                   << "+CMS ERROR: 302" << QStringList() << 3 << "The modem answered +CMS ERROR: 302.";
        QTest::newRow("silent prompt") << to << "hi"
                                       << "" << QStringList() << 3 << "The modem gave no prompt for the message.";
        // The number is checked before anything is written, hence 0 commands and no retries.
        QTest::newRow("letters in the number")
            << "0300ABC4567"
            << "hi" << QString() << QStringList() << 0
            << "The number \"0300ABC4567\" holds characters other than \"+\" and digits.";
        QTest::newRow("command in the number")
            << "0300;ATD123"
            << "hi" << QString() << QStringList() << 0
            << "The number \"0300;ATD123\" holds characters other than \"+\" and digits.";
        // The literal is split in two because a hex escape takes in all the hex digits that
        // follow: joined up, the A of ATD would become part of \x1a. Code 26 is Ctrl-Z, which ends
        // the message text in text mode, so the rest would reach the modem as a command.
        QTest::newRow("ctrl-z in the body")
            << to
            << QString::fromLatin1("a\x1a"
                                   "ATD")
            << QString() << QStringList() << 0 << "The message holds a control character (code 26).";
        QTest::newRow("urdu") << to << QString::fromUtf8("شکریہ") << QString() << QStringList() << 0
                              << QString::fromUtf8("The message holds letters that a text SMS cannot carry: شکریہ");
        // 170 characters make a part of 160 and one of 10. The first is accepted once and the
        // second fails three times, which gives 4 commands: a retry repeats the failed part, not
        // the whole message.
        QTest::newRow("second part fails")
            << to << QString(170, u'x') << QString() << QStringList{"OK", "ERROR", "ERROR", "ERROR"} << 4
            << "Part 2 of 2: The modem answered ERROR.";
    }
    void failures()
    {
        QFETCH(QString, to);
        QFETCH(QString, body);
        QFETCH(QString, cmgsAnswer);
        QFETCH(QStringList, outcomes);
        QFETCH(int, commands);
        QFETCH(QString, reason);
        Rig r;
        // A null string leaves the modem's normal prompt in place. One that is empty but not null
        // is scripted too, and stands for silence.
        if (!cmgsAnswer.isNull())
            r.modem.answer(QStringLiteral("AT+CMGS"), cmgsAnswer);
        r.modem.scriptSends(outcomes);
        // The database takes no control character now; a row of an older
        // database may still hold one.
        const qint64 sr = body.contains(u'\x1a') ? r.queue(to, QStringLiteral("a")) : r.queue(to, body);
        // Builds the body from the stored "a" by adding character 26 and ATD directly in SQL. The
        // function for a character by its code has a different name in the two kinds of database,
        // and a name can't be a bound value, so it is put into the text.
        if (body.contains(u'\x1a'))
            gConnection.execute(
                QStringLiteral("UPDATE ComRecords SET Body = Body || %1 || 'ATD' WHERE SrNo = :s")
                    .arg(gConnection.isSqlite() ? QStringLiteral("char(26)") : QStringLiteral("chr(26)")),
                {{"s", sr}});
        const qint64 next = r.queue(QStringLiteral("03007654321"), QStringLiteral("next"));
        r.ready();
        QTRY_COMPARE_WITH_TIMEOUT(r.state(sr), QStringLiteral("failed"), kGatewayWaitMs);
        QCOMPARE(r.row(sr).reason, reason);
        QVERIFY(r.row(sr).sent.isValid());
        // Counts the commands to this number alone; those for the next row go to a different one.
        QCOMPARE(r.sends().count(QStringLiteral("AT+CMGS=\"%1\"").arg(to)), commands);
        // The pass goes on with the next row.
        if (cmgsAnswer.isNull()) {
            // Left out when an answer to AT+CMGS is scripted, because that answer would meet the
            // next row's command as well.
            QTRY_COMPARE_WITH_TIMEOUT(r.state(next), QStringLiteral("sent"), kGatewayWaitMs);
        }
        // The modem must not hold the full message for the failed number. In the two-part case it
        // does hold the first 160 characters, which differ from the body of 170.
        for (const auto &m : r.modem.sent())
            QVERIFY(m.number != to || m.body != body);
    }

    void aLongMessageGoesInParts()
    {
        Rig r;
        // 160 + 160 + 3 characters give three parts, and a different letter in each shows a wrong
        // cut or a wrong order. The last part has @ and $, whose codes in the GSM alphabet differ
        // from those in ASCII.
        const QString body = QString(160, u'a') + QString(160, u'b') + QStringLiteral("c@$");
        const qint64 sr = r.queue(QStringLiteral("03001234567"), body);
        r.ready();
        QTRY_COMPARE_WITH_TIMEOUT(r.state(sr), QStringLiteral("sent"), kGatewayWaitMs);
        const auto sent = r.modem.sent();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].body, QString(160, u'a'));
        QCOMPARE(sent[1].body, QString(160, u'b'));
        QCOMPARE(sent[2].body, QStringLiteral("c@$"));
    }

    void unsolicitedLinesChangeNothing()
    {
        Rig r;
        // Holds back the modem's answer for 150 ms, so that the lines injected below arrive while
        // the gateway is still waiting for it.
        r.modem.setSendDelayMs(150);
        const qint64 a = r.queue(QStringLiteral("03001234567"), QStringLiteral("one"));
        const qint64 b = r.queue(QStringLiteral("03001234568"), QStringLiteral("two"));
        r.ready();
        QTRY_VERIFY_WITH_TIMEOUT(!r.sends().isEmpty(), kGatewayWaitMs);
        r.modem.inject(QStringLiteral("RING"));
        r.modem.inject(QStringLiteral("+CLIP: \"+923001234567\",145,\"\",,\"\",0"));
        r.modem.inject(QStringLiteral("+CMTI: \"SM\",5"));
        QTRY_COMPARE_WITH_TIMEOUT(r.state(b), QStringLiteral("sent"), kGatewayWaitMs);
        QCOMPARE(r.state(a), QStringLiteral("sent"));
        // Exactly two: had one of the injected lines been taken for a failure, a retry would have
        // added a third.
        QCOMPARE(r.modem.sent().size(), 2);
    }

    // The row in flight fails, the rows after it stay pending, the port is
    // closed and the user is told once.
    void pulledCableDuringAPass()
    {
        Rig r;
        // Much longer than the 100 ms waited before the cable is pulled, so the first message is
        // certain to be unanswered at that moment.
        r.modem.setSendDelayMs(3000);
        const qint64 a = r.queue(QStringLiteral("03001234567"), QStringLiteral("one"));
        const qint64 b = r.queue(QStringLiteral("03001234568"), QStringLiteral("two"));
        QSignalSpy lost(&r.g, &Gateway::modemLost);
        r.ready();
        QTRY_VERIFY_WITH_TIMEOUT(!r.sends().isEmpty(), kGatewayWaitMs);
        QTest::qWait(100);
        r.modem.pullCable();
        QTRY_COMPARE_WITH_TIMEOUT(r.state(a), QStringLiteral("failed"), kGatewayWaitMs);
        QCOMPARE(r.row(a).reason, QStringLiteral("The modem was lost."));
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, kGatewayWaitMs);
        QVERIFY(!r.g.isPortOpen());
        // Some five sender ticks go by with the port closed, and none of them may touch the second
        // row.
        QTest::qWait(300);
        QCOMPARE(r.state(b), QStringLiteral("pending"));
        QVERIFY(r.g.isSenderStarted()); // it ticks on, doing nothing
    }

    void directSend_data()
    {
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("reason");
        QTest::newRow("sent") << QStringList() << true << QString();
        // One ERROR is scripted and the second attempt then gets the modem's normal acceptance.
        // The caller sees a plain success with an empty reason.
        QTest::newRow("second try") << QStringList{"ERROR"} << true << QString();
        QTest::newRow("three failures") << QStringList{"ERROR", "+CMS ERROR: 500", "+CMS ERROR: 42"} << false
                                        << "The modem answered +CMS ERROR: 42.";
    }
    void directSend()
    {
        QFETCH(QStringList, outcomes);
        QFETCH(bool, sent);
        QFETCH(QString, reason);
        Rig r;
        r.ready();
        r.modem.scriptSends(outcomes);
        // An ERROR the modem sent earlier plays no part.
        r.modem.inject(QStringLiteral("ERROR"));
        // Waits until the gateway has read the stray ERROR. Without this the line could still be
        // on its way when the send begins and would then arrive like an answer to it.
        QTRY_VERIFY_WITH_TIMEOUT(r.box.join(QString()).contains(QStringLiteral("ERROR")), kGatewayWaitMs);
        bool done = false;
        Gateway::DirectResult result;
        // The result comes through the callback, not as a return value. The lambda writes to
        // locals by reference, so the test has to wait for it before reading them.
        r.g.sendDirect(QStringLiteral("03001234567"), QStringLiteral("now"), [&](const Gateway::DirectResult &x) {
            result = x;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, kGatewayWaitMs);
        QCOMPARE(result.sent, sent);
        QCOMPARE(result.reason, reason);
        // Sending and recording are separate calls. The single row found below shows that
        // sendDirect stores nothing itself, and the blanks and the line end are trimmed from what
        // is stored.
        r.g.recordDirect(kSim, QStringLiteral(" 03001234567\r\n"), QStringLiteral(" now "), result.sent);
        db::Recordset rs = gConnection.query(
            QStringLiteral("SELECT ToNo, Body, IsProcessed, IsFailed FROM ComRecords"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("ToNo")), QStringLiteral("03001234567"));
        QCOMPARE(rs.text(QStringLiteral("Body")), QStringLiteral("now"));
        // Only IsProcessed follows the result. A direct send that failed is recorded with IsFailed
        // at 0 too, unlike a queued row that failed.
        QCOMPARE(rs.integer(QStringLiteral("IsProcessed")), sent ? 1 : 0);
        QCOMPARE(rs.integer(QStringLiteral("IsFailed")), 0);
    }

    void inbox()
    {
        Rig r;
        r.modem.addReceived(3, QStringLiteral("+923001234567"), QStringLiteral("24/01/05,14:30:00+00"),
                            QStringLiteral("Hello"));
        // The time zone at the end is ignored: 09:05:07+20 is stored as 09:05:07, just as the
        // record above with +00 keeps its 14:30:00.
        r.modem.addReceived(4, QStringLiteral("+923001234568"), QStringLiteral("24/01/06,09:05:07+20"),
                            QStringLiteral("BOOK OK"));
        // The line break inside the text is dropped without a blank in its place, so the row reads
        // "it's paidsee you". The apostrophe must pass through the SQL unharmed.
        r.modem.addReceived(5, QStringLiteral("03001234569"), QStringLiteral("24/02/01,10:00:00+20"),
                            QStringLiteral("it's paid\r\nsee you"));
        r.modem.addReceived(6, QStringLiteral("8558"), QStringLiteral("24/02/01,10:00:00+20"), QString(600, u'z'));
        // An empty text gives no row, yet the record is deleted, as otherwise it would come back
        // with the next listing.
        r.modem.addReceived(7, QStringLiteral("+923001234570"), QStringLiteral("24/02/01,10:00:00+20"), QString());
        // A stored draft has no date and isn't a received message. The record after it shows that
        // the reader finds its place again.
        r.modem.addRawRecord(8, QStringLiteral("8,\"STO UNSENT\",\"+923001234567\",,\r\ndraft"));
        r.modem.addReceived(9, QStringLiteral("+923001234571"), QStringLiteral("24/02/01,11:00:00+20"),
                            QStringLiteral("after the draft"));
        // Index 0 is a valid place on the modem and must not be taken for "no index".
        r.modem.addReceived(0, QStringLiteral("+923001234572"), QStringLiteral("24/02/01,12:00:00+20"),
                            QStringLiteral("index nought"));
        r.ready();
        db::Recordset rs = gConnection.query(QStringLiteral(
            "SELECT FromNo, ToNo, Body, ComTime, IsSMS, IsProcessed, IsFailed FROM ComRecords ORDER BY SrNo"));
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << QStringLiteral("%1|%2|%3|%4|%5%6%7")
                       .arg(rs.text(QStringLiteral("FromNo")), rs.text(QStringLiteral("ToNo")),
                            rs.text(QStringLiteral("Body")).left(20),
                            rs.dateTime(QStringLiteral("ComTime")).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                       .arg(rs.integer(QStringLiteral("IsSMS")))
                       .arg(rs.integer(QStringLiteral("IsProcessed")))
                       .arg(rs.integer(QStringLiteral("IsFailed")));
        QCOMPARE(got, (QStringList{"+923001234567|03001112222|Hello|2024-01-05 14:30:00|000",
                                   "+923001234568|03001112222|BOOK OK|2024-01-06 09:05:07|000",
                                   "03001234569|03001112222|it's paidsee you|2024-02-01 10:00:00|000",
                                   "8558|03001112222|zzzzzzzzzzzzzzzzzzzz|2024-02-01 10:00:00|000",
                                   "+923001234571|03001112222|after the draft|2024-02-01 11:00:00|000",
                                   "+923001234572|03001112222|index nought|2024-02-01 12:00:00|000"}));
        // The list above shows just the first 20 characters, so the length is checked here: 600
        // received, 500 kept.
        QCOMPARE(
            gConnection.scalar(QStringLiteral("SELECT LENGTH(Body) FROM ComRecords WHERE FromNo = '8558'")).toInt(),
            500);
        // Everything read is gone from the modem, the empty one too; the
        // stored outgoing message stays.
        QCOMPARE(r.modem.storedIndexes(), QList<int>{8});
        const QStringList deletes = r.modem.commands().filter(QStringLiteral("AT+CMGD="));
        // Seven deletes in the order of reading, one for each record at its own index, and none
        // for the draft at 8.
        QCOMPARE(deletes, (QStringList{"AT+CMGD=3", "AT+CMGD=4", "AT+CMGD=5", "AT+CMGD=6", "AT+CMGD=7", "AT+CMGD=9",
                                       "AT+CMGD=0"}));
        const QString box = r.box.join(QString());
        QVERIFY(box.contains(QStringLiteral("Index : 3\r\nR/U : \"REC UNREAD\"\r\nMob # : +923001234567\r\nCNT. : \r\n"
                                            "Date : 24/01/05\r\nTime : 14:30:00\r\nBody : Hello\r\n")));
        QVERIFY(box.contains(QStringLiteral("Index : 8 stays on the modem: it is no received message (STO UNSENT)")));
    }

    void ringMakesTheReaderHangUp()
    {
        Rig r;
        // "bring" contains "ring", and that is enough for the reader to send ATH, the command to
        // hang up. The message itself is still stored and deleted like any other.
        r.modem.addReceived(1, QStringLiteral("+923001234567"), QStringLiteral("24/01/05,14:30:00+00"),
                            QStringLiteral("please bring the rice"));
        r.ready();
        const QStringList c = r.modem.commands();
        // indexOf gives -1 for a missing command, so these two checks also fail if ATH or the
        // delete was not sent at all.
        QVERIFY(c.indexOf(QStringLiteral("ATH")) > c.indexOf(QStringLiteral("AT+CMGL=\"ALL\"")));
        QVERIFY(c.indexOf(QStringLiteral("ATH")) < c.indexOf(QStringLiteral("AT+CMGD=1")));
        QCOMPARE(r.count(QStringLiteral("IsSMS = 0")), 1);
    }

    // A record is deleted on the modem only once its row is stored.
    void storingFailsTheRecordStays()
    {
        Rig r;
        r.modem.addReceived(1, QStringLiteral("+923001234567"), QStringLiteral("24/01/05,14:30:00+00"),
                            QStringLiteral("first"));
        r.modem.addReceived(2, QStringLiteral("+923001234568"), QStringLiteral("24/01/05,14:31:00+00"),
                            QStringLiteral("second"));
        core::gSimNo = QString(21, u'9'); // no such row can be written
        r.ready();
        QCOMPARE(r.count(), 0);
        QCOMPARE(r.modem.storedIndexes(), (QList<int>{1, 2}));
        QVERIFY(r.modem.commands().filter(QStringLiteral("AT+CMGD")).isEmpty());
        // The note for index 2 shows that the reader goes on to the next record after the first
        // could not be stored.
        QVERIFY(r.box.join(QString()).contains(QStringLiteral("Index : 2 stays on the modem: it could not be stored")));
        // The next reading stores them.
        core::gSimNo = kSim;
        bool done = false;
        r.g.readInbox([&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, kGatewayWaitMs);
        QCOMPARE(r.count(), 2);
        QVERIFY(r.modem.storedIndexes().isEmpty());
    }

    void badListings_data()
    {
        QTest::addColumn<QString>("listing"); // the modem's whole answer to AT+CMGL
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("deleted");
        // Header lines with no index, or with a letter in its place, yield nothing: no row is
        // written and nothing is deleted on a guess.
        QTest::newRow("garbage") << "\x7f\x01garbage\r\n+CMGL\r\n+CMGL: x,\"REC READ\"\r\nOK" << QStringList()
                                 << QStringList();
        // The second header breaks off inside its date. That record is neither stored nor deleted,
        // while the whole one before it is handled as usual.
        QTest::newRow("half a record")
            << "+CMGL: 1,\"REC READ\",\"+923001234567\",,\"24/01/05,14:30:00+00\"\r\nfine\r\n"
               "+CMGL: 2,\"REC READ\",\"+923001234568\",,\"24/01/0\r\ncut\r\nOK"
            << QStringList{"fine"} << QStringList{"AT+CMGD=1"};
        // The end of a record is known from the next header or from the final OK. The first record
        // has a header after it and counts as whole; the last has neither, so its text may be cut
        // and it stays on the modem.
        QTest::newRow("no final OK") << "+CMGL: 1,\"REC READ\",\"+923001234567\",,\"24/01/05,14:30:00+00\"\r\nfine\r\n"
                                        "+CMGL: 2,\"REC READ\",\"+923001234568\",,\"24/01/05,14:31:00+00\"\r\nmaybe cu"
                                     << QStringList{"fine"} << QStringList{"AT+CMGD=1"};
    }
    void badListings()
    {
        QFETCH(QString, listing);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, deleted);
        Rig r;
        r.modem.answer(QStringLiteral("AT+CMGL"), listing);
        r.ready();
        db::Recordset rs = gConnection.query(QStringLiteral("SELECT Body FROM ComRecords ORDER BY SrNo"));
        QStringList bodies;
        for (; !rs.eof(); rs.moveNext())
            bodies << rs.text(QStringLiteral("Body"));
        QCOMPARE(bodies, stored);
        QCOMPARE(r.modem.commands().filter(QStringLiteral("AT+CMGD")), deleted);
        QVERIFY(r.g.isSenderStarted()); // the sender starts whatever the reading found
    }

    void aLongListing()
    {
        Rig r;
        // The numbers are padded to two digits, so 7 gives +923001234507. The texts add up to
        // about 2100 characters before the headers, and one reading has to cope with all of it.
        for (int i = 1; i <= 30; ++i)
            r.modem.addReceived(i, QStringLiteral("+9230012345%1").arg(i, 2, 10, QLatin1Char('0')),
                                QStringLiteral("24/01/05,14:30:00+00"),
                                QStringLiteral("message number %1 ").arg(i).repeated(4));
        r.ready();
        QCOMPARE(r.count(QStringLiteral("IsSMS = 0")), 30);
        QVERIFY(r.modem.storedIndexes().isEmpty());
    }

    // A database of the first version keeps its queue and gains the failure
    // reason; a phone-book number is then held once by the database.
    void upgradesTheQueueInPlace()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        // Runs the first version step alone, which leaves the database as that version had it.
        core::schema::prepareDatabase(gConnection, {core::schema::versionSteps().front()});
        gConnection.execute(
            QStringLiteral("INSERT INTO ComRecords (FromNo, ToNo, Body, ComTime, SentTime, HostName, IsSMS, "
                           "IsFailed) VALUES ('1', '2', 'old', :t, :t, 'h', 1, 1)"),
            {{"t", wallclock::now()}});
        // Without a list of steps the call brings the database up to the current version, keeping
        // the rows already in it.
        core::schema::prepareDatabase(gConnection);
        QCOMPARE(core::schema::schemaVersion(gConnection), core::schema::kCurrentVersion);
        QVERIFY(gConnection.columnNames(QStringLiteral("ComRecords")).contains(QStringLiteral("FAILREASON")));
        // The old row is marked as failed but has no reason, so the new column must allow null.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT Body FROM ComRecords WHERE FailReason IS NULL")).toString(),
                 QStringLiteral("old"));
        QCOMPARE(core::schema::knownColumnName(QStringLiteral("comrecords"), QStringLiteral("failreason")),
                 QStringLiteral("FailReason"));
        gConnection.execute(
            QStringLiteral("INSERT INTO PhoneBook (Name, CellNo, GroupID) VALUES ('A', '03001234567', 0)"));
        try {
            // Name and group differ from the first row and just the number is the same, so the
            // refusal must come from the number alone.
            gConnection.execute(
                QStringLiteral("INSERT INTO PhoneBook (Name, CellNo, GroupID) VALUES ('B', '03001234567', 1)"));
            QFAIL("a number was held twice");
        } catch (const db::Error &e) {
            QVERIFY(e.isUniqueViolation());
        }
    }

    // With the port closed the reader only empties the box.
    void readerWithThePortClosed()
    {
        Rig r;
        // Puts some text in the box first, so that finding it empty afterwards proves that it was
        // cleared.
        r.g.note(QStringLiteral("old text"));
        bool done = false;
        r.g.readInbox([&] { done = true; });
        // The callback has to run with the port closed too, or a caller waiting for the end of the
        // reading would wait forever.
        QTRY_VERIFY_WITH_TIMEOUT(done, kGatewayWaitMs);
        QVERIFY(r.box.isEmpty());
        QVERIFY(r.modem.commands().isEmpty());
    }
};

// The test class is defined in this source file and not in a header, so its generated meta-object
// code has to be included at the end, after the class.
TAVO_TEST_MAIN(TestGateway)
#include "tst_gateway.moc"

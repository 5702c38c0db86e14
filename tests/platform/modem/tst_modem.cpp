// The modem line: the GSM alphabet, the COM port table and probe, the
// listing's records, and dialogues with a modem played on a pseudo-terminal.
#include "fakemodem.h"
#include "platform/modem/comports.h"
#include "platform/modem/gsm.h"
#include "platform/modem/link.h"
#include "platform/modem/listing.h"
#include "platform/settings/settings.h"
#include "testmain.h"

#include <QSignalSpy>

using namespace modem;
using testsupport::FakeModem;

namespace {
// A dialogue written as one function of steps, for tests.
class Steps : public Dialogue {
public:
    using Body = std::function<void(Steps &)>;
    // The body is copied into the dialogue and usually captures a test's locals by reference, so
    // those locals have to outlive the dialogue's run.
    explicit Steps(Body body) : m_body(std::move(body)) {}
    using Dialogue::command;
    using Dialogue::finish;
    using Dialogue::pause;
    using Dialogue::send;
    using Dialogue::writeOnly;

protected:
    // The body only sets the first step going and returns. Later steps are nested in the callbacks
    // of command, send and pause, and the dialogue lasts until one of them calls finish.
    void start() override { m_body(*this); }

private:
    Body m_body;
};

// Runs one command in a dialogue of its own and gives its reply.
Reply ask(Link &link, const QString &cmd, int units = 5, Expect expect = Expect::Result, int settle = 0)
{
    // Both are filled by the callback through references. If no reply comes within the 30 s below,
    // the caller gets this default Reply and a warning in the log.
    Reply out;
    bool done = false;
    link.enqueue(std::make_shared<Steps>([&](Steps &d) {
        d.command(
            cmd, units,
            [&](const Reply &r) {
                out = r;
                done = true;
                // finish comes inside the callback because it ends the dialogue's turn on the
                // link; a queued dialogue starts only after that.
                d.finish();
            },
            expect, settle);
    }));
    // qWaitFor runs the event loop while it polls. The link works through events, so a plain
    // blocking loop here would stop the reply from being delivered.
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        qWarning("no reply");
    return out;
}

// The modem on the pseudo-terminal answers in a few ms on an idle machine
// but took up to 0.4 s on one loaded far beyond its cores: a line whose
// answers are awaited waits units long enough for that; a test of a wait
// running out gives a short unit.
constexpr int kAnsweredUnitMs = 250;
// With the usual 5 units, a wait runs out after 5 x 20 = 100 ms here, against 5 x 250 = 1250 ms on
// an answered line.
constexpr int kShortUnitMs = 20;

// The modem is declared before the link because members are built in order and destroyed in
// reverse: the device exists before it is opened, and the link goes away before the device does. A
// failed open aborts the run, since no dialogue could work without it.
struct Line {
    FakeModem modem;
    Link link;
    explicit Line(int unitMs = kAnsweredUnitMs)
    {
        link.setUnitMs(unitMs);
        QString err;
        if (!link.open(modem.devicePath(), &err))
            qFatal("cannot open the pseudo-terminal: %s", qPrintable(err));
    }
};
} // namespace

class TestModem : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a text and the characters of it that cannot be sent, in their order in the
    // text. An empty second column also asks alphabet() for a full encode and decode round trip.
    void alphabet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unsendable");
        QTest::newRow("plain") << "Bill: Rice 25kg, Rs. 4500/-"
                               << "";
        QTest::newRow("gsm letters") << QString::fromUtf8("@£$¥èé_ΔΩ¿§äÄ\r\n") << "";
        // The two spaces are sendable, so only the six letters are reported.
        QTest::newRow("urdu") << QString::fromUtf8("آپ کا بل") << QString::fromUtf8("آپکابل");
        // These characters exist in GSM only as an escape code plus a second code, and encode
        // works with one code per character, so they are reported as unsendable.
        QTest::newRow("extension table") << "a[b]{c}~^|\\"
                                         << "[]{}~^|\\";
        QTest::newRow("euro") << QString::fromUtf8("10€") << QString::fromUtf8("€");
        // Xi has the GSM code 0x1A, the same byte as the Ctrl-Z that closes message entry, so
        // sending it would cut the message short.
        QTest::newRow("xi ends the entry") << QString::fromUtf8("Ξ") << QString::fromUtf8("Ξ");
        // The literals are split because b and c are hex digits: written together, the compiler
        // would read them as part of the \x escape before them.
        QTest::newRow("control") << QString::fromLatin1("a\x1a"
                                                        "b\x1b"
                                                        "c\t")
                                 << QString::fromLatin1("\x1a\x1b\t");
        QTest::newRow("smart quotes") << QString::fromUtf8("“ok”") << QString::fromUtf8("“”");
    }
    void alphabet()
    {
        QFETCH(QString, text);
        QFETCH(QString, unsendable);
        QCOMPARE(gsm::unsendable(text), unsendable);
        if (unsendable.isEmpty()) {
            const QByteArray codes = gsm::encode(text);
            // One code per character means that no escape pairs were produced, so the length of
            // the text is also the length on the line.
            QCOMPARE(codes.size(), text.size());
            // Within message entry 0x1A sends the message and 0x1B cancels it, so neither may
            // appear among the encoded text.
            QVERIFY(!codes.contains('\x1a') && !codes.contains('\x1b'));
            QCOMPARE(gsm::decode(codes), text);
        }
    }

    void decodesTheModemsCodes()
    {
        // The length is passed explicitly because the first byte is zero, the code for @; without
        // it the array would end there and be empty. Codes 0x02 and 0x11 come out as $ and _.
        QCOMPARE(gsm::decode(QByteArray("\x00"
                                        "x\x02"
                                        "y\x11",
                                        5)),
                 QStringLiteral("@x$y_"));
        // Decoding is wider than encoding: the escape pair 0x1B 0x65 is read as the euro sign,
        // although unsendable() reports that sign for outgoing text.
        QCOMPARE(gsm::decode(QByteArray("5\x1b\x65", 3)), QString::fromUtf8("5€"));
        // No control character but CR and LF comes out.
        QCOMPARE(gsm::decode(QByteArray("a\x1b"
                                        "b\x1b\x0a"
                                        "c\x1b",
                                        7)),
                 QStringLiteral("a b c "));
        QCOMPARE(gsm::encode(QStringLiteral("a@b$")), QByteArray("a\x00"
                                                                 "b\x02",
                                                                 4));
    }

    void comPortTable()
    {
        // An entry left in the settings would override the default, so it is removed before the
        // default paths are checked.
        settings::deleteSetting(QStringLiteral("ComPorts"), QStringLiteral("COM3"));
        // Without an entry, COM n is /dev/ttyS(n-1): COM1 gives ttyS0 and COM3 gives ttyS2. Zero
        // is no port and gives an empty path.
        QCOMPARE(devicePath(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(devicePath(3), QStringLiteral("/dev/ttyS2"));
        QCOMPARE(devicePath(0), QString());
        FakeModem modem;
        settings::saveSetting(QStringLiteral("ComPorts"), QStringLiteral("COM3"), modem.devicePath());
        QCOMPARE(devicePath(3), modem.devicePath());
        QVERIFY(PortExists(3));
        QVERIFY(presentPorts().contains(3));
        // A mapped device that is not there, or a plain file, is absent.
        settings::saveSetting(QStringLiteral("ComPorts"), QStringLiteral("COM4"), QStringLiteral("/dev/ttyNOSUCH"));
        // The path of the settings store serves as the plain file, so checking that a path can be
        // found is not enough to call it a port.
        settings::saveSetting(QStringLiteral("ComPorts"), QStringLiteral("COM5"), settings::storePath());
        QVERIFY(!PortExists(4));
        QVERIFY(!PortExists(5));
        QVERIFY(modem.commands().isEmpty()); // asking never opens it
        // Settings outlast this function, so the three entries are taken out again to leave the
        // default mapping for whatever runs next.
        for (const char *k : {"COM3", "COM4", "COM5"})
            settings::deleteSetting(QStringLiteral("ComPorts"), QLatin1String(k));
    }

    // Zero stands for text that is no port number, which fits devicePath(0) being empty. Blanks
    // around a number are accepted, but a COM prefix is not.
    void comNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("blanks") << " 12 " << 12;
        QTest::newRow("path") << "/dev/sda" << 0;
        QTest::newRow("letters") << "COM3" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void comNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QCOMPARE(comNumber(text), n);
    }

    void listing_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("records"); // index|number|time|text|problem
        QTest::newRow("one message") << QStringList{
            "+CMGL: 3,\"REC UNREAD\",\"+923001234567\",,\"24/01/05,14:30:00+00\"",
            "Hello"} << QStringList{"3|+923001234567|2024-01-05 14:30:00|Hello|"};
        // The quarter-hour zone at the end of the stamp is not applied: 23:59:59+20 stays
        // 23:59:59. Text lines are joined with CR LF, the name field is skipped, and an "OK" after
        // a header is kept as message text.
        QTest::newRow("two lines, commas, quotes")
            << QStringList{"+CMGL: 1,\"REC READ\",\"03001234567\",\"Ali\",\"23/12/31,23:59:59+20\"",
                           "line one, \"two\"", "line 3",
                           "+CMGL: 2,\"REC READ\",\"8558\",\"\",\"24/02/29,08:00:00-04\"", "OK"}
            << QStringList{"1|03001234567|2023-12-31 23:59:59|line one, \"two\"\r\nline 3|",
                           "2|8558|2024-02-29 08:00:00|OK|"};
        // Both later lines begin with +CMGL: but lack the full header shape, a number followed by
        // a quoted status, so they stay in the text of message 4.
        QTest::newRow("a line that only looks like a record")
            << QStringList{"+CMGL: 4,\"REC READ\",\"+923001234567\",,\"24/01/05,14:30:00+00\"", "+CMGL: soon",
                           "+CMGL: 5,REC"}
            << QStringList{"4|+923001234567|2024-01-05 14:30:00|+CMGL: soon\r\n+CMGL: 5,REC|"};
        // Text before the first header is dropped. A faulty record still yields its index and text
        // along with a problem, so it is not lost. Its time stays blank, even for index 9, whose
        // stamp is valid but whose 22-digit number is refused.
        QTest::newRow("stored outgoing and malformed")
            << QStringList{"noise before",
                           "+CMGL: 7,\"STO UNSENT\",\"+923001234567\",,",
                           "draft",
                           "+CMGL: 8,\"REC READ\",\"+923001234567\",,\"24/13/05,14:30:00+00\"",
                           "bad month",
                           "+CMGL: 9,\"REC READ\",\"+9230012345678901234567\",,\"24/01/05,14:30:00+00\"",
                           "long number",
                           "+CMGL: 10,\"REC READ\",\"+923001234567\"",
                           "cut short"}
            << QStringList{"7|||draft|it is no received message (STO UNSENT)",
                           "8|+923001234567||bad month|its time stamp cannot be read",
                           "9|+9230012345678901234567||long number|its sender's number cannot be read",
                           "10|+923001234567||cut short|its time stamp cannot be read"};
    }
    void listing()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, records);
        QStringList got;
        // The index is filled in first and the four strings in one arg call, so a percent sign in
        // a message's text is not taken for a place marker. A time that is not valid prints as
        // nothing, which gives the blank field in the expected records.
        for (const ListedMessage &m : parseListing(lines))
            got << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(m.index)
                       .arg(m.number, m.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), m.text, m.problem);
        QCOMPARE(got, records);
    }

    void answers_data()
    {
        QTest::addColumn<bool>("echo");
        QTest::addColumn<QString>("scripted");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("ok, echo") << true << "" << int(Reply::End::Ok) << "OK" << QStringList();
        QTest::newRow("ok, no echo") << false << "" << int(Reply::End::Ok) << "OK" << QStringList();
        QTest::newRow("error") << true << "ERROR" << int(Reply::End::Error) << "ERROR" << QStringList();
        QTest::newRow("cms error") << true << "+CMS ERROR: 500" << int(Reply::End::Error) << "+CMS ERROR: 500"
                                   << QStringList();
        QTest::newRow("lines then ok") << false << "+CSQ: 20,0\r\n\r\nOK" << int(Reply::End::Ok) << "OK"
                                       << QStringList{"+CSQ: 20,0"};
        // The script is empty here as in the first two rows, but answers() installs it for this
        // row only, which makes the modem say nothing.
        QTest::newRow("silence") << true << "" << int(Reply::End::Silence) << "" << QStringList();
    }
    void answers()
    {
        QFETCH(bool, echo);
        QFETCH(QString, scripted);
        QFETCH(int, end);
        QFETCH(QString, result);
        QFETCH(QStringList, lines);
        Line l(end == int(Reply::End::Silence) ? kShortUnitMs : kAnsweredUnitMs);
        l.modem.setEcho(echo);
        // An installed empty script means silence, while no script leaves the fake modem to its
        // own answer. The "ok" rows therefore must not install their empty string.
        if (end == int(Reply::End::Silence) || !scripted.isEmpty())
            l.modem.answer(QStringLiteral("AT+CSQ"), scripted);
        QElapsedTimer t;
        t.start();
        const Reply r = ask(l.link, QStringLiteral("AT+CSQ"), 5);
        QCOMPARE(int(r.end), end);
        QCOMPARE(r.result, result);
        // The echoed command and the final result are not among the lines, so the rows with echo
        // expect the same list as they would without it.
        QCOMPARE(r.lines, lines);
        // Only the lower bound, 5 x 20 = 100 ms, is checked; a loaded machine may take much
        // longer.
        if (end == int(Reply::End::Silence))
            QVERIFY(t.elapsed() >= 5 * kShortUnitMs);
        // The modem may read the command after a short wait has run out.
        QTRY_COMPARE(l.modem.commands(), QStringList{"AT+CSQ"});
    }

    void unsolicitedLinesAnswerNothing()
    {
        Line l;
        // Three of the scripted lines are the modem's own news and go to this signal, while +CSQ
        // belongs to the command and stays in the reply.
        QSignalSpy spy(&l.link, &Link::unsolicited);
        l.modem.answer(QStringLiteral("AT+CSQ"), QStringLiteral("RING\r\n+CLIP: \"+923001234567\",145\r\n"
                                                                "+CMTI: \"SM\",4\r\n+CSQ: 9,0\r\n\r\nOK"));
        const Reply r = ask(l.link, QStringLiteral("AT+CSQ"));
        QCOMPARE(r.result, QStringLiteral("OK"));
        QCOMPARE(r.lines, QStringList{"+CSQ: 9,0"});
        QCOMPARE(spy.count(), 3);
        // Between dialogues too.
        l.modem.inject(QStringLiteral("RING"));
        QTRY_COMPARE(spy.count(), 4);
        QCOMPARE(spy.last().first().toString(), QStringLiteral("RING"));
    }

    void messageEntry_data()
    {
        QTest::addColumn<bool>("echo");
        QTest::addColumn<QString>("body");
        // The modem echoes the text back, including a line that is just "OK". That echo must not
        // be taken for the result of the send.
        QTest::newRow("echo") << true << "Your bill OK\r\nOK";
        QTest::newRow("no echo") << false << "Your bill\r\nOK";
        // @, $ and _ travel as 0x00, 0x02 and 0x11, so the echo holds control bytes that the link
        // has to cope with.
        QTest::newRow("letters with codes of their own") << true << "@ $ _ done";
    }
    void messageEntry()
    {
        QFETCH(bool, echo);
        QFETCH(QString, body);
        Line l;
        l.modem.setEcho(echo);
        Reply prompt, sent;
        bool done = false;
        l.link.enqueue(std::make_shared<Steps>([&](Steps &d) {
            d.command(
                QStringLiteral("AT+CMGS=\"03001234567\""), 5,
                [&](const Reply &r) {
                    prompt = r;
                    // The text is sent from within the prompt's callback, since the modem takes it
                    // as a message only after prompting. The added 0x1A closes the entry and is
                    // not part of the stored body.
                    d.send(gsm::encode(body) + '\x1a', 10, [&](const Reply &r2) {
                        sent = r2;
                        done = true;
                        d.finish();
                    });
                },
                Expect::Prompt);
        }));
        QTRY_VERIFY(done);
        QVERIFY(prompt.isPrompt());
        QVERIFY2(sent.isOk(), qPrintable(sent.raw));
        // On failure the raw reply is printed in hex too, because control codes in an echo would
        // not show up as text.
        QVERIFY2(sent.hasLineStarting(QStringLiteral("+CMGS: ")),
                 qPrintable(sent.lines.join(QLatin1Char('|')) + " raw: "
                            + QString::fromLatin1(sent.raw.toLatin1().toHex(' ')) + " result " + sent.result));
        QCOMPARE(l.modem.sent().size(), 1);
        QCOMPARE(l.modem.sent().first().number, QStringLiteral("03001234567"));
        QCOMPARE(l.modem.sent().first().body, body);
    }

    void aResultInsideAListingIsNotItsEnd()
    {
        // A message whose text is the line "OK": the listing ends only when
        // the modem has been quiet after its last "OK".
        Line l;
        l.modem.addReceived(1, QStringLiteral("+923001234567"), QStringLiteral("24/01/05,14:30:00+00"),
                            QStringLiteral("Is it\r\nOK"));
        l.modem.addReceived(2, QStringLiteral("+923001234568"), QStringLiteral("24/01/05,14:31:00+00"),
                            QStringLiteral("second"));
        // The last argument asks for 2 units, 500 ms, of quiet after an "OK". Without it the reply
        // could end at the "OK" inside message 1, and message 2 would be missing.
        const Reply r = ask(l.link, QStringLiteral("AT+CMGL=\"ALL\""), 5, Expect::Result, 2);
        QVERIFY(r.isOk());
        const auto records = parseListing(r.lines);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0].text, QStringLiteral("Is it\r\nOK"));
        QCOMPARE(records[1].text, QStringLiteral("second"));
    }

    void dialoguesTakeTurns()
    {
        Line l;
        // The delayed answer to the send leaves a gap in which the second dialogue would break in
        // if turns were not kept.
        l.modem.setSendDelayMs(60);
        QStringList order;
        auto slow = std::make_shared<Steps>([&](Steps &d) {
            order << "A1";
            d.command(
                QStringLiteral("AT+CMGS=\"1\""), 5,
                [&](const Reply &) {
                    d.send("x\x1a", 20, [&](const Reply &) {
                        order << "A2";
                        // The pause holds the turn as well: for 2 units nothing is on the line,
                        // yet B must wait until finish is called after A3.
                        d.pause(2, [&] {
                            order << "A3";
                            d.finish();
                        });
                    });
                },
                Expect::Prompt);
        });
        auto other = std::make_shared<Steps>([&](Steps &d) {
            order << "B";
            d.command(QStringLiteral("AT"), 5, [&](const Reply &) { d.finish(); });
        });
        l.link.enqueue(slow);
        l.link.enqueue(other);
        // Depending on whether enqueue starts the first dialogue at once, either both are still
        // waiting or the link is already busy.
        QVERIFY(l.link.waiting() == 2 || l.link.isBusy());
        QTRY_COMPARE(order, (QStringList{"A1", "A2", "A3", "B"}));
        QTRY_VERIFY(!l.link.isBusy());
        // The message text is not counted as a command, so the log shows only the two AT lines, in
        // the order of the turns.
        QCOMPARE(l.modem.commands(), (QStringList{"AT+CMGS=\"1\"", "AT"}));
    }

    void pulledCable()
    {
        // The wait below is 100 units of 50 ms, 5 s in all, which leaves time to pull the cable
        // while it is still running.
        Line l(50);
        QSignalSpy lost(&l.link, &Link::lost);
        l.modem.answer(QStringLiteral("AT+CSQ"), QString()); // silence: the wait is in progress
        Reply r;
        bool done = false;
        l.link.enqueue(std::make_shared<Steps>([&](Steps &d) {
            d.command(QStringLiteral("AT+CSQ"), 100, [&](const Reply &x) {
                r = x;
                done = true;
                d.finish();
            });
        }));
        // Pulling waits until the modem has read the command; otherwise the loss might come before
        // the command was under way.
        QTRY_VERIFY(!l.modem.commands().isEmpty());
        l.modem.pullCable();
        QTRY_VERIFY(done);
        QCOMPARE(int(r.end), int(Reply::End::Lost));
        // One pulled cable gives one signal, and the pending command still gets its callback, so a
        // dialogue can finish instead of hanging.
        QCOMPARE(lost.count(), 1);
        QVERIFY(!l.link.isOpen());
        // Later dialogues find the port closed.
        const Reply after = ask(l.link, QStringLiteral("AT"));
        // A command on a closed port is answered with Closed, which differs from the Lost given to
        // the one that was interrupted.
        QCOMPARE(int(after.end), int(Reply::End::Closed));
    }

    void openingTwiceIsRefused()
    {
        Line l;
        QString err;
        // The refused second open must leave the first connection as it was, which the next line
        // checks.
        QVERIFY(!l.link.open(l.modem.devicePath(), &err));
        QVERIFY(l.link.isOpen());
        Link other;
        QVERIFY(!other.open(QStringLiteral("/dev/ttyNOSUCH"), &err));
        // A device that is not there makes open return false with a text in err, which callers
        // such as Line print.
        QVERIFY(!err.isEmpty());
    }
};

TAVO_TEST_MAIN(TestModem)
#include "tst_modem.moc"

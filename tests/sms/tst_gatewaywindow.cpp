// The SMS gateway window offscreen, through the scripted answerer: the port
// tree and its folders, the composer, the queue's upkeep, and the modem
// behind it on a pseudo-terminal.
#include "../shell/program.h"
#include "answerer.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "seriescases.h"
#include "sms/frm_smscomposer.h"
#include "sms/smswindows.h"
#include "smsrig.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

using namespace sms;
using db::gConnection;
using testsupport::kGatewayWaitMs;
using testsupport::kSim;
using testsupport::ModemOnPort;
using testsupport::Program;
using testsupport::ScriptedAnswerer;
using testsupport::SmsRig;
using widgets::Answer;

namespace {
// Works the composer window as a user would, with clicks and field texts, and checks what comes
// out in the tree, the status panels, the ComRecords rows and the commands the scripted modem has
// received. A test builds its GatewayProgram first, then puts in the modem, ports, settings and
// rows it needs, and only then calls open(), because the window reads them as it comes up. Boxes
// are announced to a ScriptedAnswerer before the action that raises them, and clean() then tells
// whether they came as expected. Work that goes on after a click is polled with the QTRY macros,
// which keep the event loop running.
const QString kNoTitle = widgets::applicationTitle();

// Fixes the fourth argument at 9600 so that a test names only what matters to it. Call it before
// open(): the tests compare the tree as soon as the window is there.
void addPort(const QString &name, const QString &com, const QString &sim, bool autoStart = false)
{
    testsupport::addPort(name, com, sim, 9600, autoStart);
}

// The window lists and sends by today's date: the clock is held before the
// program starts.
struct GatewayProgram : testsupport::ProgramClock, Program {
    // Both bases are complete before this body runs, the clock first and then the program, so the
    // window is registered and the settings are deleted with the program already up.
    GatewayProgram()
    {
        sms::registerSmsWindows();
        // Tests leave these two settings behind: folders() ends with DSG at 1 and directSend()
        // writes DSM. Without the deletes a check box would start ticked in a later test.
        settings::deleteSetting(QStringLiteral("SC"), QStringLiteral("DSM"));
        settings::deleteSetting(QStringLiteral("SC"), QStringLiteral("DSG"));
    }
    // Takes the menu's own path to the window and then looks it up by name. Returns null if it did
    // not open, and leaves the timing alone in that case.
    static frm_SMSComposer *open()
    {
        shell::DispatchMenuKey(QStringLiteral("mnuSmsSender"));
        auto *w = qobject_cast<frm_SMSComposer *>(shell::openedWindow(QStringLiteral("frm_SMSComposer")));
        if (w) {
            // The short intervals go in before the wait below, since qWaitFor runs the event loop
            // and gateway timers can fire in it. The result of that wait is dropped: a window that
            // is never activated is still returned, and the test's own checks must notice.
            sms::GatewayTiming t;
            t.firstSetupMs = t.setupStepMs = 10;
            t.firstSenderMs = t.senderMs = 60;
            w->gateway().setTiming(t);
            (void)QTest::qWaitFor([w] { return w->isActivatedOnce(); });
        }
        return w;
    }
    // Flattens the tree in the iterator's order, a parent before its children, into "key=text"
    // entries. The key is the item's UserRole data, so the In Box of 03001112222 gives
    // "11:03001112222=In Box". Order counts when a test compares the list.
    static QStringList tree(frm_SMSComposer *w)
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(w->TV); *it; ++it)
            out << (*it)->data(0, Qt::UserRole).toString() + u'=' + (*it)->text(0);
        return out;
    }
    // As the tests use them, panel 1 holds the folder total, 2 the characters, 3 the number of
    // SMS, 4 the characters left and 5 the status text.
    static QString panel(frm_SMSComposer *w, int n) { return w->stb_Message->panelText(n); }
};

// setPlainText emits textChanged just as typing does, so counter() can read the panels directly
// afterwards.
void setBody(frm_SMSComposer *w, const QString &text) { w->txt_Body->setPlainText(text); }
void setTo(frm_SMSComposer *w, const QString &text) { w->dbc_To->setEditText(text); }

// The two flags decide the folder, not the name of this function: processed 1 and failed 0 is a
// sent row, 0 and 1 a failed one. SentTime gets the queued time in either case. The body is made
// from that time, so rows a minute apart can be told apart in the grid. Returns the new SrNo, by
// which SmsRig::state() finds the row again.
qint64 addSent(const QString &from, const QDateTime &queued, int processed, int failed,
               const QString &to = QStringLiteral("03001234567"))
{
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO ComRecords (FromNo, ToNo, Body, ComTime, SentTime, HostName, IsSMS, IsProcessed, "
                       "IsFailed) VALUES (:f, :t, :b, :c, :c, 'h', 1, :p, :x) RETURNING SrNo"),
        {{"f", from},
         {"t", to},
         {"b", QStringLiteral("msg %1").arg(queued.toString())},
         {"c", queued},
         {"p", processed},
         {"x", failed}});
}
} // namespace

// Qt Test runs the private slots in the order they are declared and takes a slot's rows from the
// one with the same name plus _data. Q_OBJECT in a .cpp file is why the .moc is included at the
// end.
class TestGatewayWindow : public QObject {
    Q_OBJECT
private slots:
    // Two ports share one SIM here. The first decides the port number and the global SIM number,
    // and has the four folders; the second appears as a bare port node.
    void opensWithItsTree()
    {
        GatewayProgram p;
        ModemOnPort com5(5);
        addPort(QStringLiteral("Main"), QStringLiteral("5"), kSim);
        addPort(QStringLiteral("Spare"), QStringLiteral("6"), kSim); // the same SIM again
        frm_SMSComposer *w = p.open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" SMS Composer"));
        // A key is a two-digit prefix and the SIM: 00 for the port, 11 to 14 for its folders. The
        // second port would repeat 00:03001112222, so its key ends in #2, while the text shown
        // stays the same.
        QCOMPARE(p.tree(w), (QStringList{"OnPorts=MODEM PORTS", "00:03001112222=03001112222 (OFF)",
                                         "11:03001112222=In Box", "12:03001112222=Out Box", "13:03001112222=Sent",
                                         "14:03001112222=Failed", "00:03001112222#2=03001112222 (OFF)"}));
        QCOMPARE(w->txt_PortNo->text(), QStringLiteral("5"));
        QCOMPARE(core::gSimNo, kSim);
        QCOMPARE(w->dbc_From->currentText(), kSim);
        // A number typed later is not used: the first port's stays.
        w->txt_PortNo->setText(QStringLiteral("7"));
        // The box says 7 at this point, yet the modem sits on 5, so the port can only open if the
        // typed number is ignored.
        QTest::mouseClick(w->Cmd_Connect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w->gateway().isPortOpen(), kGatewayWaitMs);
        QCOMPARE(w->portNumber(), QStringLiteral("5"));
        QCOMPARE(w->node(QStringLiteral("00:") + kSim)->text(0), kSim + QStringLiteral(" (ON)"));
        // The listing of stored messages goes out some time after the port is open, hence a second
        // wait.
        QTRY_VERIFY_WITH_TIMEOUT(com5.modem.commands().contains(QStringLiteral("AT+CMGL=\"ALL\"")), kGatewayWaitMs);
        // With nothing typed the panel already counts one SMS, and its text ends in a space. The
        // texts for a written body in counter() have no such space.
        QCOMPARE(p.panel(w, 3), QStringLiteral(" SMS: 1 "));
        w->close();
    }

    // With no port in the database the tree is only its root and the port number falls back to 3,
    // the number the refusal then names.
    void withoutPortsThereAreNoFolders()
    {
        GatewayProgram p;
        frm_SMSComposer *w = p.open();
        QVERIFY(w);
        QCOMPARE(p.tree(w), QStringList{"OnPorts=MODEM PORTS"});
        QCOMPARE(w->txt_PortNo->text(), QStringLiteral("3"));
        // Sending needs an open port.
        ScriptedAnswerer a;
        // The answer has to be registered before the click: clean() is checked right after it with
        // no wait, so the box must come up and be answered while the click is being handled.
        a.expect(kNoTitle, QStringLiteral("Modem Port 3 is not Opened... Plz check ur device..."));
        QTest::mouseClick(w->cmd_Send, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        w->close();
    }

    // With the flag set on the port, opening the window is enough: the port opens and the sender
    // starts without a click. The modem is in place before open() because the attempt may begin at
    // once.
    void autoStartOpensThePort()
    {
        GatewayProgram p;
        ModemOnPort com3;
        addPort(QStringLiteral("Main"), QStringLiteral("3"), kSim, true);
        frm_SMSComposer *w = p.open();
        QTRY_VERIFY_WITH_TIMEOUT(w->gateway().isPortOpen(), kGatewayWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(w->gateway().isSenderStarted(), kGatewayWaitMs);
        QCOMPARE(com3.modem.commands().first(), QStringLiteral("AT"));
        w->close();
        // Closing is finished only when the lookup no longer finds the window, which may take
        // another turn of the event loop, so it is polled.
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_SMSComposer")));
    }

    // Puts in twelve rows, of which the Sent folder may count seven. Three are left out for their
    // age, one because it failed and one because it came from another SIM.
    void folders()
    {
        GatewayProgram p;
        addPort(QStringLiteral("Main"), QStringLiteral("3"), kSim);
        const QDateTime now = wallclock::now();
        // Later rows carry earlier times: i = 0 is now and i = 6 is six minutes ago. The highest
        // SrNo of the seven therefore has the oldest time, which the grid checks further down rely
        // on.
        for (int i = 0; i < 7; ++i)
            addSent(kSim, now.addSecs(-i * 60), 1, 0);
        // Seven, eight and nine days back. The count of 7 below shows that a row exactly seven
        // days old is already outside the folder.
        for (int i = 0; i < 3; ++i)
            addSent(kSim, now.addDays(-7 - i), 1, 0);
        addSent(kSim, now, 0, 1);
        addSent(QStringLiteral("03009998888"), now, 1, 0);
        frm_SMSComposer *w = p.open();
        auto select = [&](const char *key) { w->selectNode(w->node(QLatin1String(key) + kSim)); };
        select("13:");
        QCOMPARE(w->node(QStringLiteral("13:") + kSim)->text(0), QStringLiteral("Sent (7)"));
        QVERIFY(w->Grid->isVisible());
        // Rows() includes the heading, so 1 means an empty grid, and the 8 after ticking the box
        // is the heading plus seven messages.
        QCOMPARE(w->Grid->Rows(), 1); // counted, not listed
        QCOMPARE(p.panel(w, 1), QStringLiteral("Total SMS in ===> Sent (7)"));
        // A folder without messages keeps its plain text; no "(0)" is added.
        select("12:");
        QCOMPARE(w->node(QStringLiteral("12:") + kSim)->text(0), QStringLiteral("Out Box"));
        select("14:");
        QCOMPARE(w->node(QStringLiteral("14:") + kSim)->text(0), QStringLiteral("Failed (1)"));

        // Ticking "Display Data in Grid" writes the setting and lists.
        QTest::mouseClick(w->Chk_DisplayGrid, Qt::LeftButton);
        QCOMPARE(settings::getSetting(QStringLiteral("SC"), QStringLiteral("DSG")), QStringLiteral("1"));
        // The Failed folder was selected last, so Sent is chosen again to have its rows listed.
        select("13:");
        QCOMPARE(w->Grid->Rows(), 8);
        // Column 0 is a running number, not the SrNo: the row with the highest SrNo is listed
        // first and still shows 1.
        QCOMPARE(w->Grid->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(w->Grid->TextMatrix(1, 1), QStringLiteral("03001234567"));
        // The row's own date: six minutes before a run just after midnight is yesterday.
        const QDateTime newestTime = now.addSecs(-6 * 60);
        QVERIFY(w->Grid->TextMatrix(1, 2).contains(
            QLocale::c().toString(newestTime.date(), QStringLiteral("dd-MMM-yyyy"))));
        QVERIFY(w->Grid->TextMatrix(1, 2).endsWith(QLatin1String("M")));
        const QString newest = w->Grid->TextMatrix(1, 3);
        QCOMPARE(newest, QStringLiteral("msg ") + newestTime.toString()); // highest SrNo first
        // A click on the message shows it whole.
        w->Grid->cellClicked(0, 3);
        QCOMPARE(w->Grid->toolTip(), newest);

        // The root hides the grid.
        w->selectNode(w->TV->topLevelItem(0));
        QVERIFY(!w->Grid->isVisible());
        QVERIFY(w->folderCode().isEmpty());
        w->close();
    }

    // The port is not started automatically and nobody connects it, so the message waiting in the
    // modem must stay unread. Only the row already stored is counted, and the empty command list
    // proves that nothing was sent to the modem.
    void theInBoxReadsTheModemFirst()
    {
        GatewayProgram p;
        ModemOnPort com3;
        com3.modem.addReceived(2, QStringLiteral("+923001234567"), QStringLiteral("24/01/05,14:30:00+00"),
                               QStringLiteral("Hello"));
        addPort(QStringLiteral("Main"), QStringLiteral("3"), kSim);
        // A received row is the reverse of those from addSent(): the SIM stands in ToNo, and IsSMS
        // is 0.
        gConnection.execute(QStringLiteral("INSERT INTO ComRecords (FromNo, ToNo, Body, ComTime, SentTime, HostName, "
                                           "IsSMS) VALUES ('+923001111111', :s, 'earlier', :t, :t, 'h', 0)"),
                            {{"s", kSim}, {"t", wallclock::now()}});
        frm_SMSComposer *w = p.open();
        // Closed port: the box is emptied, the stored rows listed.
        w->txt_Buffer_1st->setPlainText(QStringLiteral("old"));
        w->selectNode(w->node(QStringLiteral("11:") + kSim));
        QTRY_COMPARE_WITH_TIMEOUT(w->node(QStringLiteral("11:") + kSim)->text(0), QStringLiteral("In Box (1)"),
                                  kGatewayWaitMs);
        QCOMPARE(w->txt_Buffer_1st->toPlainText(), QString());
        QVERIFY(com3.modem.commands().isEmpty());
        w->close();
    }

    // Emits the gateway's signal directly, so no port or modem is needed. 290 + 20 = 310
    // characters are too many: 75 of the old ones go and 215 + 20 = 235 stay. 280 + 20 = 300 is
    // kept whole.
    void receiveBoxKeepsItsTail()
    {
        GatewayProgram p;
        frm_SMSComposer *w = p.open();
        w->txt_Buffer_1st->setPlainText(QString(290, u'a'));
        emit w->gateway().modemOutput(QString(20, u'b'));
        QCOMPARE(w->txt_Buffer_1st->toPlainText(), QString(215, u'a') + QString(20, u'b'));
        w->txt_Buffer_1st->setPlainText(QString(280, u'a'));
        emit w->gateway().modemOutput(QString(20, u'b'));
        QCOMPARE(w->txt_Buffer_1st->toPlainText().size(), 300);
        QVERIFY(w->txt_Buffer_1st->isReadOnly());
        w->close();
    }

    // 161 characters are one more than a single SMS of 160 holds: two SMS give 320, and 320 - 161
    // = 159 are left. "ab", the two characters of the break and "cd" make 6. A body of blanks only
    // counts as 0.
    void counter()
    {
        GatewayProgram p;
        frm_SMSComposer *w = p.open();
        setBody(w, QString(161, u'x'));
        QCOMPARE(p.panel(w, 2), QStringLiteral(" Character: 161"));
        QCOMPARE(p.panel(w, 3), QStringLiteral(" SMS: 2"));
        QCOMPARE(p.panel(w, 4), QStringLiteral(" Characters Left: 159"));
        QCOMPARE(p.panel(w, 5), QStringLiteral(" Creating SMS Body"));
        setBody(w, QStringLiteral("ab\ncd")); // a line break is CR LF
        QCOMPARE(p.panel(w, 2), QStringLiteral(" Character: 6"));
        setBody(w, QStringLiteral("   "));
        QCOMPARE(p.panel(w, 2), QStringLiteral(" Character: 0 "));
        w->close();
    }

    // Each row spoils a single field and leaves the others valid, so the message shows which check
    // answered. Blanks count as missing, and an empty range, 0 and a word share one message.
    void inputChecks_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("message");
        QTest::newRow("no to") << " " << kSim << "hi"
                               << "3"
                               << " Please Enter The Body To Number ";
        QTest::newRow("no from") << "03001234567"
                                 << ""
                                 << "hi"
                                 << "3"
                                 << " Please Enter The Body From Number ";
        QTest::newRow("no body") << "03001234567" << kSim << "  "
                                 << "3"
                                 << " Please Enter The SMS Body ";
        QTest::newRow("empty range") << "03001234567" << kSim << "hi"
                                     << ""
                                     << "Series Range is missing....";
        QTest::newRow("range 0") << "03001234567" << kSim << "hi"
                                 << "0"
                                 << "Series Range is missing....";
        QTest::newRow("range abc") << "03001234567" << kSim << "hi"
                                   << "abc"
                                   << "Series Range is missing....";
    }
    // No port is added or opened, so these checks must answer without one. The count of 0
    // afterwards shows that the refusal came before a row was written.
    void inputChecks()
    {
        QFETCH(QString, to);
        QFETCH(QString, from);
        QFETCH(QString, body);
        QFETCH(QString, range);
        QFETCH(QString, message);
        GatewayProgram p;
        frm_SMSComposer *w = p.open();
        setTo(w, to);
        w->dbc_From->setEditText(from);
        setBody(w, body);
        w->txt_Range->setText(range);
        ScriptedAnswerer a;
        a.expect(kNoTitle, message);
        QTest::mouseClick(w->Cmd_InsertSMS, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(SmsRig::count(), 0);
        w->close();
    }

    // The rows come from a shared table, which has to supply the columns to, range and numbers
    // that insertSeries() fetches.
    void insertSeries_data() { testsupport::seriesCases(false); }
    // The port is added so that the global SIM number is kSim; the typed sender differs on
    // purpose, to show which of the two reaches FromNo.
    void insertSeries()
    {
        QFETCH(QString, to);
        QFETCH(QString, range);
        QFETCH(QStringList, numbers);
        GatewayProgram p;
        addPort(QStringLiteral("Main"), QStringLiteral("3"), kSim);
        frm_SMSComposer *w = p.open();
        setTo(w, to);
        w->dbc_From->setEditText(QStringLiteral("03005555555")); // the rows carry gSimNo all the same
        setBody(w, QStringLiteral("Sale\nall week"));
        w->txt_Range->setText(range);
        ScriptedAnswerer a;
        a.expect(kNoTitle, QStringLiteral("Your SMS data has been saved in databae..."));
        QTest::mouseClick(w->Cmd_InsertSMS, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // Sorted by SrNo, so the comparison with numbers checks the order of queueing as well as
        // the numbers themselves.
        db::Recordset rs = gConnection.query(QStringLiteral("SELECT FromNo, ToNo, Body, IsSMS, IsProcessed, IsFailed "
                                                            "FROM ComRecords ORDER BY SrNo"));
        QStringList got;
        for (; !rs.eof(); rs.moveNext()) {
            QCOMPARE(rs.text(QStringLiteral("FromNo")), kSim);
            QCOMPARE(rs.text(QStringLiteral("Body")), QStringLiteral("Sale\r\nall week"));
            // Packs three flags into one figure: 1 * 100 + 0 * 10 + 0 = 100 is an SMS neither
            // processed nor failed, that is, one still waiting to be sent.
            QCOMPARE(rs.integer(QStringLiteral("IsSMS")) * 100 + rs.integer(QStringLiteral("IsProcessed")) * 10
                         + rs.integer(QStringLiteral("IsFailed")),
                     100);
            got << rs.text(QStringLiteral("ToNo"));
        }
        QCOMPARE(got, numbers);
        QVERIFY(w->isEnabled());
        w->close();
    }

    // 501 characters are one over the limit, and the range of 2 makes two messages, both refused.
    // The box still opens with its usual saved line and puts the count and the reason after it;
    // the table stays empty.
    void aBulkQueueingSaysWhatFailed()
    {
        GatewayProgram p;
        frm_SMSComposer *w = p.open();
        setTo(w, QStringLiteral("03001234567"));
        w->dbc_From->setEditText(kSim);
        setBody(w, QString(501, u'x'));
        w->txt_Range->setText(QStringLiteral("2"));
        ScriptedAnswerer a;
        a.expect(kNoTitle, QStringLiteral("Your SMS data has been saved in databae...\r\n2 of 2 messages could not be "
                                          "queued: The message is longer than 500 characters."));
        QTest::mouseClick(w->Cmd_InsertSMS, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(SmsRig::count(), 0);
        w->close();
    }

    void allStudents()
    {
        GatewayProgram p;
        frm_SMSComposer *w = p.open();
        setTo(w, QStringLiteral("03001234567"));
        w->dbc_From->setEditText(kSim);
        setBody(w, QStringLiteral("Meeting on Friday"));
        {
            // The inner block ends this answerer before the next one is made, so two are never
            // active together. The question comes before the table is looked for, which is why two
            // boxes are expected.
            ScriptedAnswerer a;
            a.expect(kNoTitle, QStringLiteral("Are you sure want to send this sms to all students"), Answer::Yes);
            a.expect(kNoTitle, QStringLiteral("This database has no StudentsInfo table: no message was queued."));
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
            QCOMPARE(SmsRig::count(), 0);
        }
        gConnection.execute(QStringLiteral("CREATE TABLE StudentsInfo (StudentID INTEGER, RollNo INTEGER, "
                                           "StudentName VARCHAR(50), FatherName VARCHAR(50), CellNo VARCHAR(20), "
                                           "PhoneNo VARCHAR(20), SessionID INTEGER)"));
        // With the trailing space dropped, three of these have 11 characters, the one with the
        // dash included, while 0300123456 has 10. The final count of 3 agrees with that.
        for (const char *cell : {"03001234567", "0300123456", "03001234568 ", "0300-123456"})
            gConnection.execute(QStringLiteral("INSERT INTO StudentsInfo (StudentID, CellNo) VALUES (1, :c)"),
                                {{"c", QLatin1String(cell)}});
        ScriptedAnswerer a;
        // After No there must be neither a second box nor a row. The same answerer then takes two
        // more expectations for the Yes.
        a.expect(kNoTitle, QStringLiteral("Are you sure want to send this sms to all students"), Answer::No);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(SmsRig::count(), 0);
        a.expect(kNoTitle, QStringLiteral("Are you sure want to send this sms to all students"), Answer::Yes);
        a.expect(kNoTitle, QStringLiteral("Your SMS data has been saved in databae..."));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(SmsRig::count(), 3);
        w->close();
    }

    // Four failed rows try the two conditions for going back to pending. A 12-digit number keeps
    // its row failed, and so does an age of three days.
    void resendFailed()
    {
        GatewayProgram p;
        addPort(QStringLiteral("Main"), QStringLiteral("3"), kSim);
        const QDateTime now = wallclock::now();
        const qint64 eleven = addSent(kSim, now, 0, 1);
        const qint64 twelve = addSent(kSim, now, 0, 1, QStringLiteral("030012345678"));
        const qint64 old = addSent(kSim, now.addDays(-3), 0, 1);
        // The earliest moment still accepted: midnight at the start of the day two days back. On
        // the 10th that is the 8th at 00:00, and a row from the 7th is left failed.
        const qint64 twoDays = addSent(kSim, QDateTime(now.date().addDays(-2), QTime(0, 0)), 0, 1);
        frm_SMSComposer *w = p.open();
        ScriptedAnswerer a;
        a.expect(kNoTitle, QStringLiteral("Are you sure want to resend failed sms "), Answer::Yes);
        a.expect(kNoTitle, QStringLiteral("Your Failed SMS status has been changed in Database..."));
        QTest::mouseClick(w->Cmd_ResendFailed, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(SmsRig::state(eleven), QStringLiteral("pending"));
        QCOMPARE(SmsRig::state(twoDays), QStringLiteral("pending"));
        QCOMPARE(SmsRig::state(twelve), QStringLiteral("failed"));
        QCOMPARE(SmsRig::state(old), QStringLiteral("failed"));
        w->close();
    }

    void deleteAll()
    {
        GatewayProgram p;
        addPort(QStringLiteral("Main"), QStringLiteral("3"), kSim);
        for (int i = 0; i < 3; ++i)
            addSent(kSim, wallclock::now(), 1, 0);
        frm_SMSComposer *w = p.open();
        // Selecting the folder first puts "(3)" into its text; otherwise the plain "Sent" after
        // the deletion would prove nothing.
        w->selectNode(w->node(QStringLiteral("13:") + kSim));
        QCOMPARE(w->node(QStringLiteral("13:") + kSim)->text(0), QStringLiteral("Sent (3)"));
        ScriptedAnswerer a;
        a.expect(kNoTitle, QStringLiteral("Are you sure want to delete all sms data..."), Answer::No);
        QTest::mouseClick(w->Cmd_Delete, Qt::LeftButton);
        QCOMPARE(SmsRig::count(), 3);
        a.expect(kNoTitle, QStringLiteral("Are you sure want to delete all sms data..."), Answer::Yes);
        a.expect(kNoTitle, QStringLiteral("All SMS Data has been deleted..."));
        QTest::mouseClick(w->Cmd_Delete, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(SmsRig::count(), 0);
        QCOMPARE(w->node(QStringLiteral("13:") + kSim)->text(0), QStringLiteral("Sent"));
        // Only the rows may go. The table must still be there, its name being listed in capitals,
        // and must take a new message.
        QCOMPARE(gConnection.tableNames().contains(QStringLiteral("COMRECORDS")), true);
        QCOMPARE(SmsRig::queue(QStringLiteral("03001234567"), QStringLiteral("again")), 1);
        w->close();
    }

    // One setting is written by the click and the other directly, and both must be read when the
    // window opens again. The same program object serves both openings, since building a new one
    // would delete the settings.
    void checkBoxesKeepTheirSetting()
    {
        GatewayProgram p;
        frm_SMSComposer *w = p.open();
        QVERIFY(!w->Chk_DirectSend->isChecked());
        QTest::mouseClick(w->Chk_DirectSend, Qt::LeftButton);
        QCOMPARE(settings::getSetting(QStringLiteral("SC"), QStringLiteral("DSM")), QStringLiteral("1"));
        w->close();
        // Without this wait open() could find the old window, whose check boxes were set before
        // DSG was saved.
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_SMSComposer")));
        settings::saveSetting(QStringLiteral("SC"), QStringLiteral("DSG"), QStringLiteral("1"));
        w = p.open();
        QVERIFY(w->Chk_DirectSend->isChecked());
        QVERIFY(w->Chk_DisplayGrid->isChecked());
        w->close();
    }

    void directSend_data()
    {
        QTest::addColumn<bool>("directOnly");
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<QString>("failure"); // the box shown, if any
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("processed");
        QTest::newRow("recorded") << false << QStringList() << QString() << 1 << 1;
        QTest::newRow("not recorded") << true << QStringList() << QString() << 0 << 0;
        // The box quotes the third scripted answer, so the two plain errors before it did not end
        // the attempt. The message is recorded all the same, unprocessed, and stays in the queue.
        QTest::newRow("failed, recorded pending")
            << false << QStringList{"ERROR", "ERROR", "+CMS ERROR: 21"}
            << "The message was not sent: The modem answered +CMS ERROR: 21." << 1 << 0;
    }
    void directSend()
    {
        QFETCH(bool, directOnly);
        QFETCH(QStringList, outcomes);
        QFETCH(QString, failure);
        QFETCH(int, rows);
        QFETCH(int, processed);
        GatewayProgram p;
        ModemOnPort com3;
        addPort(QStringLiteral("Main"), QStringLiteral("3"), kSim, true);
        // Has to stand between the program, whose constructor deletes DSM, and open(), where the
        // window reads it.
        settings::saveSetting(QStringLiteral("SC"), QStringLiteral("DSM"),
                              directOnly ? QStringLiteral("1") : QStringLiteral("0"));
        frm_SMSComposer *w = p.open();
        QTRY_VERIFY_WITH_TIMEOUT(w->gateway().isSenderStarted(), kGatewayWaitMs);
        com3.modem.scriptSends(outcomes);
        // Number and body are given untidy on purpose: the modem must receive 03001234567 without
        // the dash and the text without its outer blanks.
        setTo(w, QStringLiteral("0300-1234567"));
        setBody(w, QStringLiteral(" Your order is ready "));
        ScriptedAnswerer a;
        if (!failure.isEmpty())
            a.expect(kNoTitle, failure);
        QTest::mouseClick(w->cmd_Send, Qt::LeftButton);
        // Read straight after the click, so sending goes on after the click has returned. The Send
        // button is disabled until the outcome is known, which makes it the signal to wait for.
        QCOMPARE(p.panel(w, 5), QStringLiteral(" please wait while sending sms..........."));
        QTRY_VERIFY_WITH_TIMEOUT(w->cmd_Send->isEnabled(), kGatewayWaitMs);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(SmsRig::count(), rows);
        QCOMPARE(SmsRig::count(QStringLiteral("IsProcessed = 1")), processed);
        if (failure.isEmpty()) {
            QCOMPARE(com3.modem.sent().last().number, QStringLiteral("03001234567"));
            QCOMPARE(com3.modem.sent().last().body, QStringLiteral("Your order is ready"));
        }
        if (directOnly)
            QCOMPARE(p.panel(w, 5), QStringLiteral(" sms has been sent successfully..........."));
        // Recorded: the composer starts again; not recorded: it keeps the text.
        QCOMPARE(w->txt_Body->toPlainText().isEmpty(), !directOnly);
        w->close();
    }

    void directSendRefusesWhatItCannotSend_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("urdu") << "03001234567" << QString::fromUtf8("شکریہ")
                              << QString::fromUtf8("The message holds letters that a text SMS cannot carry: شکریہ\r\n"
                                                   "The message was not sent.");
        // The literal is split because a hex escape takes in as many hex digits as follow, and "b"
        // is one. Code 26 is Ctrl-Z, which ends the text of an AT+CMGS command and so cannot be
        // part of a message.
        QTest::newRow("ctrl-z") << "03001234567"
                                << QString::fromLatin1("a\x1a"
                                                       "b")
                                << "The message holds a control character (code 26).\r\nThe message was not sent.";
        QTest::newRow("letters in the number") << "0300ABCDEFG"
                                               << "hi"
                                               << "The number \"0300ABCDEFG\" holds characters other than \"+\" and "
                                                  "digits.\r\nThe message was not sent.";
    }
    // Unlike a failure reported by the modem, these refusals come during the click itself, so
    // clean() is checked without waiting. No row is recorded either, although DSM is not set.
    void directSendRefusesWhatItCannotSend()
    {
        QFETCH(QString, to);
        QFETCH(QString, body);
        QFETCH(QString, message);
        GatewayProgram p;
        ModemOnPort com3;
        addPort(QStringLiteral("Main"), QStringLiteral("3"), kSim, true);
        frm_SMSComposer *w = p.open();
        QTRY_VERIFY_WITH_TIMEOUT(w->gateway().isSenderStarted(), kGatewayWaitMs);
        setTo(w, to);
        setBody(w, body);
        ScriptedAnswerer a;
        a.expect(kNoTitle, message);
        QTest::mouseClick(w->cmd_Send, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // Longer than the 60 ms sender interval set in open(), so a message passed on by mistake
        // would have time to show up among the commands.
        QTest::qWait(100);
        QVERIFY(com3.modem.commands().filter(QStringLiteral("AT+CMGS")).isEmpty());
        QCOMPARE(SmsRig::count(), 0);
        w->close();
    }

    void lostModem()
    {
        GatewayProgram p;
        ModemOnPort com3;
        addPort(QStringLiteral("Main"), QStringLiteral("3"), kSim, true);
        frm_SMSComposer *w = p.open();
        QTRY_VERIFY_WITH_TIMEOUT(w->gateway().isSenderStarted(), kGatewayWaitMs);
        ScriptedAnswerer a;
        a.expect(kNoTitle, QStringLiteral("1st Port Modem is Powered Off... \r\n OR \r\n1st Port Modem Not Connected "
                                          "Properly..."));
        // The loss is noticed from the event loop and not inside this call, so the box is waited
        // for. By the time it has been answered the port must count as closed.
        com3.modem.pullCable();
        QTRY_VERIFY(a.clean());
        QVERIFY(!w->gateway().isPortOpen());
        w->close();
    }
};

TAVO_TEST_MAIN(TestGatewayWindow)
#include "tst_gatewaywindow.moc"

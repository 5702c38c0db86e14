// The windows that queue messages: the account-wise composer with its bill
// reminder, the mobile-series generator and the custom composer with its
// printed list; and a reminder's way out through the gateway to "Sent".
#include "../shell/program.h"
#include "answerer.h"
#include "books.h"
#include "pdftools.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "shell/frm_reportviewer.h"
#include "shell/mdi.h"
#include "sms/frm_accsms.h"
#include "sms/frm_mobileseries.h"
#include "sms/frm_smscomposer.h"
#include "sms/frm_smscomposer1.h"
#include "sms/smsrules.h"
#include "sms/smswindows.h"
#include "smsrig.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

using namespace sms;
using db::gConnection;
using money::Money;
using testsupport::kGatewayWaitMs;
using testsupport::kSim;
using testsupport::Program;
using testsupport::ScriptedAnswerer;
using testsupport::SmsRig;
using widgets::Answer;

namespace {
// The title expected of a box that shows the application's own title instead of one given by its
// caller. It is set during static initialisation, before the test's main function runs.
const QString kNoTitle = widgets::applicationTitle();

// Reminders are queued now and sent by the gateway as today's: the clock is
// held before the program starts.
struct Composers : testsupport::ProgramClock, Program {
    // The body runs after both bases are built, so the windows are registered and the SIM number
    // is set in a program that is already up. On the way out Program goes first and the held clock
    // last.
    Composers()
    {
        sms::registerSmsWindows();
        core::gSimNo = kSim;
        // These two settings outlive a window: frm_SMSComposer1 writes them on closing and reads
        // them on opening. Left over from an earlier test they would fill the next composer with
        // students and a text that test never entered.
        settings::deleteSetting(QStringLiteral("SC"), QStringLiteral("STUDENTS IDs"));
        settings::deleteSetting(QStringLiteral("SC"), QStringLiteral("LAST SMS"));
    }
    // Opens a registered window by its name and gives it as its own class. The result is null when
    // nothing was opened or the window is of another class. The wait runs the event loop until the
    // window has been activated; its outcome is dropped, so a window that is late is returned all
    // the same.
    template <typename W>
    static W *open(const char *name)
    {
        auto *w = qobject_cast<W *>(shell::openWindow(QLatin1String(name)));
        if (w)
            (void)QTest::qWaitFor([w] { return w->isActivatedOnce(); });
        return w;
    }
};

// Customers under 120000, an item group with rice.
void customerBooks()
{
    // The heading 120000 is added before the three accounts that name it as their parent. Account
    // 130001 hangs under 110000 and has a cell number too, which lets the tests tell a lookup
    // among customers from a lookup among accounts in general.
    testsupport::addAccount(120000, QStringLiteral("Customers"), 100000, QStringLiteral("General"),
                            QStringLiteral("ASSETS"), 2);
    testsupport::addAccount(120001, QStringLiteral("Ahmad Ali"), 120000);
    testsupport::addAccount(120002, QStringLiteral("Bilal Traders"), 120000);
    testsupport::addAccount(120003, QStringLiteral("Old Customer"), 120000);
    testsupport::addAccount(130001, QStringLiteral("Not a customer"), 110000);
    // The blank after the number of 120002 is deliberate: sendToAllCustomers() expects the number
    // to be accepted and stored with it.
    const struct {
        int no;
        const char *cell;
    } cells[] = {{120001, "03001234567"}, {120002, "03007654321 "}, {120003, "03009999999"}, {130001, "03111111111"}};
    for (const auto &c : cells)
        gConnection.execute(QStringLiteral("UPDATE Accounts SET CellNo = :c WHERE AccountNo = :a"),
                            {{"c", QLatin1String(c.cell)}, {"a", c.no}});
    // The discontinued customer keeps its cell number. It is missing from the composer's account
    // list but still gets a message sent to all customers, and the tests check both.
    gConnection.execute(QStringLiteral("UPDATE Accounts SET Discontinue = 1 WHERE AccountNo = 120003"));
    testsupport::setOpening(120001, Money(2500));
    const qint64 grains = testsupport::addGroup(1, QStringLiteral("Grains"), 1);
    testsupport::addItem(101, QStringLiteral("Rice"), grains);
    testsupport::addItem(102, QStringLiteral("Wheat"), grains);
    // The composer takes its customers from below this account, and the header and footer become
    // the first and last line of a reminder. They are globals of the running program, so a
    // Composers must exist before this function is called.
    core::gCustomerParentAccount = 120000;
    core::gSMSHeader = QStringLiteral("Saleem Traders");
    core::gSMSFooter = QStringLiteral("Thank you");
}

// Sends key events instead of setting the text, so the window reacts as it does to a user. A line
// edit's old content is selected first and so replaced; in other widgets the keys go in at the
// cursor. An empty text sends no key, and the old content stays.
void type(QWidget *w, const QString &text)
{
    w->setFocus();
    if (auto *l = qobject_cast<QLineEdit *>(w))
        l->selectAll();
    QTest::keyClicks(w, text);
}

// Fills a bill for Ahmad Ali and rice through the keyboard.
void fillBill(frm_AccSMS *w, const QString &amount = QStringLiteral("4500"))
{
    // The account number also fills the customer's name, cell number and balance. A test that
    // wants another cell number must therefore set it after this call, as billChecks() does. With
    // an empty amount that field is left as the window opened it.
    type(w->txt_AccountNo, QStringLiteral("120001"));
    type(w->txt_ItemCode, QStringLiteral("101"));
    type(w->txt_Amount, amount);
}

// Gives the first field of each row as text, in the order of the query. Without an ORDER BY that
// order is not fixed, so the tests leave it out only where one row is expected. A NULL comes out
// as an empty string.
QStringList column(const char *sql)
{
    QStringList out;
    for (db::Recordset rs = gConnection.query(QLatin1String(sql)); !rs.eof(); rs.moveNext())
        out << rs.value(0).toString();
    return out;
}

// The fresh database has no such table, and studentsWithoutTheirTable() depends on that. A test
// with students creates it before it opens the composer.
void studentsTable()
{
    gConnection.execute(QStringLiteral("CREATE TABLE StudentsInfo (StudentID INTEGER, RollNo INTEGER, "
                                       "StudentName VARCHAR(50), FatherName VARCHAR(50), CellNo VARCHAR(20), "
                                       "SessionID INTEGER, CollegeID INTEGER, CourseID INTEGER, SectionID INTEGER)"));
}

// A null name is bound as an empty QVariant and stored as NULL, which is not the same as an empty
// name. College, course and section are not given and stay NULL as well.
void addStudent(int id, int roll, const char *name, const char *father, const char *cell, int session)
{
    gConnection.execute(QStringLiteral("INSERT INTO StudentsInfo (StudentID, RollNo, StudentName, FatherName, CellNo, "
                                       "SessionID) VALUES (:i, :r, :n, :f, :c, :s)"),
                        {{"i", id},
                         {"r", roll},
                         {"n", name ? QVariant(QLatin1String(name)) : QVariant()},
                         {"f", QLatin1String(father)},
                         {"c", QLatin1String(cell)},
                         {"s", session}});
}

// The group is stored as an index into phoneBookGroups(): the contacts of group 4 are the ones
// phoneBookLoads() finds under "Business". The database numbers the contacts in the order they are
// added.
void addContact(const char *name, const char *cell, int group)
{
    testsupport::addContact(QLatin1String(name), QLatin1String(cell), group);
}

// Row 0 of the grid holds the headings, so the data starts at row 1 and Rows() is one more than
// the number of entries. A grid without entries has Rows() == 1 and gives an empty list.
QStringList gridColumn(widgets::TextGrid *g, int col)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, col);
    return out;
}
} // namespace

class TestComposers : public QObject {
    Q_OBJECT
private slots:
    // ---- the account-wise composer

    void accountComposerNeedsBooks_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        QTest::newRow("sessions") << "SessionInfo"
                                  << "No Accounting Session is Strarted. Please First Strart A New Session.";
        QTest::newRow("accounts") << "Accounts"
                                  << "No Account is Defined. Please First Make At lease one Account.";
        QTest::newRow("items") << "Items"
                               << "No Item is Defined. Please First Make At least One Item.";
    }
    void accountComposerNeedsBooks()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        Composers p;
        // customerBooks() adds the two items, so the case without items has to do without it. The
        // other two cases fill the books first and then empty their own table.
        if (emptied != QLatin1String("Items"))
            customerBooks();
        if (emptied == QLatin1String("SessionInfo"))
            gConnection.execute(QStringLiteral("DELETE FROM SessionInfo"));
        if (emptied == QLatin1String("Accounts")) {
            // The balances are emptied first, so that none of them refers to an account at the
            // moment the accounts are deleted.
            gConnection.execute(QStringLiteral("DELETE FROM SessionBalances"));
            gConnection.execute(QStringLiteral("DELETE FROM Accounts"));
        }
        ScriptedAnswerer a;
        // An expected box is announced before the action that raises it, because the box may come
        // up inside that call. The checks below are retried, since the box and the closing of the
        // window may also come in a later turn of the event loop.
        a.expect(kNoTitle, message);
        shell::DispatchMenuKey(QStringLiteral("mnuCustomSMSComp"));
        QTRY_VERIFY(a.clean());
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_AccSMS")));
    }

    void billReminder()
    {
        Composers p;
        customerBooks();
        shell::DispatchMenuKey(QStringLiteral("mnuCustomSMSComp"));
        auto *w = qobject_cast<frm_AccSMS *>(shell::openedWindow(QStringLiteral("frm_AccSMS")));
        QVERIFY(w);
        // The menu key only opens the window. The lists and default values are checked after its
        // first activation, as with open().
        QTRY_VERIFY(w->isActivatedOnce());
        QCOMPARE(w->windowTitle(), QStringLiteral(" Account Wise SMS Composer"));
        QCOMPARE(w->dbc_Account->rowCount(), 2); // customers, not discontinued
        QCOMPARE(w->dtp_DueDate->value(), core::gWorkDate.addDays(7));
        QCOMPARE(w->stb_Message->panelText(4), QStringLiteral("Account Wise Custom SMS Composer"));
        fillBill(w);
        QCOMPARE(w->dbc_Account->currentText(), QStringLiteral("Ahmad Ali"));
        QCOMPARE(w->txt_CellNo->text(), QStringLiteral("03001234567"));
        QCOMPARE(w->lbl_Balance->text(), QStringLiteral("2500"));
        QCOMPARE(w->dbc_Item->currentText(), QStringLiteral("Rice"));
        // The text as it must be queued: the header, the customer, the item, the amount, the due
        // date and the footer, separated by CR LF. The C locale keeps the date's digits
        // independent of the machine's settings.
        const QString expected = QStringLiteral(
                                     "Saleem Traders\r\nMr. Ahmad Ali\r\nBill: Rice\r\nAmount: 4500\r\nDue DT: ")
                                 + QLocale::c().toString(core::gWorkDate.addDays(7), QStringLiteral("dd-MM-yy"))
                                 + QStringLiteral("\r\nThank you");
        QCOMPARE(w->bodyText(), expected);
        // Both characters of a line end are counted. The fixed lines and the eight characters of
        // the date make 74 characters, and the five line ends add ten, which gives 84; with a bare
        // LF for each it would be 79.
        QCOMPARE(w->stb_Message->panelText(1), QStringLiteral(" Character: %1").arg(expected.size()));
        // Changing the fine rebuilds the text over the user's edits.
        w->txt_Body->setPlainText(QStringLiteral("edited"));
        type(w->txt_Fine, QStringLiteral("50"));
        // The fine is no part of the message, so the rebuilt text equals the one from before the
        // edit. It is stored with the bill only, as the check on BillsLog shows.
        QCOMPARE(w->bodyText(), expected);

        ScriptedAnswerer a;
        a.expect(kNoTitle, QStringLiteral("Do You Want To Save This Party Bills Detail..."), Answer::Yes);
        QTest::mouseClick(w->Cmd_Save, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // One save writes two rows: the bill into BillsLog and the reminder into ComRecords, from
        // the program's SIM number to the customer's cell.
        QCOMPARE(column("SELECT AccountNo FROM BillsLog"), QStringList{"120001"});
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT Fine FROM BillsLog")).toDouble(), 50.0);
        db::Recordset rs = gConnection.query(QStringLiteral("SELECT FromNo, ToNo, Body, IsSMS FROM ComRecords"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("FromNo")), kSim);
        QCOMPARE(rs.text(QStringLiteral("ToNo")), QStringLiteral("03001234567"));
        QCOMPARE(rs.text(QStringLiteral("Body")), expected);
        // The account, amount and fine are emptied; the rest stays.
        QVERIFY(w->txt_AccountNo->text().isEmpty());
        // The choice in the list has to go together with the typed number, or a second save could
        // still find an account to bill. The text is not rebuilt by the emptying: it still names
        // Ahmad Ali and the amount, although those fields are now blank.
        QVERIFY(!w->dbc_Account->hasChoice());
        QVERIFY(w->txt_Amount->text().isEmpty());
        QVERIFY(w->txt_Fine->text().isEmpty());
        QCOMPARE(w->txt_CellNo->text(), QStringLiteral("03001234567"));
        QCOMPARE(w->dbc_Item->currentText(), QStringLiteral("Rice"));
        QCOMPARE(w->bodyText(), expected);
        // A second click right after a save stops at the missing account, so the same bill is not
        // entered twice.
        a.expect(kNoTitle, QStringLiteral(" Party Name is Missing"));
        QTest::mouseClick(w->Cmd_Save, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        w->close();
    }

    // An empty title stands for the application's title, and an empty message for a bill that
    // passes every check. Each refused case has one wrong entry, so the box that comes up can be
    // put down to that entry.
    void billChecks_data()
    {
        QTest::addColumn<int>("dayShift"); // bill date from today
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::newRow("today") << 0 << "4500"
                               << "03001234567"
                               << ""
                               << "";
        QTest::newRow("tomorrow") << 1 << "4500"
                                  << "03001234567"
                                  << "Date Missing"
                                  << "Entry Date Can't Greater then Current Date...";
        // The -10000 is a marker and not a number of days: billChecks() turns it into the day
        // before the session starts, the nearest date that must be refused.
        QTest::newRow("before the session") << -10000 << "4500"
                                            << "03001234567"
                                            << "Date Missing"
                                            << "Entry Date Can't Less Than Current Session Start Date...";
        QTest::newRow("no amount") << 0 << ""
                                   << "03001234567"
                                   << ""
                                   << "Bill Amount is Missing";
        // This amount is not an empty text, but its value is zero, and it is refused with the same
        // message as a missing one.
        QTest::newRow("amount 0.0") << 0 << "0.0"
                                    << "03001234567"
                                    << ""
                                    << "Bill Amount is Missing";
        // The length is checked with the blank included: ten digits and a blank make 11 characters
        // and pass, while the ten digits alone in the next case do not. The number is then queued
        // trimmed, so ToNo holds ten characters.
        QTest::newRow("ten digits and a blank") << 0 << "12"
                                                << "0300123456 "
                                                << ""
                                                << "";
        QTest::newRow("ten digits") << 0 << "12"
                                    << "0300123456"
                                    << "Missing Informtion"
                                    << "Cell No is Invalid Or Wrong...";
    }
    void billChecks()
    {
        QFETCH(int, dayShift);
        QFETCH(QString, amount);
        QFETCH(QString, cell);
        QFETCH(QString, title);
        QFETCH(QString, message);
        Composers p;
        customerBooks();
        auto *w = p.open<frm_AccSMS>("frm_AccSMS");
        fillBill(w, amount);
        // Set after fillBill(), because entering the account number puts that customer's own cell
        // number here.
        w->txt_CellNo->setText(cell);
        w->dtp_Date->setValue(dayShift == -10000 ? core::gSessionStartDate.addDays(-1)
                                                 : core::gWorkDate.addDays(dayShift));
        ScriptedAnswerer a;
        if (message.isEmpty())
            a.expect(kNoTitle, QStringLiteral("Do You Want To Save This Party Bills Detail..."), Answer::Yes);
        else
            a.expect(title.isEmpty() ? kNoTitle : title, message);
        QTest::mouseClick(w->Cmd_Save, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // The message queue shows whether the save went through: one row for an accepted bill and
        // none after a refusal, whichever check stopped it.
        QCOMPARE(SmsRig::count(), message.isEmpty() ? 1 : 0);
        if (message.isEmpty())
            QCOMPARE(column("SELECT ToNo FROM ComRecords"), QStringList{cell.trimmed()});
        w->close();
    }

    // Nothing unqueued is reported saved: the bill goes with its reminder.
    void aReminderThatCannotBeQueuedSavesNoBill()
    {
        Composers p;
        customerBooks();
        auto *w = p.open<frm_AccSMS>("frm_AccSMS");
        fillBill(w);
        // One character more than the 20 a sender's number may have. The number is set after
        // Composers has put kSim in its place, and the failure comes only after the user has
        // confirmed the save, when the reminder is being queued.
        core::gSimNo = QString(21, u'9');
        ScriptedAnswerer a;
        a.expect(kNoTitle, QStringLiteral("Do You Want To Save This Party Bills Detail..."), Answer::Yes);
        a.expect(QStringLiteral("Error occured"),
                 QStringLiteral("The reminder could not be queued: The sender's number "
                                "is longer than 20 characters.\r\nThe bill was not saved."));
        QTest::mouseClick(w->Cmd_Save, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // Neither half may stay behind: a bill without its reminder would look like a customer who
        // had been told.
        QCOMPARE(column("SELECT COUNT(*) FROM BillsLog"), QStringList{"0"});
        QCOMPARE(SmsRig::count(), 0);
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("120001")); // the entries as typed
        w->close();
    }

    void numberOfAnotherAccount()
    {
        Composers p;
        customerBooks();
        auto *w = p.open<frm_AccSMS>("frm_AccSMS");
        // The cell number is found for any account, but the name comes from the list of customers,
        // and 130001 is not in it. The greeting is therefore left with an empty name after "Mr. ".
        type(w->txt_AccountNo, QStringLiteral("130001"));
        QCOMPARE(w->txt_CellNo->text(), QStringLiteral("03111111111"));
        QVERIFY(!w->dbc_Account->hasChoice());
        QVERIFY(w->bodyText().contains(QLatin1String("\r\nMr. \r\n")));
        w->close();
    }

    void sendToTheCellAbove()
    {
        Composers p;
        customerBooks();
        auto *w = p.open<frm_AccSMS>("frm_AccSMS");
        // The leading blanks show that the text is queued as typed; the check on ComRecords
        // expects both of them.
        w->txt_Body->setPlainText(QStringLiteral("  Shop closed on Friday"));
        ScriptedAnswerer a;
        a.expect(QStringLiteral("Missing Informtion"), QStringLiteral("Cell No is Invalid Or Wrong..."));
        QTest::mouseClick(w->Cmd_SendAc, Qt::LeftButton);
        w->txt_CellNo->setText(QStringLiteral("03001234567"));
        // Two boxes follow one click, in this order: the question, and after a Yes the notice that
        // the message was saved. The refusal expected further up belongs to the first click, when
        // the cell number was still empty.
        a.expect(kNoTitle, QStringLiteral("Are you sure want to send this sms to Selected Cell No"), Answer::Yes);
        a.expect(kNoTitle, QStringLiteral("Your SMS data has been saved in outbox..."));
        QTest::mouseClick(w->Cmd_SendAc, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(column("SELECT Body FROM ComRecords"), QStringList{"  Shop closed on Friday"});
        w->close();
    }

    void sendToAllCustomers()
    {
        Composers p;
        customerBooks();
        auto *w = p.open<frm_AccSMS>("frm_AccSMS");
        ScriptedAnswerer a;
        // A text of blanks only counts as missing, and the refusal comes before the question
        // whether to send.
        w->txt_Body->setPlainText(QStringLiteral("   "));
        a.expect(QStringLiteral("Missing Informtion"), QStringLiteral("SMS Text is Missing..."));
        QTest::mouseClick(w->Cmd_SendAll, Qt::LeftButton);
        w->txt_Body->setPlainText(QStringLiteral("Eid Mubarak"));
        a.expect(kNoTitle, QStringLiteral("Are you sure want to send this sms to all Customers"), Answer::Yes);
        a.expect(kNoTitle, QStringLiteral("Your SMS data has been saved in outbox..."));
        QTest::mouseClick(w->Cmd_SendAll, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // Discontinued ones too; a trailing blank does not count; not the other account.
        QStringList to = column("SELECT ToNo FROM ComRecords ORDER BY ToNo");
        // Three of the four accounts get the message; 130001 is no customer. Here the blank after
        // the second number is stored with it, while a bill's reminder goes to the trimmed number.
        QCOMPARE(to, (QStringList{"03001234567", "03007654321 ", "03009999999"}));
        // The window must take input again once the whole list has been queued.
        QVERIFY(w->isEnabled());
        w->close();
    }

    // ---- the way out: a reminder leaves through the modem and shows in "Sent"

    void aReminderLeavesThroughTheModem()
    {
        Composers p;
        // The modem's settings must be in place before the gateway window opens and looks for its
        // port. Declared after the program, this object is also destroyed before it and removes
        // its settings again.
        testsupport::ModemOnPort com3;
        customerBooks();
        // The row ties three things together: port 3 is the COM3 the modem was mapped to, the SIM
        // number is the sender of the queued reminder, and the automatic start lets the gateway
        // begin without a click.
        gConnection.execute(QStringLiteral("INSERT INTO Ports (PortName, ComNo, SimNo, BuadRate, AutoStartonStartup) "
                                           "VALUES ('Main', '3', :s, 9600, 1)"),
                            {{"s", kSim}});
        auto *bill = p.open<frm_AccSMS>("frm_AccSMS");
        fillBill(bill);
        ScriptedAnswerer a;
        a.expect(kNoTitle, QStringLiteral("Do You Want To Save This Party Bills Detail..."), Answer::Yes);
        QTest::mouseClick(bill->Cmd_Save, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // Kept as a copy while the window is open, to be compared with what the modem receives
        // after it has closed.
        const QString reminder = bill->bodyText();
        bill->close();

        auto *gw = p.open<frm_SMSComposer>("frm_SMSComposer");
        // Short delays for setup and sending keep the test from sitting through the gateway's
        // usual ones. The limits below are generous only for a loaded machine; both waits end as
        // soon as their condition holds.
        sms::GatewayTiming t;
        t.firstSetupMs = t.setupStepMs = 10;
        t.firstSenderMs = t.senderMs = 60;
        gw->gateway().setTiming(t);
        QTRY_COMPARE_WITH_TIMEOUT(com3.modem.sent().size(), 1, kGatewayWaitMs);
        QCOMPARE(com3.modem.sent().first().number, QStringLiteral("03001234567"));
        QCOMPARE(com3.modem.sent().first().body, reminder);
        // Waited for separately, because the modem has the message before the program has read the
        // answer and marked the row. The count in the "Sent" node is read only after that.
        QTRY_COMPARE_WITH_TIMEOUT(SmsRig::count(QStringLiteral("IsProcessed = 1")), 1, kGatewayWaitMs);
        gw->selectNode(gw->node(QStringLiteral("13:") + kSim));
        QCOMPARE(gw->node(QStringLiteral("13:") + kSim)->text(0), QStringLiteral("Sent (1)"));
        gw->close();
    }

    // ---- the mobile-series generator

    void mobileSeries_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("numbers");
        // Each series code gets a leading zero and is counted up from itself, so 4500 with a range
        // of 3 gives 04500, 04501 and 04502. A fraction is cut off and not rounded: 2.5 gives two
        // numbers for each code.
        QTest::newRow("three each") << "3" << QStringList{"04500", "04501", "04502", "09000", "09001", "09002"};
        QTest::newRow("a fraction") << "2.5" << QStringList{"04500", "04501", "09000", "09001"};
    }
    void mobileSeries()
    {
        QFETCH(QString, range);
        QFETCH(QStringList, numbers);
        Composers p;
        // The codes go in with the larger one first, while the messages are expected from the
        // smaller one on, so the order must come from the codes and not from the rows. The
        // apostrophe in the city's name shows that a quote does not break the queries.
        for (int code : {9000, 4500})
            gConnection.execute(QStringLiteral("INSERT INTO MobileSeries (City, Network, SeriesCode) VALUES "
                                               "('D''Khan', 'Jazz', :c)"),
                                {{"c", code}});
        // A series of another city and network, which must add no number to the export. It also
        // makes three rows for two cities, and the list of cities has to show each once.
        gConnection.execute(
            QStringLiteral("INSERT INTO MobileSeries (City, Network, SeriesCode) VALUES ('Multan', 'Zong', 3100)"));
        auto *w = p.open<frm_MobileSeries>("frm_MobileSeries");
        QCOMPARE(w->stb_Message->panelText(1), QStringLiteral("Mobile Series Data Loading..."));
        QCOMPARE(w->dbc_City->rowCount(), 2);
        w->dbc_City->setBoundValue(QStringLiteral("D'Khan"));
        w->dbc_Network->setBoundValue(QStringLiteral("Jazz"));
        QCOMPARE(w->txt_FileName->text(), QStringLiteral("Jazz D'Khan"));
        w->txt_Range->setText(range);
        // The editor holds a bare LF between the lines; the message is stored with CR LF, as the
        // check on the bodies expects.
        w->txt_Body->setPlainText(QStringLiteral("New stock\narrived"));
        ScriptedAnswerer a;
        a.expect(kNoTitle,
                 QStringLiteral("Your data sms has been inserted in database\r\nNow Use Modem to Sent SMS..."));
        QTest::mouseClick(w->Cmd_Export, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // SrNo grows with each row queued, so this order is the order of queueing. Sorting by the
        // number itself would hide a wrong order.
        QCOMPARE(column("SELECT ToNo FROM ComRecords ORDER BY SrNo"), numbers);
        QCOMPARE(column("SELECT DISTINCT Body FROM ComRecords"), QStringList{"New stock\r\narrived"});
        QCOMPARE(column("SELECT DISTINCT FromNo FROM ComRecords"), QStringList{kSim});
        QVERIFY(w->isEnabled());
        w->close();
    }

    // Each case spoils one entry and leaves the others good, so only its own message can come up.
    void mobileSeriesChecks_data()
    {
        QTest::addColumn<bool>("city");
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("no city") << false << true << "3"
                                 << "x"
                                 << "Please Select A Valid City To View its Series...";
        QTest::newRow("no network") << true << false << "3"
                                    << "x"
                                    << "Please Select A Valid Network To View its Series...";
        QTest::newRow("range 0") << true << true << "0"
                                 << "x"
                                 << "Series Range is missing....";
        QTest::newRow("empty range") << true << true << ""
                                     << "x"
                                     << "Series Range is missing....";
        // A lone decimal point is not an empty text, but it has no value and is treated like a
        // range of 0.
        QTest::newRow("a point") << true << true << "."
                                 << "x"
                                 << "Series Range is missing....";
        QTest::newRow("no body") << true << true << "3"
                                 << "  "
                                 << " Please Enter The SMS Body ";
    }
    void mobileSeriesChecks()
    {
        QFETCH(bool, city);
        QFETCH(bool, network);
        QFETCH(QString, range);
        QFETCH(QString, body);
        QFETCH(QString, message);
        Composers p;
        gConnection.execute(
            QStringLiteral("INSERT INTO MobileSeries (City, Network, SeriesCode) VALUES ('Multan', 'Zong', 3100)"));
        auto *w = p.open<frm_MobileSeries>("frm_MobileSeries");
        // Without this call the list stays without a choice, which is the state the two cases of a
        // missing city and a missing network need.
        if (city)
            w->dbc_City->setBoundValue(QStringLiteral("Multan"));
        if (network)
            w->dbc_Network->setBoundValue(QStringLiteral("Zong"));
        w->txt_Range->setText(range);
        w->txt_Body->setPlainText(body);
        ScriptedAnswerer a;
        a.expect(kNoTitle, message);
        QTest::mouseClick(w->Cmd_Export, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(SmsRig::count(), 0);
        w->close();
    }

    void mobileSeriesList()
    {
        Composers p;
        // The codes go in falling, from 3100024 down to 3100000. Finding 3100000 in the first row
        // therefore shows that the list is sorted.
        for (int i = 0; i < 25; ++i)
            gConnection.execute(QStringLiteral("INSERT INTO MobileSeries (City, Network, SeriesCode) VALUES "
                                               "('Multan', 'Zong', :c)"),
                                {{"c", 3100000 + (24 - i)}});
        gConnection.execute(
            QStringLiteral("INSERT INTO MobileSeries (City, Network, SeriesCode) VALUES ('Lahore', 'Jazz', 3000)"));
        auto *w = p.open<frm_MobileSeries>("frm_MobileSeries");
        QVERIFY(!w->Grid->isVisible());
        w->dbc_City->setBoundValue(QStringLiteral("Multan"));
        w->dbc_Network->setBoundValue(QStringLiteral("Zong"));
        QTest::mouseClick(w->cmd_ShowReport, Qt::LeftButton);
        QVERIFY(w->Grid->isVisible());
        // One heading and 25 series. With row 6 at the top there are 20 rows from there to the
        // last, row 25, so the grid has been scrolled away from its start.
        QCOMPARE(w->Grid->Rows(), 26);
        QCOMPARE(w->Grid->TextMatrix(1, 3), QStringLiteral("3100000"));
        QCOMPARE(w->Grid->TopRow(), 6);
        QCOMPARE(w->stb_Message->panelText(1), QStringLiteral("Total Records Found....25"));
        // A pair without series queues nothing and says so all the same.
        w->dbc_City->setBoundValue(QStringLiteral("Lahore"));
        // The network is still Zong, and Lahore has a series for Jazz only. The range is left as
        // the window opens it, and that value has to pass the range check for the export to get as
        // far as its closing message.
        w->txt_Body->setPlainText(QStringLiteral("x"));
        ScriptedAnswerer a;
        a.expect(kNoTitle,
                 QStringLiteral("Your data sms has been inserted in database\r\nNow Use Modem to Sent SMS..."));
        QTest::mouseClick(w->Cmd_Export, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(SmsRig::count(), 0);
        w->close();
    }

    // ---- the custom composer

    void phoneBookLoads()
    {
        // The names are mixed in case and added out of order. The list must put "asim" before
        // "Bashir", which a plain comparison of character codes would not do, as capitals come
        // first there.
        Composers p;
        addContact("Zahid", "03001111111", 4);
        addContact("asim", "03002222222", 0);
        addContact("Bashir", "03003333333", 4);
        auto *w = p.open<frm_SMSComposer1>("frm_SMSComposer1");
        QCOMPARE(w->windowTitle(), QStringLiteral(" Custom SMS Composer"));
        QCOMPARE(w->Cbo_Group->count(), 15);
        // No group is chosen at the start, and loading without one lists the contacts of all
        // groups.
        QCOMPARE(w->Cbo_Group->currentIndex(), -1);
        QTest::mouseClick(w->cmd_LoadGroup, Qt::LeftButton);
        QCOMPARE(gridColumn(w->Grid, 3), (QStringList{"asim", "Bashir", "Zahid"}));
        QCOMPARE(gridColumn(w->Grid, 0), (QStringList{"1", "2", "3"}));
        w->Cbo_Group->setCurrentIndex(phoneBookGroups().indexOf(QStringLiteral("Business")));
        QTest::mouseClick(w->cmd_LoadGroup, Qt::LeftButton);
        QCOMPARE(gridColumn(w->Grid, 3), (QStringList{"Bashir", "Zahid"}));
        QCOMPARE(gridColumn(w->Grid, 4), (QStringList{"03003333333", "03001111111"}));

        // Removing the second of three keeps the others' numbers.
        w->Cbo_Group->setCurrentIndex(-1);
        // Loads all three contacts again, so that row 2 is Bashir. After his removal the first
        // column reads 1 and 3: it keeps the numbers given at loading and is not counted anew.
        QTest::mouseClick(w->cmd_LoadGroup, Qt::LeftButton);
        ScriptedAnswerer a;
        a.expect(kNoTitle, QStringLiteral("Are you sure Want to remove selected line Entry..."), Answer::Yes);
        w->removeRow(2);
        QCOMPARE(gridColumn(w->Grid, 0), (QStringList{"1", "3"}));
        // "Clear Grid" on every click.
        QTest::mouseClick(w->Chk_ClearGrid, Qt::LeftButton);
        QCOMPARE(w->Grid->Rows(), 1);
        QTest::mouseClick(w->cmd_LoadGroup, Qt::LeftButton);
        // This second click takes the tick off again, and the freshly loaded list is cleared all
        // the same.
        QTest::mouseClick(w->Chk_ClearGrid, Qt::LeftButton);
        QCOMPARE(w->Grid->Rows(), 1);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        w->close();
    }

    // The list's rows are counted past what a 16-bit counter holds.
    void moreContactsThanASmallCounterHolds()
    {
        Composers p;
        constexpr int kContacts = 33000;
        // One statement makes all the contacts: the recursion starts at 1 and adds one while i is
        // below the limit, so the last row is 33000 itself. Single inserts would take far longer.
        // A signed 16-bit counter ends at 32767.
        gConnection.execute(QStringLiteral("INSERT INTO PhoneBook (Name, CellNo, GroupID) WITH RECURSIVE n(i) AS "
                                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :last) "
                                           "SELECT 'C' || i, '0300' || i, 2 FROM n"),
                            {{"last", kContacts}});
        auto *w = p.open<frm_SMSComposer1>("frm_SMSComposer1");
        w->Cbo_Group->setCurrentIndex(2);
        QTest::mouseClick(w->cmd_LoadGroup, Qt::LeftButton);
        // The heading makes it 33001 rows. The number in the last row is checked too, since it
        // would be wrong if the counting had wrapped around on the way.
        QCOMPARE(w->Grid->Rows(), kContacts + 1);
        QCOMPARE(w->Grid->TextMatrix(kContacts, 0), QString::number(kContacts));
        w->close();
    }

    void customQueueing()
    {
        Composers p;
        addContact("Zahid", "03001111111", 4);
        addContact("Asim", "03002222222", 0);
        addContact("Bashir", "03003333333", 4);
        auto *w = p.open<frm_SMSComposer1>("frm_SMSComposer1");
        ScriptedAnswerer a;
        // Longer than the 160 characters of a single SMS. The text must reach the queue whole, as
        // the length of 400 shows further down; cutting it up is no task of this window.
        w->txt_Body->setPlainText(QString(400, u'm'));
        a.expect(kNoTitle, QStringLiteral("Sorry, Empty Grid data Not Allowed to save...."));
        QTest::mouseClick(w->Cmd_InsertSMS, Qt::LeftButton);
        QTest::mouseClick(w->cmd_LoadGroup, Qt::LeftButton);
        a.expect(kNoTitle, QStringLiteral("Are you sure want to send this sms to selected students"), Answer::Yes);
        a.expect(kNoTitle, QStringLiteral("Your SMS data has been saved in databae..."));
        QTest::mouseClick(w->Cmd_InsertSMS, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // The messages are queued in the order of the grid, by name: Asim, Bashir, Zahid.
        QCOMPARE(column("SELECT ToNo FROM ComRecords ORDER BY SrNo"),
                 (QStringList{"03002222222", "03003333333", "03001111111"}));
        QCOMPARE(column("SELECT DISTINCT LENGTH(Body) FROM ComRecords"), QStringList{"400"});
        QCOMPARE(column("SELECT DISTINCT FromNo FROM ComRecords"), QStringList{kSim});
        // Without an open session nothing goes.
        gConnection.execute(QStringLiteral("UPDATE SessionInfo SET Discontinue = 1"));
        w->close();
        // Closing takes effect in a later turn of the event loop. The wait makes sure that the old
        // window is gone, with its settings written, before they are read and the same name is
        // opened again.
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_SMSComposer1")));
        // The contacts' keys were kept as the list, and are looked for
        // among students, whose table this database lacks.
        QCOMPARE(settings::getSetting(QStringLiteral("SC"), QStringLiteral("STUDENTS IDs")), QStringLiteral("2,3,1"));
        // Announced before the window is opened, because the failed search for students raises its
        // box during the opening. Its text comes from the database server, so only the title is
        // compared.
        a.expectAny();
        w = p.open<frm_SMSComposer1>("frm_SMSComposer1");
        QCOMPARE(a.shown().last().title, QStringLiteral("Error occured"));
        // The grid must have entries again, or the refusal would be the one for an empty grid and
        // not the one for the missing session.
        QTest::mouseClick(w->cmd_LoadGroup, Qt::LeftButton);
        a.expect(kNoTitle, QStringLiteral(" Please Select Session Title "));
        QTest::mouseClick(w->Cmd_InsertSMS, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // The three messages are those of the first, accepted click.
        QCOMPARE(SmsRig::count(), 3);
        w->close();
    }

    void studentsWithoutTheirTable()
    {
        Composers p;
        auto *w = p.open<frm_SMSComposer1>("frm_SMSComposer1");
        ScriptedAnswerer a;
        a.expectAny(); // the server's own words under "Error occured"
        QTest::mouseClick(w->Cmd_Load, Qt::LeftButton);
        QCOMPARE(a.shown().size(), 1);
        QCOMPARE(a.shown().first().title, QStringLiteral("Error occured"));
        QVERIFY(w->isVisible());
        // The failed load has left the grid empty, and printing then answers with a box instead of
        // a report. The window has to survive the error for this to be reached.
        a.expect(QStringLiteral("Preview Report"), QStringLiteral("No Data Found To Preview Report...."));
        QTest::mouseClick(w->Cmd_Print, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        w->close();
    }

    void studentsAreRememberedAndPrinted()
    {
        Composers p;
        studentsTable();
        const int session = testsupport::currentSession();
        // The roll numbers run against the keys: in the order of the rolls 1, 2 and 3 the students
        // are 8, 9 and 7. Student 10 belongs to another session and must not be listed.
        addStudent(7, 3, "Usman", "Tariq", "03001111111", session);
        addStudent(8, 1, "Hina", "Javed", "03002222222", session);
        addStudent(9, 2, nullptr, "Nobody", "03003333333", session);
        addStudent(10, 4, "Other", "Year", "03004444444", session + 100);
        settings::deleteSetting(QStringLiteral("SC"), QStringLiteral("STUDENTS IDs"));
        settings::deleteSetting(QStringLiteral("SC"), QStringLiteral("LAST SMS"));
        auto *w = p.open<frm_SMSComposer1>("frm_SMSComposer1");
        QVERIFY(w->dbc_Session->hasChoice());
        QTest::mouseClick(w->Cmd_Load, Qt::LeftButton);
        QCOMPARE(gridColumn(w->Grid, 1), (QStringList{"8", "9", "7"}));
        // A missing name empties the whole label, the father's name included; the student still
        // keeps a row and a place in the list of keys.
        QCOMPARE(gridColumn(w->Grid, 3), (QStringList{"Hina - Javed", "", "Usman - Tariq"}));
        QCOMPARE(w->studentIdList(), QStringLiteral("8,9,7"));
        w->txt_Body->setPlainText(QStringLiteral("Parents meeting on Monday"));

        // The list prints.
        QTest::mouseClick(w->Cmd_Print, Qt::LeftButton);
        frm_ReportViewer *viewer = nullptr;
        // The viewer may appear some time after the click, so each try searches for it anew and
        // keeps what it finds. The inner brackets hold the assignment together as a single
        // condition.
        QTRY_VERIFY((viewer = shell::mdiArea()->findChild<frm_ReportViewer *>()));
        QCOMPARE(viewer->Temp->title(), QStringLiteral("Students Meeting Send SMS Report"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        // The report is judged by the text of an exported PDF and not by the widget, so what is
        // checked is what reaches the page. The file goes away with the temporary directory.
        QVERIFY(viewer->Temp->exportPdf(pdf));
        const QString text = testsupport::pdfText(pdf);
        QVERIFY2(text.contains(QLatin1String("Students Meeting Send SMS Report")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("Hina - Javed")));
        QVERIFY(text.contains(QLatin1String("03001111111")));
        QVERIFY(text.contains(QLatin1String("Session: ")));
        viewer->close();

        // Closing keeps the list and the message; the next opening lists them again.
        w->close();
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_SMSComposer1")));
        QCOMPARE(settings::getSetting(QStringLiteral("SC"), QStringLiteral("STUDENTS IDs")), QStringLiteral("8,9,7"));
        // The saved list is altered between the two openings: the entry that is no number must be
        // passed over without an error, and student 9 is left out. The rows still come by roll
        // number, 8 before 7, and not in the order of the list.
        settings::saveSetting(QStringLiteral("SC"), QStringLiteral("STUDENTS IDs"), QStringLiteral("7,x,8"));
        w = p.open<frm_SMSComposer1>("frm_SMSComposer1");
        QCOMPARE(gridColumn(w->Grid, 1), (QStringList{"8", "7"}));
        QCOMPARE(w->txt_Body->toPlainText(), QStringLiteral("Parents meeting on Monday"));
        QCOMPARE(w->stb_Message->panelText(2), QStringLiteral(" Character: 0"));
        w->close();
    }

    void moreRowsThanA16BitCount()
    {
        Composers p;
        studentsTable();
        // The students are made by one recursive statement, as the contacts were, all in the
        // current session because the load lists only that one.
        gConnection.execute(
            QStringLiteral("INSERT INTO StudentsInfo (StudentID, RollNo, StudentName, FatherName, CellNo, SessionID) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000) "
                           "SELECT i, i, 'S', 'F', '03001234567', :s FROM n"),
            {{"s", testsupport::currentSession()}});
        auto *w = p.open<frm_SMSComposer1>("frm_SMSComposer1");
        // Nothing is expected of it, so a box raised while loading, such as an error from the
        // counting, fails the check that follows.
        ScriptedAnswerer a;
        QTest::mouseClick(w->Cmd_Load, Qt::LeftButton);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->Grid->Rows(), 33001);
        QCOMPARE(w->Grid->TextMatrix(33000, 0), QStringLiteral("33000"));
        w->close();
    }
};

TAVO_TEST_MAIN(TestComposers)
#include "tst_composers.moc"

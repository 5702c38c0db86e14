// The phone book and the ports windows: their checks and what they write,
// the settings reloaded after every write (the first port's SIM is the
// sender), the rows shown afterwards, Esc, a number the database holds
// once even when two saves meet, and the port probe behind Refresh.
#include "../shell/program.h"
#include "answerer.h"
#include "core/appconfig.h"
#include "fakemodem.h"
#include "listrows.h"
#include "platform/modem/comports.h"
#include "platform/settings/settings.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "sms/frm_phonebookinfo.h"
#include "sms/frm_portsinfo.h"
#include "sms/smswindows.h"
#include "smsrig.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace sms;
using db::gConnection;
using testsupport::addContact;
using testsupport::addPort;
using testsupport::Program;
using testsupport::ScriptedAnswerer;
using widgets::Answer;

namespace {
// Expected title for messages the windows raise without one of their own, such as the blank-field
// checks; the duplicate number, edit and delete boxes carry their own titles.
const QString kNoTitle = widgets::applicationTitle();
const QString kEditQuestion = QStringLiteral("Are you sure you want to Edit this Record...");
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to Delete this Record...");
const QString kTaken = QStringLiteral("This Cell No. Information Already Exists");
const QString kRepeat = QStringLiteral("Repetation Discouraged");

// Each test builds its own Desk as a local. The exact row counts, and the ID > 1 query below, rely
// on the tables being empty when it is made. The Program base is constructed first, so the SMS
// windows are registered with a shell that already exists.
struct Desk : Program {
    Desk() { sms::registerSmsWindows(); }
    // Goes the way a user does: the menu key is dispatched, then the window registered for that
    // key is looked up and cast. Gives nullptr when no such window is open, when it is of another
    // class, or when it has not loaded in time, so callers verify the pointer before using it.
    template <typename W>
    static W *open(const char *menuKey)
    {
        shell::DispatchMenuKey(QLatin1String(menuKey));
        auto *w = qobject_cast<W *>(shell::openedWindow(shell::windowForMenuKey(QLatin1String(menuKey))));
        // The wait runs the event loop, so loading that is put off until after the window opens
        // can finish. The condition groups as (w && loaded) ? w : nullptr, so a null window is
        // never waited on.
        return w && QTest::qWaitFor([w] { return w->isLoaded(); }, 5000) ? w : nullptr;
    }
};

// Returns qint64 because QCOMPARE needs the same type on both sides, hence the qint64(1) in the
// callers.
qint64 count(const QString &sql, const db::Params &p = {}) { return gConnection.scalar(sql, p).toLongLong(); }

// Sends the key straight to the widget given, whether or not it has the focus.
void press(QWidget *w, Qt::Key key) { QTest::keyClick(w, key); }

// Keeps the list order, so comparing the result checks the order of the entries as well as their
// text.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and feeds a slot named X once for every row made by
// X_data.
class TestSmsMasters : public QObject {
    Q_OBJECT
private slots:
    // The message column decides which branch of the test runs: empty text expects a saved row,
    // anything else a refusal. Each refused row has one fault and valid values elsewhere, so just
    // one check can answer. The group is a list position and also the value expected in GroupID.
    void phoneBookChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("group");       // -1: none chosen
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("title");
        // Stored: "Ahmad" on 03001234 (the box holds 11 characters, blanks too).
        QTest::newRow("blank name") << "   "
                                    << "03009876543" << 0 << " Please Enter The Name " << kNoTitle;
        QTest::newRow("blank number") << "Bilal"
                                      << "  " << 0 << " Please Enter The Cell No " << kNoTitle;
        QTest::newRow("no group") << "Bilal"
                                  << "03009876543" << -1 << " Please Select A Valid Group Name   " << kNoTitle;
        // The ten characters fit the box and trim to 03001234, Ahmad's number, so the comparison
        // has to be made on the trimmed text.
        QTest::newRow("a number held, blanks around") << "Bilal"
                                                      << " 03001234 " << 3 << kTaken << kRepeat;
        // The quote, semicolon and dashes would break or cut short an SQL statement built by
        // pasting text together; here they must come back from the table unchanged. The number
        // fills the box exactly, at 11 characters.
        QTest::newRow("quotes and signs kept") << "O'Brien; --"
                                               << "03009876543" << 14 << ""
                                               << "";
        QTest::newRow("trimmed") << "  Bilal  "
                                 << " 0300987 " << 1 << ""
                                 << "";
    }
    void phoneBookChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, cell);
        QFETCH(int, group);
        QFETCH(QString, message);
        QFETCH(QString, title);
        Desk d;
        addContact(QStringLiteral("Ahmad"), QStringLiteral("03001234"), 0);
        auto *w = Desk::open<frm_PhoneBookInfo>("mnuPhoneBookInfo");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Phone Book Information"));
        // The same button starts an entry when browsing and saves it when entering or editing, so
        // each test clicks it twice.
        w->cmd_New->click();
        // A widget has the focus only while its window is active, which a test run cannot count
        // on, so an inactive window passes too.
        QVERIFY(w->txt_Name->hasFocus() || !w->isActiveWindow());
        w->txt_Name->setText(name);
        w->txt_CellNo->setText(cell);
        // Position -1 clears the choice, which is how the "no group" row gets past whatever the
        // new entry had selected.
        w->Cbo_Group->setCurrentIndex(group);
        ScriptedAnswerer answers;
        if (!message.isEmpty())
            answers.expect(title, message);
        // The save raises its message inside this click, so the expected answer had to be queued
        // beforehand.
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        if (message.isEmpty()) {
            QCOMPARE(w->EditMode(), 0);
            // Ahmad is the first row of a fresh table and has ID 1, so this finds just the contact
            // the window wrote.
            db::Recordset r = gConnection.query(
                QStringLiteral("SELECT Name, CellNo, GroupID FROM PhoneBook WHERE ID > 1"));
            QCOMPARE(r.recordCount(), 1);
            QCOMPARE(r.text(QStringLiteral("Name")), name.trimmed());
            QCOMPARE(r.text(QStringLiteral("CellNo")), cell.trimmed());
            QCOMPARE(r.integer(QStringLiteral("GroupID")), qint64(group));
            QCOMPARE(w->txt_Name->text(), name.trimmed());
            // One heading row plus two contacts.
            QCOMPARE(w->Grid->Rows(), 3);
        } else {
            QCOMPARE(answers.shown().first().icon, widgets::Icon::Information);
            QCOMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeNew));
            // After a refusal the name is still as typed, blanks included, so the user can correct
            // it; trimming shows in the box only after a save.
            QCOMPARE(w->txt_Name->text(), name);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PhoneBook")), qint64(1));
        }
    }

    // A contact keeps its own number; the newest contact is shown after an
    // update, whichever was edited; the list goes by number, the position
    // by key; a new entry keeps the group shown; Esc does nothing.
    void phoneBookEditsAndDepartures()
    {
        Desk d;
        // Zafar is added first and so has the lower key, but his number sorts last. That sets the
        // two orders against each other: Asad is grid row 1 yet record 2 of 2, and Zafar is grid
        // row 2 yet record 1 of 2.
        const qint64 older = addContact(QStringLiteral("Zafar"), QStringLiteral("0399"), QVariant());
        addContact(QStringLiteral("Asad"), QStringLiteral("0311"), 4);
        auto *w = Desk::open<frm_PhoneBookInfo>("mnuPhoneBookInfo");
        QVERIFY(w);
        QCOMPARE(w->Grid->TextMatrix(1, 1), QStringLiteral("Asad")); // by number
        QCOMPARE(w->stb_Message->panelText(1), QStringLiteral("Record(s) : 2/2"));
        QVERIFY(testsupport::pickListRow(w->Grid, older));
        QCOMPARE(w->stb_Message->panelText(1), QStringLiteral("Record(s) : 1/2"));
        // Asad's group, Business, was on show just before, so Teachers is a default that is set
        // and not a leftover.
        QCOMPARE(w->Cbo_Group->currentText(), QStringLiteral("Teachers")); // no group stored

        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        w->txt_Name->setText(QStringLiteral("Zafar Iqbal"));
        press(w->txt_Name, Qt::Key_Escape);
        QCOMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeEdit));
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // Saving with the number unchanged must not count Zafar's own row as a duplicate; the
        // answerer has no such message queued.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PhoneBook WHERE Name = 'Zafar Iqbal' AND CellNo = '0399'")),
                 qint64(1));
        QCOMPARE(w->txt_Name->text(), QStringLiteral("Asad"));
        QCOMPARE(w->Cbo_Group->currentText(), QStringLiteral("Business"));

        w->cmd_New->click();
        QCOMPARE(w->Cbo_Group->currentText(), QStringLiteral("Business"));
        QVERIFY(w->txt_Name->text().isEmpty());
        answers.expect(kNoTitle, QStringLiteral("Current Entry Must be Save or Cancel ? "));
        // close() returns false when the window refuses it, here because an entry is still open.
        QVERIFY(!w->close());
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));

        // The number box takes a number only.
        QTest::keyClicks(w->txt_CellNo, QStringLiteral("a+1 2.3.4$,-"));
        QCOMPARE(w->txt_CellNo->text(), QStringLiteral("12.34"));
    }

    // Two workstations save the same number at once: the second is refused
    // by the database with the window's own message, nothing written.
    void aNumberIsHeldOnceByTheDatabase()
    {
        Desk d;
        auto *w = Desk::open<frm_PhoneBookInfo>("mnuPhoneBookInfo");
        QVERIFY(w);
        // The other save lands between this window's check and its insert.
        if (gConnection.isSqlite()) {
            // The window's check sees an empty table and passes. Its insert then fires the
            // trigger, which stores the same number first, so the insert itself breaks the unique
            // rule. The name test keeps the trigger's own insert from firing it again.
            gConnection.execute(QStringLiteral(
                "CREATE TRIGGER test_other_save BEFORE INSERT ON PhoneBook WHEN NEW.Name <> 'Other' BEGIN "
                "INSERT INTO PhoneBook (Name, CellNo, GroupID) VALUES ('Other', NEW.CellNo, 0); END"));
        } else {
            // PostgreSQL keeps the trigger body in a function, which must exist before the trigger
            // names it. RETURN NEW lets the window's insert go on to its collision; returning null
            // would skip the row without an error.
            gConnection.execute(QStringLiteral(
                "CREATE FUNCTION test_other_save() RETURNS trigger AS $$ BEGIN IF NEW.Name <> 'Other' THEN "
                "INSERT INTO PhoneBook (Name, CellNo, GroupID) VALUES ('Other', NEW.CellNo, 0); END IF; RETURN NEW; END "
                "$$ LANGUAGE plpgsql"));
            gConnection.execute(QStringLiteral("CREATE TRIGGER test_other_save BEFORE INSERT ON PhoneBook FOR EACH ROW "
                                               "EXECUTE FUNCTION test_other_save()"));
        }
        w->cmd_New->click();
        w->txt_Name->setText(QStringLiteral("Mine"));
        w->txt_CellNo->setText(QStringLiteral("0300"));
        // A group has to be chosen, or the save would stop at the group check and never reach the
        // database.
        w->Cbo_Group->setCurrentIndex(1);
        ScriptedAnswerer answers;
        answers.expect(kRepeat, kTaken);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeNew));
        QCOMPARE(w->txt_Name->text(), QStringLiteral("Mine"));
        // Zero and not one: the row named Other was written inside the failed insert and is undone
        // with it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PhoneBook")), qint64(0));
    }

    // As in the contact checks, each refused row has a single fault. The last two rows are saved:
    // ports may share a COM number and SIM, and the port text need not be a number.
    void portChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("com");
        QTest::addColumn<QString>("sim");
        QTest::addColumn<int>("rate"); // list position, -1 none
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << " "
                                    << "3"
                                    << "0300" << 5 << " Please Enter The Port Name ";
        QTest::newRow("blank port") << "Modem"
                                    << "  "
                                    << "0300" << 5 << " Please Enter The Com No ";
        QTest::newRow("blank SIM") << "Modem"
                                   << "3"
                                   << "" << 5 << " Please Enter The Sim No ";
        QTest::newRow("no rate") << "Modem"
                                 << "3"
                                 << "0300" << -1 << " Please Select A Valid Buad Rate ";
        // Stored: "First" on COM 3 with SIM 0300.
        QTest::newRow("the same port and SIM again") << "Second"
                                                     << "3"
                                                     << "0300" << 9 << "";
        QTest::newRow("quotes kept, any port text") << " Ali's modem; -- "
                                                    << "x'1"
                                                    << " 03'00 " << 0 << "";
    }
    void portChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, com);
        QFETCH(QString, sim);
        QFETCH(int, rate);
        QFETCH(QString, message);
        Desk d;
        addPort(QStringLiteral("First"), QStringLiteral("3"), QStringLiteral("0300"));
        auto *w = Desk::open<frm_PortsInfo>("mnuPortsInfo");
        QVERIFY(w);
        w->cmd_New->click();
        QCOMPARE(w->Cbo_BuadRate->currentText(), QStringLiteral("9600"));
        QVERIFY(!w->Chk_AutoStartPortonStartUp->isChecked());
        w->txt_PortName->setText(name);
        // The port box is editable, so text that is not in its list can be entered, such as x'1.
        w->Cmb_PortNo->setEditText(com);
        w->txt_SimNo->setText(sim);
        w->Cbo_BuadRate->setCurrentIndex(rate);
        // Turned on against the unchecked default, so the 1 read back later must come from this
        // box.
        w->Chk_AutoStartPortonStartUp->setChecked(true);
        ScriptedAnswerer answers;
        if (!message.isEmpty())
            answers.expect(kNoTitle, message);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        if (!message.isEmpty()) {
            QCOMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeNew));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ports")), qint64(1));
            // Leaving here also keeps the "no rate" row, position -1, away from the
            // baudRates().at(rate) lookup below.
            return;
        }
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM Ports WHERE PortName <> 'First'"));
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.text(QStringLiteral("PortName")), name.trimmed());
        QCOMPARE(r.text(QStringLiteral("ComNo")), com.trimmed());
        QCOMPARE(r.text(QStringLiteral("SimNo")), sim.trimmed());
        // Ports store the rate itself and not its list position, unlike the contact's group.
        QCOMPARE(r.integer(QStringLiteral("BuadRate")), frm_PortsInfo::baudRates().at(rate).toLongLong());
        QCOMPARE(r.integer(QStringLiteral("AutoStartonStartup")), qint64(1));
        QCOMPARE(w->txt_PortName->text(), name.trimmed());
        QCOMPARE(w->Cbo_BuadRate->currentIndex(), rate);
        // The row with SIM 03'00 is the telling one: the sender must not follow the newest port.
        // In the other saved row both ports have 0300.
        QCOMPARE(core::gSimNo, QStringLiteral("0300")); // still the first row's
    }

    // The first port's SIM becomes the sender at once, after a save, an
    // update and a delete; an update shows the newest port.
    void firstPortIsTheSender()
    {
        Desk d;
        auto *w = Desk::open<frm_PortsInfo>("mnuPortsInfo");
        QVERIFY(w);
        QVERIFY(core::gSimNo.isEmpty());
        QCOMPARE(w->stb_Message->panelText(1), QStringLiteral("Record(s) : 0/0"));
        QVERIFY(!w->cmd_Edit->isEnabled() && !w->cmd_Delete->isEnabled());
        w->cmd_New->click();
        w->txt_PortName->setText(QStringLiteral("Modem A"));
        w->Cmb_PortNo->setEditText(QStringLiteral("3"));
        w->txt_SimNo->setText(QStringLiteral("03001111111"));
        w->cmd_New->click();
        QCOMPARE(core::gSimNo, QStringLiteral("03001111111"));
        const qint64 first = w->CurrentID();
        // Written straight to the table, behind the window's back. Modem B can appear after the
        // update only if the window reads the table again.
        addPort(QStringLiteral("Modem B"), QStringLiteral("4"), QStringLiteral("03002222222"));

        QVERIFY(testsupport::pickListRow(w->Grid, first));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        w->txt_SimNo->setText(QStringLiteral("03003333333"));
        w->cmd_New->click();
        QCOMPARE(core::gSimNo, QStringLiteral("03003333333"));
        QCOMPARE(w->txt_PortName->text(), QStringLiteral("Modem B"));

        // The update left Modem B on show, so the first port has to be picked again or the delete
        // would take the wrong one.
        QVERIFY(testsupport::pickListRow(w->Grid, first));
        answers.expect(QStringLiteral("Delete Confirmation"), kDeleteQuestion, Answer::Yes);
        w->cmd_Delete->click();
        QCOMPARE(core::gSimNo, QStringLiteral("03002222222"));
        // No pick is needed this time: Modem B is the only port left. Deleting it must empty the
        // sender and not leave the old SIM in place.
        answers.expect(QStringLiteral("Delete Confirmation"), kDeleteQuestion, Answer::Yes);
        w->cmd_Delete->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QVERIFY(core::gSimNo.isEmpty());
        QCOMPARE(w->stb_Message->panelText(1), QStringLiteral("Record(s) : 0/0"));
    }

    // A missing rate falls back to 9600, but a stored rate outside the list is shown as no choice,
    // so it is not passed off as another rate.
    void shownRate_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown"); // empty: no choice
        QTest::newRow("in the list") << QVariant(115200) << "115200";
        QTest::newRow("none stored") << QVariant() << "9600";
        QTest::newRow("not in the list") << QVariant(1234) << "";
    }
    void shownRate()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        Desk d;
        addPort(QStringLiteral("Modem"), QStringLiteral("5"), QStringLiteral("0300"), stored);
        auto *w = Desk::open<frm_PortsInfo>("mnuPortsInfo");
        QVERIFY(w);
        QCOMPARE(w->Cmb_PortNo->currentText(), QStringLiteral("5"));
        QCOMPARE(w->Cbo_BuadRate->currentText(), shown);
        // Empty text alone could also be a blank entry in the list; a negative index proves that
        // nothing is chosen.
        QCOMPARE(w->Cbo_BuadRate->currentIndex() < 0, shown.isEmpty());
    }

    // Refresh lists the ports present (a mapped device that is not there is
    // left out); Esc runs it
    // while a port is entered and does nothing while browsing.
    void refreshProbesThePorts()
    {
        Desk d;
        testsupport::FakeModem three, seven;
        // Read before the mappings are saved, so it holds the ports the machine already has, which
        // the probe will report too.
        const QList<int> before = modem::presentPorts();
        settings::saveSetting(QStringLiteral("ComPorts"), QStringLiteral("COM3"), three.devicePath());
        settings::saveSetting(QStringLiteral("ComPorts"), QStringLiteral("COM7"), seven.devicePath());
        settings::saveSetting(QStringLiteral("ComPorts"), QStringLiteral("COM9"), QStringLiteral("/dev/no-such-modem"));
        // Built in rising order to match the list. If the machine had ports 1 and 9, the result
        // would be 1, 3, 7: the mapping sends 9 to a device that does not exist, so it drops out
        // even though it was there before.
        QStringList expected;
        for (int n = 1; n <= 48; ++n)
            if (n == 3 || n == 7 || (before.contains(n) && n != 9))
                expected << QString::number(n);
        auto *w = Desk::open<frm_PortsInfo>("mnuPortsInfo");
        QVERIFY(w);
        // Opening the window does not probe; the list holds just these two entries until Refresh
        // runs.
        QCOMPARE(items(w->Cmb_PortNo), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QVERIFY(!w->Cmd_Refresh->isEnabled());
        press(w, Qt::Key_Escape);
        // Gives a probe started by mistake time to change the list before it is compared again.
        QTest::qWait(300);
        QCOMPARE(items(w->Cmb_PortNo), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        // Esc must not close the window either.
        QVERIFY(shell::openedWindow(QStringLiteral("frm_PortsInfo")));

        w->cmd_New->click();
        QVERIFY(w->Cmd_Refresh->isEnabled());
        press(w->txt_PortName, Qt::Key_Escape);
        // Polls until the list matches or the time runs out, as the probe may finish after the key
        // press returns.
        QTRY_COMPARE(items(w->Cmb_PortNo), expected);
        QCOMPARE(w->Cmb_PortNo->currentText(), expected.first());
        // Esc refreshed the list without cancelling the entry.
        QCOMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeNew));
        // Takes the mappings out again, since the fake devices they point to end with this test.
        for (const char *k : {"COM3", "COM7", "COM9"})
            settings::deleteSetting(QStringLiteral("ComPorts"), QLatin1String(k));
    }
};

TAVO_TEST_MAIN(TestSmsMasters)
#include "tst_smsmasters.moc"

// The main window: caption, status panels, first activation, the menu and
// toolbar built from the tables and dispatched by key, log off, shut down,
// closing, the information box, the window arrangements and the printer.
#include "answerer.h"
#include "core/appconfig.h"
#include "core/menutable.h"
#include "core/scrambler.h"
#include "modal.h"
#include "platform/login/loginmanager.h"
#include "platform/settings/settings.h"
#include "platform/widgets/program.h"
#include "platform/widgets/statusbar.h"
#include "program.h"
#include "programclock.h"
#include "serverrelay.h"
#include "shell/dispatch.h"
#include "shell/form.h"
#include "shell/frm_main.h"
#include "shell/mainwindow.h"
#include "shell/printerchoice.h"
#include "shell/startup.h"
#include "shell/version.h"
#include "testmain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

using namespace shell;
using namespace core;
using db::gConnection;
using testsupport::Probe;
using testsupport::Program;
using widgets::Answer;

namespace {

// The two questions differ in one letter, "to" here and "To" below. The Shut Down command asks
// this one and closing the main window asks the other; the tests compare the full text, so merging
// the two constants would fail one side.
const QString kExitQuestion = QStringLiteral("Are You Sure You Want to Exit.....");
const QString kCloseQuestion = QStringLiteral("Are You Sure You Want To Exit.....");
const QString kExitTitle = QStringLiteral("Exit Confirmation");

// Adds an employee and a login that share the same number, so a test can recognise the user by the
// code it passed in: CurrentLoginID() gives 7 after addLogin(7, ...). The login name and type go
// in through ScrambleText, while the employee name is stored as it is.
void addLogin(int code, const QString &name, const QString &password)
{
    gConnection.execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (:c, :n)"),
                        {{"c", code}, {"n", name}});
    gConnection.execute(
        QStringLiteral("INSERT INTO LoginInfo (LoginId, LoginName, EmployeeCode, Password, LoginType) "
                       "VALUES (:c, :n, :c, NULL, :t)"),
        {{"c", code}, {"n", ScrambleText(name, 50)}, {"t", ScrambleText(QStringLiteral("Operator"), 50)}});
    // The row above is inserted with a NULL password and the login manager fills it in afterwards,
    // so the row has to exist first. This way the helper needs to know nothing of the form in
    // which a password is stored.
    login::LoginManager::instance().setPassword(code, password);
}

} // namespace

namespace {
// A window whose load or first activation fails, as one whose table is missing.
struct BrokenWindow : shell::Form {
    // Picks which of the two hooks throws: false fails in formLoad(), true lets the load pass and
    // fails in formActivate(). One window fails at one of these points, not at both.
    bool inActivation;
    // Counted in the constructor, before either hook can throw, so an opening that fails is
    // counted too.
    explicit BrokenWindow(bool a) : inActivation(a) { ++made; }
    void formLoad() override
    {
        if (!inActivation)
            throw db::Error(db::Error::Kind::Statement, QStringLiteral("no such table: RegionInfo"));
    }
    void formActivate() override
    {
        if (inActivation)
            throw db::Error(db::Error::Kind::Statement, QStringLiteral("no such table: RegionInfo"));
    }
    // Shared by all instances and kept from one data row to the next; the test sets it back to 0
    // before it starts counting.
    static inline int made = 0;
};
} // namespace

// Each test builds its own Program on the stack, and Qt Test runs a test once per row of its _data
// slot, so every row starts from a newly started program. Static counters such as Probe::made and
// Probe::closesAsked run on from test to test, which is why they are compared with a value taken
// beforehand.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void captionAndStatusBar()
    {
        QCOMPARE(versionText(1, 0, 38), QStringLiteral("1.0.38"));
        // The clock is fixed before the program is made, because the date panel is filled while it
        // starts. The day is a leap day and a Tuesday, which the literal further down spells out.
        testsupport::ProgramClock clock(QDateTime(QDate(2028, 2, 29), QTime(12, 0)));
        Program p;
        QCOMPARE(p.main()->windowTitle(), QStringLiteral("Kessan M < Version : ") + versionText()
                                              + QStringLiteral(" > - < Server :  ") + gConnection.serverName()
                                              + QStringLiteral(" >"));
        widgets::StatusBar *bar = p.main()->sbStatusBar();
        QCOMPARE(bar->objectName(), QStringLiteral("sbStatusBar"));
        QCOMPARE(bar->panelCount(), 7);
        QCOMPARE(bar->panelText(1), QStringLiteral("Kessan M"));
        QCOMPARE(bar->panelText(2), QStringLiteral("Tuesday, 29 February, 2028"));
        // The message takes the place of the date in panel 2, and restoring brings the date text
        // back into the same panel. Code that sets a message therefore has to restore the date
        // when it is done.
        setMainStatusText(QStringLiteral("Please Wait While loading Report..."));
        QCOMPARE(bar->panelText(2), QStringLiteral("Please Wait While loading Report..."));
        restoreMainStatusDate();
        QCOMPARE(bar->panelText(2), mainStatusDateText());
        QCOMPARE(bar->panelText(6), QStringLiteral("INS"));
        QVERIFY(p.main()->isMaximized());
        QCOMPARE(gCashAccount, 110001); // the settings were loaded
    }

    // By the time the Program is made, the first activation has already happened. The test then
    // changes three things that a second run would overwrite or act on: the stored toolbar
    // setting, the caption and a global loaded from the settings. After more activations all three
    // must still show the test's values.
    void firstActivationRunsOnce()
    {
        Program p;
        settings::saveSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"), QStringLiteral("1"));
        p.main()->setWindowTitle(QStringLiteral("left alone"));
        gCashAccount = 4242;
        Probe *child = p.openProbe(QStringLiteral("frm_Child"));
        QVERIFY(child);
        child->window()->activateWindow();
        p.main()->activateWindow();
        // Sent straight to the window, so its handler sees another activation even where the
        // window system delivers none for the calls above.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(p.main(), &activate);
        // Lets events that are still queued arrive before the checks, so that a late activation
        // would be caught too.
        QCoreApplication::processEvents();
        QCOMPARE(p.main()->windowTitle(), QStringLiteral("left alone"));
        QCOMPARE(gCashAccount, 4242);
        QVERIFY(!p.main()->Toolbar1()->isVisible());
    }

    void toolbarFollowsTheSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        // A null string means that the setting is not stored at all; the test tells it from a
        // stored value with isNull().
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("not a number") << "yes" << false;
        // Of the rows here the exact value 1 is the one that shows the toolbar. Other numbers,
        // text and a missing setting leave it hidden.
        QTest::newRow("1") << "1" << true;
    }
    void toolbarFollowsTheSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        // With false the program starts without a login, so the setting can be stored before
        // p.login() brings on the first activation that reads it. The toolbar has to be hidden
        // until then, whatever is stored.
        Program p(false);
        if (!stored.isNull())
            settings::saveSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"), stored);
        QVERIFY(!p.main()->Toolbar1()->isVisible());
        p.login(QStringLiteral("ADMINISTRATOR"), QStringLiteral("pw"));
        QCOMPARE(p.main()->Toolbar1()->isVisible(), shown);
    }

    void menuBuiltFromTheTable()
    {
        Program p;
        QMenuBar *bar = p.main()->SmartMenu();
        QCOMPARE(bar->objectName(), QStringLiteral("SmartMenu"));
        struct Seen {
            int level;
            QString caption, key, shortcut;
            bool separator, menu;
        };
        // The menu tree is flattened into this list, parent before children, which is the order of
        // the flat table. Entry i of one can then be compared with entry i of the other.
        QList<Seen> seen;
        // A std::function, because the lambda calls itself and so needs a name it can capture by
        // reference. The level starts at 0 on the menu bar and grows by one for each submenu,
        // matching the level field of the table.
        std::function<void(const QList<QAction *> &, int)> walk = [&](const QList<QAction *> &actions, int level) {
            for (QAction *a : actions) {
                seen.append({level, a->text(), a->objectName(), a->shortcut().toString(), a->isSeparator(),
                             a->menu() != nullptr});
                if (a->menu())
                    walk(a->menu()->actions(), level + 1);
            }
        };
        walk(bar->actions(), 0);
        const auto table = menuTable();
        QCOMPARE(seen.size(), qsizetype(table.size()));
        // The line above ties the menu to the table; this one fixes the size of the table itself.
        // Adding or removing an entry means changing this number, and perhaps the fixed positions
        // at the end of the test.
        QCOMPARE(seen.size(), 95);
        for (int i = 0; i < seen.size(); ++i) {
            const MenuEntry &e = table[i];
            const Seen &s = seen.at(i);
            // Counts from 1, so the message for i = 36 speaks of entry 37.
            const QString where = QStringLiteral("entry %1 (%2)").arg(i + 1).arg(QLatin1String(e.key));
            QVERIFY2(s.level == e.level, qPrintable(where));
            QVERIFY2(s.key == QLatin1String(e.key), qPrintable(where));
            QVERIFY2(s.separator == (e.kind == MenuEntry::Separator), qPrintable(where));
            QVERIFY2(s.menu == (e.kind == MenuEntry::Menu), qPrintable(where));
            // Separators are left out here: their caption is not compared, though their key, level
            // and shortcut are.
            if (e.kind != MenuEntry::Separator)
                QVERIFY2(s.caption == QLatin1String(e.caption), qPrintable(where));
            // The table's text passes through QKeySequence first, so both sides are in Qt's own
            // spelling and a different but equal way of writing the shortcut does not fail. An
            // empty shortcut gives an empty string on both sides.
            QVERIFY2(s.shortcut == QKeySequence(QLatin1String(e.shortcut)).toString(), qPrintable(where));
        }
        // These literals do not come from the table, so they also notice a change made in the
        // table. The trailing spaces are part of the captions and have to survive the building of
        // the menu.
        QCOMPARE(seen.at(36).caption, QStringLiteral("Accounts Ledger Report "));
        QCOMPARE(seen.at(36).shortcut, QStringLiteral("Ctrl+Shift+L"));
        QCOMPARE(seen.at(67).caption, QStringLiteral("System Advance Options     "));
        QCOMPARE(seen.at(68).shortcut, QStringLiteral("Alt+B"));
    }

    void toolbarButtons()
    {
        Program p;
        const QList<QAction *> buttons = p.main()->Toolbar1()->actions();
        const auto table = toolbarTable();
        QCOMPARE(buttons.size(), 12);
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons.at(i)->text(), QLatin1String(table[i].caption));
            QCOMPARE(buttons.at(i)->objectName(), QLatin1String(table[i].key));
            QCOMPARE(buttons.at(i)->toolTip(), QLatin1String(table[i].tooltip));
            QVERIFY(!buttons.at(i)->icon().isNull());
        }
        // Written out instead of read from the table, so that an edit to the table's tooltip is
        // noticed as well; index 2 is the third button.
        QCOMPARE(buttons.at(2)->toolTip(), QStringLiteral("Transaction Voucher ( Ctrl + T )"));
    }

    void dispatchOpensOneInstance()
    {
        Program p;
        testsupport::ScriptedAnswerer answers;
        // The baseline for a counter shared with the other tests. From here it goes to before + 1
        // for the first opening, before + 2 for frm_Other and before + 3 for the reopening; the
        // second press in between adds nothing.
        const int before = Probe::made;
        DispatchMenuKey(QStringLiteral("mnuRegionInfo"));
        QCOMPARE(Probe::made, before + 1);
        QWidget *first = openedWindow(QStringLiteral("frm_RegionInfo"));
        QVERIFY(first);
        p.openProbe(QStringLiteral("frm_Other"));
        // Again: brought to the front, not made again.
        auto *sub = qobject_cast<QMdiSubWindow *>(first->parentWidget());
        // With the window minimised and another one opened after it, the next press has to do two
        // things: restore the window and make it the active one.
        sub->showMinimized();
        DispatchMenuKey(QStringLiteral("mnuRegionInfo"));
        // The second one counted is frm_Other, made by openProbe(), not a second region window.
        QCOMPARE(Probe::made, before + 2);
        QCOMPARE(p.main()->desktop()->activeSubWindow(), sub);
        QVERIFY(!sub->isMinimized());
        QCOMPARE(p.children().size(), 2);
        // Keys that open nothing: top menus, separators, unknown keys, keys
        // of windows nobody registered yet, and the two keys that do nothing.
        for (const char *key : {"mnu_General", "mnuGeneralline0", "", "mnuAccTV2", "mnuAreaInfo", "mnuSessionInfo",
                                "mnuMobNetWorkSeries", "mnuregioninfo"})
            DispatchMenuKey(QLatin1String(key));
        QCOMPARE(p.children().size(), 2);
        // Nothing was scripted, so clean() here means that no message box came up for any of these
        // keys.
        QVERIFY(answers.clean());
        // Closed, it is made afresh.
        first->close();
        // The closed window goes once the event loop has run, so the check is retried. Dispatching
        // before it is gone could find the old window instead of making a new one.
        QTRY_VERIFY(!openedWindow(QStringLiteral("frm_RegionInfo")));
        DispatchMenuKey(QStringLiteral("mnuRegionInfo"));
        QCOMPARE(Probe::made, before + 3);
    }

    // A window whose load or first activation fails is abandoned: the
    // error once per press, no window left, made afresh on the next press.
    void windowThatFailsToOpen_data()
    {
        QTest::addColumn<bool>("inActivation");
        QTest::newRow("load") << false;
        QTest::newRow("activation") << true;
    }
    void windowThatFailsToOpen()
    {
        QFETCH(bool, inActivation);
        Program p;
        BrokenWindow::made = 0;
        // Takes the place of the Probe registered under this name. The flag is captured by copy,
        // so the registered factory does not refer to a local variable of this test.
        registerWindow(QStringLiteral("frm_RegionInfo"), [=] { return new BrokenWindow(inActivation); });
        for (int press = 1; press <= 2; ++press) {
            // A new answerer for each press, with one expected box: a second message for the same
            // press, or none at all, makes it unclean.
            testsupport::ScriptedAnswerer answers;
            answers.expect(QStringLiteral("Error occured"), QStringLiteral("no such table: RegionInfo"));
            DispatchMenuKey(QStringLiteral("mnuRegionInfo"));
            QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
            // Rises by one with every press: the failed window is not kept and reused, and the
            // second press builds another one.
            QCOMPARE(BrokenWindow::made, press);
            QVERIFY(!openedWindow(QStringLiteral("frm_RegionInfo")));
            // The frame of the abandoned window may need a turn of the event loop to disappear, so
            // this is retried where the lookup by name above is immediate.
            QTRY_VERIFY(p.children().isEmpty());
        }
    }

    void menuKeysThatDependOnSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("saleVoucher");
        QTest::addColumn<QString>("openingStyle");
        // The name of the window that should open; empty means that the key opens nothing with
        // these settings.
        QTest::addColumn<QString>("window");
        QTest::newRow("sale 0") << "mnuSaleInvoice" << 0 << ""
                                << "frm_SalesInvoice";
        QTest::newRow("sale 1") << "mnuSaleInvoice" << 1 << ""
                                << "frm_SalesInvoiceB";
        QTest::newRow("sale 2") << "mnuSaleInvoice" << 2 << ""
                                << "frm_SalesInvoiceC";
        // There are windows for 0, 1 and 2. A value outside that range opens none and does not
        // fall back to the first.
        QTest::newRow("sale 3") << "mnuSaleInvoice" << 3 << ""
                                << "";
        QTest::newRow("opening Style-1") << "mnuAccOpeningBal" << 0 << "Style-1"
                                         << "frm_AccountsOpening";
        QTest::newRow("opening empty") << "mnuAccOpeningBal" << 0 << ""
                                       << "frm_AccountsOpening";
        // The style is compared with regard to case: "style-2" is not "Style-2", so it gets the
        // same window as an empty or any other style tried here.
        QTest::newRow("opening style-2") << "mnuAccOpeningBal" << 0 << "style-2"
                                         << "frm_AccountsOpening";
        QTest::newRow("opening Style-2") << "mnuAccOpeningBal" << 0 << "Style-2"
                                         << "frm_AccOpening";
        // These two rows have keys that lead to their windows without regard to the two settings.
        QTest::newRow("company, hidden key") << "mnuUtil_Company" << 0 << ""
                                             << "frmCompanyInfo";
        QTest::newRow("customers, hidden key") << "mnuCustomerInfo" << 0 << ""
                                               << "frm_CustomerInfo";
    }
    void menuKeysThatDependOnSettings()
    {
        QFETCH(QString, key);
        QFETCH(int, saleVoucher);
        QFETCH(QString, openingStyle);
        QFETCH(QString, window);
        Program p;
        // All candidates are registered, not just the expected one, so a wrong choice opens a
        // window that the checks can see instead of silently opening nothing.
        for (const char *name : {"frm_SalesInvoice", "frm_SalesInvoiceB", "frm_SalesInvoiceC", "frm_AccountsOpening",
                                 "frm_AccOpening", "frmCompanyInfo", "frm_CustomerInfo"})
            registerWindow(QLatin1String(name), [] { return new Probe; });
        // Set after the Program is made, because its login loads the settings and would overwrite
        // values assigned earlier.
        gDefaultSaleVoucher = saleVoucher;
        gDefaultOpeningPrintStyle = openingStyle;
        DispatchMenuKey(key);
        if (window.isEmpty()) {
            QVERIFY(p.children().isEmpty());
        } else {
            // The count comes first, so that a second window opened beside the right one fails the
            // test too.
            QCOMPARE(p.children().size(), 1);
            QVERIFY(openedWindow(window));
        }
    }

    void toolbarAndMenuReachTheSameWindow()
    {
        Program p;
        registerWindow(QStringLiteral("frm_ExpLedger"), [] { return new Probe; });
        // The toolbar and the menu have keys of their own, here "Accounts" and "mnuExpLedger",
        // that lead to one window name. The second dispatch has to find the window of the first,
        // which the pointer comparison below proves.
        DispatchToolbarKey(QStringLiteral("Accounts"));
        QWidget *w = openedWindow(QStringLiteral("frm_ExpLedger"));
        QVERIFY(w);
        DispatchMenuKey(QStringLiteral("mnuExpLedger"));
        QCOMPARE(openedWindow(QStringLiteral("frm_ExpLedger")), w);
        QCOMPARE(p.children().size(), 1);

        // A window whose load fails: the toolbar's own message.
        registerWindow(QStringLiteral("frm_TradingInvoice"), []() -> QWidget * {
            // The factory itself throws, so no window object ever exists. The return type is
            // spelled out because a body without a return statement would otherwise be taken as
            // returning void.
            throw db::Error(db::Error::Kind::Statement, QStringLiteral("no such table: Items"));
        });
        testsupport::ScriptedAnswerer answers;
        // Two answers in the order of the two presses. For the same failure the toolbar shows a
        // fixed text of its own, while the menu shows the text of the error.
        answers.expect(QStringLiteral("Main Tool Bar Error"),
                       QStringLiteral(" Error Found in Main Form Tool Bar Buttons...."));
        answers.expect(QStringLiteral("Error occured"), QStringLiteral("no such table: Items"));
        p.main()->Toolbar1()->show();
        // Triggering the action, unlike calling DispatchToolbarKey(), also tests the connection
        // from the button to the dispatcher.
        p.main()->Toolbar1()->findChild<QAction *>(QStringLiteral("TI"))->trigger();
        DispatchMenuKey(QStringLiteral("mnuTradingInvoice"));
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Information);
        // The ledger window from the first half is still the one child; neither failed press left
        // anything behind.
        QCOMPARE(p.children().size(), 1);
    }

    void menuItemsAndShortcutsDispatch()
    {
        Program p;
        testsupport::ScriptedAnswerer answers;
        // The object name of a menu action is its key, which is how findChild() gets at it.
        p.main()->SmartMenu()->findChild<QAction *>(QStringLiteral("mnuUtil_frmAbout"))->trigger();
        QVERIFY(openedWindow(QStringLiteral("frm_About")));
        answers.expect(kExitTitle, kExitQuestion, Answer::No);
        // Sent as key presses, so the shortcut attached to the menu action is tested and not just
        // the command behind it.
        QTest::keySequence(p.main(), QKeySequence(QStringLiteral("Ctrl+W")));
        QVERIFY(answers.clean());
        // ended holds -1 as long as the program has not been ended, and the exit code, 0,
        // afterwards.
        QCOMPARE(p.ended, -1);
    }

    // Ctrl+W is Shut Down wherever the focus is: a child window's frame,
    // whose own close takes the key too, does not make it ambiguous.
    void shutDownKeyWithAChildWindowOpen()
    {
        Program p;
        p.main()->show();
        p.main()->activateWindow();
        // Shortcuts are resolved from the active window and the focus, so the test waits for both
        // before it presses the key.
        QVERIFY(QTest::qWaitForWindowActive(p.main()));
        Probe *child = p.openProbe(QStringLiteral("frm_Child"));
        // Puts the focus deep inside the child window, where both the main window's shortcut and
        // the close of the child's frame could claim the key.
        auto *box = new QLineEdit(child);
        box->show();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        testsupport::ScriptedAnswerer answers;
        answers.expect(kExitTitle, kExitQuestion, Answer::No);
        QTest::keySequence(box, QKeySequence(QStringLiteral("Ctrl+W")));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        // Had the frame taken the key, the child would have been asked to close; had the two been
        // ambiguous, the question would not have come up.
        QCOMPARE(child->closeAsked, 0);
        QCOMPARE(p.children().size(), 1);
        QCOMPARE(p.ended, -1);
    }

    // Log Off asks for its own connection and Shut Down needs none, even
    // when the database cannot answer the rights read.
    void logOffWithoutConnection_data()
    {
        QTest::addColumn<bool>("rightsUnreadable");
        QTest::newRow("the rights readable") << false;
        QTest::newRow("the rights unreadable") << true;
    }
    void logOffWithoutConnection()
    {
        QFETCH(bool, rightsUnreadable);
        Program p;
        Probe *child = p.openProbe(QStringLiteral("frm_Child"));
        // The database refuses the connection from now on.
        login::LoginManager::instance().setDatabasePreparer(
            [](db::Connection &) { throw db::Error(db::Error::Kind::Schema, QStringLiteral("refused")); });
        // With the table renamed, reading the rights fails although the session's connection is
        // still open.
        if (rightsUnreadable)
            gConnection.execute(QStringLiteral("ALTER TABLE sec_RightsObjects RENAME TO sec_RightsObjectsAway"));
        testsupport::ScriptedAnswerer answers;
        // Answered No, so the same program is still running for the Log Off half of the test.
        answers.expect(kExitTitle, kExitQuestion, Answer::No);
        DispatchMenuKey(QStringLiteral("mnu_General_ShutDown"));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        QCOMPARE(p.ended, -1);
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("Connection Cann't Established with the DB Server"));
        // No steps are scripted: the script is there to record, through seen(), whether a modal
        // form opened at all.
        testsupport::ModalScript script;
        const QString caption = p.main()->windowTitle();
        DispatchMenuKey(QStringLiteral("mnuGeneral_Logoff"));
        QVERIFY(answers.clean());
        QVERIFY(script.seen().isEmpty()); // no login form
        QCOMPARE(child->closeAsked, 0);
        QCOMPARE(p.children().size(), 1);
        // The connection that Log Off failed to make was a separate one. The session's own stays
        // open, with the login, the windows and the caption as they were, so the user can go on
        // working.
        QVERIFY(gConnection.isOpen());
        QCOMPARE(login::LoginManager::instance().CurrentLoginID(), 1);
        QCOMPARE(p.main()->windowTitle(), caption);
    }

    // The database server stops while the program runs: Shut Down still
    // asks, and Log Off tries its own connection, says it cannot be made,
    // and keeps the login; once the server is back, Log Off connects again
    // and the login form follows.
    void logOffAndShutDownWithTheServerStopped()
    {
        // The relay below needs a server reached through host and port, so the test is skipped on
        // any other engine.
        if (testsupport::testEngine() != db::Engine::PostgreSQL)
            QSKIP("a database server; on SQLite the rights-unreadable case of logOffWithoutConnection stands for it");
        Program p;
        // The relay stands between the program and the real server. Stopping it cuts off the
        // session, while the database server goes on running for everything else.
        testsupport::ServerRelay server(p.fresh.profile().host, p.fresh.profile().port);
        QVERIFY(server.port() > 0);
        db::ConnectionProfile relayed = p.fresh.profile();
        relayed.host = QStringLiteral("127.0.0.1");
        relayed.port = server.port();
        // The session has to move over to the relay before the relay is stopped; otherwise it
        // would keep talking to the server directly and notice nothing.
        login::LoginManager::instance().switchDatabase(relayed);
        Probe *child = p.openProbe(QStringLiteral("frm_Child"));
        const QString caption = p.main()->windowTitle();
        server.stop();

        testsupport::ScriptedAnswerer answers;
        answers.expect(kExitTitle, kExitQuestion, Answer::No);
        DispatchMenuKey(QStringLiteral("mnu_General_ShutDown"));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        QCOMPARE(p.ended, -1);

        answers.expect(QStringLiteral("Tavo"), QStringLiteral("Connection Cann't Established with the DB Server"));
        {
            // The connection window offers another try; it is given up.
            testsupport::ModalScript script;
            // This script lives in its own block, so it is gone before the script for the
            // successful Log Off is set up further down.
            script.then(QStringLiteral("frm_Connection"),
                        [](QDialog *d) { testsupport::click(d, QStringLiteral("cmd_Cancel")); });
            DispatchMenuKey(QStringLiteral("mnuGeneral_Logoff"));
            QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
            // The connection window and nothing after it: once it is given up, Log Off stops
            // before the login form and before any window is closed.
            QCOMPARE(script.seen(), QStringList{QStringLiteral("frm_Connection")}); // no login form
        }
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        QCOMPARE(child->closeAsked, 0);
        QCOMPARE(p.children().size(), 1);
        QCOMPARE(login::LoginManager::instance().CurrentLoginID(), 1);
        QCOMPARE(p.main()->windowTitle(), caption);

        // The next command still tries the session's database again by
        // itself, as after any lost connection.
        try {
            gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM LoginInfo"));
            // Reached if the query succeeds, which would mean that the session still gets to the
            // database by some way round the stopped relay.
            QFAIL("the server is stopped");
        } catch (const db::Error &e) {
            // The comparison ends at the slash after the port; what follows it in the message is
            // not checked.
            QVERIFY2(e.message().startsWith(
                         QStringLiteral("Tavo cannot reach the database server (127.0.0.1:%1/").arg(server.port())),
                     qPrintable(e.message()));
        }

        // The relay comes back on the port that the session's profile holds, so the profile needs
        // no change; the port check at the end relies on this.
        QVERIFY(server.start());
        testsupport::ModalScript script;
        // The name is typed in lower case, while other tests log in as ADMINISTRATOR: the login
        // does not depend on the case of the name.
        script.then(QStringLiteral("frm_Login"), [](QDialog *d) {
            testsupport::fill(d, QStringLiteral("txt_LoginName"), QStringLiteral("administrator"));
            testsupport::fill(d, QStringLiteral("txt_Password"), QStringLiteral("pw"));
            testsupport::click(d, QStringLiteral("cmd_Login"));
        });
        DispatchMenuKey(QStringLiteral("mnuGeneral_Logoff"));
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        // With a connection made and a login done, the child windows are gone, unlike after the
        // failed attempt above.
        QVERIFY(p.children().isEmpty());
        QCOMPARE(login::LoginManager::instance().CurrentLoginID(), 1);
        QCOMPARE(gConnection.profile().port, server.port());
        // A real query through the session, which shows that the connection works again and is not
        // just marked as open. The count is 1 because the administrator's is the one login in this
        // database.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM LoginInfo")).toInt(), 1);
        // The menu item is enabled, so the rights could be read over the new connection.
        QVERIFY(p.main()->SmartMenu()->findChild<QAction *>(QStringLiteral("mnuAccJV"))->isEnabled());
        QCOMPARE(p.ended, -1);
    }

    void logOffStopsAtAWindowThatRefuses()
    {
        Program p;
        Probe *saved = p.openProbe(QStringLiteral("frm_Saved"));
        Probe *editing = p.openProbe(QStringLiteral("frm_Editing"));
        // From now on this window declines to close, as one with unsaved work would. Log Off has
        // to stop there, before the login form, and leave the user logged in.
        editing->refuse = true;
        testsupport::ModalScript script;
        DispatchMenuKey(QStringLiteral("mnuGeneral_Logoff"));
        QVERIFY(script.seen().isEmpty());
        QCOMPARE(editing->closeAsked, 1);
        QVERIFY(openedWindow(QStringLiteral("frm_Editing")));
        QCOMPARE(login::LoginManager::instance().CurrentLoginID(), 1);
        // The first window is there as one that agrees to close. Whether it has closed by the time
        // the other refuses is not checked.
        Q_UNUSED(saved);
    }

    void logOffAndInAsAnotherUser()
    {
        Program p;
        addLogin(7, QStringLiteral("CLERK"), QStringLiteral("clerk pw"));
        // Inserted after the program has loaded its settings, so the two globals can change only
        // if the new login reads the settings again; the cash account goes from 110001 to 110002.
        gConnection.execute(QStringLiteral("INSERT INTO AppConfig (DefaultSaleVoucher, Cash) VALUES (2, 110002)"));
        p.openProbe(QStringLiteral("frm_One"));
        p.openProbe(QStringLiteral("frm_Two"));
        testsupport::ModalScript script;
        script.then(QStringLiteral("frm_Login"), [](QDialog *d) {
            testsupport::fill(d, QStringLiteral("txt_LoginName"), QStringLiteral("clerk"));
            testsupport::fill(d, QStringLiteral("txt_Password"), QStringLiteral("clerk pw"));
            testsupport::click(d, QStringLiteral("cmd_Login"));
        });
        DispatchMenuKey(QStringLiteral("mnuGeneral_Logoff"));
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QVERIFY(p.children().isEmpty());
        QCOMPARE(login::LoginManager::instance().CurrentLoginID(), 7);
        // The caption has to be what buildCaption() gives now, after the change of user.
        QCOMPARE(p.main()->windowTitle(), p.main()->buildCaption());
        QCOMPARE(gDefaultSaleVoucher, 2); // the settings were read again
        QCOMPARE(gCashAccount, 110002);
        QCOMPARE(p.ended, -1);
        QVERIFY(p.main()->isVisible());
    }

    void leavingAtTheReloginEndsAtOnce()
    {
        Program p;
        testsupport::ScriptedAnswerer answers; // no exit question
        testsupport::ModalScript script;
        // Leaves by the login form's own exit button. The answerer expects nothing, so an exit
        // question here would make it unclean.
        script.then(QStringLiteral("frm_Login"), [](QDialog *d) { testsupport::click(d, QStringLiteral("cmd_Exit")); });
        DispatchMenuKey(QStringLiteral("mnuGeneral_Logoff"));
        QVERIFY(script.done());
        QVERIFY(answers.clean());
        QCOMPARE(p.ended, 0);
    }

    // The question is the guard: Yes ends the program at once, a window in
    // New or Edit (one that refuses to close) included, and no window's
    // closing code runs.
    void shutDown_data()
    {
        // Held as an int and cast back to Answer in the test, so the enum needs no metatype
        // declaration to serve as a column.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("childRefuses");
        QTest::addColumn<bool>("ends");
        QTest::newRow("No") << int(Answer::No) << false << false;
        QTest::newRow("Yes, a window in New or Edit") << int(Answer::Yes) << true << true;
        QTest::newRow("Yes") << int(Answer::Yes) << false << true;
    }
    void shutDown()
    {
        QFETCH(int, answer);
        QFETCH(bool, childRefuses);
        QFETCH(bool, ends);
        Program p;
        Probe *child = p.openProbe(QStringLiteral("frm_Child"));
        child->refuse = childRefuses;
        // Ending the program removes its temporary files. This one is made beforehand so that the
        // test can tell the cases apart: it has to be gone after Yes and still be there after No.
        const QString temp = temporaryFilePath(QStringLiteral("bill.pdf"));
        {
            // The block closes the file before the command runs, because an open file cannot be
            // deleted on every platform.
            QFile f(temp);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        testsupport::ScriptedAnswerer answers;
        answers.expect(kExitTitle, kExitQuestion, Answer(answer));
        // The counter covers all probes of the whole run, so the difference is what counts. It has
        // to be 0 in all three rows: even Yes does not ask the child to close.
        const int closesBefore = Probe::closesAsked;
        DispatchMenuKey(QStringLiteral("mnu_General_ShutDown"));
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Question);
        QCOMPARE(answers.shown().first().buttons, widgets::Buttons::YesNo);
        QCOMPARE(Probe::closesAsked - closesBefore, 0);
        QCOMPARE(p.ended, ends ? 0 : -1);
        QCOMPARE(QFile::exists(temp), !ends);
        QCOMPARE(p.children().size(), 1); // the end takes it down unasked
        // Clears up after the No row; after a Yes the file is gone already and the failed removal
        // does no harm.
        QFile::remove(temp);
    }

    void closingTheMainWindow()
    {
        Program p;
        Probe *editing = p.openProbe(QStringLiteral("frm_Editing"));
        // One refusal is enough to stop the closing, and it comes before the question, so no box
        // is expected yet.
        editing->refuse = true;
        testsupport::ScriptedAnswerer answers;
        // A window that refuses keeps the main window open, unasked.
        p.main()->close();
        QVERIFY(answers.clean());
        QVERIFY(p.main()->isVisible());
        QCOMPARE(p.children().size(), 1);
        // The windows close first, then the question; No keeps the program.
        editing->refuse = false;
        // By the time the question comes, the child windows have agreed to close. No keeps the
        // main window and the program but does not bring them back, so the list of children runs
        // empty.
        answers.expect(kExitTitle, kCloseQuestion, Answer::No);
        p.main()->close();
        QVERIFY(answers.clean());
        QVERIFY(p.main()->isVisible());
        QTRY_VERIFY(p.children().isEmpty());
        QCOMPARE(p.ended, -1);
        // No child is left now, so the question follows at once, and Yes ends the program with
        // code 0.
        answers.expect(kExitTitle, kCloseQuestion, Answer::Yes);
        p.main()->close();
        QVERIFY(answers.clean());
        QCOMPARE(p.ended, 0);
    }

    void informationBox()
    {
        testsupport::ProgramClock clock(QDateTime(QDate(2028, 2, 29), QTime(12, 0)));
        Program p;
        testsupport::ScriptedAnswerer answers;
        // The text is compared to the letter, with its CR LF pairs and the spaces at the line
        // ends. The date has another form than in the status bar: "Tuesday 29-February-2028 "
        // here, "Tuesday, 29 February, 2028" there.
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("Kessan\r\n \r\n Product Version : ") + versionText()
                                                   + QStringLiteral(" \r\n \r\n Current Date : ")
                                                   + QStringLiteral("Tuesday 29-February-2028 "));
        DispatchMenuKey(QStringLiteral("mnuWinNew"));
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Information);
    }

    void windowArrangements()
    {
        Program p;
        QList<QMdiSubWindow *> subs;
        for (const char *name : {"frm_A", "frm_B", "frm_C"}) {
            Probe *w = p.openProbe(QLatin1String(name));
            // A small starting size, so the windows do not happen to be tiled before the first
            // command.
            w->resize(200, 150);
            subs << qobject_cast<QMdiSubWindow *>(w->parentWidget());
        }
        // The viewport is the area in which the windows lie; the geometries below are relative to
        // it.
        const QSize client = p.main()->desktop()->viewport()->size();
        DispatchMenuKey(QStringLiteral("mnuwinhorizontal"));
        for (int i = 0; i < 3; ++i) {
            // The height is divided in whole pixels. With a height of 500 each window is 166 high,
            // at 0, 166 and 332, and the 2 pixels left over stay free at the bottom.
            QCOMPARE(subs[i]->geometry(), QRect(0, i * (client.height() / 3), client.width(), client.height() / 3));
        }
        DispatchMenuKey(QStringLiteral("mnuwinvertical"));
        for (int i = 0; i < 3; ++i) {
            // The same division across the width, with each window at full height.
            QCOMPARE(subs[i]->geometry(), QRect(i * (client.width() / 3), 0, client.width() / 3, client.height()));
        }
        DispatchMenuKey(QStringLiteral("mnwincascade"));
        // Compares the first two windows in either direction, since the size of the step is not
        // fixed here. The width check below shows that the windows have left the full width of the
        // horizontal tiling.
        QVERIFY(subs[1]->x() > subs[0]->x() || subs[1]->y() > subs[0]->y());
        QVERIFY(subs[0]->width() < client.width());
        // Icons along the bottom edge, side by side.
        subs[0]->showMinimized();
        subs[2]->showMinimized();
        // Both icons are moved off the bottom edge, with the first one to the right of the other.
        // In the result the first is at x = 0, so the row follows the order in which the windows
        // were opened and not their last positions.
        subs[0]->move(300, 10);
        subs[2]->move(50, 60);
        DispatchMenuKey(QStringLiteral("mnuwinArrange"));
        // QRect::bottom() is top + height - 1, so a window that touches the lower edge has
        // client.height() - 1.
        QCOMPARE(subs[0]->geometry().bottom(), client.height() - 1);
        QCOMPARE(subs[2]->geometry().bottom(), client.height() - 1);
        QCOMPARE(subs[0]->x(), 0);
        // The second icon starts where the first one ends. The middle window is not minimised and
        // takes no place in the row.
        QCOMPARE(subs[2]->x(), subs[0]->width());
    }

    void defaultPrinter()
    {
        Program p;
        // Set before the dialog opens, so that Cancel has a value to leave unchanged.
        setDefaultPrinterName(QStringLiteral("Office Laser"));
        testsupport::ModalScript script;
        script.then(QStringLiteral("CommonDialog1"),
                    [](QDialog *d) { testsupport::click(d, QStringLiteral("cmd_Cancel")); });
        DispatchMenuKey(QStringLiteral("mnuSysDefaultPrinter"));
        QVERIFY(script.done());
        QCOMPARE(defaultPrinterName(), QStringLiteral("Office Laser"));

        // Built with a list of names, so the check does not depend on the printers installed on
        // the machine. The second argument is the name to be selected, here the second in the
        // list.
        PrinterDialog chooser({QStringLiteral("Counter Slip"), QStringLiteral("Office Laser")},
                              QStringLiteral("Office Laser"));
        QCOMPARE(chooser.printer(), QStringLiteral("Office Laser"));
        // With no printer to choose from, OK is disabled and an empty name cannot be accepted as
        // the default.
        PrinterDialog none({}, QString());
        QVERIFY(!none.findChild<QPushButton *>(QStringLiteral("cmd_OK"))->isEnabled());
        // Reads the stored setting directly: the name outlives the run instead of being held in
        // memory alone.
        QCOMPARE(settings::getSetting(QStringLiteral("Printing"), QStringLiteral("DefaultPrinter")),
                 QStringLiteral("Office Laser"));
    }

    void usersWindowCascadesAfterwards()
    {
        Program p;
        Probe *a = p.openProbe(QStringLiteral("frm_A"));
        Probe *b = p.openProbe(QStringLiteral("frm_B"));
        // Tiled side by side, the windows have the full height of the viewport, so the later check
        // on the height can tell whether they were cascaded.
        DispatchMenuKey(QStringLiteral("mnuwinvertical"));
        testsupport::ModalScript script;
        // All three dialogs are scripted ahead, in the order of the dispatches below, because a
        // dispatch that opens a modal dialog returns only after the dialog has closed.
        script.then(QStringLiteral("frm_Users"),
                    [](QDialog *d) { testsupport::click(d, QStringLiteral("cmd_Close")); });
        script.then(QStringLiteral("frm_Groups"),
                    [](QDialog *d) { testsupport::click(d, QStringLiteral("cmd_Close")); });
        script.then(QStringLiteral("frm_ChangePassword"),
                    [](QDialog *d) { testsupport::click(d, QStringLiteral("cmd_Cancel")); });
        DispatchMenuKey(QStringLiteral("mnuSecurityLoginInfo"));
        QVERIFY(a->parentWidget()->height() < p.main()->desktop()->viewport()->height()); // cascaded
        DispatchMenuKey(QStringLiteral("mnuSecurityGroupsManagement"));
        DispatchMenuKey(QStringLiteral("mnuSecurityChangePassword"));
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        Q_UNUSED(b);
    }

    void screenshot()
    {
        Program p;
        settings::saveSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"), QStringLiteral("1"));
        // The first activation is over by now, so storing the setting does not show the toolbar
        // any more; it is shown by hand.
        p.main()->Toolbar1()->show();
        p.main()->resize(1280, 800);
        DispatchMenuKey(QStringLiteral("mnuShowToolBar"));
        // Layout and painting wait in the event queue, and the picture is taken after they have
        // run.
        QCoreApplication::processEvents();
        const QImage shot = p.main()->grab().toImage();
        // The pictures are saved beside the test program, whatever the current directory is, and
        // are there to be looked at; what they show is not compared with anything.
        QVERIFY(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mainwindow.png"))));
        QMenu *general = p.main()->SmartMenu()->findChild<QMenu *>(QStringLiteral("mnu_General"));
        // popup() returns at once, where exec() would block until the menu is closed, so the test
        // can go on to take the picture and hide the menu itself.
        general->popup(p.main()->mapToGlobal(QPoint(10, 30)));
        QTRY_VERIFY(general->isVisible());
        QVERIFY(
            general->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("menu.png"))));
        general->hide();
        DispatchMenuKey(QStringLiteral("mnuUtil_frmAbout"));
        QWidget *about = openedWindow(QStringLiteral("frm_About"));
        QVERIFY(about);
        QCoreApplication::processEvents();
        QVERIFY(
            p.main()->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("about.png"))));
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in this source file
// and not in a header.
TAVO_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

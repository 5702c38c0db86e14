// The logged-in login's rights on the menu, the toolbar, the shortcuts and
// every way of asking for a window: a key whose letter answers nothing
// opens nothing, for every login alike.
#include "answerer.h"
#include "logins.h"
#include "modal.h"
#include "program.h"
#include "testmain.h"

#include "core/rights.h"
#include "core/scrambler.h"
#include "platform/db/connection.h"
#include "platform/login/loginmanager.h"
#include "shell/dispatch.h"
#include "shell/frm_main.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QToolBar>

using db::gConnection;
using testsupport::addLogin;
using testsupport::Probe;
using testsupport::Program;
using testsupport::ScriptedAnswerer;

namespace {

// Logs in to the program under several logins and checks that the letters of their rights decide
// the same way for menu items, toolbar buttons, shortcuts, dispatched keys and windows asked for
// by name. RightsProgram prepares the logins and puts probes in place of the real windows, and the
// tests then ask for something and look at which probe is open. Message boxes and the login dialog
// come up while a dispatch is still running, so the scripted answers have to be queued before the
// call that brings them up.
const QString kRefused = QStringLiteral(
    "Your login has no rights to open this. The administrator gives rights in Users Management.");

// The windows behind the keys of the table, as probes.
const char *const kWindows[] = {"frm_LoginInfo",      "frm_ApplicationConfiguration", "frmCompanyInfo",
                                "frm_RestoreDB",      "frm_AccountTransferData",      "frm_AreaChange",
                                "frm_JournalVoucher", "frm_CashPaymentVoucher",       "frm_BackUpDB"};

// The program logged in as ADMINISTRATOR, OPERATOR (the shipped Operator
// type) or CLERK (an Operator without cash payments and backups).
struct RightsProgram : Program {
    // The order matters: the login rows have to exist before login() can use them, and the main
    // window is there to be shown and activated only after that. Activation is needed because Qt
    // matches a shortcut against the active window, so the shortcut rows would press keys to no
    // effect without it.
    explicit RightsProgram(const QString &who) : Program(false)
    {
        // OPERATOR takes the type's rights unchanged. CLERK and KEEPER start from the same set and
        // get N for two keys each, so a difference from OPERATOR can come only from those two
        // letters.
        addLogin(2, QStringLiteral("OPERATOR"), QStringLiteral("Operator"), testsupport::typeRightsWith(2));
        addLogin(3, QStringLiteral("CLERK"), QStringLiteral("Operator"),
                 testsupport::typeRightsWith(
                     2, {{QStringLiteral("mnuAccCPV"), u'N'}, {QStringLiteral("mnuUtilBackupDatabase"), u'N'}}));
        addLogin(4, QStringLiteral("KEEPER"), QStringLiteral("Operator"),
                 testsupport::typeRightsWith(
                     2, {{QStringLiteral("mnuGeneral_Logoff"), u'N'}, {QStringLiteral("mnu_General_ShutDown"), u'N'}}));
        // The refused windows get probes as well. A window that stays shut is then shut by the
        // rights and not for want of something to create it.
        for (const char *w : kWindows)
            shell::registerWindow(QLatin1String(w), [] { return new Probe; });
        login(who, QStringLiteral("pw"));
        main()->Toolbar1()->show();
        main()->activateWindow();
        QApplication::setActiveWindow(main());
    }
    // findChild goes by object name and returns null when nothing matches. A key that no item
    // carries can therefore be tested only through the dispatch.
    QAction *menuItem(const QString &key) const { return main()->SmartMenu()->findChild<QAction *>(key); }
    QAction *button(const QString &key) const { return main()->Toolbar1()->findChild<QAction *>(key); }
    // Reads the key from each action's data and not from its object name, and skips actions
    // without one. The search goes down into submenus, so the action of a whole menu is listed too
    // when it carries a key and is greyed.
    QSet<QString> closedItems() const
    {
        QSet<QString> out;
        for (QAction *a : main()->SmartMenu()->findChildren<QAction *>())
            if (!a->data().toString().isEmpty() && !a->isEnabled())
                out << a->data().toString();
        return out;
    }
};

} // namespace

// The two table-driven tests build a new RightsProgram for each row, so no row relies on who was
// logged in before it.
class TestMenuRights : public QObject {
    Q_OBJECT
private slots:
    // Several windows are asked for in more than one way, so that a check made in only one of the
    // paths shows up. The area window, for example, is refused to OPERATOR both by its shortcut
    // and by its name.
    void rightsDecideWhatOpens_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("way"); // menu, shortcut, toolbar, dispatch, name
        QTest::addColumn<QString>("key"); // a menu key, a toolbar key, or a window's name
        QTest::addColumn<bool>("opens");
        const QString op = QStringLiteral("OPERATOR"), admin = QStringLiteral("ADMINISTRATOR"),
                      clerk = QStringLiteral("CLERK");
        QTest::newRow("operator, employees, menu") << op << "menu"
                                                   << "mnuSecurityEmployeeInfo" << false;
        QTest::newRow("operator, employees, dispatch") << op << "dispatch"
                                                       << "mnuSecurityEmployeeInfo" << false;
        QTest::newRow("operator, employees, by name") << op << "name"
                                                      << "frm_LoginInfo" << false;
        QTest::newRow("operator, configuration, menu") << op << "menu"
                                                       << "mnuUtilApplications" << false;
        QTest::newRow("operator, company, menu") << op << "menu"
                                                 << "mnuCompanyInfo" << false;
        // This has to be a dispatch row: menuItem() would find no action for the key and return
        // null. The key still leads to a window, so it must be refused like the key on the menu.
        QTest::newRow("operator, company, the key no item carries") << op << "dispatch"
                                                                    << "mnuUtil_Company" << false;
        QTest::newRow("operator, company, by name") << op << "name"
                                                    << "frmCompanyInfo" << false;
        QTest::newRow("operator, restore, menu") << op << "menu"
                                                 << "mnuUtilRestoreDatabase" << false;
        QTest::newRow("operator, restore, by name") << op << "name"
                                                    << "frm_RestoreDB" << false;
        QTest::newRow("operator, account transfer, shortcut") << op << "shortcut"
                                                              << "mnuAccTransfer" << false;
        QTest::newRow("operator, area updation, shortcut") << op << "shortcut"
                                                           << "mnuAreaUpdation" << false;
        QTest::newRow("operator, area updation, by name") << op << "name"
                                                          << "frm_AreaChange" << false;
        QTest::newRow("operator, journal, shortcut") << op << "shortcut"
                                                     << "mnuAccJV" << true;
        QTest::newRow("operator, journal, menu") << op << "menu"
                                                 << "mnuAccJV" << true;
        // Toolbar keys are a set of their own: CPV is turned into a window by windowForToolbarKey,
        // while the letter that closes it for CLERK belongs to mnuAccCPV.
        QTest::newRow("operator, payment, toolbar") << op << "toolbar"
                                                    << "CPV" << true;
        QTest::newRow("operator, backup, shortcut") << op << "shortcut"
                                                    << "mnuUtilBackupDatabase" << true;
        QTest::newRow("clerk, payment, toolbar") << clerk << "toolbar"
                                                 << "CPV" << false;
        QTest::newRow("clerk, payment, shortcut") << clerk << "shortcut"
                                                  << "mnuAccCPV" << false;
        QTest::newRow("clerk, payment, by name") << clerk << "name"
                                                 << "frm_CashPaymentVoucher" << false;
        QTest::newRow("clerk, backup, toolbar") << clerk << "toolbar"
                                                << "Backup" << false;
        // The counterpart of the refusals above: CLERK's two N letters must not close a key they
        // do not name.
        QTest::newRow("clerk, journal, dispatch") << clerk << "dispatch"
                                                  << "mnuAccJV" << true;
        QTest::newRow("administrator, employees, menu") << admin << "menu"
                                                        << "mnuSecurityEmployeeInfo" << true;
        QTest::newRow("administrator, account transfer, shortcut") << admin << "shortcut"
                                                                   << "mnuAccTransfer" << true;
        QTest::newRow("administrator, restore, by name") << admin << "name"
                                                         << "frm_RestoreDB" << true;
        QTest::newRow("administrator, company, the key no item carries") << admin << "dispatch"
                                                                         << "mnuUtil_Company" << true;
        QTest::newRow("administrator, backup, toolbar") << admin << "toolbar"
                                                        << "Backup" << true;
    }
    // Works out which window the request leads to, makes the request in the given way, then checks
    // by window name whether it is open. The last check is thus the same for all five ways.
    void rightsDecideWhatOpens()
    {
        QFETCH(QString, who);
        QFETCH(QString, way);
        QFETCH(QString, key);
        QFETCH(bool, opens);
        RightsProgram p(who);
        const QString window = way == QLatin1String("name")      ? key
                               : way == QLatin1String("toolbar") ? shell::windowForToolbarKey(key)
                                                                 : shell::windowForMenuKey(key);
        // A mistyped key would give no window name, and a row that expects a refusal could then
        // pass without having tested anything.
        QVERIFY(!window.isEmpty());
        ScriptedAnswerer answers;
        // Only a way that reaches the dispatch is told why; a greyed item
        // or button does nothing at all.
        if (!opens && (way == QLatin1String("dispatch") || way == QLatin1String("name")))
            answers.expect(QStringLiteral("Tavo"), kRefused);
        if (way == QLatin1String("menu")) {
            // The state is checked before the trigger, so a failure tells an item that was not
            // greyed from a greyed one that still opened its window.
            QCOMPARE(p.menuItem(key)->isEnabled(), opens);
            p.menuItem(key)->trigger();
        } else if (way == QLatin1String("toolbar")) {
            QCOMPARE(p.button(key)->isEnabled(), opens);
            p.button(key)->trigger();
        } else if (way == QLatin1String("shortcut")) {
            // The keys go to the main window and not to the action, so Qt's own shortcut matching
            // is part of the test. A row of this kind needs an item that has a shortcut, since an
            // empty sequence presses nothing.
            QTest::keySequence(p.main(), p.menuItem(key)->shortcut());
        } else if (way == QLatin1String("dispatch")) {
            shell::DispatchMenuKey(key);
        } else {
            QCOMPARE(shell::openWindow(key) != nullptr, opens);
        }
        QCOMPARE(shell::openedWindow(window) != nullptr, opens);
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
    }

    // Log Off and Shut Down skip the database's rights read (they must work
    // with the server gone), yet a login whose rights close them is refused
    // them however they are asked for, as its menu showed since its log-in.
    void waysOutKeepTheRightsOfTheLogIn_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("runs");
        // Two keys by two logins give four rows. KEEPER differs from OPERATOR in just these two
        // keys, so each pair compares a closed letter with an open one.
        for (const char *key : {"mnuGeneral_Logoff", "mnu_General_ShutDown"}) {
            QTest::addRow("keeper, %s", key) << QStringLiteral("KEEPER") << QString::fromLatin1(key) << false;
            QTest::addRow("operator, %s", key) << QStringLiteral("OPERATOR") << QString::fromLatin1(key) << true;
        }
    }
    // Each row prepares one of three outcomes before the dispatch: the refusal box, a login dialog
    // filled in for the same login, or the exit question answered with No so that the program
    // outlives the test's checks.
    void waysOutKeepTheRightsOfTheLogIn()
    {
        QFETCH(QString, who);
        QFETCH(QString, key);
        QFETCH(bool, runs);
        RightsProgram p(who);
        QCOMPARE(p.menuItem(key)->isEnabled(), runs);
        ScriptedAnswerer answers;
        testsupport::ModalScript script;
        const bool logOff = key == QLatin1String("mnuGeneral_Logoff");
        if (!runs)
            answers.expect(QStringLiteral("Tavo"), kRefused);
        else if (logOff)
            script.then(QStringLiteral("frm_Login"), [who](QDialog *d) {
                // The name is captured by value because this runs later, from inside the dispatch,
                // when the dialog appears.
                testsupport::fill(d, QStringLiteral("txt_LoginName"), who);
                testsupport::fill(d, QStringLiteral("txt_Password"), QStringLiteral("pw"));
                testsupport::click(d, QStringLiteral("cmd_Login"));
            });
        else
            answers.expect(QStringLiteral("Exit Confirmation"), QStringLiteral("Are You Sure You Want to Exit....."),
                           widgets::Answer::No);
        shell::DispatchMenuKey(key);
        // In the refused and shut-down rows the script has no steps, and it must still report
        // itself done and free of problems.
        QVERIFY2(script.done() && script.problems().isEmpty(), qPrintable(script.problems().join(u'\n')));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
    }

    // The shipped Operator's menu: the administration greyed, a menu with
    // nothing left open greyed with it; every item open to the
    // administrator. A log off brings the new login's menu and toolbar.
    void menuFollowsEachLogin()
    {
        RightsProgram p(QStringLiteral("OPERATOR"));
        QSet<QString> expected{QStringLiteral("mnuSysAdvOptions")};
        for (const char *key : core::administrationKeys())
            expected << QLatin1String(key);
        // The sets are compared whole, so an item greyed without reason fails the test just as one
        // left open by mistake does.
        QCOMPARE(p.closedItems(), expected);
        QVERIFY(p.menuItem(QStringLiteral("mnuUtilSecurityManagement"))->isEnabled()); // Change Password
        QVERIFY(p.button(QStringLiteral("Backup"))->isEnabled());

        // Changes the login inside the running program, so the same menu and toolbar have to be
        // brought up to date. A failed QVERIFY2 returns only from this lambda, and the comparison
        // after the call then still runs. The login being left must itself be allowed to log off,
        // which rules out KEEPER here.
        const auto logInAs = [&](const QString &name) {
            testsupport::ModalScript script;
            script.then(QStringLiteral("frm_Login"), [name](QDialog *d) {
                testsupport::fill(d, QStringLiteral("txt_LoginName"), name);
                testsupport::fill(d, QStringLiteral("txt_Password"), QStringLiteral("pw"));
                testsupport::click(d, QStringLiteral("cmd_Login"));
            });
            shell::DispatchMenuKey(QStringLiteral("mnuGeneral_Logoff"));
            QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        };
        logInAs(QStringLiteral("ADMINISTRATOR"));
        // Going from OPERATOR to ADMINISTRATOR must open items again, not only close more of them.
        QCOMPARE(p.closedItems(), QSet<QString>());
        logInAs(QStringLiteral("CLERK"));
        // Daily Backup closed too leaves BackUp Management nothing open.
        expected << QStringLiteral("mnuAccCPV") << QStringLiteral("mnuUtilBackupDatabase")
                 << QStringLiteral("mnuToolsBackUp");
        // The set still holds what OPERATOR had closed, because CLERK is the same type with three
        // more keys shut: two by their letters and the menu around the backup as a result.
        QCOMPARE(p.closedItems(), expected);
        QVERIFY(!p.button(QStringLiteral("CPV"))->isEnabled());
        QVERIFY(!p.button(QStringLiteral("Backup"))->isEnabled());
        QVERIFY(p.button(QStringLiteral("CRV"))->isEnabled());
    }

    // A menu whose own letter closes it closes all it holds, shortcuts too;
    // a key no rights object carries is left open and is not refused.
    void closedMenusAndKeysNoObjectCarries()
    {
        Program p(false);
        const int winNew = core::rightsObjectPositions().value(QStringLiteral("MNUWINNEW"));
        // Object names are stored scrambled, so the new one is scrambled too. Afterwards no object
        // is called mnuWinNew, and its old row answers to mnuRetired.
        gConnection.execute(QStringLiteral("UPDATE sec_RightsObjects SET MenuName = :m WHERE ObjectId = :id"),
                            {{"m", core::ScrambleText(QStringLiteral("mnuRetired"), 40)}, {"id", winNew}});
        // The N for mnuRetired falls on the row that used to be mnuWinNew. If rights were looked
        // up by position and not by name, mnuWinNew would wrongly be greyed below.
        addLogin(2, QStringLiteral("CLERK"), QStringLiteral("Operator"),
                 testsupport::typeRightsWith(
                     2, {{QStringLiteral("mnuAccounts"), u'N'}, {QStringLiteral("mnuRetired"), u'N'}}));
        shell::registerWindow(QStringLiteral("frm_JournalVoucher"), [] { return new Probe; });
        p.login(QStringLiteral("CLERK"), QStringLiteral("pw"));
        QMenuBar *bar = p.main()->SmartMenu();
        QVERIFY(!bar->findChild<QMenu *>(QStringLiteral("mnuAccounts"))->menuAction()->isEnabled());
        // CLERK gets no N for mnuAccJV here, so only the letter of the menu that holds it can have
        // closed it. The CRV button follows that menu in the same way.
        QVERIFY(!bar->findChild<QAction *>(QStringLiteral("mnuAccJV"))->isEnabled());
        QVERIFY(!p.main()->Toolbar1()->findChild<QAction *>(QStringLiteral("CRV"))->isEnabled());
        p.main()->activateWindow();
        QApplication::setActiveWindow(p.main());
        QTest::keySequence(p.main(), QKeySequence(QStringLiteral("Ctrl+J")));
        QVERIFY(!shell::openedWindow(QStringLiteral("frm_JournalVoucher")));
        QVERIFY(bar->findChild<QAction *>(QStringLiteral("mnuWinNew"))->isEnabled());
        ScriptedAnswerer answers;
        answers.expectAny(); // the information box
        shell::DispatchMenuKey(QStringLiteral("mnuWinNew"));
        QVERIFY(answers.clean());
        // Checking the text tells the information box from the refusal box, since expectAny would
        // accept either.
        QVERIFY(answers.shown().first().text.startsWith(QLatin1String("Kessan")));
    }
};

TAVO_TEST_MAIN(TestMenuRights)
#include "tst_menurights.moc"

// A new user's first day with the program as main starts it: a fresh data
// folder, the administrator's first password, the full menu with the
// toolbar hidden, the toolbar setting, log off and on, and quitting. Also
// the start-up without a connection.
#include "answerer.h"
#include "core/appconfig.h"
#include "core/schema.h"
#include "modal.h"
#include "platform/login/loginmanager.h"
#include "platform/login/password.h"
#include "platform/login/profile.h"
#include "platform/settings/settings.h"
#include "platform/widgets/program.h"
#include "shell/dispatch.h"
#include "shell/frm_main.h"
#include "shell/frm_registryconfigration.h"
#include "shell/frmsplash.h"
#include "shell/startup.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>

using namespace shell;
using namespace core;
using db::gConnection;
using widgets::Answer;

namespace {
// Skips a login form that exists but is hidden, so null means none is on screen;
// startUpWithoutAConnection relies on that to show that no login was offered.
QDialog *loginForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frm_Login") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

// Counts depth first: a submenu's own entry counts as one, then everything below it, and
// separators count too, being actions. A menu title over two items and a separator therefore gives
// 4.
int menuEntries(const QList<QAction *> &actions)
{
    int n = 0;
    for (QAction *a : actions) {
        ++n;
        if (a->menu())
            n += menuEntries(a->menu()->actions());
    }
    return n;
}

// Puts the picture beside the test executable, whatever the working directory is.
QString shotPath(const char *name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name));
}
} // namespace

class TestFirstDay : public QObject {
    Q_OBJECT
    int m_ended = -1;
    // A member, not a local, so that the password file still exists when firstDay starts the
    // program a second time; the folder goes with the test object.
    QTemporaryDir m_pgPass;

private slots:
    // Qt Test runs this before each test function, so neither test sees the settings, data folder,
    // login state or open connection of the other.
    void init()
    {
        // -1 stands for "not ended", which keeps it apart from the exit code 0 of a normal quit.
        m_ended = -1;
        widgets::setEndProgramHandler([this](int code) { m_ended = code; });
        QFile::remove(settings::storePath());
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        gConnection.close();
        login::LoginManager::instance().reset();
        clearWindowRegistry();
        registerShellWindows();
        resetAppConfig();
    }
    // Also runs when a check has failed and left the test function early, so the objects made by
    // StartUp are taken down either way. The handler is replaced because it captures this test
    // object.
    void cleanup()
    {
        EndProgramObjects();
        widgets::setEndProgramHandler({});
    }

    // One continuous story: each step needs the state left by the one before, so steps can't be
    // reordered or run alone.
    void firstDay()
    {
        const QString dataFile = login::defaultProfile().file;
        if (testsupport::testEngine() == db::Engine::PostgreSQL) {
            // A new server database, its password in libpq's own file.
            db::ConnectionProfile p = testsupport::newEmptyDatabase();
            QFile f(m_pgPass.filePath(QStringLiteral("pgpass")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The last three values go in with a single arg call, so a percent sign followed by a
            // digit inside the password is not taken for a placeholder.
            f.write(QStringLiteral("%1:%2:%3:%4:%5\n")
                        .arg(p.host)
                        .arg(p.port)
                        .arg(p.database, p.user, p.password)
                        .toUtf8());
            // On Unix, libpq ignores a password file that group or others can access.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            f.close();
            qputenv("PGPASSFILE", f.fileName().toLocal8Bit());
            // The stored profile carries no password, so the connection has to find it through
            // PGPASSFILE.
            p.password.clear();
            login::storeProfile(p);
        } else {
            // Without this check, finding the file after StartUp would not prove that StartUp made
            // it.
            QVERIFY(!QFile::exists(dataFile));
        }

        // Start: the login form, on a database made just now.
        testsupport::ScriptedAnswerer answers;
        // StartUp returns with the login form on screen and doesn't wait for the login, so the
        // test can drive the form itself.
        QVERIFY(StartUp());
        if (testsupport::testEngine() == db::Engine::SQLite) {
            QVERIFY(QFile::exists(dataFile));
            QCOMPARE(gConnection.serverName(), dataFile);
        } else {
            QVERIFY(!QFileInfo::exists(dataFile)); // a server's workstation makes no file of its own
        }
        QCOMPARE(schema::schemaVersion(gConnection), schema::kCurrentVersion);
        QVERIFY(!startedSplash()->isVisible());
        QCOMPARE(startedSplash()->lbl_ProductName->text(), QStringLiteral("Tavo"));
        frm_Main *main = startedMainWindow();
        QVERIFY(!main->isVisible());
        QDialog *form = loginForm();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tavo - Login"));
        // The hint is visible while the administrator has no password; both later logins check
        // that it is gone.
        QVERIFY(form->findChild<QLabel *>(QStringLiteral("lbl_Hint"))->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->grab().save(shotPath("login.png")));

        // The administrator chooses the password and is in.
        testsupport::ModalScript script;
        // Queued before the login click, because that click brings up the dialog this step
        // answers.
        script.then(QStringLiteral("frm_SetPassword"), [](QDialog *d) {
            testsupport::fill(d, QStringLiteral("txt_NewPassword"), QStringLiteral("Shop-2024"));
            testsupport::fill(d, QStringLiteral("txt_ConfirmPassword"), QStringLiteral("Shop-2024"));
            testsupport::click(d, QStringLiteral("cmd_OK"));
        });
        // txt_Password is left empty: with no password set yet, the login leads to
        // frm_SetPassword.
        testsupport::fill(form, QStringLiteral("txt_LoginName"), QStringLiteral("ADMINISTRATOR"));
        testsupport::click(form, QStringLiteral("cmd_Login"));
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QTRY_VERIFY(main->isFirstActivationDone());
        QVERIFY(main->isVisible());
        QCOMPARE(login::LoginManager::instance().CurrentLoginID(), 1);
        QVERIFY(main->windowTitle().startsWith(QLatin1String("Kessan M < Version : ")));
        // The total includes submenu titles and separators, as menuEntries counts them, so adding
        // even a separator to the menu changes it.
        QCOMPARE(menuEntries(main->SmartMenu()->actions()), 95);
        QVERIFY(!main->Toolbar1()->isVisible());

        // The toolbar setting shows the toolbar.
        main->SmartMenu()->findChild<QAction *>(QStringLiteral("mnuShowToolBar"))->trigger();
        auto *setting = qobject_cast<frm_RegistryConfigration *>(
            openedWindow(QStringLiteral("frm_RegistryConfigration")));
        QVERIFY(setting);
        QVERIFY(!setting->Chk_ShowMainToolBar->isChecked());
        setting->Chk_ShowMainToolBar->click();
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("Registry Configurations Saved Successfully"));
        setting->cmd_Transfer->click();
        // The setting takes effect at once, without a new start.
        QVERIFY(main->Toolbar1()->isVisible());
        QTRY_VERIFY(main->desktop()->subWindowList().isEmpty());

        // Log off and on again.
        script.then(QStringLiteral("frm_Login"), [](QDialog *d) {
            QVERIFY(!d->findChild<QLabel *>(QStringLiteral("lbl_Hint"))->isVisible());
            // Mixed case here, capitals at the other logins: both spellings must reach the same
            // account.
            testsupport::fill(d, QStringLiteral("txt_LoginName"), QStringLiteral("Administrator"));
            testsupport::fill(d, QStringLiteral("txt_Password"), QStringLiteral("Shop-2024"));
            testsupport::click(d, QStringLiteral("cmd_Login"));
        });
        main->SmartMenu()->findChild<QAction *>(QStringLiteral("mnuGeneral_Logoff"))->trigger();
        // The login form is answered while the log off action is still running, so the script is
        // already finished here and no polling is needed.
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QVERIFY(main->isVisible());
        QCOMPARE(main->windowTitle(), main->buildCaption());

        // And quits.
        answers.expect(QStringLiteral("Exit Confirmation"), QStringLiteral("Are You Sure You Want to Exit....."),
                       Answer::Yes);
        main->SmartMenu()->findChild<QAction *>(QStringLiteral("mnu_General_ShutDown"))->trigger();
        // The handler only records the code and returns, so the program's objects are still there
        // and have to be ended before the next start.
        QCOMPARE(m_ended, 0);
        QVERIFY(answers.clean());

        // The next morning: the password holds and the toolbar is shown.
        EndProgramObjects();
        // init does not run in between, so this start finds the database and settings the first
        // run left behind.
        QVERIFY(StartUp());
        QVERIFY(login::verifyPassword(
            QStringLiteral("Shop-2024"),
            gConnection.scalar(QStringLiteral("SELECT Password FROM LoginInfo WHERE LoginId = 1")).toString()));
        // Fetched again, as the earlier pointer belongs to the run that has ended; for the same
        // reason the main window is asked for anew below instead of using main.
        form = loginForm();
        QVERIFY(!form->findChild<QLabel *>(QStringLiteral("lbl_Hint"))->isVisible());
        testsupport::fill(form, QStringLiteral("txt_LoginName"), QStringLiteral("ADMINISTRATOR"));
        testsupport::fill(form, QStringLiteral("txt_Password"), QStringLiteral("Shop-2024"));
        testsupport::click(form, QStringLiteral("cmd_Login"));
        QTRY_VERIFY(startedMainWindow()->isFirstActivationDone());
        QVERIFY(startedMainWindow()->Toolbar1()->isVisible());
        // The environment belongs to the whole process and would otherwise carry over into the
        // next test.
        qunsetenv("PGPASSFILE");
    }

    void startUpWithoutAConnection()
    {
        // Nothing is expected to listen on port 1 of the local machine, so the connection attempt
        // fails without needing a server.
        login::storeProfile(db::ConnectionProfile::postgres(QStringLiteral("127.0.0.1"), 1, QStringLiteral("tavo"),
                                                            QStringLiteral("tavo")));
        testsupport::ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"), QStringLiteral(" Connection Cann't Established with the DB Server."));
        testsupport::ModalScript script;
        // Cancelling the connection dialog is what makes StartUp give up and return false.
        script.then(QStringLiteral("frm_Connection"),
                    [](QDialog *d) { testsupport::click(d, QStringLiteral("cmd_Cancel")); });
        QVERIFY(!StartUp());
        QVERIFY(script.done());
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().first().buttons, widgets::Buttons::Ok);
        QVERIFY(!loginForm());
        // After a failed start the main window and splash still exist, merely hidden; cleanup ends
        // them.
        QVERIFY(!startedMainWindow()->isVisible());
        QVERIFY(!startedSplash()->isVisible());
        QVERIFY(!gConnection.isOpen());
        // An unreachable server must not make the program fall back to a local data file.
        QVERIFY(!QFileInfo::exists(login::defaultProfile().file));
    }
};

TAVO_TEST_MAIN(TestFirstDay)
#include "tst_firstday.moc"

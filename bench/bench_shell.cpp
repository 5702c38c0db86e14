// The shell's start-up: from the process's start to the login form on a
// fresh data folder (the database made on the way) and on an existing one,
// the main window with its menu in memory, one password check, and the
// log-in's answer for a known and an unknown name.
//   ninja -C build bench_shell && build/bin/bench_shell
#include "platform/login/loginmanager.h"
#include "platform/login/password.h"
#include "shell/dispatch.h"
#include "shell/frm_main.h"
#include "shell/startup.h"

#include "benchsupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since the kernel started this process.
double sinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    // Without /proc the answer is -1, which main prints like any other figure.
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The process name, the second field, stands in parentheses and may hold spaces or a ')' of
    // its own, so the split begins after the last ')'. Index 0 is then the line's third field.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // The start is counted in clock ticks since boot, so it is set against the boot clock. At 100
    // ticks a second, a start of 250000 is 2500 s; a clock at 2500.35 s gives 350 ms.
    return (now.tv_sec + now.tv_nsec / 1e9 - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

double residentMB() { return bench::memoryMb("VmRSS:"); }

// Runs the event loop until a visible frm_Login is exposed, that is, until the window system can
// show it. Gives null after five seconds, or if the widget of that name is not a QDialog.
QDialog *waitForLoginForm()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frm_Login") && w->isVisible() && w->windowHandle()
                && w->windowHandle()->isExposed())
                return qobject_cast<QDialog *>(w);
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    char folder[] = "/tmp/tavo-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    // Set before QApplication exists, so that folders looked up through these variables lie in the
    // temporary folder and not in the user's home.
    qputenv("HOME", folder);
    qputenv("XDG_DATA_HOME", QByteArray(folder) + "/share");
    qputenv("XDG_CONFIG_HOME", QByteArray(folder) + "/config");
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavo"));
    shell::prepareApplication();
    shell::registerShellWindows();

    const double mainEntered = sinceProcessStart();
    QElapsedTimer t;
    t.start();
    if (!shell::StartUp() || !waitForLoginForm()) {
        std::fprintf(stderr, "the login form did not come\n");
        return 1;
    }
    std::printf("first start, database made:  %6.0f ms from process start to the login form (%.0f ms before main)\n",
                sinceProcessStart(), mainEntered);

    // Ends the first start's objects so that StartUp can run again in this process, now on the
    // database made above. The clock restarts afterwards, which leaves the teardown out of the
    // figure.
    shell::EndProgramObjects();
    t.restart();
    if (!shell::StartUp() || !waitForLoginForm())
        return 1;
    std::printf("start on the existing database: %4lld ms from main to the login form\n", t.elapsed());

    // The form is filled with this same password below, so it must be set before the click.
    login::LoginManager::instance().setPassword(1, QStringLiteral("bench"));
    QDialog *form = waitForLoginForm();
    form->findChild<QLineEdit *>(QStringLiteral("txt_LoginName"))->setText(QStringLiteral("ADMINISTRATOR"));
    form->findChild<QLineEdit *>(QStringLiteral("txt_Password"))->setText(QStringLiteral("bench"));
    t.restart();
    form->findChild<QPushButton *>(QStringLiteral("cmd_Login"))->click();
    // The click only begins the log-in's work; the first activation needs events to run. After
    // five seconds the wait ends and the time is printed as it stands.
    while (!shell::startedMainWindow()->isFirstActivationDone() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("log-in to the main window:      %4lld ms\n", t.elapsed());
    shell::startedMainWindow()->resize(1280, 800);
    // Lets the resize's layout and painting finish, so that the memory is read with the window
    // drawn.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    std::printf("main window with its menu:      %6.1f MB resident\n", residentMB());

    const QString hash = login::hashPassword(QStringLiteral("bench"));
    // The hash is made before the clock restarts, so only the checks count. The clock gives whole
    // milliseconds; ten checks in 437 ms print as 43.7.
    t.restart();
    const int checks = 10;
    for (int i = 0; i < checks; ++i)
        login::verifyPassword(QStringLiteral("bench"), hash);
    std::printf("one password check:             %6.1f ms (%d iterations)\n", t.elapsed() / double(checks),
                login::passwordIterations());

    // A name that exists and one that does not take alike: the time of the
    // answer does not tell which names are there.
    login::LoginManager &lm = login::LoginManager::instance();
    auto loginCheck = [&](const QString &name) {
        QElapsedTimer c;
        c.start();
        for (int i = 0; i < checks; ++i)
            lm.checkLogin(name, QStringLiteral("wrong"));
        return c.elapsed() / double(checks);
    };
    const double known = loginCheck(QStringLiteral("ADMINISTRATOR"));
    const double unknown = loginCheck(QStringLiteral("NOBODY"));
    std::printf("log-in refused, known name:     %6.1f ms\n", known);
    // A ratio near 1 is the wanted result: 42 ms against 40 ms prints 1.05.
    std::printf("log-in refused, unknown name:   %6.1f ms (%.2f of the known)\n", unknown, unknown / known);

    // The shell's objects go before the folder that holds their data is removed.
    shell::EndProgramObjects();
    QDir(QString::fromLocal8Bit(folder)).removeRecursively();
    return 0;
}

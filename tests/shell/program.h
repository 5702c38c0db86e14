// The program as the shell tests drive it: started on a fresh database with
// the administrator's password set and, unless asked otherwise, logged in;
// the end of the program is recorded instead of ending the test.
#pragma once

#include "core/appconfig.h"
#include "modal.h"
#include "platform/login/loginmanager.h"
#include "platform/settings/settings.h"
#include "platform/widgets/program.h"
#include "shell/dispatch.h"
#include "shell/frm_main.h"
#include "shell/startup.h"
#include "testdb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QTest>

namespace testsupport {

// A window of a later subsystem: counts how often it is made and may
// refuse to close, as an entry window in New or Edit mode does.
struct Probe : QWidget {
    static inline int made = 0;
    static inline int closesAsked = 0; // all probes, also those deleted since
    bool refuse = false;
    int closeAsked = 0;
    Probe() { ++made; }
    void closeEvent(QCloseEvent *e) override
    {
        ++closeAsked;
        ++closesAsked;
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

inline QDialog *visibleLoginForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frm_Login") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

struct Program {
    FreshDatabase fresh;
    int ended = -1;

    explicit Program(bool logIn = true)
    {
        settings::deleteSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"));
        core::resetAppConfig();
        widgets::setEndProgramHandler([this](int code) { ended = code; });
        login::LoginManager::instance().setPassword(1, QStringLiteral("pw"));
        shell::clearWindowRegistry();
        shell::registerShellWindows();
        shell::registerWindow(QStringLiteral("frm_RegionInfo"), [] { return new Probe; });
        if (!shell::StartUp())
            qFatal("the program did not start");
        if (logIn)
            login(QStringLiteral("ADMINISTRATOR"), QStringLiteral("pw"));
    }
    ~Program()
    {
        shell::EndProgramObjects();
        widgets::setEndProgramHandler({});
        shell::clearWindowRegistry();
    }
    static void login(const QString &name, const QString &password)
    {
        QDialog *form = visibleLoginForm();
        QVERIFY(form);
        fill(form, QStringLiteral("txt_LoginName"), name);
        fill(form, QStringLiteral("txt_Password"), password);
        click(form, QStringLiteral("cmd_Login"));
        QTRY_VERIFY(main()->isFirstActivationDone());
    }
    static shell::frm_Main *main() { return shell::startedMainWindow(); }
    static QList<QMdiSubWindow *> children() { return main()->desktop()->subWindowList(); }
    static Probe *openProbe(const QString &name)
    {
        shell::registerWindow(name, [] { return new Probe; });
        return static_cast<Probe *>(shell::openWindow(name));
    }
};

// The program logged in as the administrator, and the subsystem's windows
// opened as the menu opens them.
struct WindowDesk {
    Program program;

    // Opens the window a menu key opens, and lets its first activation run.
    template <typename W>
    W *open(const QString &menuKey)
    {
        shell::DispatchMenuKey(menuKey);
        W *w = qobject_cast<W *>(shell::openedWindow(shell::windowForMenuKey(menuKey)));
        if (w)
            QTest::qWait(0);
        return w;
    }
    template <typename W>
    W *openByName(const QString &name)
    {
        W *w = qobject_cast<W *>(shell::openWindow(name));
        QTest::qWait(0);
        return w;
    }
};

} // namespace testsupport

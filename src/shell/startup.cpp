#include "shell/startup.h"

#include "core/schema.h"
#include "core/scrambler.h"
#include "platform/login/loginmanager.h"
#include "platform/widgets/messagebox.h"
#include "shell/frm_main.h"
#include "shell/frmsplash.h"
#include "shell/pictures.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <map>
#include <memory>

namespace shell {
namespace {
std::unique_ptr<frmSplash> gSplash;
std::unique_ptr<frm_Main> gMainForm;

std::map<QString, std::function<void()>> &startUpTasks()
{
    static std::map<QString, std::function<void()>> tasks;
    return tasks;
}
} // namespace

void registerStartUpTask(const QString &name, std::function<void()> task) { startUpTasks()[name] = std::move(task); }

void prepareApplication()
{
    QFont ui(QStringLiteral("DejaVu Sans"));
    ui.setPointSizeF(9);
    QApplication::setFont(ui);
    // No application display name: Qt would add it to every title the
    // window manager shows ("Exit Confirmation — Tavo").
    QApplication::setWindowIcon(applicationIcon());
}

bool StartUp()
{
    login::LoginManager &lm = login::LoginManager::instance();
    lm.setUnscrambler([](const QByteArray &b) { return core::UnscrambleText(b); });
    lm.setDatabasePreparer([](db::Connection &c) { core::schema::prepareDatabase(c); });

    gSplash = std::make_unique<frmSplash>();
    lm.SetApplicationTitle(widgets::applicationTitle());
    lm.SetApplicationPath(QCoreApplication::applicationDirPath());
    // The main window loads here, hidden, before the connection is made.
    gMainForm = std::make_unique<frm_Main>();
    lm.SetMainForm(gMainForm.get());
    lm.SetSplashForm(gSplash.get());
    lm.SetStartingUp(true);
    lm.SetMenu(gMainForm->SmartMenu());

    if (lm.Connect()) {
        for (const auto &[name, task] : startUpTasks()) {
            try {
                task();
            } catch (const std::exception &) {
            }
        }
        // From here the login form drives: a good login shows the main window.
        lm.LoginForm()->show();
        return true;
    }
    widgets::msgBox(QStringLiteral(" Connection Cann't Established with the DB Server."));
    return false;
}

void EndProgramObjects()
{
    login::LoginManager::instance().reset();
    gMainForm.reset();
    gSplash.reset();
    db::gConnection.close();
}

frm_Main *startedMainWindow() { return gMainForm.get(); }
frmSplash *startedSplash() { return gSplash.get(); }

} // namespace shell

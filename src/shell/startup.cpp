#include "shell/startup.h"

#include "core/rights.h"
#include "core/schema.h"
#include "core/scrambler.h"
#include "platform/db/savepath.h"
#include "platform/login/loginmanager.h"
#include "platform/widgets/messagebox.h"
#include "shell/frm_main.h"
#include "shell/frmsplash.h"
#include "shell/pictures.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QThread>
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

// The program's rights as the login component reads and writes them.
class ProgramRights : public login::RightsRules {
public:
    QSet<QString> closedMenuKeys(qint32 employeeCode) override
    {
        QSet<QString> closed;
        const QHash<QString, QString> rights = core::menuRightsOf(employeeCode);
        for (auto it = rights.cbegin(); it != rights.cend(); ++it)
            if (it.value() == QLatin1String("NOTHING"))
                closed.insert(it.key());
        return closed;
    }
    QString letters(const QByteArray &stored) override { return core::UnscrambleText(stored); }
    QByteArray stored(const QString &letters) override { return core::ScrambleText(letters, 500); }
    QString letterText(const QString &letter) override { return core::RightLetterText(letter); }
    QHash<QString, int> positions() override { return core::rightsObjectPositions(); }
    void requireAdministrator() override { core::requireWorkingAdministrator(); }
};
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
    // A save kept waiting by another program's lock freezes the window for
    // seconds: the cursor says why.
    db::setWaitSignal([](bool waiting) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            return;
        if (waiting)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

bool StartUp()
{
    login::LoginManager &lm = login::LoginManager::instance();
    lm.setUnscrambler([](const QByteArray &b) { return core::UnscrambleText(b); });
    lm.setDatabasePreparer([](db::Connection &c) { core::schema::prepareDatabase(c); });
    lm.setRightsRules(std::make_shared<ProgramRights>());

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

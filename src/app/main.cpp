// The program Tavo: every subsystem registers its windows, then the shell's
// start-up hands over to the login component and the event loop runs.
#include "app/windows.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavo"));
    shell::prepareApplication();

    app::registerProgramWindows();

    if (!shell::StartUp()) {
        shell::EndProgramObjects();
        return 1;
    }
    const int rc = app.exec();
    shell::EndProgramObjects();
    return rc;
}

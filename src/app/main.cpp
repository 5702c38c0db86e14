// Start-up of the program: for now it opens (or creates, or upgrades) the
// database on the embedded default and shows the main window.
#include "platform/db/connection.h"
#include "platform/widgets/messagebox.h"
#include "shell/core/schema.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavo"));
    QApplication::setApplicationDisplayName(widgets::applicationTitle());

    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    try {
        db::gConnection.open(db::ConnectionProfile::sqlite(QDir(dir).filePath(QStringLiteral("tavo.db"))));
        shell::schema::prepareDatabase(db::gConnection);
    } catch (const db::Error &e) {
        widgets::msgBox(QStringLiteral(" Connection Cann't Established with the DB Server.") + u'\n' + e.message());
        return 1;
    }
    QMainWindow w;
    w.setWindowTitle(widgets::applicationTitle());
    w.showMaximized();
    const int rc = app.exec();
    db::gConnection.close();
    return rc;
}

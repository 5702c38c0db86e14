// Restores a backup into a PostgreSQL database as the program does, saying
// each step of the restore on its standard output; tst_backup kills it
// while PostgreSQL's tools work for it. When the new database has been
// made it waits for a line on its standard input, so that the test can
// get ready. Arguments: the backup file and the database; the server comes
// from TAVO_TEST_PGHOST, PGPORT, PGUSER and PGPASSWORD.
#include "admin/backup.h"
#include "platform/db/connection.h"

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavo"));
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tavo_restorer <backup file> <database>\n");
        return 2;
    }
    try {
        db::gConnection.open(
            db::ConnectionProfile::postgres(qEnvironmentVariable("TAVO_TEST_PGHOST", QStringLiteral("127.0.0.1")),
                                            qEnvironmentVariableIntValue("TAVO_TEST_PGPORT"), args.at(2),
                                            qEnvironmentVariable("TAVO_TEST_PGUSER", QStringLiteral("tavo")),
                                            qEnvironmentVariable("TAVO_TEST_PGPASSWORD")));
        admin::backup::setRestoreStepHook([](const QString &step, const QString &detail) {
            std::printf("%s: %s\n", qPrintable(step), qPrintable(detail));
            std::fflush(stdout);
            if (step == QLatin1String("database created")) {
                char line[64];
                if (!std::fgets(line, sizeof line, stdin))
                    std::exit(3);
            }
        });
        admin::backup::restoreDatabase(args.at(1));
        std::printf("restored\n");
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

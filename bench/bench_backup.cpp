// Backup and restore of the benchmark book (made by bench_ledger): the
// time of a backup, of checking the file, and of restoring it, and the
// file's size. The book is restored from its own backup, so it ends as it
// began. Run on demand (scripts/bench.sh); it asserts nothing.
//
//   bench_backup sqlite <file> <backup folder>
//   bench_backup postgres <host> <port> <database> <user> <backup folder>   (password: TAVO_BENCH_PGPASSWORD)
#include "admin/backup.h"
#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <functional>

using db::gConnection;

namespace {

void say(const QString &s)
{
    std::printf("%s\n", qPrintable(s));
    std::fflush(stdout);
}

double seconds(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    db::ConnectionProfile profile;
    QString folder;
    if (a.size() >= 4 && a[1] == QLatin1String("sqlite")) {
        profile = db::ConnectionProfile::sqlite(a[2]);
        folder = a[3];
    } else if (a.size() >= 7 && a[1] == QLatin1String("postgres")) {
        profile = db::ConnectionProfile::postgres(a[2], a[3].toInt(), a[4], a[5],
                                                  qEnvironmentVariable("TAVO_BENCH_PGPASSWORD"));
        folder = a[6];
    } else {
        say(QStringLiteral(
            "usage: bench_backup sqlite <file> <folder> | postgres <host> <port> <database> <user> <folder>"));
        return 2;
    }
    try {
        settings::saveSetting(QStringLiteral("Backup"), QStringLiteral("Folder"), QDir(folder).absolutePath());
        settings::saveSetting(QStringLiteral("Backup"), QStringLiteral("RestoreSeconds"), QStringLiteral("600"));
        gConnection.open(profile);
        core::LoadAppConfig();
        say(QStringLiteral("engine: %1, vouchers: %2")
                .arg(gConnection.isSqlite() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"))
                .arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong()));
        const QString file = admin::backup::backupFilePath(QStringLiteral("bench"));
        say(QStringLiteral("  backup   %1 s").arg(seconds([&] { admin::backup::writeBackup(file); }), 8, 'f', 1));
        say(QStringLiteral("  size     %1 MB").arg(QFileInfo(file).size() / 1e6, 8, 'f', 1));
        say(QStringLiteral("  check    %1 s").arg(seconds([&] { admin::backup::checkBackupFile(file); }), 8, 'f', 1));
        say(QStringLiteral("  restore  %1 s").arg(seconds([&] { admin::backup::restoreDatabase(file); }), 8, 'f', 1));
        gConnection.close();
    } catch (const admin::backup::BackupError &e) {
        say(QStringLiteral("error# %1: %2").arg(e.number()).arg(e.description()));
        return 1;
    } catch (const db::Error &e) {
        say(QStringLiteral("error: %1").arg(e.message()));
        return 1;
    }
    return 0;
}

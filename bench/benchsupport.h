// What the document benchmarks share: printing, medians, the command line
// (a connection, and the options of a contention run), and the contention
// run's processes, each a workstation on its own connection.
#pragma once

#include "core/appconfig.h"
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/savepath.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bench {

inline void say(const QString &s)
{
    std::printf("%s\n", qPrintable(s));
    std::fflush(stdout);
}

// Median of n runs after one to warm up, in milliseconds; `before`, when
// given, runs untimed ahead of each timed run.
inline double timeIt(int n, const std::function<void()> &f, const std::function<void()> &before = {})
{
    std::vector<double> ms;
    f();
    for (int i = 0; i < n; ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

inline void report(const QString &what, double ms)
{
    say(QStringLiteral("  %1 %2 ms").arg(what, -52).arg(ms, 9, 'f', 3));
}

// A memory figure of this process from /proc/self/status ("VmRSS:" now,
// "VmHWM:" its peak), in MB; -1 when it cannot be read.
inline double memoryMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Takes "--name value" off the arguments.
inline QString takeOption(QStringList &args, const char *name, const QString &fallback)
{
    const int i = args.indexOf(QLatin1String(name));
    if (i < 0 || i + 1 >= args.size())
        return fallback;
    const QString v = args[i + 1];
    args.remove(i, 2);
    return v;
}

// "sqlite <file>" or "postgres <host> <port> <database> <user> [password]"
// after the program's name; the password may come from
// TAVO_BENCH_PGPASSWORD, so that it is not on a writer's command line.
inline std::optional<db::ConnectionProfile> profileFrom(const QStringList &args)
{
    if (args.size() >= 3 && args[1] == QLatin1String("sqlite"))
        return db::ConnectionProfile::sqlite(args[2]);
    if (args.size() >= 6 && args[1] == QLatin1String("postgres"))
        return db::ConnectionProfile::postgres(args[2], args[3].toInt(), args[4], args[5],
                                               args.value(6, qEnvironmentVariable("TAVO_BENCH_PGPASSWORD")));
    return std::nullopt;
}

// The connection the command line names; without one, the usage is said
// (the options after the connection's appended) and there is none.
inline std::optional<db::ConnectionProfile> profileOrUsage(const QStringList &args, const char *name,
                                                           const char *options = "")
{
    std::optional<db::ConnectionProfile> profile = profileFrom(args);
    if (!profile)
        say(QStringLiteral("usage: %1 sqlite <file> | postgres <host> <port> <database> <user> [password]%2")
                .arg(QLatin1String(name), QLatin1String(options)));
    return profile;
}

// The book a benchmark keeps between runs: its SQLite file made on the
// first run, an older build's book brought up to this one's schema (and
// how long that took said).
inline void openBook(const db::ConnectionProfile &profile)
{
    if (profile.engine == db::Engine::SQLite && !QFileInfo::exists(profile.file))
        db::createSqliteDatabase(profile.file, {});
    db::gConnection.open(profile);
    const int versionBefore = core::schema::schemaVersion(db::gConnection);
    QElapsedTimer prepared;
    prepared.start();
    core::schema::prepareDatabase(db::gConnection);
    if (versionBefore > 0 && versionBefore < core::schema::kCurrentVersion)
        say(QStringLiteral("upgraded the book from schema %1 to %2: %3 ms")
                .arg(versionBefore)
                .arg(core::schema::kCurrentVersion)
                .arg(prepared.elapsed()));
}

inline QString engineName()
{
    return db::gConnection.isSqlite() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

// The connection's own arguments, without a password.
inline QStringList connectionArgs(const QStringList &args, const db::ConnectionProfile &profile)
{
    return args.mid(1, profile.engine == db::Engine::SQLite ? 2 : 5);
}

// Runs this program once per writer ("--writer i" and the extra arguments
// after the connection's), all at once, and waits for them; says each one's
// last line and returns how many failed.
inline int runWriterProcesses(const QStringList &connectArgs, const db::ConnectionProfile &profile, int writers,
                              const QStringList &extra)
{
    if (!profile.password.isEmpty())
        qputenv("TAVO_BENCH_PGPASSWORD", profile.password.toUtf8());
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 0; w < writers; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 connectArgs + QStringList{QStringLiteral("--writer"), QString::number(w)} + extra);
        procs.push_back(std::move(p));
    }
    int failed = 0;
    for (auto &p : procs) {
        p->waitForFinished(-1);
        if (p->exitCode() != 0)
            ++failed;
        const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        if (!out.isEmpty())
            say(QStringLiteral("  writer: ") + out.split(u'\n').last());
    }
    return failed;
}

// A writer process of a contention run: saves count documents, the k-th
// by save(first + k); a save that fails is said and counted, and the last
// line says how many failed. 1 when any did.
inline int writeDocuments(int first, int count, const std::function<void(int n)> &save)
{
    int failed = 0;
    for (int k = 0; k < count; ++k) {
        try {
            save(first + k);
        } catch (const db::Error &e) {
            ++failed;
            say(QStringLiteral("failed: %1").arg(e.message()));
        }
    }
    say(QStringLiteral("failed %1").arg(failed));
    return failed ? 1 : 0;
}

// A run on the ledger benchmark's book: a writer of a contention run, the
// contention run itself, or the timings. A book made by an older build gets
// its version steps first.
struct BookRuns {
    std::function<int(int writer)> writer;
    std::function<int(const QStringList &connectArgs)> writers;
    std::function<void()> timings;
};
inline int runOnBook(const QStringList &args, const db::ConnectionProfile &profile, int writer, int writers,
                     const BookRuns &runs)
{
    try {
        db::gConnection.open(profile);
        if (writer < 0)
            core::schema::prepareDatabase(db::gConnection);
        core::LoadAppConfig();
        if (writer >= 0)
            return runs.writer(writer);
        say(QStringLiteral("engine: %1")
                .arg(db::gConnection.isSqlite() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL")));
        if (db::gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong() == 0) {
            say(QStringLiteral("the book is empty: run bench_ledger on it first"));
            return 2;
        }
        const int status = writers > 0 ? runs.writers(connectionArgs(args, profile)) : (runs.timings(), 0);
        db::gConnection.close();
        return status;
    } catch (const db::Error &e) {
        say(QStringLiteral("error: %1\n%2").arg(e.message(), e.sql()));
        return 1;
    }
}

// The main of a document benchmark on the ledger's book: the timings, or
// with --writers N a contention run of N processes saving --vouchers M
// documents each.
inline int documentBench(QStringList a, const char *name, const std::function<int(int writer, int vouchers)> &writer,
                         const std::function<int(const QStringList &connectArgs, const db::ConnectionProfile &,
                                                 int writers, int vouchers)> &writers,
                         const std::function<void()> &timings)
{
    const int writerCount = takeOption(a, "--writers", QStringLiteral("0")).toInt();
    const int writerNo = takeOption(a, "--writer", QStringLiteral("-1")).toInt();
    const int vouchers = takeOption(a, "--vouchers", QStringLiteral("500")).toInt();
    const std::optional<db::ConnectionProfile> given = profileFrom(a);
    if (!given) {
        say(QStringLiteral("usage: %1 sqlite <file> | postgres <host> <port> <database> <user> [password] "
                           "[--writers N [--vouchers M]]")
                .arg(QLatin1String(name)));
        return 2;
    }
    const db::ConnectionProfile profile = *given;
    return runOnBook(
        a, profile, writerNo, writerCount,
        {[&](int w) { return writer(w, vouchers); },
         [&](const QStringList &connectArgs) { return writers(connectArgs, profile, writerCount, vouchers); },
         timings});
}

// A contention run that relays each writer's last line and reports the
// documents it saved.
struct WritersRun {
    int failed = 0; // processes that did not end well
    double seconds = 0;
};

// Runs `writers` processes of this program at once, each with the
// arguments and "--writer k", and relays each one's last line.
inline WritersRun runWriterProcesses(const QStringList &args, int writers)
{
    QElapsedTimer t;
    t.start();
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 0; w < writers; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 args + QStringList{QStringLiteral("--writer"), QString::number(w)});
        procs.push_back(std::move(p));
    }
    WritersRun run;
    for (auto &p : procs) {
        p->waitForFinished(-1);
        if (p->exitCode() != 0)
            ++run.failed;
        const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        if (!out.isEmpty())
            say(QStringLiteral("  writer: ") + out.split(u'\n').last());
    }
    run.seconds = t.nsecsElapsed() / 1e9;
    return run;
}

// The documents a benchmark saved, found by their remarks.
struct SavedDocuments {
    qint64 count = 0, distinctNumbers = 0, unbalanced = 0;
};
// Unbalanced also counts a document without exactly linesEach lines, when
// that is above 0.
inline SavedDocuments savedDocuments(const QString &remarks, int linesEach = 0)
{
    const db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT COUNT(*) AS n, COUNT(DISTINCT VoucherNo) AS d FROM Voucher WHERE Remarks = :r"),
        {{"r", remarks}});
    SavedDocuments s;
    s.count = r.integer(QStringLiteral("n"));
    s.distinctNumbers = r.integer(QStringLiteral("d"));
    s.unbalanced =
        db::gConnection
            .scalar(
                QStringLiteral(
                    "SELECT COUNT(*) FROM (SELECT d.VoucherID FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = "
                    "d.VoucherID WHERE v.Remarks = :r GROUP BY d.VoucherID HAVING SUM(CASE WHEN d.DrOrCr = 'Dr' THEN "
                    "d.Amount ELSE 0 END) <> SUM(CASE WHEN d.DrOrCr = 'Cr' THEN d.Amount ELSE 0 END) "
                    "OR (:each > 0 AND COUNT(*) <> :each)) x"),
                {{"r", remarks}, {"each", linesEach}})
            .toLongLong();
    return s;
}

inline void removeDocuments(const QString &remarks)
{
    db::runInTransaction(db::gConnection, [&] {
        db::gConnection.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID IN "
                                               "(SELECT VoucherID FROM Voucher WHERE Remarks = :r)"),
                                {{"r", remarks}});
        db::gConnection.execute(QStringLiteral("DELETE FROM Voucher WHERE Remarks = :r"), {{"r", remarks}});
    });
}

} // namespace bench

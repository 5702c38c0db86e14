// What the document benchmarks share: a line printed at once, the median of
// timed runs, the connection named on the command line, and several writer
// processes of the same program run at once (workstations saving together).
#pragma once

#include "platform/db/connection.h"
#include "platform/db/savepath.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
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

// Median of n runs after one to warm up, in milliseconds.
inline double timeIt(int n, const std::function<void()> &f)
{
    std::vector<double> ms;
    f();
    for (int i = 0; i < n; ++i) {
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

// Takes "--name value" out of the arguments.
inline QString takeOption(QStringList &args, const char *name, const QString &fallback)
{
    const int i = int(args.indexOf(QLatin1String(name)));
    if (i < 0 || i + 1 >= args.size())
        return fallback;
    const QString v = args[i + 1];
    args.remove(i, 2);
    return v;
}

// "sqlite <file>" or "postgres <host> <port> <database> <user> [password]"
// after the program's name; the password may come from TAVO_BENCH_PGPASSWORD.
inline std::optional<db::ConnectionProfile> profileFrom(const QStringList &a)
{
    if (a.size() >= 3 && a[1] == QLatin1String("sqlite"))
        return db::ConnectionProfile::sqlite(a[2]);
    if (a.size() >= 6 && a[1] == QLatin1String("postgres"))
        return db::ConnectionProfile::postgres(a[2], a[3].toInt(), a[4], a[5],
                                               a.value(6, qEnvironmentVariable("TAVO_BENCH_PGPASSWORD")));
    return std::nullopt;
}

// The arguments that name the connection, for a writer process (the
// password goes by the environment).
inline QStringList connectionArgs(const QStringList &a, const db::ConnectionProfile &p)
{
    if (!p.password.isEmpty())
        qputenv("TAVO_BENCH_PGPASSWORD", p.password.toUtf8());
    return a.mid(1, p.engine == db::Engine::SQLite ? 2 : 5);
}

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

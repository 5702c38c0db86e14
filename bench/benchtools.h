// What every benchmark prints with and times by.
#pragma once

#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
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

// One figure, its name padded to width.
inline void report(const QString &what, double ms, int width = 52)
{
    say(QStringLiteral("  %1 %2 ms").arg(what, -width).arg(ms, 9, 'f', 3));
}

// The book named on the command line: "sqlite <file>" or "postgres <host>
// <port> <database> <user> [password]" (else the password from
// TAVO_BENCH_PGPASSWORD); nothing when the arguments name neither.
inline std::optional<db::ConnectionProfile> profileFromArguments(const QStringList &a)
{
    if (a.size() >= 3 && a[1] == QLatin1String("sqlite"))
        return db::ConnectionProfile::sqlite(a[2]);
    if (a.size() >= 6 && a[1] == QLatin1String("postgres"))
        return db::ConnectionProfile::postgres(a[2], a[3].toInt(), a[4], a[5],
                                               a.value(6, qEnvironmentVariable("TAVO_BENCH_PGPASSWORD")));
    return std::nullopt;
}

} // namespace bench

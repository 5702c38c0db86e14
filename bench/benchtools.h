// What every benchmark prints with and times by.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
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

} // namespace bench

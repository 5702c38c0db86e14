// The main of a benchmark that drives the program's windows on the ledger
// benchmark's book: offscreen unless a platform is chosen, the connection
// from the command line, then its timings.
#pragma once

#include "benchsupport.h"

#include <QApplication>

namespace bench {

inline int windowBenchMain(int argc, char **argv, const char *name, const std::function<void()> &timings)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const std::optional<db::ConnectionProfile> named = profileFrom(a);
    if (!named) {
        say(QStringLiteral("usage: %1 sqlite <file> | postgres <host> <port> <database> <user> [password]")
                .arg(QLatin1String(name)));
        return 2;
    }
    return runOnBook(a, *named, -1, 0, {nullptr, nullptr, timings});
}

} // namespace bench

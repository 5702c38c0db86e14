#include "platform/db/savepath.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
#include <chrono>
#include <thread>

namespace db {

namespace {
std::function<void(bool)> gWaitSignal;

Error busyRefusal(const Error &e)
{
    return Error(e.kind(),
                 QStringLiteral("Another program or workstation is writing to the database and did not let go of it "
                                "while Tavo waited. Nothing of what was being saved was written; what you entered is "
                                "kept. Save again in a moment.\nSQLite's own words: %1")
                     .arg(e.message().simplified()),
                 e.sql(), e.nativeCode());
}
} // namespace

void setWaitSignal(std::function<void(bool)> signal) { gWaitSignal = std::move(signal); }

void runInTransaction(Connection &c, const std::function<void()> &work)
{
    if (c.inTransaction()) {
        work();
        return;
    }
    QElapsedTimer spent;
    spent.start();
    bool waiting = false;
    const auto done = qScopeGuard([&] {
        c.limitBusyWait(0);
        if (waiting && gWaitSignal)
            gWaitSignal(false);
    });
    for (int attempt = 1;; ++attempt) {
        // SQLite waits for the lock inside a statement: briefly at first,
        // so the user sees the wait, then for what is left of the save's.
        const qint64 left = kSaveWaitMs - spent.elapsed();
        c.limitBusyWait(int(std::clamp<qint64>(left, 1, attempt == 1 ? kFirstBusyWaitMs : kSaveWaitMs)));
        try {
            Transaction t(c);
            work();
            t.commit();
            return;
        } catch (const Error &e) {
            if (!e.isRetryable())
                throw;
            const bool busy = e.isBusy();
            if (busy && (attempt >= kSaveAttempts || spent.elapsed() >= kSaveWaitMs))
                throw busyRefusal(e);
            if (attempt >= kSaveAttempts)
                throw;
            if (busy && !waiting && gWaitSignal) {
                waiting = true;
                gWaitSignal(true);
            }
        }
        // Random, so two workstations that collided do not collide again
        // in step; 2 ms growing to about 60 ms.
        const int ceilingMs = 2 << attempt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + QRandomGenerator::global()->bounded(ceilingMs)));
    }
}

} // namespace db

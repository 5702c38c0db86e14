#include "platform/db/savepath.h"

#include <QRandomGenerator>
#include <chrono>
#include <thread>

namespace db {

void runInTransaction(Connection &c, const std::function<void()> &work)
{
    if (c.inTransaction()) {
        work();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(c);
            work();
            t.commit();
            return;
        } catch (const Error &e) {
            if (!e.isRetryable() || attempt >= kSaveAttempts)
                throw;
        }
        // Random, so two workstations that collided do not collide again
        // in step; 2 ms growing to about 60 ms.
        const int ceilingMs = 2 << attempt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + QRandomGenerator::global()->bounded(ceilingMs)));
    }
}

} // namespace db

#include "shell/savepath.h"

#include <QThread>

namespace db {

void runInTransaction(Connection &c, const std::function<void()> &work)
{
    if (c.inTransaction()) {
        work();
        return;
    }
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(c);
            work();
            t.commit();
            return;
        } catch (const Error &e) {
            if (!e.isRetryable() || attempt >= kAttempts)
                throw;
            // Another workstation holds what this one needs: give it a moment.
            QThread::msleep(5 * attempt);
        }
    }
}

} // namespace db

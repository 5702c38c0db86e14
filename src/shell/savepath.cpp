/*
 * Opens a transaction, runs the caller's work and commits only if it returns without throwing.
 */
#include "shell/savepath.h"

#include "platform/db/connection.h"

namespace shell {

void runSave(const std::function<void()> &work)
{
    db::Transaction t(db::gConnection);
    work();
    t.commit();
}

} // namespace shell

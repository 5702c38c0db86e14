// The one save path: a unit of work in one transaction, run again as a
// whole when the server gives up on it for reasons that pass (a
// serialization failure, a deadlock, SQLite's busy database).
#pragma once

#include "platform/db/connection.h"

#include <functional>

namespace db {

// How many times a unit of work is run before its last error is reported.
constexpr int kSaveAttempts = 6;

// Opens a transaction on c, runs work and commits. When the work or the
// commit fails with an error that isRetryable(), everything is rolled back
// and the work runs again from its start, after a short random pause that
// grows with each attempt, up to kSaveAttempts times; then the last error
// is thrown. Any other exception rolls back and propagates at once.
// Called inside an open transaction it only runs work there: the outermost
// call owns the retry, since a part cannot be redone alone.
// work must be safe to run more than once: it reads what it needs inside
// and changes nothing outside the database until the call returns.
// Never runs the event loop.
void runInTransaction(Connection &c, const std::function<void()> &work);

} // namespace db

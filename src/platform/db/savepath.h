// The one save path: a unit of work in one transaction, run again as a
// whole when the server gives up on it for reasons that pass (a
// serialization failure, a deadlock, SQLite's busy database).
#pragma once

#include "platform/db/connection.h"

#include <functional>

namespace db {

// How many times a unit of work is run before its last error is reported.
constexpr int kSaveAttempts = 6;
// The longest a save waits in all for another program's or workstation's
// write lock on an SQLite database, and the wait of its first attempt: a
// lock another Tavo holds for its own save is let go within milliseconds.
constexpr int kSaveWaitMs = 10000;
constexpr int kFirstBusyWaitMs = 1000;

// Opens a transaction on c, runs work and commits. When the work or the
// commit fails with an error that isRetryable(), everything is rolled back
// and the work runs again from its start, after a short random pause that
// grows with each attempt, up to kSaveAttempts times; then the last error
// is thrown. Any other exception rolls back and propagates at once.
// On SQLite the attempts wait for another connection's write lock for
// kSaveWaitMs in all; a save still kept out then fails with the words of a
// busy database (the error stays isBusy()).
// Called inside an open transaction it only runs work there: the outermost
// call owns the retry, since a part cannot be redone alone.
// work must be safe to run more than once: it reads what it needs inside
// and changes nothing outside the database until the call returns.
// Never runs the event loop.
void runInTransaction(Connection &c, const std::function<void()> &work);

// Called with true when a save begins to wait for another connection's
// lock, and with false when that save ends: the program shows the wait.
void setWaitSignal(std::function<void(bool waiting)> signal);

} // namespace db

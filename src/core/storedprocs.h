// What the database itself did in stored procedures, as functions that run
// in the caller's transaction.
#pragma once

#include <QtGlobal>

namespace core {

// Gives every detail account of the chart a zero opening-balance row in the
// session, where it has none yet. Safe to run again at any time.
void sp_InsertIntoSessionBalances(qint64 sessionId);

} // namespace core

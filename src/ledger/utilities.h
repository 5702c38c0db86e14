// The account utilities: moving an account's posting lines to another
// account, and putting accounts into another area. Each is one statement,
// run in the caller's transaction.
#pragma once

#include <QDate>
#include <optional>

namespace ledger {

// Re-points the From account's lines of the documents in the session (any
// session without one) dated within the range, both ends included: the
// From day alone without a To date, any date without a From date. Nothing
// else moves. The number of lines moved.
int transferAccountLines(qint64 from, qint64 to, std::optional<qint32> session, const QDate &dateFrom,
                         const QDate &dateTo);

// Gives the new area to the accounts that satisfy every filter given: in
// the old area, and the one account. The number of accounts changed.
int reassignArea(qint64 newArea, std::optional<qint64> oldArea, std::optional<qint64> account);

} // namespace ledger

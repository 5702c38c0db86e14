#include "core/storedprocs.h"

#include "platform/db/connection.h"

namespace core {

void sp_InsertIntoSessionBalances(qint64 sessionId)
{
    // ON CONFLICT: another workstation may add the same rows at this moment.
    db::gConnection.execute(
        QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
                       "SELECT :s, a.AccountNo, 0, 0, 0 FROM Accounts a "
                       "WHERE a.AccountNature = 'Detail' AND NOT EXISTS (SELECT 1 FROM SessionBalances b "
                       "WHERE b.SessionID = :s AND b.AccountNo = a.AccountNo) "
                       "ON CONFLICT DO NOTHING"),
        {{"s", sessionId}});
}

} // namespace core

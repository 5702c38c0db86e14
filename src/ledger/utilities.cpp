/*
 * Builds each UPDATE from a condition that is true for any row, so a filter can append its own AND
 * and bind its value in the same step. A filter left out widens the update: reassignArea without
 * an old area or an account changes every account.
 */
#include "ledger/utilities.h"

#include "platform/db/connection.h"

namespace ledger {

int transferAccountLines(qint64 from, qint64 to, std::optional<qint32> session, const QDate &dateFrom,
                         const QDate &dateTo)
{
    QString documents = QStringLiteral("SELECT VoucherID FROM Voucher WHERE 0 = 0");
    db::Params p{{"to", to}, {"from", from}};
    if (session) {
        documents += QStringLiteral(" AND SessionID = :session");
        p.insert(QStringLiteral("session"), *session);
    }
    // A To date without a From date is ignored. A range whose end lies before its start matches no
    // document, since BETWEEN needs the lower value first.
    if (dateFrom.isValid()) {
        p.insert(QStringLiteral("dateFrom"), dateFrom);
        if (dateTo.isValid()) {
            documents += QStringLiteral(" AND VoucherDate BETWEEN :dateFrom AND :dateTo");
            p.insert(QStringLiteral("dateTo"), dateTo);
        } else {
            documents += QStringLiteral(" AND VoucherDate = :dateFrom");
        }
    }
    // The document filters sit in the subselect, and their values are bound through the same
    // parameters as the two accounts.
    return db::gConnection.execute(
        QStringLiteral("UPDATE VoucherDetails SET AccountNo = :to WHERE AccountNo = :from AND VoucherID IN (%1)")
            .arg(documents),
        p);
}

int reassignArea(qint64 newArea, std::optional<qint64> oldArea, std::optional<qint64> account)
{
    QString sql = QStringLiteral("UPDATE Accounts SET AreaID = :area WHERE 0 = 0");
    db::Params p{{"area", newArea}};
    if (oldArea) {
        sql += QStringLiteral(" AND AreaID = :old");
        p.insert(QStringLiteral("old"), *oldArea);
    }
    if (account) {
        sql += QStringLiteral(" AND AccountNo = :account");
        p.insert(QStringLiteral("account"), *account);
    }
    return db::gConnection.execute(sql, p);
}

} // namespace ledger

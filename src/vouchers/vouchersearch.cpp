/*
 * Builds and runs the voucher search. voucherSearchSql starts from a fixed join, appends a
 * condition for each filter that is set, and groups the detail lines into one row per voucher.
 * Filter values go into the params map, not the text, so statement and map belong together, as
 * searchVouchers passes them.
 */
#include "vouchers/vouchersearch.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"

#include <iterator>

namespace vouchers {

const SearchKind *searchKind(qint32 kind)
{
    // Static, so the returned pointer stays valid; callers must not delete it. Kinds are matched
    // by value, not position: 2 and 3 give nullptr.
    static const SearchKind kinds[] = {
        {0, "Search Window - Cash Payment Vouchers", "CP-"},
        {1, "Search Window - Cash Receipt Vouchers", "CR-"},
        {4, "Search Window - Journal Vouchers", "JV-"},
    };
    for (const SearchKind &k : kinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

QString voucherSearchSql(const SearchFilters &f, db::Params *params)
{
    // Bound for journals too, because the HAVING clause uses :cash whatever the amount expression
    // is.
    params->insert(QStringLiteral("cash"), core::gCashAccount);
    // The journal's amount is its debit total; the others' the lines off
    // the cash account.
    const bool journal = f.prefix == QLatin1String("JV-");
    // A journal of Dr 250 and Cr 250 gives 250, where adding all its lines would give 500.
    const QString amount =
        journal
            ? QStringLiteral("SUM(CASE WHEN VoucherDetails.DrOrCr = 'Dr' THEN VoucherDetails.Amount ELSE 0 END)")
            : QStringLiteral("SUM(CASE WHEN VoucherDetails.AccountNo <> :cash THEN VoucherDetails.Amount ELSE 0 END)");
    // WHERE 0=0 lets every filter below start with AND, whichever comes first.
    QString sql = QStringLiteral(
                      "SELECT Voucher.VoucherID, SessionInfo.SessionTitle, Voucher.VoucherNo, Voucher.VoucherDate, "
                      "%1 AS NetAmount, Voucher.Remarks AS MasterRemarks, Voucher.SessionID "
                      "FROM VoucherDetails INNER JOIN Voucher ON VoucherDetails.VoucherID = Voucher.VoucherID "
                      "LEFT OUTER JOIN SessionInfo ON Voucher.SessionID = SessionInfo.SessionID WHERE 0=0")
                      .arg(amount);
    if (!f.prefix.isEmpty()) {
        // The indexed prefix column, not a pattern over the number.
        sql += QStringLiteral(" AND Voucher.VoucherPrefix = :prefix");
        params->insert(QStringLiteral("prefix"), f.prefix);
    }
    if (!f.number.isEmpty()) {
        sql += QStringLiteral(" AND Voucher.VoucherNo = :no");
        // The stored number includes its prefix: "JV-" and "12" look for exactly "JV-12".
        params->insert(QStringLiteral("no"), f.prefix + f.number);
    }
    if (f.session > 0) {
        sql += QStringLiteral(" AND Voucher.SessionID = :session");
        params->insert(QStringLiteral("session"), f.session);
    }
    if (f.from.isValid()) {
        // BETWEEN includes both days. :to is bound only here, where the statement names it.
        if (f.to.isValid()) {
            sql += QStringLiteral(" AND Voucher.VoucherDate BETWEEN :from AND :to");
            params->insert(QStringLiteral("to"), f.to);
        } else {
            sql += QStringLiteral(" AND Voucher.VoucherDate = :from");
        }
        params->insert(QStringLiteral("from"), f.from);
    }
    // Vouchers without a party line are dropped after grouping; a WHERE on the account would also
    // take cash debits out of a journal's total.
    sql += QStringLiteral(
        " GROUP BY Voucher.VoucherID, Voucher.VoucherNo, Voucher.VoucherDate, SessionInfo.SessionTitle, "
        "Voucher.Remarks, Voucher.SessionID "
        "HAVING SUM(CASE WHEN VoucherDetails.AccountNo <> :cash THEN 1 ELSE 0 END) > 0 "
        "ORDER BY Voucher.VoucherDate, Voucher.VoucherNo");
    return sql;
}

db::Recordset searchVouchers(const SearchFilters &f)
{
    db::Params p;
    const QString sql = voucherSearchSql(f, &p);
    return db::gConnection.query(sql, p);
}

} // namespace vouchers

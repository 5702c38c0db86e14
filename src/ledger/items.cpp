/*
 * Finds items by code or key through vw_Items and works out an item's stock by summing posting
 * lines. The look-ups answer a miss with 0 or an empty text instead of an error, so callers test
 * for those. GetItemStock depends on the configured purchase and sale accounts being loaded
 * beforehand.
 */
#include "ledger/items.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"

namespace ledger {

qint32 GetItemIdByCode(const QString &itemCode, const QString &groupType)
{
    const auto code = money::wholeNumber(itemCode);
    if (!code)
        return 0;
    db::Params p{{"code", *code}};
    QString sql = QStringLiteral("SELECT ItemID FROM vw_Items WHERE ItemCode = :code");
    if (!groupType.trimmed().isEmpty()) {
        const auto type = money::wholeNumber(groupType);
        if (!type)
            return 0;
        sql += QStringLiteral(" AND Type = :type");
        p.insert(QStringLiteral("type"), *type);
    }
    // Should several items share a code, the lowest ItemID is the one returned.
    db::Recordset r = db::gConnection.query(sql + QStringLiteral(" ORDER BY ItemID"), p);
    if (r.recordCount() == 0 || r.isNull(QStringLiteral("ItemID")))
        return 0;
    return qint32(r.integer(QStringLiteral("ItemID")));
}

QString GetItemCodeById(qint32 itemId)
{
    db::Recordset r = db::gConnection.query(QStringLiteral("SELECT ItemCode FROM vw_Items WHERE ItemID = :id"),
                                            {{"id", itemId}});
    if (r.recordCount() == 0 || r.isNull(QStringLiteral("ItemCode")))
        return QString();
    return QString::number(r.integer(QStringLiteral("ItemCode")));
}

money::Money GetItemStock(qint32 itemId, const QDate &date, qint32 session, bool wholeSession)
{
    // Debit lines count as in and credit lines as out: 10 in and 4 out give 6. EXISTS leaves out
    // an item that vw_Items does not show, without a join that could repeat lines.
    QString sql = QStringLiteral(
        "SELECT SUM(CASE WHEN d.DrOrCr = 'Dr' THEN d.Qty ELSE 0 END) - SUM(CASE WHEN d.DrOrCr = 'Cr' THEN d.Qty ELSE 0 END) "
        "AS Balance FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
        "WHERE d.ItemID = :item AND d.AccountNo IN (:purchase, :sale) AND v.SessionID = :session "
        "AND EXISTS (SELECT 1 FROM vw_Items i WHERE i.ItemID = :item)");
    db::Params p{
        {"item", itemId}, {"purchase", core::gPurchaseAccount}, {"sale", core::gSaleAccount}, {"session", session}};
    // The comparison is strict, so lines dated on the given day do not count.
    if (!wholeSession) {
        sql += QStringLiteral(" AND v.VoucherDate < :date");
        p.insert(QStringLiteral("date"), date);
    }
    return money::Money::fromVariant(db::gConnection.scalar(sql, p));
}

} // namespace ledger

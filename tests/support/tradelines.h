// A trade document's line written straight into the book: an item line
// with its quantity, rate and second rate (the one a bill prints), or a
// line without an item, which has neither.
#pragma once

#include "platform/db/connection.h"
#include "platform/money/money.h"

namespace testsupport {

inline void addTradeLine(qint64 voucher, qint64 account, const char *side, const money::Money &amount, qint64 item = 0,
                         const money::Money &qty = {}, const money::Money &rate = {},
                         const money::Money &secondRate = {}, const QString &remarks = {})
{
    db::gConnection.execute(
        QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, ItemID, Qty, Rate, "
                       "ComAmountD, Remarks) VALUES (:v, :a, :m, :s, :i, :q, :r, :sr, :rem)"),
        {{"v", voucher},
         {"a", account},
         {"m", amount.toVariant()},
         {"s", QLatin1String(side)},
         {"i", item ? QVariant(item) : QVariant(QMetaType::fromType<qint64>())},
         {"q", qty.toVariant()},
         {"r", rate.toVariant()},
         {"sr", secondRate.toVariant()},
         {"rem", remarks.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(remarks)}});
}

} // namespace testsupport

/*
 * Turns typed amounts into the three figures of a SessionBalances row and stores them. gridOpening
 * makes CrAmount negative while signedOpening makes it positive, so code reading that column must
 * allow for both.
 */
#include "ledger/openings.h"

#include "platform/db/connection.h"

#include <QRegularExpression>

namespace ledger {

Money leadingAmount(const QString &text)
{
    // Matching stops at the first character that does not fit: "-.5 kg" gives -0.5, and "1,234"
    // gives 1.
    static const QRegularExpression lead(QStringLiteral("^\\s*(-?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto m = lead.match(text);
    if (!m.hasMatch())
        return Money();
    return Money::parse(m.captured(1)).value_or(Money());
}

OpeningAmounts gridOpening(Money debit, Money credit)
{
    // Rounding comes before the zero test: a debit of 0.0004 counts as none, so with a credit of
    // 50 the opening is -50.
    const Money dr = debit.rounded(3), cr = credit.rounded(3);
    return {dr.isZero() ? -cr : dr, dr, -cr};
}

OpeningAmounts signedOpening(Money amount)
{
    if (amount.isNegative())
        return {amount, Money(), amount.abs()};
    return {amount, amount, Money()};
}

int updateOpening(qint32 session, qint64 account, const OpeningAmounts &a)
{
    return db::gConnection.execute(
        QStringLiteral("UPDATE SessionBalances SET OpeningBal = :o, DrAmount = :dr, CrAmount = :cr "
                       "WHERE SessionID = :s AND AccountNo = :a"),
        {{"o", a.openingBal.toVariant()},
         {"dr", a.drAmount.toVariant()},
         {"cr", a.crAmount.toVariant()},
         {"s", session},
         {"a", account}});
}

bool setOpening(qint32 session, qint64 account, const OpeningAmounts &a)
{
    // An update that matches the row counts it even when the amounts are unchanged, so saving
    // twice does not insert a second row.
    if (updateOpening(session, account, a) > 0)
        return true;
    return db::gConnection.execute(
               QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
                              "VALUES (:s, :a, :o, :dr, :cr)"),
               {{"o", a.openingBal.toVariant()},
                {"dr", a.drAmount.toVariant()},
                {"cr", a.crAmount.toVariant()},
                {"s", session},
                {"a", account}})
           > 0;
}

} // namespace ledger

#include "ledger/totals.h"

#include "core/totals.h"
#include "platform/db/connection.h"

namespace ledger {

using money::Money;

namespace {

db::Connection &conn() { return db::gConnection; }

// Totals are whole ten-thousandths; PostgreSQL hands sums as numeric text.
Money raw(const db::Recordset &r, const QString &column) { return Money::fromRaw(r.integer(column)); }

} // namespace

std::vector<AccountTotals> sessionTotals(qint32 session, const QDate &upTo)
{
    db::Params p;
    const bool every = session == 0;
    if (!every)
        p.insert(QStringLiteral("s"), session);
    core::totals::bindBefore(p, QStringLiteral("upTo"), upTo);
    const QString range = upTo.isValid() ? core::totals::beforeCondition(QStringLiteral("upTo"))
                                         : core::totals::wholeSessionCondition();
    db::Recordset r = conn().query(
        QStringLiteral("SELECT a.AccountNo, o.OpeningBal, x.DebitRaw, x.CreditRaw FROM Accounts a "
                       "LEFT JOIN (SELECT AccountNo, SUM(OpeningBal) AS OpeningBal FROM SessionBalances%1 "
                       "GROUP BY AccountNo) o ON o.AccountNo = a.AccountNo "
                       "LEFT JOIN (SELECT t.AccountNo, CAST(SUM(t.DebitRaw) AS BIGINT) AS DebitRaw, "
                       "CAST(SUM(t.CreditRaw) AS BIGINT) AS CreditRaw FROM vw_AccountTotals t WHERE %2%3 "
                       "GROUP BY t.AccountNo) x ON x.AccountNo = a.AccountNo "
                       "WHERE a.AccountNature = 'Detail' ORDER BY a.AccountNo")
            .arg(every ? QString() : QStringLiteral(" WHERE SessionID = :s"), range,
                 every ? QString() : QStringLiteral(" AND t.SessionID = :s")),
        p);
    std::vector<AccountTotals> out;
    out.reserve(r.recordCount());
    for (; !r.eof(); r.moveNext())
        out.push_back({r.integer(QStringLiteral("AccountNo")), r.money(QStringLiteral("OpeningBal")),
                       raw(r, QStringLiteral("DebitRaw")), raw(r, QStringLiteral("CreditRaw"))});
    return out;
}

PeriodTotals accountTotals(qint64 account, qint32 session, const QDate &from, const QDate &to)
{
    // The period's figures are those before the day after it less those
    // before its start; both sums come from one read of the account's rows.
    const QDate end = !to.isValid() ? QDate() : (from.isValid() && to < from ? from : to.addDays(1));
    db::Params p{{"a", account}, {"s", session}};
    core::totals::bindBefore(p, QStringLiteral("from"), from);
    core::totals::bindBefore(p, QStringLiteral("end"), end);
    const QString before = core::totals::beforeCondition(QStringLiteral("from"));
    const QString upToEnd =
        end.isValid() ? core::totals::beforeCondition(QStringLiteral("end")) : core::totals::wholeSessionCondition();
    db::Recordset r = conn().query(
        QStringLiteral("SELECT (SELECT OpeningBal FROM SessionBalances WHERE AccountNo = :a AND SessionID = :s) AS OpeningBal, "
                       "CAST(SUM(CASE WHEN %1 THEN t.DebitRaw ELSE 0 END) AS BIGINT) AS DebitBefore, "
                       "CAST(SUM(CASE WHEN %1 THEN t.CreditRaw ELSE 0 END) AS BIGINT) AS CreditBefore, "
                       "CAST(SUM(CASE WHEN %2 THEN t.DebitRaw ELSE 0 END) AS BIGINT) AS DebitToEnd, "
                       "CAST(SUM(CASE WHEN %2 THEN t.CreditRaw ELSE 0 END) AS BIGINT) AS CreditToEnd "
                       "FROM vw_AccountTotals t WHERE t.SessionID = :s AND t.AccountNo = :a AND (%1 OR %2)")
            .arg(before, upToEnd),
        p);
    const Money debitBefore = raw(r, QStringLiteral("DebitBefore"));
    const Money creditBefore = raw(r, QStringLiteral("CreditBefore"));
    PeriodTotals out;
    out.opening = r.money(QStringLiteral("OpeningBal")) + debitBefore - creditBefore;
    out.debit = raw(r, QStringLiteral("DebitToEnd")) - debitBefore;
    out.credit = raw(r, QStringLiteral("CreditToEnd")) - creditBefore;
    return out;
}

std::vector<TotalsDifference> checkTotals()
{
    db::Recordset r = conn().query(
        QStringLiteral("SELECT COALESCE(k.SessionID, c.SessionID) AS SessionID, COALESCE(k.AccountNo, c.AccountNo) AS AccountNo, "
                       "COALESCE(k.PeriodKind, c.PeriodKind) AS PeriodKind, COALESCE(k.Period, c.Period) AS Period, "
                       "k.DebitRaw AS KeptDebit, k.CreditRaw AS KeptCredit, k.Lines AS KeptLines, "
                       "c.DebitRaw AS CountedDebit, c.CreditRaw AS CountedCredit, c.Lines AS CountedLines "
                       "FROM (SELECT SessionID, AccountNo, PeriodKind, Period, CAST(SUM(DebitRaw) AS BIGINT) AS DebitRaw, "
                       "CAST(SUM(CreditRaw) AS BIGINT) AS CreditRaw, CAST(SUM(Lines) AS BIGINT) AS Lines FROM vw_AccountTotals "
                       "GROUP BY SessionID, AccountNo, PeriodKind, Period) k "
                       "FULL OUTER JOIN (%1) c ON c.SessionID = k.SessionID AND c.AccountNo = k.AccountNo "
                       "AND c.PeriodKind = k.PeriodKind AND c.Period = k.Period "
                       "WHERE COALESCE(k.DebitRaw, 0) <> COALESCE(c.DebitRaw, 0) OR COALESCE(k.CreditRaw, 0) <> COALESCE(c.CreditRaw, 0) "
                       "OR COALESCE(k.Lines, 0) <> COALESCE(c.Lines, 0) "
                       "ORDER BY 1, 2, 3, 4")
            .arg(core::totals::recountSql(conn().engine())));
    std::vector<TotalsDifference> out;
    for (; !r.eof(); r.moveNext()) {
        TotalsDifference d;
        d.session = qint32(r.integer(QStringLiteral("SessionID")));
        d.account = r.integer(QStringLiteral("AccountNo"));
        d.periodKind = int(r.integer(QStringLiteral("PeriodKind")));
        d.period = int(r.integer(QStringLiteral("Period")));
        d.keptDebit = raw(r, QStringLiteral("KeptDebit"));
        d.keptCredit = raw(r, QStringLiteral("KeptCredit"));
        d.keptLines = r.integer(QStringLiteral("KeptLines"));
        d.countedDebit = raw(r, QStringLiteral("CountedDebit"));
        d.countedCredit = raw(r, QStringLiteral("CountedCredit"));
        d.countedLines = r.integer(QStringLiteral("CountedLines"));
        out.push_back(d);
    }
    return out;
}

} // namespace ledger

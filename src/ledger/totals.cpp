/*
 * Sums the kept totals in the database and hands the figures back as Money. Date limits are SQL
 * conditions made by core::totals, with their values bound by bindBefore, so a condition and its
 * bindBefore call must use the same name. Openings come from SessionBalances and movements from
 * vw_AccountTotals; session 0 replaces the :s filter with a walk over SessionInfo. The two report
 * functions rely on the kept figures, while checkTotals compares them with a recount of the lines.
 */
#include "ledger/totals.h"

#include "core/totals.h"
#include "ledger/conn.h"
#include "platform/db/connection.h"

namespace ledger {

using money::Money;

namespace {

// Totals are whole ten-thousandths; PostgreSQL hands sums as numeric text.
Money raw(const db::Recordset &r, const QString &column) { return Money::fromRaw(r.integer(column)); }

} // namespace

// The SQL starts from Accounts and reaches openings and movements through left joins, so a detail
// account without either still gets its row. Each joined subquery is grouped by account and gives
// at most one row for it; a join that gave two would repeat the account in the result.
std::vector<AccountTotals> sessionTotals(qint32 session, const QDate &upTo)
{
    db::Params p;
    const bool every = session == 0;
    // Bound only when the statement names :s. For session 0 the filters on the openings and on the
    // totals both leave it out.
    if (!every)
        p.insert(QStringLiteral("s"), session);
    core::totals::bindBefore(p, QStringLiteral("upTo"), upTo);
    // The sums of the ranges are added together, so the ranges must not overlap. Without a valid
    // date the single whole-session condition takes their place and the loop makes one join.
    const QStringList ranges = upTo.isValid() ? core::totals::beforeRanges(QStringLiteral("upTo"))
                                              : QStringList{core::totals::wholeSessionCondition()};
    // Each key range is summed per account with a seek per account (and
    // session), the accounts leading: a few rows each, where reading the
    // session's rows would read every day of every account.
    const QString sessions = every ? QStringLiteral(" CROSS JOIN SessionInfo si") : QString();
    // For session 0 the totals are matched to each row of SessionInfo, and grouping by account
    // alone then adds the sessions together.
    const QString sessionOf = every ? QStringLiteral("si.SessionID") : QStringLiteral(":s");
    QString joins, debit, credit;
    for (int i = 0; i < ranges.size(); ++i) {
        // The index gives each range its own alias, r0, r1 and so on, which the sums below refer
        // to.
        joins += QStringLiteral(
                     " LEFT JOIN (SELECT b.AccountNo, SUM(t.DebitRaw) AS DebitRaw, SUM(t.CreditRaw) AS CreditRaw "
                     "FROM Accounts b%1 CROSS JOIN vw_AccountTotals t WHERE b.AccountNature = 'Detail' "
                     "AND t.SessionID = %2 AND t.AccountNo = b.AccountNo AND %3 GROUP BY b.AccountNo) r%4 "
                     "ON r%4.AccountNo = a.AccountNo")
                     .arg(sessions, sessionOf, ranges[i], QString::number(i));
        // With two ranges the debit text is " + COALESCE(r0.DebitRaw, 0) + COALESCE(r1.DebitRaw,
        // 0)", which follows the 0 inside the CAST below. COALESCE is needed because an account
        // without rows in one range would otherwise turn the whole sum Null.
        debit += QStringLiteral(" + COALESCE(r%1.DebitRaw, 0)").arg(i);
        credit += QStringLiteral(" + COALESCE(r%1.CreditRaw, 0)").arg(i);
    }
    db::Recordset r = conn().query(
        QStringLiteral(
            "SELECT a.AccountNo, o.OpeningBal, CAST(0%1 AS BIGINT) AS DebitRaw, CAST(0%2 AS BIGINT) AS CreditRaw "
            "FROM Accounts a LEFT JOIN (SELECT AccountNo, SUM(OpeningBal) AS OpeningBal FROM SessionBalances%3 "
            "GROUP BY AccountNo) o ON o.AccountNo = a.AccountNo%4 "
            "WHERE a.AccountNature = 'Detail' ORDER BY a.AccountNo")
            .arg(debit, credit, every ? QString() : QStringLiteral(" WHERE SessionID = :s"), joins),
        p);
    std::vector<AccountTotals> out;
    out.reserve(r.recordCount());
    for (; !r.eof(); r.moveNext())
        out.push_back({r.integer(QStringLiteral("AccountNo")), r.money(QStringLiteral("OpeningBal")),
                       raw(r, QStringLiteral("DebitRaw")), raw(r, QStringLiteral("CreditRaw"))});
    return out;
}

// For 10 to 20 March, end is 21 March, and the period is the sum before the 21st less the sum
// before the 10th. For 10 March back to 5 March, end becomes from itself, so both sums are equal
// and the period's debit and credit are 0. An invalid to leaves end invalid, which selects the
// whole-session condition.
PeriodTotals accountTotals(qint64 account, qint32 session, const QDate &from, const QDate &to)
{
    // The period's figures are those before the day after it less those
    // before its start; both sums come from one read of the account's rows.
    const QDate end = !to.isValid() ? QDate() : (from.isValid() && to < from ? from : to.addDays(1));
    db::Params p{{"a", account}};
    if (session != 0)
        p.insert(QStringLiteral("s"), session);
    core::totals::bindBefore(p, QStringLiteral("from"), from);
    core::totals::bindBefore(p, QStringLiteral("end"), end);
    const QString before = core::totals::beforeCondition(QStringLiteral("from"));
    const QString upToEnd = end.isValid() ? core::totals::beforeCondition(QStringLiteral("end"))
                                          : core::totals::wholeSessionCondition();
    // Every session: a seek per session on the totals' key, which leads
    // with the session.
    const bool every = session == 0;
    // An aggregate without GROUP BY gives one row even when no total matches, so the row is read
    // below without an end test. A total that satisfies both conditions counts in both sums, as
    // the subtraction requires. The opening is a subselect of its own, so the number of totals
    // read cannot multiply it.
    db::Recordset r = conn().query(
        QStringLiteral("SELECT (SELECT SUM(OpeningBal) FROM SessionBalances WHERE AccountNo = :a%3) AS OpeningBal, "
                       "CAST(SUM(CASE WHEN %1 THEN t.DebitRaw ELSE 0 END) AS BIGINT) AS DebitBefore, "
                       "CAST(SUM(CASE WHEN %1 THEN t.CreditRaw ELSE 0 END) AS BIGINT) AS CreditBefore, "
                       "CAST(SUM(CASE WHEN %2 THEN t.DebitRaw ELSE 0 END) AS BIGINT) AS DebitToEnd, "
                       "CAST(SUM(CASE WHEN %2 THEN t.CreditRaw ELSE 0 END) AS BIGINT) AS CreditToEnd "
                       "FROM %4 t.AccountNo = :a AND (%1 OR %2)")
            .arg(before, upToEnd, every ? QString() : QStringLiteral(" AND SessionID = :s"),
                 every ? QStringLiteral(
                     "SessionInfo si CROSS JOIN vw_AccountTotals t WHERE t.SessionID = si.SessionID AND")
                       : QStringLiteral("vw_AccountTotals t WHERE t.SessionID = :s AND")),
        p);
    const Money debitBefore = raw(r, QStringLiteral("DebitBefore"));
    const Money creditBefore = raw(r, QStringLiteral("CreditBefore"));
    PeriodTotals out;
    // Debits raise the balance and credits lower it. With a session opening of 100, debits of 50
    // and credits of 30 before the period, the opening is 120; if the debits up to the end are 80,
    // the period's debit is 30.
    out.opening = r.money(QStringLiteral("OpeningBal")) + debitBefore - creditBefore;
    out.debit = raw(r, QStringLiteral("DebitToEnd")) - debitBefore;
    out.credit = raw(r, QStringLiteral("CreditToEnd")) - creditBefore;
    return out;
}

// Fills one list from two queries, first the totals that differ and then the lines. A total
// present on one side only is found too, because the other side contributes zeros: a missing total
// of three lines shows 0 kept lines against 3 counted. Comparing the line counts also catches a
// difference that leaves the amounts equal.
std::vector<TotalsDifference> checkTotals()
{
    // Kept and counted rows side by side, summed per total: one pass over
    // each, where a join of the two would need an index on the recount.
    db::Recordset r = conn().query(
        QStringLiteral(
            "SELECT SessionID, AccountNo, PeriodKind, Period, "
            "CAST(SUM(KeptDebit) AS BIGINT) AS KeptDebit, CAST(SUM(KeptCredit) AS BIGINT) AS KeptCredit, "
            "CAST(SUM(KeptLines) AS BIGINT) AS KeptLines, CAST(SUM(CountedDebit) AS BIGINT) AS CountedDebit, "
            "CAST(SUM(CountedCredit) AS BIGINT) AS CountedCredit, CAST(SUM(CountedLines) AS BIGINT) AS CountedLines "
            "FROM (SELECT SessionID, AccountNo, PeriodKind, Period, DebitRaw AS KeptDebit, CreditRaw AS KeptCredit, "
            "Lines AS KeptLines, 0 AS CountedDebit, 0 AS CountedCredit, 0 AS CountedLines FROM vw_AccountTotals "
            "UNION ALL SELECT SessionID, AccountNo, PeriodKind, Period, 0, 0, 0, DebitRaw, CreditRaw, Lines "
            "FROM (%1) c) b "
            "GROUP BY SessionID, AccountNo, PeriodKind, Period "
            "HAVING SUM(KeptDebit) <> SUM(CountedDebit) OR SUM(KeptCredit) <> SUM(CountedCredit) "
            "OR SUM(KeptLines) <> SUM(CountedLines) "
            "ORDER BY SessionID, AccountNo, PeriodKind, Period")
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
    // The alias d in the ORDER BY must stay the one keptMismatchSql gives the table that holds
    // VoucherDetailID.
    for (db::Recordset k =
             conn().query(core::totals::keptMismatchSql() + QStringLiteral(" ORDER BY d.VoucherDetailID"));
         !k.eof(); k.moveNext()) {
        TotalsDifference d;
        d.line = k.integer(QStringLiteral("VoucherDetailID"));
        d.keptDate = k.date(QStringLiteral("KeptDate"));
        d.keptSession = qint32(k.integer(QStringLiteral("KeptSession")));
        d.voucherDate = k.date(QStringLiteral("VoucherDate"));
        d.voucherSession = qint32(k.integer(QStringLiteral("SessionID")));
        out.push_back(d);
    }
    return out;
}

} // namespace ledger

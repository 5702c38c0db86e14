/*
 * Works out each account's opening, debits and credits for a period, and lists the detail accounts
 * those figures belong to. periodFigures takes the difference of two running totals instead of
 * adding up the period's lines. detailAccounts turns a filter into one query with bound values and
 * sorts by title afterwards when asked. The results meet on the account number, which callers use
 * to look up the figures of a listed account.
 */
#include "reports/statements/figures.h"

#include "ledger/totals.h"
#include "platform/db/connection.h"

#include <algorithm>

namespace statements {

QHash<qint64, Figures> periodFigures(qint32 session, const QDate &from, const QDate &to, Opening opening)
{
    // The period is what lies before the day after To less what lies
    // before From; an empty period reads one set of totals only.
    const std::vector<ledger::AccountTotals> before = ledger::sessionTotals(session, from);
    // To on the same day as From is a period of one day, not an empty one.
    const bool empty = to < from;
    const std::vector<ledger::AccountTotals> upToEnd = empty ? std::vector<ledger::AccountTotals>{}
                                                             : ledger::sessionTotals(session, to.addDays(1));
    QHash<qint64, Figures> out;
    out.reserve(int(before.size()));
    for (const ledger::AccountTotals &b : before) {
        Figures &f = out[b.account];
        // With an opening of 100, and debits of 50 and credits of 20 before From, AtFrom gives 130
        // and SessionOnly gives 100.
        f.opening = opening == Opening::AtFrom ? b.opening + b.debit - b.credit : b.opening;
        // Entered as negatives so the totals up to the end can be added: 50 before From and 80 by
        // the end of To leave 30 for the period.
        f.debit = -b.debit;
        f.credit = -b.credit;
    }
    for (const ledger::AccountTotals &e : upToEnd) {
        Figures &f = out[e.account];
        f.debit += e.debit;
        f.credit += e.credit;
    }
    // Nothing was added back for an empty period, so the negatives are cleared; the openings stay.
    if (empty)
        for (Figures &f : out)
            f.debit = f.credit = money::Money();
    return out;
}

QSet<qint64> accountsWithOpeningRow(qint32 session)
{
    db::Params p;
    QString sql = QStringLiteral("SELECT DISTINCT AccountNo FROM SessionBalances");
    if (session) {
        sql += QStringLiteral(" WHERE SessionID = :s");
        p.insert(QStringLiteral("s"), session);
    }
    QSet<qint64> out;
    for (db::Recordset r = db::gConnection.query(sql, p); !r.eof(); r.moveNext())
        out.insert(r.integer(QStringLiteral("AccountNo")));
    return out;
}

std::vector<Account> detailAccounts(const AccountFilter &filter)
{
    db::Params p;
    // The left join keeps accounts whose parent number matches no account; their ParentNo comes
    // back NULL, which sets parentExists to false.
    QString sql = QStringLiteral(
        "SELECT a.AccountNo, a.AccountTitle, a.AccountType, a.CellNo, a.Phone, a.ParentAccount, "
        "p.AccountNo AS ParentNo, p.AccountTitle AS ParentAccountTitle "
        "FROM Accounts a LEFT JOIN Accounts p ON p.AccountNo = a.ParentAccount WHERE a.AccountNature = 'Detail'");
    if (filter.parent) {
        sql += QStringLiteral(" AND a.ParentAccount = :parent");
        p.insert(QStringLiteral("parent"), filter.parent);
    }
    if (filter.parentMustExist)
        sql += QStringLiteral(" AND p.AccountNo IS NOT NULL");
    for (int i = 0; i < filter.types.size(); ++i) {
        // The first type opens the list and later ones add a comma: two types give IN (:t0, :t1,
        // closed after the loop.
        sql += (i ? QStringLiteral(", :t%1") : QStringLiteral(" AND a.AccountType IN (:t%1")).arg(i);
        p.insert(QStringLiteral("t%1").arg(i), filter.types.at(i));
    }
    if (!filter.types.isEmpty())
        sql += QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY a.AccountNo");
    std::vector<Account> out;
    for (db::Recordset r = db::gConnection.query(sql, p); !r.eof(); r.moveNext()) {
        Account a;
        a.no = r.integer(QStringLiteral("AccountNo"));
        a.title = r.text(QStringLiteral("AccountTitle"));
        a.type = r.text(QStringLiteral("AccountType"));
        a.cell = r.text(QStringLiteral("CellNo"));
        a.phone = r.text(QStringLiteral("Phone"));
        a.parent = r.integer(QStringLiteral("ParentAccount"));
        a.parentTitle = r.text(QStringLiteral("ParentAccountTitle"));
        a.parentExists = !r.isNull(QStringLiteral("ParentNo"));
        out.push_back(std::move(a));
    }
    // The rows arrive by number and the sort is stable, so accounts with equal titles stay in
    // number order.
    if (filter.byTitle)
        std::stable_sort(out.begin(), out.end(), [](const Account &x, const Account &y) {
            return QString::compare(x.title, y.title, Qt::CaseInsensitive) < 0;
        });
    return out;
}

} // namespace statements

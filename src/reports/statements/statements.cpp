/*
 * Builds the rows of the trial balance, profit and loss and balance sheet by joining the detail
 * accounts with their period figures. Each statement reads the figures once, then walks the
 * accounts in the order wanted and looks up each by number. The shared row builders lay the
 * columns out for the chosen style. The balance sheets also work the revenue and expense accounts
 * into a result, as a net sum in one style and as an extra row in the other.
 */
#include "reports/statements/statements.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"

namespace statements {
namespace {

using money::Money;

const QStringList kProfitAndLoss{QStringLiteral("REVENUES"), QStringLiteral("EXPENSES")};
const QStringList kAssets{QStringLiteral("ASSETS")};
// Equity stands with the liabilities in both styles: without the capital
// the sides cannot agree.
const QStringList kLiabilities{QStringLiteral("LIABILITIES"), QStringLiteral("EQUITY")};

// Both styles have the same eight columns, but A puts the type before the parent and F after it,
// so the style must match the layout that takes the rows.
QVector<QVariant> accountRow(const Account &a, const Figures &f, Style style)
{
    QVector<QVariant> row{a.no, a.title, amount(f.opening), amount(f.credit), amount(f.debit)};
    if (style == Style::A)
        row << a.type << a.parent << a.parentTitle;
    else
        row << a.parent << a.parentTitle << a.type;
    return row;
}

reportengine::Rows accountRows(const QStringList &types, const QHash<qint64, Figures> &figures, Style style,
                               bool byTitle)
{
    reportengine::Rows rows;
    // Accounts whose parent does not exist are left out here. One without totals gets default
    // figures and still has its row.
    for (const Account &a : detailAccounts({types, 0, true, byTitle}))
        rows << accountRow(a, figures.value(a.no), style);
    return rows;
}

} // namespace

reportengine::Rows trialBalanceRows(const TrialBalanceCriteria &c)
{
    const QHash<qint64, Figures> figures = periodFigures(c.period.session, c.period.from, c.period.to, Opening::AtFrom);
    reportengine::Rows rows;
    // A head forces the order by title, whatever byTitle says.
    for (const Account &a : detailAccounts({{}, c.head, false, c.byTitle || c.head})) {
        const Figures f = figures.value(a.no);
        // The test is on the net, so an account with 500 debited and 500 credited from a zero
        // opening is hidden too unless showAll is set.
        if (!c.showAll && f.net().isZero())
            continue;
        const QString title = c.head ? a.title + QLatin1Char(' ') + a.cell + QLatin1Char(' ') + a.phone : a.title;
        rows << QVector<QVariant>{a.no, title, amount(f.opening), amount(f.credit), amount(f.debit)};
    }
    return rows;
}

reportengine::Rows profitLossRows(const Period &p, Style style)
{
    return accountRows(kProfitAndLoss, periodFigures(p.session, p.from, p.to, Opening::SessionOnly), style, false);
}

BalanceSheetA balanceSheetA(const Period &p)
{
    BalanceSheetA out;
    // The container prints nothing of its rows, but takes them by position
    // and refuses text in its figure columns: each account goes in the
    // container's own order, its figures empty.
    for (db::Recordset r = db::gConnection.query(QStringLiteral(
             "SELECT AccountNo, AccountTitle, AccountType, ParentAccount From Accounts ORDER BY AccountNo"));
         !r.eof(); r.moveNext())
        out.container << QVector<QVariant>{r.value(0), r.value(1), QVariant(), QVariant(),
                                           QVariant(), r.value(2), r.value(3)};
    const QHash<qint64, Figures> figures = periodFigures(p.session, p.from, p.to, Opening::AtFrom);
    out.assets = accountRows(kAssets, figures, Style::A, true);
    out.liabilities = accountRows(kLiabilities, figures, Style::A, true);
    const QSet<qint64> withOpening = accountsWithOpeningRow(p.session);
    Money debit, credit;
    // Unlike the assets and liabilities, these accounts need no existing parent, so one without a
    // parent still counts in the net profit.
    for (const Account &a : detailAccounts({kProfitAndLoss, 0, false, false})) {
        const Figures f = figures.value(a.no);
        // An account with an opening row stays even when its figures are all zero.
        if (!withOpening.contains(a.no) && f.opening.isZero() && f.debit.isZero() && f.credit.isZero())
            continue;
        // The opening is folded into the debit column: opening 200, debits 50 and credits 900
        // print as 250 and 900, and add 650 to the net profit.
        out.profitLoss << QVector<QVariant>{
            a.no, a.title, amount(f.opening + f.debit), amount(f.credit), QVariant(), core::gCompanyName, a.type};
        debit += f.opening + f.debit;
        credit += f.credit;
    }
    out.netProfit = credit - debit;
    return out;
}

reportengine::Rows balanceSheetF(const Period &p)
{
    const QHash<qint64, Figures> figures = periodFigures(p.session, p.from, p.to, Opening::AtFrom);
    reportengine::Rows rows = accountRows(kAssets, figures, Style::F, false);
    rows += accountRows(kLiabilities, figures, Style::F, false);
    // The current profit or loss under the equity account; without any
    // revenue or expense account its sums are empty.
    const std::vector<Account> pl = detailAccounts({kProfitAndLoss, 0, true, false});
    Figures sum;
    for (const Account &a : pl) {
        const Figures f = figures.value(a.no);
        sum.opening += f.opening;
        sum.credit += f.credit;
        sum.debit += f.debit;
    }
    const QString title = QStringLiteral("Current (Profit) / Loss");
    const auto figure = [&](const Money &m) { return pl.empty() ? QVariant() : amount(m); };
    // Laid out by hand in the column order of Style F, with the equity account as parent. The sums
    // keep the debit-positive sign of the other rows, so a positive net is a loss.
    rows << QVector<QVariant>{
        qint64(290099),       title, figure(sum.opening),          figure(sum.credit), figure(sum.debit),
        core::gEquityAccount, title, QStringLiteral("LIABILITIES")};
    return rows;
}

} // namespace statements

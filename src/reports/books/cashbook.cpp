#include "reports/books/cashbook.h"

#include "ledger/totals.h"
#include "platform/db/connection.h"
#include "reports/books/pagedrows.h"

namespace books {
namespace {

// Cash payment and receipt vouchers, by the kind the view carries.
const QString kCashKinds = QStringLiteral("VoucherPrefix IN (:cp, :cr)");

// The cash account's own lines of the other documents. SQLite, left to
// itself, walks every line the cash account ever had: it is pointed at the
// ledger index on the lines' own copies of their date and session.
// PostgreSQL finds them from the period's vouchers, faster than that way.
QString cashLines(bool oneSession)
{
    if (!db::gConnection.isSqlite())
        return QStringLiteral("AccountNo = :cash");
    return QStringLiteral("VoucherDetailID IN (SELECT VoucherDetailID FROM VoucherDetails WHERE AccountNo = :cash "
                          "AND VoucherDate BETWEEN :from AND :to AND SessionID %1)")
        .arg(oneSession ? QStringLiteral("= :session") : QStringLiteral("IN (SELECT SessionID FROM SessionInfo)"));
}

QString part(bool cashVouchers, bool withSalesNo, const QString &extra, bool oneSession)
{
    // A cash voucher's counter line keeps its sides; another document's
    // cash line is turned, so both read as the cash it moved.
    const QString amounts = cashVouchers ? QStringLiteral("Debit, Credit")
                                         : QStringLiteral("Credit AS Debit, Debit AS Credit");
    QString sql = QStringLiteral(
                      "SELECT VoucherID, VoucherDetailID, VoucherDate, VoucherNo, AccountNo, AccountTitle, %1, "
                      "DrOrCr, Remarks%2 FROM VW_Vouchers WHERE %3 AND %4 AND VoucherDate BETWEEN :from AND :to")
                      .arg(amounts, withSalesNo ? QStringLiteral(", NULL AS SalesVNo") : QString(),
                           cashVouchers ? QStringLiteral("AccountNo <> :cash") : cashLines(oneSession),
                           cashVouchers ? kCashKinds : QStringLiteral("NOT ") + kCashKinds);
    return sql + extra;
}

} // namespace

std::shared_ptr<reportengine::RowSource> cashBookSource(const CashBookCriteria &c, CashStyle style, CashRows which)
{
    const bool cd = style == CashStyle::C || style == CashStyle::D;
    QString session = c.session ? QStringLiteral(" AND SessionID = :session") : QString();
    QString counter = session, other = session;
    if (cd)
        counter += QStringLiteral(" AND ReadOnly = 0");
    if (which == CashRows::Received) {
        counter += QStringLiteral(" AND DrOrCr = :side");
        other += QStringLiteral(" AND Debit <> 0");
    } else if (which == CashRows::Paid) {
        counter += QStringLiteral(" AND DrOrCr = :side");
        other += QStringLiteral(" AND Credit <> 0");
    }
    QString parts = part(true, cd, counter, c.session != 0);
    if (c.allVouchers)
        parts += QStringLiteral(" UNION ALL ") + part(false, cd, other, c.session != 0);

    // The amounts stand where each layout takes them.
    QString amounts = QStringLiteral("Credit, Debit");
    if ((style == CashStyle::A && which == CashRows::Main) || (style == CashStyle::B && which == CashRows::Paid)
        || (style == CashStyle::D && which == CashRows::Received))
        amounts = QStringLiteral("Debit, Credit");
    db::Params p{{"cash", c.cashAccount},
                 {"cp", QStringLiteral("CP-")},
                 {"cr", QStringLiteral("CR-")},
                 {"from", c.from},
                 {"to", c.to}};
    if (which != CashRows::Main)
        p.insert(QStringLiteral("side"), which == CashRows::Received ? QStringLiteral("Cr") : QStringLiteral("Dr"));
    if (c.session)
        p.insert(QStringLiteral("session"), c.session);
    return std::make_shared<PagedQuery>(
        QStringLiteral("VoucherID, VoucherDate, VoucherNo, AccountNo, AccountTitle, %1, DrOrCr, Remarks%2")
            .arg(amounts, cd ? QStringLiteral(", SalesVNo") : QString()),
        QStringLiteral("FROM (%1) TEMPTABLE WHERE 0=0").arg(parts), p,
        QVector<OrderKey>{
            {QStringLiteral("VoucherDate")}, {QStringLiteral("VoucherID")}, {QStringLiteral("VoucherDetailID")}});
}

reportengine::Rows cashBookRows(const CashBookCriteria &c, CashStyle style, CashRows which)
{
    return cashBookSource(c, style, which)->allRows();
}

money::Money openingBalance(qint64 account, qint32 session, const QDate &from)
{
    return ledger::accountTotals(account, session, from, from).opening;
}

QVariantList cashParameters(QVariantList companyCriteriaFooter, const money::Money &opening, int decimals)
{
    companyCriteriaFooter << opening.toVariant() << decimals;
    return companyCriteriaFooter;
}

void addCashSubreports(shell::ReportRun &run, reportengine::Rows received, reportengine::Rows paid, int decimals)
{
    run.subreports = {{QStringLiteral("Sub_Income.rpt"), std::move(received), {decimals}},
                      {QStringLiteral("Sub_Expense.rpt"), std::move(paid), {decimals}}};
}

} // namespace books

#include "reports/books/cashbook.h"

#include "ledger/totals.h"
#include "platform/db/connection.h"

namespace books {
namespace {

// Cash payment and receipt vouchers, by the kind the view carries.
const QString kCashKinds = QStringLiteral("VoucherPrefix IN (:cp, :cr)");

QString part(bool cashVouchers, bool withSalesNo, const QString &extra)
{
    // A cash voucher's counter line keeps its sides; another document's
    // cash line is turned, so both read as the cash it moved.
    const QString amounts = cashVouchers ? QStringLiteral("Debit, Credit")
                                         : QStringLiteral("Credit AS Debit, Debit AS Credit");
    QString sql = QStringLiteral(
                      "SELECT VoucherID, VoucherDetailID, VoucherDate, VoucherNo, AccountNo, AccountTitle, %1, "
                      "DrOrCr, Remarks%2 FROM VW_Vouchers WHERE %3 AND %4 AND VoucherDate BETWEEN :from AND :to")
                      .arg(amounts, withSalesNo ? QStringLiteral(", NULL AS SalesVNo") : QString(),
                           cashVouchers ? QStringLiteral("AccountNo <> :cash") : QStringLiteral("AccountNo = :cash"),
                           cashVouchers ? kCashKinds : QStringLiteral("NOT ") + kCashKinds);
    return sql + extra;
}

} // namespace

reportengine::Rows cashBookRows(const CashBookCriteria &c, CashStyle style, CashRows which)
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
    QString parts = part(true, cd, counter);
    if (c.allVouchers)
        parts += QStringLiteral(" UNION ALL ") + part(false, cd, other);

    // The amounts stand where each layout takes them.
    QString amounts = QStringLiteral("Credit, Debit");
    if ((style == CashStyle::A && which == CashRows::Main) || (style == CashStyle::B && which == CashRows::Paid)
        || (style == CashStyle::D && which == CashRows::Received))
        amounts = QStringLiteral("Debit, Credit");
    const QString sql = QStringLiteral("SELECT VoucherID, VoucherDate, VoucherNo, AccountNo, AccountTitle, %1, DrOrCr, "
                                       "Remarks%2 FROM (%3) TEMPTABLE ORDER BY VoucherDate, VoucherID, VoucherDetailID")
                            .arg(amounts, cd ? QStringLiteral(", SalesVNo") : QString(), parts);
    db::Params p{{"cash", c.cashAccount},
                 {"cp", QStringLiteral("CP-")},
                 {"cr", QStringLiteral("CR-")},
                 {"from", c.from},
                 {"to", c.to}};
    if (which != CashRows::Main)
        p.insert(QStringLiteral("side"), which == CashRows::Received ? QStringLiteral("Cr") : QStringLiteral("Dr"));
    if (c.session)
        p.insert(QStringLiteral("session"), c.session);
    return db::gConnection.query(sql, p).rows();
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

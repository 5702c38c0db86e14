// The cash book's rows: the counter lines of the cash vouchers and, on
// request, the cash account's own lines of every other document, turned so
// that Credit is always cash received and Debit cash paid.
#pragma once

#include "platform/money/money.h"
#include "platform/reportengine/report.h"
#include "shell/reportform.h"

#include <QDate>

namespace books {

enum class CashStyle { A, B, C, D };

// What the rows read: session 0 takes every session.
struct CashBookCriteria {
    qint64 cashAccount = 0;
    qint32 session = 0;
    QDate from, to;
    bool allVouchers = false;
};

// The main rows, the cash received and the cash paid (the last two are the
// subreports of styles B and D).
enum class CashRows { Main, Received, Paid };

reportengine::Rows cashBookRows(const CashBookCriteria &c, CashStyle style, CashRows which);
// The same rows for a report that reads them as its pages need them.
std::shared_ptr<reportengine::RowSource> cashBookSource(const CashBookCriteria &c, CashStyle style, CashRows which);

// The account's balance at the start of from: the session's opening and its
// lines before from; with session 0 every session's, added.
money::Money openingBalance(qint64 account, qint32 session, const QDate &from);

// What the cash book's layouts take after company, criteria and footer: the
// opening and the decimals. The account ledger's C and D print through them.
QVariantList cashParameters(QVariantList companyCriteriaFooter, const money::Money &opening, int decimals);
// The money in ("Sub_Income.rpt") and money out ("Sub_Expense.rpt")
// subreports, each with the decimals.
void addCashSubreports(shell::ReportRun &run, reportengine::Rows received, reportengine::Rows paid, int decimals);

} // namespace books

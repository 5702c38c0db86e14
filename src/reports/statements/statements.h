// The rows of the four statements, built from the kept totals: what the
// windows hand their layouts, apart from the windows so tests can read them.
#pragma once

#include "platform/reportengine/report.h"
#include "reports/statements/figures.h"

#include <QDate>

namespace statements {

struct Period {
    qint32 session = 0; // 0: every session
    QDate from, to;
};

// Both trial balances: every detail account, or the detail accounts
// directly under one head (titles then carry the cell and phone numbers,
// and the rows go by title). Openings at From.
struct TrialBalanceCriteria {
    Period period;
    bool showAll = false;
    bool byTitle = false;
    qint64 head = 0;
};
reportengine::Rows trialBalanceRows(const TrialBalanceCriteria &c);

// The column orders of the two styles' account rows.
enum class Style { A, F };

// Profit and loss: revenue and expense accounts under an existing parent,
// with the session's opening; Style A by number.
reportengine::Rows profitLossRows(const Period &p, Style style);

// The balance sheet's parts; openings at From, so each row's net is its
// balance at the end of To.
struct BalanceSheetA {
    reportengine::Rows container, profitLoss, assets, liabilities;
    money::Money netProfit; // what the profit and loss part leaves: credits less debits
};
BalanceSheetA balanceSheetA(const Period &p);
reportengine::Rows balanceSheetF(const Period &p);

} // namespace statements

// Totals for the reports and windows, read from the per-account totals the
// database keeps (core/totals.h), and the check that recounts them.
#pragma once

#include "platform/money/money.h"

#include <QDate>
#include <vector>

namespace ledger {

struct AccountTotals {
    qint64 account = 0;
    money::Money opening, debit, credit;
};

// Every detail account, in account order: its session opening (0 without
// an opening row) and the debits and credits of the session's lines dated
// before upTo; an invalid upTo takes the whole session, undated lines
// included. Session 0 takes every session: the openings of all sessions
// and all their lines. What a trial balance reads.
std::vector<AccountTotals> sessionTotals(qint32 session, const QDate &upTo);

struct PeriodTotals {
    money::Money opening;       // session opening + the lines before from
    money::Money debit, credit; // the lines dated from .. to, both included
};

// One account in one session, or in every session for session 0 (each
// session's opening and lines added). An invalid from starts the period at the
// session's start; an invalid to ends it with the session (undated lines
// included). A period that ends before it starts holds nothing. What a
// ledger report's opening line and footer read.
PeriodTotals accountTotals(qint64 account, qint32 session, const QDate &from, const QDate &to);

// A total that differs from the recount of the lines.
struct TotalsDifference {
    qint32 session = 0;
    qint64 account = 0;
    int periodKind = 0; // core::totals::PeriodKind
    int period = 0;     // 0, yyyymm or yyyymmdd
    money::Money keptDebit, keptCredit;
    qint64 keptLines = 0;
    money::Money countedDebit, countedCredit;
    qint64 countedLines = 0;
    // Or a line whose kept copy of its voucher's date and session differs
    // from the voucher's: its key (above 0 only for these; the fields above
    // are then 0), the copy and the voucher's (Null date and session 0 for
    // none).
    qint64 line = 0;
    QDate keptDate, voucherDate;
    qint32 keptSession = 0, voucherSession = 0;
};

// Recounts every total from the lines, and compares every line's kept date
// and session with its voucher's; empty when all are right.
std::vector<TotalsDifference> checkTotals();

} // namespace ledger

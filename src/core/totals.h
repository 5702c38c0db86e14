// Per-account totals that the database keeps from the posting lines, so a
// balance reads a few rows at any size of the book. Triggers keep them in
// the same transaction as every change of a line or of its voucher's date
// or session, whoever writes: the program, a restore, an SQL console.
#pragma once

#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace core::totals {

// AccountTotals holds, per session, account and period, the debits and
// credits in ten-thousandths (exact on both engines) and the number of
// lines. A dated line counts in its month's row and in its day's row; the
// balance before a date reads the months before and the days of its month.
enum PeriodKind { Undated = 0, Month = 1, Day = 2 };

// Period keys as the table writes them: yyyymm and yyyymmdd.
inline int monthKey(const QDate &d) { return d.year() * 100 + d.month(); }
inline int dayKey(const QDate &d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// Conditions on the totals aliased `t` (vw_AccountTotals, which readers
// use). The lines dated before a date are two key ranges, the months before
// its month and the days of its month before it; bindBefore binds their
// keys under the same prefix (an invalid date picks none). The whole
// session, undated lines included, is one range.
QStringList beforeRanges(const QString &prefix);
QString beforeCondition(const QString &prefix); // the two ranges ORed
void bindBefore(db::Params &p, const QString &prefix, const QDate &date);
QString wholeSessionCondition();

// The rows AccountTotals should hold, counted from the lines: SessionID,
// AccountNo, PeriodKind, Period, DebitRaw, CreditRaw, Lines.
QString recountSql(db::Engine e);

// The schema step that adds the totals, their triggers and the balance
// view that reads them, and fills them from the lines already there.
void addTotals(db::Connection &c);

// Each line keeps its voucher's date and session (VoucherDetails.VoucherDate
// and .SessionID), kept by triggers on the same events as the totals, so an
// account's lines of a session are read in date order from one index. A line
// whose voucher does not exist keeps neither. The schema step fills them on
// the lines already there (the columns exist) and adds the triggers.
void keepVouchersOnLines(db::Connection &c);

// The lines whose kept date or session differs from their voucher's:
// VoucherDetailID, KeptDate, KeptSession, VoucherDate, SessionID.
QString keptMismatchSql();

} // namespace core::totals

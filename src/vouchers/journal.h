// The journal voucher without its window: its lines, the checks of a line
// before it is added and of the voucher before it is saved, the totals,
// and saving, updating and printing one ("JV-" numbers).
#pragma once

#include "vouchers/voucherrules.h"

#include <QList>

namespace vouchers {

struct JournalLine {
    qint64 account = 0;
    QString title;
    Money amount;
    ledger::Side side = ledger::Side::Dr;
    QString remarks;
};

struct JournalVoucher : VoucherHeader {
    QString remarks;
    QList<JournalLine> lines;
};

// The entry line as typed: the account chosen (0 for none), the amount
// box's text and the side list's text ("Dr", "Cr" or nothing).
struct JournalEntry {
    qint64 account = 0;
    QString amountText;
    QString side;
};

// The checks before a line is added, in order: account, amount (more than
// 0, at most two decimals), side, and unless duplicates are allowed the
// account not on a line yet.
std::optional<Refusal> checkJournalEntry(const JournalEntry &entry, const QList<JournalLine> &lines,
                                         bool allowDuplicates);

// Exact sums of the debit and of the credit lines.
Money totalDebit(const QList<JournalLine> &lines);
Money totalCredit(const QList<JournalLine> &lines);

// The checks before a save, in order: session, number, lines, balance,
// date not after the work date, date not before the session's start.
std::optional<Refusal> checkJournal(const JournalVoucher &v);

// One posting line per journal line, each on the side chosen for it.
std::vector<ledger::PostingLine> journalPostingLines(const JournalVoucher &v);

// Inside the save path: the voucher under the next "JV" number; the header
// rewritten and the lines replaced; both refuse an unbalanced voucher.
ledger::PostedDocument postJournal(const JournalVoucher &v);
void repostJournal(qint64 voucherId, const JournalVoucher &v);

// A stored voucher's lines as the window shows them (lines whose account
// is gone are left out).
QList<JournalLine> loadJournalLines(qint64 voucherId);

} // namespace vouchers

// The transaction voucher without its window: one amount moved from a
// credit account to a debit account, each side with its sub party and
// remark; its ten checks, saving, updating and the printout ("TV-").
#pragma once

#include "vouchers/voucherrules.h"

namespace vouchers {

struct TransactionVoucher : VoucherHeader {
    qint64 group = 0;        // 0: none
    qint64 debitAccount = 0; // 0: none chosen
    qint64 debitSubParty = 0;
    qint64 creditAccount = 0;
    qint64 creditSubParty = 0;
    QString amountText; // the amount box as typed
    QString debitRemarks;
    QString creditRemarks;
};

// The amount of the box: its leading number rounded to four places.
Money transactionAmount(const QString &amountText);

// The ten checks in order: session, number, date not after the work date,
// date not before the session's start, debit account, debit sub party,
// credit account, credit sub party, the two accounts differ, amount.
std::optional<Refusal> checkTransaction(const TransactionVoucher &v);

// A debit and a credit line of the one amount, each with its sub party
// and its trimmed remark.
std::vector<ledger::PostingLine> transactionPostingLines(const TransactionVoucher &v);

// The header's remarks are the debit remark as typed.
ledger::PostedDocument postTransaction(const TransactionVoucher &v);
void repostTransaction(qint64 voucherId, const TransactionVoucher &v);

// A stored voucher's two sides: of several lines on one side the last
// one read counts.
struct TransactionSides {
    qint64 debitAccount = 0, debitSubParty = 0, creditAccount = 0, creditSubParty = 0;
    QString debitRemarks, creditRemarks;
    std::optional<Money> amount; // from the debit side
};
TransactionSides loadTransactionSides(qint64 voucherId);

} // namespace vouchers

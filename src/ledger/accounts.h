// The accounts procedures every posting and reporting window uses: session
// dates, balances, look-ups of one account, the next account and document
// numbers, and the writer of posting lines. None opens a transaction: a
// caller that writes a document calls them inside its own.
#pragma once

#include "platform/money/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace ledger {

using money::Money;

// A session's first day (or last, with end), at midnight; the current date
// and time when the session or its date is missing.
QDateTime GetSessionDate(qint32 session, bool end);

// Opening of the session plus debits minus credits of the account's lines
// in the session, before the date unless the whole session is asked for.
// A missing opening row counts as 0. Nothing when the account has neither
// lines in the range nor an opening row (callers read it as 0).
std::optional<Money> GetAccountBalance(qint64 account, const QDate &date, qint32 session, bool wholeSession);
// The same before the date, 0 when there is nothing.
Money GetAccountBalanceBefore(qint64 account, const QDate &date, qint32 session);

// The typed number when an account has it; 0 otherwise, and for a text that
// is not a whole number (no query is run then).
qint64 FindAccountNo(const QString &typed);
QString GetAccountNoText(qint64 account);
QString GetAccountTitle(qint64 account);
QString GetAccountCellNo(qint64 account);
QString GetAccountType(qint64 account);
// "2" when no account has the number.
QString GetAccountLevel(qint64 account);

// Largest child + 1, or parent + 1 for the first.
qint64 NextChildAccountNo(qint64 parent);
// Largest child + the step that the parent's trailing zeros give; 0 for the
// first head (the user types it) and for a parent not ending in 0.
qint64 NextHeadAccountNo(qint64 parent);

// Largest serial of the two-letter prefix in the current session, plus one.
qint64 NextVoucherNo(const QString &prefix);

// The next number of the two-letter prefix in the session ("SI-12"), taken
// under a lock held to the end of the caller's transaction: another
// workstation taking a number of the same kind and session waits until this
// save commits or rolls back, and then reads past it. So numbers neither
// collide nor leave gaps, and the unique index is only the last guard.
// On SQLite the transaction's write lock already lets one writer at a time.
QString takeVoucherNo(const QString &prefix, qint32 session);

// The same lock for another numbered series (the codes of one kind of
// group: "Groups:2"), taken before the largest number is read.
void lockNumbering(const QString &series);

// Inserts a document header numbered prefix-serial with the next serial
// (takeVoucherNo in the current session), inside the caller's transaction.
// insertHeader gets the number and returns the new VoucherID. Returns the
// key and the number used. Documents post through ledger::postDocument;
// this stays for headers written by hand.
struct NumberedVoucher {
    qint64 voucherId;
    QString voucherNo;
};
NumberedVoucher insertNumberedVoucher(const QString &prefix,
                                      const std::function<qint64(const QString &voucherNo)> &insertHeader);

// One posting line, on the same writer as postDocument's lines, without its
// balance check. A positive amount is a credit, zero or a negative one a
// debit of its absolute value. Item, quantity, rate, commissions and plain
// amount not above 0 are written as their "none" (Null item and sub-party,
// else 0); a blank lot is Null.
void InsertVoucherDetail(qint64 voucherId, qint64 account, Money signedAmount, const QString &remarks,
                         qint64 itemId = 0, Money qty = Money(), Money rate = Money(), Money comPercent = Money(),
                         Money comAmount = Money(), Money plainAmount = Money(), const QString &lotNo = QString(),
                         qint64 partyAccount = 0);

} // namespace ledger

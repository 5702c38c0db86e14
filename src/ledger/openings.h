// Opening balances of a session: what a typed debit and credit, or one
// signed amount, store in SessionBalances, and the statements that store
// them. OpeningBal is signed (positive for a debit balance).
#pragma once

#include "platform/money/money.h"

#include <QList>
#include <QString>

namespace ledger {

using money::Money;

// A text read as a number from its first character, as a typed box is
// read: "12.5x" gives 12.5; an empty text, or one that does not begin with
// a number, gives 0.
Money leadingAmount(const QString &text);

struct OpeningAmounts {
    Money openingBal, drAmount, crAmount;
    friend bool operator==(const OpeningAmounts &, const OpeningAmounts &) = default;
};

// A grid row: every amount rounded to 3 decimals, halves to even; the
// credit stored negative; the opening takes the debit when there is one.
OpeningAmounts gridOpening(Money debit, Money credit);
// One signed amount, as typed (a negative amount is a credit balance,
// whose CrAmount is stored positive).
OpeningAmounts signedOpening(Money amount);

// Writes one row's amounts into the account's row of the session; the
// number of rows changed (0 when the account has none there).
int updateOpening(qint32 session, qint64 account, const OpeningAmounts &amounts);
// The same, giving the account its row in the session when it has none.
// True when a row was changed or added.
bool setOpening(qint32 session, qint64 account, const OpeningAmounts &amounts);

} // namespace ledger

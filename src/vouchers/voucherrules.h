// What the four accounting vouchers share without a window: the header
// checks, how an amount box reads, the default narrations, and saving,
// updating and deleting a voucher through the posting functions.
#pragma once

#include "ledger/posting.h"
#include "platform/money/money.h"
#include "shell/recordrules.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace vouchers {

using money::Money;
using shell::Refusal;

// A posting line of a voucher: no item, quantity or lot.
ledger::PostingLine postingLine(qint64 account, ledger::Side side, Money amount, const QString &remarks,
                                qint64 subParty = 0, bool subPartyZeroWhenNone = false);

// A voucher without lines is never posted (a caller that skipped the
// checks gets an error, nothing written).
void requireLines(const std::vector<ledger::PostingLine> &lines);

// The header checks every voucher makes (the order is each kind's).
std::optional<Refusal> checkSessionChosen(qint32 session,
                                          const QString &message = QStringLiteral("Please Select The Session"));
std::optional<Refusal> checkNumber(Money number);
using shell::checkNotAfterWorkDate;
using shell::checkNotBeforeSessionStart;

// The amount in an amount box: a plain number with at most the given
// decimals (the journal's and cash boxes take two); nothing for any other
// text, so a pasted "12abc" or "1.005" is no amount.
std::optional<Money> amountOf(const QString &text, int decimals);
// The regular expression an amount box holds to, so a third decimal or a
// letter cannot be typed or pasted.
QString amountPattern(int maxDigits, int decimals);

// A line remark as typed, trimmed, or the voucher's default narration
// ("JV.No. 12") when it is blank.
QString lineRemarks(const QString &typed, const QString &defaultPrefix, Money number);

// The header remarks as the journal stores them: as typed, without
// carriage-return and line-feed pairs.
QString withoutLineBreaks(const QString &text);

// The lines of a voucher for the journal and transaction voucher's
// printout (rpt_JV_Stlyle1_Report): session title, business unit (the
// company name), date, number, remarks, account number and title, side,
// amount, line remarks and the company logo (none without a company
// profile), in the order the lines were written.
QVector<QVector<QVariant>> jvPrintRows(qint64 voucherId);

// The company profile's logo; Null without a profile or a logo.
QVariant companyLogo();

} // namespace vouchers

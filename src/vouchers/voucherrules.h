// What the four accounting vouchers share without a window: the header
// and its checks, the checks of an entry line, how an amount box reads,
// the default narrations, saving and updating a voucher through the
// posting functions, and the rows of the journal-style printout.
#pragma once

#include "ledger/posting.h"
#include "platform/db/recordset.h"
#include "platform/money/money.h"
#include "shell/recordrules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <optional>

namespace vouchers {

using money::Money;
using shell::Refusal;

// A posting line of a voucher: no item, quantity or lot.
ledger::PostingLine postingLine(qint64 account, ledger::Side side, Money amount, const QString &remarks,
                                qint64 subParty = 0, bool subPartyZeroWhenNone = false);

// What every voucher's header holds, as its window reads it.
struct VoucherHeader {
    qint32 session = 0; // 0: none chosen
    Money number;       // the number box, read as a number
    QDate date;
};

// A voucher without lines is never posted (a caller that skipped the
// checks gets an error, nothing written).
void requireLines(const std::vector<ledger::PostingLine> &lines);

// Inside the save path: a new voucher under the header's prefix, or a
// stored one's header columns rewritten and its lines replaced; neither
// writes a voucher without lines.
ledger::PostedDocument postVoucher(const ledger::DocumentHeader &header, const std::vector<ledger::PostingLine> &lines);
void repostVoucher(qint64 voucherId, const db::Params &headerColumns, const std::vector<ledger::PostingLine> &lines);

// The header checks every voucher makes (the order is each kind's).
std::optional<Refusal> checkSessionChosen(qint32 session,
                                          const QString &message = QStringLiteral("Please Select The Session"));
std::optional<Refusal> checkNumber(Money number);
using shell::checkNotAfterWorkDate;
using shell::checkNotBeforeSessionStart;
// The two date checks, in this order: not after the work date, not
// before the session's start.
std::optional<Refusal> checkVoucherDate(const QDate &date);
// The first check that refuses, each run only while those before it pass.
std::optional<Refusal> firstRefusal(std::initializer_list<std::function<std::optional<Refusal>()>> checks);
// A voucher with no line is not saved.
std::optional<Refusal> checkHasLines(bool hasLines);

// The first checks of an entry line, in order: an account chosen (above
// 0), then an amount above 0 with at most two decimals; the messages are
// the voucher's own.
std::optional<Refusal> checkEntryAccountAndAmount(qint64 account, const QString &amountText, const QString &noAccount,
                                                  const QString &noAmount);
// Unless duplicates are allowed, an account stands on one line only.
std::optional<Refusal> checkNotEntered(qint64 account, const QList<qint64> &accountsOnLines, bool allowDuplicates);
template <typename Line>
QList<qint64> accountsOf(const QList<Line> &lines)
{
    QList<qint64> out;
    for (const Line &l : lines)
        out << l.account;
    return out;
}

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
// The same rows from a query that gives those columns (SessionTitle,
// VoucherDate, VoucherNo, Remarks, AccountNo, AccountTitle, DrOrCr,
// Amount, DetailRemarks); none when it gives no row.
QVector<QVector<QVariant>> journalStyleRows(db::Recordset &r);

// The company profile's logo; Null without a profile or a logo.
QVariant companyLogo();

} // namespace vouchers

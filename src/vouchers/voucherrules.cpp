/*
 * Gathers the window-free rules for saving and printing vouchers. Each check writes nothing and
 * answers either nullopt, meaning pass, or a Refusal that carries the message and the name of the
 * box concerned. postVoucher and repostVoucher repeat none of these checks except the one for
 * empty lines, so a caller has to run them first. Both saves and the print queries go through the
 * shared db::gConnection. The printout flows from a query through journalStyleRows, which adds the
 * company name and logo to every line.
 */
#include "vouchers/voucherrules.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/error.h"
#include "platform/db/savepath.h"

#include <QRegularExpression>

namespace vouchers {

namespace {
Refusal savingRefusal(const QString &text, const char *focus)
{
    return {text, QStringLiteral("Saving Validation"), widgets::Icon::Information, QLatin1String(focus)};
}
} // namespace

ledger::PostingLine postingLine(qint64 account, ledger::Side side, Money amount, const QString &remarks,
                                qint64 subParty, bool subPartyZeroWhenNone)
{
    ledger::PostingLine l;
    l.account = account;
    l.side = side;
    l.amount = amount;
    l.remarks = remarks;
    l.partyId = subParty;
    l.partyZeroWhenNone = subPartyZeroWhenNone;
    return l;
}

void requireLines(const std::vector<ledger::PostingLine> &lines)
{
    // Thrown inside the callers' transaction callback, so it leaves the callback before any
    // posting call is reached.
    if (lines.empty())
        throw db::Error(db::Error::Kind::Usage, QStringLiteral("A voucher without lines is not saved."));
}

ledger::PostedDocument postVoucher(const ledger::DocumentHeader &header, const std::vector<ledger::PostingLine> &lines)
{
    // Declared outside the callback and filled by reference, since the result has to outlive it.
    ledger::PostedDocument posted;
    db::runInTransaction(db::gConnection, [&] {
        requireLines(lines);
        posted = ledger::postDocument(header, lines);
    });
    return posted;
}

void repostVoucher(qint64 voucherId, const db::Params &headerColumns, const std::vector<ledger::PostingLine> &lines)
{
    db::runInTransaction(db::gConnection, [&] {
        // Must come before the repost: that call replaces the stored lines, and an empty list
        // would leave the voucher with none.
        requireLines(lines);
        ledger::repostDocument(voucherId, headerColumns, lines);
    });
}

std::optional<Refusal> checkSessionChosen(qint32 session, const QString &message)
{
    if (session > 0)
        return std::nullopt;
    return savingRefusal(message, "dbc_Session");
}

std::optional<Refusal> checkNumber(Money number)
{
    if (number > Money())
        return std::nullopt;
    return savingRefusal(QStringLiteral("Invalid or Missing V.No."), "txt_VNo");
}

std::optional<Refusal> checkVoucherDate(const QDate &date)
{
    if (auto r = checkNotAfterWorkDate(date))
        return r;
    return checkNotBeforeSessionStart(date);
}

std::optional<Refusal> firstRefusal(std::initializer_list<std::function<std::optional<Refusal>()>> checks)
{
    // The checks arrive as callables, not results, so a later one can rely on what an earlier one
    // has established. An empty list passes.
    for (const auto &check : checks)
        if (std::optional<Refusal> r = check())
            return r;
    return std::nullopt;
}

std::optional<Refusal> checkHasLines(bool hasLines)
{
    if (hasLines)
        return std::nullopt;
    return savingRefusal(QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."), "txt_AccountNo");
}

std::optional<Refusal> checkEntryAccountAndAmount(qint64 account, const QString &amountText, const QString &noAccount,
                                                  const QString &noAmount)
{
    if (account <= 0)
        return Refusal{noAccount, QString(), widgets::Icon::Critical, QStringLiteral("dbc_AccountTitle")};
    // Unreadable text and a readable zero end in the same refusal: "1.005" gives no amount at all,
    // while "0.00" is read but is not above zero.
    const std::optional<Money> amount = amountOf(amountText, 2);
    if (!amount || !(*amount > Money()))
        return Refusal{noAmount, QString(), widgets::Icon::Information, QStringLiteral("txt_Amount")};
    return std::nullopt;
}

std::optional<Refusal> checkNotEntered(qint64 account, const QList<qint64> &accountsOnLines, bool allowDuplicates)
{
    // When a line is being edited, the list must not hold that line's own account, or the line is
    // refused as its own duplicate.
    if (allowDuplicates || !accountsOnLines.contains(account))
        return std::nullopt;
    return Refusal{QStringLiteral("This Account Name Transiction has Been Already Entered..."), QString(),
                   widgets::Icon::Information, QStringLiteral("dbc_AccountTitle")};
}

QString amountPattern(int maxDigits, int decimals)
{
    // For 12 digits and 2 decimals the result is \d{0,12}(\.\d{0,2})?, and without decimals
    // \d{0,12}. Empty text and a lone point match too, so half-typed amounts are possible;
    // amountOf turns those down. The pattern has no anchors, so it must be applied to the whole
    // text.
    if (decimals <= 0)
        return QStringLiteral("\\d{0,%1}").arg(maxDigits);
    return QStringLiteral("\\d{0,%1}(\\.\\d{0,%2})?").arg(maxDigits).arg(decimals);
}

std::optional<Money> amountOf(const QString &text, int decimals)
{
    // Takes "5", "5." and ".5" with blanks around them; a lone point, a sign or a thousands comma
    // does not match.
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Trimmed before counting, as the blank in "1.50 " would otherwise pass for a third decimal.
    const QString t = text.trimmed();
    const int point = int(t.indexOf(u'.'));
    // Counts the characters after the point: "1.005" has 5 - 1 - 1 = 3, too many for two decimals.
    // Trailing zeros count as well, so "1.000" is also refused.
    if (point >= 0 && t.size() - point - 1 > decimals)
        return std::nullopt;
    // No box holds more than twelve digits before the point.
    if ((point >= 0 ? point : t.size()) > 12)
        return std::nullopt;
    return Money::parse(t);
}

QString lineRemarks(const QString &typed, const QString &defaultPrefix, Money number)
{
    const QString t = typed.trimmed();
    // Nothing is put between prefix and number, so the prefix must bring its own trailing space.
    return t.isEmpty() ? defaultPrefix + number.toPlainString() : t;
}

QString withoutLineBreaks(const QString &text)
{
    QString t = text;
    // The pair is removed without a space in its place, so "a\r\nb" becomes "ab"; a lone line feed
    // stays.
    t.remove(QStringLiteral("\r\n"));
    return t;
}

QVariant companyLogo()
{
    // With several profiles, the one with the lowest CompanyInfoID supplies the logo.
    const db::Recordset logo = db::gConnection.query(
        QStringLiteral("SELECT CompanyLogo FROM CompanyInfo ORDER BY CompanyInfoID") + db::dialect::limit(1));
    return logo.recordCount() ? logo.value(0) : QVariant();
}

QVector<QVector<QVariant>> jvPrintRows(qint64 voucherId)
{
    // The outer joins keep a line whose session or account has no match, with nulls in those
    // columns. Remarks exists in both tables, so the line's own needs the DetailRemarks alias that
    // journalStyleRows looks up.
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT SessionInfo.SessionTitle, Voucher.VoucherDate, Voucher.VoucherNo, Voucher.Remarks, "
                       "Accounts.AccountNo, Accounts.AccountTitle, VoucherDetails.DrOrCr, VoucherDetails.Amount, "
                       "VoucherDetails.Remarks AS DetailRemarks "
                       "FROM VoucherDetails INNER JOIN Voucher ON VoucherDetails.VoucherID = Voucher.VoucherID "
                       "LEFT OUTER JOIN SessionInfo ON Voucher.SessionID = SessionInfo.SessionID "
                       "LEFT OUTER JOIN Accounts ON Accounts.AccountNo = VoucherDetails.AccountNo "
                       "WHERE VoucherDetails.VoucherID = :v ORDER BY VoucherDetails.VoucherDetailID"),
        {{"v", voucherId}});
    return journalStyleRows(r);
}

QVector<QVector<QVariant>> journalStyleRows(db::Recordset &r)
{
    QVector<QVector<QVariant>> rows;
    if (r.recordCount() == 0)
        return rows;
    // Read once, then repeated on every row, and not queried at all when there are no lines.
    const QVariant logo = companyLogo();
    // Starts from the first row wherever the caller left the cursor, and leaves it past the last
    // one.
    for (r.moveFirst(); !r.eof(); r.moveNext())
        rows.append({r.value(QStringLiteral("SessionTitle")), core::gCompanyName,
                     r.value(QStringLiteral("VoucherDate")), r.value(QStringLiteral("VoucherNo")),
                     r.value(QStringLiteral("Remarks")), r.value(QStringLiteral("AccountNo")),
                     r.value(QStringLiteral("AccountTitle")), r.value(QStringLiteral("DrOrCr")),
                     r.value(QStringLiteral("Amount")), r.value(QStringLiteral("DetailRemarks")), logo});
    return rows;
}

} // namespace vouchers

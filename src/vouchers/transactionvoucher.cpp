/*
 * Turns the fields of a transaction voucher into a verdict, a header and two posting lines, and
 * reads stored lines back into the two sides. Posting and reposting do not call checkTransaction()
 * themselves, so the caller asks it first. Check and posting lines both read the amount through
 * transactionAmount(), so they judge the same figure.
 */
#include "vouchers/transactionvoucher.h"

#include "platform/db/connection.h"

namespace vouchers {

namespace {
Refusal refusal(const char *text, const char *focus)
{
    return {QLatin1String(text), QStringLiteral("Saving Validation"), widgets::Icon::Information, QLatin1String(focus)};
}

// A group of 0 or less is stored as Null. Number and session are left out: postTransaction() hands
// over the session separately, and an update passes neither on.
db::Params headerColumns(const TransactionVoucher &v)
{
    return {{"VoucherDate", v.date},
            {"GroupID", v.group > 0 ? QVariant(v.group) : QVariant(QMetaType::fromType<qint64>())},
            {"Remarks", v.debitRemarks}};
}
} // namespace

Money transactionAmount(const QString &amountText) { return shell::leadingNumber(amountText); }

std::optional<Refusal> checkTransaction(const TransactionVoucher &v)
{
    // The two sides: an account, a sub party, and accounts that differ.
    auto sides = [&]() -> std::optional<Refusal> {
        // The first failing test decides the message and the box it names. Comparing the accounts
        // comes last, so two empty sides (0 and 0) are reported as a missing debit account, not as
        // equal ones.
        if (v.debitAccount <= 0)
            return refusal("Debit Account is missing...", "dbc_DebitAc");
        if (v.debitSubParty <= 0)
            return refusal("Debit Sub Party is missing...", "dbc_SubPartyDr");
        if (v.creditAccount <= 0)
            return refusal("Credit Account is missing...", "dbc_CreditAc");
        if (v.creditSubParty <= 0)
            return refusal("Credit Sub Party is missing...", "dbc_SubPartyCr");
        if (v.creditAccount == v.debitAccount)
            return refusal("Credit Account should be different FROM Debit Account...", "dbc_CreditAc");
        return std::nullopt;
    };
    return firstRefusal({[&] { return checkSessionChosen(v.session, QStringLiteral("Please SELECT The Session")); },
                         [&] { return checkNumber(v.number); }, [&] { return checkVoucherDate(v.date); }, sides,
                         [&]() -> std::optional<Refusal> {
                             if (transactionAmount(v.amountText) > Money())
                                 return std::nullopt;
                             return refusal("Invalid or Missing Amount", "txt_Amount");
                         }});
}

std::vector<ledger::PostingLine> transactionPostingLines(const TransactionVoucher &v)
{
    const Money amount = transactionAmount(v.amountText);
    // No amount above zero gives no lines at all, not two zero lines. Otherwise both lines share
    // one figure and balance by construction: 500 gives Dr 500 and Cr 500.
    if (!(amount > Money()))
        return {};
    return {postingLine(v.debitAccount, ledger::Side::Dr, amount, v.debitRemarks.trimmed(), v.debitSubParty),
            postingLine(v.creditAccount, ledger::Side::Cr, amount, v.creditRemarks.trimmed(), v.creditSubParty)};
}

ledger::PostedDocument postTransaction(const TransactionVoucher &v)
{
    return postVoucher({QStringLiteral("TV"), headerColumns(v), v.session}, transactionPostingLines(v));
}

void repostTransaction(qint64 voucherId, const TransactionVoucher &v)
{
    repostVoucher(voucherId, headerColumns(v), transactionPostingLines(v));
}

TransactionSides loadTransactionSides(qint64 voucherId)
{
    // The order matters, because a later line of the same side overwrites the earlier one.
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT VoucherDetailID, AccountNo, DrOrCr, Amount, Remarks, PartyID FROM VoucherDetails "
                       "WHERE VoucherID = :v ORDER BY VoucherDetailID"),
        {{"v", voucherId}});
    TransactionSides s;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        // Whatever is not exactly "Dr" counts as credit. The amount is taken here only, so it
        // stays unset for a voucher without a debit line; without any line the account numbers
        // stay 0 too.
        if (r.text(QStringLiteral("DrOrCr")) == QLatin1String("Dr")) {
            s.debitAccount = r.integer(QStringLiteral("AccountNo"));
            s.debitSubParty = r.integer(QStringLiteral("PartyID"));
            s.debitRemarks = r.text(QStringLiteral("Remarks"));
            s.amount = r.money(QStringLiteral("Amount"));
        } else {
            s.creditAccount = r.integer(QStringLiteral("AccountNo"));
            s.creditSubParty = r.integer(QStringLiteral("PartyID"));
            s.creditRemarks = r.text(QStringLiteral("Remarks"));
        }
    }
    return s;
}

} // namespace vouchers

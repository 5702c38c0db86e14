/*
 * Checks journal vouchers, turns them into ledger posting lines and reads stored ones back. An
 * entry passes checkJournalEntry before it becomes a line, and the whole voucher passes
 * checkJournal before postJournal or repostJournal. Those two share headerColumns and
 * journalPostingLines, so a new and a changed voucher are written alike. A check returns its
 * refusal, or nothing when all is well.
 */
#include "vouchers/journal.h"

#include "platform/db/connection.h"

namespace vouchers {

std::optional<Refusal> checkJournalEntry(const JournalEntry &entry, const QList<JournalLine> &lines,
                                         bool allowDuplicates)
{
    if (auto r = checkEntryAccountAndAmount(entry.account, entry.amountText,
                                            QStringLiteral("Account Title is Missing..."),
                                            QStringLiteral("Account Amount is Missing...")))
        return r;
    // The comparison is exact, so an empty choice or "dr" is refused. The refusal names the
    // control it concerns.
    if (entry.side != QLatin1String("Dr") && entry.side != QLatin1String("Cr"))
        return Refusal{QStringLiteral("Dr or Cr Amount Choice is Missing"), QString(), widgets::Icon::None,
                       QStringLiteral("Cbo_DrorCr")};
    return checkNotEntered(entry.account, accountsOf(lines), allowDuplicates);
}

namespace {
// Adds up the lines of one side; lines of the other side are skipped.
Money sideTotal(const QList<JournalLine> &lines, ledger::Side side)
{
    Money t;
    for (const JournalLine &l : lines)
        if (l.side == side)
            t += l.amount;
    return t;
}
} // namespace

Money totalDebit(const QList<JournalLine> &lines) { return sideTotal(lines, ledger::Side::Dr); }

Money totalCredit(const QList<JournalLine> &lines) { return sideTotal(lines, ledger::Side::Cr); }

// The checks are passed as functions, so each runs only when firstRefusal calls it, and their
// order decides which message the user sees.
std::optional<Refusal> checkJournal(const JournalVoucher &v)
{
    return firstRefusal({[&] { return checkSessionChosen(v.session); }, [&] { return checkNumber(v.number); },
                         [&] { return checkHasLines(!v.lines.isEmpty()); },
                         [&]() -> std::optional<Refusal> {
                             // Debits of 500.00 and 250.00 pass against a credit of 750.00, but
                             // not against 749.99. A voucher without lines would balance as well,
                             // which is why the lines are checked first.
                             if (totalDebit(v.lines) == totalCredit(v.lines))
                                 return std::nullopt;
                             return Refusal{QStringLiteral("Total Debit And Total Credit Amount Must Be Equal..."),
                                            QStringLiteral("Saving Validation"), widgets::Icon::Information,
                                            QStringLiteral("txt_AccountNo")};
                         },
                         [&] { return checkVoucherDate(v.date); }});
}

std::vector<ledger::PostingLine> journalPostingLines(const JournalVoucher &v)
{
    std::vector<ledger::PostingLine> out;
    for (const JournalLine &l : v.lines)
        out.push_back(postingLine(l.account, l.side, l.amount, l.remarks));
    return out;
}

namespace {
// The session is not among these columns: postJournal passes it separately, and repostJournal does
// not pass it at all.
db::Params headerColumns(const JournalVoucher &v)
{
    return {{"VoucherDate", v.date}, {"Remarks", withoutLineBreaks(v.remarks)}};
}
} // namespace

ledger::PostedDocument postJournal(const JournalVoucher &v)
{
    return postVoucher({QStringLiteral("JV"), headerColumns(v), v.session}, journalPostingLines(v));
}

void repostJournal(qint64 voucherId, const JournalVoucher &v)
{
    repostVoucher(voucherId, headerColumns(v), journalPostingLines(v));
}

// The inner join supplies the account titles, and sorting by VoucherDetailID gives the lines the
// same order on every load.
QList<JournalLine> loadJournalLines(qint64 voucherId)
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT VoucherDetails.AccountNo, VoucherDetails.DrOrCr, VoucherDetails.Amount, "
                       "VoucherDetails.Remarks, Accounts.AccountTitle "
                       "FROM VoucherDetails INNER JOIN Accounts ON VoucherDetails.AccountNo = Accounts.AccountNo "
                       "WHERE VoucherDetails.VoucherID = :v ORDER BY VoucherDetails.VoucherDetailID"),
        {{"v", voucherId}});
    QList<JournalLine> lines;
    // Only the exact text "Dr" makes a debit line; any other stored value is read as a credit.
    for (r.moveFirst(); !r.eof(); r.moveNext())
        lines.append({r.integer(QStringLiteral("AccountNo")), r.text(QStringLiteral("AccountTitle")),
                      r.money(QStringLiteral("Amount")),
                      r.text(QStringLiteral("DrOrCr")) == QLatin1String("Dr") ? ledger::Side::Dr : ledger::Side::Cr,
                      r.text(QStringLiteral("Remarks"))});
    return lines;
}

} // namespace vouchers

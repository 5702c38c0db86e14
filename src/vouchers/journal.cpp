#include "vouchers/journal.h"

#include "platform/db/connection.h"
#include "platform/db/savepath.h"

namespace vouchers {

std::optional<Refusal> checkJournalEntry(const JournalEntry &entry, const QList<JournalLine> &lines,
                                         bool allowDuplicates)
{
    if (entry.account <= 0)
        return Refusal{QStringLiteral("Account Title is Missing..."), QString(), widgets::Icon::Critical,
                       QStringLiteral("dbc_AccountTitle")};
    const std::optional<Money> amount = amountOf(entry.amountText, 2);
    if (!amount || !(*amount > Money()))
        return Refusal{QStringLiteral("Account Amount is Missing..."), QString(), widgets::Icon::Information,
                       QStringLiteral("txt_Amount")};
    if (entry.side != QLatin1String("Dr") && entry.side != QLatin1String("Cr"))
        return Refusal{QStringLiteral("Dr or Cr Amount Choice is Missing"), QString(), widgets::Icon::None,
                       QStringLiteral("Cbo_DrorCr")};
    if (!allowDuplicates)
        for (const JournalLine &l : lines)
            if (l.account == entry.account)
                return Refusal{QStringLiteral("This Account Name Transiction has Been Already Entered..."), QString(),
                               widgets::Icon::Information, QStringLiteral("dbc_AccountTitle")};
    return std::nullopt;
}

Money totalDebit(const QList<JournalLine> &lines)
{
    Money t;
    for (const JournalLine &l : lines)
        if (l.side == ledger::Side::Dr)
            t += l.amount;
    return t;
}

Money totalCredit(const QList<JournalLine> &lines)
{
    Money t;
    for (const JournalLine &l : lines)
        if (l.side == ledger::Side::Cr)
            t += l.amount;
    return t;
}

std::optional<Refusal> checkJournal(const JournalVoucher &v)
{
    if (auto r = checkSessionChosen(v.session))
        return r;
    if (auto r = checkNumber(v.number))
        return r;
    if (v.lines.isEmpty())
        return Refusal{QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."),
                       QStringLiteral("Saving Validation"), widgets::Icon::Information,
                       QStringLiteral("txt_AccountNo")};
    if (totalDebit(v.lines) != totalCredit(v.lines))
        return Refusal{QStringLiteral("Total Debit And Total Credit Amount Must Be Equal..."),
                       QStringLiteral("Saving Validation"), widgets::Icon::Information,
                       QStringLiteral("txt_AccountNo")};
    if (auto r = checkNotAfterWorkDate(v.date))
        return r;
    return checkNotBeforeSessionStart(v.date);
}

std::vector<ledger::PostingLine> journalPostingLines(const JournalVoucher &v)
{
    std::vector<ledger::PostingLine> out;
    for (const JournalLine &l : v.lines)
        out.push_back(postingLine(l.account, l.side, l.amount, l.remarks));
    return out;
}

ledger::PostedDocument postJournal(const JournalVoucher &v)
{
    ledger::PostedDocument posted;
    db::runInTransaction(db::gConnection, [&] {
        const std::vector<ledger::PostingLine> lines = journalPostingLines(v);
        requireLines(lines);
        posted = ledger::postDocument(
            {QStringLiteral("JV"), {{"VoucherDate", v.date}, {"Remarks", withoutLineBreaks(v.remarks)}}, v.session},
            lines);
    });
    return posted;
}

void repostJournal(qint64 voucherId, const JournalVoucher &v)
{
    db::runInTransaction(db::gConnection, [&] {
        const std::vector<ledger::PostingLine> lines = journalPostingLines(v);
        requireLines(lines);
        ledger::repostDocument(voucherId, {{"VoucherDate", v.date}, {"Remarks", withoutLineBreaks(v.remarks)}}, lines);
    });
}

QList<JournalLine> loadJournalLines(qint64 voucherId)
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT VoucherDetails.AccountNo, VoucherDetails.DrOrCr, VoucherDetails.Amount, "
                       "VoucherDetails.Remarks, Accounts.AccountTitle "
                       "FROM VoucherDetails INNER JOIN Accounts ON VoucherDetails.AccountNo = Accounts.AccountNo "
                       "WHERE VoucherDetails.VoucherID = :v ORDER BY VoucherDetails.VoucherDetailID"),
        {{"v", voucherId}});
    QList<JournalLine> lines;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        lines.append({r.integer(QStringLiteral("AccountNo")), r.text(QStringLiteral("AccountTitle")),
                      r.money(QStringLiteral("Amount")),
                      r.text(QStringLiteral("DrOrCr")) == QLatin1String("Dr") ? ledger::Side::Dr : ledger::Side::Cr,
                      r.text(QStringLiteral("Remarks"))});
    return lines;
}

} // namespace vouchers

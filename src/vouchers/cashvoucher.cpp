/*
 * Turns the party lines of a cash receipt or payment into balanced ledger postings, and reads them
 * back for the window and the printouts. The kind picks the party side in cashKindTexts, and
 * cashPostingLines puts the cash account on the other. postCash and repostCash build header
 * columns and posting lines with the same helpers, so a first save and an update store lines of
 * the same shape. The readers know a cash line only by its AccountNo being core::gCashAccount, so
 * that setting must still be the account the voucher was posted with.
 */
#include "vouchers/cashvoucher.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"

namespace vouchers {

const CashKindTexts &cashKindTexts(CashKind kind)
{
    static const CashKindTexts receipt{"CR", "CR.V.No. ", "Cash Receipt Voucher", ledger::Side::Cr};
    static const CashKindTexts payment{"CP", "CP.V.No. ", "Cash Payment Voucher", ledger::Side::Dr};
    return kind == CashKind::Receipt ? receipt : payment;
}

// Account and amount are looked at first, so a duplicate is reported only for an entry that is
// otherwise complete. An empty optional means the line may be added.
std::optional<Refusal> checkCashEntry(const CashEntry &entry, const QList<CashLine> &lines, bool allowDuplicates)
{
    if (auto r = checkEntryAccountAndAmount(entry.account, entry.amountText, QStringLiteral("Account Title is Missing"),
                                            QStringLiteral("Account Amount is Missing")))
        return r;
    return checkNotEntered(entry.account, accountsOf(lines), allowDuplicates);
}

std::optional<Refusal> checkCash(const CashVoucher &v)
{
    // The order decides which refusal comes up when several apply: session, date, number, then
    // lines. The lambdas hold each check back until firstRefusal calls it.
    return firstRefusal({[&] { return checkSessionChosen(v.session); }, [&] { return checkVoucherDate(v.date); },
                         [&] { return checkNumber(v.number); }, [&] { return checkHasLines(!v.lines.isEmpty()); }});
}

Money cashTotal(const QList<CashLine> &lines)
{
    Money t;
    for (const CashLine &l : lines)
        t += l.amount;
    return t;
}

std::vector<ledger::PostingLine> cashPostingLines(const CashVoucher &v, bool cashLinePerPartyLine, qint64 cashAccount)
{
    const CashKindTexts &k = cashKindTexts(v.kind);
    // The two sides must be opposite or the voucher would not balance: a receipt has its parties
    // on Cr, so cash goes on Dr.
    const ledger::Side cashSide = k.partySide == ledger::Side::Cr ? ledger::Side::Dr : ledger::Side::Cr;
    std::vector<ledger::PostingLine> out;
    for (const CashLine &l : v.lines) {
        // A party line without a sub party stores 0; a cash line none.
        out.push_back(postingLine(l.account, k.partySide, l.amount, l.remarks, l.subParty, true));
        // Party lines of 100 and 50 give four postings here: party 100, cash 100, party 50, cash
        // 50. Each pair balances by itself and carries the same remarks.
        if (cashLinePerPartyLine)
            out.push_back(postingLine(cashAccount, cashSide, l.amount, l.remarks));
    }
    // The same 100 and 50 give three postings here, the last being cash 150. A voucher without
    // lines yields an empty list and not a cash line of zero.
    if (!cashLinePerPartyLine && !v.lines.isEmpty()) {
        const QString remarks = v.remarks.trimmed();
        out.push_back(postingLine(cashAccount, cashSide, cashTotal(v.lines),
                                  remarks.isEmpty() ? QString::fromLatin1(k.voucherName) : remarks));
    }
    return out;
}

namespace {
db::Params headerColumns(const CashVoucher &v)
{
    // A group of 0 or less is passed as a Null that still has an integer type, so GroupID does not
    // store 0 as if it were a key.
    return {{"VoucherDate", v.date},
            {"GroupID", v.group > 0 ? QVariant(v.group) : QVariant(QMetaType::fromType<qint64>())},
            {"Remarks", v.remarks}};
}
} // namespace

ledger::PostedDocument postCash(const CashVoucher &v)
{
    return postVoucher({QString::fromLatin1(cashKindTexts(v.kind).prefix), headerColumns(v), v.session},
                       cashPostingLines(v, core::gAddEachDetailEntryInAccountVouchers, core::gCashAccount));
}

void repostCash(qint64 voucherId, const CashVoucher &v)
{
    repostVoucher(voucherId, headerColumns(v),
                  cashPostingLines(v, core::gAddEachDetailEntryInAccountVouchers, core::gCashAccount));
}

QList<CashLine> loadCashLines(qint64 voucherId)
{
    // The inner join drops a line whose account is missing from Accounts. The outer join keeps a
    // line whose PartyID is 0 or unknown, with a Null PartyTitle. Sorting by VoucherDetailID gives
    // the lines a stable order.
    db::Recordset r = db::gConnection.query(
        QStringLiteral(
            "SELECT d.AccountNo, a.AccountTitle, d.Amount, d.Remarks, d.PartyID, p.AccountTitle AS PartyTitle "
            "FROM VoucherDetails d INNER JOIN Accounts a ON d.AccountNo = a.AccountNo "
            "LEFT OUTER JOIN Accounts p ON d.PartyID = p.AccountNo "
            "WHERE d.VoucherID = :v AND d.AccountNo <> :cash ORDER BY d.VoucherDetailID"),
        {{"v", voucherId}, {"cash", core::gCashAccount}});
    QList<CashLine> lines;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        lines.append({r.integer(QStringLiteral("AccountNo")), r.text(QStringLiteral("AccountTitle")),
                      r.integer(QStringLiteral("PartyID")), r.text(QStringLiteral("PartyTitle")),
                      r.money(QStringLiteral("Amount")), r.text(QStringLiteral("Remarks"))});
    return lines;
}

namespace {
// A voucher's party lines (not the cash lines) by account title: the
// columns and joins are the printout's, "d" its lines, "a" their accounts.
db::Recordset partyLinesByTitle(const QString &columnsAndJoins, qint64 voucherId)
{
    // One arg call fills both markers, so text inserted for %1 is not itself searched for %2.
    // VoucherDetailID settles ties between lines with the same title.
    return db::gConnection.query(QStringLiteral("SELECT %1 WHERE d.VoucherID = :v AND d.AccountNo <> :cash "
                                                "ORDER BY %2, d.VoucherDetailID")
                                     .arg(columnsAndJoins, db::dialect::ci(QStringLiteral("a.AccountTitle"))),
                                 {{"v", voucherId}, {"cash", core::gCashAccount}});
}
} // namespace

QVector<QVector<QVariant>> cashPrintRowsStyle1(qint64 voucherId)
{
    return partyLinesByTitle(
               QStringLiteral("d.VoucherID, v.VoucherDate, v.VoucherNo, d.AccountNo, a.AccountTitle, d.Amount, "
                              "d.Remarks AS DetailRemarks, d.VoucherDetailID "
                              "FROM VoucherDetails d INNER JOIN Voucher v ON d.VoucherID = v.VoucherID "
                              "LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo"),
               voucherId)
        .rows();
}

QVector<QVector<QVariant>> cashPrintRowsStyle2(qint64 voucherId)
{
    // The inner %1 is filled here, before the text goes into the outer query. Remarks "Rent" with
    // sub party "Office" become "Rent * Office". Both parts are guarded against Null because in
    // standard SQL one Null operand makes the whole concatenation Null.
    db::Recordset r = partyLinesByTitle(
        QStringLiteral("s.SessionTitle, v.VoucherDate, v.VoucherNo, v.Remarks, a.AccountNo, a.AccountTitle, "
                       "d.DrOrCr, d.Amount, %1 AS DetailRemarks "
                       "FROM VoucherDetails d INNER JOIN Voucher v ON d.VoucherID = v.VoucherID "
                       "LEFT OUTER JOIN SessionInfo s ON s.SessionID = v.SessionID "
                       "LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo "
                       "LEFT OUTER JOIN Accounts p ON p.AccountNo = d.PartyID")
            .arg(db::dialect::concat({db::dialect::ifNull(QStringLiteral("d.Remarks"), QStringLiteral("''")),
                                      QStringLiteral("' * '"),
                                      db::dialect::ifNull(QStringLiteral("p.AccountTitle"), QStringLiteral("''"))})),
        voucherId);
    return journalStyleRows(r);
}

} // namespace vouchers

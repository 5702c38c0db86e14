#include "vouchers/cashvoucher.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/savepath.h"

namespace vouchers {

const CashKindTexts &cashKindTexts(CashKind kind)
{
    static const CashKindTexts receipt{"CR", "CR.V.No. ", "Cash Receipt Voucher", ledger::Side::Cr};
    static const CashKindTexts payment{"CP", "CP.V.No. ", "Cash Payment Voucher", ledger::Side::Dr};
    return kind == CashKind::Receipt ? receipt : payment;
}

std::optional<Refusal> checkCashEntry(const CashEntry &entry, const QList<CashLine> &lines, bool allowDuplicates)
{
    if (entry.account <= 0)
        return Refusal{QStringLiteral("Account Title is Missing"), QString(), widgets::Icon::Critical,
                       QStringLiteral("dbc_AccountTitle")};
    const std::optional<Money> amount = amountOf(entry.amountText, 2);
    if (!amount || !(*amount > Money()))
        return Refusal{QStringLiteral("Account Amount is Missing"), QString(), widgets::Icon::Information,
                       QStringLiteral("txt_Amount")};
    if (!allowDuplicates)
        for (const CashLine &l : lines)
            if (l.account == entry.account)
                return Refusal{QStringLiteral("This Account Name Transiction has Been Already Entered..."), QString(),
                               widgets::Icon::Information, QStringLiteral("dbc_AccountTitle")};
    return std::nullopt;
}

std::optional<Refusal> checkCash(const CashVoucher &v)
{
    if (auto r = checkSessionChosen(v.session))
        return r;
    if (auto r = checkNotAfterWorkDate(v.date))
        return r;
    if (auto r = checkNotBeforeSessionStart(v.date))
        return r;
    if (auto r = checkNumber(v.number))
        return r;
    if (v.lines.isEmpty())
        return Refusal{QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."),
                       QStringLiteral("Saving Validation"), widgets::Icon::Information,
                       QStringLiteral("txt_AccountNo")};
    return std::nullopt;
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
    const ledger::Side cashSide = k.partySide == ledger::Side::Cr ? ledger::Side::Dr : ledger::Side::Cr;
    std::vector<ledger::PostingLine> out;
    for (const CashLine &l : v.lines) {
        // A party line without a sub party stores 0; a cash line none.
        out.push_back(postingLine(l.account, k.partySide, l.amount, l.remarks, l.subParty, true));
        if (cashLinePerPartyLine)
            out.push_back(postingLine(cashAccount, cashSide, l.amount, l.remarks));
    }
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
    return {{"VoucherDate", v.date},
            {"GroupID", v.group > 0 ? QVariant(v.group) : QVariant(QMetaType::fromType<qint64>())},
            {"Remarks", v.remarks}};
}
} // namespace

ledger::PostedDocument postCash(const CashVoucher &v)
{
    ledger::PostedDocument posted;
    db::runInTransaction(db::gConnection, [&] {
        const std::vector<ledger::PostingLine> lines = cashPostingLines(v, core::gAddEachDetailEntryInAccountVouchers,
                                                                        core::gCashAccount);
        requireLines(lines);
        posted = ledger::postDocument({QString::fromLatin1(cashKindTexts(v.kind).prefix), headerColumns(v), v.session},
                                      lines);
    });
    return posted;
}

void repostCash(qint64 voucherId, const CashVoucher &v)
{
    db::runInTransaction(db::gConnection, [&] {
        const std::vector<ledger::PostingLine> lines = cashPostingLines(v, core::gAddEachDetailEntryInAccountVouchers,
                                                                        core::gCashAccount);
        requireLines(lines);
        ledger::repostDocument(voucherId, headerColumns(v), lines);
    });
}

QList<CashLine> loadCashLines(qint64 voucherId)
{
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

QVector<QVector<QVariant>> cashPrintRowsStyle1(qint64 voucherId)
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT d.VoucherID, v.VoucherDate, v.VoucherNo, d.AccountNo, a.AccountTitle, d.Amount, "
                       "d.Remarks AS DetailRemarks, d.VoucherDetailID "
                       "FROM VoucherDetails d INNER JOIN Voucher v ON d.VoucherID = v.VoucherID "
                       "LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo "
                       "WHERE d.VoucherID = :v AND d.AccountNo <> :cash ORDER BY %1, d.VoucherDetailID")
            .arg(db::dialect::ci(QStringLiteral("a.AccountTitle"))),
        {{"v", voucherId}, {"cash", core::gCashAccount}});
    return r.rows();
}

QVector<QVector<QVariant>> cashPrintRowsStyle2(qint64 voucherId)
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT s.SessionTitle, v.VoucherDate, v.VoucherNo, v.Remarks, a.AccountNo, a.AccountTitle, "
                       "d.DrOrCr, d.Amount, %1 AS DetailRemarks "
                       "FROM VoucherDetails d INNER JOIN Voucher v ON d.VoucherID = v.VoucherID "
                       "LEFT OUTER JOIN SessionInfo s ON s.SessionID = v.SessionID "
                       "LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo "
                       "LEFT OUTER JOIN Accounts p ON p.AccountNo = d.PartyID "
                       "WHERE d.VoucherID = :v AND d.AccountNo <> :cash ORDER BY %2, d.VoucherDetailID")
            .arg(db::dialect::concat({db::dialect::ifNull(QStringLiteral("d.Remarks"), QStringLiteral("''")),
                                      QStringLiteral("' * '"),
                                      db::dialect::ifNull(QStringLiteral("p.AccountTitle"), QStringLiteral("''"))}),
                 db::dialect::ci(QStringLiteral("a.AccountTitle"))),
        {{"v", voucherId}, {"cash", core::gCashAccount}});
    QVector<QVector<QVariant>> rows;
    if (r.recordCount() == 0)
        return rows;
    const QVariant logo = companyLogo();
    for (r.moveFirst(); !r.eof(); r.moveNext())
        rows.append({r.value(QStringLiteral("SessionTitle")), core::gCompanyName,
                     r.value(QStringLiteral("VoucherDate")), r.value(QStringLiteral("VoucherNo")),
                     r.value(QStringLiteral("Remarks")), r.value(QStringLiteral("AccountNo")),
                     r.value(QStringLiteral("AccountTitle")), r.value(QStringLiteral("DrOrCr")),
                     r.value(QStringLiteral("Amount")), r.value(QStringLiteral("DetailRemarks")), logo});
    return rows;
}

} // namespace vouchers

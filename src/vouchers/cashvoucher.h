// The cash receipt and cash payment vouchers without their windows: the
// party lines, the checks of a line and of a voucher, the cash lines the
// save adds, saving, updating and the two printouts. A receipt credits its
// party lines and debits the cash account; a payment does the reverse.
#pragma once

#include "vouchers/voucherrules.h"

#include <QList>

namespace vouchers {

enum class CashKind { Receipt, Payment };

// What tells the twins apart.
struct CashKindTexts {
    const char *prefix;       // "CR"
    const char *remarkPrefix; // "CR.V.No. "
    const char *voucherName;  // "Cash Receipt Voucher": title and the total line's remarks
    ledger::Side partySide;   // the party lines' side; cash takes the other
};
const CashKindTexts &cashKindTexts(CashKind kind);

struct CashLine {
    qint64 account = 0;
    QString title;
    qint64 subParty = 0; // 0: none
    QString subPartyTitle;
    Money amount;
    QString remarks;
};

struct CashVoucher : VoucherHeader {
    CashKind kind = CashKind::Receipt;
    qint64 group = 0; // 0: none (GroupID Null)
    QString remarks;
    QList<CashLine> lines;
};

struct CashEntry {
    qint64 account = 0;
    QString amountText;
};

// Before a line is added: account, amount (more than 0, at most two
// decimals), and unless duplicates are allowed the account not on a line.
std::optional<Refusal> checkCashEntry(const CashEntry &entry, const QList<CashLine> &lines, bool allowDuplicates);

// Before a save: session, date not after the work date, date not before
// the session's start, number, lines.
std::optional<Refusal> checkCash(const CashVoucher &v);

// The party lines' exact sum: what the cash account takes.
Money cashTotal(const QList<CashLine> &lines);

// Every party line (its sub party, 0 when none), and on the cash account
// either a line after each party line or one line for the total, whose
// remarks are the voucher's (the kind's name when they are blank).
std::vector<ledger::PostingLine> cashPostingLines(const CashVoucher &v, bool cashLinePerPartyLine, qint64 cashAccount);

ledger::PostedDocument postCash(const CashVoucher &v);
void repostCash(qint64 voucherId, const CashVoucher &v);

// A stored voucher's party lines (the cash lines are not shown).
QList<CashLine> loadCashLines(qint64 voucherId);

// The printouts: "Style-1" (rpt_AccPrint) and "Style-2"
// (rpt_CPV_Stlyle1_Report), the party lines by account title.
QVector<QVector<QVariant>> cashPrintRowsStyle1(qint64 voucherId);
QVector<QVector<QVariant>> cashPrintRowsStyle2(qint64 voucherId);

} // namespace vouchers

// The voucher search without its window: the kinds it serves and the
// statement of one search with its values.
#pragma once

#include "platform/db/recordset.h"

#include <QDate>
#include <QString>

namespace vouchers {

struct SearchKind {
    qint32 kind;         // 0 cash payment, 1 cash receipt, 4 journal
    const char *caption; // "Search Window - Journal Vouchers"
    const char *prefix;  // "JV-"
};
// Nothing for a kind the window does not serve.
const SearchKind *searchKind(qint32 kind);

struct SearchFilters {
    QString prefix;     // empty: any kind
    QString number;     // the serial as typed; empty: any
    qint32 session = 0; // 0: any session
    QDate from, to;     // no From: any date; From alone: that day
};

// The vouchers found, by date and then number: VoucherID, SessionTitle,
// VoucherNo, VoucherDate, NetAmount, MasterRemarks, SessionID. The
// amount of a journal voucher is its debit total, of a cash voucher the
// total of its party lines; a voucher with no line off the cash account is
// not listed.
QString voucherSearchSql(const SearchFilters &f, db::Params *params);
db::Recordset searchVouchers(const SearchFilters &f);

} // namespace vouchers

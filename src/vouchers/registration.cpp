/*
 * Gives the shell a factory for each of the four voucher windows under the window's name; no
 * window is built here, and each run of a factory makes a new one without a parent.
 */
#include "vouchers/registration.h"

#include "shell/dispatch.h"
#include "vouchers/frm_cashvoucher.h"
#include "vouchers/frm_journalvoucher.h"
#include "vouchers/frm_transactionvoucher.h"

namespace vouchers {

void registerVoucherWindows()
{
    shell::registerWindow(QStringLiteral("frm_JournalVoucher"), [] { return new frm_JournalVoucher; });
    shell::registerWindow(QStringLiteral("frm_CashReceiptVoucher"), [] { return new frm_CashReceiptVoucher; });
    shell::registerWindow(QStringLiteral("frm_CashPaymentVoucher"), [] { return new frm_CashPaymentVoucher; });
    shell::registerWindow(QStringLiteral("frm_TransactionVoucher"), [] { return new frm_TransactionVoucher; });
}

} // namespace vouchers

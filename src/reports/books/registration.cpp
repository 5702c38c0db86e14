/*
 * Ties the name of each book report window to a function that builds it, so the shell can open the
 * window by name.
 */
#include "reports/books/registration.h"

#include "reports/books/accountledger.h"
#include "reports/books/balanceswindow.h"
#include "reports/books/bills.h"
#include "reports/books/dailyvouchers.h"
#include "reports/books/itemreportswindow.h"
#include "reports/books/windows.h"
#include "shell/dispatch.h"

namespace books {

// Has to run before one of these windows is asked for by name. Each function makes a new window on
// every call and hands the bare pointer to its caller. The names are plain text, so renaming a
// class does not change the name it is registered under.
void registerBookWindows()
{
    shell::registerWindow(QStringLiteral("frm_rpt_DayBookReport"), [] { return new frm_rpt_DayBookReport; });
    shell::registerWindow(QStringLiteral("frm_rpt_CustomersList"), [] { return new frm_rpt_CustomersList; });
    shell::registerWindow(QStringLiteral("frm_rpt_AccountLedgerReport"),
                          [] { return new frm_rpt_AccountLedgerReport; });
    shell::registerWindow(QStringLiteral("frm_rpt_DailyVouchersReport"),
                          [] { return new frm_rpt_DailyVouchersReport; });
    shell::registerWindow(QStringLiteral("frm_rpt_ProductA"), [] { return new frm_rpt_ProductA; });
    shell::registerWindow(QStringLiteral("frm_rpt_SaleInvoice"), [] { return new frm_rpt_SaleInvoice; });
    shell::registerWindow(QStringLiteral("frm_rpt_PurchaseInvoice"), [] { return new frm_rpt_PurchaseInvoice; });
}

} // namespace books

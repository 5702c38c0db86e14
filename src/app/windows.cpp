/*
 * Runs the subsystems' registration functions one after another, with no result to check. main()
 * calls this after preparing the application and before shell::StartUp(), so a new subsystem needs
 * its include and its call here to have its windows registered when start-up begins.
 */
#include "app/windows.h"

#include "admin/adminwindows.h"
#include "chart/registration.h"
#include "items/registration.h"
#include "parties/registration.h"
#include "purchase/registration.h"
#include "reports/books/registration.h"
#include "reports/statements/registration.h"
#include "sales/registration.h"
#include "shell/dispatch.h"
#include "sms/smswindows.h"
#include "trading/registration.h"
#include "vouchers/registration.h"

namespace app {

void registerProgramWindows()
{
    shell::registerShellWindows();
    chart::registerChartWindows();
    vouchers::registerVoucherWindows();
    parties::registerPartyWindows();
    items::registerItemWindows();
    sms::registerSmsWindows();
    admin::registerAdminWindows();
    purchase::registerPurchaseWindows();
    trading::registerTradingWindows();
    sales::registerSalesWindows();
    statements::registerStatementWindows();
    books::registerBookWindows();
}

} // namespace app

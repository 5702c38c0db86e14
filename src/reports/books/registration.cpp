#include "reports/books/registration.h"

#include "reports/books/accountledger.h"
#include "reports/books/windows.h"
#include "shell/dispatch.h"

namespace books {

void registerBookWindows()
{
    shell::registerWindow(QStringLiteral("frm_rpt_DayBookReport"), [] { return new frm_rpt_DayBookReport; });
    shell::registerWindow(QStringLiteral("frm_rpt_AccountLedgerReport"),
                          [] { return new frm_rpt_AccountLedgerReport; });
}

} // namespace books

/*
 * Ties the name of each statement window to a function that builds it, for the shell to open by
 * name.
 */
#include "reports/statements/registration.h"

#include "reports/statements/windows.h"
#include "shell/dispatch.h"

namespace statements {

// Must run before a statement window is opened by name; each call of a function gives its caller a
// new window.
void registerStatementWindows()
{
    shell::registerWindow(QStringLiteral("frm_rpt_TrialBalanceReport"), [] { return new frm_rpt_TrialBalanceReport; });
    shell::registerWindow(QStringLiteral("frm_rpt_SubSidiarySheetReport"),
                          [] { return new frm_rpt_SubSidiarySheetReport; });
    shell::registerWindow(QStringLiteral("frm_rpt_ProfitLossReport"), [] { return new frm_rpt_ProfitLossReport; });
    shell::registerWindow(QStringLiteral("frm_rpt_BalanceSheetReport"), [] { return new frm_rpt_BalanceSheetReport; });
}

} // namespace statements

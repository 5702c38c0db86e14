/*
 * Links the names of the chart's windows to factories that build them, so the menu dispatch can
 * open a window knowing only its name.
 */
#include "chart/registration.h"

#include "chart/frm_accopening.h"
#include "chart/frm_accountsopening.h"
#include "chart/frm_accounttransferdata.h"
#include "chart/frm_areachange.h"
#include "chart/frm_expledger.h"
#include "chart/frm_hirearichalchartofaccounts.h"
#include "chart/groupform.h"
#include "shell/dispatch.h"

namespace chart {

// Each factory makes a new window on every call, without arguments and so without a parent. A new
// chart window needs its own entry here, under the exact name the dispatch will ask for.
void registerChartWindows()
{
    shell::registerWindow(QStringLiteral("frm_HirearichalChartofAccounts"),
                          [] { return new frm_HirearichalChartofAccounts; });
    shell::registerWindow(QStringLiteral("frm_ExpLedger"), [] { return new frm_ExpLedger; });
    shell::registerWindow(QStringLiteral("frm_GroupInfo2"), [] { return new frm_GroupInfo2; });
    shell::registerWindow(QStringLiteral("frm_AccountTransferData"), [] { return new frm_AccountTransferData; });
    shell::registerWindow(QStringLiteral("frm_AreaChange"), [] { return new frm_AreaChange; });
    shell::registerWindow(QStringLiteral("frm_AccountsOpening"), [] { return new frm_AccountsOpening; });
    shell::registerWindow(QStringLiteral("frm_AccOpening"), [] { return new frm_AccOpening; });
    shell::registerWindow(QStringLiteral("frm_GroupInfo"), [] { return new frm_GroupInfo; });
}

} // namespace chart

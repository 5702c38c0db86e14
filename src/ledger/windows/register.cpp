/*
 * Ties window names to factories, so that the menu dispatch can open a window by name without
 * knowing its class. Nothing is built here: a window comes into being when its factory is called,
 * and each call makes a new one. A name can be opened only after this function has run.
 */
#include "ledger/windows/register.h"

#include "ledger/windows/frm_accopening.h"
#include "ledger/windows/frm_accountsopening.h"
#include "ledger/windows/frm_accounttransferdata.h"
#include "ledger/windows/frm_areachange.h"
#include "ledger/windows/frm_expledger.h"
#include "ledger/windows/frm_hirearichalchartofaccounts.h"
#include "ledger/windows/groupform.h"
#include "shell/dispatch.h"

namespace ledger::windows {

void registerLedgerWindows()
{
    shell::registerWindow(QStringLiteral("frm_HirearichalChartofAccounts"),
                          [] { return new frm_HirearichalChartofAccounts; });
    shell::registerWindow(QStringLiteral("frm_ExpLedger"), [] { return new frm_ExpLedger; });
    // This window and frm_GroupInfo are both GroupForm, each with its own GroupKind.
    shell::registerWindow(QStringLiteral("frm_GroupInfo2"), [] { return new frm_GroupInfo2; });
    shell::registerWindow(QStringLiteral("frm_AccountTransferData"), [] { return new frm_AccountTransferData; });
    shell::registerWindow(QStringLiteral("frm_AreaChange"), [] { return new frm_AreaChange; });
    shell::registerWindow(QStringLiteral("frm_AccountsOpening"), [] { return new frm_AccountsOpening; });
    shell::registerWindow(QStringLiteral("frm_AccOpening"), [] { return new frm_AccOpening; });
    shell::registerWindow(QStringLiteral("frm_GroupInfo"), [] { return new frm_GroupInfo; });
}

} // namespace ledger::windows

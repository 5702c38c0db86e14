/*
 * Looks for rows that use an account, then for settings that name it, and stops at the first hit,
 * so an account held by both gives one reason.
 */
#include "shell/accountguard.h"

#include "ledger/chart.h"
#include "platform/widgets/messagebox.h"
#include "shell/records.h"

namespace shell {

bool accountDeleteRefused(qint64 account)
{
    if (CheckReferences(QStringLiteral("Accounts"), QStringLiteral("AccountNo"), account))
        return true;
    if (const auto refusal = ledger::configuredAccountRefusal(account, ledger::AccountChange::Delete)) {
        widgets::msgBox(*refusal, widgets::Buttons::Ok, widgets::Icon::Critical, QStringLiteral("Delete Confirmation"));
        return true;
    }
    return false;
}

} // namespace shell

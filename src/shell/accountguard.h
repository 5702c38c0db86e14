// The guard every window runs before it deletes an account, after its own
// checks: no other row may still use the account (the delete guard's rules
// on Accounts: lines, sub-party lines, document headers, children, bill
// reminders), and no account setting of the configuration may name it.
#pragma once

#include <QtGlobal>

namespace shell {

// True when the delete is refused; the reason has been shown.
bool accountDeleteRefused(qint64 account);

} // namespace shell

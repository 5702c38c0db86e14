// The chart of accounts' windows in the registry of the menu dispatch.
#pragma once

namespace ledger::windows {

void registerLedgerWindows();

} // namespace ledger::windows

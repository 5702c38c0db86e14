// The trading windows in the shell's registry.
#pragma once

namespace trading {

void registerTradingWindows();

} // namespace trading

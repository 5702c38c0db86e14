// The purchase-side windows, registered with the shell's dispatch.
#pragma once

namespace purchase {

void registerPurchaseWindows();

} // namespace purchase

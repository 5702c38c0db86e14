// The accounting vouchers' windows, registered by name for the menu and
// toolbar dispatch.
#pragma once

namespace vouchers {

void registerVoucherWindows();

} // namespace vouchers

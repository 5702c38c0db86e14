// The sales windows, registered by name for the menu and toolbar dispatch.
#pragma once

namespace sales {

void registerSalesWindows();

} // namespace sales

// The item windows in the registry of the menu dispatch.
#pragma once

namespace items {

void registerItemWindows();

} // namespace items

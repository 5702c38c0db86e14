// The windows of customers, suppliers, regions and areas in the registry of
// the menu dispatch.
#pragma once

namespace parties {

void registerPartyWindows();

} // namespace parties

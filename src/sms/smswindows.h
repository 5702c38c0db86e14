// The SMS windows in the dispatch's registry.
#pragma once

namespace sms {

void registerSmsWindows();

} // namespace sms

// The administration's windows in the registry of the dispatch.
#pragma once

namespace admin {

void registerAdminWindows();

} // namespace admin

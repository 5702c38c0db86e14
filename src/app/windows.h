// Every window of the program in the dispatch's registry: each subsystem
// registers its own, in the order the program starts them.
#pragma once

namespace app {

void registerProgramWindows();

} // namespace app

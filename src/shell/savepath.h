// The one save path of the windows: every save, update and delete runs its
// statements through here, as one transaction that commits or leaves the
// database as it was.
#pragma once

#include <functional>

namespace shell {

// Runs the work in one transaction on the program's connection; any
// exception rolls it back and reaches the caller. Inside an open
// transaction the work simply joins it.
void runSave(const std::function<void()> &work);

} // namespace shell

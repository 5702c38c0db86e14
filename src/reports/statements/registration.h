// The statement windows, registered with the shell's dispatch.
#pragma once

namespace statements {

void registerStatementWindows();

} // namespace statements

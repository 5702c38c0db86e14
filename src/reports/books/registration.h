// The books' report windows, registered with the shell's dispatch.
#pragma once

namespace books {

void registerBookWindows();

} // namespace books

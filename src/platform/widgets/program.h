// Ending the program: at once, without any window's closing code. Tests put
// a recorder in its place.
#pragma once

#include <functional>

namespace widgets {

void endProgram(int code = 0);
// Replaces the ending (tests); an empty handler restores it.
void setEndProgramHandler(std::function<void(int)> handler);

} // namespace widgets

#pragma once

#include <functional>

namespace tk {

// Ends the program at once with the given exit status; nothing of the program runs after it.
void endProgram(int status);

// Tests put a recorder in place of the real end; with no hook the process exits.
void setEndProgramHook(std::function<void(int)> hook);

} // namespace tk

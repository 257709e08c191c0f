/*
 * Ends the process, or with a hook set passes it the status and returns to the caller.
 */
#include "toolkit/ProgramEnd.h"

#include <cstdio>
#include <cstdlib>

namespace tk {
namespace {
std::function<void(int)>& endHook()
{
    static std::function<void(int)> hook;
    return hook;
}
} // namespace

void endProgram(int status)
{
    if (endHook()) {
        endHook()(status);
        return;
    }
    // _Exit runs no destructors or atexit handlers and may leave stdio buffers unwritten, so they
    // are flushed first.
    std::fflush(nullptr);
    std::_Exit(status);
}

void setEndProgramHook(std::function<void(int)> hook)
{
    endHook() = std::move(hook);
}

} // namespace tk

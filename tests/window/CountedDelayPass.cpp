#include "CountedDelayPass.h"

#include "plot/DelayPass.h"

#include <utility>

namespace {
std::int64_t passes = 0;
std::function<void()> probe;
} // namespace

// Defined here, the linker takes this one and leaves the library's out.
void delayPass()
{
    ++passes;
    if (probe)
        std::exchange(probe, nullptr)();
}

std::int64_t delayPassCount()
{
    return passes;
}

void resetDelayPassCount()
{
    passes = 0;
}

void atNextDelayPass(std::function<void()> next)
{
    probe = std::move(next);
}

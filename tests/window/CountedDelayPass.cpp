#include "CountedDelayPass.h"

#include "plot/DelayPass.h"

#include <utility>

namespace {
std::int64_t passes = 0;
std::function<void()> probe;

void countPass()
{
    ++passes;
    if (probe)
        std::exchange(probe, nullptr)();
}

// Every test linked with this file counts the passes from its start.
const bool installed = (setDelayPassHook(&countPass), true);
} // namespace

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

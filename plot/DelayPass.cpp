#include "plot/DelayPass.h"

namespace {
// Each link of the chain waits for the one before: a division and an addition.
constexpr int chainLength = 30;
void (*passHook)() = nullptr;
} // namespace

void setDelayPassHook(void (*hook)())
{
    passHook = hook;
}

void delayPass()
{
    if (passHook) {
        passHook();
        return;
    }
    volatile double seed = 1.0;
    double v = seed;
    for (int i = 0; i < chainLength; ++i)
        v = v / 1.000001 + 1e-9;
    seed = v;
}

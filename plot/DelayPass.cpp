#include "plot/DelayPass.h"

namespace {
// Each link of the chain waits for the one before: a division and an addition.
constexpr int chainLength = 12;
void (*passHook)() = nullptr;

// The chain runs on from one pass to the next, so that no pass can start before the one before it
// has ended, wherever the code lands. It settles near 0.001 and never reaches subnormal values.
double chain = 1.0;
volatile double chainEnd;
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
    double v = chain;
    for (int i = 0; i < chainLength; ++i)
        v = v / 1.000001 + 1e-9;
    chain = v;
    chainEnd = v;
}

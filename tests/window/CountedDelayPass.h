#pragma once

#include <cstdint>
#include <functional>

// Linked into a test, it takes the place of the slow-drawing wait's busy work: each pass is counted
// instead of spending time, so a test can tell how often the wait ran without timing anything.
std::int64_t delayPassCount();
void resetDelayPassCount();

// Called at the next pass only, to look at the window in the middle of a drawing.
void atNextDelayPass(std::function<void()> probe);

#pragma once

#include <cstdint>
#include <functional>

// Linked into a test in place of the program's own slow-drawing wait: each pass is counted
// instead of spending time, so a test can tell how often the wait ran without timing anything.
std::int64_t delayPassCount();
void resetDelayPassCount();

// Called at the next pass only, to look at the window in the middle of a drawing.
void atNextDelayPass(std::function<void()> probe);

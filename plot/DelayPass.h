#pragma once

// One pass of the slow-drawing wait: a fixed piece of busy work, about 70 ns on a current x86-64
// core, so that 10000 passes after each of the 7201 steps make a drawing of several seconds.
// No clock is read and nothing sleeps; the work cannot be optimised away.
void delayPass();

#pragma once

// One pass of the slow-drawing wait: a fixed piece of busy work, a chain of 30 dependent double
// divisions and additions read from and written back to a volatile, so that the compiler can
// neither work it out beforehand nor drop it. About 70 ns on a current x86-64 core, so that 10000
// passes after each of the 7201 steps make a drawing of about five seconds.
// No clock is read and nothing sleeps.
void delayPass();

// Tests count the passes in place of the busy work; with no hook the real pass runs.
void setDelayPassHook(void (*hook)());

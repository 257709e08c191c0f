#pragma once

#include "plot/SignalParameters.h"

#include <cstdint>

namespace tk {
class CheckBox;
class Display;
} // namespace tk

// Samples the X and Y signals at the time steps 0 to 7200 and plots, at every step, X (red) and
// Y (blue) against time on the strip and the point (X, Y) in green on the square display.
class CurvePlotter {
public:
    static constexpr std::int16_t lastTimeStep = 7200;
    static constexpr int delayPasses = 10000;

    CurvePlotter(tk::Display& square, tk::Display& strip, tk::CheckBox& slow);

    // Runs every step to its end without a return to the event loop. Plots go into the square
    // display's persistent image while that is on, and straight to the screen while it is off.
    void DrawCurves(const SignalParameters& parameters);

    // Kept from one drawing to the next: after it, the step past the last and its deflections.
    std::int16_t TimeStep = 0;
    double XValue = 0;
    float YValue = 0;

private:
    tk::Display& square_;
    tk::Display& strip_;
    tk::CheckBox& slow_;
};

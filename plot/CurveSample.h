#pragma once

#include "plot/SignalParameters.h"

#include <cstdint>

// Degrees to radians with pi taken as 3.1415926: the double 0x3F91DF469D353918, a little short of
// the exact pi/180, so a figure closes to within 0.004 twips rather than exactly.
inline constexpr double DegToRad = 3.1415926 / 180;

struct PlotPoint {
    float x;
    float y;
};

// One time step of a drawing: both deflections and the three points plotted for them.
struct CurveSample {
    double XValue;
    float YValue;
    PlotPoint red;     // X against time, on the strip
    PlotPoint blue;    // Y against time, on the strip
    PlotPoint green;   // X against Y, on the square display
};

// The sizes are the displays' outer sizes in twips; the zero lines and the figure's centre sit at
// half of them, which is two pixels right of and below the inner areas' centres.
CurveSample sampleCurves(const SignalParameters& p, std::int16_t timeStep, float stripHeight, float squareWidth,
                         float squareHeight);

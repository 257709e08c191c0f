#pragma once

#include "plot/SignalParameters.h"

#include <cmath>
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

// One signal: amplitude × 100 × sin(step × (DegToRad × multiple / 20) + DegToRad × phase), grouped
// exactly so. A step advances the angle by multiple / 20 degrees, so 7200 steps make whole
// periods. The factors that do not change from step to step are worked out once, each as the
// same double it would be at every step.
class Deflection {
public:
    Deflection(std::int16_t amplitude, std::int16_t multiple, std::int16_t phase)
        : amplitude_(double(amplitude * 100)), perStep_(DegToRad * (double(multiple) / 20)),
          phase_(DegToRad * double(phase))
    {
    }

    double at(std::int16_t timeStep) const { return amplitude_ * std::sin(double(timeStep) * perStep_ + phase_); }

private:
    double amplitude_;
    double perStep_;
    double phase_;
};

inline Deflection xDeflection(const SignalParameters& p) { return {p.XAmplitude, p.XMultiple, p.XPhase}; }
inline Deflection yDeflection(const SignalParameters& p) { return {p.YAmplitude, p.YMultiple, p.YPhase}; }

// The three points of one step from its deflections. The sizes are the displays' outer sizes in
// twips; the zero lines and the figure's centre sit at half of them, which is two pixels right of
// and below the inner areas' centres.
inline CurveSample curvePoints(std::int16_t timeStep, double xValue, float yValue, float stripHeight,
                               float squareWidth, float squareHeight)
{
    CurveSample s;
    s.XValue = xValue;
    s.YValue = yValue;

    // On the strip a deflection shows at a third of its size, upwards when positive.
    const double stripZero = stripHeight / 2.0f;
    s.red = {float(timeStep), float(stripZero - xValue / 3)};
    s.blue = {float(timeStep), float(stripZero - double(yValue) / 3)};

    // On the square display one twip is one twip, X to the right and Y upwards.
    s.green = {float(xValue + double(squareWidth / 2.0f)), float(double(squareHeight / 2.0f) - double(yValue))};
    return s;
}

// One whole step, as a drawing works it out.
inline CurveSample sampleCurves(const SignalParameters& p, std::int16_t timeStep, float stripHeight,
                                float squareWidth, float squareHeight)
{
    return curvePoints(timeStep, xDeflection(p).at(timeStep), float(yDeflection(p).at(timeStep)), stripHeight,
                       squareWidth, squareHeight);
}

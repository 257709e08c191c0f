#include "plot/CurveSample.h"

#include <cmath>

namespace {

// amplitude × 100 × sin(step × (DegToRad × multiple / 20) + DegToRad × phase), grouped exactly so:
// a step advances the angle by multiple / 20 degrees, so 7200 steps make whole periods.
double deflection(std::int16_t amplitude, std::int16_t multiple, std::int16_t phase, std::int16_t timeStep)
{
    const double perStep = DegToRad * (double(multiple) / 20);
    return double(amplitude * 100) * std::sin(double(timeStep) * perStep + DegToRad * double(phase));
}

} // namespace

CurveSample sampleCurves(const SignalParameters& p, std::int16_t timeStep, float stripHeight, float squareWidth,
                         float squareHeight)
{
    CurveSample s;
    s.XValue = deflection(p.XAmplitude, p.XMultiple, p.XPhase, timeStep);
    s.YValue = float(deflection(p.YAmplitude, p.YMultiple, p.YPhase, timeStep));

    // On the strip a deflection shows at a third of its size, upwards when positive.
    const double stripZero = stripHeight / 2.0f;
    s.red = {float(timeStep), float(stripZero - s.XValue / 3)};
    s.blue = {float(timeStep), float(stripZero - double(s.YValue) / 3)};

    // On the square display one twip is one twip, X to the right and Y upwards.
    s.green = {float(s.XValue + double(squareWidth / 2.0f)), float(double(squareHeight / 2.0f) - double(s.YValue))};
    return s;
}

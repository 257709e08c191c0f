#include "plot/CurvePlotter.h"

#include "plot/CurveSample.h"
#include "plot/DelayPass.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Color.h"
#include "toolkit/Display.h"

#include <algorithm>

namespace {
constexpr tk::Color xColor = tk::rgb(255, 0, 0);
constexpr tk::Color yColor = tk::rgb(0, 0, 255);
constexpr tk::Color figureColor = tk::rgb(0, 255, 0);

// The sines of a few steps are worked out together before those steps are plotted: one step's
// sines then need not wait for the previous step's stores, nor its stores for its own sines.
constexpr int stepsAhead = 64;
} // namespace

CurvePlotter::CurvePlotter(tk::Display& square, tk::Display& strip, tk::CheckBox& slow)
    : square_(square), strip_(strip), slow_(slow)
{
}

void CurvePlotter::DrawCurves(const SignalParameters& parameters)
{
    // The refreshes show the kept figures again, or erase the last drawing where nothing is kept.
    square_.refresh();
    strip_.refresh();
    square_.setDrawMode(tk::Display::copyPen);

    const Deflection x = xDeflection(parameters);
    const Deflection y = yDeflection(parameters);
    double xValues[stepsAhead];
    float yValues[stepsAhead];
    for (int first = 0; first <= lastTimeStep; first += stepsAhead) {
        const int count = std::min(stepsAhead, lastTimeStep + 1 - first);
        for (int i = 0; i < count; ++i) {
            xValues[i] = x.at(std::int16_t(first + i));
            yValues[i] = float(y.at(std::int16_t(first + i)));
        }
        for (int i = 0; i < count; ++i) {
            TimeStep = std::int16_t(first + i);
            XValue = xValues[i];
            YValue = yValues[i];
            const CurveSample s =
                curvePoints(TimeStep, XValue, YValue, strip_.height(), square_.width(), square_.height());
            strip_.plot(s.red.x, s.red.y, xColor);
            // Where the traces cross, blue covers red.
            strip_.plot(s.blue.x, s.blue.y, yColor);
            square_.plot(s.green.x, s.green.y, figureColor);

            // Only a ticked box slows the drawing, not a greyed one.
            if (slow_.value() == tk::CheckBox::ticked) {
                // What went straight to the screen shows before the wait, even once every later
                // point of the strip falls outside it.
                strip_.showPlotted();
                square_.showPlotted();
                for (int DelayCount = 1; DelayCount <= delayPasses; ++DelayCount)
                    delayPass();
            }
        }
    }
    TimeStep = lastTimeStep + 1;
}

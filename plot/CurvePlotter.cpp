#include "plot/CurvePlotter.h"

#include "plot/CurveSample.h"
#include "plot/DelayPass.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Color.h"
#include "toolkit/Display.h"
#include "toolkit/DisplayPen.h"

#include <algorithm>

namespace {
constexpr tk::Color xColor = tk::rgb(255, 0, 0);
constexpr tk::Color yColor = tk::rgb(0, 0, 255);
constexpr tk::Color figureColor = tk::rgb(0, 255, 0);

// The sines of a few steps are worked out together before those steps are plotted: one step's
// sines then need not wait for the previous step's stores, nor its stores for its own sines.
constexpr int stepsAhead = 64;

struct Deflections {
    double x[stepsAhead];
    float y[stepsAhead];
};

// Apart from the plotting, so that the plotting loop makes no call that would push its values out
// of the registers.
[[gnu::noinline]] void deflectionsAhead(const Deflection& x, const Deflection& y, int first, int count,
                                        Deflections& out)
{
    for (int i = 0; i < count; ++i) {
        out.x[i] = x.at(std::int16_t(first + i));
        out.y[i] = float(y.at(std::int16_t(first + i)));
    }
}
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

    tk::DisplayPen square(square_);
    tk::DisplayPen strip(strip_);
    const Deflection x = xDeflection(parameters);
    const Deflection y = yDeflection(parameters);
    Deflections ahead;
    for (int first = 0; first <= lastTimeStep; first += stepsAhead) {
        const int count = std::min(stepsAhead, lastTimeStep + 1 - first);
        deflectionsAhead(x, y, first, count, ahead);
        for (int i = 0; i < count;) {
            // The steps up to the next wait make no call, so that their values can stay in the
            // registers that a call would take.
            bool wait = false;
            for (; i < count && !wait; ++i) {
                TimeStep = std::int16_t(first + i);
                XValue = ahead.x[i];
                YValue = ahead.y[i];
                const CurveSample s =
                    curvePoints(TimeStep, XValue, YValue, strip_.height(), square_.width(), square_.height());
                strip.plot(s.red.x, s.red.y, xColor);
                // Where the traces cross, blue covers red.
                strip.plot(s.blue.x, s.blue.y, yColor);
                square.plot(s.green.x, s.green.y, figureColor);
                // Only a ticked box slows the drawing, not a greyed one.
                wait = slow_.value() == tk::CheckBox::ticked;
            }
            if (wait) {
                // What went straight to the screen shows before the wait, even once every later
                // point of the strip falls outside it.
                strip.showPlotted();
                square.showPlotted();
                for (int DelayCount = 1; DelayCount <= delayPasses; ++DelayCount)
                    delayPass();
            }
        }
        // A few dozen steps take microseconds, far less than a frame.
        strip.settle();
        square.settle();
    }
    TimeStep = lastTimeStep + 1;
}

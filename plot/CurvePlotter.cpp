#include "plot/CurvePlotter.h"

#include "plot/CurveSample.h"
#include "plot/DelayPass.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Color.h"
#include "toolkit/Display.h"

namespace {
constexpr tk::Color xColor = tk::rgb(255, 0, 0);
constexpr tk::Color yColor = tk::rgb(0, 0, 255);
constexpr tk::Color figureColor = tk::rgb(0, 255, 0);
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

    for (TimeStep = 0; TimeStep <= lastTimeStep; ++TimeStep) {
        const CurveSample s = sampleCurves(parameters, TimeStep, strip_.height(), square_.width(), square_.height());
        XValue = s.XValue;
        YValue = s.YValue;
        strip_.plot(s.red.x, s.red.y, xColor);
        // Where the traces cross, blue covers red.
        strip_.plot(s.blue.x, s.blue.y, yColor);
        square_.plot(s.green.x, s.green.y, figureColor);

        // Only a ticked box slows the drawing, not a greyed one.
        if (slow_.value() == tk::CheckBox::ticked)
            for (int DelayCount = 1; DelayCount <= delayPasses; ++DelayCount)
                delayPass();
    }
}

#pragma once

#include "toolkit/Color.h"
#include "toolkit/Display.h"
#include "toolkit/PlotSurface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tk {

// Plots on one display as Display::plot does, for a loop of many points: it holds the display's
// buffer and size itself, so that they stay in registers from one point to the next, and only
// notes that it stored. The display hears of the stores at settle(), which the loop calls every
// few dozen steps and before it waits, and when the pen goes. Made after any refresh or clear
// that comes first, and used until the loop ends.
class DisplayPen {
public:
    explicit DisplayPen(Display& display) : display_(display)
    {
        PlotSurface& s = *display.surface_;
        if (s.unprepared)
            display.prepare();
        pixels_ = s.pixels;
        width_ = s.width;
        widthTwips_ = s.widthTwips;
        heightTwips_ = s.heightTwips;
        countdown_ = s.countdown;
        touchedFirst_ = s.touchedFirst;
        touchedLast_ = s.touchedLast;
    }
    ~DisplayPen()
    {
        settle();
        PlotSurface& s = *display_.surface_;
        s.countdown = countdown_;
        s.touchedFirst = touchedFirst_;
        s.touchedLast = touchedLast_;
    }
    DisplayPen(const DisplayPen&) = delete;
    DisplayPen& operator=(const DisplayPen&) = delete;

    void plot(float xTwips, float yTwips, Color color)
    {
        if (!(xTwips >= 0.0f && xTwips < widthTwips_ && yTwips >= 0.0f && yTwips < heightTwips_))
            return;
        // Inside, the quotient stays below the size in pixels (see PlotSurface::store).
        const auto x = std::ptrdiff_t(xTwips / float(twipsPerPixel));
        const auto y = std::ptrdiff_t(yTwips / float(twipsPerPixel));
        const std::ptrdiff_t at = y * width_ + x;
        pixels_[at] = toArgb(color);
        touchedFirst_ = std::min(touchedFirst_, at);
        touchedLast_ = std::max(touchedLast_, at);
        stored_ = true;
    }

    // The display learns of the points stored since the last settle: it asks for its paint, and
    // flushes what went straight to the screen once a frame has passed. A settle that follows
    // stores counts as one stored point in the display's countdown. Apart from the plotting, so
    // that no call of the plotting loop pushes its values out of the registers, and so that the
    // plotting keeps no count.
    void settle()
    {
        if (std::exchange(stored_, false) && --countdown_ <= 0)
            countdown_ = display_.countdownAfterPlots(countdown_);
    }

    void showPlotted()
    {
        settle();
        countdown_ = display_.countdownAfterShowing(countdown_);
    }

private:
    Display& display_;
    std::uint32_t* pixels_;
    std::ptrdiff_t width_;
    float widthTwips_;
    float heightTwips_;
    std::ptrdiff_t countdown_;
    std::ptrdiff_t touchedFirst_;
    std::ptrdiff_t touchedLast_;
    bool stored_ = false;
};

} // namespace tk

#pragma once

#include "toolkit/Color.h"
#include "toolkit/Display.h"
#include "toolkit/PlotSurface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tk {

// Plots on one display as Display::plot does, for a loop of many points: it holds the display's
// buffer, size and countdown itself, so that they stay in registers from one point to the next.
// Made after any refresh or clear that comes first, and used until the loop ends.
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
    }
    ~DisplayPen() { display_.surface_->countdown = countdown_; }
    DisplayPen(const DisplayPen&) = delete;
    DisplayPen& operator=(const DisplayPen&) = delete;

    void plot(float xTwips, float yTwips, Color color)
    {
        if (!(xTwips >= 0.0f && xTwips < widthTwips_ && yTwips >= 0.0f && yTwips < heightTwips_))
            return;
        // Inside, the quotient stays below the size in pixels (see PlotSurface::store).
        const auto x = std::ptrdiff_t(xTwips / float(twipsPerPixel));
        const auto y = std::ptrdiff_t(yTwips / float(twipsPerPixel));
        pixels_[y * width_ + x] = toArgb(color);
        // Only values cross into the display's own code, so that nothing here has to live in memory.
        if (--countdown_ <= 0)
            countdown_ = display_.countdownAfterPlots(countdown_);
    }

    void showPlotted() { countdown_ = display_.countdownAfterShowing(countdown_); }

private:
    Display& display_;
    std::uint32_t* pixels_;
    std::ptrdiff_t width_;
    float widthTwips_;
    float heightTwips_;
    std::ptrdiff_t countdown_;
};

} // namespace tk

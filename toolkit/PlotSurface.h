#pragma once

#include "toolkit/Twips.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tk {

// What plotting a point needs of a display, kept where the caller's loop can reach it without a
// call: the buffer that points go into, its size, and the part of it not yet on the screen.
// The display's widget owns it and steps in only when the countdown runs out.
//
// The sizes and the countdown are of a type that a pixel store cannot alias, so a loop of plots
// keeps them in registers instead of reading them again after every store.
struct PlotSurface {
    std::uint32_t* pixels = nullptr;   // 0xffRRGGBB, rows of `width`
    std::ptrdiff_t width = 0;
    std::ptrdiff_t height = 0;
    float widthTwips = 0;
    float heightTwips = 0;

    // The screen does not show all of the buffer yet. A paint sets the countdown to zero as it
    // clears this, so the first point stored after a paint reaches the widget, which sets it again.
    bool pending = false;
    bool unprepared = false;            // the buffer waits for its background: every point clips

    // Stored points left before the widget must look: at once when no paint has been asked for
    // yet, and every few dozen points while they go straight to the screen.
    std::ptrdiff_t countdown = 0;

    // The first and last pixel, as indices into the buffer, that may differ from the background:
    // a refresh puts back only the rows between them. Empty while first > last.
    std::ptrdiff_t touchedFirst = 0;
    std::ptrdiff_t touchedLast = -1;

    // Returns false when the point lies outside and is clipped. The comparisons are written so
    // that NaN is clipped as well.
    bool store(float xTwips, float yTwips, std::uint32_t argb)
    {
        if (!(xTwips >= 0.0f && xTwips < widthTwips && yTwips >= 0.0f && yTwips < heightTwips))
            return false;
        // A float below 15 n, n whole, divided by 15 never rounds up to n: the largest such float
        // lies at least ulp(15 n) / 15 below, more than half of ulp(n). So no clamp is needed.
        const auto x = std::ptrdiff_t(xTwips / float(twipsPerPixel));
        const auto y = std::ptrdiff_t(yTwips / float(twipsPerPixel));
        const std::ptrdiff_t at = y * width + x;
        pixels[at] = argb;
        touchedFirst = std::min(touchedFirst, at);
        touchedLast = std::max(touchedLast, at);
        return true;
    }
};

} // namespace tk

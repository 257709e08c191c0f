#pragma once

#include <algorithm>
#include "toolkit/Twips.h"

#include <cstdint>

namespace tk {

// What plotting a point needs of a display, kept where the caller's loop can reach it without a
// call: the buffer that points go into, its size, and the part of it not yet on the screen.
// The display's widget owns it and steps in only when the countdown runs out.
struct PlotSurface {
    std::uint32_t* pixels = nullptr;   // 0xffRRGGBB, rows of `width`
    int width = 0;
    int height = 0;
    float widthTwips = 0;
    float heightTwips = 0;

    bool pending = false;               // the screen does not show all of the buffer yet

    // Plots left before the widget must look: at once when no paint has been asked for yet, and
    // every few dozen points while they go straight to the screen.
    int countdown = 0;

    // Returns false when the point lies outside and is clipped. The comparisons are written so
    // that NaN is clipped as well.
    bool store(float xTwips, float yTwips, std::uint32_t argb)
    {
        if (!(xTwips >= 0.0f && xTwips < widthTwips && yTwips >= 0.0f && yTwips < heightTwips))
            return false;
        // Read before the store, which the compiler must assume could change any int member.
        const int w = width;
        const int x = std::min(int(xTwips / float(twipsPerPixel)), w - 1);
        const int y = std::min(int(yTwips / float(twipsPerPixel)), height - 1);
        pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = argb;
        pending = true;
        return true;
    }
};

} // namespace tk

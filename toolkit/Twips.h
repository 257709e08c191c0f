#pragma once

namespace tk {

// Places and sizes are given in twips; at 96 dots per inch a pixel is 15 of them.
inline constexpr int twipsPerPixel = 15;

constexpr int twipsToPixels(double twips)
{
    // Every place in a window description is a whole number of pixels; round the rest.
    return int(twips >= 0 ? twips / twipsPerPixel + 0.5 : twips / twipsPerPixel - 0.5);
}

// Font sizes are in points; the toolkit lays text out at 96 dots per inch whatever the screen says.
constexpr int pointsToPixels(double points)
{
    return int(points * 96 / 72 + 0.5);
}

} // namespace tk

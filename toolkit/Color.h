#pragma once

#include <cstdint>

namespace tk {

// A 24-bit colour held in one number: red in the lowest byte, then green, then blue, top byte zero.
using Color = std::uint32_t;

constexpr Color rgb(int red, int green, int blue)
{
    return Color(red & 0xff) | Color(green & 0xff) << 8 | Color(blue & 0xff) << 16;
}

constexpr int redOf(Color c) { return int(c & 0xff); }
constexpr int greenOf(Color c) { return int(c >> 8 & 0xff); }
constexpr int blueOf(Color c) { return int(c >> 16 & 0xff); }

// The same colour as the displays' pixels hold it: opaque, red in the third byte (0xffRRGGBB).
constexpr std::uint32_t toArgb(Color c)
{
    return 0xff000000u | std::uint32_t(redOf(c)) << 16 | std::uint32_t(greenOf(c)) << 8 | std::uint32_t(blueOf(c));
}

} // namespace tk

#pragma once

#include <QObject>

#include <cstdint>
#include <optional>

namespace tk {

// The window system's clock, in which it stamps every input event (milliseconds, 32 bits that wrap),
// read at any moment through our own monotonic clock, less the smallest lead it has had over a stamp.
// It reads low by the shortest delay with which any input has reached the program, which is how long
// the window system and Qt take to hand one on: well under a millisecond on a local display.
class InputClock : public QObject {
public:
    // Starts watching the application's input; once is enough.
    static void watch();
    // Nothing before the first input event.
    static std::optional<std::uint32_t> now();
    // Whether stamp a lies before stamp b, across a wrap of the clock too.
    static bool before(std::uint32_t a, std::uint32_t b) { return std::int32_t(a - b) < 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit InputClock(QObject* parent);
};

} // namespace tk

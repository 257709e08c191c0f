#pragma once

#include <QObject>

#include <cstdint>
#include <optional>

namespace tk {

// The window system's clock, in which it stamps every input event (milliseconds, 32 bits that wrap),
// read at any moment as the stamp of the latest input plus the time since that input was delivered.
// It reads low by the delay with which that input reached the program, a few milliseconds at most.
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

#pragma once

#include <cstdint>

// The two signals as the scroll bars set them: frequency multiple (1 to 10), phase in degrees
// (0 to 180) and amplitude in hundreds of twips (1 to 30). All zero until the first change.
struct SignalParameters {
    std::int16_t XMultiple = 0;
    std::int16_t XPhase = 0;
    std::int16_t XAmplitude = 0;
    std::int16_t YMultiple = 0;
    std::int16_t YPhase = 0;
    std::int16_t YAmplitude = 0;
};

#pragma once

// One step of a saved light sequence, also the effect a single key may carry of its own: a
// sub-effect with its brightness, speed, direction and colour, how long it plays and how often
// it repeats. Plain data only: the JSON readers and writers live with the profiles.

#include <cstdint>

namespace dw {

struct LightStep {
    uint8_t LEDREGMode = 0;     // the step's sub-effect (0, 1, 2, 4 or 5)
    uint8_t LEDBrightness = 0;  // brightness level
    uint8_t LEDSpeed = 0;       // speed level
    uint8_t LEDDirection = 0;   // JSON boolean
    uint8_t LEDMultiColor = 0;  // JSON boolean
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint32_t Time = 0;   // how long the step plays, in milliseconds
    uint32_t Cyle = 0;   // repeat count
    bool valid = false;  // false for a step read from a null element
    friend bool operator==(const LightStep&, const LightStep&) = default;
};

}  // namespace dw

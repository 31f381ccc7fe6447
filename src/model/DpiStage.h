#pragma once

// One DPI stage of a mouse: 9 bytes on the device, kept in the mouse profile and sent verbatim
// in the mouse's settings block.

#include <cstdint>

namespace dw {

struct DpiStage {
    uint8_t active = 0;  // part of the DPI cycle
    uint8_t xy = 0;      // separate X and Y DPI
    uint16_t dpiX = 0;   // DPI index (not DPI) of the X axis
    uint16_t dpiY = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const DpiStage&, const DpiStage&) = default;
};

}  // namespace dw

#pragma once

// The event kinds of a macro ("Type" of a stored event) and the mouse button bits of its
// "Button", shared by the macro files, the recorder and the display names.

#include <cstdint>

namespace dw::macroevent {

inline constexpr int kMouseButton = 1;
inline constexpr int kMoveHorizontal = 4;  // "down" moves left, "up" moves right
inline constexpr int kMoveVertical = 5;    // "down" moves up, "up" moves down
inline constexpr int kModifier = 9;        // "Button" is the modifier bit
inline constexpr int kKey = 10;            // "Button" is the HID keyboard usage

inline constexpr uint8_t kLeftButton = 1;
inline constexpr uint8_t kRightButton = 2;
inline constexpr uint8_t kMiddleButton = 4;
inline constexpr uint8_t kBackButton = 8;
inline constexpr uint8_t kForwardButton = 16;

}  // namespace dw::macroevent

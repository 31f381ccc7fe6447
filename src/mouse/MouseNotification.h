#pragma once

// The notifications a mouse and a mousepad send on their consumer-control interface: a 16-bit
// code, decoded here into what it asks of the host.

#include <cstdint>

namespace dw {

namespace mousenotify {
inline constexpr uint16_t kResync = 0x0401;
inline constexpr uint16_t kResyncToo = 0x0402;
inline constexpr uint16_t kKeyPressGlow = 0x0403;
inline constexpr uint16_t kHeartbeat = 0x0404;
inline constexpr uint8_t kActiveProfileHigh = 0x10;    // 0x10xy: active profile y
inline constexpr uint8_t kProfileAndStageHigh = 0x11;  // 0x11xy: profile y, DPI stage x
inline constexpr uint8_t kProfileMask = 0x0F;
inline constexpr uint8_t kStageShift = 4;
}  // namespace mousenotify

enum class MouseEventKind : uint8_t {
    Ignored,
    Resync,           // read the settings again shortly (timer 1002)
    KeyPressGlow,     // start the key-press glow of the page's lights
    Heartbeat,        // counted only
    ActiveProfile,    // the mouse switched its on-board profile
    ProfileAndStage,  // the same, with the current DPI stage
};

struct MouseEvent {
    MouseEventKind kind = MouseEventKind::Ignored;
    uint8_t profile = 0;  // low 4 bits of the low byte
    uint8_t stage = 0;    // ProfileAndStage: high 4 bits of the low byte
    friend constexpr bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// A mouse's code. The key-press glow comes by cable only: through the receiver it is ignored.
// 0x0404 means nothing to a mouse.
MouseEvent DecodeMouseNotification(uint16_t code, bool throughReceiver);

// A mousepad's code: 0x0401 (resynchronise, timer 1002 at 500 ms) and 0x0404 (counted); every
// other code is ignored.
MouseEvent DecodeMousepadNotification(uint16_t code);

}  // namespace dw

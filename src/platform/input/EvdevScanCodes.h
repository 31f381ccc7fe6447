#pragma once

// Linux input key codes (evdev, as the kernel reports them and as X11 and Wayland deliver them
// less 8) translated to PC scan codes of set 1 with the E0 ("extended") flag, the form the key
// table's captured keys are looked up by. One table, both directions.

#include <cstdint>
#include <optional>

namespace dw::platform {

struct PcScanCode {
    uint8_t code = 0;
    bool extended = false;
    friend bool operator==(const PcScanCode&, const PcScanCode&) = default;
};

// The scan code of a Linux key code; nothing for a key without one (a mouse button, a key the
// table does not list).
std::optional<PcScanCode> ScanCodeOfEvdev(uint16_t evdevCode);

// The Linux key code of a scan code; nothing when no listed key has it.
std::optional<uint16_t> EvdevOfScanCode(PcScanCode scan);

// X11 and Wayland (xkb) number keys from 8: their key code is the Linux key code plus 8.
inline constexpr uint16_t kXkbKeycodeOffset = 8;

}  // namespace dw::platform

#pragma once

// What the X server's raw input events name, in the recorder's terms. Pure; no X headers.
//
// The X server numbers keys as the Linux input code plus 8, and mouse buttons 1 (left),
// 2 (middle), 3 (right), 4..7 (the wheel's four directions), 8 (back) and 9 (forward).

#include <cstdint>
#include <optional>

#include "platform/input/CMacroRecorder.h"

namespace dw::platform {

// The Linux input code of an X key code; 0 for codes below 8, which name no key.
constexpr uint16_t EvdevCodeOfXKey(uint32_t xKeyCode)
{
    constexpr uint32_t kOffset = 8;
    return xKeyCode < kOffset || xKeyCode - kOffset > 0xFFFF
               ? 0
               : static_cast<uint16_t>(xKeyCode - kOffset);
}

// The recorded button of an X button number; nothing for the wheel and unknown buttons.
std::optional<RecordedButton> RecordedButtonOfXButton(uint32_t xButton);

}  // namespace dw::platform

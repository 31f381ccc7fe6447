#pragma once

// One key going down or up, as a key event source reports it: the key's Linux input code
// (evdev; 0 when the source could not tell which physical key it was) and its direction.

#include <cstdint>

namespace dw::platform {

struct KeyInputEvent {
    uint16_t evdevCode = 0;
    bool pressed = true;
    // A press the key's auto-repeat sent while it was held.
    bool repeat = false;
};

}  // namespace dw::platform

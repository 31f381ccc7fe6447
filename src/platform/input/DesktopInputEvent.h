#pragma once

// One key or mouse button of the whole desktop going down or up, as the desktop input source
// reads it while a macro is recorded. The source reads on a thread of its own; the event is
// carried to the UI thread in the two numbers of a posted message (PackDesktopInput), and read
// back there (UnpackDesktopInput).

#include <cstdint>
#include <optional>

#include "platform/input/CMacroRecorder.h"

namespace dw::platform {

struct DesktopInputEvent {
    enum class Kind : uint8_t { Key = 1, Button = 2 };
    Kind kind = Kind::Key;
    bool pressed = true;
    // A press the key's auto-repeat sent while it was held.
    bool repeat = false;
    // Keys: the Linux input code (0 when the source could not name the physical key).
    uint16_t evdevCode = 0;
    // Buttons: which one, and where the pointer was on the screen when it went down or up.
    RecordedButton button = RecordedButton::Left;
    int32_t x = 0;
    int32_t y = 0;
    // Which recording the event belongs to, as its receiver numbers them: an event read just
    // before one recording stopped may arrive after the next one started.
    uint8_t session = 0;
    friend bool operator==(const DesktopInputEvent&, const DesktopInputEvent&) = default;
};

// The event as the two parameters of a posted message.
struct PackedDesktopInput {
    uint64_t first = 0;
    int64_t second = 0;
};
PackedDesktopInput PackDesktopInput(const DesktopInputEvent& event);
// Nothing for parameters no event packs to (a stray message).
std::optional<DesktopInputEvent> UnpackDesktopInput(uint64_t first, int64_t second);

}  // namespace dw::platform

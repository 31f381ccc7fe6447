#pragma once

// One key or mouse button of the whole desktop going down or up, as the desktop input source
// reads it while a macro is recorded. The source reads on a thread of its own; the event is
// carried to the UI thread in the two numbers of a posted message (PackDesktopInput), and read
// back there (UnpackDesktopInput).

#include <chrono>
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
    // Buttons: which one, and where the pointer was on the screen when it went down or up (the X
    // protocol's 16-bit coordinates).
    RecordedButton button = RecordedButton::Left;
    int16_t x = 0;
    int16_t y = 0;
    // When the event was read: the steady clock's milliseconds, cut to 32 bits, so that delays
    // are those between the events, not between their handling on the UI thread.
    uint32_t readMs = 0;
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

// The steady clock's time in milliseconds, cut to 32 bits.
uint32_t SteadyMilliseconds(std::chrono::steady_clock::time_point time);
// The time an event with `readMs` was read, seen from `now` (which is later, by less than 49
// days).
std::chrono::steady_clock::time_point TimeOfReading(uint32_t readMs,
                                                    std::chrono::steady_clock::time_point now);

}  // namespace dw::platform

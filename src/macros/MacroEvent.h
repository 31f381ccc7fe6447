#pragma once

// One event of a macro as the macro files store it: an object with "Action" ("down" or "up"),
// "Button" (what is pressed, or how far the pointer moves), "Type" (the event kind) and "Delay"
// (milliseconds until the next event, written as a string of decimal digits). Files written by
// other parts of the program may hold "Delay" as an integer, so every reader goes through
// DelayOf, which takes either form.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

#include "model/MacroEventKinds.h"

namespace dw {

namespace macroevent {
inline constexpr const char* kAction = "Action";
inline constexpr const char* kButton = "Button";
inline constexpr const char* kType = "Type";
inline constexpr const char* kDelay = "Delay";
inline constexpr const char* kDown = "down";
inline constexpr const char* kUp = "up";

// The largest delay an event carries, in milliseconds; also what a delay field shows for any
// stored value at or above it, and for a negative one.
inline constexpr uint32_t kMaxDelay = 65535;
// Pointer movements are at most this many counts; a larger typed distance is taken modulo 256.
inline constexpr int kDistanceModulus = 256;
}  // namespace macroevent

struct MacroEvent {
    bool down = true;
    uint8_t button = 0;
    int type = 0;
    uint32_t delay = 0;  // 0..kMaxDelay
    friend bool operator==(const MacroEvent&, const MacroEvent&) = default;
};

// The stored "Delay" read as a number: an integer as it is; a string by its leading decimal
// digits (an optional sign first; text after the digits is ignored; no digits gives 0). Values
// beyond the 64-bit range are cut to it.
int64_t StoredDelayOf(const Json::Value& delay);

// The delay a delay field shows and the device receives for a stored value: 65535 for values
// at or above it and for negative values, otherwise the value.
uint32_t ShownDelay(int64_t stored);

// DelayOf(event) = ShownDelay(StoredDelayOf(event."Delay")).
uint32_t DelayOf(const Json::Value& event);

// The event of a stored object; nothing when `value` is not an object. "Action" other than
// "down" counts as "up"; a missing or unreadable "Button" or "Type" counts as 0; "Button" keeps
// its low 8 bits.
std::optional<MacroEvent> MacroEventFromJson(const Json::Value& value);

// The stored object of an event, "Delay" written as decimal text.
Json::Value MacroEventToJson(const MacroEvent& event);

// A typed movement distance: the leading decimal digits of `text` (none gives 0) modulo 256.
uint8_t MovementDistance(const std::string& text);

}  // namespace dw

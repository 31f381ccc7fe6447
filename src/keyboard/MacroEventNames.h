#pragma once

// The display names of macro events (the language keys the macro editor's rows show): keys and
// modifiers by the key table, mouse buttons and pointer movements by fixed names. The event is
// given by its stored members, so this needs nothing of the macro files.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/input/CMacroRecorder.h"

namespace dw {

// The name key of an event of kind `type` ("Type"), direction `down` ("Action" is "down") and
// `button` ("Button"); empty when the event has no name (a key the table does not hold, the
// unnamed mouse kinds 2 and 3, an unknown kind).
std::wstring_view MacroEventNameKey(int type, bool down, uint8_t button);

// The macro event a recorded key becomes, by its scan code and extended flag: a modifier row of
// the key table gives kind 9 with its modifier bit, another key kind 10 with its usage. Nothing
// for a key the table does not hold.
std::optional<platform::RecordedInput> RecordedKeyInput(platform::PcScanCode key);

}  // namespace dw

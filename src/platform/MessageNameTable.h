#pragma once

// The process-wide table of registered message names: the same name (compared ignoring case)
// gets the same number everywhere in the process, from 0xC000 up. The window library's
// RegisterWindowMessage and the program message bus both number names here, so a message that
// arrives over the bus and one posted inside the program agree.

#include <string_view>

#include "platform/MessageWords.h"

namespace dw::platform {

inline constexpr MessageId kFirstRegisteredMessage = 0xC000;
inline constexpr MessageId kLastRegisteredMessage = 0xFFFF;

// The name's number; 0 for an empty name or when the range is used up.
MessageId RegisterMessageName(std::wstring_view name);

}  // namespace dw::platform

#pragma once

// What a message between parts of the program carries: its number and two parameter words, the
// same words the window library's message queue delivers. Platform services (the program
// message bus, power events) hand messages over in these words without knowing the window
// library.

#include <cstdint>

namespace dw::platform {

using MessageId = uint32_t;
using WParam = uintptr_t;
using LParam = intptr_t;

// Power broadcasts: the message and its two events, as the main window receives them.
inline constexpr MessageId kPowerBroadcastMessage = 0x0218;
inline constexpr WParam kPowerEventSuspend = 0x0004;
inline constexpr WParam kPowerEventResumeSuspend = 0x0007;
inline constexpr WParam kPowerEventResumeAutomatic = 0x0012;

}  // namespace dw::platform

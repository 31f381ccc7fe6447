#pragma once

// What a keyboard of the family sends on its interface 1 while its user types one key: the
// reports of the press, then those of the release, in the order they leave the keyboard, each
// with its collection's report id first. Pure functions over the key's entry in the key map.
//
//   keystroke (type 0x20)   collection 1: modifier bits (value 1) and the key's bit (value 2)
//   media key (type 0x30)   collection 3: the consumer usage, low byte first, then 0
//   anything else           no keystroke: macros, mouse buttons and Fn are the keyboard's own
// Every key, whatever it is assigned, also sends its press code 0x0500 + slot and its release
// code 0x0600 + slot on collection 3, the codes the host's reactive lighting follows. Whether
// the keyboard holds them back under some lighting effect is not known, so they always go.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace dw::emu {

using InputReport = std::vector<uint8_t>;

// Key map entry types that make the keyboard send something to the host.
inline constexpr uint8_t kKeystrokeType = 0x20;
inline constexpr uint8_t kMediaKeyType = 0x30;

// Notification codes of a key press and release; the low byte is the key's slot.
inline constexpr uint16_t kKeyPressedCode = 0x0500;
inline constexpr uint16_t kKeyReleasedCode = 0x0600;

// The reports of typing the key in `slot` whose key map entry is `entry` (type, value 1,
// value 2): press first, then release.
std::vector<InputReport> KeystrokeReports(uint8_t slot, std::span<const uint8_t, 3> entry);

}  // namespace dw::emu

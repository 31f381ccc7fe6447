#pragma once

// The mousepad's 21-byte settings block. It is read as the first 21 of 34 bytes at 33 x active
// profile and written as 21 bytes at 64 x profile (commands 0x05/0x06); for profile 0, the only
// one the host uses, both meet at offset 0.
//
//   0      active profile
//   1      lighting effect code (the host keeps the effect entry number in its copy)
//   2      brightness
//   3      4 - speed on the pad; the host's copy holds the speed
//   4      direction, as read
//   5      multicolour flag
//   6-8    red, green, blue
//   9-20   kept as read

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/LightingRecord.h"

namespace dw {

namespace padsettings {
inline constexpr size_t kSize = 21;
inline constexpr size_t kReadLength = 34;
inline constexpr size_t kReadStride = 33;
inline constexpr size_t kWriteStride = 64;
inline constexpr uint16_t kActiveProfileOffset = 0;
inline constexpr uint8_t kActiveProfileLength = 1;

inline constexpr size_t kActiveProfile = 0;
inline constexpr size_t kEffect = 1;
inline constexpr size_t kBrightness = 2;
inline constexpr size_t kSpeed = 3;
inline constexpr size_t kDirection = 4;
inline constexpr size_t kMultiColour = 5;
inline constexpr size_t kRed = 6;
inline constexpr size_t kGreen = 7;
inline constexpr size_t kBlue = 8;
inline constexpr uint8_t kMaxLevel = 4;
}  // namespace padsettings

// The host's copy: byte 1 holds the effect entry and byte 3 the speed.
using MousepadSettings = std::array<uint8_t, padsettings::kSize>;

constexpr uint16_t MousepadReadOffset(uint8_t profile)
{
    return static_cast<uint16_t>(padsettings::kReadStride * profile);
}
constexpr uint16_t MousepadWriteOffset(uint8_t profile)
{
    return static_cast<uint16_t>(padsettings::kWriteStride * profile);
}

// The copy made of the bytes read (at least 21 of them; fewer leave the rest zero): the effect
// code becomes its entry (a code not in the list stays as it is) and byte 3 becomes the speed.
MousepadSettings DecodeMousepadSettings(std::span<const uint8_t> read,
                                        std::span<const uint8_t> effectCodes);

// The copy after a read that could not be made: zero but the active profile last known.
MousepadSettings EmptyMousepadSettings(uint8_t activeProfile);

// The page's lighting state copied into the lighting bytes (1-3, 5-8) of `settings`.
void PutLightingIntoMousepadSettings(const LightingRecord& record, MousepadSettings& settings);

// The bytes written to the pad: the entry in byte 1 becomes its code (an entry past the end of
// the list sends entry 0's code) and byte 3 becomes 4 - speed.
MousepadSettings EncodeMousepadSettings(const MousepadSettings& settings,
                                        std::span<const uint8_t> effectCodes);

}  // namespace dw

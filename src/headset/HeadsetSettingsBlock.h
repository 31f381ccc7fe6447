#pragma once

// The headset's 21-byte settings block (commands 0x05/0x06) as the headset object caches it,
// and its translation to and from the bytes the headset keeps.
//
// The headset serves the block as the first 21 of 34 bytes read at active profile x 33 and takes
// it as 21 bytes written at profile x 64. The program uses profile 0 only, so both are at 0.
// Bytes 4 and 9..20 go back exactly as the headset last sent them: their meaning is not
// documented. The cache keeps the lighting effect as the page's entry number and the speed as the
// page's level; the headset keeps the effect's code and 4 - speed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace dw {

namespace hssettings {
inline constexpr size_t kSize = 21;      // the bytes the headset object keeps and writes
inline constexpr size_t kReadSize = 34;  // the bytes one read returns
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

// Speed levels run 0..4; the headset keeps 4 - level.
inline constexpr uint8_t kMaxSpeed = 4;
}  // namespace hssettings

using HeadsetSettingsBlock = std::array<uint8_t, hssettings::kSize>;

// The effect list as the headset object sees it: entry number i has code codes[i].
using EffectCodes = std::span<const uint8_t>;

constexpr uint16_t HeadsetSettingsReadOffset(uint8_t activeProfile)
{
    return static_cast<uint16_t>(hssettings::kReadStride * activeProfile);
}

constexpr uint16_t HeadsetSettingsWriteOffset(uint8_t profile)
{
    return static_cast<uint16_t>(hssettings::kWriteStride * profile);
}

// What the page's lighting refresh copies into the cache before each write.
struct HeadsetLighting {
    uint8_t effectEntry = 0;
    uint8_t brightness = 0;
    uint8_t speed = 0;
    uint8_t multiColour = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend constexpr bool operator==(const HeadsetLighting&, const HeadsetLighting&) = default;
};

// Bytes 1-3 and 5-8 of `cache` from `lighting`; every other byte as it was.
HeadsetSettingsBlock WithLighting(const HeadsetSettingsBlock& cache,
                                  const HeadsetLighting& lighting);
HeadsetLighting LightingOf(const HeadsetSettingsBlock& cache);

// The 21 bytes to write from the cache: byte 1 the code of the cached entry number (an entry
// past the end of the list uses entry 0; an empty list leaves the byte as it is), byte 3
// 4 - speed (a level above 4 is sent as 0, the fastest the headset knows).
HeadsetSettingsBlock EncodeHeadsetSettings(const HeadsetSettingsBlock& cache, EffectCodes codes);

// The cache after a read: the first 21 of the bytes read (all zero but byte 0 =
// `lastActiveProfile` when nothing could be read), the effect code turned back into its entry
// number (a code not in the list is taken unchanged) and the speed byte into 4 - byte (a byte
// above 4 gives level 0).
HeadsetSettingsBlock DecodeHeadsetSettings(std::optional<std::span<const uint8_t>> read,
                                           uint8_t lastActiveProfile, EffectCodes codes);

}  // namespace dw

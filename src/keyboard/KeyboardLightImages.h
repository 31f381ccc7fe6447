#pragma once

// The lighting images exchanged with the keyboard: for the custom-light effect the bitmap of lit
// keys (command 0x0B) and the custom colours read back from a group (command 0x0A); for the
// host-rendered effects the light frame (command 0x12). All are addressed by the keys' light
// positions (KeySlotMaps).
//
// A light frame carries three colour bytes per slot, red, green and blue of light position p at
// bytes 3p..3p+2, the layout the custom colours come back in: 3 x slot count bytes. (One byte per
// slot with each key's three bytes written from its position on would let every key's green and
// blue be overwritten by its neighbours.)

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "keyboard/KeySlotMaps.h"
#include "keyboard/LightingTables.h"
#include "model/DeviceLightState.h"

namespace dw {

namespace customlight {
inline constexpr size_t kBitmapSize = 21;
// Light position p is bit p / 19 of byte p mod 19; bytes 19 and 20 stay 0.
inline constexpr size_t kBitmapRows = 19;
inline constexpr size_t kBitsPerByte = 8;
// Positions from here on have no bit in a byte and cannot be sent.
inline constexpr size_t kMaxPositions = kBitmapRows * kBitsPerByte;  // 152
inline constexpr uint16_t kBitmapOffset = 0;
inline constexpr size_t kColourBytes = 3;  // red, green, blue per light position
}  // namespace customlight

namespace lightframe {
inline constexpr size_t kColourBytes = 3;  // red, green, blue per light position
inline constexpr size_t kMaxBytes = 512;   // a frame never exceeds the keyboard's image size
}  // namespace lightframe

using CustomLightBitmap = std::array<uint8_t, customlight::kBitmapSize>;

// The bitmap of the keys whose flag in `litByLogicalKey` (one byte per logical key, non-zero =
// lit) is set and whose light position is known.
CustomLightBitmap BuildCustomLightBitmap(std::span<const uint8_t> litByLogicalKey,
                                         const LogicalKeyMap& lightPositions);

struct KeyColour {
    size_t logicalKey = 0;
    lighting::Rgb colour;
    friend bool operator==(const KeyColour&, const KeyColour&) = default;
};

// The colour of every key with a light position from a custom colour image (red, green, blue at
// 3 x position). Keys whose bytes lie beyond the image are left out.
std::vector<KeyColour> CustomColoursByKey(std::span<const uint8_t> colourImage,
                                          const LogicalKeyMap& lightPositions);

// The light frame for a keyboard with `slotCount` slots: 3 x slotCount bytes (at most 512),
// zero where no key has its light. Each key of `keys` (one per logical key) with a light
// position p inside the frame puts red, green and blue, each x brightness / 256 (rounded down),
// at bytes 3p, 3p + 1 and 3p + 2.
std::vector<uint8_t> BuildLightFrame(std::span<const LightState> keys,
                                     const LogicalKeyMap& lightPositions, size_t slotCount);

}  // namespace dw

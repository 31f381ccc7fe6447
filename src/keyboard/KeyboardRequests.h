#pragma once

// The keyboard's own requests on top of the family's command protocol (CommandProtocol.h):
// where key map and custom colour chunks land, host lighting control and the custom-light
// bitmap. Pure functions only.

#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/CommandProtocol.h"

namespace dw {

namespace kbmap {
// Key map images are addressed per profile in blocks of this size (commands 0x09, 0x27).
inline constexpr size_t kProfileStride = 512;
// Custom colours are addressed per group in blocks of this size (command 0x0A).
inline constexpr size_t kColourGroupStride = 512;
}  // namespace kbmap

// The offset field of a key map chunk (commands 0x09, 0x27): byte 5 is the low byte of the
// chunk start, byte 6 is (profile x 512 + chunk start) >> 8.
uint16_t KeyMapChunkOffset(uint8_t profile, const Chunk& chunk);

// Host lighting control on (command 0x1C).
Report BuildHostLightingRequest();
// The custom-light bitmap write (0x0B), one frame: data cut to 56 bytes.
Report BuildCustomBitmapRequest(std::span<const uint8_t> bitmap, uint16_t offset = 0);

}  // namespace dw

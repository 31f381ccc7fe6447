/*
 * Builds the keyboard's own chunk offsets and request frames on top of BuildFrame.
 */
#include "keyboard/KeyboardRequests.h"

#include <algorithm>

namespace dw {

uint16_t KeyMapChunkOffset(uint8_t profile, const Chunk& chunk)
{
    const size_t low = chunk.start & 0xFF;
    // Example: profile 1 with chunk start 0x40 gives a low byte of 0x40 and a high byte of (512 +
    // 64) >> 8 = 2, so the offset is 0x0240.
    const size_t high = ((profile * kbmap::kProfileStride + chunk.start) >> 8) & 0xFF;
    return static_cast<uint16_t>(low | (high << 8));
}

Report BuildHostLightingRequest()
{
    return BuildFrame(cmd::kHostLightingControl, 0, 0);
}

Report BuildCustomBitmapRequest(std::span<const uint8_t> bitmap, uint16_t offset)
{
    // Longer bitmaps are cut to frame::kMaxData bytes.
    const auto length = static_cast<uint8_t>(std::min(bitmap.size(), frame::kMaxData));
    return BuildFrame(cmd::kWriteCustomBitmap, length, offset, bitmap);
}

}  // namespace dw

/*
 * Builds the three lighting images from per-logical-key inputs. Each function maps a logical key
 * through `lightPositions` to its light position and skips the key when it has no position
 * (slotmap::kNone) or when its bytes would fall outside the image. The bitmap packs one bit per
 * position, while the colour reader and the frame builder use three bytes per position in the same
 * layout.
 */
#include "keyboard/KeyboardLightImages.h"

#include <algorithm>

namespace dw {

CustomLightBitmap BuildCustomLightBitmap(std::span<const uint8_t> litByLogicalKey,
                                         const LogicalKeyMap& lightPositions)
{
    using namespace customlight;
    CustomLightBitmap bitmap{};
    // Only keys that have an entry in both spans are visited, so extra entries in either span are
    // ignored.
    const size_t keys = std::min(litByLogicalKey.size(), lightPositions.size());
    for (size_t key = 0; key < keys; ++key) {
        const size_t position = lightPositions[key];
        // A position of 152 or more would need bit 8 or higher of a byte, so it is dropped rather
        // than wrapped onto another key's bit.
        if (litByLogicalKey[key] == 0 || position == slotmap::kNone || position >= kMaxPositions) {
            continue;
        }
        // Example: position 40 goes to byte 40 mod 19 = 2 as bit 40 / 19 = 2, so byte 2 gains
        // 0x04. OR-ing keeps the bits of the other positions that share that byte.
        bitmap[position % kBitmapRows] |= static_cast<uint8_t>(1u << (position / kBitmapRows));
    }
    return bitmap;
}

std::vector<KeyColour> CustomColoursByKey(std::span<const uint8_t> colourImage,
                                          const LogicalKeyMap& lightPositions)
{
    using namespace customlight;
    std::vector<KeyColour> colours;
    for (size_t key = 0; key < lightPositions.size(); ++key) {
        const size_t position = lightPositions[key];
        if (position == slotmap::kNone) {
            continue;
        }
        const size_t at = position * kColourBytes;
        // Example: a 300-byte image holds positions 0..99, and position 100 would start at byte
        // 300, so it is left out.
        if (at + kColourBytes > colourImage.size()) {
            continue;
        }
        colours.push_back({key, {colourImage[at], colourImage[at + 1], colourImage[at + 2]}});
    }
    return colours;
}

std::vector<uint8_t> BuildLightFrame(std::span<const LightState> keys,
                                     const LogicalKeyMap& lightPositions, size_t slotCount)
{
    using namespace lightframe;
    // Example: 126 slots give a 378-byte frame, and 200 slots would give 600 bytes, cut to 512. In
    // a 512-byte frame, position 169 (bytes 507..509) still fits, and position 170 (byte 510 on)
    // is skipped below.
    const size_t size = std::min(slotCount * kColourBytes, kMaxBytes);
    std::vector<uint8_t> frame(size, 0);
    const auto scaled = [](uint8_t component, uint8_t level) {
        // Dividing by 256 with integer arithmetic never reaches the full component: 255 at
        // brightness 255 gives 65025 / 256 = 254, and brightness 0 gives 0.
        return static_cast<uint8_t>(unsigned{component} * level / 256);
    };
    const size_t count = std::min(keys.size(), lightPositions.size());
    for (size_t key = 0; key < count; ++key) {
        const size_t position = lightPositions[key];
        if (position == slotmap::kNone)
            continue;
        const size_t at = position * kColourBytes;
        if (at + kColourBytes > frame.size())
            continue;
        const LightState& light = keys[key];
        frame[at] = scaled(light.red, light.brightness);
        frame[at + 1] = scaled(light.green, light.brightness);
        frame[at + 2] = scaled(light.blue, light.brightness);
    }
    return frame;
}

}  // namespace dw

/*
 * Converts the settings block between the cache's form and the headset's. In both directions the
 * effect byte is mapped through the effect code list and the speed byte is inverted. The lighting
 * helpers copy bytes 1-3 and 5-8 into and out of a cached block. Encode and decode are not exact
 * inverses when an effect code is missing from the list or a speed is above 4.
 */
#include "headset/HeadsetSettingsBlock.h"

#include <algorithm>

namespace dw {

namespace {

uint8_t InvertSpeed(uint8_t value)
{
    // It is its own inverse on 0..4: level 1 becomes 3 and goes back to 1; anything above 4
    // becomes 0.
    return value > hssettings::kMaxSpeed ? 0 : static_cast<uint8_t>(hssettings::kMaxSpeed - value);
}

}  // namespace

HeadsetSettingsBlock WithLighting(const HeadsetSettingsBlock& cache,
                                  const HeadsetLighting& lighting)
{
    HeadsetSettingsBlock block = cache;
    block[hssettings::kEffect] = lighting.effectEntry;
    block[hssettings::kBrightness] = lighting.brightness;
    block[hssettings::kSpeed] = lighting.speed;
    block[hssettings::kMultiColour] = lighting.multiColour;
    block[hssettings::kRed] = lighting.red;
    block[hssettings::kGreen] = lighting.green;
    block[hssettings::kBlue] = lighting.blue;
    return block;
}

HeadsetLighting LightingOf(const HeadsetSettingsBlock& cache)
{
    return {cache[hssettings::kEffect], cache[hssettings::kBrightness],
            cache[hssettings::kSpeed],  cache[hssettings::kMultiColour],
            cache[hssettings::kRed],    cache[hssettings::kGreen],
            cache[hssettings::kBlue]};
}

HeadsetSettingsBlock EncodeHeadsetSettings(const HeadsetSettingsBlock& cache, EffectCodes codes)
{
    HeadsetSettingsBlock block = cache;
    if (!codes.empty()) {
        const size_t entry = cache[hssettings::kEffect];
        // With codes {0x10, 0x20}, cached entry 1 gives 0x20 and entry 5 falls back to 0x10.
        block[hssettings::kEffect] = entry < codes.size() ? codes[entry] : codes[0];
    }
    block[hssettings::kSpeed] = InvertSpeed(cache[hssettings::kSpeed]);
    return block;
}

HeadsetSettingsBlock DecodeHeadsetSettings(std::optional<std::span<const uint8_t>> read,
                                           uint8_t lastActiveProfile, EffectCodes codes)
{
    HeadsetSettingsBlock block{};
    // Nothing read and an empty read both give the fallback block with only the active profile
    // set.
    if (!read || read->empty()) {
        block[hssettings::kActiveProfile] = lastActiveProfile;
    } else {
        // A read shorter than 21 bytes leaves the rest zero; of a full 34-byte read, only the
        // first 21 bytes are kept.
        std::copy_n(read->begin(), std::min(read->size(), block.size()), block.begin());
    }
    const uint8_t code = block[hssettings::kEffect];
    // If a code appears twice, the first matching entry wins; a code not in the list is kept as
    // the raw byte.
    const auto at = std::find(codes.begin(), codes.end(), code);
    if (at != codes.end())
        block[hssettings::kEffect] = static_cast<uint8_t>(at - codes.begin());
    block[hssettings::kSpeed] = InvertSpeed(block[hssettings::kSpeed]);
    return block;
}

}  // namespace dw

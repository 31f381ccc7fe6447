/*
 * Converts the mousepad's 21-byte settings block between the bytes on the pad and the host's copy,
 * in which byte 1 is an effect entry and byte 3 is the speed. Decode and Encode apply inverse
 * mappings, and PutLightingIntoMousepadSettings fills the lighting bytes of the host's copy
 * between them.
 */
#include "mouse/MousepadSettingsBlock.h"

#include <algorithm>

namespace dw {
namespace {

uint8_t Inverted(uint8_t level)
{
    // Maps 0..4 to 4..0 and any value above 4 to 0; within 0..4 it is its own inverse, so decode
    // and encode share it.
    return level > padsettings::kMaxLevel ? 0
                                          : static_cast<uint8_t>(padsettings::kMaxLevel - level);
}

}  // namespace

MousepadSettings DecodeMousepadSettings(std::span<const uint8_t> read,
                                        std::span<const uint8_t> effectCodes)
{
    using namespace padsettings;
    MousepadSettings settings{};
    // At most 21 bytes are copied: a 34-byte read is cut, and a shorter read leaves the rest zero.
    std::copy_n(read.begin(), std::min(read.size(), settings.size()), settings.begin());
    // The first matching code gives the entry; an unlisted code stays in byte 1 unchanged.
    const auto found = std::find(effectCodes.begin(), effectCodes.end(), settings[kEffect]);
    if (found != effectCodes.end()) {
        settings[kEffect] = static_cast<uint8_t>(found - effectCodes.begin());
    }
    settings[kSpeed] = Inverted(settings[kSpeed]);
    return settings;
}

MousepadSettings EmptyMousepadSettings(uint8_t activeProfile)
{
    MousepadSettings settings{};
    settings[padsettings::kActiveProfile] = activeProfile;
    return settings;
}

void PutLightingIntoMousepadSettings(const LightingRecord& record, MousepadSettings& settings)
{
    using namespace padsettings;
    // Byte 1 takes the entry, not the code; the direction, the active profile and bytes 9-20 are
    // left as they were.
    settings[kEffect] = record.SelectItem;
    settings[kBrightness] = record.Light;
    settings[kSpeed] = record.Speed;
    settings[kMultiColour] = record.MultiColor;
    settings[kRed] = record.Red;
    settings[kGreen] = record.Green;
    settings[kBlue] = record.Blue;
}

MousepadSettings EncodeMousepadSettings(const MousepadSettings& settings,
                                        std::span<const uint8_t> effectCodes)
{
    using namespace padsettings;
    MousepadSettings bytes = settings;
    if (!effectCodes.empty()) {
        // An entry past the end of the list sends entry 0's code; with an empty list byte 1 is
        // sent as it stands.
        const uint8_t entry = settings[kEffect] < effectCodes.size() ? settings[kEffect] : 0;
        bytes[kEffect] = effectCodes[entry];
    }
    bytes[kSpeed] = Inverted(settings[kSpeed]);
    return bytes;
}

}  // namespace dw

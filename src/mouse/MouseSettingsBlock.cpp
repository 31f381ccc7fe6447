/*
 * Encodes a profile's lighting, report rate, DPI stages and screen data into the mouse's 71-byte
 * settings block, and decodes the lighting part and current stage from a block read back. The
 * effect entry and the effect code are converted both ways through the model's effect-code list,
 * and the speed is inverted both ways.
 */
#include "mouse/MouseSettingsBlock.h"

#include <algorithm>

namespace dw {
namespace {

void Put16(MouseSettingsBlock& block, size_t at, uint16_t value)
{
    // Low byte first: 1920 is written as 0x80, 0x07.
    block[at] = static_cast<uint8_t>(value & 0xFF);
    block[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

uint8_t MouseEffectCode(uint8_t selectItem, std::span<const uint8_t> effectCodes)
{
    // Entries of 12 or more fall to entry 0 before any lookup: entry 13 sends the list's first
    // code, or 0 when there is no list.
    if (selectItem >= mousesettings::kEffectEntryLimit) {
        selectItem = 0;
    }
    // Without a list the entries are their own codes, as a code not in a list is its own entry.
    if (effectCodes.empty()) {
        return selectItem;
    }
    // An entry below 12 but past the end of a short list also sends the first code.
    if (selectItem >= effectCodes.size()) {
        return effectCodes[0];
    }
    return effectCodes[selectItem];
}

uint8_t MouseEffectEntry(uint8_t code, std::span<const uint8_t> effectCodes)
{
    // The first match wins, so a code listed twice reads back as the lower entry.
    const auto found = std::find(effectCodes.begin(), effectCodes.end(), code);
    if (found == effectCodes.end()) {
        return code;
    }
    return static_cast<uint8_t>(found - effectCodes.begin());
}

MouseSettingsBlock BuildMouseSettingsBlock(const MouseSettingsSource& source,
                                           std::span<const uint8_t> effectCodes)
{
    using namespace mousesettings;
    // The block starts zeroed, so bytes 9-10, 13 and 66-70, and the records of stages not
    // supplied, stay 0.
    MouseSettingsBlock block{};
    const LightingRecord& light = source.light;
    block[kActiveProfile] = source.activeProfileByte;
    block[kEffect] = MouseEffectCode(light.SelectItem, effectCodes);
    block[kBrightness] = light.Light;
    // Speed 1 is sent as 3; a speed above 4 is clamped to 4 and sent as 0.
    block[kSpeed] = static_cast<uint8_t>(kMaxLevel - std::min(light.Speed, kMaxLevel));
    block[kDirection] = light.Fx;
    block[kMultiColour] = light.MultiColor;
    block[kRed] = light.Red;
    block[kGreen] = light.Green;
    block[kBlue] = light.Blue;
    block[kReportRate] = source.reportRate;
    block[kCurrentStage] = std::min(source.currentStage, kMaxStageIndex);
    const size_t stageCount = std::min(source.stages.size(), kStageCount);
    for (size_t i = 0; i < stageCount; ++i) {
        const DpiStage& stage = source.stages[i];
        // Stage i starts at 14 + 9i: stage 4 fills bytes 50-58, leaving 59 for the host flag.
        const size_t at = kStages + kStageBytes * i;
        block[at] = stage.active;
        block[at + 1] = stage.xy;
        Put16(block, at + 2, stage.dpiX);
        Put16(block, at + 4, stage.dpiY);
        block[at + 6] = stage.red;
        block[at + 7] = stage.green;
        block[at + 8] = stage.blue;
    }
    block[kHostFlag] = source.hostFlag;
    Put16(block, kScreenWidth, source.screenWidth);
    Put16(block, kScreenHeight, source.screenHeight);
    block[kCorrectMinSq] = source.correctMinSq;
    block[kCorrectPixThresh] = source.correctPixThresh;
    return block;
}

MouseSettingsReadBack ReadMouseSettingsBlock(const MouseSettingsBlock& block,
                                             std::span<const uint8_t> effectCodes)
{
    using namespace mousesettings;
    MouseSettingsReadBack read;
    read.effectEntry = MouseEffectEntry(block[kEffect], effectCodes);
    // A brightness above 4 reads as 4.
    read.brightness = std::min(block[kBrightness], kMaxLevel);
    // Byte 1 reads as speed 3 and byte 7 as speed 0, so speeds 0-4 survive a write and a read
    // unchanged.
    read.speed = block[kSpeed] > kMaxLevel ? 0 : static_cast<uint8_t>(kMaxLevel - block[kSpeed]);
    read.multiColour = block[kMultiColour];
    read.red = block[kRed];
    read.green = block[kGreen];
    read.blue = block[kBlue];
    read.currentStage = std::min(block[kCurrentStage], kMaxStageIndex);
    return read;
}

void ApplyReadBack(const MouseSettingsReadBack& readBack, LightingRecord& record)
{
    // The read-back's currentStage has no field in the record and is left to the caller.
    record.SelectItem = readBack.effectEntry;
    record.Light = readBack.brightness;
    record.Speed = readBack.speed;
    record.MultiColor = readBack.multiColour;
    record.Red = readBack.red;
    record.Green = readBack.green;
    record.Blue = readBack.blue;
}

}  // namespace dw

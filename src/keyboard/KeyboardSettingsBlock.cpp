/*
 * Translates between the settings block and the profile's lighting record plus system stages.
 * Encoding copies the last block read, so bytes the program does not own are sent back unchanged,
 * and then overwrites the owned bytes. Decoding starts from the current record and stages, so any
 * field the block does not carry keeps its current value.
 */
#include "keyboard/KeyboardSettingsBlock.h"

#include <algorithm>

namespace dw {
namespace {

uint8_t Level(uint8_t value)
{
    // Clamps a level to 0..4.
    return std::min(value, kbsettings::kMaxLevel);
}

uint8_t LowByte(uint16_t value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

SettingsBlock EncodeSettingsBlock(const SettingsBlock& lastRead, const LightingRecord& record,
                                  const KeyboardSystemStages& stages, const EffectList& effects,
                                  uint8_t activeProfileByte)
{
    using namespace kbsettings;
    SettingsBlock block = lastRead;
    block[kActiveProfile] = activeProfileByte;
    // When the effect list has no code for the record's index, byte 1 keeps the value last read.
    if (const std::optional<uint8_t> code = effects.CodeOfIndex(record.SelectItem)) {
        const bool hostRendered =
            *code == effect::kAudioReactiveCode || *code == effect::kExternalColourCode;
        // Both host-rendered effect codes collapse to the single host-rendered code, because the
        // keyboard only needs to know the host draws the lights.
        block[kEffect] = hostRendered ? effect::kHostRenderedCode : *code;
    }
    block[kBrightness] = record.Light;
    // Example: Speed 1 is sent as 3, and Speed 9 is clamped to 4 and sent as 0.
    block[kSpeed] = static_cast<uint8_t>(kMaxLevel - Level(record.Speed));
    block[kDirection] = record.Fx;
    block[kMultiColour] = record.MultiColor;
    block[kRed] = record.Red;
    block[kGreen] = record.Green;
    block[kBlue] = record.Blue;
    block[kAlwaysZero] = 0;
    block[kModeExtension] = record.ZZCCLedMode;
    block[kWFlag] = LowByte(stages.WFlag);
    block[kKey6Flag] = LowByte(stages.Key6Flag);
    block[kWinLock] = LowByte(stages.WinFlag);
    block[kPollingRate] = LowByte(stages.PollingRate);
    block[kCustomGroup] = record.CustomGroup;
    return block;
}

DecodedSettings DecodeSettingsBlock(const SettingsBlock& block, const LightingRecord& record,
                                    const KeyboardSystemStages& stages, const EffectList& effects)
{
    using namespace kbsettings;
    // Byte 16 is cleared in the cached copy so that it matches what encoding always writes.
    DecodedSettings out{block, record, stages};
    out.cached[kAlwaysZero] = 0;

    const uint8_t code = block[kEffect];
    // The host-rendered code cannot be traced back to one effect, so the current selection stays.
    if (code != effect::kHostRenderedCode) {
        if (const std::optional<size_t> index = effects.IndexOfCode(code)) {
            out.record.SelectItem = static_cast<uint8_t>(*index);
        }
    }
    out.record.Light = Level(block[kBrightness]);
    // Example: byte 1 gives Speed 3. Byte 7 gives 0 rather than wrapping around in uint8_t.
    out.record.Speed =
        block[kSpeed] <= kMaxLevel ? static_cast<uint8_t>(kMaxLevel - block[kSpeed]) : 0;
    out.record.Fx = block[kDirection];
    out.record.MultiColor = block[kMultiColour];
    out.record.Red = block[kRed];
    out.record.Green = block[kGreen];
    out.record.Blue = block[kBlue];
    out.record.ZZCCLedMode = block[kModeExtension];
    out.record.CustomGroup = block[kCustomGroup];
    // The polling rate in the block is not copied back into the stages.
    out.stages.WFlag = block[kWFlag];
    out.stages.Key6Flag = block[kKey6Flag];
    out.stages.WinFlag = block[kWinLock];
    return out;
}

}  // namespace dw

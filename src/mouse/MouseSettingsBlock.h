#pragma once

// The mouse's 71-byte settings block (commands 0x05/0x06), one per profile, profile p at
// 128 p of the settings memory. Byte 0 of profile 0 selects the profile the mouse runs.
//
//   0       active profile (the writer's choice; 0 from every caller)
//   1       lighting effect code: the code of effect entry SelectItem
//   2       brightness
//   3       4 - speed (the mouse counts the other way)
//   4       direction
//   5       multicolour flag
//   6-8     red, green, blue
//   9-10    0
//   11      report-rate index
//   12      current DPI stage (0-4)
//   13      0
//   14-58   five DpiStage records of 9 bytes; stages the profile does not have are 0
//   59      host flag (1 from every caller)
//   60-63   primary screen width and height, 16-bit
//   64, 65  minimum square and pixel threshold of the selected sensor correction
//   66-70   0

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/DpiStage.h"
#include "model/LightingRecord.h"

namespace dw {

namespace mousesettings {
inline constexpr size_t kSize = 71;
inline constexpr size_t kProfileStride = 128;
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
inline constexpr size_t kReportRate = 11;
inline constexpr size_t kCurrentStage = 12;
inline constexpr size_t kStages = 14;
inline constexpr size_t kStageBytes = 9;
inline constexpr size_t kStageCount = 5;
inline constexpr size_t kHostFlag = 59;
inline constexpr size_t kScreenWidth = 60;
inline constexpr size_t kScreenHeight = 62;
inline constexpr size_t kCorrectMinSq = 64;
inline constexpr size_t kCorrectPixThresh = 65;

// Effect entries from this one on are not the mouse's; they send entry 0's code.
inline constexpr uint8_t kEffectEntryLimit = 12;
inline constexpr uint8_t kMaxLevel = 4;
inline constexpr uint8_t kMaxStageIndex = kStageCount - 1;
// Report-rate indices the page offers (0-4).
inline constexpr uint8_t kMaxReportRate = 4;
}  // namespace mousesettings

using MouseSettingsBlock = std::array<uint8_t, mousesettings::kSize>;

// Where profile `profile`'s block starts in the settings memory.
constexpr uint16_t MouseSettingsOffset(uint8_t profile)
{
    return static_cast<uint16_t>(mousesettings::kProfileStride * profile);
}

// Everything the block is built from.
struct MouseSettingsSource {
    LightingRecord light;
    uint8_t reportRate = 0;            // sent as the profile holds it
    uint8_t currentStage = 0;          // above 4 is sent as 4: the block has five stages
    std::span<const DpiStage> stages;  // the first five are sent
    uint8_t correctMinSq = 0;
    uint8_t correctPixThresh = 0;
    uint8_t activeProfileByte = 0;
    uint8_t hostFlag = 1;
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
};

// The effect code of entry `selectItem` of the mouse's effect-code list: entry 12 or more, or
// one past the end of the list, sends entry 0's code. Without a list (none was found for the
// model) an entry is sent as its own number.
uint8_t MouseEffectCode(uint8_t selectItem, std::span<const uint8_t> effectCodes);
// The entry whose code is `code`; a code not in the list is taken unchanged as the entry.
uint8_t MouseEffectEntry(uint8_t code, std::span<const uint8_t> effectCodes);

MouseSettingsBlock BuildMouseSettingsBlock(const MouseSettingsSource& source,
                                           std::span<const uint8_t> effectCodes);

// What the host takes from a block read back: the lighting state and the current stage. The
// direction, the stages, the report rate and the corrections stay as the profile holds them.
struct MouseSettingsReadBack {
    uint8_t effectEntry = 0;
    uint8_t brightness = 0;  // above 4 reads as 4
    uint8_t speed = 0;       // 4 - byte 3; a byte above 4 reads as speed 0
    uint8_t multiColour = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t currentStage = 0;  // above 4 reads as 4
    friend bool operator==(const MouseSettingsReadBack&, const MouseSettingsReadBack&) = default;
};

MouseSettingsReadBack ReadMouseSettingsBlock(const MouseSettingsBlock& block,
                                             std::span<const uint8_t> effectCodes);

// The record's lighting fields taken from a read-back (SelectItem, Light, Speed, MultiColor,
// colour); the others stay.
void ApplyReadBack(const MouseSettingsReadBack& readBack, LightingRecord& record);

}  // namespace dw

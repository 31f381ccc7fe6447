// The mouse's 71-byte settings block in both directions.

#include <gtest/gtest.h>

#include <vector>

#include "mouse/MouseSettingsBlock.h"

namespace dw {
namespace {

// Codes that differ from their entry numbers, so a mix-up shows.
const std::vector<uint8_t> kCodes = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
                                     0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E};

// Every field is offset by n, so each stage writes distinct bytes; the 16-bit fields go out
// little-endian, e.g. Stage(2) gives 0x0102, written as 2 then 0x01.
DpiStage Stage(uint8_t n)
{
    return DpiStage{1,
                    0,
                    static_cast<uint16_t>(0x100 + n),
                    static_cast<uint16_t>(0x200 + n),
                    static_cast<uint8_t>(0x10 + n),
                    static_cast<uint8_t>(0x20 + n),
                    static_cast<uint8_t>(0x30 + n)};
}

// Every field holds a distinct nonzero value so a field written to the wrong byte shows up in
// EveryByteInPlace.
MouseSettingsSource Source(const std::vector<DpiStage>& stages)
{
    MouseSettingsSource source;
    source.light.SelectItem = 3;
    source.light.Light = 2;
    source.light.Speed = 1;
    source.light.Fx = 1;
    source.light.MultiColor = 0;
    source.light.Red = 0xA1;
    source.light.Green = 0xA2;
    source.light.Blue = 0xA3;
    source.reportRate = 2;
    source.currentStage = 1;
    source.stages = stages;
    source.correctMinSq = 7;
    source.correctPixThresh = 9;
    source.hostFlag = 1;
    source.screenWidth = 2560;
    source.screenHeight = 1440;
    return source;
}

TEST(MouseSettingsBlock, EveryByteInPlace)
{
    const std::vector<DpiStage> stages = {Stage(0), Stage(1), Stage(2), Stage(3), Stage(4)};
    const MouseSettingsBlock block = BuildMouseSettingsBlock(Source(stages), kCodes);
    MouseSettingsBlock expected{};
    // Byte 1 is kCodes[3] = 0x24 for SelectItem 3, byte 3 is the inverted speed 4 - 1 = 3, byte 11
    // the report rate and byte 12 the current stage; bytes 0, 9, 10 and 13 stay zero.
    const std::vector<uint8_t> head = {0x00, 0x24, 2, 3, 1, 0, 0xA1, 0xA2, 0xA3, 0, 0, 2, 1, 0};
    std::copy(head.begin(), head.end(), expected.begin());
    for (uint8_t i = 0; i < 5; ++i) {
        const std::vector<uint8_t> stage = {1,
                                            0,
                                            i,
                                            0x01,
                                            i,
                                            0x02,
                                            static_cast<uint8_t>(0x10 + i),
                                            static_cast<uint8_t>(0x20 + i),
                                            static_cast<uint8_t>(0x30 + i)};
        // Stage i starts at 14 + 9 * i, so the five stages fill bytes 14 to 58.
        std::copy(stage.begin(), stage.end(), expected.begin() + 14 + 9 * i);
    }
    expected[59] = 1;
    // Width 2560 = 0x0A00 and height 1440 = 0x05A0 go out little-endian in bytes 60 to 63; bytes
    // 66 to 70 stay zero.
    expected[60] = 0x00;
    expected[61] = 0x0A;
    expected[62] = 0xA0;
    expected[63] = 0x05;
    expected[64] = 7;
    expected[65] = 9;
    EXPECT_EQ(block, expected);
}

TEST(MouseSettingsBlock, StagesTheProfileLacksAreZero)
{
    const std::vector<DpiStage> three = {Stage(0), Stage(1), Stage(2)};
    const MouseSettingsBlock block = BuildMouseSettingsBlock(Source(three), kCodes);
    // Bytes 41 to 58 are stages 3 and 4, which a three-stage profile does not have.
    for (size_t i = 41; i <= 58; ++i)
        EXPECT_EQ(block[i], 0) << "byte " << i;
    EXPECT_EQ(block[32], 1);  // stage 2 is there
}

TEST(MouseSettingsBlock, MoreThanFiveStagesSendTheFirstFive)
{
    std::vector<DpiStage> seven;
    for (uint8_t i = 0; i < 7; ++i)
        seven.push_back(Stage(i));
    const MouseSettingsBlock block = BuildMouseSettingsBlock(Source(seven), kCodes);
    // Byte 52 is the low byte of stage 4's first 16-bit field, 0x104, so 4 shows the fifth stage
    // written is Stage(4) and stages 5 and 6 were dropped.
    EXPECT_EQ(block[14 + 9 * 4 + 2], 4);
    EXPECT_EQ(block[59], 1);  // the host flag is not overwritten by a sixth stage
}

TEST(MouseSettingsBlock, EffectEntryToCode)
{
    struct Case {
        uint8_t entry;
        size_t listLength;
        uint8_t code;
    };
    // An entry of 12 or more becomes entry 0 before the lookup, so with no list entry 12 is sent
    // as 0 while entry 4 is sent as 4.
    const Case cases[] = {
        {0, 14, 0x21},  {11, 14, 0x2C}, {12, 14, 0x21},  // 12 and above: entry 0
        {13, 14, 0x21}, {5, 5, 0x21},                    // past the end: entry 0
        {4, 5, 0x25},   {4, 0, 4},      {12, 0, 0},      // no list: entries are codes
    };
    for (const Case& c : cases) {
        MouseSettingsSource source = Source({});
        source.light.SelectItem = c.entry;
        // Trimming kCodes to listLength shows how a shorter or empty code list changes the code
        // sent.
        const auto codes = std::span<const uint8_t>(kCodes).first(c.listLength);
        EXPECT_EQ(BuildMouseSettingsBlock(source, codes)[1], c.code)
            << "entry " << int(c.entry) << " of " << c.listLength;
    }
}

TEST(MouseSettingsBlock, SpeedIsInvertedBothWays)
{
    struct Case {
        uint8_t speed;
        uint8_t byte;
    };
    // Sending writes 4 - speed, and any speed above 4 gives 0, as 9 does.
    for (const Case c : {Case{0, 4}, Case{1, 3}, Case{4, 0}, Case{9, 0}}) {
        MouseSettingsSource source = Source({});
        source.light.Speed = c.speed;
        EXPECT_EQ(BuildMouseSettingsBlock(source, kCodes)[3], c.byte) << int(c.speed);
    }
    // Reading inverts back the same way, and a byte above 4, such as 7, reads as speed 0.
    for (const Case c : {Case{3, 1}, Case{4, 0}, Case{0, 4}, Case{0, 7}}) {
        MouseSettingsBlock block{};
        block[3] = c.byte;
        EXPECT_EQ(ReadMouseSettingsBlock(block, kCodes).speed, c.speed) << int(c.byte);
    }
}

TEST(MouseSettingsBlock, ReportRateIsSentAsHeldAndTheStageClamped)
{
    MouseSettingsSource source = Source({});
    source.reportRate = 7;
    // Stage 9 is clamped to 4, the last of five stages, while report rate 7 is sent unchanged.
    source.currentStage = 9;
    const MouseSettingsBlock block = BuildMouseSettingsBlock(source, kCodes);
    EXPECT_EQ(block[11], 7);
    EXPECT_EQ(block[12], 4);
}

TEST(MouseSettingsBlock, ReadBackTakesTheLightingAndTheStage)
{
    MouseSettingsBlock block{};
    block[1] = 0x27;  // entry 6
    block[2] = 3;
    block[3] = 1;
    block[4] = 1;
    block[5] = 1;
    block[6] = 0x10;
    block[7] = 0x20;
    block[8] = 0x30;
    block[12] = 3;
    // Byte 3 = 1 reads back as speed 3 through the inversion, and byte 12 gives the current stage
    // 3.
    const MouseSettingsReadBack expected{6, 3, 3, 1, 0x10, 0x20, 0x30, 3};
    EXPECT_EQ(ReadMouseSettingsBlock(block, kCodes), expected);

    // Out of range: an unknown code is the entry as it is; the stage and brightness clamp.
    block[1] = 0x90;
    block[2] = 200;
    block[12] = 0xEE;
    const MouseSettingsReadBack odd = ReadMouseSettingsBlock(block, kCodes);
    EXPECT_EQ(odd.effectEntry, 0x90);
    EXPECT_EQ(odd.brightness, 4);
    EXPECT_EQ(odd.currentStage, 4);
}

TEST(MouseSettingsBlock, ReadBackLeavesDirectionInTheRecord)
{
    LightingRecord record;
    record.Fx = 1;
    record.CustomGroup = 2;
    // ApplyReadBack takes SelectItem and Speed from the read-back but leaves Fx and CustomGroup as
    // the record had them.
    ApplyReadBack(MouseSettingsReadBack{6, 3, 3, 0, 1, 2, 3, 0}, record);
    EXPECT_EQ(record.SelectItem, 6);
    EXPECT_EQ(record.Speed, 3);
    EXPECT_EQ(record.MultiColor, 0);
    EXPECT_EQ(record.Fx, 1);
    EXPECT_EQ(record.CustomGroup, 2);
}

}  // namespace
}  // namespace dw

// The mousepad's 21-byte settings block: effect code and entry, the inverted speed, a read that
// could not be made.

#include <gtest/gtest.h>

#include <vector>

#include "mouse/MousepadSettingsBlock.h"

namespace dw {
namespace {

const std::vector<uint8_t> kCodes = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36};

TEST(MousepadSettings, EntryAndCodeRoundTrip)
{
    // Entry n at byte 1 goes out as kCodes[n] and that code decodes back to n, for each of the six
    // entries.
    for (uint8_t entry = 0; entry < kCodes.size(); ++entry) {
        MousepadSettings settings{};
        settings[1] = entry;
        const MousepadSettings sent = EncodeMousepadSettings(settings, kCodes);
        EXPECT_EQ(sent[1], kCodes[entry]);
        EXPECT_EQ(DecodeMousepadSettings(sent, kCodes)[1], entry);
    }
}

TEST(MousepadSettings, AnEntryPastTheListSendsEntryZerosCode)
{
    MousepadSettings settings{};
    settings[1] = 9;
    // Entry 9 is past the six-code list, so the code of entry 0, 0x31, is sent.
    EXPECT_EQ(EncodeMousepadSettings(settings, kCodes)[1], 0x31);
}

TEST(MousepadSettings, AnUnknownCodeIsKeptAsTheEntry)
{
    // The read is 34 bytes long, more than the 21-byte settings; 0x77 matches no code, so it stays
    // as the entry.
    std::vector<uint8_t> read(34, 0);
    read[1] = 0x77;
    EXPECT_EQ(DecodeMousepadSettings(read, kCodes)[1], 0x77);
}

TEST(MousepadSettings, SpeedIsSentInverted)
{
    LightingRecord record;
    record.Speed = 1;
    MousepadSettings settings{};
    PutLightingIntoMousepadSettings(record, settings);
    // PutLightingIntoMousepadSettings stores the speed as given; only encoding turns it into 4 - 1
    // = 3.
    EXPECT_EQ(settings[3], 1);
    EXPECT_EQ(EncodeMousepadSettings(settings, kCodes)[3], 3);
}

TEST(MousepadSettings, TheFirstTwentyOneBytesReadAreKept)
{
    std::vector<uint8_t> read(34);
    for (size_t i = 0; i < read.size(); ++i)
        read[i] = static_cast<uint8_t>(0x80 + i);
    read[3] = 1;
    const MousepadSettings settings = DecodeMousepadSettings(read, kCodes);
    // Byte 3 = 1 decodes to speed 3, while other bytes up to byte 20 are copied raw and bytes 21
    // to 33 are dropped.
    EXPECT_EQ(settings[3], 3);
    EXPECT_EQ(settings[20], 0x80 + 20);
    EXPECT_EQ(settings[9], 0x80 + 9);
}

TEST(MousepadSettings, AReadThatCouldNotBeMadeLeavesOnlyTheActiveProfile)
{
    const MousepadSettings settings = EmptyMousepadSettings(2);
    // Only byte 0 carries the profile passed in; every other byte is zero.
    EXPECT_EQ(settings[0], 2);
    for (size_t i = 1; i < settings.size(); ++i)
        EXPECT_EQ(settings[i], 0) << i;
}

TEST(MousepadSettings, LightingGoesIntoItsBytesOnly)
{
    MousepadSettings settings{};
    settings[4] = 1;
    settings[12] = 0x5A;
    LightingRecord record;
    record.SelectItem = 2;
    record.Light = 3;
    record.Speed = 0;
    record.MultiColor = 0;
    record.Red = 1;
    record.Green = 2;
    record.Blue = 3;
    PutLightingIntoMousepadSettings(record, settings);
    // The lighting fills bytes 1 to 3 and 6 to 8 with the entry, Light, speed and colour, while
    // bytes 4 and 12 keep what the settings held.
    const MousepadSettings expected = {0, 2,    3, 0, 1, 0, 1, 2, 3, 0, 0,
                                       0, 0x5A, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(settings, expected);
}

}  // namespace
}  // namespace dw

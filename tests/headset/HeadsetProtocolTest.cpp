// The headset's pure protocol: the settings block's translation both ways, the LED values and
// the twelve reports of one frame, written out by hand.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "headset/HeadsetLedReports.h"
#include "headset/HeadsetNotification.h"
#include "headset/HeadsetSettingsBlock.h"

namespace dw {
namespace {

// Parses whitespace-separated hex tokens into bytes. Reading stops at the first token that is not
// hex, and a value above ff keeps only its low byte.
std::vector<uint8_t> Hex(const std::string& text)
{
    std::istringstream in(text);
    std::vector<uint8_t> bytes;
    unsigned value = 0;
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// Copies at most the block's size. Shorter text leaves trailing zeros, and longer text, like the
// decode case ending in ee ee ee, is cut off.
HeadsetSettingsBlock BlockOf(const std::string& text)
{
    const std::vector<uint8_t> bytes = Hex(text);
    HeadsetSettingsBlock block{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), block.size()), block.begin());
    return block;
}

// Entry i of this list has code 0x10 + i.
const std::vector<uint8_t> kCodes = {0x10, 0x11, 0x12, 0x13};

TEST(HeadsetSettingsBlock, OffsetsOfTheReadAndTheWrite)
{
    // The read block sits at profile * 33 and the write block at profile * 64, so profile 2 gives
    // 66 and 128.
    EXPECT_EQ(HeadsetSettingsReadOffset(0), 0);
    EXPECT_EQ(HeadsetSettingsWriteOffset(0), 0);
    EXPECT_EQ(HeadsetSettingsReadOffset(2), 66);
    EXPECT_EQ(HeadsetSettingsWriteOffset(2), 128);
}

TEST(HeadsetSettingsBlock, EncodeSendsTheEntrysCodeAndTheInvertedSpeed)
{
    struct Case {
        const char* what;
        std::string cache;
        std::vector<uint8_t> codes;
        std::string sent;
    };
    // Bytes 4 and 9..20 are kept as they are in every case.
    const std::string tail = "a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 aa ab";
    // Entry 3 maps to 0x13, and speed 1 is sent as 4 - 1 = 3. Entry 9 is past the four codes, so
    // entry 0's 0x10 is used. Speed 7 is treated as 4 and sent as 0. With no codes, the entry byte
    // 05 goes out unchanged.
    const Case cases[] = {
        {"entry 3, speed 1", "00 03 02 01 07 01 ff 80 00 " + tail, kCodes,
         "00 13 02 03 07 01 ff 80 00 " + tail},
        {"entry past the list uses entry 0", "00 09 04 04 00 00 01 02 03 " + tail, kCodes,
         "00 10 04 00 00 00 01 02 03 " + tail},
        {"speed above 4 is the fastest", "00 00 04 07 00 00 00 00 00 " + tail, kCodes,
         "00 10 04 00 00 00 00 00 00 " + tail},
        {"empty list keeps the byte",
         "00 05 04 00 00 00 00 00 00 " + tail,
         {},
         "00 05 04 04 00 00 00 00 00 " + tail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeHeadsetSettings(BlockOf(c.cache), c.codes), BlockOf(c.sent)) << c.what;
    }
}

TEST(HeadsetSettingsBlock, DecodeTakesTheFirst21BytesBackToEntryAndLevel)
{
    const std::string tail = "a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 aa ab";
    struct Case {
        const char* what;
        std::optional<std::string> read;  // empty: nothing could be read
        uint8_t lastProfile;
        std::string cache;
    };
    // Decoding reverses the encoding: 0x12 is entry 2 and speed byte 1 is level 3. Bytes past the
    // first 21 are dropped, and 0x77 matches no code so it is kept. Speed byte 9 reads as 0. With
    // nothing read, only the last profile is filled in, plus byte 3 at 4, the level a zero speed
    // byte gives.
    const Case cases[] = {
        {"known code", "00 12 03 01 01 00 10 20 30 " + tail + " ee ee ee", 0,
         "00 02 03 03 01 00 10 20 30 " + tail},
        {"unknown code taken unchanged", "00 77 03 00 00 00 00 00 00 " + tail, 0,
         "00 77 03 04 00 00 00 00 00 " + tail},
        {"speed byte above 4 reads as 0", "00 10 03 09 00 00 00 00 00 " + tail, 0,
         "00 00 03 00 00 00 00 00 00 " + tail},
        {"nothing read keeps the profile", std::nullopt, 2, "02 00 00 04"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        // An empty optional stands for a failed read. The span points into bytes, which outlives
        // the decode call.
        std::optional<std::span<const uint8_t>> read;
        if (c.read) {
            bytes = Hex(*c.read);
            read = std::span<const uint8_t>(bytes);
        }
        EXPECT_EQ(DecodeHeadsetSettings(read, c.lastProfile, kCodes), BlockOf(c.cache)) << c.what;
    }
}

TEST(HeadsetSettingsBlock, WritingWhatWasReadGivesTheSameBytes)
{
    const std::vector<uint8_t> read =
        Hex("01 13 02 01 01 01 40 50 60 a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 aa ab");
    // Code 0x13 and speed byte 1 decode to entry 3 and level 3. Encoding then gives 0x13 and 4 - 3
    // = 1 again, which is why the round trip matches for codes in the list and speed bytes up to
    // 4.
    const HeadsetSettingsBlock cache = DecodeHeadsetSettings(read, 0, kCodes);
    EXPECT_EQ(LightingOf(cache), (HeadsetLighting{3, 2, 3, 1, 0x40, 0x50, 0x60}));
    const HeadsetSettingsBlock sent = EncodeHeadsetSettings(cache, kCodes);
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), read.begin()));
}

TEST(HeadsetSettingsBlock, LightingGoesIntoBytes1To3And5To8Only)
{
    // Bytes 0, 4, 9 and 10 (01, 09, 0b, 0c) pass through unchanged. The seven lighting fields fill
    // bytes 1-3 and 5-8 in order.
    const HeadsetSettingsBlock cache = BlockOf("01 00 00 00 09 00 00 00 00 0b 0c");
    const HeadsetSettingsBlock lit = WithLighting(cache, {2, 3, 4, 1, 5, 6, 7});
    EXPECT_EQ(lit, BlockOf("01 02 03 04 09 01 05 06 07 0b 0c"));
}

TEST(HeadsetLedValue, ColourTimesBrightnessOver256CappedAt247)
{
    struct Case {
        uint8_t colour;
        uint8_t brightness;
        uint8_t value;
    };
    // 255 * 255 / 256 = 254.0 and 250 * 253 / 256 = 247.07 are cut to 247. 248 * 255 / 256 =
    // 247.03 floors to 247, 200 * 255 / 256 = 199.2 floors to 199, and 1 * 255 / 256 floors to 0.
    const Case cases[] = {
        {255, 255, 247},  // 254 is above the cap
        {250, 253, 247},  // 247.07
        {248, 255, 247},  // exactly the cap
        {200, 255, 199},  // rounded down
        {128, 128, 64},  {255, 0, 0}, {0, 255, 0}, {1, 255, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeadsetLedValue(c.colour, c.brightness), c.value)
            << int(c.colour) << " x " << int(c.brightness);
    }
}

TEST(HeadsetLedFrame, TwelveReportsRedGreenBlueEachBothZonesLowThenHighGroup)
{
    // LED i: red 0x11 + i, green 0x41 + i, blue 0x81 + i at brightness 255, so every value is
    // the colour less one.
    std::vector<LightState> lights;
    for (uint8_t i = 0; i < hsled::kLedCount; ++i) {
        lights.push_back({static_cast<uint8_t>(0x11 + i), static_cast<uint8_t>(0x41 + i),
                          static_cast<uint8_t>(0x81 + i), 255, 0});
    }
    const char* zeros = " 00 00 00 00 00 00 00";
    // Each report is 17 bytes: three header bytes, seven LED values and seven zeros. Reports go
    // red, green, then blue. Within a colour, the first zone's low group comes first, then its
    // high group, then the second zone's two groups. The low group holds LEDs 0-6 and the high
    // group holds the rest, with its seventh slot at 0. For example, 0x11 * 255 / 256 = 16.93
    // floors to 0x10.
    const std::string expected[] = {
        std::string("ff 22 aa 10 11 12 13 14 15 16") + zeros,
        std::string("ff 22 ad 17 18 19 1a 1b 1c 00") + zeros,
        std::string("ff 44 aa 10 11 12 13 14 15 16") + zeros,
        std::string("ff 44 ad 17 18 19 1a 1b 1c 00") + zeros,
        std::string("ff 22 ab 40 41 42 43 44 45 46") + zeros,
        std::string("ff 22 ae 47 48 49 4a 4b 4c 00") + zeros,
        std::string("ff 44 ab 40 41 42 43 44 45 46") + zeros,
        std::string("ff 44 ae 47 48 49 4a 4b 4c 00") + zeros,
        std::string("ff 22 ac 80 81 82 83 84 85 86") + zeros,
        std::string("ff 22 af 87 88 89 8a 8b 8c 00") + zeros,
        std::string("ff 44 ac 80 81 82 83 84 85 86") + zeros,
        std::string("ff 44 af 87 88 89 8a 8b 8c 00") + zeros,
    };
    const HeadsetLedFrame frame = BuildHeadsetLedFrame(lights);
    for (size_t i = 0; i < frame.size(); ++i) {
        const std::vector<uint8_t> want = Hex(expected[i]);
        EXPECT_EQ(std::vector<uint8_t>(frame[i].begin(), frame[i].end()), want) << "report " << i;
    }
}

TEST(HeadsetLedFrame, MissingLightsAreDarkAndExtraLightsAreNotSent)
{
    // Three white LEDs at full brightness give f7, the capped 247, in the first three low-group
    // slots. The rest of the low group and the whole high group stay 0.
    const std::vector<LightState> three(3, LightState{255, 255, 255, 255, 0});
    const HeadsetLedFrame frame = BuildHeadsetLedFrame(three);
    EXPECT_EQ(std::vector<uint8_t>(frame[0].begin() + 3, frame[0].begin() + 10),
              Hex("f7 f7 f7 00 00 00 00"));
    EXPECT_EQ(std::vector<uint8_t>(frame[1].begin() + 3, frame[1].begin() + 10),
              Hex("00 00 00 00 00 00 00"));

    // Only kLedCount lights are sent, so the extra lights never fill the high group's seventh
    // slot.
    const std::vector<LightState> twenty(20, LightState{255, 0, 0, 255, 0});
    const HeadsetLedFrame full = BuildHeadsetLedFrame(twenty);
    EXPECT_EQ(full[1][hsled::kValues + 6], 0);  // the 7th byte of the high group stays 0
}

TEST(HeadsetNotification, ReloadCountedOrNothing)
{
    // 0x0401 maps to Reload and 0x0404 to Counted; any other code, including 0, maps to None.
    EXPECT_EQ(DecodeHeadsetNotification(0x0401), HeadsetNotice::Reload);
    EXPECT_EQ(DecodeHeadsetNotification(0x0404), HeadsetNotice::Counted);
    EXPECT_EQ(DecodeHeadsetNotification(0x1001), HeadsetNotice::None);
    EXPECT_EQ(DecodeHeadsetNotification(0), HeadsetNotice::None);
}

}  // namespace
}  // namespace dw

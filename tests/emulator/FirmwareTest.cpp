// The simulated firmware answered directly, without a bus: frame checks, the command table of
// each device kind, and the memory every command reads or writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>

#include "EmulatorTestSupport.h"
#include "emulator/FaultPlan.h"
#include "emulator/HeadsetFirmware.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/KeyboardLayout75.h"
#include "emulator/MouseFirmware.h"
#include "emulator/MousepadFirmware.h"

namespace dw::emu {
namespace {

using test::Hex;
using test::ReportOf;

// Sends one request to the firmware over the given link, cable by default. A request that gets no
// reply is recorded as a failure. An empty Report is returned in that case, so the caller's own
// checks fail instead of reading a missing value.
Report Ask(DeviceFirmware& firmware, const Report& request, Link link = Link::Cable)
{
    const std::optional<Report> reply = firmware.HandleCommand(request, link);
    EXPECT_TRUE(reply.has_value());
    return reply.value_or(Report{});
}

// Reads `size` bytes of an image with `command` in chunks of `chunk`, as the host does.
std::vector<uint8_t> ReadImage(DeviceFirmware& firmware, uint8_t command, size_t size, size_t chunk,
                               uint16_t base = 0)
{
    std::vector<uint8_t> image;
    // The last chunk is shorter when size is not a multiple of chunk. For example, 34 bytes in
    // chunks of 24 are read as 24, then 10 at offset 24.
    for (size_t at = 0; at < size; at += chunk) {
        const auto length = static_cast<uint8_t>(std::min(chunk, size - at));
        const Report reply =
            Ask(firmware, BuildFrame(command, length, static_cast<uint16_t>(base + at)));
        EXPECT_EQ(FrameStatus(reply), kStatusOk) << "chunk at " << at;
        // The data bytes are copied even when the status check above fails, so a bad chunk also
        // shows up in the image comparison.
        image.insert(image.end(), reply.begin() + frame::kData,
                     reply.begin() + frame::kData + length);
    }
    return image;
}

// The write counterpart of ReadImage. Each chunk is the matching subspan of the image, written at
// base plus its position. A base of 512, for example, places the image in the keyboard's profile
// 1.
void WriteImage(DeviceFirmware& firmware, uint8_t command, std::span<const uint8_t> image,
                size_t chunk, uint16_t base = 0)
{
    for (size_t at = 0; at < image.size(); at += chunk) {
        const size_t length = std::min(chunk, image.size() - at);
        const Report reply =
            Ask(firmware, BuildFrame(command, static_cast<uint8_t>(length),
                                     static_cast<uint16_t>(base + at), image.subspan(at, length)));
        EXPECT_EQ(FrameStatus(reply), kStatusOk) << "chunk at " << at;
    }
}

TEST(FirmwareFrames, BeginAndEndAreAnsweredByteExact)
{
    KeyboardFirmware keyboard;
    // Begin opens a session, end closes it, and each is counted exactly once.
    EXPECT_EQ(Ask(keyboard, BuildFrame(cmd::kBegin, 0, 0)), ReportOf(Hex("04 01 00 01")));
    EXPECT_TRUE(keyboard.SessionOpen());
    EXPECT_EQ(Ask(keyboard, BuildFrame(cmd::kEnd, 0, 0)), ReportOf(Hex("04 02 00 02")));
    EXPECT_FALSE(keyboard.SessionOpen());
    EXPECT_EQ(keyboard.BeginCount(), 1);
    EXPECT_EQ(keyboard.EndCount(), 1);
}

TEST(FirmwareFrames, ReadInfoOnCableIsOneReplyCarryingTheWholeBlock)
{
    KeyboardFirmware keyboard;
    const Report request = BuildFrame(cmd::kReadInfo, 34, 0);
    // The request itself is checked byte for byte first, so a change in BuildFrame is reported
    // here rather than through the reply.
    ASSERT_EQ(request, ReportOf(Hex("04 25 00 03 22 00 00 00")));
    // Slot count 120 (0x78), 32 units of macro memory, linked (0x40).
    EXPECT_EQ(Ask(keyboard, request),
              ReportOf(Hex("04 04 01 03 22 00 00 00 01 05 01 00 00 78 20 40")));
}

TEST(FirmwareFrames, MalformedRequestsAreRejectedAndChangeNothing)
{
    struct Case {
        const char* what;
        Report request;
        uint8_t expectedStatus;
    };
    // Only the lowest bit of the checksum's low byte is flipped, so this frame is wrong in its
    // checksum alone.
    Report badChecksum = BuildFrame(cmd::kWriteSettings, 1, 0, Hex("07"));
    badChecksum[frame::kChecksumLow] ^= 0x01;
    // The frame carries 56 data bytes but claims 57 and is sealed again. Its checksum is valid,
    // and only the length breaks the 56-byte limit.
    const Report tooLong = [] {
        Report r = BuildFrame(cmd::kWriteSettings, 56, 0, std::vector<uint8_t>(56, 7));
        r[frame::kLength] = 57;
        SealFrame(r);
        return r;
    }();
    // Rejected covers frames that are bad in themselves or name an unknown command. Refused covers
    // well-formed frames that reach outside a region. Settings memory is 1 + 33 × 4 = 133 bytes,
    // so 4 bytes at offset 132 overrun it. The info block is 34 bytes, so 2 bytes at 33 overrun
    // it.
    const Case cases[] = {
        {"bad checksum", badChecksum, frame::kStatusRejected},
        {"length above 56", tooLong, frame::kStatusRejected},
        {"unknown command", BuildFrame(0x44, 0, 0), frame::kStatusRejected},
        {"write beyond settings memory",
         BuildFrame(cmd::kWriteSettings, 4, 132, Hex("07 07 07 07")), frame::kStatusRefused},
        {"read beyond info block", BuildFrame(cmd::kReadInfo, 2, 33), frame::kStatusRefused},
        {"offset far past the end", BuildFrame(cmd::kWriteSettings, 1, 0xFFFF, Hex("07")),
         frame::kStatusRefused},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh keyboard, so no case can see changes made by another.
        KeyboardFirmware keyboard;
        const auto before = keyboard.SettingsMemory();
        const Report reply = Ask(keyboard, c.request);
        EXPECT_EQ(FrameStatus(reply), c.expectedStatus) << c.what;
        EXPECT_EQ(FrameCommand(reply), FrameCommand(c.request)) << c.what;
        EXPECT_TRUE(FrameChecksumValid(reply)) << c.what;
        // A refused or rejected reply still echoes the command and is sealed, but all of its bytes
        // from the data field onward are zero.
        EXPECT_TRUE(std::all_of(reply.begin() + frame::kData, reply.end(), [](uint8_t b) {
            return b == 0;
        })) << c.what;
        EXPECT_EQ(keyboard.SettingsMemory(), before) << c.what;
    }
}

TEST(FirmwareFrames, ReportsThatAreNotCommandFramesAreDropped)
{
    KeyboardFirmware keyboard;
    const Report frameBytes = BuildFrame(cmd::kBegin, 0, 0);
    // A report one byte shorter than a full frame is not answered at all, and neither is a frame
    // under another report id. The begin count of zero shows neither reached the command handler.
    EXPECT_FALSE(keyboard.HandleCommand(std::span(frameBytes).first(63), Link::Cable));
    Report otherId = frameBytes;
    otherId[frame::kReportId] = 0x05;
    EXPECT_FALSE(keyboard.HandleCommand(otherId, Link::Cable));
    EXPECT_EQ(keyboard.BeginCount(), 0);
}

TEST(FirmwareFrames, RepliesEchoLengthAndOffsetAndAreSealed)
{
    KeyboardFirmware keyboard;
    // The reply echoes the read's length of 24 and offset of 48.
    const Report reply = Ask(keyboard, BuildFrame(cmd::kReadKeyMap, 24, 48));
    EXPECT_EQ(FrameCommand(reply), cmd::kReadKeyMap);
    EXPECT_EQ(FrameLength(reply), 24);
    EXPECT_EQ(FrameOffset(reply), 48);
    EXPECT_TRUE(FrameChecksumValid(reply));
}

// Which commands each kind of device answers (status 0) and which it rejects (0xFF).
TEST(FirmwareCommands, EachKindAnswersItsOwnCommandSet)
{
    // All of these commands are sent to every kind. 0x17 is answered only by the mouse, and 0x0A,
    // 0x0B, 0x12, 0x1B, 0x1C and 0x27 only by the keyboard. The mousepad and headset answer the
    // same six commands.
    const std::vector<uint8_t> all = {0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x09, 0x0A, 0x0B,
                                      0x12, 0x15, 0x17, 0x1A, 0x1B, 0x1C, 0x27, 0xAA};
    struct Case {
        const char* kind;
        std::unique_ptr<DeviceFirmware> firmware;
        std::set<uint8_t> answered;
    };
    Case cases[] = {
        {"keyboard",
         std::make_unique<KeyboardFirmware>(),
         {0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x09, 0x0A, 0x0B, 0x12, 0x15, 0x1A, 0x1B, 0x1C, 0x27,
          0xAA}},
        {"mouse",
         std::make_unique<MouseFirmware>(),
         {0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x09, 0x15, 0x17, 0x1A, 0xAA}},
        {"mousepad", std::make_unique<MousepadFirmware>(), {0x01, 0x02, 0x03, 0x05, 0x06, 0x1A}},
        {"headset", std::make_unique<HeadsetFirmware>(), {0x01, 0x02, 0x03, 0x05, 0x06, 0x1A}},
    };
    for (Case& c : cases) {
        for (uint8_t command : all) {
            // One byte at offset 0: inside every region of every kind.
            const Report reply = Ask(*c.firmware, BuildFrame(command, 1, 0, Hex("00")));
            // A command missing from a kind's set must be rejected with 0xFF, not refused.
            const uint8_t expected = c.answered.count(command) ? kStatusOk : frame::kStatusRejected;
            EXPECT_EQ(FrameStatus(reply), expected) << c.kind << " command " << int(command);
            EXPECT_EQ(FrameCommand(reply), command) << c.kind;
        }
    }
}

TEST(FirmwareKeyboard, FactoryKeyMapHoldsEveryKeyOfTheLayoutInItsSlot)
{
    KeyboardFirmware keyboard;
    // Three bytes per slot, read in wired chunks. The factory map is also what layer 1 holds.
    const auto map = ReadImage(keyboard, cmd::kReadKeyMap, 3 * kKeyboardSlotCount, kWiredChunkSize);
    EXPECT_EQ(map, KeyboardFirmware::FactoryKeyMap());
    EXPECT_EQ(map, keyboard.KeyMap(1));
    // Esc in slot 0 as key usage 0x29; A (row 3, column 1) in slot 61; Left Shift (row 4,
    // column 0) as a modifier bit in slot 80.
    EXPECT_EQ(std::vector<uint8_t>(map.begin(), map.begin() + 3), Hex("20 00 29"));
    EXPECT_EQ(std::vector<uint8_t>(map.begin() + 3 * 61, map.begin() + 3 * 62), Hex("20 00 04"));
    EXPECT_EQ(std::vector<uint8_t>(map.begin() + 3 * 80, map.begin() + 3 * 81), Hex("20 02 00"));

    // The slot bytes are one per slot, read in receiver chunks. As many slots hold 1 as the layout
    // has keys.
    const auto slots =
        ReadImage(keyboard, cmd::kReadSlotBytes, kKeyboardSlotCount, kReceiverChunkSize);
    EXPECT_EQ(std::count(slots.begin(), slots.end(), 1),
              static_cast<long>(kKeyboard75Layout.size()));
}

// The keyboard's lights follow its slots: a key's light position is its slot less the count of
// slots without a light before its row (one per row, by the host's key numbering), except for
// the navigation keys and Fn, whose lights are fixed; no other key may sit on a fixed light.
struct FixedLight {
    // The host's key number of a key whose light is fixed.
    uint8_t logicalKey;
    // The light position that key always takes.
    uint8_t position;
};
constexpr FixedLight kFixedLights[] = {{36, 33}, {37, 52}, {56, 14},
                                       {57, 34}, {58, 53}, {110, 102}};

// Returns the number of slots without a light that come before the key's row. Keys 0 to 20 give 0,
// 21 to 40 give 1, and so on up to 104 to 124, which give 5. Key 125, and anything past the last
// band, gives 0. For example, A sits at slot 61 with light 58, so its offset is 3.
uint8_t RowOffsetOf(uint8_t logicalKey)
{
    constexpr uint8_t kLastKeyOfBand[] = {20, 40, 61, 82, 103, 124};
    if (logicalKey == 125)
        return 0;
    for (uint8_t band = 0; band < std::size(kLastKeyOfBand); ++band) {
        if (logicalKey <= kLastKeyOfBand[band])
            return band;
    }
    return 0;
}

TEST(FirmwareKeyboard, LayoutIsA75PercentKeyboardWhoseLightsFollowItsSlots)
{
    std::set<uint8_t> slots, keys, lights;
    std::set<uint32_t> codes;
    // Each layout key is checked in turn, and the trace names its key number.
    for (const FactoryKey& key : kKeyboard75Layout) {
        SCOPED_TRACE(testing::Message() << "key " << int(key.logicalKey));
        EXPECT_LT(key.slot, kKeyboardSlotCount);
        EXPECT_LE(key.logicalKey, 125);
        EXPECT_TRUE(slots.insert(key.slot).second) << "slot " << int(key.slot) << " used twice";
        EXPECT_TRUE(keys.insert(key.logicalKey).second) << "listed twice";
        // Type, value1 and value2 are packed into one number, so two keys sharing all three bytes
        // collide in the set.
        EXPECT_TRUE(codes.insert(key.type << 16 | key.value1 << 8 | key.value2).second)
            << "shares its code";
        // Every key has a light of its own inside the light frame (one byte per slot).
        EXPECT_LT(key.lightPosition, kKeyboardSlotCount);
        EXPECT_TRUE(lights.insert(key.lightPosition).second)
            << "light " << int(key.lightPosition) << " used twice";

        const auto fixed =
            std::find_if(std::begin(kFixedLights), std::end(kFixedLights),
                         [&](const FixedLight& f) { return f.logicalKey == key.logicalKey; });
        // A key with a fixed light must sit exactly there, and the slot rule does not apply to it.
        if (fixed != std::end(kFixedLights)) {
            EXPECT_EQ(key.lightPosition, fixed->position);
            continue;
        }
        // Every other key's light is its slot less its row offset, and it must not land on any
        // fixed position.
        EXPECT_EQ(key.slot - RowOffsetOf(key.logicalKey), key.lightPosition);
        for (const FixedLight& f : kFixedLights)
            EXPECT_NE(key.lightPosition, f.position)
                << "takes the light of key " << int(f.logicalKey);
    }
    // A 75% board: the navigation column, the arrows and Fn are there, the numeric pad is not.
    for (uint8_t present : {0, 1, 12, 13, 34, 36, 37, 56, 57, 58, 75, 96, 108, 110, 113, 114, 115})
        EXPECT_TRUE(keys.count(present)) << "key " << int(present) << " missing";
    // These keys belong to the numeric pad, which a 75% board does not have.
    for (uint8_t absent : {38, 39, 40, 41, 59, 60, 61, 76, 77, 78, 97, 98, 99, 116, 117, 118, 119})
        EXPECT_FALSE(keys.count(absent)) << "numeric pad key " << int(absent) << " present";
}

TEST(FirmwareKeyboard, KeyMapWritesLandPerLayerAndProfile)
{
    KeyboardFirmware keyboard;
    std::vector<uint8_t> image(3 * kKeyboardSlotCount);
    // Counts up from 1 and wraps past 255 back to 0, so all 360 bytes are not alike and a
    // misplaced chunk shows.
    std::iota(image.begin(), image.end(), uint8_t{1});
    // A write to layer 2 in receiver chunks changes layer 2 only, and layer 1 keeps the factory
    // map.
    WriteImage(keyboard, cmd::kWriteKeyMapLayer2, image, kReceiverChunkSize);
    EXPECT_EQ(keyboard.KeyMap(2), image);
    EXPECT_EQ(keyboard.KeyMap(1), KeyboardFirmware::FactoryKeyMap());

    // Profile 1 of layer 1 starts at 512.
    WriteImage(keyboard, cmd::kWriteKeyMap, image, kWiredChunkSize, 512);
    // Offset 512 is profile 1 of layer 1, and profile 0 is untouched. There is no layer 3, so its
    // map is empty.
    EXPECT_EQ(keyboard.KeyMap(1, 1), image);
    EXPECT_EQ(keyboard.KeyMap(1, 0), KeyboardFirmware::FactoryKeyMap());
    EXPECT_TRUE(keyboard.KeyMap(3).empty());
}

TEST(FirmwareKeyboard, FactoryResetForgetsWhatTheHostWrote)
{
    KeyboardFirmware keyboard;
    const std::vector<uint8_t> settings = keyboard.SettingsMemory();
    const std::vector<uint8_t> colours = keyboard.CustomColours(0);
    std::vector<uint8_t> image(3 * kKeyboardSlotCount, 0x42);
    // Every region the host can write is changed before the reset, so the checks below cover all
    // of them.
    WriteImage(keyboard, cmd::kWriteKeyMap, image, kWiredChunkSize);
    WriteImage(keyboard, cmd::kWriteKeyMapLayer2, image, kWiredChunkSize);
    WriteImage(keyboard, cmd::kWriteSettings, std::vector<uint8_t>(34, 0x07), kWiredChunkSize);
    WriteImage(keyboard, cmd::kWriteMacroImage, std::vector<uint8_t>(40, 0x55), kWiredChunkSize);
    keyboard.SetKeyColour(0, 0, 1, 2, 3);
    // The host lighting command turns host lighting on, as the colours test shows by checking the
    // flag before and after.
    EXPECT_EQ(FrameStatus(Ask(keyboard, BuildFrame(cmd::kHostLightingControl, 0, 0))), kStatusOk);

    // After the reset, layer 1 returns to the factory map and layer 2 to zeros. Settings and
    // colours return to their state at construction, macro memory is cleared, and host lighting is
    // off.
    keyboard.FactoryReset();
    EXPECT_EQ(keyboard.KeyMap(1), KeyboardFirmware::FactoryKeyMap());
    EXPECT_EQ(keyboard.KeyMap(2), std::vector<uint8_t>(3 * kKeyboardSlotCount, 0));
    EXPECT_EQ(keyboard.SettingsMemory(), settings);
    EXPECT_EQ(keyboard.CustomColours(0), colours);
    const std::vector<uint8_t> macros = keyboard.MacroMemory();
    EXPECT_TRUE(std::all_of(macros.begin(), macros.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_FALSE(keyboard.HostLightingActive());
}

TEST(FirmwareKeyboard, SettingsBlockOfProfileZeroRoundTrips)
{
    KeyboardFirmware keyboard;
    // The 34-byte block is read in wired chunks, written in receiver chunks, then read again in
    // receiver chunks. The two chunkings must agree.
    const auto block = ReadImage(keyboard, cmd::kReadSettings, 34, kWiredChunkSize);
    EXPECT_EQ(block[0], 0);     // active profile
    EXPECT_EQ(block[1], 0x01);  // factory effect
    std::vector<uint8_t> changed = block;
    changed[2] = 1;
    changed[25] = 3;
    WriteImage(keyboard, cmd::kWriteSettings, changed, kReceiverChunkSize);
    EXPECT_EQ(ReadImage(keyboard, cmd::kReadSettings, 34, kReceiverChunkSize), changed);
    // One byte followed by four blocks of 33 bytes.
    EXPECT_EQ(keyboard.SettingsMemory().size(), 1 + 33 * 4u);
}

TEST(FirmwareKeyboard, CustomColoursBitmapFramesAndHostLighting)
{
    KeyboardFirmware keyboard;
    // A's slot (61) and light position (58) differ; its colour is kept at the light.
    keyboard.SetKeyColour(2, 61, 0x10, 0x20, 0x30);
    const auto group2 = ReadImage(keyboard, cmd::kReadCustomColours, 3 * kKeyboardSlotCount,
                                  kWiredChunkSize, 2 * 512);
    EXPECT_EQ(std::vector<uint8_t>(group2.begin() + 3 * 58, group2.begin() + 3 * 59),
              Hex("10 20 30"));
    EXPECT_EQ(std::vector<uint8_t>(group2.begin() + 3 * 61, group2.begin() + 3 * 62),
              Hex("00 00 00"));
    EXPECT_EQ(group2, keyboard.CustomColours(2));
    const auto group0 = keyboard.CustomColours(0);
    EXPECT_EQ(std::vector<uint8_t>(group0.begin(), group0.begin() + 3),
              Hex("ff ff ff"));  // Esc lit white
    // Light 102 is Fn's (slot 107); light 107 belongs to no key and stays dark.
    EXPECT_EQ(std::vector<uint8_t>(group0.begin() + 3 * 102, group0.begin() + 3 * 103),
              Hex("ff ff ff"));
    EXPECT_EQ(std::vector<uint8_t>(group0.begin() + 3 * 107, group0.begin() + 3 * 108),
              Hex("00 00 00"));

    // A 21-byte custom bitmap lands at the start of the keyboard's bitmap memory.
    const std::vector<uint8_t> bitmap(21, 0x5A);
    WriteImage(keyboard, cmd::kWriteCustomBitmap, bitmap, kWiredChunkSize);
    EXPECT_TRUE(std::equal(bitmap.begin(), bitmap.end(), keyboard.CustomBitmap().begin()));

    // A light frame: red, green and blue of light position p at 3p..3p+2; A (light 58) shows
    // the three bytes at 174.
    std::vector<uint8_t> frameBytes(3 * kKeyboardSlotCount, 0x33);
    frameBytes[3 * 58] = 0x01;
    frameBytes[3 * 58 + 1] = 0x02;
    frameBytes[3 * 58 + 2] = 0x03;
    // The frame is 360 bytes, sent as 15 receiver chunks of 24. ShownFrameColour takes a slot:
    // slot 61 shows light 58's bytes at 174 to 176, and slot 0 shows the fill value 0x33.
    WriteImage(keyboard, cmd::kLightFrame, frameBytes, kReceiverChunkSize);
    EXPECT_EQ(keyboard.LightFrame(), frameBytes);
    EXPECT_EQ(keyboard.CommandCount(cmd::kLightFrame), 15);  // 360 bytes in chunks of 24
    EXPECT_EQ(keyboard.LightFramesReceived(), 1u);
    EXPECT_EQ(keyboard.ShownFrameColour(61), (KeyboardFirmware::Colour{1, 2, 3}));
    EXPECT_EQ(keyboard.ShownFrameColour(0), (KeyboardFirmware::Colour{0x33, 0x33, 0x33}));

    // A light frame alone does not switch host lighting on; only the control command does.
    EXPECT_FALSE(keyboard.HostLightingActive());
    EXPECT_EQ(FrameStatus(Ask(keyboard, BuildFrame(cmd::kHostLightingControl, 0, 0))), kStatusOk);
    EXPECT_TRUE(keyboard.HostLightingActive());
}

TEST(FirmwareKeyboard, MacroMemoryAcceptsUpToItsCapacityAndRefusesBeyond)
{
    KeyboardFirmware keyboard;
    // Macro memory is 128 bytes per unit. With the 32 units the info block reports, that is 4096
    // bytes.
    const size_t capacity = size_t{KeyboardFirmware::kMacroUnits} * 128;
    ASSERT_EQ(keyboard.InfoBlock()[info::kMacroUnits], KeyboardFirmware::kMacroUnits);
    const std::vector<uint8_t> tail(8, 0xAB);
    // Eight bytes ending exactly at capacity are accepted.
    EXPECT_EQ(FrameStatus(Ask(keyboard, BuildFrame(cmd::kWriteMacroImage, 8,
                                                   static_cast<uint16_t>(capacity - 8), tail))),
              kStatusOk);
    // The same eight bytes starting 4 before the end would overrun by 4. They are refused, and the
    // tail written first stays in place.
    EXPECT_EQ(FrameStatus(Ask(keyboard, BuildFrame(cmd::kWriteMacroImage, 8,
                                                   static_cast<uint16_t>(capacity - 4), tail))),
              frame::kStatusRefused);
    const auto memory = keyboard.MacroMemory();
    ASSERT_EQ(memory.size(), capacity);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), memory.end() - 8));
}

TEST(FirmwareStatus, StatusBlockFollowsLinkBatteryAndKind)
{
    struct Case {
        const char* what;
        std::unique_ptr<DeviceFirmware> firmware;
        Link link;
        uint8_t battery;
        // Bytes 0 to 5 of the status data, which the loop reads at reply bytes 8 to 13.
        std::vector<uint8_t> expected;  // bytes 0..5
    };
    // A battery device reports its level in byte 0, for example 60 as 0x3c. Byte 1 is 1 while
    // charging on the cable below full, 0 when full, and 2 through the receiver. Byte 3 is 1
    // through the receiver. The mousepad and headset report 100 whatever battery is set.
    Case cases[] = {
        {"keyboard charging on its cable", std::make_unique<KeyboardFirmware>(), Link::Cable, 60,
         Hex("3c 01 00 00 00 00")},
        {"keyboard full on its cable", std::make_unique<KeyboardFirmware>(), Link::Cable, 100,
         Hex("64 00 00 00 00 00")},
        {"keyboard on battery through the receiver", std::make_unique<KeyboardFirmware>(),
         Link::Receiver, 60, Hex("3c 02 00 01 00 00")},
        {"mouse through the receiver", std::make_unique<MouseFirmware>(), Link::Receiver, 20,
         Hex("14 02 00 01 00 00")},
        {"mousepad is bus powered", std::make_unique<MousepadFirmware>(), Link::Cable, 10,
         Hex("64 00 00 00 00 00")},
        {"headset is bus powered", std::make_unique<HeadsetFirmware>(), Link::Cable, 10,
         Hex("64 00 00 00 00 00")},
    };
    for (Case& c : cases) {
        c.firmware->SetBattery(c.battery);
        const Report reply = Ask(*c.firmware, BuildFrame(cmd::kReadStatus, 6, 0), c.link);
        EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 8, reply.begin() + 14), c.expected)
            << c.what;
    }

    MousepadFirmware pad;
    pad.SetPhone(MousepadFirmware::kPhoneSamsung);
    // The phone value set on the pad appears at the status block's phone byte.
    EXPECT_EQ(Ask(pad, BuildFrame(cmd::kReadStatus, 6, 0))[frame::kData + status::kPhone], 2);
}

TEST(FirmwareLinkQuery, DeviceThatAnswersIsLinked)
{
    KeyboardFirmware keyboard;
    // Asked through the receiver, the keyboard echoes the link query with status OK and the linked
    // value in its first data byte. NotLinkedReply is a fixed four-byte reply for the other case.
    const Report reply = Ask(keyboard, BuildFrame(cmd::kLinkQuery, 0, 0), Link::Receiver);
    EXPECT_EQ(FrameCommand(reply), cmd::kLinkQuery);
    EXPECT_EQ(reply[frame::kData], kLinkQueryLinked);
    EXPECT_EQ(FrameStatus(reply), kStatusOk);
    EXPECT_EQ(DeviceFirmware::NotLinkedReply(), ReportOf(Hex("04 aa 00 aa")));
}

TEST(FirmwareMouse, InfoBlockCarriesSlotsMacroSizeAndDpiData)
{
    MouseFirmware mouse;
    // Read in receiver chunks of 24 and then 10. Two-byte fields are read low byte first.
    const auto info = ReadImage(mouse, cmd::kReadInfo, 34, kReceiverChunkSize);
    EXPECT_EQ(info[5], 16);
    EXPECT_EQ(info[6], 16);
    EXPECT_EQ(info[7], 0x40);
    EXPECT_EQ(info[9] | info[10] << 8, 0x3325);
    EXPECT_EQ(info[11], 100);
    EXPECT_EQ(info[12] | info[13] << 8, 73);
    EXPECT_EQ(info[14] | info[15] << 8, 100);
}

TEST(FirmwareMouse, PlainSensorAnnouncesItsOwnScale)
{
    MouseFirmware mouse(kPlainSensor);
    auto info = ReadImage(mouse, cmd::kReadInfo, 34, kWiredChunkSize);
    EXPECT_EQ(info[9] | info[10] << 8, 0x3389);
    EXPECT_EQ(info[11], 50);
    EXPECT_EQ(info[12] | info[13] << 8, 319);
    EXPECT_EQ(info[14] | info[15] << 8, 50);

    // The sensor can be swapped after construction, and the info block follows it. The two-step
    // sensor gives the same 0x3325 the default mouse reports.
    mouse.SetSensor(kTwoStepSensor);
    info = ReadImage(mouse, cmd::kReadInfo, 34, kWiredChunkSize);
    EXPECT_EQ(info[9] | info[10] << 8, 0x3325);
}

TEST(FirmwareMouse, FactoryButtonTableHoldsEveryFactoryAssignmentOnce)
{
    MouseFirmware mouse;
    const auto table =
        ReadImage(mouse, cmd::kReadKeyMap, 3 * MouseFirmware::kButtonSlots, kReceiverChunkSize);
    EXPECT_EQ(table, MouseFirmware::FactoryButtonTable());
    // The host's eleven buttons by their factory assignment.
    const std::vector<std::vector<uint8_t>> buttons = {
        Hex("10 01 00"), Hex("10 02 00"), Hex("10 04 00"), Hex("10 10 00"),
        Hex("10 08 00"), Hex("13 01 00"), Hex("13 02 00"), Hex("13 03 00"),
        Hex("a0 1b 00"), Hex("16 90 01"), Hex("14 78 02")};
    // Each of the eleven factory codes must appear in exactly one slot of the table.
    for (const auto& button : buttons) {
        int found = 0;
        for (size_t slot = 0; slot < MouseFirmware::kButtonSlots; ++slot)
            found += std::equal(button.begin(), button.end(), table.begin() + 3 * slot);
        EXPECT_EQ(found, 1) << int(button[0]) << " " << int(button[1]);
    }
}

TEST(FirmwareMouse, SettingsProfilesAreOneHundredTwentyEightBytesApart)
{
    MouseFirmware mouse;
    // In profile 0, byte 12 holds the current stage, and stage 0 takes the 9 bytes from 14. This
    // is the same 14 + 9 × i layout used to find stages in the mouse device test.
    const auto profile0 = ReadImage(mouse, cmd::kReadSettings, 71, kWiredChunkSize);
    EXPECT_EQ(profile0[0], 0);
    EXPECT_EQ(profile0[12], 1);  // current DPI stage
    EXPECT_EQ(std::vector<uint8_t>(profile0.begin() + 14, profile0.begin() + 23),
              Hex("01 00 03 00 03 00 ff 00 00"));
    EXPECT_EQ(profile0[60] | profile0[61] << 8, 1920);

    std::vector<uint8_t> block(71, 0x11);
    // Profile 1 starts at 128. Writing 71 bytes there lands them at 128, while byte 0 of profile 0
    // stays 0.
    WriteImage(mouse, cmd::kWriteSettings, block, kWiredChunkSize, 128);
    const auto memory = mouse.SettingsMemory();
    EXPECT_TRUE(std::equal(block.begin(), block.end(), memory.begin() + 128));
    EXPECT_EQ(memory[0], 0);
}

TEST(FirmwareMouse, RecoilImageArrivesInFiftySixByteChunks)
{
    MouseFirmware mouse;
    std::vector<uint8_t> image(200);
    std::iota(image.begin(), image.end(), uint8_t{0});
    WriteImage(mouse, cmd::kWriteRecoilImage, image, kWiredChunkSize);
    const auto memory = mouse.RecoilMemory();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
    // 200 bytes in chunks of 56 take four writes: 56, 56, 56 and 32.
    EXPECT_EQ(mouse.CommandCount(cmd::kWriteRecoilImage), 4);
}

TEST(FirmwareHeadset, LedReportsPaintBothZonesPerColourGroup)
{
    HeadsetFirmware headset;
    // Builds a 17-byte LED report: 0xFF, then the zone, the group, and the values from byte 3,
    // zero-padded.
    auto led = [](uint8_t zone, uint8_t group, std::vector<uint8_t> values) {
        std::vector<uint8_t> report(17, 0);
        report[0] = 0xFF;
        report[1] = zone;
        report[2] = group;
        std::copy(values.begin(), values.end(), report.begin() + 3);
        return report;
    };
    headset.HandleOutputReport(led(0x22, 0xAA, {1, 2, 3, 4, 5, 6, 7}));
    headset.HandleOutputReport(led(0x22, 0xAD, {8, 9, 10, 11, 12, 13}));
    headset.HandleOutputReport(led(0x44, 0xAF, {0, 0, 0, 0, 0, 247}));
    // The first red report fills index 0 with its first value. The six values of group 0xAD end at
    // index 12, and the last of group 0xAF lands in index 12's blue.
    EXPECT_EQ(headset.Led(0x22, 0), (LedColour{1, 0, 0}));
    EXPECT_EQ(headset.Led(0x22, 12), (LedColour{13, 0, 0}));
    EXPECT_EQ(headset.Led(0x44, 12), (LedColour{0, 0, 247}));
    EXPECT_EQ(headset.LedReportCount(), 3);

    // Unknown zone, unknown group, wrong length: ignored.
    headset.HandleOutputReport(led(0x23, 0xAA, {9}));
    headset.HandleOutputReport(led(0x22, 0xB0, {9}));
    auto shortReport = led(0x22, 0xAA, {9});
    shortReport.pop_back();
    headset.HandleOutputReport(shortReport);
    EXPECT_EQ(headset.LedReportCount(), 3);
    EXPECT_EQ(headset.Led(0x22, 0), (LedColour{1, 0, 0}));
}

}  // namespace
}  // namespace dw::emu

namespace dw::emu {
namespace {

TEST(FaultSpecText, CommandLineFormsParseOrAreRefused)
{
    struct Case {
        const char* text;
        bool ok;
        FaultKind kind;
        FaultMode mode;
        int delayMs;
        std::optional<uint8_t> command;
    };
    // The accepted forms are a kind, an optional delay in milliseconds, an optional cmd= in
    // hexadecimal of either case, and an optional sticky or once. The defaults are once, 0 ms and
    // no command. Refused forms include an empty or unknown kind, a negative or oversized delay,
    // cmd=100 (above a byte), an empty cmd, a trailing colon, and an unknown mode.
    const Case cases[] = {
        {"no-reply", true, FaultKind::NoReply, FaultMode::Once, 0, std::nullopt},
        {"late-reply:250ms:cmd=06:sticky", true, FaultKind::LateReply, FaultMode::UntilCleared, 250,
         uint8_t{0x06}},
        {"wrong-echo:cmd=aa", true, FaultKind::WrongEcho, FaultMode::Once, 0, uint8_t{0xAA}},
        {"status-ff:sticky", true, FaultKind::StatusRejected, FaultMode::UntilCleared, 0,
         std::nullopt},
        {"status-fe:once", true, FaultKind::StatusRefused, FaultMode::Once, 0, std::nullopt},
        {"unplug:cmd=1A", true, FaultKind::UnplugDuringTransfer, FaultMode::Once, 0, uint8_t{0x1A}},
        {"", false, {}, {}, 0, std::nullopt},
        {"explode", false, {}, {}, 0, std::nullopt},
        {"late-reply:-5ms", false, {}, {}, 0, std::nullopt},
        {"late-reply:99999999ms", false, {}, {}, 0, std::nullopt},
        {"no-reply:cmd=100", false, {}, {}, 0, std::nullopt},
        {"no-reply:cmd=", false, {}, {}, 0, std::nullopt},
        {"no-reply:", false, {}, {}, 0, std::nullopt},
        {"no-reply:forever", false, {}, {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        FaultSpec fault;
        // The parse result is asserted, so the first mismatch stops the loop. Fields are compared
        // only for the forms that are accepted.
        ASSERT_EQ(ParseFaultSpec(c.text, fault), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(fault.kind, c.kind) << c.text;
        EXPECT_EQ(fault.mode, c.mode) << c.text;
        EXPECT_EQ(fault.delayMs, c.delayMs) << c.text;
        EXPECT_EQ(fault.command, c.command) << c.text;
    }
}

TEST(FaultPlanUse, OnceFaultsAreUsedUpAndCommandFiltersApply)
{
    FaultPlan plan;
    plan.Arm({FaultKind::StatusRefused, FaultMode::Once, 0, uint8_t{0x06}});
    plan.Arm({FaultKind::NoReply, FaultMode::UntilCleared, 0, std::nullopt});
    // For 0x01, only the sticky NoReply applies, because the once fault is limited to 0x06. For
    // 0x06, the once fault armed first is taken and used up, so the next take falls back to
    // NoReply. Clear then empties the plan, and nothing is taken.
    EXPECT_EQ(plan.Take(0x01)->kind, FaultKind::NoReply);
    EXPECT_EQ(plan.Take(0x06)->kind, FaultKind::StatusRefused);
    EXPECT_EQ(plan.Take(0x06)->kind, FaultKind::NoReply);
    plan.Clear();
    EXPECT_FALSE(plan.Take(0x06));
    EXPECT_TRUE(plan.Empty());
}

}  // namespace
}  // namespace dw::emu

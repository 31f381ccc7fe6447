// The main program's audio handlers on the in-process message bus: what reaches the selected
// device from sound packets and colour inputs (short blocks ignored, levels every third packet),
// the commands the capture program gets when it announces itself, the style data for the external
// tool, and the band levels a tool asks for.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/CKestovarUSBDevice.h"
#include "keyboard/AudioPackets.h"
#include "platform/MessageNameTable.h"
#include "platform/ipc/CLocalProgramMessageBus.h"
#include "platform/ipc/CLocalProgramMessageHub.h"
#include "shell/CUnbuiltFeatureHandlers.h"
#include "shell/RegisteredMessages.h"
#include "shell/audio/CAudioLightingHandlers.h"
#include "transport/DeviceKinds.h"

namespace dw::test {
namespace {

using platform::CLocalProgramMessageBus;
using platform::CLocalProgramMessageHub;

// A device that records its audio and colour inputs.
class InputDevice : public CKestovarUSBDevice {
public:
    // Each FeedAudioSpectrum call appends one copy of the samples it was given, so the size counts
    // the feeds and each entry keeps one feed's values in order.
    std::vector<std::vector<int32_t>> levels;
    // Each FeedExternalColour call appends one copy of its values, so an empty vector means no
    // colour input reached the device.
    std::vector<std::vector<int32_t>> colours;
    void FeedAudioSpectrum(std::span<const int32_t> samples) override
    {
        levels.emplace_back(samples.begin(), samples.end());
    }
    void FeedExternalColour(std::span<const int32_t> values) override
    {
        colours.emplace_back(values.begin(), values.end());
    }
};

// Returns whatever `device` points at, so a test can set it to nullptr to check that the handlers
// skip feeding when nothing is selected.
class SelectedDeviceList final : public CUnbuiltFeatureHandlers {
public:
    CKestovarUSBDevice* device = nullptr;
    CKestovarUSBDevice* SelectedDevice() const override { return device; }

protected:
    void ReportNotBuilt(std::wstring_view, std::wstring_view) override {}
};

// Three buses share one hub. `main` is handed to the handlers, `capture` takes the capture
// program's name, and `tool` takes the work tool's name. What they receive is kept in `commands`,
// `captureBlocks` and `toolBlocks` for the tests to check.
class AudioLightingHandlersTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The handlers ask the list for the selected device on each block, so this must be set
        // before any test feeds data.
        list.device = &device;
        ASSERT_TRUE(capture.ClaimProgramName(std::string(platform::kAudioCaptureProgramName)));
        ASSERT_TRUE(tool.ClaimProgramName(std::string(platform::kWorkToolProgramName)));
        // Commands sent under the audio child message name reach the handler below, and each one
        // is recorded as its (WParam, LParam) pair.
        capture.Listen(std::wstring(msgname::kAudioChild));
        capture.SetMessageHandler(
            [this](platform::MessageId, platform::WParam w, platform::LParam l) {
                commands.push_back({w, l});
            });
        capture.SetCopyDataHandler([this](uintptr_t kind, std::vector<uint8_t> bytes) {
            captureBlocks.push_back({kind, std::move(bytes)});
        });
        tool.SetCopyDataHandler([this](uintptr_t kind, std::vector<uint8_t> bytes) {
            toolBlocks.push_back({kind, std::move(bytes)});
        });
    }

    // Builds a well-formed sound packet with every value set to `value`. Alternating signs from
    // one packet to the next give the handlers a change to measure.
    std::vector<uint8_t> Packet(int32_t value) const
    {
        audio::SoundValues values{};
        values.fill(value);
        return audio::EncodeSoundPacket(values);
    }

    CLocalProgramMessageHub hub;
    CLocalProgramMessageBus main{&hub};
    CLocalProgramMessageBus capture{&hub};
    CLocalProgramMessageBus tool{&hub};
    InputDevice device;
    SelectedDeviceList list;
    CUnbuiltFeatureHandlers panel;
    // Declared after `list`, `main` and `panel`, so the objects it is given already exist when it
    // is built. The empty path means no capture program is started here.
    CAudioLightingHandlers handlers{list, &main, panel, ""};
    std::vector<std::pair<platform::WParam, platform::LParam>> commands;
    std::vector<std::pair<uintptr_t, std::vector<uint8_t>>> captureBlocks;
    std::vector<std::pair<uintptr_t, std::vector<uint8_t>>> toolBlocks;
};

TEST_F(AudioLightingHandlersTest, EveryThirdSoundPacketFeedsTheSelectedDevice)
{
    // Six packets with only every third one fed through gives exactly two feeds.
    for (int32_t value : {100, -100, 100, -100, 100, -100})
        handlers.OnAudioData(audio::kSoundPacketKind, Packet(value));
    ASSERT_EQ(device.levels.size(), 2u);
    EXPECT_EQ(device.levels[0].size(), 25u);
    // Changes of 100, then 200 twice: (0 + 500) / 5, (100 + 1000) / 5, (220 + 1000) / 5.
    EXPECT_EQ(device.levels[0][0], 244);
}

TEST_F(AudioLightingHandlersTest, ShortBlocksAreIgnored)
{
    // A block shorter than a sound packet is dropped before any level is computed, so the band
    // levels stay all zero.
    const std::vector<uint8_t> shortPacket(1999, 0x7F);
    for (int i = 0; i < 6; ++i)
        handlers.OnAudioData(audio::kSoundPacketKind, shortPacket);
    EXPECT_TRUE(device.levels.empty());
    EXPECT_EQ(handlers.BandLevels().BandLevels(), CAudioBandLevels::Levels{});

    // A 23-byte block is rejected as a colour input. A properly encoded one reaches the device as
    // six values: the three given, then three zeros.
    handlers.OnAudioData(audio::kColourInputKind, std::vector<uint8_t>(23, 1));
    EXPECT_TRUE(device.colours.empty());
    handlers.OnAudioData(audio::kColourInputKind, audio::EncodeColourInput(1, 2, 3));
    ASSERT_EQ(device.colours.size(), 1u);
    EXPECT_EQ(device.colours[0], (std::vector<int32_t>{1, 2, 3, 0, 0, 0}));
}

TEST_F(AudioLightingHandlersTest, WithoutASelectedDeviceNothingIsFed)
{
    // With nothing selected, the packets and the colour input below have no device to reach.
    list.device = nullptr;
    for (int i = 0; i < 3; ++i)
        handlers.OnAudioData(audio::kSoundPacketKind, Packet(i % 2 == 0 ? 50 : -50));
    handlers.OnAudioData(audio::kColourInputKind, audio::EncodeColourInput(1, 2, 3));
    EXPECT_TRUE(device.levels.empty());
    EXPECT_TRUE(device.colours.empty());
    // The band levels are updated from the packets even with no device, so a tool can still read
    // them.
    EXPECT_GT(handlers.BandLevels().BandLevels()[0], 0) << "the levels are still computed";
}

TEST_F(AudioLightingHandlersTest, AnAnnouncedCaptureProgramIsToldToStartAndTheToolGetsStyleData)
{
    // WParam 1 acts as the announcement. It is answered with commands 2, 4 and 5 in that order and
    // with one style block to the work tool.
    handlers.OnAudioCaptureMessage(1, 0);
    using Command = std::pair<platform::WParam, platform::LParam>;
    EXPECT_EQ(commands, (std::vector<Command>{{2, 0}, {4, 0}, {5, 0}}));
    ASSERT_EQ(toolBlocks.size(), 1u);
    EXPECT_EQ(toolBlocks[0].first, audio::kWorkToolKind);
    EXPECT_EQ(toolBlocks[0].second.size(), audio::kWorkToolBytes);
    // The int32 at byte offset 4 of the style block holds the colour count.
    EXPECT_EQ(audio::ReadInt32(toolBlocks[0].second, 4), 2) << "two colours follow";
}

TEST_F(AudioLightingHandlersTest, TheLightSlidersBecomeCommandsSixToEight)
{
    // Channels 0, 1 and 2 become commands 6, 7 and 8. The value is clamped to 0..255 (300 becomes
    // 255, -1 becomes 0) and sent as the LParam, and the returned label shows the clamped value.
    EXPECT_EQ(handlers.OnLightSlider(0, 12), L"R 12");
    EXPECT_EQ(handlers.OnLightSlider(1, 300), L"G 255");
    EXPECT_EQ(handlers.OnLightSlider(2, -1), L"B 0");
    using Command = std::pair<platform::WParam, platform::LParam>;
    EXPECT_EQ(commands, (std::vector<Command>{{6, 12}, {7, 255}, {8, 0}}));
}

TEST_F(AudioLightingHandlersTest, AToolAskingForLevelsGetsThemUnderItsProcessName)
{
    // The tool's bus name is the prefix plus the number that the levels request later carries as
    // its LParam; the answer is sent to that name.
    CLocalProgramMessageBus ctl{&hub};
    ASSERT_TRUE(ctl.ClaimProgramName(std::string(platform::kToolProgramNamePrefix) + "4242"));
    std::vector<uint8_t> answer;
    ctl.SetCopyDataHandler([&](uintptr_t kind, std::vector<uint8_t> bytes) {
        if (kind == audio::kBandLevelsKind)
            answer = std::move(bytes);
    });
    // One packet of 10s is enough for band 3 to read 10 in the answer.
    handlers.OnAudioData(audio::kSoundPacketKind, Packet(10));
    handlers.OnAudioCaptureMessage(CAudioLightingHandlers::kLevelsRequest, 4242);
    const auto bands = audio::DecodeBandLevels(answer);
    ASSERT_TRUE(bands.has_value());
    EXPECT_EQ(bands->first, handlers.BandLevels().BandLevels());
    EXPECT_EQ(bands->first[3], 10);
    // A levels request sends nothing to the capture program.
    EXPECT_TRUE(commands.empty()) << "a levels request is no announcement";
}

}  // namespace
}  // namespace dw::test

// Light frames of the host-rendered effects in the real main window, headless: the device list
// entry's timer streams the keyboard's per-key state every 10 ms by cable and every 50 ms
// through the receiver on the virtual clock, in three colour bytes per slot, and drops frames
// while another command holds the channel.

#include <gtest/gtest.h>

#include <thread>

#include "DeviceListHarness.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "emulator/EmulatedDevice.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/KeyboardLayout75.h"
#include "keyboard/EffectList.h"
#include "protocol/CommandCodes.h"
#include "shell/devices/DeviceListConstants.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"

namespace dw::test {
namespace {

struct LinkCase {
    const char* name;
    bool receiver;
    unsigned periodMs;
};
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyboardLightFrames : public testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.created);
        ASSERT_TRUE(h.PumpUntil([&] { return h.window->IsWindowVisible(); }));
        emulated = &h.bus->AddDevice(emu::DeviceModel::Keyboard);
        if (GetParam().receiver)
            emulated->PlugReceiver();
        else
            emulated->PlugCable();
        firmware = emulated->Keyboard();
        CKestovarUSBDevice* device = h.Device(family::kKeyboard);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(h.PumpUntil([&] { return device->CommandTransport().IsOpened(); }));
        h.Advance(devlist::kLinkCheckFirstMs + 100);
        keyboard = static_cast<CKestovarKeyboardDevice*>(
            device->GetInterface(CKestovarKeyboardDevice::kClassName));
        ASSERT_NE(keyboard, nullptr);
        ASSERT_TRUE(h.EntryVisible(family::kKeyboard));
        // The harness's pages have no resource folder; the program's effect list is given here.
        keyboard->SetEffectList(
            LoadEffectList(std::string(DW_RESOURCES_DIR) + "/DefaultData/" + effect::kFileName,
                           effect::kKeyboardModelIndex));
        ASSERT_FALSE(keyboard->Effects().Empty());
    }

    // Effect 30 with an external colour, once the lighting thread has rendered it.
    void ShowExternalColour()
    {
        LightingRecord record = keyboard->GetLightingRecord();
        record.SelectItem = 30;
        record.Light = 4;
        ASSERT_EQ(keyboard->ChangeLighting(record), result::kSuccess);
        keyboard->FeedExternalColour(std::vector<int32_t>{255, 128, 0, 0, 0, 0});
        ASSERT_TRUE(h.PumpUntil(
            [&] { return keyboard->Lighting().Engine().ReadFrame().keys[0].green == 128; }));
    }

    DeviceListHarness h;
    emu::EmulatedDevice* emulated = nullptr;
    emu::KeyboardFirmware* firmware = nullptr;
    CKestovarKeyboardDevice* keyboard = nullptr;
};

TEST_P(KeyboardLightFrames, FramesGoOutAtTheLinksPaceInThreeColourBytesPerSlot)
{
    ShowExternalColour();
    EXPECT_TRUE(firmware->ShowsHostFrames());
    const uint64_t before = firmware->LightFramesReceived();
    constexpr unsigned kPeriods = 10;
    h.Advance(kPeriods * GetParam().periodMs);
    const uint64_t frames = firmware->LightFramesReceived() - before;
    EXPECT_GE(frames, kPeriods - 1);
    EXPECT_LE(frames, kPeriods + 1);
    EXPECT_EQ(firmware->LightFrame().size(), 3 * emu::kKeyboardSlotCount);
    for (const emu::FactoryKey& key : emu::kKeyboard75Layout) {
        if (key.logicalKey < 126) {
            EXPECT_EQ(firmware->ShownFrameColour(key.slot),
                      (emu::KeyboardFirmware::Colour{254, 127, 0}))
                << "key " << int{key.logicalKey};
        }
    }

    // The window hidden: the frames still go out.
    h.window->ShowWindow(false);
    const uint64_t hidden = firmware->LightFramesReceived();
    h.Advance(kPeriods * GetParam().periodMs);
    EXPECT_GE(firmware->LightFramesReceived() - hidden, kPeriods - 1);
    h.window->ShowWindow(true);

    // The audio-reactive effect streams the same way.
    LightingRecord audio = keyboard->GetLightingRecord();
    audio.SelectItem = 29;
    ASSERT_EQ(keyboard->ChangeLighting(audio), result::kSuccess);
    const uint64_t beforeAudio = firmware->LightFramesReceived();
    h.Advance(kPeriods * GetParam().periodMs);
    EXPECT_GE(firmware->LightFramesReceived() - beforeAudio, kPeriods - 1);
    EXPECT_TRUE(firmware->ShowsHostFrames());

    // Another effect: no more frames.
    LightingRecord record = keyboard->GetLightingRecord();
    record.SelectItem = 40;
    ASSERT_EQ(keyboard->ChangeLighting(record), result::kSuccess);
    h.Advance(2 * GetParam().periodMs);
    const uint64_t stopped = firmware->LightFramesReceived();
    h.Advance(kPeriods * GetParam().periodMs);
    EXPECT_EQ(firmware->LightFramesReceived(), stopped);
}

TEST_P(KeyboardLightFrames, AHostRenderedEffectChosenWhileHiddenStreamsAtOnce)
{
    // The window hidden on an effect the keyboard renders itself: the entry's timer parks.
    LightingRecord record = keyboard->GetLightingRecord();
    record.SelectItem = 40;
    ASSERT_EQ(keyboard->ChangeLighting(record), result::kSuccess);
    h.window->ShowWindow(false);
    h.Advance(3 * GetParam().periodMs);
    ASSERT_EQ(h.devices.ParkedPreviews(), 1u);

    // Effect 30 chosen from elsewhere (the command line, the automation channel) while hidden.
    int effectChanges = 0;
    h.devices.SetEffectListener([&] { ++effectChanges; });
    const uint64_t before = firmware->LightFramesReceived();
    record.SelectItem = 30;
    ASSERT_EQ(keyboard->ChangeLighting(record), result::kSuccess);
    constexpr unsigned kPeriods = 10;
    h.Advance(kPeriods * GetParam().periodMs);
    EXPECT_EQ(effectChanges, 1) << "what follows the effects (the capture program) is told";
    h.devices.SetEffectListener({});
    EXPECT_EQ(h.devices.ParkedPreviews(), 0u);
    EXPECT_GE(firmware->LightFramesReceived() - before, kPeriods - 2)
        << "frames flow whatever the window does";
    EXPECT_TRUE(firmware->ShowsHostFrames());
    h.window->ShowWindow(true);
}

TEST_P(KeyboardLightFrames, FramesAreDroppedWhileACommandHoldsTheChannel)
{
    ShowExternalColour();
    // A command whose reply comes late keeps the channel busy on another thread.
    emulated->InjectFault(
        {emu::FaultKind::LateReply, emu::FaultMode::Once, 700, cmd::kHostLightingControl, {}});
    std::thread command([&] { keyboard->Channel().SendHostLightingControl(); });
    ASSERT_TRUE(h.PumpUntil([&] { return keyboard->CommandTransport().IsBusy(); }));
    const uint64_t received = firmware->LightFramesReceived();
    const uint64_t dropped = keyboard->Channel().DroppedLightChunks();
    h.Advance(3 * GetParam().periodMs);
    const bool stillBusy = keyboard->CommandTransport().IsBusy();
    command.join();
    ASSERT_TRUE(stillBusy) << "the late reply outlasted the frames";
    EXPECT_EQ(firmware->LightFramesReceived(), received) << "nothing was queued behind it";
    EXPECT_GE(keyboard->Channel().DroppedLightChunks(), dropped + 2);

    h.Advance(3 * GetParam().periodMs);
    EXPECT_GT(firmware->LightFramesReceived(), received) << "the stream goes on afterwards";
}

INSTANTIATE_TEST_SUITE_P(Links, KeyboardLightFrames,
                         testing::Values(LinkCase{"cable", false, devlist::kPaintWiredMs},
                                         LinkCase{"receiver", true, devlist::kPaintReceiverMs}));

}  // namespace
}  // namespace dw::test

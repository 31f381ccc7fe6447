// The headset's device object on the emulated bus with the emulated audio layer: the settings
// block it writes and reads, the LED frame of its light states, and the audio state it stores;
// on the system layer, a headset card plugged in after the start is taken up on the next connect.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "device/headset/CKestovarHS6533Device.h"
#include "emulator/HeadsetFirmware.h"
#include "platform/audio/AudioBackendSelection.h"
#include "platform/audio/FakeHeadsetBinder.h"
#include "support/EmulatedBus.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

class EmulatedHeadsetDevice : public testing::Test {
protected:
    void SetUp() override
    {
        bus = testsupport::MakeBus("headset");
        ASSERT_NE(bus, nullptr);
        firmware = bus->FindDevice(emu::DeviceModel::Headset)->Headset();
        layer = audio::CreateAudioConfLayer(audio::AudioBackend::Emulated);
        MakeDevice();
    }

    void MakeDevice()
    {
        device = std::make_unique<CKestovarHS6533Device>(bus.get(), layer.get());
        device->SetEffectCodes({0, 1, 2, 3, 4, 5, 6, 7});
        for (const auto& [slot, entry] : testsupport::Discover(*bus)) {
            if (entry.kind == kind::kHeadset) {
                ASSERT_TRUE(device->CommandTransport().Connect(entry));
            }
        }
    }

    std::unique_ptr<emu::VirtualHidBus> bus;
    emu::HeadsetFirmware* firmware = nullptr;
    std::unique_ptr<audio::CAudioConfLayer> layer;
    std::unique_ptr<CKestovarHS6533Device> device;
};

TEST_F(EmulatedHeadsetDevice, ApplySettingsWritesThePagesLightingAndReloadReadsItBack)
{
    LightingRecord record;
    record.SelectItem = 5;
    record.Light = 3;
    record.Speed = 1;
    record.MultiColor = 0;
    record.Red = 10;
    record.Green = 20;
    record.Blue = 30;
    device->SetLightingRecord(record);
    ASSERT_EQ(device->ApplySettings(0, 0, 0, 0, 0), result::kSuccess);
    const std::vector<uint8_t> memory = firmware->SettingsMemory();
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 1, memory.begin() + 9),
              (std::vector<uint8_t>{5, 3, 3, 0, 0, 10, 20, 30}));

    device->ReloadSettings();
    EXPECT_EQ(LightingOf(device->Channel().Cache()), (HeadsetLighting{5, 3, 1, 0, 10, 20, 30}));
}

TEST_F(EmulatedHeadsetDevice, OneFrameOfLightStatesLandsInBothZones)
{
    for (int led = 0; led < 13; ++led)
        device->SetLightState(led, PackLightColour(255, static_cast<uint8_t>(led * 10), 0, 255), 0);
    device->PaintPreview();
    EXPECT_EQ(firmware->LedReportCount(), 12);
    for (uint8_t zone : {hsled::kZoneA, hsled::kZoneB}) {
        EXPECT_EQ(firmware->Led(zone, 0), (emu::LedColour{247, 0, 0}));
        EXPECT_EQ(firmware->Led(zone, 12), (emu::LedColour{247, 119, 0}));
    }
    device->SetLightingEnabled(0);
    device->PaintPreview();
    EXPECT_EQ(firmware->LedReportCount(), 12);
}

// Polls `done` for up to five seconds; the preview thread runs on its own.
template <class Done>
bool Eventually(Done&& done)
{
    for (int i = 0; i < 5000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

TEST_F(EmulatedHeadsetDevice, TheLedFrameCarriesTheColoursOfThePreview)
{
    device->RefreshFromDevice();
    ASSERT_TRUE(device->LightThread().Running());
    // Entry 3 shows the record's colour at full brightness on every LED.
    LightingRecord record;
    record.SelectItem = 3;
    record.Light = 4;
    record.MultiColor = 0;
    record.Red = 255;
    record.Green = 128;
    record.Blue = 7;
    device->SetLightingRecord(record);
    ASSERT_TRUE(Eventually([&] {
        return device->GetLightState(12) == (LightState{255, 128, 7, 255, 0});
    }));

    bus->Trace().Clear();
    device->PaintPreview();
    std::vector<std::vector<uint8_t>> sent;
    for (const emu::TraceEntry& entry : bus->Trace().Entries()) {
        if (entry.direction == emu::TraceDirection::HostToDevice)
            sent.push_back(entry.bytes);
    }
    // 255 x 255 / 256 = 254 is sent as 247; 128 x 255 / 256 = 127; 7 x 255 / 256 = 6. LEDs 0-6
    // fill seven values, LEDs 7-12 six and a 0; red, green, blue, each zone 0x22 then 0x44.
    const auto report = [](uint8_t zone, uint8_t group, uint8_t value, int leds) {
        std::vector<uint8_t> bytes(17, 0);
        bytes[0] = 0xFF;
        bytes[1] = zone;
        bytes[2] = group;
        std::fill_n(bytes.begin() + 3, leds, value);
        return bytes;
    };
    const std::vector<std::vector<uint8_t>> expected = {
        report(0x22, 0xAA, 247, 7), report(0x22, 0xAD, 247, 6), report(0x44, 0xAA, 247, 7),
        report(0x44, 0xAD, 247, 6), report(0x22, 0xAB, 127, 7), report(0x22, 0xAE, 127, 6),
        report(0x44, 0xAB, 127, 7), report(0x44, 0xAE, 127, 6), report(0x22, 0xAC, 6, 7),
        report(0x22, 0xAF, 6, 6),   report(0x44, 0xAC, 6, 7),   report(0x44, 0xAF, 6, 6),
    };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(firmware->Led(hsled::kZoneB, 9), (emu::LedColour{247, 127, 6}));

    device->CommandConnectionClosed();
    EXPECT_FALSE(device->LightThread().Running());
}

TEST_F(EmulatedHeadsetDevice, TheAudioStateOfTheCardGoesIntoTheProfile)
{
    ASSERT_TRUE(device->StartAudio());
    device->ReadAudioState();
    const HeadsetRecord record = device->Profile().GetHeadsetRecord();
    EXPECT_EQ(record.MicInSelect, 1);
    EXPECT_EQ(record.MicInValue, 50);
    EXPECT_EQ(record.MicMoniterSelect, 0);
    EXPECT_EQ(record.MicMoniterValue, 74);
    device->RefreshPage();
    EXPECT_EQ(device->AudioSettings().View().micLevel, 50);
}

TEST_F(EmulatedHeadsetDevice, AHeadsetCardPluggedInAfterTheStartIsControlledFromTheNextConnect)
{
    device.reset();
    auto owned = std::make_unique<test::FakeHeadsetBinder>();
    test::FakeHeadsetBinder& card = *owned;
    layer = std::make_unique<audio::CAudioConfLayer>(std::move(owned));
    MakeDevice();
    const auto micVolume = [&] {
        long raw = -1;
        layer->Mixer()->Volume("Mic", audio::MixerDirection::Capture, raw);
        return raw;
    };

    // The page is bound with no headset card yet: its audio has no devices.
    EXPECT_FALSE(device->StartAudio());
    EXPECT_EQ(device->Audio().Recording().type, 0);

    // Plugged in: the headset connects again and its audio finds the card.
    card.Plug(2, "001/004");
    device->CommandConnectionClosed();
    device->RefreshFromDevice();
    ASSERT_EQ(device->Audio().Recording().type, audio::kTypeMicrophone);
    device->AudioSettings().SetMicrophoneLevel(25);
    EXPECT_EQ(micVolume(), 4);  // a quarter of the card's 16 steps

    // Pulled out: the card is let go with the connection, and the page's calls fail.
    card.Unplug(2);
    device->CommandConnectionClosed();
    EXPECT_EQ(card.AliveEqualisers(), 0);
    EXPECT_NE(device->Audio().WriteRecordingInt(L"MuteControl", 1), audio::kOk);

    // Back on another card number.
    card.Plug(5, "001/005");
    device->RefreshFromDevice();
    ASSERT_EQ(device->Audio().Recording().type, audio::kTypeMicrophone);
    device->AudioSettings().SetMicrophoneLevel(50);
    EXPECT_EQ(micVolume(), 8);
    EXPECT_EQ(card.opened, (std::vector<int>{2, 5}));
    device->CommandConnectionClosed();
}

}  // namespace
}  // namespace dw

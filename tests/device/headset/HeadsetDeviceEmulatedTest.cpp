// The headset's device object on the emulated bus with the emulated audio layer: the settings
// block it writes and reads, the LED frame of its light states, and the audio state it stores.

#include <gtest/gtest.h>

#include "device/headset/CKestovarHS6533Device.h"
#include "emulator/HeadsetFirmware.h"
#include "platform/audio/AudioBackendSelection.h"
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

}  // namespace
}  // namespace dw

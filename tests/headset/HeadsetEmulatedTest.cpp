// The headset's command channel against the emulated headset: where the settings block is read
// and written, what the power state carries, and that one LED frame paints both zones.

#include <gtest/gtest.h>

#include "emulator/HeadsetFirmware.h"
#include "headset/CHeadsetCommandChannel.h"
#include "support/EmulatedBus.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

// Entry i of this list gets code 0x10 + i, so the channel sends lighting entry 2 as 0x12 and reads
// 0x13 back as entry 3.
const std::vector<uint8_t> kCodes = {0x10, 0x11, 0x12, 0x13};

class EmulatedHeadset : public testing::Test {
protected:
    void SetUp() override
    {
        bus = testsupport::MakeBus("headset");
        ASSERT_NE(bus, nullptr);
        device = bus->FindDevice(emu::DeviceModel::Headset);
        ASSERT_NE(device, nullptr);
        firmware = device->Headset();
        ASSERT_NE(firmware, nullptr);
        transport = std::make_unique<CDeviceTransport>(bus.get());
        // The callback given a millisecond duration does nothing here, so the tests never wait on
        // it.
        channel =
            std::make_unique<CHeadsetCommandChannel>(*transport, [](std::chrono::milliseconds) {});
        channel->SetEffectCodes(kCodes);
        // Only headset entries are connected; if discovery finds none, the IsOpened check after
        // the loop fails the fixture.
        for (const auto& [slot, entry] : testsupport::Discover(*bus)) {
            if (entry.kind == kind::kHeadset) {
                ASSERT_TRUE(transport->Connect(entry));
            }
        }
        ASSERT_TRUE(transport->IsOpened());
    }

    std::unique_ptr<emu::VirtualHidBus> bus;
    emu::EmulatedDevice* device = nullptr;
    emu::HeadsetFirmware* firmware = nullptr;
    std::unique_ptr<CDeviceTransport> transport;
    std::unique_ptr<CHeadsetCommandChannel> channel;
};

TEST_F(EmulatedHeadset, WriteLandsAtProfileTimes64WithCodeAndInvertedSpeedInsideASession)
{
    // Lighting {2, 3, 1, 1, rgb} for profile 1 lands at 1 * 64 = 64. Entry 2 becomes code 0x12,
    // the 3 is kept, and speed 1 is sent as 4 - 1 = 3. Byte 4 stays 0 from the cache and byte 5
    // takes the 1.
    channel->SetLighting({2, 3, 1, 1, 0x40, 0x50, 0x60});
    ASSERT_EQ(channel->WriteSettings(1), result::kSuccess);
    const std::vector<uint8_t> memory = firmware->SettingsMemory();
    const std::vector<uint8_t> written(memory.begin() + 64, memory.begin() + 64 + 9);
    EXPECT_EQ(written, (std::vector<uint8_t>{0, 0x12, 3, 3, 0, 1, 0x40, 0x50, 0x60}));
    // The write runs inside exactly one begin/end pair, and the session is closed again by the
    // time WriteSettings returns.
    EXPECT_EQ(firmware->BeginCount(), 1);
    EXPECT_EQ(firmware->EndCount(), 1);
    EXPECT_FALSE(firmware->SessionOpen());
}

TEST_F(EmulatedHeadset, ReadTakesTheActiveProfileThenTheBlockAtProfileTimes33)
{
    const std::vector<uint8_t> block = {1, 0x13, 4, 0, 1, 0, 9, 8, 7};
    // Profile 1 reads from 1 * 33 = 33. Code 0x13 decodes to entry 3, speed byte 0 to level 4 - 0
    // = 4, and the 1 at byte 4 comes back as the direction.
    firmware->SetSettingsMemory(33, block);
    firmware->SetActiveProfile(1);
    ASSERT_EQ(channel->ReadSettings(), result::kSuccess);
    const HeadsetSettingsBlock cache = channel->Cache();
    EXPECT_EQ(cache[hssettings::kActiveProfile], 1);
    EXPECT_EQ(LightingOf(cache), (HeadsetLighting{3, 4, 4, 0, 9, 8, 7}));
    EXPECT_EQ(cache[hssettings::kDirection], 1);
}

TEST_F(EmulatedHeadset, ReadThatFailsLeavesOnlyTheLastKnownProfile)
{
    // The default memory gives brightness 4, so the 0 seen after the failed read shows that the
    // cache was rebuilt.
    ASSERT_EQ(channel->ReadSettings(), result::kSuccess);
    ASSERT_EQ(channel->Cache()[hssettings::kBrightness], 4);
    // Profile 9 puts the block beyond the settings memory: the headset refuses the read.
    firmware->SetActiveProfile(9);
    // 9 * 33 = 297 is past the settings memory. The active profile is read before the refused
    // block, so the cache keeps profile 9 while brightness falls back to 0.
    EXPECT_EQ(channel->ReadSettings(), result::kRefused);
    const HeadsetSettingsBlock cache = channel->Cache();
    EXPECT_EQ(cache[hssettings::kActiveProfile], 9);
    EXPECT_EQ(cache[hssettings::kBrightness], 0);
}

TEST_F(EmulatedHeadset, PowerStateSaysCableInByte3)
{
    StatusBlock block{};
    // With the cable in, the through-receiver byte reads 0 and the emulated battery reports 100.
    ASSERT_EQ(channel->ReadPowerState(block), result::kSuccess);
    EXPECT_EQ(block[kbstatus::kThroughReceiver], 0);
    EXPECT_EQ(block[kbstatus::kBattery], 100);
}

TEST_F(EmulatedHeadset, OneFramePaintsBothZonesOfEveryLed)
{
    std::vector<LightState> lights;
    for (uint8_t i = 0; i < hsled::kLedCount; ++i)
        lights.push_back({static_cast<uint8_t>(20 * i), 255, 0, 128, 0});
    // Each call returns how many reports went out. One frame is twelve reports: three colours,
    // each sent for two zones and two LED groups.
    EXPECT_EQ(channel->SendLedFrame(BuildHeadsetLedFrame(lights)), 12);
    EXPECT_EQ(firmware->LedReportCount(), 12);
    for (uint8_t zone : {hsled::kZoneA, hsled::kZoneB}) {
        for (size_t i = 0; i < hsled::kLedCount; ++i) {
            // Each value is colour * brightness / 256 rounded down. Red is 20i * 128 / 256 = 10i,
            // and green is 255 * 128 / 256 = 127.5, which becomes 127.
            const emu::LedColour want{static_cast<uint8_t>(20 * i * 128 / 256), 127, 0};
            EXPECT_EQ(firmware->Led(zone, i), want) << "zone " << int(zone) << " led " << i;
        }
    }
}

TEST_F(EmulatedHeadset, NothingIsSentWhenTheTransportIsClosed)
{
    // With the transport closed, no session is begun and no report is sent. The settings calls
    // return kNothing and the frame send reports 0.
    transport->Disconnect();
    EXPECT_EQ(channel->WriteSettings(0), result::kNothing);
    EXPECT_EQ(channel->ReadSettings(), result::kNothing);
    EXPECT_EQ(channel->SendLedFrame(BuildHeadsetLedFrame({})), 0);
    EXPECT_EQ(firmware->BeginCount(), 0);
    EXPECT_EQ(firmware->LedReportCount(), 0);
}

}  // namespace
}  // namespace dw

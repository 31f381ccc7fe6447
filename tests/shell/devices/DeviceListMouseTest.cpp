// The mouse and the mousepad in the device list of the real main window, headless: their pages
// are their family classes, and a re-read the device asks for runs on timer 1002 after the
// family's delay.

#include <gtest/gtest.h>

#include <functional>

#include "DeviceListHarness.h"
#include "device/mouse/CKestovarMouseDevice.h"
#include "device/mousepad/CKestovarMousePadDevice.h"
#include "emulator/DeviceFirmware.h"
#include "emulator/EmulatedDevice.h"
#include "protocol/CommandCodes.h"
#include "shell/devices/DeviceListConstants.h"
#include "transport/DeviceKinds.h"

namespace dw::test {
namespace {

using emu::DeviceModel;

class DeviceListMouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.created);
        ASSERT_TRUE(h.PumpUntil([&] { return h.window->IsWindowVisible(); }));
    }

    DeviceListHarness h;
};

TEST_F(DeviceListMouseTest, ThePagesAreTheFamilyClasses)
{
    EXPECT_NE(h.Device(family::kMouse)->GetInterface(CKestovarMouseDevice::kClassName), nullptr);
    EXPECT_NE(h.Device(family::kMousepad)->GetInterface(CKestovarMousePadDevice::kClassName),
              nullptr);
}

TEST_F(DeviceListMouseTest, AReReadRunsAfterTheFamilysDelay)
{
    // After the re-read request each device sends a code whose effect on the object shows that
    // the reader has handed both codes on: the mouse's key-press glow, the pad's heartbeat.
    struct Case {
        DeviceModel model;
        int family;
        unsigned delayMs;
        uint16_t marker;
        std::function<void(CKestovarUSBDevice&)> prepare;
        std::function<bool(CKestovarUSBDevice&)> markerSeen;
    };
    const Case cases[] = {
        {DeviceModel::Mouse, family::kMouse, devlist::kReloadDelayMs, 0x0403,
         [](CKestovarUSBDevice& device) {
             LightingRecord record = device.GetLightingRecord();
             record.SelectItem = mousedevice::kGlowEffectEntry;
             device.SetLightingRecord(record);
         },
         [](CKestovarUSBDevice& device) {
             return static_cast<CKestovarMouseDevice*>(
                        device.GetInterface(CKestovarMouseDevice::kClassName))
                 ->GlowStarted();
         }},
        {DeviceModel::Mousepad, family::kMousepad, devlist::kPadReloadDelayMs, 0x0404,
         [](CKestovarUSBDevice&) {},
         [](CKestovarUSBDevice& device) {
             return static_cast<CKestovarMousePadDevice*>(
                        device.GetInterface(CKestovarMousePadDevice::kClassName))
                        ->HeartbeatCount() == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        emu::EmulatedDevice& emulated = h.bus->AddDevice(c.model);
        emulated.PlugCable();
        ASSERT_TRUE(h.PumpUntil(
            [&] { return h.EntryVisible(c.family) && h.devices.RunningReaders() >= 1; }));
        h.Advance(devlist::kLinkCheckFirstMs + 200);
        CKestovarUSBDevice& device = *h.Device(c.family);
        c.prepare(device);
        emu::DeviceFirmware* firmware = emulated.Firmware();

        ASSERT_TRUE(emulated.SendNotification(0x0401));
        ASSERT_TRUE(emulated.SendNotification(c.marker));
        ASSERT_TRUE(h.PumpUntil([&] { return c.markerSeen(device); }));
        h.loop.RunUntilIdle();
        const int before = firmware->CommandCount(cmd::kReadSettings);
        h.Advance(c.delayMs - 10);
        EXPECT_EQ(firmware->CommandCount(cmd::kReadSettings), before) << "not before its delay";
        h.Advance(20);
        EXPECT_GT(firmware->CommandCount(cmd::kReadSettings), before) << "timer 1002 read again";
    }
}

}  // namespace
}  // namespace dw::test

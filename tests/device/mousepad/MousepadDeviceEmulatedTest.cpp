// The mousepad's device object against the emulated mousepad: the settings block both ways, a
// read with the transport closed, the status block and the notification codes.

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "device/mousepad/CKestovarMousePadDevice.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/MousepadFirmware.h"
#include "emulator/VirtualHidBus.h"
#include "platform/Utf8.h"
#include "profiles/ProfileFolders.h"
#include "support/TempFolder.h"
#include "transport/CDeviceSlotList.h"
#include "transport/DeviceKinds.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

// Upper bound on waiting for codes from the notification reader. The wait returns as soon as both
// codes are in, so only a failing test waits the full ten seconds.
constexpr auto kEventWait = std::chrono::seconds(10);
// Effect codes handed to the device and indexed by the lighting entry. The apply test selects
// entry 2 and expects kCodes[2] = 0x09 in the pad's memory. Reading back gives entry 2 again.
const std::vector<uint8_t> kCodes = {0x01, 0x05, 0x09, 0x0D};

// Each test gets a fresh bus that holds only the emulated mousepad. The firmware pointer lets a
// test inspect the pad's memory directly. The device object has its command transport already
// connected.
class MousepadDeviceTest : public testing::Test {
protected:
    // The bus is built before the device because the device is given bus.get(). An ASSERT here
    // ends the test before any test body runs on a missing bus or device. The callback given to
    // the device ignores the duration it receives.
    void SetUp() override
    {
        std::string bad;
        // The string "mousepad" names the devices to emulate. When building fails, `bad` holds the
        // reason, and it is printed with the failed assertion.
        ASSERT_EQ(emu::BuildEmulatedBus("mousepad", bus, bad), emu::kEmulateOk) << bad;
        emulated = bus->FindDevice(emu::DeviceModel::Mousepad);
        ASSERT_NE(emulated, nullptr);
        firmware = emulated->Mousepad();
        device =
            std::make_unique<CKestovarMousePadDevice>(bus.get(), [](std::chrono::milliseconds) {});
        device->SetProfileFolders(CProfileFolders(platform::Utf8ToWide(home.Path().string()),
                                                  platform::Utf8ToWide(DW_RESOURCES_DIR)));
        // The effect codes are set before any apply or read, because both map the lighting entry
        // through them.
        device->SetEffectCodes(kCodes);
        ASSERT_TRUE(device->CommandTransport().Connect(Slot(role::kCommand)));
    }

    // Runs one discovery pass over the bus and collects each reported entry by slot number. The
    // map then yields the entries in ascending slot order, and a slot reported twice keeps its
    // last entry. Returns the first entry with the wanted role and the mousepad kind, or a
    // default-built entry when none matches.
    DeviceInterfaceEntry Slot(uint16_t role)
    {
        CDeviceSlotList slotList;
        CHidConnection probe(bus.get());
        std::map<int, DeviceInterfaceEntry> found;
        RunDiscoveryPass(probe, slotList,
                         [&](int slot, const DeviceInterfaceEntry& e) { found[slot] = e; });
        for (const auto& [index, entry] : found)
            if (entry.role == role && entry.kind == kind::kMousepad)
                return entry;
        return {};
    }

    test::TempFolder home;
    std::unique_ptr<emu::VirtualHidBus> bus;
    emu::EmulatedDevice* emulated = nullptr;
    emu::MousepadFirmware* firmware = nullptr;
    std::unique_ptr<CKestovarMousePadDevice> device;
};

TEST_F(MousepadDeviceTest, ApplyWritesTheCodeAndTheInvertedSpeedAndReadingGivesTheEntryBack)
{
    LightingRecord record;
    record.SelectItem = 2;
    record.Light = 3;
    record.Speed = 1;
    record.MultiColor = 0;
    record.Red = 0x11;
    record.Green = 0x22;
    record.Blue = 0x33;
    device->SetLightingRecord(record);
    // A result of 1 means the block was written; the checks below confirm it through the
    // firmware's memory.
    EXPECT_EQ(device->ApplySettings(0, 0, 1, 0, 0), 1);

    const std::vector<uint8_t> memory = firmware->SettingsMemory();
    // Bytes 1 to 8 of the pad's memory, in order: effect code 0x09 from entry 2, light 3, speed 1
    // stored as 3, two zero bytes for the multicolour flag and the byte after it, then red, green
    // and blue.
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 1, memory.begin() + 9),
              (std::vector<uint8_t>{0x09, 3, 3, 0, 0, 0x11, 0x22, 0x33}));
    // The write is bracketed by a session, and the session is closed again once the apply returns.
    EXPECT_FALSE(firmware->SessionOpen());

    // Reading maps code 0x09 back to entry 2 and the stored 3 back to speed 1, so the block
    // survives a round trip.
    ASSERT_EQ(device->ReadSettingsResult(), result::kSuccess);
    EXPECT_EQ(device->Settings()[1], 2);
    EXPECT_EQ(device->Settings()[3], 1);
}

TEST_F(MousepadDeviceTest, AWriteThePadRefusesIsNotReportedAsWritten)
{
    emu::FaultSpec refused;
    refused.kind = emu::FaultKind::StatusRejected;
    refused.command = cmd::kWriteSettings;
    emulated->InjectFault(refused);
    // The injected fault makes the pad reject the write, and the apply then reports a negative
    // result rather than success.
    EXPECT_LT(device->ApplySettings(0, 0, 1, 0, 0), 0);
    // This second apply succeeds, so the fault was used up by the first one.
    EXPECT_EQ(device->ApplySettings(0, 0, 1, 0, 0), result::kSuccess);
    device->CommandTransport().Disconnect();
    // With the transport closed the result is kNothing, which is kept apart from both success and
    // a rejected write.
    EXPECT_EQ(device->ApplySettings(0, 0, 1, 0, 0), result::kNothing);
}

TEST_F(MousepadDeviceTest, AReadWithTheTransportClosedLeavesTheBlockZero)
{
    ASSERT_EQ(device->ReadSettingsResult(), result::kSuccess);
    // A read with the transport open leaves byte 2 non-zero, which makes the zero check after the
    // disconnect meaningful.
    EXPECT_NE(device->Settings()[2], 0);
    device->CommandTransport().Disconnect();
    EXPECT_EQ(device->ReadSettingsResult(), result::kNothing);
    // Byte 0 is left unchecked; every byte from 1 onward must be zero after the failed read.
    for (size_t i = 1; i < device->Settings().size(); ++i)
        EXPECT_EQ(device->Settings()[i], 0) << i;
}

TEST_F(MousepadDeviceTest, RefreshReadsTheInfoAndStatusReachesThePowerReading)
{
    device->RefreshFromDevice();
    ASSERT_TRUE(device->Info());
    // A refresh opens exactly one session and closes it: one begin and one end.
    EXPECT_EQ(firmware->BeginCount(), 1);
    EXPECT_EQ(firmware->EndCount(), 1);
    firmware->SetPhone(emu::MousepadFirmware::kPhoneSamsung);
    device->ReadPowerStatus();
    ASSERT_TRUE(device->LastStatus());
    // The pad sits on its cable, so the through-receiver byte of the status block is 0.
    EXPECT_EQ((*device->LastStatus())[kbstatus::kThroughReceiver], 0);
    // Byte 5 of the status block carries the phone value set in the firmware just before the read.
    EXPECT_EQ((*device->LastStatus())[5], emu::MousepadFirmware::kPhoneSamsung);
}

TEST_F(MousepadDeviceTest, HeartbeatsAreCountedAndEveryCodeReachesTheSink)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<uint16_t> codes;
    ASSERT_TRUE(device->OpenNotifications(Slot(role::kNotification), [&](uint16_t code) {
        std::lock_guard lock(mutex);
        codes.push_back(code);
        changed.notify_all();
    }));
    ASSERT_TRUE(emulated->SendNotification(0x0404));
    ASSERT_TRUE(emulated->SendNotification(0x0401));
    std::unique_lock lock(mutex);
    // The predicate waits until both codes have reached the sink. The sink runs on the reader's
    // thread and appends under the same mutex.
    ASSERT_TRUE(changed.wait_for(lock, kEventWait, [&] { return codes.size() == 2; }));
    // The lock is released before StopNotifications. The sink takes this mutex, so a reader still
    // delivering a code could otherwise block while it is being stopped.
    lock.unlock();
    // Of the two codes, exactly one is counted as a heartbeat, yet both still reach the sink.
    EXPECT_EQ(device->HeartbeatCount(), 1u);
    device->StopNotifications();
}

}  // namespace
}  // namespace dw

// The keyboard's notification readers against the emulated keyboard plugged in by cable and
// through its receiver at once: codes arrive and decode, the notification transport counts as
// opened exactly while a reader has a connection open, and each report is logged once.
//
// This executable turns the diagnostic lines on before anything can read the switch, so that
// the log can be checked; the other keyboard tests run without them.

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/VirtualHidBus.h"
#include "transport/CDeviceSlotList.h"
#include "transport/DiscoveryPass.h"

namespace dw {
namespace {

const bool kDiagnosticsOn = ::setenv("DUNWAKE_DEBUG", "1", 1) == 0;

// Generous bound for an event from the reader's thread; only a failure waits it out.
constexpr auto kEventWait = std::chrono::seconds(10);

constexpr size_t kCableNotificationSlot = 1;
constexpr size_t kReceiverNotificationSlot = 3;
constexpr std::string_view kReportLogLine = "接收到自动添加设备的同步信息要求  TEST";

class EventLog {
public:
    void Add(std::string event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
        m_changed.notify_all();
    }
    bool WaitFor(size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kEventWait, [&] { return m_events.size() >= count; });
    }
    std::vector<std::string> Events()
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

size_t CountOccurrences(const std::string& text, std::string_view needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

class KeyboardNotificationReaders : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kDiagnosticsOn);
        std::string bad;
        ASSERT_EQ(emu::BuildEmulatedBus("keyboard,keyboard-receiver", bus, bad), emu::kEmulateOk)
            << bad;
        emulated = bus->FindDevice(emu::DeviceModel::Keyboard);
        ASSERT_NE(emulated, nullptr);
        CHidConnection probe(bus.get());
        ASSERT_TRUE(RunDiscoveryPass(probe, slots, [](int, const DeviceInterfaceEntry&) {}));
        device =
            std::make_unique<CKestovarKeyboardDevice>(bus.get(), [](std::chrono::milliseconds) {});
        CKestovarKeyboardDevice::Callbacks callbacks;
        callbacks.scheduleResync = [this](std::chrono::milliseconds) { log.Add("resync"); };
        callbacks.keyEvent = [this](uint8_t key, bool pressed) {
            log.Add(std::string(pressed ? "down " : "up ") + std::to_string(key));
        };
        device->SetCallbacks(callbacks);
    }
    void TearDown() override { device.reset(); }

    std::wstring Path(size_t slot) const { return slots.Slot(slot).path; }

    std::unique_ptr<emu::VirtualHidBus> bus;
    emu::EmulatedDevice* emulated = nullptr;
    CDeviceSlotList slots;
    EventLog log;
    std::unique_ptr<CKestovarKeyboardDevice> device;
};

TEST_F(KeyboardNotificationReaders, TheTransportIsOpenedWhileAReaderRuns)
{
    CDeviceTransport& transport = device->NotificationTransport();
    EXPECT_FALSE(transport.IsOpened());

    ASSERT_TRUE(device->OpenNotificationPath(Path(kCableNotificationSlot), false));
    EXPECT_TRUE(device->NotificationReaderRunning(false));
    EXPECT_TRUE(transport.IsOpened());
    ASSERT_TRUE(device->OpenNotificationPath(Path(kReceiverNotificationSlot), true));
    EXPECT_TRUE(device->NotificationReaderRunning(true));
    EXPECT_TRUE(transport.IsOpened());
    // Starting the receiver's reader leaves the cable's connection to the cable's reader.
    EXPECT_TRUE(transport.IsConnected(LinkSide::Wired));
    EXPECT_TRUE(device->NotificationReaderRunning(false));

    // Reopening the cable's reader replaces it; the receiver's keeps the transport opened
    // throughout.
    ASSERT_TRUE(device->OpenNotificationPath(Path(kCableNotificationSlot), false));
    EXPECT_TRUE(transport.IsOpened());

    // The cable is pulled: its reader's interface is gone, the receiver's still reads.
    ASSERT_TRUE(emulated->UnplugCable());
    ASSERT_TRUE(device->OpenNotificationPath(Path(kReceiverNotificationSlot), true));
    EXPECT_FALSE(device->OpenNotificationPath(Path(kCableNotificationSlot), false));
    EXPECT_FALSE(device->NotificationReaderRunning(false));
    EXPECT_TRUE(device->NotificationReaderRunning(true));
    EXPECT_TRUE(transport.IsOpened());

    device->CloseNotificationPaths();
    EXPECT_FALSE(device->NotificationReaderRunning(true));
    EXPECT_FALSE(transport.IsOpened());
    EXPECT_FALSE(transport.IsConnected(LinkSide::Wired));
    EXPECT_FALSE(transport.IsConnected(LinkSide::Receiver));
}

TEST_F(KeyboardNotificationReaders, TypedKeysAndRequestsArriveDecodedAndAreLoggedOnce)
{
    ASSERT_TRUE(device->OpenNotificationPath(Path(kCableNotificationSlot), false));
    ASSERT_TRUE(device->OpenNotificationPath(Path(kReceiverNotificationSlot), true));

    // The keyboard is on its cable: the request comes through the cable's interface, and is
    // logged once, by the reader that received it.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(emulated->SendNotification(0x0401));
    const bool arrived = log.WaitFor(1);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(arrived) << diagnostics;
    EXPECT_EQ(CountOccurrences(diagnostics, kReportLogLine), 1u) << diagnostics;

    // A typed key: its keystroke belongs to another collection of the node and never reaches
    // the reader; its press and release codes do.
    const std::vector<uint8_t> keys = emulated->KeySlots();
    ASSERT_FALSE(keys.empty());
    ASSERT_TRUE(emulated->TypeKey(keys.back()));
    ASSERT_TRUE(log.WaitFor(3));
    const std::string key = std::to_string(keys.back());
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"resync", "down " + key, "up " + key}));
    device->CloseNotificationPaths();
}

}  // namespace
}  // namespace dw

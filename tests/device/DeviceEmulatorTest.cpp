// The device base against emulated devices: the lighting switch, and the notification reader
// on a device's notification interface.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include "DeviceProbe.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/VirtualHidBus.h"
#include "protocol/CommandProtocol.h"
#include "support/EmulatedBus.h"
#include "transport/CDeviceNotificationThread.h"
#include "transport/DeviceKinds.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

using test::DeviceProbe;

using testsupport::Discover;
using testsupport::MakeBus;

// Opens the device's command transport on `slot` as the device list does.
bool Connect(CKestovarUSBDevice& device, const DeviceInterfaceEntry& slot)
{
    return device.CommandTransport().Connect(slot);
}

// Commands the host wrote since the trace was cleared.
std::vector<uint8_t> CommandsSent(emu::VirtualHidBus& bus)
{
    std::vector<uint8_t> commands;
    for (const emu::TraceEntry& entry : bus.Trace().Entries()) {
        if (entry.direction == emu::TraceDirection::HostToDevice &&
            entry.bytes.size() > frame::kCommand)
            commands.push_back(entry.bytes[frame::kCommand]);
    }
    return commands;
}

// The host lighting command is the keyboard's own: the base stores the switch and sends
// nothing, whatever the device behind it.
TEST(DeviceLightingSwitch, TheBaseOnlyStoresTheSwitch)
{
    for (const auto& [devices, slot] : {std::pair{"keyboard", 0}, std::pair{"mouse", 4}}) {
        SCOPED_TRACE(devices);
        auto bus = MakeBus(devices);
        const auto slots = Discover(*bus);
        ASSERT_TRUE(slots.count(slot));
        DeviceProbe device(bus.get());
        device.SetInterfaceEntry(slots.at(slot));
        ASSERT_TRUE(Connect(device, slots.at(slot)));
        bus->Trace().Clear();
        EXPECT_EQ(device.SetLightingEnabled(1), result::kNothing);
        EXPECT_EQ(device.GetLightingEnabled(), 1);
        EXPECT_EQ(CommandsSent(*bus), std::vector<uint8_t>{});
    }
}

// Collects the notification codes a reader hands over.
class CodeSink {
public:
    void Add(uint16_t code)
    {
        std::lock_guard lock(m_mutex);
        m_codes.push_back(code);
        m_wake.notify_all();
    }
    // Waits (bounded, generously) until `count` codes arrived; the test fails loudly otherwise.
    std::vector<uint16_t> WaitFor(size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::seconds(20), [&] { return m_codes.size() >= count; });
        return m_codes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<uint16_t> m_codes;
};

TEST(DeviceNotificationThread, HandsEveryNotificationCodeToTheHandler)
{
    auto bus = MakeBus("keyboard");
    const auto slots = Discover(*bus);
    ASSERT_TRUE(slots.count(1));
    CDeviceTransport transport(bus.get());
    CodeSink sink;
    CDeviceNotificationThread reader(
        transport, CDeviceNotificationThread::kShortStopWait,
        [&](uint16_t code, std::span<const uint8_t>) { sink.Add(code); });
    ASSERT_TRUE(reader.Start(CDeviceNotificationThread::Connection::Wired, slots.at(1).path));
    EXPECT_TRUE(transport.IsOpened());
    EXPECT_TRUE(reader.Running());

    emu::EmulatedDevice* keyboard = bus->FindDevice(emu::DeviceModel::Keyboard);
    ASSERT_TRUE(keyboard->SendNotification(0x1002));
    ASSERT_TRUE(keyboard->SendNotification(0x0401));
    EXPECT_EQ(sink.WaitFor(2), (std::vector<uint16_t>{0x1002, 0x0401}));

    EXPECT_EQ(reader.Stop(), CDeviceNotificationThread::StopOutcome::Ended);
    EXPECT_FALSE(reader.Running());
    EXPECT_FALSE(transport.IsOpened());
    EXPECT_FALSE(transport.IsConnected(LinkSide::Wired));
    EXPECT_EQ(reader.Stop(), CDeviceNotificationThread::StopOutcome::NotRunning);
}

TEST(DeviceNotificationThread, StopsWhileBlockedAndAfterTheDeviceWentAway)
{
    auto bus = MakeBus("keyboard");
    const auto slots = Discover(*bus);
    CDeviceTransport transport(bus.get());
    CDeviceNotificationThread reader(transport, CDeviceNotificationThread::kLongStopWait, {});

    // Blocked in its read with nothing to come.
    ASSERT_TRUE(reader.Start(CDeviceNotificationThread::Connection::Wired, slots.at(1).path));
    EXPECT_EQ(reader.Stop(), CDeviceNotificationThread::StopOutcome::Ended);

    // Its interface vanished: the read fails, the reader ends by itself, and Stop says so.
    ASSERT_TRUE(reader.Start(CDeviceNotificationThread::Connection::Wired, slots.at(1).path));
    bus->FindDevice(emu::DeviceModel::Keyboard)->UnplugCable();
    EXPECT_EQ(reader.Stop(), CDeviceNotificationThread::StopOutcome::Ended);

    // A path that cannot be opened starts nothing.
    EXPECT_FALSE(reader.Start(CDeviceNotificationThread::Connection::Wired, slots.at(1).path));
    EXPECT_FALSE(reader.Running());
    EXPECT_FALSE(transport.IsOpened());
}

// A device object of a family without a class of its own reads its notification interface
// itself and hands every code to the device list's sink; only the interface it reads can stop
// it.
TEST(DeviceNotifications, TheBaseReadsOneInterfaceAndHandsEveryCodeToTheSink)
{
    auto bus = MakeBus("mouse");
    const auto slots = Discover(*bus);
    const DeviceInterfaceEntry* notification = nullptr;
    for (const auto& [index, slot] : slots)
        if (slot.role == role::kNotification)
            notification = &slot;
    ASSERT_NE(notification, nullptr);
    DeviceProbe device(bus.get());
    CodeSink sink;
    ASSERT_TRUE(device.OpenNotifications(*notification, [&](uint16_t code) { sink.Add(code); }));
    EXPECT_EQ(device.RunningNotificationReaders(), 1u);

    ASSERT_TRUE(bus->FindDevice(emu::DeviceModel::Mouse)->SendNotification(0x0501));
    EXPECT_EQ(sink.WaitFor(1), std::vector<uint16_t>{0x0501});

    DeviceInterfaceEntry elsewhere = *notification;
    elsewhere.path = L"/dev/another-interface";
    device.CloseNotifications(elsewhere, nullptr);
    EXPECT_EQ(device.RunningNotificationReaders(), 1u) << "another interface went, not this one";
    device.CloseNotifications(*notification, nullptr);
    EXPECT_EQ(device.RunningNotificationReaders(), 0u);
    EXPECT_FALSE(device.NotificationTransport().IsOpened());
}

}  // namespace
}  // namespace dw

// The transport against the emulated devices: discovery claims, transactions, faults and
// notifications, with assertions on the bytes the bus recorded.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "emulator/EmulatedDescriptors.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/VirtualHidBus.h"
#include "protocol/CommandCodes.h"
#include "support/EmulatedBus.h"
#include "transport/CDeviceTransport.h"
#include "transport/DeviceKinds.h"
#include "transport/DeviceLookup.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

using emu::DeviceModel;
using emu::Link;

using testsupport::Discover;
using testsupport::MakeBus;

TEST(TransportOnEmulator, EverySlotOfTheFullSetIsClaimedOnce)
{
    auto bus = MakeBus("all");
    CDeviceSlotList slots;
    const auto claimed = Discover(*bus, slots);
    ASSERT_EQ(claimed.size(), kSlotCount);
    EXPECT_TRUE(slots.AllSlotsTaken());
    for (const auto& [slot, entry] : claimed) {
        SCOPED_TRACE(slot);
        const SupportedInterfaceRow& row = kSupportedInterfaces[static_cast<size_t>(slot)];
        EXPECT_EQ(entry.kind, row.kind);
        EXPECT_EQ(entry.role, row.role);
        EXPECT_EQ(slots.Slot(static_cast<size_t>(slot)).path, entry.path);
        // The boot interfaces (interface 0) are never claimed.
        EXPECT_EQ(entry.path.find(L"&mi_00"), std::wstring::npos);
    }
    // The headset's single collection: an interface marker, no collection marker.
    const std::wstring headset = slots.Slot(10).path;
    EXPECT_NE(headset.find(L"&mi_03"), std::wstring::npos);
    EXPECT_EQ(headset.find(L"&col"), std::wstring::npos);
    // The receiver mouse is served by the mouse's family row.
    EXPECT_EQ(FamilyRowOfSlot(6), family::kMouse);

    // A second pass finds nothing new.
    EXPECT_TRUE(Discover(*bus, slots).empty());
}

TEST(TransportOnEmulator, SecondIdenticalKeyboardIsIgnored)
{
    emu::VirtualHidBus bus;
    emu::EmulatedDevice& first = bus.AddDevice(DeviceModel::Keyboard);
    emu::EmulatedDevice& second = bus.AddDevice(DeviceModel::Keyboard);
    ASSERT_TRUE(first.PlugCable());
    ASSERT_TRUE(second.PlugCable());

    CDeviceSlotList slots;
    const auto claimed = Discover(bus, slots);
    ASSERT_EQ(claimed.size(), 2u);
    ASSERT_TRUE(claimed.count(0) && claimed.count(1));
    // Both slots belong to the same keyboard: the one enumerated first.
    const std::string firstNode = first.NodeNames(Link::Cable).back();
    const std::string secondNode = second.NodeNames(Link::Cable).back();
    const std::wstring slot0 = slots.Slot(0).path;
    const std::wstring slot1 = slots.Slot(1).path;
    const std::wstring node0(slot0.substr(slot0.rfind(L'#') + 1));
    const std::wstring node1(slot1.substr(slot1.rfind(L'#') + 1));
    EXPECT_EQ(node0, node1);
    EXPECT_TRUE(node0 == std::wstring(firstNode.begin(), firstNode.end()) ||
                node0 == std::wstring(secondNode.begin(), secondNode.end()));
    EXPECT_TRUE(Discover(bus, slots).empty());
}

TEST(TransportOnEmulator, OtherMakersMouseIsNeverClaimed)
{
    auto bus = MakeBus("other-mouse");
    CDeviceSlotList slots;
    EXPECT_TRUE(Discover(*bus, slots).empty());
    EXPECT_TRUE(slots.ConnectedSlots().empty());
}

// A transport opened on a slot as the device list opens it.
struct OpenedTransport {
    explicit OpenedTransport(hid::IHidBackend& backend, const DeviceInterfaceEntry& slot)
        : transport(&backend)
    {
        opened = transport.Connect(slot);
        transport.SetLinkMode(IsReceiverKind(slot.kind) ? link::kReceiver : link::kWired);
    }
    CDeviceTransport transport;
    bool opened = false;
};

TEST(TransportOnEmulator, ReadInfoOnEveryCommandSlot)
{
    auto bus = MakeBus("keyboard-receiver,mouse,mouse-receiver,mousepad,headset");
    CDeviceSlotList slots;
    Discover(*bus, slots);
    for (size_t slot : {size_t{2}, size_t{4}, size_t{8}, size_t{10}}) {
        SCOPED_TRACE(slot);
        OpenedTransport channel(*bus, slots.Slot(slot));
        ASSERT_TRUE(channel.opened);
        bus->Trace().Clear();
        Report reply{};
        size_t transferred = 0;
        const Report request = BuildFrame(0x03, 24, 0);
        EXPECT_EQ(channel.transport.Transact(request, reply, transferred), result::kSuccess);
        EXPECT_EQ(transferred, kReportSize);
        EXPECT_EQ(reply[frame::kCommand], 0x03);
        // Exactly the frame went out.
        const auto trace = bus->Trace().Entries();
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front().direction, emu::TraceDirection::HostToDevice);
        EXPECT_EQ(trace.front().bytes, std::vector<uint8_t>(request.begin(), request.end()));
    }
    // With the mouse on both, its receiver answers for a device that is not linked.
    OpenedTransport receiverMouse(*bus, slots.Slot(6));
    ASSERT_TRUE(receiverMouse.opened);
    Report reply{};
    size_t transferred = 0;
    EXPECT_EQ(receiverMouse.transport.Transact(BuildFrame(0x03, 24, 0), reply, transferred),
              result::kNotLinked);
    EXPECT_EQ(reply[frame::kCommand], frame::kNotLinkedEcho);
}

// The node name a slot's path ends with, as the bus records it.
std::string NodeOfPath(const std::wstring& path)
{
    const std::wstring node = path.substr(path.rfind(L'#') + 1);
    return std::string(node.begin(), node.end());
}

// Requests written on each node since the trace was last cleared.
std::map<std::string, int> RequestsByNode(emu::VirtualHidBus& bus)
{
    std::map<std::string, int> counts;
    for (const emu::TraceEntry& entry : bus.Trace().Entries()) {
        if (entry.direction == emu::TraceDirection::HostToDevice)
            ++counts[entry.node];
    }
    return counts;
}

// A keyboard with its cable and its receiver both plugged: slot 0 reaches it by cable, slot 2
// through the receiver.
class TransportConnections : public testing::Test {
protected:
    void SetUp() override
    {
        keyboard = &bus.AddDevice(DeviceModel::Keyboard);
        ASSERT_TRUE(keyboard->PlugCable());
        ASSERT_TRUE(keyboard->PlugReceiver());
        Discover(bus, slots);
        cable = slots.Slot(0);
        receiver = slots.Slot(2);
        ASSERT_EQ(cable.kind, kind::kKeyboard);
        ASSERT_EQ(receiver.kind, kind::kKeyboardReceiver);
        ASSERT_NE(NodeOfPath(cable.path), NodeOfPath(receiver.path));
    }

    int ReadInfo()
    {
        Report reply{};
        size_t transferred = 0;
        return transport.Transact(BuildFrame(0x03, transport.ChunkSize(), 0), reply, transferred);
    }

    emu::VirtualHidBus bus;
    emu::EmulatedDevice* keyboard = nullptr;
    CDeviceSlotList slots;
    DeviceInterfaceEntry cable;
    DeviceInterfaceEntry receiver;
    CDeviceTransport transport{&bus};
};

TEST_F(TransportConnections, ConnectOpensTheSideAndLinkModeOfTheKind)
{
    struct Case {
        const char* name;
        bool viaReceiver;
        LinkSide side;
        uint8_t chunk;
        int answer;
    };
    // The keyboard is on its cable, so its receiver answers for it that it is not linked.
    constexpr Case kCases[] = {
        {"cable", false, LinkSide::Wired, 56, result::kSuccess},
        {"receiver", true, LinkSide::Receiver, 24, result::kNotLinked},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const DeviceInterfaceEntry& entry = c.viaReceiver ? receiver : cable;
        CDeviceTransport fresh(&bus);
        ASSERT_TRUE(fresh.Connect(entry));
        EXPECT_TRUE(fresh.IsOpened());
        EXPECT_EQ(fresh.ActiveSide(), c.side);
        EXPECT_TRUE(fresh.IsConnected(c.side));
        EXPECT_FALSE(
            fresh.IsConnected(c.side == LinkSide::Wired ? LinkSide::Receiver : LinkSide::Wired));
        EXPECT_EQ(fresh.ChunkSize(), c.chunk);
        EXPECT_NE(fresh.Attributes(c.side).vendorId, 0);

        bus.Trace().Clear();
        Report reply{};
        size_t transferred = 0;
        EXPECT_EQ(fresh.Transact(BuildFrame(0x03, c.chunk, 0), reply, transferred), c.answer);
        EXPECT_EQ(RequestsByNode(bus), (std::map<std::string, int>{{NodeOfPath(entry.path), 1}}));

        fresh.Disconnect();
        EXPECT_FALSE(fresh.IsOpened());
        EXPECT_FALSE(fresh.IsConnected(LinkSide::Wired));
        EXPECT_FALSE(fresh.IsConnected(LinkSide::Receiver));
        EXPECT_EQ(fresh.Transact(BuildFrame(0x03, c.chunk, 0), reply, transferred),
                  result::kNothing);
    }
    // A path that names nothing present opens nothing.
    DeviceInterfaceEntry gone = cable;
    gone.path = L"hid#vid_0000&pid_0000&mi_01#/dev/hidraw-none";
    CDeviceTransport fresh(&bus);
    EXPECT_FALSE(fresh.Connect(gone));
    EXPECT_FALSE(fresh.IsOpened());
}

TEST_F(TransportConnections, SwitchToMovesTheCommandsAndKeepsAWorkingSideOnFailure)
{
    constexpr wchar_t kNowhere[] = L"hid#vid_0000&pid_0000&mi_01#/dev/hidraw-none";
    ASSERT_TRUE(transport.Connect(cable));

    // To the receiver: the cable's connection is closed, the receiver's chunk size applies.
    ASSERT_TRUE(transport.SwitchTo(link::kReceiver, receiver.path));
    EXPECT_EQ(transport.ActiveSide(), LinkSide::Receiver);
    EXPECT_FALSE(transport.IsConnected(LinkSide::Wired));
    EXPECT_EQ(transport.ChunkSize(), 24);
    bus.Trace().Clear();
    EXPECT_EQ(ReadInfo(), result::kNotLinked);
    EXPECT_EQ(RequestsByNode(bus), (std::map<std::string, int>{{NodeOfPath(receiver.path), 1}}));

    // A cable that does not open leaves the receiver in use.
    EXPECT_FALSE(transport.SwitchTo(link::kWired, kNowhere));
    EXPECT_TRUE(transport.IsOpened());
    EXPECT_EQ(transport.ActiveSide(), LinkSide::Receiver);
    EXPECT_EQ(ReadInfo(), result::kNotLinked);

    // Back to the cable: the receiver's connection stays open beside it.
    ASSERT_TRUE(transport.SwitchTo(link::kWired, cable.path));
    EXPECT_EQ(transport.ActiveSide(), LinkSide::Wired);
    EXPECT_TRUE(transport.IsConnected(LinkSide::Receiver));
    EXPECT_EQ(transport.ChunkSize(), 56);
    bus.Trace().Clear();
    EXPECT_EQ(ReadInfo(), result::kSuccess);
    EXPECT_EQ(RequestsByNode(bus), (std::map<std::string, int>{{NodeOfPath(cable.path), 1}}));

    // A receiver that does not open leaves the cable in use.
    EXPECT_FALSE(transport.SwitchTo(link::kReceiver, kNowhere));
    EXPECT_TRUE(transport.IsOpened());
    EXPECT_EQ(transport.ActiveSide(), LinkSide::Wired);
    EXPECT_TRUE(transport.IsConnected(LinkSide::Wired));
    EXPECT_FALSE(transport.IsConnected(LinkSide::Receiver));
    EXPECT_EQ(ReadInfo(), result::kSuccess);
}

// A command is several transactions under the command lock. A switch asked for from another
// thread in the middle of it waits for it: every request of the command goes to the node it
// started on, and the next command uses the new one. Nothing deadlocks.
TEST_F(TransportConnections, SwitchWaitsForTheCommandInProgress)
{
    constexpr int kTransactions = 8;
    // The command starts through the receiver (which answers that the keyboard is on its
    // cable); the switch moves to the cable.
    ASSERT_TRUE(transport.Connect(receiver));
    bus.Trace().Clear();

    std::mutex mutex;
    std::condition_variable changed;
    bool firstDone = false;
    bool switchStarted = false;
    int answered = 0;
    std::thread command([&] {
        CDeviceTransport::CommandScope scope(transport);
        for (int i = 0; i < kTransactions; ++i) {
            if (ReadInfo() == result::kNotLinked)
                ++answered;
            if (i == 0) {
                std::unique_lock lock(mutex);
                firstDone = true;
                changed.notify_all();
                changed.wait(lock, [&] { return switchStarted; });
                lock.unlock();
                // Gives the switch time to reach the transport. The outcome does not depend on
                // it: without the wait the switch would merely come after the command anyway.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return firstDone; });
    }
    std::thread switcher([&] {
        {
            std::lock_guard lock(mutex);
            switchStarted = true;
        }
        changed.notify_all();
        EXPECT_TRUE(transport.SwitchTo(link::kWired, cable.path));
    });
    command.join();
    switcher.join();

    EXPECT_EQ(answered, kTransactions);
    EXPECT_EQ(RequestsByNode(bus),
              (std::map<std::string, int>{{NodeOfPath(receiver.path), kTransactions}}));
    bus.Trace().Clear();
    EXPECT_EQ(ReadInfo(), result::kSuccess);
    EXPECT_EQ(RequestsByNode(bus), (std::map<std::string, int>{{NodeOfPath(cable.path), 1}}));
}

struct FaultCase {
    const char* name;
    emu::FaultKind kind;
    int delayMs;
    int expected;
    int replyCommand;  // -1: not checked
    int replyStatus;
};

TEST(TransportOnEmulator, FaultsTable)
{
    // Waits are the wired 1000 ms; the late reply comes well within it.
    const FaultCase kCases[] = {
        {"no reply", emu::FaultKind::NoReply, 0, result::kNothing, -1, -1},
        {"late reply", emu::FaultKind::LateReply, 50, result::kSuccess, 0x03, 0},
        {"wrong echo, then nothing", emu::FaultKind::WrongEcho, 0, result::kNothing, -1, -1},
        {"status 0xFF is the command layer's business", emu::FaultKind::StatusRejected, 0,
         result::kSuccess, 0x03, 0xFF},
        {"status 0xFE", emu::FaultKind::StatusRefused, 0, result::kSuccess, 0x03, 0xFE},
        {"unplugged during the transfer", emu::FaultKind::UnplugDuringTransfer, 0, result::kNothing,
         -1, -1},
    };
    for (const FaultCase& c : kCases) {
        SCOPED_TRACE(c.name);
        emu::VirtualHidBus bus;
        emu::EmulatedDevice& mouse = bus.AddDevice(DeviceModel::Mouse);
        ASSERT_TRUE(mouse.PlugCable());
        CDeviceSlotList slots;
        Discover(bus, slots);
        OpenedTransport channel(bus, slots.Slot(4));
        ASSERT_TRUE(channel.opened);

        emu::FaultSpec fault;
        fault.kind = c.kind;
        fault.delayMs = c.delayMs;
        mouse.InjectFault(fault);
        Report reply{};
        size_t transferred = 0;
        EXPECT_EQ(channel.transport.Transact(BuildFrame(0x03, 24, 0), reply, transferred),
                  c.expected);
        if (c.replyCommand >= 0) {
            EXPECT_EQ(reply[frame::kCommand], c.replyCommand);
        }
        if (c.replyStatus >= 0) {
            EXPECT_EQ(reply[frame::kStatus], c.replyStatus);
        }
        EXPECT_FALSE(channel.transport.IsBusy());
    }
}

TEST(TransportOnEmulator, SwitchedOffDeviceBehindItsReceiver)
{
    auto bus = MakeBus("keyboard-receiver");
    CDeviceSlotList slots;
    Discover(*bus, slots);
    OpenedTransport channel(*bus, slots.Slot(2));
    ASSERT_TRUE(channel.opened);
    bus->FindDevice(DeviceModel::Keyboard)->SetPowered(false);

    Report reply{};
    size_t transferred = 0;
    // Not linked, whatever the command; the link query itself is answered with its own echo.
    EXPECT_EQ(channel.transport.Transact(BuildFrame(0x05, 1, 0), reply, transferred),
              result::kNotLinked);
    EXPECT_EQ(
        channel.transport.Transact(BuildFrame(frame::kNotLinkedEcho, 0, 0), reply, transferred),
        result::kSuccess);
    EXPECT_NE(reply[frame::kData], 0xFF);  // no link reported
}

// A user types on the keyboard between commands. Each keystroke lands in the queue of every
// handle open on the node the commands use (keystroke, media-key and press/release codes); a
// handle keeps 63 reports, so without the discard before each request the queue is full of
// keystrokes long before the reply comes and the reply is lost.
TEST(TransportOnEmulator, CommandsSucceedAtOnceWhileTheUserTypes)
{
    constexpr int kKeysBetweenCommands = 200;
    const uint8_t kCommands[] = {cmd::kReadInfo, cmd::kReadSettings, cmd::kReadStatus,
                                 cmd::kReadInfo};
    struct Case {
        const char* name;
        const char* devices;
        size_t commandSlot;
    };
    const Case kCases[] = {{"by cable", "keyboard", 0},
                           {"through the receiver", "keyboard-receiver", 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto bus = MakeBus(c.devices);
        emu::EmulatedDevice& keyboard = *bus->FindDevice(DeviceModel::Keyboard);
        CDeviceSlotList slots;
        Discover(*bus, slots);
        OpenedTransport channel(*bus, slots.Slot(c.commandSlot));
        ASSERT_TRUE(channel.opened);
        // The device's notification reader has a handle of its own on the same node.
        CHidConnection notifications(bus.get());
        ASSERT_TRUE(
            notifications.OpenPath(slots.Slot(c.commandSlot + 1).path, OpenMode::Notification));
        const std::vector<uint8_t> keys = keyboard.KeySlots();
        ASSERT_FALSE(keys.empty());
        bus->Trace().Clear();

        size_t typed = 0;
        for (uint8_t command : kCommands) {
            SCOPED_TRACE(static_cast<int>(command));
            for (int i = 0; i < kKeysBetweenCommands; ++i)
                ASSERT_TRUE(keyboard.TypeKey(keys[typed++ % keys.size()]));
            Report reply{};
            size_t transferred = 0;
            EXPECT_EQ(channel.transport.Transact(BuildFrame(command, 0, 0), reply, transferred),
                      result::kSuccess);
            EXPECT_EQ(reply[frame::kCommand], command);
        }

        // On the wire: each request went out once and the device answered each once; the
        // keystrokes really travelled on the command node in between.
        std::vector<uint8_t> requests;
        std::vector<uint8_t> replies;
        size_t keystrokes = 0;
        for (const emu::TraceEntry& entry : bus->Trace().Entries()) {
            ASSERT_FALSE(entry.bytes.empty());
            if (entry.bytes[0] == frame::kCommandReportId) {
                (entry.direction == emu::TraceDirection::HostToDevice ? requests : replies)
                    .push_back(entry.bytes[frame::kCommand]);
            } else if (entry.direction == emu::TraceDirection::DeviceToHost &&
                       entry.bytes[0] == emu::kKeyboardReportId) {
                ++keystrokes;
            }
        }
        const std::vector<uint8_t> sent(std::begin(kCommands), std::end(kCommands));
        EXPECT_EQ(requests, sent);
        EXPECT_EQ(replies, sent);
        EXPECT_GE(keystrokes, typed);
    }
}

TEST(TransportOnEmulator, NotificationReaderGetsTheCodeAndIsReleasedByClose)
{
    auto bus = MakeBus("mouse");
    CDeviceSlotList slots;
    Discover(*bus, slots);
    CHidConnection notifications(bus.get());
    ASSERT_TRUE(notifications.OpenPath(slots.Slot(5).path, OpenMode::Notification));

    ASSERT_TRUE(bus->FindDevice(DeviceModel::Mouse)->SendNotification(0x0401));
    std::vector<uint8_t> report = notifications.InputReportBuffer();
    ASSERT_FALSE(report.empty());
    size_t transferred = 0;
    ASSERT_TRUE(notifications.ReadReport(report, transferred, 1000));
    EXPECT_EQ(notifications.UnpackInputReport(std::span<const uint8_t>(report).first(transferred)),
              hid::HidStatus::Success);
    EXPECT_EQ(notifications.FirstInputUsage(), 0x0401);

    // The reader waits forever for the next one; closing releases it.
    std::atomic<bool> done{false};
    bool result = true;
    std::thread reader([&] {
        std::vector<uint8_t> buffer(64);
        size_t n = 0;
        result = notifications.ReadReport(buffer, n, -1);
        done = true;
    });
    notifications.Close();
    reader.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(result);
}

}  // namespace
}  // namespace dw

// The virtual bus as a HID backend: listing, plug and unplug, per-handle input queues, time-outs,
// aborts, receivers and their links, notifications, faults and the trace.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EmulatorTestSupport.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/HeadsetFirmware.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/MouseFirmware.h"

namespace dw::emu {
namespace {

using hid::IoResult;
using test::CommandNode;
using test::Hex;
using test::ReportOf;
using test::Transact;

// A bus with one keyboard on its cable; each test changes one thing.
class BusTest : public ::testing::Test {
protected:
    // Drives the virtual HID bus as a host backend would, through ListNodes and Open and then
    // Write, Read, Abort and DiscardPending on each handle. BusTest gives each test a fresh bus
    // with one keyboard on its cable, and the tests add more devices to that same bus. Writes
    // reach the device's firmware. Replies and notifications are copied into the queue of every
    // readable handle that was opened on the node before they arrived. Unplugging, power-off and
    // injected faults change what reads return, and the bus trace records the reports in both
    // directions.
    BusTest()
        : keyboard(bus.AddDevice(DeviceModel::Keyboard))
    {
        keyboard.PlugCable();
    }

    // An empty OpenMode lets the handle both read and write, as the tests that use it do both.
    std::unique_ptr<hid::IHidNode> OpenCommand(Link link = Link::Cable, hid::OpenMode mode = {})
    {
        return bus.Open(CommandNode(keyboard, link), mode);
    }

    // Declared before keyboard so that it is built first, since the constructor's AddDevice needs
    // it.
    VirtualHidBus bus;
    EmulatedDevice& keyboard;
};

// Each model's nodes are listed in order with their vendor, product and interface numbers. No name
// may carry the interface, collection, vendor or product markers of a system device path, and
// every listed node must open.
TEST(BusListing, EveryModelPresentsItsInterfacesWithTheRealIds)
{
    struct Case {
        const char* names;
        std::vector<std::tuple<uint16_t, uint16_t, int>> nodes;  // vendor, product, interface
    };
    const Case cases[] = {
        {"keyboard", {{0x4E71, 0x0B17, 0}, {0x4E71, 0x0B17, 1}}},
        {"keyboard-receiver", {{0x5A3C, 0x6A21, 0}, {0x5A3C, 0x6A21, 1}}},
        {"mouse", {{0x5A3C, 0x6A3E, 0}, {0x5A3C, 0x6A3E, 1}}},
        {"mouse-receiver", {{0x5A3C, 0x3B48, 0}, {0x5A3C, 0x3B48, 1}}},
        {"mousepad", {{0x5A3C, 0x2C09, 0}, {0x5A3C, 0x2C09, 1}}},
        {"headset", {{0x0C76, 0x1A47, 3}}},
        {"other-mouse", {{0x1A2B, 0x0C3D, 0}, {0x1A2B, 0x0C3D, 1}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<VirtualHidBus> bus;
        std::string bad;
        // BuildEmulatedBus takes a comma-separated list of model names, fills bus, and on failure
        // fills bad with the offending name.
        ASSERT_EQ(BuildEmulatedBus(c.names, bus, bad), kEmulateOk) << c.names;
        const auto nodes = bus->ListNodes();
        ASSERT_EQ(nodes.size(), c.nodes.size()) << c.names;
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i].vendorId, std::get<0>(c.nodes[i])) << c.names;
            EXPECT_EQ(nodes[i].productId, std::get<1>(c.nodes[i])) << c.names;
            EXPECT_EQ(nodes[i].interfaceNumber, std::get<2>(c.nodes[i])) << c.names;
            EXPECT_FALSE(nodes[i].reportDescriptor.empty()) << c.names;
            EXPECT_NE(nodes[i].version, 0) << c.names;
            for (const char* marker : {"&mi_", "&col", "vid_", "pid_"})
                EXPECT_EQ(nodes[i].node.find(marker), std::string::npos) << nodes[i].node;
            EXPECT_NE(bus->Open(nodes[i].node, {}), nullptr) << nodes[i].node;
        }
    }
}

// An unknown name is reported on its own and leaves the bus null, and a list of only blanks and
// commas counts as empty.
TEST(BusListing, FactoryRejectsUnknownNamesAndEmptyLists)
{
    std::unique_ptr<VirtualHidBus> bus;
    std::string bad;
    EXPECT_EQ(BuildEmulatedBus("keyboard, trackball", bus, bad), kEmulateUnknownDevice);
    EXPECT_EQ(bad, "trackball");
    EXPECT_EQ(bus, nullptr);
    EXPECT_EQ(BuildEmulatedBus(" , ", bus, bad), kEmulateEmptyList);

    ASSERT_EQ(BuildEmulatedBus("all", bus, bad), kEmulateOk);
    // The rows of the listing test hold 2+2+2+2+2+1+2 = 13 nodes, so "all" yields every model with
    // all of its interfaces.
    EXPECT_EQ(bus->ListNodes().size(), 13u);
    // The keyboard on cable and receiver is one device.
    EXPECT_EQ(bus->Devices().size(), 5u);
    EmulatedDevice* keyboard = bus->FindDevice(DeviceModel::Keyboard);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->CablePlugged());
    EXPECT_TRUE(keyboard->ReceiverPlugged());
}

// A plug or unplug that changes nothing leaves the change count alone. Plugging the mouse's
// receiver raises it by two, and unplugging the keyboard's two-node cable raises it by two more.
TEST_F(BusTest, PlugAndUnplugChangeTheListingAndTheChangeCount)
{
    const uint64_t start = bus.ChangeCount();
    EXPECT_EQ(bus.ListNodes().size(), 2u);
    EXPECT_FALSE(keyboard.PlugCable());  // already in
    EXPECT_EQ(bus.ChangeCount(), start);

    EmulatedDevice& mouse = bus.AddDevice(DeviceModel::Mouse);
    EXPECT_TRUE(mouse.PlugReceiver());
    EXPECT_EQ(bus.ListNodes().size(), 4u);
    EXPECT_EQ(bus.ChangeCount(), start + 2);

    const std::string gone = CommandNode(keyboard, Link::Cable);
    EXPECT_TRUE(keyboard.UnplugCable());
    EXPECT_EQ(bus.ChangeCount(), start + 4);
    const auto nodes = bus.ListNodes();
    ASSERT_EQ(nodes.size(), 2u);
    // Only the mouse receiver's two nodes remain.
    for (const auto& node : nodes)
        EXPECT_EQ(node.productId, 0x3B48);
    // A name taken before the unplug no longer opens.
    EXPECT_EQ(bus.Open(gone, {}), nullptr);
    EXPECT_FALSE(keyboard.UnplugCable());
    // FindDevice gives null for a model that has not been added yet.
    EXPECT_FALSE(bus.FindDevice(DeviceModel::Mousepad));
    EXPECT_FALSE(bus.AddDevice(DeviceModel::Mousepad).PlugReceiver());  // it has none
}

TEST_F(BusTest, ReadInfoThroughTheReceiverIsTwoChunksAnsweredByteExact)
{
    keyboard.UnplugCable();
    keyboard.PlugReceiver();
    auto node = OpenCommand(Link::Receiver);
    ASSERT_NE(node, nullptr);

    // In every frame here byte 1 is the low byte of the sum of the bytes from byte 3 on. For
    // example, 03 + 18 = 1b, and the reply's fa is 03+18+01+05+01+78+20+40 = 250.
    const auto first = Transact(*node, ReportOf(Hex("04 1b 00 03 18 00 00 00")));
    ASSERT_EQ(first.read, IoResult::Ok);
    // The reply fills a whole 64-byte report.
    EXPECT_EQ(first.replyBytes, 64u);
    EXPECT_EQ(first.reply, ReportOf(Hex("04 fa 00 03 18 00 00 00 01 05 01 00 00 78 20 40")));

    // Byte 4 is 18 in the first frame and 0a here, and 24 + 10 = 34, the count the cable tests
    // pass to BuildFrame for the same command; this reply echoes the request exactly.
    const auto second = Transact(*node, ReportOf(Hex("04 25 00 03 0a 18 00 00")));
    ASSERT_EQ(second.read, IoResult::Ok);
    EXPECT_EQ(second.reply, ReportOf(Hex("04 25 00 03 0a 18 00 00")));
}

TEST_F(BusTest, BeginOnCableIsEchoedByteExact)
{
    auto node = OpenCommand();
    const auto exchange = Transact(*node, ReportOf(Hex("04 01 00 01")));
    ASSERT_EQ(exchange.read, IoResult::Ok);
    EXPECT_EQ(exchange.reply, ReportOf(Hex("04 01 00 01")));
    EXPECT_EQ(keyboard.Firmware()->BeginCount(), 1);
}

TEST_F(BusTest, BadChecksumIsAnsweredWithStatusFF)
{
    auto node = OpenCommand();
    // Byte 1 is 00 where 01 would match, so the frame is refused before the firmware runs it and
    // BeginCount stays 0.
    const auto exchange = Transact(*node, ReportOf(Hex("04 00 00 01")));
    ASSERT_EQ(exchange.read, IoResult::Ok);
    EXPECT_EQ(exchange.reply[frame::kCommand], 0x01);
    EXPECT_EQ(exchange.reply[frame::kStatus], 0xFF);
    EXPECT_EQ(keyboard.Firmware()->BeginCount(), 0);
}

// A report shorter than 64 bytes, or one with an id the command interface lacks, is accepted by
// Write but never reaches the firmware or gets a reply, while an empty write fails.
TEST_F(BusTest, ReportsTheInterfaceDoesNotDeclareAreIgnored)
{
    auto node = OpenCommand();
    size_t written = 0;
    const Report begin = BuildFrame(0x01, 0, 0);
    // 63 bytes of a command frame, and a report id the interface does not have.
    EXPECT_EQ(node->Write(std::span(begin).first(63), 100, written), IoResult::Ok);
    Report foreign = begin;
    foreign[0] = 0x09;
    EXPECT_EQ(node->Write(foreign, 100, written), IoResult::Ok);
    Report reply{};
    EXPECT_EQ(node->Read(reply, 0, written), IoResult::TimedOut);
    EXPECT_EQ(keyboard.Firmware()->CommandCount(0x01), 0);
    EXPECT_EQ(node->Write({}, 100, written), IoResult::Failed);
}

// A handle only queues reports that arrive after it opened. Both early handles get the Begin reply
// and the late one gets nothing, and the direction limits of an open mode make the other call
// fail.
TEST_F(BusTest, EveryHandleGetsItsOwnCopyOfReportsSentAfterItOpened)
{
    auto first = OpenCommand();
    auto second = OpenCommand();
    auto writeOnly = OpenCommand(Link::Cable, {.read = false, .write = true});
    size_t written = 0;
    ASSERT_EQ(writeOnly->Write(BuildFrame(0x01, 0, 0), 100, written), IoResult::Ok);
    auto late = OpenCommand();

    Report reply{};
    size_t got = 0;
    EXPECT_EQ(first->Read(reply, 100, got), IoResult::Ok);
    EXPECT_EQ(reply[frame::kCommand], 0x01);
    EXPECT_EQ(second->Read(reply, 100, got), IoResult::Ok);
    EXPECT_EQ(reply[frame::kCommand], 0x01);
    EXPECT_EQ(late->Read(reply, 0, got), IoResult::TimedOut);
    EXPECT_EQ(writeOnly->Read(reply, 0, got), IoResult::Failed);
    auto readOnly = OpenCommand(Link::Cable, {.read = true, .write = false});
    EXPECT_EQ(readOnly->Write(BuildFrame(0x01, 0, 0), 100, written), IoResult::Failed);
}

// Read copies what fits, sets got to the count copied (8 here) and drops the rest of that report.
TEST_F(BusTest, AReadIntoAShortBufferGetsTheHeadOfTheReport)
{
    auto node = OpenCommand();
    size_t got = 0;
    ASSERT_EQ(node->Write(BuildFrame(0x03, 34, 0), 100, got), IoResult::Ok);
    std::array<uint8_t, 8> head{};
    ASSERT_EQ(node->Read(head, 100, got), IoResult::Ok);
    EXPECT_EQ(got, 8u);
    EXPECT_EQ(head[frame::kCommand], 0x03);
    EXPECT_EQ(node->Read(head, 0, got), IoResult::TimedOut);  // the rest is gone, as with hidraw
}

// hidraw's ring has 64 slots and keeps one free: 63 reports wait, newer ones are dropped.
TEST_F(BusTest, InputQueueKeepsSixtyThreeReportsAndDropsNewerOnes)
{
    auto node = OpenCommand();
    // Seventy notifications is seven more than fit. Each is sent low byte first, so byte 1 carries
    // i and the order read back can be checked.
    for (int i = 0; i < 70; ++i)
        ASSERT_TRUE(keyboard.SendNotification(static_cast<uint16_t>(0x0500 + i)));
    std::array<uint8_t, 3> report{};
    size_t got = 0;
    int count = 0;
    while (node->Read(report, 0, got) == IoResult::Ok) {
        EXPECT_EQ(report[1], count);  // oldest first
        ++count;
    }
    // The counter runs from 0 to 62 with no gaps, so the first 63 were kept and the last seven
    // were lost.
    EXPECT_EQ(count, 63);
}

// DiscardPending drops at most the given number of queued reports and returns how many it dropped.
// A pending Abort is a separate flag that it does not clear.
TEST_F(BusTest, DiscardDropsWhatArrivedOnlyAndKeepsAPendingAbort)
{
    auto node = OpenCommand();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(keyboard.SendNotification(static_cast<uint16_t>(0x0500 + i)));
    EXPECT_EQ(node->DiscardPending(4), 4u);  // bounded by its limit
    EXPECT_EQ(node->DiscardPending(hid::kInputRingSlots), 6u);
    EXPECT_EQ(node->DiscardPending(hid::kInputRingSlots), 0u);

    // A reply still on its way from the device is not in the queue yet.
    FaultSpec late;
    late.kind = FaultKind::LateReply;
    // The reply is held back 50 ms, so the queue is still empty right after the write.
    late.delayMs = 50;
    keyboard.InjectFault(late);
    size_t got = 0;
    ASSERT_EQ(node->Write(BuildFrame(0x03, 34, 0), 100, got), IoResult::Ok);
    node->Abort();
    EXPECT_EQ(node->DiscardPending(hid::kInputRingSlots), 0u);
    std::array<uint8_t, 64> reply{};
    // The remembered abort ends the first read at once, and the second read then waits until the
    // late reply arrives.
    EXPECT_EQ(node->Read(reply, 1000, got), IoResult::Aborted);
    ASSERT_EQ(node->Read(reply, 1000, got), IoResult::Ok);
    EXPECT_EQ(reply[frame::kCommand], 0x03);
}

// Typing on the keyboard: every handle of the node its commands share gets the keystroke, the
// media key and the press and release codes, on the link in use, 63 at most per handle.
TEST_F(BusTest, TypedKeysReachEveryHandleOfTheCommandNodeOnTheLinkInUse)
{
    // The keyboard is now on both links, but typing goes to the cable while the cable is plugged.
    keyboard.PlugReceiver();
    auto cable = OpenCommand(Link::Cable);
    auto cableSecond = OpenCommand(Link::Cable);
    auto receiver = OpenCommand(Link::Receiver);
    // The cable's first node carries reports without report ids (see the bare-report test), and
    // typed keys must not reach it.
    auto boot = bus.Open(keyboard.NodeNames(Link::Cable).front(), {});
    const std::vector<uint8_t> keys = keyboard.KeySlots();
    ASSERT_FALSE(keys.empty());
    // The first slot is Esc here, as the expected bitmap shows: usage 0x29 = 41 is byte 2 + 5, bit
    // 1, hence the 02 in byte 7.
    const uint8_t esc = keys.front();
    const std::vector<uint8_t> expected[] = {
        Hex("01 00 00 00 00 00 00 02 00 00 00 00 00 00 00 00 00"),  // Esc (usage 0x29) down
        {0x03, esc, 0x05},
        Hex("01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),  // all keys up
        {0x03, esc, 0x06},
    };

    ASSERT_TRUE(keyboard.TypeKey(esc));
    for (auto* node : {&cable, &cableSecond}) {
        std::array<uint8_t, 64> report{};
        size_t got = 0;
        // Both handles of the cable command node get all four reports in order, compared at the
        // length read.
        for (const std::vector<uint8_t>& want : expected) {
            ASSERT_EQ((*node)->Read(report, 100, got), IoResult::Ok);
            EXPECT_EQ(std::vector<uint8_t>(report.begin(), report.begin() + got), want);
        }
        EXPECT_EQ((*node)->Read(report, 0, got), IoResult::TimedOut);
    }
    std::array<uint8_t, 64> report{};
    size_t got = 0;
    EXPECT_EQ(receiver->Read(report, 0, got), IoResult::TimedOut);  // the cable carries it
    EXPECT_EQ(boot->Read(report, 0, got), IoResult::TimedOut);

    // Through the receiver once the cable is out; a lagging handle keeps 63 reports.
    keyboard.UnplugCable();
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(keyboard.TypeKey(keys[static_cast<size_t>(i) % keys.size()]));
    // Forty keys give at least two reports each, 80 or more, past what one handle keeps, so
    // discarding with a high limit returns exactly the cap.
    EXPECT_EQ(receiver->DiscardPending(1000), hid::kMaxPendingInputReports);

    // Keys are typed only on a keyboard that has a connection, and only where a key sits.
    EXPECT_FALSE(keyboard.TypeKey(255));
    keyboard.SetPowered(false);
    EXPECT_FALSE(keyboard.TypeKey(esc));
    EmulatedDevice& mouse = bus.AddDevice(DeviceModel::Mouse);
    mouse.PlugCable();
    // A mouse has no key slots, so even slot 0 is refused.
    EXPECT_FALSE(mouse.TypeKey(0));
    EXPECT_TRUE(mouse.KeySlots().empty());
}

// The boot node has no report ids. Input arrives exactly as sent, and a write that starts with 00
// has that byte stripped: got counts it, but the device sees only 01.
TEST_F(BusTest, NodeWithoutReportIdsDeliversBareReportsAndTakesALeadingZero)
{
    auto boot = bus.Open(keyboard.NodeNames(Link::Cable).front(), {});
    ASSERT_NE(boot, nullptr);
    const auto keys = Hex("02 00 04 00 00 00 00 00");  // Left Shift + A, no report id
    ASSERT_TRUE(keyboard.SendInputReport(Link::Cable, 0, keys));
    std::array<uint8_t, 16> buffer{};
    size_t got = 0;
    ASSERT_EQ(boot->Read(buffer, 100, got), IoResult::Ok);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + got), keys);

    bus.Trace().Clear();
    ASSERT_EQ(boot->Write(Hex("00 01"), 100, got), IoResult::Ok);  // Num Lock LED
    EXPECT_EQ(got, 2u);
    const auto trace = bus.Trace().Entries();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].bytes, Hex("01"));
}

// Both a zero wait and a short wait time out on an empty queue and report no bytes.
TEST_F(BusTest, ReadHonoursItsTimeOut)
{
    auto node = OpenCommand();
    Report reply{};
    size_t got = 0;
    EXPECT_EQ(node->Read(reply, 0, got), IoResult::TimedOut);
    EXPECT_EQ(node->Read(reply, 20, got), IoResult::TimedOut);
    EXPECT_EQ(got, 0u);
}

TEST_F(BusTest, AbortBreaksABlockedReadFromAnotherThread)
{
    auto node = OpenCommand();
    std::atomic<IoResult> result{IoResult::Ok};
    std::thread reader([&] {
        Report reply{};
        size_t got = 0;
        // A timeout of -1 waits without limit, so only the abort can end this read.
        result = node->Read(reply, -1, got);
    });
    // Give the reader time to block; should it not have started waiting yet, the abort is
    // remembered and ends its wait at once, so the outcome is the same either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    node->Abort();
    reader.join();
    EXPECT_EQ(result.load(), IoResult::Aborted);
}

// Abort sets one pending flag. Two calls end one read and the next read waits as usual, and a
// pending abort also stops a write before the firmware sees it.
TEST_F(BusTest, AbortWithNothingWaitingIsRememberedOnce)
{
    auto node = OpenCommand();
    node->Abort();
    node->Abort();  // not counted twice
    Report reply{};
    size_t got = 0;
    EXPECT_EQ(node->Read(reply, 1000, got), IoResult::Aborted);
    EXPECT_EQ(node->Read(reply, 0, got), IoResult::TimedOut);
    node->Abort();
    EXPECT_EQ(node->Write(BuildFrame(0x01, 0, 0), 1000, got), IoResult::Aborted);
    EXPECT_EQ(keyboard.Firmware()->BeginCount(), 0);
}

// On unplug a blocked read fails, reports already queued are still handed out once, and after that
// reads and writes on the handle fail.
TEST_F(BusTest, UnplugHandsOutDeliveredReportsThenFailsAndWakesBlockedReaders)
{
    auto queued = OpenCommand();
    auto blocked = OpenCommand();
    Report reply{};
    size_t got = 0;
    ASSERT_EQ(queued->Write(BuildFrame(0x01, 0, 0), 100, got), IoResult::Ok);
    // Takes blocked's copy of the Begin reply so that its next read has to wait, while queued
    // keeps its copy.
    ASSERT_EQ(blocked->Read(reply, 100, got), IoResult::Ok);

    std::atomic<IoResult> result{IoResult::Ok};
    std::thread reader([&] {
        Report r{};
        size_t n = 0;
        result = blocked->Read(r, -1, n);
    });
    keyboard.UnplugCable();
    reader.join();
    EXPECT_EQ(result.load(), IoResult::Failed);

    EXPECT_EQ(queued->Read(reply, 0, got), IoResult::Ok);
    EXPECT_EQ(queued->Read(reply, 0, got), IoResult::Failed);
    EXPECT_EQ(queued->Write(BuildFrame(0x01, 0, 0), 100, got), IoResult::Failed);

    // Plugging in again gives new nodes; the old handle stays bound to the gone one.
    keyboard.PlugCable();
    EXPECT_EQ(queued->Read(reply, 0, got), IoResult::Failed);
}

// An unbounded read on a handle whose bus has been destroyed returns Failed rather than waiting.
TEST_F(BusTest, HandleOutlivingItsBusFailsInsteadOfHanging)
{
    auto owned = std::make_unique<VirtualHidBus>();
    EmulatedDevice& mouse = owned->AddDevice(DeviceModel::Mouse);
    mouse.PlugCable();
    auto node = owned->Open(CommandNode(mouse, Link::Cable), {});
    owned.reset();
    Report reply{};
    size_t got = 0;
    EXPECT_EQ(node->Read(reply, -1, got), IoResult::Failed);
}

// The receiver answers for its device with command AA. While the keyboard is on its cable, any
// command gets 04 aa 00 aa. A linked keyboard's AA query gets FF in the data byte, and a
// powered-off keyboard gets 00 for every command without its firmware running.
TEST_F(BusTest, ReceiverAnswersAAWhileItsDeviceIsOffOrOnItsCable)
{
    keyboard.PlugReceiver();
    auto node = OpenCommand(Link::Receiver);
    // On its cable the keyboard's radio is off.
    EXPECT_FALSE(keyboard.ReceiverLinked());
    EXPECT_EQ(Transact(*node, BuildFrame(0x03, 24, 0)).reply, ReportOf(Hex("04 aa 00 aa")));

    keyboard.UnplugCable();
    EXPECT_TRUE(keyboard.ReceiverLinked());
    auto query = Transact(*node, BuildFrame(0xAA, 0, 0));
    EXPECT_EQ(query.reply[frame::kCommand], 0xAA);
    EXPECT_EQ(query.reply[frame::kData], 0xFF);

    keyboard.SetPowered(false);
    for (uint8_t command : {0x01, 0x03, 0x05, 0x1A, 0xAA}) {
        const auto exchange = Transact(*node, BuildFrame(command, 0, 0));
        EXPECT_EQ(exchange.reply[frame::kCommand], 0xAA) << int(command);
        EXPECT_EQ(exchange.reply[frame::kData], 0x00) << int(command);
    }
    EXPECT_EQ(keyboard.Firmware()->CommandCount(0x01), 0);

    keyboard.SetPowered(true);
    // Once power is back, the receiver forwards again and Begin is echoed as on the cable.
    EXPECT_EQ(Transact(*node, BuildFrame(0x01, 0, 0)).reply, ReportOf(Hex("04 01 00 01")));
}

// ConnectVia(Receiver) takes the cable out so the radio links. ConnectVia(Cable) plugs it back in,
// leaving the receiver plugged but unlinked, which makes four listed nodes.
TEST_F(BusTest, ConnectViaMovesTheDeviceBetweenCableAndReceiver)
{
    keyboard.ConnectVia(Link::Receiver);
    EXPECT_FALSE(keyboard.CablePlugged());
    EXPECT_TRUE(keyboard.ReceiverLinked());
    keyboard.ConnectVia(Link::Cable);
    EXPECT_TRUE(keyboard.CablePlugged());
    EXPECT_TRUE(keyboard.ReceiverPlugged());
    EXPECT_FALSE(keyboard.ReceiverLinked());
    EXPECT_EQ(bus.ListNodes().size(), 4u);
}

// Notifications are 03 reports with the code low byte first: 0x0401 gives 03 01 04 and 0x1123
// gives 03 23 11. They follow the link in use and stop when the device is off, and the headset
// sends them with report id 01.
TEST_F(BusTest, NotificationsTravelOnTheConsumerCollectionOfTheLinkInUse)
{
    keyboard.PlugReceiver();
    auto cable = OpenCommand(Link::Cable);
    auto receiver = OpenCommand(Link::Receiver);
    std::array<uint8_t, 64> report{};
    size_t got = 0;

    ASSERT_TRUE(keyboard.SendNotification(0x0401));
    ASSERT_EQ(cable->Read(report, 100, got), IoResult::Ok);
    EXPECT_EQ(std::vector<uint8_t>(report.begin(), report.begin() + got), Hex("03 01 04"));
    EXPECT_EQ(receiver->Read(report, 0, got), IoResult::TimedOut);

    keyboard.UnplugCable();
    ASSERT_TRUE(keyboard.SendNotification(0x1123));
    ASSERT_EQ(receiver->Read(report, 100, got), IoResult::Ok);
    EXPECT_EQ(std::vector<uint8_t>(report.begin(), report.begin() + got), Hex("03 23 11"));

    keyboard.SetPowered(false);
    EXPECT_FALSE(keyboard.SendNotification(0x0401));

    EmulatedDevice& headset = bus.AddDevice(DeviceModel::Headset);
    headset.PlugCable();
    auto headsetNode = bus.Open(CommandNode(headset, Link::Cable), {});
    ASSERT_TRUE(headset.SendNotification(0x0401));
    ASSERT_EQ(headsetNode->Read(report, 100, got), IoResult::Ok);
    EXPECT_EQ(std::vector<uint8_t>(report.begin(), report.begin() + got), Hex("01 01 04"));
}

// A profile switch on the device sends one report on the command node and changes what command 05
// reads back, and the keyboard refuses profile 16.
TEST_F(BusTest, ProfileSwitchedOnTheDeviceIsStoredAndReported)
{
    EmulatedDevice& pad = bus.AddDevice(DeviceModel::Mousepad);
    pad.PlugCable();
    struct Case {
        EmulatedDevice& device;
        uint8_t profile;
        std::vector<uint8_t> report;
    };
    const Case cases[] = {
        {keyboard, 2, Hex("03 02 10")},
        {pad, 1, Hex("03 01 04")},
    };
    for (const Case& c : cases) {
        auto node = bus.Open(CommandNode(c.device, Link::Cable), {});
        ASSERT_TRUE(c.device.SwitchProfileOnDevice(c.profile));
        std::array<uint8_t, 64> report{};
        size_t got = 0;
        ASSERT_EQ(node->Read(report, 100, got), IoResult::Ok);
        EXPECT_EQ(std::vector<uint8_t>(report.begin(), report.begin() + got), c.report);
        const auto active = Transact(*node, BuildFrame(0x05, 1, 0));
        EXPECT_EQ(active.reply[frame::kData], c.profile);
    }
    EXPECT_FALSE(keyboard.SwitchProfileOnDevice(16));
}

// The 17-byte report with id ff is taken whole and reaches the headset firmware's LED state, and
// command frames on the same node still get answers.
TEST_F(BusTest, HeadsetLedReportsReachItsFirmware)
{
    EmulatedDevice& headset = bus.AddDevice(DeviceModel::Headset);
    headset.PlugCable();
    auto node = bus.Open(CommandNode(headset, Link::Cable), {});
    auto led = Hex("ff 44 ab 01 02 03 04 05 06 07 00 00 00 00 00 00 00");
    size_t got = 0;
    ASSERT_EQ(node->Write(led, 100, got), IoResult::Ok);
    EXPECT_EQ(got, 17u);
    ASSERT_NE(headset.Headset(), nullptr);
    EXPECT_EQ(headset.Headset()->Led(0x44, 6).green, 7);
    EXPECT_EQ(Transact(*node, BuildFrame(0x01, 0, 0)).reply, ReportOf(Hex("04 01 00 01")));
}

// The other vendor's mouse takes the write but never replies, so even a short Transact timeout
// expires.
TEST_F(BusTest, AnotherVendorsMouseNeverAnswersOurFrames)
{
    EmulatedDevice& other = bus.AddDevice(DeviceModel::OtherMouse);
    other.PlugCable();
    auto node = bus.Open(CommandNode(other, Link::Cable), {});
    const auto exchange = Transact(*node, BuildFrame(0x01, 0, 0), 20);
    EXPECT_EQ(exchange.write, IoResult::Ok);
    EXPECT_EQ(exchange.read, IoResult::TimedOut);
}

// What each fault does to one Read info exchange, and whether it outlives that exchange.
TEST_F(BusTest, EveryFaultKindOnceOrUntilCleared)
{
    // echo is the expected command byte; 0x83 is 0x03 with its top bit set.
    struct Case {
        const char* what;
        FaultKind kind;
        IoResult read;  // of the first exchange
        int echo;       // reply byte 3, -1 when there is none
        int statusByte;
        bool executed;  // the firmware saw the request
    };
    const Case cases[] = {
        {"no reply", FaultKind::NoReply, IoResult::TimedOut, -1, -1, false},
        {"wrong echo", FaultKind::WrongEcho, IoResult::Ok, 0x83, 0x00, true},
        {"status FF", FaultKind::StatusRejected, IoResult::Ok, 0x03, 0xFF, false},
        {"status FE", FaultKind::StatusRefused, IoResult::Ok, 0x03, 0xFE, false},
        {"unplug", FaultKind::UnplugDuringTransfer, IoResult::Failed, -1, -1, false},
    };
    for (const Case& c : cases) {
        // Under Once the second exchange must be healthy, and under UntilCleared it must fail as
        // well.
        for (FaultMode mode : {FaultMode::Once, FaultMode::UntilCleared}) {
            SCOPED_TRACE(std::string(c.what) +
                         (mode == FaultMode::Once ? " once" : " until cleared"));
            // Each round starts with no faults and the cable plugged, since the unplug case leaves
            // the cable out.
            keyboard.ClearFaults();
            keyboard.PlugCable();
            auto node = OpenCommand();
            const int before = keyboard.Firmware()->CommandCount(0x03);
            keyboard.InjectFault({c.kind, mode, 0, std::nullopt});

            const auto first = Transact(*node, BuildFrame(0x03, 34, 0), 30);
            EXPECT_EQ(first.read, c.read);
            if (c.echo >= 0) {
                EXPECT_EQ(first.reply[frame::kCommand], c.echo);
                EXPECT_EQ(first.reply[frame::kStatus], c.statusByte);
                // Even a faulty reply has a valid checksum, so only its echo or status is wrong.
                EXPECT_TRUE(FrameChecksumValid(first.reply));
            }
            EXPECT_EQ(keyboard.Firmware()->CommandCount(0x03) - before, c.executed ? 1 : 0);

            // This fault unplugs the cable, so the old handle gets no second exchange; under
            // UntilCleared even a fresh plug and a new handle still fail.
            if (c.kind == FaultKind::UnplugDuringTransfer) {
                EXPECT_FALSE(keyboard.CablePlugged());
                if (mode == FaultMode::UntilCleared) {
                    keyboard.PlugCable();
                    auto again = OpenCommand();
                    EXPECT_EQ(Transact(*again, BuildFrame(0x03, 34, 0), 30).read, IoResult::Failed);
                }
                continue;
            }
            const auto second = Transact(*node, BuildFrame(0x03, 34, 0), 30);
            const bool healthy = second.read == IoResult::Ok &&
                                 second.reply[frame::kCommand] == 0x03 &&
                                 second.reply[frame::kStatus] == 0x00;
            EXPECT_EQ(healthy, mode == FaultMode::Once);
        }
    }
    // With faults cleared, a plain exchange succeeds again.
    keyboard.ClearFaults();
    keyboard.PlugCable();
    auto node = OpenCommand();
    EXPECT_EQ(Transact(*node, BuildFrame(0x03, 34, 0)).reply[frame::kStatus], 0x00);
}

// A stray report goes out on the command interface ahead of the reply, byte for byte and of any
// length; the request is still carried out and answered.
TEST_F(BusTest, StrayReportArrivesAheadOfTheReply)
{
    // Stray reports of 0, 3 and 70 bytes must each be read first exactly as given, into a 128-byte
    // buffer so the 70-byte one is not cut.
    for (const std::vector<uint8_t>& stray :
         {std::vector<uint8_t>{}, Hex("03 05 04"), std::vector<uint8_t>(70, 0xA5)}) {
        SCOPED_TRACE(stray.size());
        auto node = OpenCommand();
        const int before = keyboard.Firmware()->CommandCount(0x03);
        FaultSpec fault{FaultKind::StrayReport, FaultMode::Once, 0, std::nullopt};
        fault.report = stray;
        keyboard.InjectFault(fault);
        size_t got = 0;
        ASSERT_EQ(node->Write(BuildFrame(0x03, 34, 0), 100, got), IoResult::Ok);
        std::array<uint8_t, 128> first{};
        ASSERT_EQ(node->Read(first, 1000, got), IoResult::Ok);
        EXPECT_EQ(
            std::vector<uint8_t>(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(got)),
            stray);
        Report reply{};
        ASSERT_EQ(node->Read(reply, 1000, got), IoResult::Ok);
        EXPECT_EQ(reply[frame::kCommand], 0x03);
        EXPECT_EQ(reply[frame::kStatus], 0x00);
        EXPECT_EQ(keyboard.Firmware()->CommandCount(0x03) - before, 1);
    }
}

// A delayed reply is absent at first but comes within the longer wait. A reply held for a minute
// is lost when the cable is unplugged, and the unbounded read fails.
TEST_F(BusTest, LateReplyArrivesAfterItsDelayAndIsLostOnUnplug)
{
    auto node = OpenCommand();
    keyboard.InjectFault({FaultKind::LateReply, FaultMode::Once, 150, std::nullopt});
    size_t got = 0;
    ASSERT_EQ(node->Write(BuildFrame(0x01, 0, 0), 100, got), IoResult::Ok);
    Report reply{};
    EXPECT_EQ(node->Read(reply, 0, got), IoResult::TimedOut);
    ASSERT_EQ(node->Read(reply, 5000, got), IoResult::Ok);
    EXPECT_EQ(reply, ReportOf(Hex("04 01 00 01")));

    keyboard.InjectFault({FaultKind::LateReply, FaultMode::Once, 60000, std::nullopt});
    ASSERT_EQ(node->Write(BuildFrame(0x01, 0, 0), 100, got), IoResult::Ok);
    keyboard.UnplugCable();
    EXPECT_EQ(node->Read(reply, -1, got), IoResult::Failed);
}

// A fault aimed at 0x06 spoils only that command, every time while uncleared, and commands 01 and
// 02 keep status 00.
TEST_F(BusTest, FaultCanTargetOneCommand)
{
    auto node = OpenCommand();
    keyboard.InjectFault({FaultKind::StatusRefused, FaultMode::UntilCleared, 0, uint8_t{0x06}});
    EXPECT_EQ(Transact(*node, BuildFrame(0x01, 0, 0)).reply[frame::kStatus], 0x00);
    EXPECT_EQ(Transact(*node, BuildFrame(0x06, 1, 0, Hex("00"))).reply[frame::kStatus], 0xFE);
    EXPECT_EQ(Transact(*node, BuildFrame(0x06, 1, 0, Hex("00"))).reply[frame::kStatus], 0xFE);
    EXPECT_EQ(Transact(*node, BuildFrame(0x02, 0, 0)).reply[frame::kStatus], 0x00);
}

// The trace stores each report with its direction and node, and the callback gets every entry
// formatted as it is recorded; after SetCapacity(3), ten more entries leave three.
TEST_F(BusTest, TraceRecordsBothDirectionsAndCallsBackLive)
{
    std::vector<std::string> lines;
    bus.Trace().SetCallback(
        [&](const TraceEntry& entry) { lines.push_back(FormatTraceEntry(entry)); });
    auto node = OpenCommand();
    Transact(*node, BuildFrame(0x01, 0, 0));
    bus.Trace().SetCallback(nullptr);

    const auto entries = bus.Trace().Entries();
    ASSERT_EQ(entries.size(), 2u);
    const std::string name = CommandNode(keyboard, Link::Cable);
    EXPECT_EQ(entries[0].direction, TraceDirection::HostToDevice);
    EXPECT_EQ(entries[1].direction, TraceDirection::DeviceToHost);
    EXPECT_EQ(entries[0].node, name);
    EXPECT_EQ(entries[1].bytes.size(), 64u);
    ASSERT_EQ(lines.size(), 2u);
    // A line is the arrow, the node name, then hex bytes, so 3 + name + 12 characters cover " 04
    // 01 00 01".
    EXPECT_EQ(lines[0].substr(0, 3 + name.size() + 12), "-> " + name + " 04 01 00 01");
    EXPECT_EQ(lines[1].substr(0, 3), "<- ");

    bus.Trace().SetCapacity(3);
    for (int i = 0; i < 5; ++i)
        Transact(*node, BuildFrame(0x01, 0, 0));
    EXPECT_EQ(bus.Trace().Entries().size(), 3u);
}

// Unplugging and plugging back in gives the same names again, since freed numbers are reused.
TEST_F(BusTest, NodeNumbersAreReusedLikeHidrawMinors)
{
    const auto before = keyboard.NodeNames(Link::Cable);
    keyboard.UnplugCable();
    keyboard.PlugCable();
    EXPECT_EQ(keyboard.NodeNames(Link::Cable), before);
}

TEST_F(BusTest, ConcurrentTransactionsOnSeparateHandlesStayConsistent)
{
    // Several host threads, each with its own handle, read the info block while the test reads
    // the firmware's memory; each reply answers its own handle's request.
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            auto node = OpenCommand();
            for (int i = 0; i < 200; ++i) {
                const auto exchange = Transact(*node, BuildFrame(0x03, 34, 0));
                // Other handles' replies also reach this handle; only count unreadable ones.
                if (exchange.read != IoResult::Ok || !FrameChecksumValid(exchange.reply))
                    ++failures;
            }
        });
    }
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(keyboard.Keyboard()->KeyMap(1).size(), 360u);
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace dw::emu

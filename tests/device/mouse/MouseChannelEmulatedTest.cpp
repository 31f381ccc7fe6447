// The mouse's command channel against the emulated mouse, by cable and through the receiver:
// the info and button reads, DPI stages, a button table with a macro, the macro image and the
// recoil image as the mouse's memory shows them, the capacity rule, a receiver whose mouse is
// off, and an unplug in the middle of a macro write.

#include <gtest/gtest.h>

#include "device/mouse/CMouseCommandChannel.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/MouseFirmware.h"
#include "emulator/VirtualHidBus.h"
#include "profiles/MouseGroups.h"
#include "transport/CHidConnection.h"
#include "transport/DeviceKinds.h"
#include "transport/DeviceTables.h"
#include "transport/HidPathParsers.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

using emu::Link;

// An in-memory macro source. The count is always known, and asking for an index past the end gives
// `nullopt` instead of events.
class FakeMacros : public IMacroSource {
public:
    std::optional<size_t> MacroCount() const override { return macros.size(); }
    std::optional<MacroEvents> Events(size_t index) const override
    {
        return index < macros.size() ? std::optional(macros[index]) : std::nullopt;
    }
    std::vector<MacroEvents> macros;
};

// `count` events: a key going down and up again, `delay` ms apart.
MacroEvents Events(size_t count, uint8_t button)
{
    MacroEvents events;
    for (size_t i = 0; i < count; ++i)
        events.push_back({static_cast<uint32_t>(10 + i), 1, i % 2 == 0, button});
    return events;
}

// `devices` is the list passed to `BuildEmulatedBus`, and `link` is the path the mouse is expected
// to use.
struct LinkCase {
    const char* name;
    const char* devices;
    Link link;
};

// Lets googletest show a case by its name instead of by its raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

const LinkCase kCable{"cable", "mouse", Link::Cable};
const LinkCase kReceiver{"receiver", "mouse-receiver", Link::Receiver};

// The slot of each page button in the emulated mouse's factory table.
size_t FactorySlot(size_t button)
{
    // Scans the 3-byte entries for the first one equal to the button's factory code, so the first
    // match wins if a code appears twice. If no entry matches, it returns `kNoSlot`.
    const std::vector<uint8_t> table = emu::MouseFirmware::FactoryButtonTable();
    const Assignment& code = kMouseFactoryButtons[button];
    for (size_t slot = 0; slot * 3 < table.size(); ++slot) {
        if (Assignment{table[3 * slot], table[3 * slot + 1], table[3 * slot + 2]} == code)
            return slot;
    }
    return mousebuttons::kNoSlot;
}

std::vector<KeyEntry> FactoryButtons()
{
    // Each button has its factory code as both its default and its current assignment.
    std::vector<KeyEntry> buttons;
    for (size_t b = 0; b < kMouseButtonCount; ++b)
        buttons.push_back(MakeKeyEntry(static_cast<uint16_t>(b), kMouseFactoryButtons[b],
                                       kMouseFactoryButtons[b]));
    return buttons;
}

// Each test runs twice, once by cable and once through the receiver. `SetUp` builds the bus, finds
// the mouse and its firmware, makes the transport and the channel, and connects. The duration
// callback given to the channel does nothing.
class EmulatedMouse : public testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override
    {
        std::string bad;
        ASSERT_EQ(emu::BuildEmulatedBus(GetParam().devices, bus, bad), emu::kEmulateOk) << bad;
        device = bus->FindDevice(emu::DeviceModel::Mouse);
        ASSERT_NE(device, nullptr);
        firmware = device->Mouse();
        ASSERT_NE(firmware, nullptr);
        transport = std::make_unique<CDeviceTransport>(bus.get());
        channel = std::make_unique<CMouseCommandChannel>(*transport, kMouseFactoryButtons,
                                                         [](std::chrono::milliseconds) {});
        ASSERT_TRUE(Connect());
    }

    bool Receiver() const { return GetParam().link == Link::Receiver; }

    // If several rows match, the last one is used. The path returned is the first enumerated path
    // whose product, interface and collection all match that row. An empty string means no row
    // matched, enumeration failed, or no path matched.
    std::wstring CommandPath()
    {
        const uint16_t product = Receiver() ? pid::kMouseReceiver : pid::kMouse;
        const SupportedInterfaceRow* row = nullptr;
        for (const SupportedInterfaceRow& candidate : kSupportedInterfaces) {
            if (candidate.productId == product && candidate.role == role::kCommand)
                row = &candidate;
        }
        CHidConnection lister(bus.get());
        if (row == nullptr || !lister.EnumerateHidPaths())
            return {};
        while (std::optional<std::wstring> path = lister.NextHidPath()) {
            if (ProductIdOfPath(*path) == row->productId &&
                InterfaceNumberOfPath(*path) == row->interfaceNumber &&
                CollectionNumberOfPath(*path) == row->collectionNumber) {
                return *path;
            }
        }
        return {};
    }

    bool Connect()
    {
        const std::wstring path = CommandPath();
        if (path.empty())
            return false;
        // The connection is opened first and the link mode is set only after it succeeds. If there
        // is no path or the connect fails, the link mode is left as it was.
        if (!transport->Connect(Receiver() ? LinkSide::Receiver : LinkSide::Wired, path))
            return false;
        transport->SetLinkMode(Receiver() ? link::kReceiver : link::kWired);
        return true;
    }

    // Collects the command byte of each frame sent to the device, in order. Frames too short to
    // reach the command byte are skipped.
    std::vector<uint8_t> SentCommands()
    {
        std::vector<uint8_t> commands;
        for (const emu::TraceEntry& entry : bus->Trace().Entries()) {
            if (entry.direction == emu::TraceDirection::HostToDevice &&
                entry.bytes.size() > frame::kCommand) {
                commands.push_back(entry.bytes[frame::kCommand]);
            }
        }
        return commands;
    }

    std::unique_ptr<emu::VirtualHidBus> bus;
    emu::EmulatedDevice* device = nullptr;
    emu::MouseFirmware* firmware = nullptr;
    std::unique_ptr<CDeviceTransport> transport;
    std::unique_ptr<CMouseCommandChannel> channel;
};

TEST_P(EmulatedMouse, ReadFindsEveryButtonAtItsShuffledSlot)
{
    ASSERT_EQ(channel->ReadInfoAndButtons(), result::kSuccess);
    const MouseInfo info = channel->Info();
    EXPECT_EQ(info.buttonSlots, emu::MouseFirmware::kButtonSlots);
    EXPECT_EQ(info.sensorCode, mouseinfo::kTwoStepSensor);
    EXPECT_EQ(channel->ButtonTable(), emu::MouseFirmware::FactoryButtonTable());
    const ButtonSlotMap map = channel->SlotMap();
    for (size_t b = 0; b < kMouseButtonCount; ++b)
        EXPECT_EQ(map[b], FactorySlot(b)) << "button " << b;
    // Reading the info and buttons leaves no session open on the mouse.
    EXPECT_FALSE(firmware->SessionOpen());
}

TEST_P(EmulatedMouse, DpiStagesLandInProfileZero)
{
    const std::vector<DpiStage> stages = {{1, 0, 3, 3, 0xFF, 0, 0},
                                          {1, 0, 48, 48, 0, 0xFF, 0},
                                          {0, 0, 60, 60, 0x12, 0x34, 0x56},
                                          {1, 0, 70, 70, 0, 0, 0xFF}};
    MouseSettingsSource source;
    source.stages = stages;
    source.currentStage = 1;
    source.reportRate = 3;
    source.screenWidth = 1920;
    source.screenHeight = 1080;
    const std::vector<uint8_t> codes = {0x01, 0x02, 0x03};
    const MouseSettingsBlock block = BuildMouseSettingsBlock(source, codes);
    ASSERT_EQ(channel->WriteSettingsBlock(block, 0), result::kSuccess);

    const std::vector<uint8_t> memory = firmware->SettingsMemory();
    EXPECT_TRUE(std::equal(block.begin(), block.end(), memory.begin()));
    // Worked check, assuming 9 bytes per stage starting at 14: stage 2 starts at 14 + 18 = 32, and
    // its byte 2 holds the 60 that was given.
    EXPECT_EQ(memory[14 + 9 * 2 + 2], 60);
    // By the same arithmetic, stage 4 would start at 14 + 36 = 50.
    EXPECT_EQ(memory[14 + 9 * 4], 0);  // no fifth stage
    EXPECT_FALSE(firmware->SessionOpen());

    MouseSettingsBlock read{};
    ASSERT_EQ(channel->ReadSettingsBlock(read), result::kSuccess);
    EXPECT_EQ(read, block);
}

TEST_P(EmulatedMouse, ButtonTableWithAMacroAndItsImage)
{
    ASSERT_EQ(channel->ReadInfoAndButtons(), result::kSuccess);
    FakeMacros macros;
    macros.macros = {Events(2, 4), Events(4, 5), Events(6, 6)};
    std::vector<KeyEntry> buttons = FactoryButtons();
    buttons[3].current = {mousebuttons::kMacroType, 2, 0x01};  // macro 2 on forward
    buttons[8].current = {0x20, 0x00, 0x04};                   // a key on game mode

    // Three macros exist, but only macro 2 is assigned to a button, so it is the only one listed
    // and the only one written.
    const std::vector<size_t> used = channel->UsedMacros(buttons, macros.macros.size());
    ASSERT_EQ(used, std::vector<size_t>{2});
    ASSERT_EQ(channel->WriteButtonTable(0, buttons, macros.macros.size()), result::kSuccess);
    ASSERT_EQ(channel->WriteMacros(used, macros), 0);

    const std::vector<uint8_t> table = firmware->ButtonTable(0);
    const size_t forward = FactorySlot(3);
    // The entry reads 0x70, 0x00, 0x01, even though the page assignment named macro 2. The image
    // written holds macro 2 alone.
    EXPECT_EQ(std::vector<uint8_t>(table.begin() + 3 * forward, table.begin() + 3 * forward + 3),
              (std::vector<uint8_t>{0x70, 0x00, 0x01}));
    const size_t game = FactorySlot(8);
    EXPECT_EQ(table[3 * game + 2], 0x04);

    const std::vector<MacroEvents> written = {macros.macros[2]};
    const std::vector<uint8_t> image = BuildMacroImage(written);
    const std::vector<uint8_t> memory = firmware->MacroMemory();
    // One macro of six events: 16 + 2 + 4 + 4 × 6 = 46 bytes.
    ASSERT_EQ(image.size(), 16u + 2 + 4 + 4 * 6);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
}

TEST_P(EmulatedMouse, MacrosLargerThanTheMemoryAreRefusedAndNothingIsSent)
{
    ASSERT_EQ(channel->ReadInfoAndButtons(), result::kSuccess);
    const size_t capacity = channel->Info().macroCapacity;  // 2048
    // One macro: 16 + 2 + 4 + 4 c bytes. c = 506 fills 2046 bytes; 507 is 2 bytes too long.
    FakeMacros macros;
    macros.macros = {Events(507, 4)};
    // 16 + 2 + 4 + 2028 = 2050, which is the 2048 capacity plus 2.
    ASSERT_EQ(16 + 2 + 4 + 4 * 507, capacity + 2);
    const std::vector<size_t> list = {0};
    bus->Trace().Clear();
    EXPECT_EQ(channel->WriteMacros(list, macros), 1);
    // The oversized image is refused after the info read, and no macro write goes out. Through the
    // receiver, a link query and a second info read come first.
    EXPECT_EQ(SentCommands(),
              Receiver() ? (std::vector<uint8_t>{cmd::kLinkQuery, cmd::kReadInfo, cmd::kReadInfo})
                         : (std::vector<uint8_t>{cmd::kReadInfo}));

    macros.macros = {Events(506, 4)};
    EXPECT_EQ(channel->WriteMacros(list, macros), 0);
    // Bytes 2 and 3, taken low byte first, hold the image length for 506 events: 16 + 2 + 4 + 2024
    // = 2046.
    EXPECT_EQ(firmware->MacroMemory()[2] | firmware->MacroMemory()[3] << 8, 2046);
}

TEST_P(EmulatedMouse, EmptyMacroListSendsNothing)
{
    FakeMacros macros;
    macros.macros = {Events(2, 4)};
    bus->Trace().Clear();
    EXPECT_EQ(channel->WriteMacros({}, macros), 0);
    // With an empty list, not even a link query or an info read is sent.
    EXPECT_TRUE(SentCommands().empty());
}

TEST_P(EmulatedMouse, RecoilImageGoesInFiftySixByteChunksOnEveryLink)
{
    // Event counts of 12, 0, 6 and 18, so a gun with no events is included as well.
    std::vector<MacroEvents> guns = {Events(12, 1), Events(0, 1), Events(6, 2), Events(18, 3)};
    bus->Trace().Clear();
    ASSERT_EQ(channel->WriteRecoilPatterns(guns), 0);
    const std::vector<uint8_t> image = BuildMacroImage(guns);
    const std::vector<uint8_t> memory = firmware->RecoilMemory();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
    size_t recoilFrames = 0;
    for (uint8_t command : SentCommands())
        recoilFrames += command == cmd::kWriteRecoilImage;
    // Rounds up to whole frames. For example, a 100-byte image needs (100 + 55) / 56 = 2 frames.
    EXPECT_EQ(recoilFrames, (image.size() + 55) / 56);
    EXPECT_FALSE(firmware->SessionOpen());
}

TEST_P(EmulatedMouse, UnplugDuringAMacroWriteEndsWithMinusOneAndTheNextPlugInWorks)
{
    ASSERT_EQ(channel->ReadInfoAndButtons(), result::kSuccess);
    FakeMacros macros;
    macros.macros = {Events(40, 4)};
    const std::vector<size_t> list = {0};
    // The fault fires once, on the first macro-image write command, so the write after the replug
    // goes through.
    device->InjectFault(
        {emu::FaultKind::UnplugDuringTransfer, emu::FaultMode::Once, 0, cmd::kWriteMacroImage});
    EXPECT_EQ(channel->WriteMacros(list, macros), result::kWriteFailed);

    transport->Disconnect();
    if (Receiver())
        device->PlugReceiver();
    else
        device->PlugCable();
    // After the replug, the test reconnects and reads the info again before writing.
    ASSERT_TRUE(Connect());
    ASSERT_EQ(channel->ReadInfoAndButtons(), result::kSuccess);
    EXPECT_EQ(channel->WriteMacros(list, macros), 0);
    const std::vector<uint8_t> image = BuildMacroImage(macros.macros);
    const std::vector<uint8_t> memory = firmware->MacroMemory();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
}

TEST_P(EmulatedMouse, StatusIsReadOverTheLinkInUse)
{
    StatusBlock block{};
    ASSERT_EQ(channel->ReadStatus(block), result::kSuccess);
    EXPECT_EQ(block[kbstatus::kThroughReceiver], Receiver() ? 1 : 0);
    EXPECT_TRUE(channel->IsLinked());
}

INSTANTIATE_TEST_SUITE_P(Links, EmulatedMouse, testing::Values(kCable, kReceiver),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             return info.param.name;
                         });

// --- Receiver whose mouse is switched off ---------------------------------------------------------

class ReceiverWithoutMouse : public EmulatedMouse {};

// With the mouse powered off, reads and writes return `kNotLinked` or the results checked below.
// Only link queries reach the bus.
TEST_P(ReceiverWithoutMouse, EverySequenceStopsAfterTheLinkQuery)
{
    device->SetPowered(false);
    bus->Trace().Clear();
    EXPECT_FALSE(channel->IsLinked());
    EXPECT_EQ(channel->ReadInfoAndButtons(), result::kNotLinked);
    MouseSettingsBlock block{};
    // A marker byte, used to show that the failed read leaves the caller's block untouched.
    block[1] = 0x77;
    EXPECT_EQ(channel->ReadSettingsBlock(block), result::kNotLinked);
    EXPECT_EQ(block[1], 0x77);
    EXPECT_EQ(channel->WriteSettingsBlock(block, 0), result::kNotLinked);
    EXPECT_EQ(channel->WriteButtonTable(0, FactoryButtons(), 0), result::kNotLinked);
    FakeMacros macros;
    macros.macros = {Events(2, 4)};
    const std::vector<size_t> list = {0};
    EXPECT_EQ(channel->WriteMacros(list, macros), 0);
    EXPECT_EQ(channel->WriteRecoilPatterns({}), result::kWriteFailed);
    for (uint8_t command : SentCommands())
        EXPECT_EQ(command, cmd::kLinkQuery);
}

INSTANTIATE_TEST_SUITE_P(Receiver, ReceiverWithoutMouse, testing::Values(kReceiver),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             return info.param.name;
                         });

// --- A mouse announcing more slots than the table may hold -----------------------------------------

TEST(EmulatedMouseInfo, MoreThanOneHundredSeventySlotsStopTheReadAfterTheInfo)
{
    // Built directly rather than as a fixture, so the slot count can be set to 171 before the
    // first read. The path kept is the last wired command path that was enumerated.
    std::unique_ptr<emu::VirtualHidBus> bus;
    std::string bad;
    ASSERT_EQ(emu::BuildEmulatedBus("mouse", bus, bad), emu::kEmulateOk);
    emu::EmulatedDevice* device = bus->FindDevice(emu::DeviceModel::Mouse);
    device->Mouse()->SetSlotCount(171);
    CDeviceTransport transport(bus.get());
    CMouseCommandChannel channel(transport, kMouseFactoryButtons, [](std::chrono::milliseconds) {});
    CHidConnection lister(bus.get());
    ASSERT_TRUE(lister.EnumerateHidPaths());
    std::wstring path;
    while (std::optional<std::wstring> next = lister.NextHidPath()) {
        if (ProductIdOfPath(*next) == pid::kMouse &&
            CollectionNumberOfPath(*next) == kCommandCollection)
            path = *next;
    }
    ASSERT_TRUE(transport.Connect(LinkSide::Wired, path));
    transport.SetLinkMode(link::kWired);
    // The read stops after the info: no key map is read, and the end command is never sent. The
    // later button-table write is refused in the same way and sends no key map.
    EXPECT_EQ(channel.ReadInfoAndButtons(), result::kNothing);
    EXPECT_EQ(device->Mouse()->CommandCount(cmd::kReadKeyMap), 0);
    EXPECT_EQ(device->Mouse()->EndCount(), 0);
    EXPECT_EQ(channel.WriteButtonTable(0, FactoryButtons(), 0), result::kNothing);
    EXPECT_EQ(device->Mouse()->CommandCount(cmd::kWriteKeyMap), 0);
}

}  // namespace
}  // namespace dw

// The keyboard's command channel and notification reader against the emulated keyboard, by
// cable and through the receiver: what the firmware holds after each operation, what crossed
// the bus, and how faults end an operation.

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include "emulator/EmulatorFactory.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/KeyboardLayout75.h"
#include "emulator/VirtualHidBus.h"
#include "keyboard/CKeyboardCommandChannel.h"
#include "keyboard/FunctionTypes.h"
#include "keyboard/KeyMapImages.h"
#include "keyboard/KeyboardNotification.h"
#include "keyboard/LogicalKeys.h"
#include "transport/CDeviceNotificationThread.h"
#include "transport/DeviceKinds.h"
#include "transport/DeviceTables.h"
#include "transport/HidPathParsers.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

using emu::Link;

// Generous bound for an event to arrive from the emulator's thread; only a failure waits it out.
constexpr auto kEventWait = std::chrono::seconds(10);

// An in-memory macro source that tests fill through `macros`: the count is the vector's size, and
// Events answers nullopt for any index at or past the end, which is how a key can point at a macro
// that is not there.
class FakeMacros : public IMacroSource {
public:
    std::optional<size_t> MacroCount() const override { return macros.size(); }
    std::optional<MacroEvents> Events(size_t index) const override
    {
        return index < macros.size() ? std::optional(macros[index]) : std::nullopt;
    }
    std::vector<MacroEvents> macros;
};

// One run of the parameterised suite: the device list handed to the emulator factory, and the link
// the host then speaks over; `name` becomes the test-name suffix.
struct LinkCase {
    const char* name;
    const char* devices;  // the emulator factory's list
    Link link;
};

// Lets googletest print a parameter by its name in failure messages instead of dumping its bytes.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

const LinkCase kCable{"cable", "keyboard", Link::Cable};
const LinkCase kReceiver{"receiver", "keyboard-receiver", Link::Receiver};

// Each test gets a fresh emulated bus, so firmware memory, fault state and the bus trace never
// carry over from another test.
class EmulatedKeyboard : public testing::TestWithParam<LinkCase> {
protected:
    // The order matters: the bus must exist before the device and firmware can be looked up in it,
    // the transport runs over the bus, the channel over the transport, and only then can Connect
    // find and open the command path. A failed ASSERT here aborts the test before its body runs.
    void SetUp() override
    {
        std::string bad;
        // `bad` receives the factory's explanation when it cannot build the list, and is shown
        // only on failure.
        ASSERT_EQ(emu::BuildEmulatedBus(GetParam().devices, bus, bad), emu::kEmulateOk) << bad;
        device = bus->FindDevice(emu::DeviceModel::Keyboard);
        ASSERT_NE(device, nullptr);
        firmware = device->Keyboard();
        ASSERT_NE(firmware, nullptr);
        transport = std::make_unique<CDeviceTransport>(bus.get());
        // The channel's millisecond callback does nothing, so any wait the channel would make
        // costs no time under test.
        channel =
            std::make_unique<CKeyboardCommandChannel>(*transport, [](std::chrono::milliseconds) {});
        // Every test body starts with the command interface already open on its link.
        ASSERT_TRUE(Connect());
    }

    bool Receiver() const { return GetParam().link == Link::Receiver; }

    // The path of the keyboard's interface with `role` on this test's link, found in the HID
    // interface list the way the device list finds it.
    std::wstring FindPath(uint16_t role)
    {
        // The table is indexed as pairs per link with the command row first: (Receiver ? 2 : 0) +
        // (command ? 0 : 1), so a wired command interface is row 0 and a receiver notification
        // interface is row 3.
        const SupportedInterfaceRow& row =
            kSupportedInterfaces[(Receiver() ? 2 : 0) + (role == role::kCommand ? 0 : 1)];
        // A separate connection on the same bus only lists paths; the fixture's transport is not
        // touched until Connect.
        CHidConnection lister(bus.get());
        // A failed enumeration and a list with no match both return an empty path, which callers
        // treat as failure.
        if (!lister.EnumerateHidPaths())
            return {};
        while (std::optional<std::wstring> path = lister.NextHidPath()) {
            // All four of vendor, product, interface and collection must match the row; the first
            // matching path wins.
            if (VendorIdOfPath(*path) == row.vendorId && ProductIdOfPath(*path) == row.productId &&
                InterfaceNumberOfPath(*path) == row.interfaceNumber &&
                CollectionNumberOfPath(*path) == row.collectionNumber) {
                return *path;
            }
        }
        return {};
    }

    // Opens the command interface as the device list does.
    bool Connect()
    {
        const std::wstring path = FindPath(role::kCommand);
        if (path.empty())
            return false;
        // An empty path or a refused connection ends here without touching the link mode.
        if (!transport->Connect(Receiver() ? LinkSide::Receiver : LinkSide::Wired, path))
            return false;
        // The link mode is set only after the connection is up, and always agrees with the side
        // passed to Connect.
        transport->SetLinkMode(Receiver() ? link::kReceiver : link::kWired);
        return true;
    }

    void Disconnect() { transport->Disconnect(); }

    // Command codes the host sent since the trace was last cleared, in order.
    std::vector<uint8_t> SentCommands()
    {
        std::vector<uint8_t> commands;
        // Only host-to-device frames long enough to hold a command byte are counted, so device
        // replies and short frames are skipped.
        for (const emu::TraceEntry& entry : bus->Trace().Entries()) {
            if (entry.direction == emu::TraceDirection::HostToDevice &&
                entry.bytes.size() > frame::kCommand) {
                commands.push_back(entry.bytes[frame::kCommand]);
            }
        }
        return commands;
    }

    // Looks the key up in the emulator's factory layout rather than the host's cache, so tests can
    // check what the host derives against what the keyboard really has; keys missing from the
    // layout give slotmap::kNone.
    size_t SlotOf(size_t logicalKey) const
    {
        const emu::FactoryKey* key = emu::FindByLogicalKey(logicalKey);
        return key != nullptr ? key->slot : slotmap::kNone;
    }

    // Same lookup as SlotOf, but returns the key's light position.
    size_t LightOf(size_t logicalKey) const
    {
        const emu::FactoryKey* key = emu::FindByLogicalKey(logicalKey);
        return key != nullptr ? key->lightPosition : slotmap::kNone;
    }

    // Loads the shipped default effect list from the build's resource directory, selecting the
    // keyboard model's column.
    static EffectList Effects()
    {
        return LoadEffectList(std::string(DW_RESOURCES_DIR) + "/DefaultData/" + effect::kFileName,
                              effect::kKeyboardModelIndex);
    }

    // Owns the emulated devices; `device` and `firmware` point into it and stay valid only while
    // it lives.
    std::unique_ptr<emu::VirtualHidBus> bus;
    emu::EmulatedDevice* device = nullptr;
    emu::KeyboardFirmware* firmware = nullptr;
    // The transport refers to the bus and the channel to the transport; members are destroyed in
    // reverse order of declaration, so the channel goes first and the bus last.
    std::unique_ptr<CDeviceTransport> transport;
    std::unique_ptr<CKeyboardCommandChannel> channel;
};

TEST_P(EmulatedKeyboard, FullReadFillsTheCacheFromTheKeyboard)
{
    ASSERT_EQ(channel->FullRead(), result::kSuccess);
    const KeyboardDeviceCache cache = channel->Cache();
    const std::vector<uint8_t> info = firmware->InfoBlock();
    EXPECT_EQ(std::vector<uint8_t>(cache.info.begin(), cache.info.end()), info);
    EXPECT_EQ(cache.layer1, firmware->KeyMap(1));
    EXPECT_EQ(cache.slotBytes, firmware->SlotBytes());
    // Three bytes per slot are expected to have crossed the transport during the read.
    EXPECT_EQ(transport->TotalLength(), 3 * emu::kKeyboardSlotCount);
    EXPECT_EQ(cache.slotMaps.SlotOf(0), SlotOf(0));     // Esc
    EXPECT_EQ(cache.slotMaps.SlotOf(64), SlotOf(64));   // A
    EXPECT_EQ(cache.slotMaps.LightPositionOf(36), 33);  // Home's fixed light
    // A full read opens exactly one session and closes it again.
    EXPECT_EQ(firmware->BeginCount(), 1);
    EXPECT_EQ(firmware->EndCount(), 1);
    EXPECT_FALSE(firmware->SessionOpen());
}

TEST_P(EmulatedKeyboard, EveryKeyOfTheKeyboardIsFoundWithItsOwnLight)
{
    // The maps the host derives from the factory key map agree with the keyboard's own layout:
    // every key is found in its slot and lit at its light position, and no light is shared.
    ASSERT_EQ(channel->FullRead(), result::kSuccess);
    const KeySlotMaps maps = channel->Cache().slotMaps;
    std::set<uint8_t> lights;
    for (const emu::FactoryKey& key : emu::kKeyboard75Layout) {
        EXPECT_EQ(maps.SlotOf(key.logicalKey), key.slot) << "key " << int(key.logicalKey);
        EXPECT_EQ(maps.LightPositionOf(key.logicalKey), key.lightPosition)
            << "key " << int(key.logicalKey);
        // insert reports false when the position was already taken, so any two keys sharing a
        // light fail here.
        EXPECT_TRUE(lights.insert(maps.LightPositionOf(key.logicalKey)).second)
            << "key " << int(key.logicalKey);
    }
}

TEST_P(EmulatedKeyboard, SettingsWriteIsReadModifyWriteAndReadsBack)
{
    // Bytes the program does not own, as the keyboard keeps them.
    const std::vector<uint8_t> unowned{0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97};
    // Settings bytes 9 to 15 are not owned by the program; the write must leave them as the
    // keyboard holds them.
    firmware->SetSettingsMemory(9, unowned);
    firmware->SetSettingsMemory(1 + 16, std::vector<uint8_t>{0x5A});  // block byte 16: forced to 0
    ASSERT_EQ(channel->ReadSettings(), result::kSuccess);
    EXPECT_EQ(channel->Cache().settings[kbsettings::kAlwaysZero], 0);

    const EffectList effects = Effects();
    LightingRecord record;
    // Effect 30 is host-rendered, so the write is expected to send it as 0xFE.
    record.SelectItem = 30;  // rendered on the host
    record.Light = 3;
    record.Speed = 4;
    record.Red = 0x12;
    record.Green = 0x34;
    record.Blue = 0x56;
    record.CustomGroup = 1;
    KeyboardSystemStages stages;
    stages.PollingRate = 2;
    stages.WinFlag = 1;
    // Only the fields set above are checked afterwards; the rest of the record and stages stay at
    // their defaults.
    ASSERT_EQ(channel->WriteSettings(record, stages, effects), result::kSuccess);

    const std::vector<uint8_t> memory = firmware->SettingsMemory();
    EXPECT_EQ(memory[0], 0);  // active profile byte
    EXPECT_EQ(memory[kbsettings::kEffect], 0xFE);
    EXPECT_EQ(memory[kbsettings::kBrightness], 3);
    EXPECT_EQ(memory[kbsettings::kSpeed], 0);  // speed 4
    EXPECT_EQ(memory[kbsettings::kRed], 0x12);
    EXPECT_EQ(memory[kbsettings::kPollingRate], 2);
    EXPECT_EQ(memory[kbsettings::kWinLock], 1);
    EXPECT_EQ(memory[kbsettings::kCustomGroup], 1);
    EXPECT_EQ(memory[kbsettings::kAlwaysZero], 0);
    // The unowned bytes survive because the write reads the block first and changes only the bytes
    // it owns.
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 9, memory.begin() + 16), unowned);
    EXPECT_FALSE(firmware->SessionOpen());

    ASSERT_EQ(channel->ReadSettings(), result::kSuccess);
    LightingRecord before;
    before.SelectItem = 30;
    // Decodes against a record whose selection is already 30 and with empty stages, as a host
    // holding that selection would.
    const DecodedSettings back =
        DecodeSettingsBlock(channel->Cache().settings, before, {}, effects);
    EXPECT_EQ(back.record.SelectItem, 30);  // 0xFE keeps the selection
    EXPECT_EQ(back.record.Speed, 4);
    EXPECT_EQ(back.record.Light, 3);
    EXPECT_EQ(back.stages.WinFlag, 1);
}

TEST_P(EmulatedKeyboard, ReadSettingsFollowsTheActiveProfile)
{
    // Byte 0 selects profile 2, and profiles sit 33 bytes apart, so the brightness written below
    // is seen only if ReadSettings reads the active profile's block.
    firmware->SetSettingsMemory(0, std::vector<uint8_t>{2});
    firmware->SetSettingsMemory(33 * 2 + 2, std::vector<uint8_t>{1});  // profile 2's brightness
    ASSERT_EQ(channel->ReadSettings(), result::kSuccess);
    EXPECT_EQ(channel->ActiveProfile(), 2);
    EXPECT_EQ(channel->Cache().settings[kbsettings::kBrightness], 1);
}

TEST_P(EmulatedKeyboard, KeyMapWriteWithAMacroReachesKeyMapAndMacroMemory)
{
    ASSERT_EQ(channel->FullRead(), result::kSuccess);
    FakeMacros macros;
    // Three macros: macro 0 has one event, macro 1 has two, macro 2 is empty.
    macros.macros = {
        {{10, 0x01, true, 0x04}}, {{20, 0x01, true, 0x05}, {30, 0x01, false, 0x05}}, {}};
    std::vector<KeyEntry> keys = MakeDefaultKeyList();
    // Macro 1 is the first macro any key uses, so its device slot is 0, which is why the written
    // value byte below is 0 while the third byte, 2, is kept.
    keys[0].current = {fn::kMacro, 1, 2};                           // Esc runs macro 1
    keys[64].current = {fn::kKeyboardKey, modifier::kLCtrl, 0x06};  // A sends Ctrl+C
    // Index 7 is beyond the three macros, so the key is written as its default assignment.
    keys[65].current = {fn::kMacroRepeat, 7, 1};                    // a macro that is gone

    ASSERT_EQ(channel->WriteLayer1KeyMap(0, keys, macros), result::kSuccess);
    const std::vector<uint8_t> map = firmware->KeyMap(1);
    const auto slotBytes = [&](size_t key) {
        const size_t s = SlotOf(key);
        return Assignment{map[3 * s], map[3 * s + 1], map[3 * s + 2]};
    };
    EXPECT_EQ(slotBytes(0), (Assignment{fn::kMacro, 0, 2}));  // device slot 0
    EXPECT_EQ(slotBytes(64), (Assignment{fn::kKeyboardKey, modifier::kLCtrl, 0x06}));
    EXPECT_EQ(slotBytes(65), DefaultAssignmentOf(65));
    // An untouched key keeps its default in the written map.
    EXPECT_EQ(slotBytes(1), DefaultAssignmentOf(1));

    // Lists the source macro indices in device-slot order; only macro 1 is in use.
    const std::vector<size_t> slots = channel->ListMacroSlots(keys, macros);
    ASSERT_EQ(slots, (std::vector<size_t>{1}));
    // A result of 0 means none of the image lies beyond the macro memory.
    ASSERT_EQ(channel->WriteMacroImage(slots, macros), 0);
    const std::vector<MacroEvents> expected{macros.macros[1]};
    const std::vector<uint8_t> image = BuildMacroImage(expected);
    const std::vector<uint8_t> memory = firmware->MacroMemory();
    EXPECT_EQ(
        std::vector<uint8_t>(memory.begin(), memory.begin() + static_cast<ptrdiff_t>(image.size())),
        image);
    EXPECT_FALSE(firmware->SessionOpen());
}

TEST_P(EmulatedKeyboard, KeyMapWritesRefuseOtherProfilesBeforeSendingAnything)
{
    ASSERT_EQ(channel->FullRead(), result::kSuccess);
    // Clearing after FullRead leaves only the traffic of the refused writes in the trace, which
    // must be none.
    bus->Trace().Clear();
    FakeMacros macros;
    EXPECT_EQ(channel->WriteLayer1KeyMap(1, MakeDefaultKeyList(), macros), result::kBadArgument);
    EXPECT_EQ(channel->WriteLayer2KeyMap(2, MakeDefaultKeyList(), std::nullopt),
              result::kBadArgument);
    EXPECT_TRUE(SentCommands().empty());
}

TEST_P(EmulatedKeyboard, Layer2WriteReachesTheSecondLayer)
{
    ASSERT_EQ(channel->FullRead(), result::kSuccess);
    std::vector<KeyEntry> keys = MakeDefaultKeyList();
    keys[1].current = {fn::kConsumer, 0xCD, 0x00};
    ASSERT_EQ(channel->WriteLayer2KeyMap(0, keys, std::nullopt), result::kSuccess);
    // Layer 2 holds only keys that differ from the default list; F1's consumer assignment is
    // written and the untouched Esc slot stays all zero.
    const std::vector<uint8_t> map = firmware->KeyMap(2);
    const size_t f1 = SlotOf(1);
    EXPECT_EQ((Assignment{map[3 * f1], map[3 * f1 + 1], map[3 * f1 + 2]}),
              (Assignment{fn::kConsumer, 0xCD, 0}));
    const size_t esc = SlotOf(0);
    EXPECT_EQ((Assignment{map[3 * esc], map[3 * esc + 1], map[3 * esc + 2]}),
              (Assignment{0, 0, 0}));
}

TEST_P(EmulatedKeyboard, MacroImageLargerThanTheMemoryIsNotSent)
{
    ASSERT_EQ(channel->FullRead(), result::kSuccess);
    FakeMacros macros;
    // 4096 bytes of memory: 16 + 6 + 4 x 1100 = 4422 bytes, 326 too many.
    macros.macros = {MacroEvents(1100, MacroDeviceEvent{1, 1, true, 4})};
    bus->Trace().Clear();
    // The excess is counted in 4-byte events plus one: 326 >> 2 = 81, plus 1 gives 82.
    EXPECT_EQ(channel->WriteMacroImage(std::vector<size_t>{0}, macros), ((4422 - 4096) >> 2) + 1);
    // Only the info read (one chunk by cable, two through the receiver).
    const std::vector<uint8_t> sent = SentCommands();
    EXPECT_EQ(sent, std::vector<uint8_t>(Receiver() ? 2 : 1, cmd::kReadInfo));
    bus->Trace().Clear();
    // With no slots to write, nothing crosses the bus at all, not even the info read.
    EXPECT_EQ(channel->WriteMacroImage({}, macros), 0);
    EXPECT_TRUE(SentCommands().empty());
}

TEST_P(EmulatedKeyboard, FailingChunkStopsTheChunksButEndStillFollows)
{
    ASSERT_EQ(channel->FullRead(), result::kSuccess);
    bus->Trace().Clear();
    // Rejects the status of the first key-map write chunk only once; later commands are answered
    // normally.
    device->InjectFault(
        {emu::FaultKind::StatusRejected, emu::FaultMode::Once, 0, cmd::kWriteKeyMap});
    FakeMacros macros;
    EXPECT_EQ(channel->WriteLayer1KeyMap(0, MakeDefaultKeyList(), macros), result::kRejected);
    // The write starts with its own info read even though FullRead has already run.
    std::vector<uint8_t> expected{cmd::kReadInfo};
    if (Receiver())
        expected.push_back(cmd::kReadInfo);  // 34 bytes in two chunks of 24
    // After the rejected chunk no further chunk is sent, but End still closes the session.
    expected.insert(expected.end(), {cmd::kBegin, cmd::kWriteKeyMap, cmd::kEnd});
    EXPECT_EQ(SentCommands(), expected);
    EXPECT_FALSE(firmware->SessionOpen());
}

TEST_P(EmulatedKeyboard, StatusAndLink)
{
    StatusBlock block{};
    // The trace is cleared first so that both IsLinked and ReadStatus are counted.
    bus->Trace().Clear();
    EXPECT_TRUE(channel->IsLinked());
    ASSERT_EQ(channel->ReadStatus(block), result::kSuccess);
    EXPECT_EQ(block[kbstatus::kThroughReceiver], Receiver() ? 1 : 0);
    // The battery byte is compared with what the emulator reports for the link in use.
    EXPECT_EQ(block[kbstatus::kBattery],
              firmware->StatusBlock(GetParam().link)[kbstatus::kBattery]);
    const std::vector<uint8_t> sent = SentCommands();
    const auto queries = std::count(sent.begin(), sent.end(), cmd::kLinkQuery);
    // The query is a receiver's business: never sent by cable.
    EXPECT_EQ(queries, Receiver() ? 2 : 0);
}

TEST_P(EmulatedKeyboard, CustomColoursBitmapAndHostLighting)
{
    ASSERT_EQ(channel->FullRead(), result::kSuccess);
    // Esc's slot and light are both 0; A's slot (61) and light (58) differ, and only its own
    // light's colour may reach it.
    constexpr size_t kA = 64;
    firmware->SetKeyColour(1, SlotOf(0), 1, 2, 3);
    firmware->SetKeyColour(1, SlotOf(kA), 4, 5, 6);
    ASSERT_NE(SlotOf(kA), LightOf(kA));
    std::vector<KeyColour> colours;
    ASSERT_EQ(channel->ReadCustomColours(1, colours), result::kSuccess);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front(), (KeyColour{0, {1, 2, 3}}));
    const auto a = std::find_if(colours.begin(), colours.end(),
                                [](const KeyColour& c) { return c.logicalKey == kA; });
    ASSERT_NE(a, colours.end());
    EXPECT_EQ(*a, (KeyColour{kA, {4, 5, 6}}));
    // Every key other than Esc and A must read as the default KeyColour colour.
    for (const KeyColour& other : colours) {
        if (other.logicalKey != kA && other.logicalKey != 0) {
            EXPECT_EQ(other.colour, (KeyColour{}.colour)) << "key " << other.logicalKey;
        }
    }
    // An argument of 200 is refused with kBadArgument.
    EXPECT_EQ(channel->ReadCustomColours(200, colours), result::kBadArgument);

    CustomLightBitmap bitmap{};
    // Bits are set in the first and the last byte of the bitmap, so an image that is cut short or
    // shifted shows.
    bitmap[0] = 0x81;
    bitmap[18] = 0x7E;
    ASSERT_EQ(channel->WriteCustomLightBitmap(bitmap), result::kSuccess);
    const std::vector<uint8_t> stored = firmware->CustomBitmap();
    // Only the first kBitmapSize bytes of the keyboard's stored bitmap are compared.
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + customlight::kBitmapSize),
              std::vector<uint8_t>(bitmap.begin(), bitmap.end()));

    ASSERT_EQ(channel->SendHostLightingControl(), result::kSuccess);
    EXPECT_TRUE(firmware->HostLightingActive());

    // Three colour bytes per slot; the keyboard shows each key the colour at its light position.
    std::vector<uint8_t> frame(3 * emu::kKeyboardSlotCount);
    // Byte i holds i, so every slot carries a distinct colour and a light position mixed up with a
    // slot number shows.
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(channel->StreamLightFrame(frame), result::kSuccess);
    EXPECT_EQ(firmware->LightFrame(), frame);
    EXPECT_EQ(firmware->LightFramesReceived(), 1u);
    for (const emu::FactoryKey& key : emu::kKeyboard75Layout) {
        const size_t at = 3 * size_t{key.lightPosition};
        // The keyboard shows each key the frame colour at its light position, not at its slot.
        EXPECT_EQ(firmware->ShownFrameColour(key.slot),
                  (emu::KeyboardFirmware::Colour{frame[at], frame[at + 1], frame[at + 2]}));
    }
}

TEST_P(EmulatedKeyboard, UnplugDuringAChunkedWriteEndsItAndTheNextPlugInWorks)
{
    ASSERT_EQ(channel->FullRead(), result::kSuccess);
    device->InjectFault(
        {emu::FaultKind::UnplugDuringTransfer, emu::FaultMode::Once, 0, cmd::kWriteKeyMap});
    FakeMacros macros;
    const int code = channel->WriteLayer1KeyMap(0, MakeDefaultKeyList(), macros);
    // Any result not above result::kNothing is accepted; which failure is reported depends on
    // where the unplug struck.
    EXPECT_LE(code, result::kNothing);

    // The host drops its connection first, then the emulator plugs the keyboard back on the same
    // link, and Connect has to find the path again from scratch.
    Disconnect();
    if (Receiver()) {
        device->PlugReceiver();
    } else {
        device->PlugCable();
    }
    ASSERT_TRUE(Connect());
    // A fresh full read and a complete write both succeed, so nothing is left over from the
    // interrupted write.
    EXPECT_EQ(channel->FullRead(), result::kSuccess);
    EXPECT_EQ(channel->WriteLayer1KeyMap(0, MakeDefaultKeyList(), macros), result::kSuccess);
}

// Runs every EmulatedKeyboard test once per link, named after the LinkCase.
INSTANTIATE_TEST_SUITE_P(Links, EmulatedKeyboard, testing::Values(kCable, kReceiver),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             return info.param.name;
                         });

// --- Receiver whose keyboard is switched off ------------------------------------------------------

class ReceiverWithoutKeyboard : public EmulatedKeyboard {};

TEST_P(ReceiverWithoutKeyboard, CommandsFailWithNotLinked)
{
    // Switches the keyboard off behind the receiver, which stays on the bus.
    device->SetPowered(false);
    bus->Trace().Clear();
    EXPECT_FALSE(channel->IsLinked());
    StatusBlock block{};
    EXPECT_EQ(channel->ReadStatus(block), result::kNotLinked);
    // The failed link check stops ReadStatus before it asks for the status: only the two link
    // queries (from IsLinked and ReadStatus) are sent.
    EXPECT_EQ(SentCommands(), (std::vector<uint8_t>{cmd::kLinkQuery, cmd::kLinkQuery}));
    EXPECT_EQ(channel->FullRead(), result::kNotLinked);
    EXPECT_EQ(channel->ReadSettings(), result::kNotLinked);
}

// Only the receiver link is instantiated for this suite.
INSTANTIATE_TEST_SUITE_P(Receiver, ReceiverWithoutKeyboard, testing::Values(kReceiver),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             return info.param.name;
                         });

// --- Notifications ---------------------------------------------------------------------------------

class NotificationCollector {
public:
    // Called on the reader's thread; the lock guards the vector against the test thread's reads,
    // and notify_all wakes any WaitFor.
    void Add(const KeyboardEvent& event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
        m_changed.notify_all();
    }
    // Returns false if `count` events have not arrived within kEventWait; the predicate also
    // covers wake-ups without a new event.
    bool WaitFor(size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kEventWait, [&] { return m_events.size() >= count; });
    }
    // Returns a copy taken under the lock, so the caller can read it while events keep arriving.
    std::vector<KeyboardEvent> Events()
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<KeyboardEvent> m_events;
};

TEST_P(EmulatedKeyboard, NotificationReaderDecodesCodesAndStopsWhileBlocked)
{
    // A transport of its own on the same bus, separate from the command channel's.
    CDeviceTransport notifications(bus.get());
    NotificationCollector collector;
    CDeviceNotificationThread reader(notifications, CDeviceNotificationThread::kShortStopWait,
                                     [&](uint16_t code, std::span<const uint8_t>) {
                                         collector.Add(DecodeKeyboardNotification(code));
                                     });
    const auto connection = Receiver() ? CDeviceNotificationThread::Connection::Receiver
                                       : CDeviceNotificationThread::Connection::Wired;
    const std::wstring path = FindPath(role::kNotification);
    ASSERT_FALSE(path.empty());
    // Start opens the notification path; IsOpened afterwards shows it opened through the given
    // transport.
    ASSERT_TRUE(reader.Start(connection, path));
    EXPECT_TRUE(reader.Running());
    EXPECT_TRUE(notifications.IsOpened());

    ASSERT_TRUE(device->SendNotification(0x0401));
    ASSERT_TRUE(device->SendNotification(0x0533));
    ASSERT_TRUE(device->SendNotification(0x1152));
    // Events are expected in the order they were sent.
    ASSERT_TRUE(collector.WaitFor(3));
    const std::vector<KeyboardEvent> events = collector.Events();
    EXPECT_EQ(events[0].kind, KeyboardEventKind::Resync);
    EXPECT_EQ(events[1], (KeyboardEvent{KeyboardEventKind::KeyPressed, 0x0533, 0x33}));
    EXPECT_EQ(events[2],
              (KeyboardEvent{KeyboardEventKind::ActiveProfileWithState, 0x1152, 0, 2, 5}));

    // Opening again replaces the thread; the reader is then blocked in its read with nothing to
    // come, and stopping it must still end it.
    ASSERT_TRUE(reader.Start(connection, path));
    // Stop must end a reader blocked in a read that will never complete, and leaves the transport
    // closed and disconnected.
    reader.Stop();
    EXPECT_FALSE(reader.Running());
    EXPECT_FALSE(notifications.IsOpened());
    EXPECT_FALSE(notifications.IsConnected(Receiver() ? LinkSide::Receiver : LinkSide::Wired));
    reader.Stop();  // again: nothing to do
}

TEST(NotificationReader, OpeningAPathThatIsNotThereStartsNoThread)
{
    // An empty bus with no devices, so no path can be opened.
    emu::VirtualHidBus bus;
    CDeviceTransport notifications(&bus);
    // An empty callback: no thread starts, so it is never called.
    CDeviceNotificationThread reader(notifications, CDeviceNotificationThread::kShortStopWait, {});
    EXPECT_FALSE(reader.Start(CDeviceNotificationThread::Connection::Wired,
                              L"hid#vid_4e71&pid_0b17&mi_01&col03#/dev/hidraw-emu99"));
    EXPECT_FALSE(reader.Running());
    EXPECT_FALSE(notifications.IsOpened());
}

}  // namespace
}  // namespace dw

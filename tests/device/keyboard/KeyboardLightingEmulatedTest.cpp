// The keyboard's lighting against the emulated keyboard: the custom-light effect's colours and
// bitmap, the host-rendered effects' settings byte and light frames, key presses reaching the
// engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/KeyboardLayout75.h"
#include "emulator/VirtualHidBus.h"
#include "keyboard/EffectList.h"
#include "platform/Utf8.h"
#include "protocol/CommandCodes.h"
#include "support/EmulatedBus.h"
#include "support/TempFolder.h"
#include "transport/CommandFrame.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

using testsupport::Discover;
using testsupport::MakeBus;

// Collects the command byte of every host-to-device trace entry, in trace order, skipping entries
// too short to hold one; the tests clear the trace first, so only the commands sent by the step
// under test are seen.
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

// Counts how often one command byte was sent; zero when it never was.
size_t Count(const std::vector<uint8_t>& commands, uint8_t command)
{
    return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
}

// The bitmap the keyboard expects for `lit` grid keys: bit p / 19 of byte p mod 19 for the
// light position p of each, taken from the keyboard's own layout.
std::vector<uint8_t> ExpectedBitmap(const std::function<bool(size_t)>& lit)
{
    // Starts all zero, so any key that is not lit, or has no entry in the layout, leaves its bit
    // clear.
    std::vector<uint8_t> bitmap(emu::KeyboardFirmware::kBitmapBytes, 0);
    for (const emu::FactoryKey& key : emu::kKeyboard75Layout) {
        // Keys numbered 126 or more never set a bit, and `lit` is not asked about them. For
        // example, light position 40 sets bit 40 / 19 = 2 of byte 40 % 19 = 2, so byte 2 gets
        // 0x04.
        if (key.logicalKey < 126 && lit(key.logicalKey))
            bitmap[key.lightPosition % 19] |= static_cast<uint8_t>(1u << (key.lightPosition / 19));
    }
    return bitmap;
}

// Each test runs twice, once per bus description given at the instantiation below: the keyboard on
// its cable and the keyboard through its receiver.
class KeyboardLighting : public testing::TestWithParam<const char*> {
protected:
    // The steps build the bus, take the emulated firmware, point the profile folders at a
    // temporary home and the resources, load the effect list, and connect the command transport.
    // Then everything is read and the trace is cleared, so each test sees only its own traffic.
    void SetUp() override
    {
        bus = MakeBus(GetParam());
        ASSERT_TRUE(bus);
        firmware = bus->FindDevice(emu::DeviceModel::Keyboard)->Keyboard();
        // The callable given to the device ignores its milliseconds argument and returns at once.
        device =
            std::make_unique<CKestovarKeyboardDevice>(bus.get(), [](std::chrono::milliseconds) {});
        device->SetProfileFolders(CProfileFolders(platform::Utf8ToWide(home.Path().string()),
                                                  platform::Utf8ToWide(DW_RESOURCES_DIR)));
        device->ReloadEffectList();
        device->SetCurrentProfileName(L"lighting");
        // Only the command interface of a keyboard or receiver is connected; if no entry matches,
        // the assertion after the loop fails.
        for (const auto& [slot, entry] : Discover(*bus)) {
            if (entry.role == role::kCommand &&
                (entry.kind == kind::kKeyboard || entry.kind == kind::kKeyboardReceiver)) {
                ASSERT_TRUE(device->CommandTransport().Connect(entry));
                device->SetInterfaceEntry(entry);
            }
        }
        ASSERT_TRUE(device->CommandTransport().IsOpened());
        ASSERT_EQ(device->ReadEverything(), result::kSuccess);
        bus->Trace().Clear();
    }
    void TearDown() override { device.reset(); }

    // True when the command transport runs through the receiver; the tests branch on it where the
    // two links differ.
    bool Receiver() const { return device->CommandTransport().InReceiverMode(); }

    // Copies the device's current lighting record and changes only the selected effect, so
    // brightness and colours stay as they were read.
    LightingRecord WithEffect(uint8_t effect)
    {
        LightingRecord record = device->GetLightingRecord();
        record.SelectItem = effect;
        return record;
    }

    test::TempFolder home;
    std::unique_ptr<emu::VirtualHidBus> bus;
    emu::KeyboardFirmware* firmware = nullptr;
    std::unique_ptr<CKestovarKeyboardDevice> device;
};

TEST_P(KeyboardLighting, ChoosingTheCustomEffectReadsTheGroupStoresItAndWritesTheBitmap)
{
    // Two keys far apart in the layout get distinct colours in the firmware's group 0, so the test
    // can tell that each key's colour was read into its own place.
    const emu::FactoryKey& esc = emu::kKeyboard75Layout[0];
    const emu::FactoryKey& other = emu::kKeyboard75Layout[40];
    firmware->SetKeyColour(0, esc.slot, 10, 20, 30);
    firmware->SetKeyColour(0, other.slot, 40, 50, 60);

    // Selecting the custom-light effect must read the custom colours at least once and write the
    // bitmap exactly once.
    ASSERT_EQ(device->ChangeLighting(WithEffect(21)), result::kSuccess);
    const std::vector<uint8_t> sent = CommandsSent(*bus);
    EXPECT_GE(Count(sent, cmd::kReadCustomColours), 1u);
    EXPECT_EQ(Count(sent, cmd::kWriteCustomBitmap), 1u);

    const std::vector<CustomKeyColor> group = device->Profile().GetCustomLightGroup(0);
    // The group must reach `other`'s logical key before it is indexed by it.
    ASSERT_GT(group.size(), size_t{other.logicalKey});
    EXPECT_EQ((std::array{group[esc.logicalKey].Red, group[esc.logicalKey].Green,
                          group[esc.logicalKey].Blue}),
              (std::array<uint8_t, 3>{10, 20, 30}));
    EXPECT_EQ(group[other.logicalKey].Blue, 60);
    // The engine's custom colours must agree with the profile group, indexed by logical key as
    // well.
    const auto engine = device->Lighting().Engine().CustomColours();
    EXPECT_EQ(engine[other.logicalKey].colour, (lighting::Rgb{40, 50, 60}));
    // The bitmap holds the keys the profile's group has lit.
    EXPECT_EQ(firmware->CustomBitmap(),
              ExpectedBitmap([&](size_t k) { return k < group.size() && group[k].IsBright; }));

    // All lit: every grid key with a light has its bit, whatever the link.
    bus->Trace().Clear();
    // Lighting every key sends a single bitmap write and also marks the keys bright in the
    // profile's group.
    device->SetAllKeysLit(true);
    EXPECT_EQ(Count(CommandsSent(*bus), cmd::kWriteCustomBitmap), 1u);
    EXPECT_EQ(firmware->CustomBitmap(), ExpectedBitmap([](size_t) { return true; }));
    EXPECT_TRUE(device->Profile().GetCustomLightGroup(0)[esc.logicalKey].IsBright);
}

TEST_P(KeyboardLighting, ALitKeyReachesTheKeyboardAtOnceByCableAndWithTheNextChangeByReceiver)
{
    // All keys are first made dark, so the bitmap afterwards can hold only the key lit here.
    ASSERT_EQ(device->ChangeLighting(WithEffect(21)), result::kSuccess);
    device->SetAllKeysLit(false);
    const emu::FactoryKey& key = emu::kKeyboard75Layout[5];
    bus->Trace().Clear();

    // The profile's group is updated at once on either link.
    device->LightKey(key.logicalKey);
    EXPECT_TRUE(device->Profile().GetCustomLightGroup(0)[key.logicalKey].IsBright);
    const auto onlyThatKey = [&](size_t k) { return k == key.logicalKey; };
    // Through the receiver no bitmap is written by the click, and the firmware still has all bits
    // clear until SetCustomGroup(0) sends the group.
    if (Receiver()) {
        EXPECT_EQ(Count(CommandsSent(*bus), cmd::kWriteCustomBitmap), 0u);
        EXPECT_EQ(firmware->CustomBitmap(), ExpectedBitmap([](size_t) { return false; }));
        EXPECT_EQ(device->SetCustomGroup(0), result::kSuccess) << "the next change sends it";
    }
    EXPECT_EQ(firmware->CustomBitmap(), ExpectedBitmap(onlyThatKey));

    // Outside the custom-light effect a click lights nothing.
    ASSERT_EQ(device->ChangeLighting(WithEffect(5)), result::kSuccess);
    // With effect 5 selected, LightKey refuses with kBadArgument.
    EXPECT_EQ(device->LightKey(key.logicalKey), result::kBadArgument);
}

TEST_P(KeyboardLighting, HostRenderedEffectsAreSentAsFE)
{
    // The area names are filled by the effect list loaded in SetUp.
    EXPECT_FALSE(device->AreaNames().empty()) << "the lighting areas come with the effect list";
    // Effects 29 and 30 put the firmware on host frames and make the device stream them; effect 40
    // turns both off.
    for (uint8_t effect : {29, 30}) {
        ASSERT_EQ(device->ChangeLighting(WithEffect(effect)), result::kSuccess);
        EXPECT_TRUE(firmware->ShowsHostFrames()) << int{effect};
        EXPECT_TRUE(device->StreamsLightFrames());
    }
    ASSERT_EQ(device->ChangeLighting(WithEffect(40)), result::kSuccess);
    EXPECT_FALSE(firmware->ShowsHostFrames());
    EXPECT_FALSE(device->StreamsLightFrames());
}

TEST_P(KeyboardLighting, AnExternalColourReachesEveryKeyThroughALightFrame)
{
    LightingRecord record = WithEffect(30);
    // Each expected channel is value * 135 / 256 with integer division: 200 gives 105, 100 gives
    // 52.
    record.Light = 2;  // brightness value 135
    ASSERT_EQ(device->ChangeLighting(record), result::kSuccess);
    // The test renders in place of the lighting thread.
    device->Lighting().Engine().Stop();
    // The blue value 300 is above 255; the expected colour uses 255 for it, giving 255 * 135 / 256
    // = 134.
    device->FeedExternalColour(std::vector<int32_t>{200, 100, 300, 0, 0, 0});
    device->Lighting().Engine().RenderOnce(0);
    device->PaintPreview();
    EXPECT_EQ(firmware->LightFramesReceived(), 1u);
    for (const emu::FactoryKey& key : emu::kKeyboard75Layout) {
        if (key.logicalKey >= 126)
            continue;
        EXPECT_EQ(
            firmware->ShownFrameColour(key.slot),
            (emu::KeyboardFirmware::Colour{200 * 135 / 256, 100 * 135 / 256, 255 * 135 / 256}))
            << "key " << int{key.logicalKey};
    }
}

TEST_P(KeyboardLighting, KeyPressesReachTheEngineByTheirSlotAndUnknownNumbersAreIgnored)
{
    // The level snapshot is taken after the effect is chosen, so only the key events below can
    // change it.
    ASSERT_EQ(device->ChangeLighting(WithEffect(8)), result::kSuccess);
    const lighting::EngineState before = device->Lighting().Engine().State();
    KeyboardEvent unknown;
    unknown.kind = KeyboardEventKind::KeyPressed;
    // Key number 200 is not a slot of any key in the layout; the levels must stay exactly as
    // before.
    unknown.key = 200;
    device->OnKeyboardEvent(unknown);
    EXPECT_EQ(device->Lighting().Engine().State().level, before.level);

    const emu::FactoryKey& key = emu::kKeyboard75Layout[30];
    KeyboardEvent press;
    press.kind = KeyboardEventKind::KeyPressed;
    // The event carries the key's slot; the engine's level is looked up by the logical key, so the
    // device must map one to the other.
    press.key = key.slot;
    device->OnKeyboardEvent(press);
    EXPECT_EQ(device->Lighting().Engine().State().level[key.logicalKey], 255);
}

INSTANTIATE_TEST_SUITE_P(Links, KeyboardLighting, testing::Values("keyboard", "keyboard-receiver"));

}  // namespace
}  // namespace dw

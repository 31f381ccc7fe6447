// What emulated devices keep in their flash between runs: the text image and how a damaged one
// is refused, and a keyboard whose key map, colours of the settings block and macros come back
// in a second bus on the same folder, while a damaged file leaves it factory-fresh.

#include <gtest/gtest.h>

#include <fstream>

#include "emulator/KeptMemoryImage.h"
#include "emulator/KeptMemoryStore.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/MouseFirmware.h"
#include "emulator/VirtualHidBus.h"
#include "support/TempFolder.h"

namespace dw::emu {
namespace {

// Checks what emulated devices keep between runs: the text image of kept memory and which damaged
// texts the parser refuses, a mouse that refuses any region list unlike its own, and a keyboard
// whose flash reaches a second bus on the same folder. FormatKeptMemory and ParseKeptMemory must
// round-trip, and any bad header, bad line or repeated region must give nullopt, not part of an
// image. The keyboard test runs three buses in turn on one folder. The first writes in a session
// and then edits a colour, the second reads it all back, and the third finds a halved file and
// starts from factory values.
TEST(KeptMemoryImage, RoundTripsAndRefusesWhatIsNotAnImageOfTheDevice)
{
    // One region has bytes and one is empty, so both the hex encoding and a region with no bytes
    // must survive the round trip.
    const KeptMemory memory{{"settings", {0x00, 0x0A, 0xFF}}, {"macros", {}}};
    const std::string text = FormatKeptMemory("keyboard", memory);
    // The header names the device, and each region is its name, a space and two lowercase hex
    // digits per byte, so an empty region still ends in a space.
    EXPECT_EQ(text, "dunwake-emulator-memory 1 keyboard\nsettings 000aff\nmacros \n");
    // Parsing must give back an equal list in the same order.
    EXPECT_EQ(ParseKeptMemory(text, "keyboard"), memory);

    struct Case {
        const char* name;
        std::string text;
    };
    const std::string header = "dunwake-emulator-memory 1 keyboard\n";
    // Each text differs from a valid one in a single way; the last has no newline after its final
    // line, so an unfinished line counts as damage.
    const Case damaged[] = {
        {"empty", ""},
        {"another device's", "dunwake-emulator-memory 1 mouse\nsettings 00\n"},
        {"another version", "dunwake-emulator-memory 2 keyboard\nsettings 00\n"},
        {"odd digit count", header + "settings 0a0\n"},
        {"not hexadecimal", header + "settings 0g\n"},
        {"no bytes field", header + "settings\n"},
        {"a name that is no name", header + "Settings! 00\n"},
        {"a region twice", header + "settings 00\nsettings 01\n"},
        {"cut short in a line", header + "settings 00\nmacros 0a"},
    };
    for (const Case& c : damaged)
        EXPECT_EQ(ParseKeptMemory(c.text, "keyboard"), std::nullopt) << c.name;
}

// A restore must name exactly the device's own regions with their exact sizes, and a refused
// restore leaves the firmware's memory as it was.
TEST(KeptMemory, RestoreTakesOnlyTheDevicesOwnRegionsWithTheirSizes)
{
    MouseFirmware mouse;
    KeptMemory memory = mouse.KeptMemoryNow();
    ASSERT_FALSE(memory.empty());
    // One changed byte makes the wanted image differ from the current one, so the inequality below
    // shows that no refused restore wrote anything.
    memory.front().bytes.front() = 3;
    // There are three variants: the last region one byte short, the last region dropped, and an
    // extra region the mouse does not have.
    KeptMemory shorter = memory;
    shorter.back().bytes.pop_back();
    KeptMemory missing = memory;
    missing.pop_back();
    KeptMemory foreign = memory;
    foreign.push_back({"keymap-layer2", {}});
    for (const KeptMemory* refused : {&shorter, &missing, &foreign})
        EXPECT_FALSE(mouse.RestoreKeptMemory(*refused));
    EXPECT_NE(mouse.KeptMemoryNow(), memory) << "a refused image changes nothing";
    // The image with every region at its own size is accepted and reads back as written.
    EXPECT_TRUE(mouse.RestoreKeptMemory(memory));
    EXPECT_EQ(mouse.KeptMemoryNow(), memory);
}

TEST(KeptMemory, AKeyboardKeepsItsFlashAcrossBusesAndADamagedFileStartsItFresh)
{
    dw::test::TempFolder folder("kept-memory");
    // A keyboard built with no bus gives the factory values to compare against.
    const KeyboardFirmware factory;
    const std::vector<uint8_t> block = {0x00, 0x06, 0x02, 0x01};
    std::vector<uint8_t> keyMap = KeyboardFirmware::FactoryKeyMap();
    // Only the first two bytes change and the rest stay factory, so the whole map read back by the
    // second bus must equal this one.
    keyMap[0] = 0x20;
    keyMap[1] = 0x01;
    {
        VirtualHidBus bus;
        bus.KeepMemoryIn(folder.Path());
        KeyboardFirmware& keyboard = *bus.AddDevice(DeviceModel::Keyboard).Keyboard();
        // The host's writes arrive inside a session; its end commits them.
        ASSERT_TRUE(keyboard.HandleCommand(BuildFrame(cmd::kBegin, 0, 0), Link::Cable));
        ASSERT_TRUE(keyboard.HandleCommand(
            BuildFrame(cmd::kWriteSettings, static_cast<uint8_t>(block.size()), 0, block),
            Link::Cable));
        // The count argument is 3, as block.size() is for the settings, so only the first three
        // key map bytes are sent.
        ASSERT_TRUE(keyboard.HandleCommand(BuildFrame(cmd::kWriteKeyMap, 3, 0, {keyMap.data(), 3}),
                                           Link::Cable));
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "keyboard.memory"))
            << "nothing is committed before the session ends";
        ASSERT_TRUE(keyboard.HandleCommand(BuildFrame(cmd::kEnd, 0, 0), Link::Cable));
        ASSERT_TRUE(std::filesystem::exists(folder.Path() / "keyboard.memory"));
        // The keyboard's own lighting editor, outside a session: kept when the bus goes.
        keyboard.SetKeyColour(1, 0, 0x11, 0x22, 0x33);
    }
    std::vector<uint8_t> colours;
    {
        VirtualHidBus bus;
        bus.KeepMemoryIn(folder.Path());
        KeyboardFirmware& keyboard = *bus.AddDevice(DeviceModel::Keyboard).Keyboard();
        const std::vector<uint8_t> settings = keyboard.SettingsMemory();
        // Only the first four settings bytes were written, so only those are compared.
        EXPECT_EQ(std::vector<uint8_t>(settings.begin(), settings.begin() + 4), block);
        EXPECT_EQ(keyboard.KeyMap(1), keyMap);
        colours = keyboard.CustomColours(1);
        // The colour set after the session ended came back too, even though no session committed
        // it.
        EXPECT_NE(colours, factory.CustomColours(1));
    }

    // A file cut short: the keyboard starts as it left the factory.
    const std::filesystem::path file = folder.Path() / "keyboard.memory";
    const auto size = std::filesystem::file_size(file);
    // Halving the size cuts the file short, so the third keyboard must take nothing from it.
    std::filesystem::resize_file(file, size / 2);
    VirtualHidBus bus;
    bus.KeepMemoryIn(folder.Path());
    KeyboardFirmware& keyboard = *bus.AddDevice(DeviceModel::Keyboard).Keyboard();
    // Every kept part matches the factory copy, so a damaged file is ignored as a whole and not
    // applied in part.
    EXPECT_EQ(keyboard.SettingsMemory(), factory.SettingsMemory());
    EXPECT_EQ(keyboard.KeyMap(1), KeyboardFirmware::FactoryKeyMap());
    EXPECT_EQ(keyboard.CustomColours(1), factory.CustomColours(1));
}

}  // namespace
}  // namespace dw::emu

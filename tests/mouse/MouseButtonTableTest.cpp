// The button slot map and the button table the mouse object writes: factory codes found at
// shuffled slots, macro renumbering, stale macros and buttons the mouse does not have.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "mouse/MouseButtonTable.h"

namespace dw {
namespace {

// The eleven buttons' factory assignments, in button order.
constexpr std::array<Assignment, 11> kFactory{{{0x10, 0x01, 0x00},
                                               {0x10, 0x02, 0x00},
                                               {0x10, 0x04, 0x00},
                                               {0x10, 0x10, 0x00},
                                               {0x10, 0x08, 0x00},
                                               {0x13, 0x01, 0x00},
                                               {0x13, 0x02, 0x00},
                                               {0x13, 0x03, 0x00},
                                               {0xA0, 0x1B, 0x00},
                                               {0x16, 0x90, 0x01},
                                               {0x14, 0x78, 0x02}}};

// A device table of `slots` slots holding button b's factory code at slot kSlotOf[b] (a
// shuffled order); the other slots hold nothing (A0 00 00).
constexpr std::array<uint8_t, 11> kSlotOf = {3, 0, 7, 1, 10, 2, 9, 4, 6, 8, 5};

// Each slot is first filled with A0 00 00, then each button's factory code is written at
// kSlotOf[b]. A button whose slot lies at or past `slots` is skipped. The default 12 slots give 36
// bytes with slot 11 left empty; 8 slots drop buttons 4, 6 and 9 (slots 10, 9 and 8).
std::vector<uint8_t> DeviceTable(size_t slots = 12)
{
    std::vector<uint8_t> table(3 * slots, 0);
    for (size_t s = 0; s < slots; ++s)
        table[3 * s] = 0xA0;
    for (size_t b = 0; b < kFactory.size(); ++b) {
        if (kSlotOf[b] >= slots)
            continue;
        table[3 * kSlotOf[b]] = kFactory[b].type;
        table[3 * kSlotOf[b] + 1] = kFactory[b].value1;
        table[3 * kSlotOf[b] + 2] = kFactory[b].value2;
    }
    return table;
}

std::vector<KeyEntry> FactoryButtons()
{
    std::vector<KeyEntry> buttons;
    for (size_t b = 0; b < kFactory.size(); ++b)
        buttons.push_back(MakeKeyEntry(static_cast<uint16_t>(b), kFactory[b], kFactory[b]));
    return buttons;
}

Assignment Macro(uint8_t number)
{
    // Puts the macro number in value1 and 0x01 in value2, the form used throughout these tests.
    return {mousebuttons::kMacroType, number, 0x01};
}

// Reads the three bytes of one slot, at offset 3 * slot.
Assignment SlotBytes(const std::vector<uint8_t>& table, size_t slot)
{
    return {table[3 * slot], table[3 * slot + 1], table[3 * slot + 2]};
}

TEST(MouseButtonSlotMap, FindsEachButtonByItsFactoryCode)
{
    // Each button is found by searching the table for its factory code, so the map reproduces the
    // shuffled kSlotOf.
    const ButtonSlotMap map = BuildButtonSlotMap(DeviceTable(), 12, kFactory);
    for (size_t b = 0; b < kFactory.size(); ++b)
        EXPECT_EQ(map[b], kSlotOf[b]) << "button " << b;
}

TEST(MouseButtonSlotMap, AButtonNotInTheTableHasNoSlot)
{
    // Eight slots: the buttons placed at slots 8..10 are not on this mouse.
    const ButtonSlotMap map = BuildButtonSlotMap(DeviceTable(8), 8, kFactory);
    EXPECT_EQ(map[4], mousebuttons::kNoSlot);  // slot 10
    EXPECT_EQ(map[6], mousebuttons::kNoSlot);  // slot 9
    EXPECT_EQ(map[9], mousebuttons::kNoSlot);  // slot 8
    // Buttons whose slots fall within the eight are still found; button 0 is at slot 3.
    EXPECT_EQ(map[0], 3);
}

TEST(MouseButtonSlotMap, TheFirstOfTwoEqualSlotsCounts)
{
    std::vector<uint8_t> table = DeviceTable();
    // Slot 11 now repeats button 0's code. The map keeps slot 3, the earlier match.
    table[3 * 11] = 0x10;  // button 0's code again in slot 11
    table[3 * 11 + 1] = 0x01;
    table[3 * 11 + 2] = 0x00;
    EXPECT_EQ(BuildButtonSlotMap(table, 12, kFactory)[0], 3);
}

TEST(MouseButtonSlotMap, ATableShorterThanItsSlotCountIsReadOnlyAsFarAsItGoes)
{
    const std::vector<uint8_t> table = DeviceTable();
    // The span holds 15 bytes, five slots, while the slot count claims 12. Only slots 0 to 4 are
    // searched.
    const ButtonSlotMap map =
        BuildButtonSlotMap(std::span<const uint8_t>(table).first(3 * 5), 12, kFactory);
    EXPECT_EQ(map[0], 3);
    EXPECT_EQ(map[2], mousebuttons::kNoSlot);  // slot 7 lies past the five slots read
}

TEST(MouseButtonTable, MacrosAreNumberedInTheOrderButtonsUseThem)
{
    struct Case {
        const char* name;
        std::vector<std::pair<size_t, Assignment>> assigned;  // button, assignment
        size_t macroCount;
        std::vector<size_t> macros;                          // record order
        std::vector<std::pair<size_t, Assignment>> written;  // button, what its slot holds
    };
    // Macros are renumbered in order of first use by button: macro 5 on button 1 becomes record 0
    // and macro 2 on button 3 becomes record 1. A macro shared by two buttons gets one record. A
    // number at or above macroCount is left out, and the slot gets the button's factory code. A
    // repeat macro is renumbered the same way and keeps its value2 of 3.
    const Case cases[] = {
        {"macro 5 before macro 2 makes macro 5 record 0",
         {{1, Macro(5)}, {3, Macro(2)}},
         6,
         {5, 2},
         {{1, Macro(0)}, {3, Macro(1)}}},
        {"two buttons share one record",
         {{2, Macro(4)}, {7, Macro(4)}},
         6,
         {4},
         {{2, Macro(0)}, {7, Macro(0)}}},
        {"a macro number equal to the macro count sends the default",
         {{2, Macro(3)}, {5, Macro(1)}},
         3,
         {1},
         {{2, kFactory[2]}, {5, Macro(0)}}},
        {"a repeat macro is a macro too",
         {{0, Assignment{mousebuttons::kMacroRepeatType, 2, 3}}},
         3,
         {2},
         {{0, Assignment{mousebuttons::kMacroRepeatType, 0, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KeyEntry> buttons = FactoryButtons();
        for (const auto& [button, assignment] : c.assigned)
            buttons[button].current = assignment;
        const ButtonSlotMap map = BuildButtonSlotMap(DeviceTable(), 12, kFactory);
        // The slot map is built from an unmodified table, so each button's slot matches kSlotOf.
        EXPECT_EQ(CollectUsedMacros(buttons, map, c.macroCount), c.macros);
        const MouseButtonImage image =
            BuildMouseButtonTable(DeviceTable(), 12, buttons, map, c.macroCount);
        // The image reports the same record order as CollectUsedMacros.
        EXPECT_EQ(image.macros, c.macros);
        for (const auto& [button, assignment] : c.written)
            EXPECT_EQ(SlotBytes(image.table, kSlotOf[button]), assignment) << "button " << button;
    }
}

TEST(MouseButtonTable, AButtonWithoutASlotIsNeverWrittenNorItsMacroCounted)
{
    std::vector<KeyEntry> buttons = FactoryButtons();
    // Button 4 has no slot on this mouse, so macro 1 is not counted. Macro 2 on button 0 becomes
    // record 0.
    buttons[4].current = Macro(1);  // button 4 sits at slot 10, not on an eight-slot mouse
    buttons[0].current = Macro(2);
    const std::vector<uint8_t> cached = DeviceTable(8);
    const ButtonSlotMap map = BuildButtonSlotMap(cached, 8, kFactory);
    EXPECT_EQ(CollectUsedMacros(buttons, map, 3), std::vector<size_t>{2});
    const MouseButtonImage image = BuildMouseButtonTable(cached, 8, buttons, map, 3);
    // The table keeps the size it was read with, 8 slots * 3 = 24 bytes.
    ASSERT_EQ(image.table.size(), 24u);
    std::vector<uint8_t> expected = cached;
    // Only slot 3 differs from the cached bytes; it now holds macro record 0.
    expected[3 * 3 + 0] = mousebuttons::kMacroType;  // button 0 at slot 3
    expected[3 * 3 + 1] = 0;
    expected[3 * 3 + 2] = 0x01;
    EXPECT_EQ(image.table, expected);
}

TEST(MouseButtonTable, UntouchedSlotsKeepWhatTheMouseSent)
{
    std::vector<uint8_t> cached = DeviceTable();
    // 0x55 is written into the type byte of slot 11, which no button owns. With factory buttons
    // and no macros, the output must equal the input byte for byte.
    cached[3 * 11] = 0x55;  // a slot no button owns
    const ButtonSlotMap map = BuildButtonSlotMap(cached, 12, kFactory);
    const MouseButtonImage image = BuildMouseButtonTable(cached, 12, FactoryButtons(), map, 0);
    EXPECT_EQ(image.table, cached);
    EXPECT_TRUE(image.macros.empty());
}

TEST(MouseButtonTable, AShortKeyListWritesOnlyItsButtons)
{
    std::vector<KeyEntry> buttons = FactoryButtons();
    // Only buttons 0 and 1 remain, and button 1 now holds button 2's factory code.
    buttons.resize(2);
    buttons[1].current = {0x10, 0x04, 0x00};
    const ButtonSlotMap map = BuildButtonSlotMap(DeviceTable(), 12, kFactory);
    const MouseButtonImage image = BuildMouseButtonTable(DeviceTable(), 12, buttons, map, 0);
    EXPECT_EQ(SlotBytes(image.table, kSlotOf[1]), (Assignment{0x10, 0x04, 0x00}));
    // Button 2 is not in the list, so its slot keeps the factory code the table already had.
    EXPECT_EQ(SlotBytes(image.table, kSlotOf[2]), kFactory[2]);
}

}  // namespace
}  // namespace dw

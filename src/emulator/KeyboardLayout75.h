#pragma once

// The factory key map of the emulated 75% keyboard: which key slot holds which key, where the
// key's light sits, and the key's factory assignment (type, value 1, value 2).
//
// The keyboard has two matrices of 6 rows. The key matrix has 20 columns: the key at row r,
// column c sits in slot 20 r + c. The light matrix has 19 columns (the custom-light bitmap
// keeps one light column per byte): the same key's light is position 19 r + c. So each row's
// keys sit one slot further from their lights than the row before, and key column 19 has no
// key and no light. The navigation column (Delete, Home, End, Page Up, Page Down) lies at
// columns 14 and 15 of rows 0 to 2, with Fn at row 5, column 7.
//
// Keys a 75% board does not have (numeric pad, Insert, Scroll Lock, Pause, ISO/JIS extras,
// on-board macro keys, right Windows key) have no slot. Ordinary keys are type 0x20 with the
// HID keyboard usage in value 2; modifiers carry their modifier bit in value 1; the volume knob
// sends consumer usages (type 0x30, usage low byte first); Fn is special function 0xA0 0x01.

#include <array>
#include <cstddef>
#include <cstdint>

namespace dw::emu {

struct FactoryKey {
    uint8_t logicalKey;     // the host's grid key number
    uint8_t slot;           // where the key's assignment sits in the key map
    uint8_t lightPosition;  // where the key's colour sits in colour groups and light frames
    uint8_t type;
    uint8_t value1;
    uint8_t value2;
};

inline constexpr size_t kKeyboardRows = 6;
inline constexpr size_t kKeyboardSlotsPerRow = 20;
inline constexpr size_t kKeyboardLightsPerRow = 19;
inline constexpr size_t kKeyboardSlotCount = kKeyboardRows * kKeyboardSlotsPerRow;  // 120

namespace keyset {
inline constexpr uint8_t kKey = 0x20;
inline constexpr uint8_t kConsumer = 0x30;
inline constexpr uint8_t kSpecial = 0xA0;
}  // namespace keyset

// The key at `row`, `column` of the matrices with its factory code.
constexpr FactoryKey At(uint8_t row, uint8_t column, uint8_t logicalKey, uint8_t type,
                        uint8_t value1, uint8_t value2)
{
    return {logicalKey,
            static_cast<uint8_t>(row * kKeyboardSlotsPerRow + column),
            static_cast<uint8_t>(row * kKeyboardLightsPerRow + column),
            type,
            value1,
            value2};
}
constexpr FactoryKey Key(uint8_t row, uint8_t column, uint8_t logicalKey, uint8_t usage)
{
    return At(row, column, logicalKey, keyset::kKey, 0x00, usage);
}
constexpr FactoryKey Modifier(uint8_t row, uint8_t column, uint8_t logicalKey, uint8_t bit)
{
    return At(row, column, logicalKey, keyset::kKey, bit, 0x00);
}
constexpr FactoryKey Consumer(uint8_t row, uint8_t column, uint8_t logicalKey, uint16_t usage)
{
    return At(row, column, logicalKey, keyset::kConsumer, static_cast<uint8_t>(usage & 0xFF),
              static_cast<uint8_t>(usage >> 8));
}

// Rows and columns of the matrices; the first number of each entry after them is the host's
// logical key.
inline constexpr auto kKeyboard75Layout = std::to_array<FactoryKey>({
    // Row 0: Esc, F1..F12, Print Screen, Delete, volume knob (press, turn left, turn right).
    Key(0, 0, 0, 0x29),                                                              // Esc
    Key(0, 1, 1, 0x3A), Key(0, 2, 2, 0x3B), Key(0, 3, 3, 0x3C), Key(0, 4, 4, 0x3D),  // F1..F4
    Key(0, 5, 5, 0x3E), Key(0, 6, 6, 0x3F), Key(0, 7, 7, 0x40), Key(0, 8, 8, 0x41),  // F5..F8
    Key(0, 9, 9, 0x42), Key(0, 10, 10, 0x43), Key(0, 11, 11, 0x44),
    Key(0, 12, 12, 0x45),         // F9..F12
    Key(0, 13, 13, 0x46),         // Print Screen
    Key(0, 14, 56, 0x4C),         // Delete
    Consumer(0, 15, 18, 0x00E2),  // Mute
    Consumer(0, 16, 19, 0x00EA),  // Volume Down
    Consumer(0, 17, 20, 0x00E9),  // Volume Up
    // Row 1: ` 1..0 - = Backspace, Home, End.
    Key(1, 0, 21, 0x35),                                                                 // `
    Key(1, 1, 22, 0x1E), Key(1, 2, 23, 0x1F), Key(1, 3, 24, 0x20), Key(1, 4, 25, 0x21),  // 1..4
    Key(1, 5, 26, 0x22), Key(1, 6, 27, 0x23), Key(1, 7, 28, 0x24), Key(1, 8, 29, 0x25),  // 5..8
    Key(1, 9, 30, 0x26), Key(1, 10, 31, 0x27),                                           // 9 0
    Key(1, 11, 32, 0x2D), Key(1, 12, 33, 0x2E), Key(1, 13, 34, 0x2A),  // - = Backspace
    Key(1, 14, 36, 0x4A), Key(1, 15, 57, 0x4D),                        // Home, End
    // Row 2: Tab Q..P [ ] \, Page Up, Page Down.
    Key(2, 0, 42, 0x2B),                                                                 // Tab
    Key(2, 1, 43, 0x14), Key(2, 2, 44, 0x1A), Key(2, 3, 45, 0x08), Key(2, 4, 46, 0x15),  // Q W E R
    Key(2, 5, 47, 0x17), Key(2, 6, 48, 0x1C), Key(2, 7, 49, 0x18), Key(2, 8, 50, 0x0C),  // T Y U I
    Key(2, 9, 51, 0x12), Key(2, 10, 52, 0x13),                                           // O P
    Key(2, 11, 53, 0x2F), Key(2, 12, 54, 0x30), Key(2, 13, 55, 0x31),  // [ ] backslash
    Key(2, 14, 37, 0x4B), Key(2, 15, 58, 0x4E),                        // Page Up, Page Down
    // Row 3: Caps Lock A..L ; ' Enter.
    Key(3, 0, 63, 0x39),  // Caps Lock
    Key(3, 1, 64, 0x04), Key(3, 2, 65, 0x16), Key(3, 3, 66, 0x07), Key(3, 4, 67, 0x09),  // A S D F
    Key(3, 5, 68, 0x0A), Key(3, 6, 69, 0x0B), Key(3, 7, 70, 0x0D), Key(3, 8, 71, 0x0E),  // G H J K
    Key(3, 9, 72, 0x0F),                                                                 // L
    Key(3, 10, 73, 0x33), Key(3, 11, 74, 0x34), Key(3, 12, 75, 0x28),  // ; ' Enter
    // Row 4: Left Shift Z..M , . / Right Shift, Up (below the navigation column).
    Modifier(4, 0, 84, 0x02),  // Left Shift
    Key(4, 1, 85, 0x1D), Key(4, 2, 86, 0x1B), Key(4, 3, 87, 0x06), Key(4, 4, 88, 0x19),  // Z X C V
    Key(4, 5, 89, 0x05), Key(4, 6, 90, 0x11), Key(4, 7, 91, 0x10),                       // B N M
    Key(4, 8, 92, 0x36), Key(4, 9, 93, 0x37), Key(4, 10, 94, 0x38),                      // , . /
    Modifier(4, 11, 95, 0x20),  // Right Shift
    Key(4, 14, 96, 0x52),       // Up
    // Row 5: Left Ctrl, Left Win, Left Alt, Space, Right Alt, Fn, Right Ctrl, arrows.
    Modifier(5, 0, 105, 0x01), Modifier(5, 1, 106, 0x08),
    Modifier(5, 2, 107, 0x04),                                            // LCtrl LWin LAlt
    Key(5, 5, 108, 0x2C),                                                 // Space
    Modifier(5, 6, 109, 0x40),                                            // Right Alt
    At(5, 7, 110, keyset::kSpecial, 0x01, 0x00),                          // Fn
    Modifier(5, 8, 112, 0x10),                                            // Right Ctrl
    Key(5, 13, 113, 0x50), Key(5, 14, 114, 0x51), Key(5, 15, 115, 0x4F),  // Left Down Right
});

// The layout's key for the host's logical key `logicalKey`, or the one whose assignment sits in
// key-map slot `slot`; null when the keyboard has no such key.
constexpr const FactoryKey* FindByLogicalKey(size_t logicalKey)
{
    for (const FactoryKey& key : kKeyboard75Layout)
        if (key.logicalKey == logicalKey)
            return &key;
    return nullptr;
}
constexpr const FactoryKey* FindBySlot(size_t slot)
{
    for (const FactoryKey& key : kKeyboard75Layout)
        if (key.slot == slot)
            return &key;
    return nullptr;
}

}  // namespace dw::emu

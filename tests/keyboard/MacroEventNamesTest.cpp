/*
 * Checks MacroEventNameKey, which maps an event type, a down flag and a button byte to the name
 * key of a string row, or to an empty key when nothing matches. Types 10, 9 and 1 name keys,
 * modifiers and mouse buttons from separate tables. Types 4 and 5 name a horizontal or vertical
 * movement, with the down flag choosing the direction. Types 2, 3 and 77 have no name.
 */
#include "keyboard/MacroEventNames.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(MacroEventNames, EachKindIsNamedFromItsOwnTable)
{
    struct Case {
        int type;
        bool down;
        int button;
        std::wstring_view nameKey;
    };
    const Case cases[] = {
        {10, true, 0x04, L"keyboard_key_A"},
        {10, false, 0x05, L"keyboard_key_B"},
        // A usage that only a modifier row carries as value 2 is no key of its own.
        {10, true, 0x00, L""},
        {10, true, 0xE7, L""},
        {9, true, 0x01, L"keyboard_key_LCtrl"},
        {9, false, 0x02, L"keyboard_key_LShift"},
        {9, true, 0x80, L"keyboard_key_RWin"},
        {9, true, 0x03, L""},
        {1, true, 1, L"mouse_key_left"},
        {1, true, 2, L"mouse_key_right"},
        {1, false, 4, L"mouse_key_middle"},
        {1, true, 8, L"mouse_key_back"},
        {1, true, 16, L"mouse_key_forward"},
        {1, true, 3, L""},
        {4, true, 20, L"mouse_move_to_left_text"},
        {4, false, 20, L"mouse_move_to_right_text"},
        {5, true, 1, L"mouse_move_to_up_text"},
        {5, false, 1, L"mouse_move_to_down_text"},
        {2, true, 1, L""},
        {3, false, 1, L""},
        {77, true, 4, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " button " << c.button);
        EXPECT_EQ(MacroEventNameKey(c.type, c.down, static_cast<uint8_t>(c.button)), c.nameKey);
    }
}

}  // namespace
}  // namespace dw

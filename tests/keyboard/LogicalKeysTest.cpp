/*
 * Checks the logical key numbering against its default assignments. Each grid key except 104 has
 * its own non-empty default that maps back to it, while key 104 and every key past the grid have
 * kNoKey. Defaults are compared with kKeyTable rows found by name, which ties the key numbers to
 * the rows of that table.
 */
#include "keyboard/LogicalKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace dw {
namespace {

TEST(LogicalKeys, GridKeysAreIdentifiedByDistinctDefaults)
{
    // AssignmentToJsonInt turns each default into a comparable number; a failed insert means two
    // keys share a default, which the reverse lookup below could not tell apart.
    std::set<int64_t> seen;
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        const Assignment defaults = DefaultAssignmentOf(key);
        // Key 104 and every key from kGridCount on have no default, and kNoKey maps back to no
        // key.
        if (key == 104 || key >= logicalkey::kGridCount) {
            EXPECT_EQ(defaults, logicalkey::kNoKey) << key;
            EXPECT_EQ(LogicalKeyOfDefault(defaults), std::nullopt);
            continue;
        }
        EXPECT_NE(defaults, logicalkey::kNoKey) << key;
        EXPECT_TRUE(seen.insert(AssignmentToJsonInt(defaults)).second)
            << "key " << key << " shares its default";
        EXPECT_EQ(LogicalKeyOfDefault(defaults), key);
    }
    // An index far past kCount reads as kNoKey instead of going out of range.
    EXPECT_EQ(DefaultAssignmentOf(100000), logicalkey::kNoKey);
}

TEST(LogicalKeys, DefaultsOfKeysAroundTheGrid)
{
    struct Case {
        size_t key;
        std::wstring_view row;
    };
    const Case cases[] = {
        {0, L"keyboard_key_Esc"},         {12, L"keyboard_key_F12"},
        {16, L"keyboard_key_GM"},         {17, L"keyboard_key_Launch App2"},
        {21, L"keyboard_key_`"},          {31, L"keyboard_key_0"},
        {36, L"keyboard_key_Home"},       {55, L"keyboard_key_xiegang"},
        {62, L"keyboard_key_K42"},        {84, L"keyboard_key_LShift"},
        {92, L"keyboard_key_<"},          {103, L"keyboard_key_K107"},
        {105, L"keyboard_key_LCtrl"},     {110, L"keyboard_key_FN"},
        {118, L"keyboard_key_Num Enter"}, {120, L"keyboard_key_M1"},
        {124, L"keyboard_key_M5"},        {125, L"keyboard_key_RWin"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultAssignmentOf(c.key), kKeyTable[KeyRowIndexOf(c.row)].code) << c.key;
    }
    // Key 0's default is spelled out once as an Assignment, so the name lookups above rest on one
    // literal value.
    EXPECT_EQ(DefaultAssignmentOf(0), (Assignment{0x20, 0, 0x29}));
}

TEST(LogicalKeys, DefaultKeyListHasEveryKeyUnchanged)
{
    // The default list has kCount entries, and entry n holds number n with its default as both its
    // current and its default half.
    const std::vector<KeyEntry> list = MakeDefaultKeyList();
    ASSERT_EQ(list.size(), logicalkey::kCount);
    for (size_t key = 0; key < list.size(); ++key) {
        EXPECT_EQ(list[key],
                  MakeKeyEntry(uint16_t(key), DefaultAssignmentOf(key), DefaultAssignmentOf(key)));
    }
}

}  // namespace
}  // namespace dw

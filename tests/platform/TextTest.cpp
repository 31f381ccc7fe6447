// The text helpers every layer shares: the name/index splitter and the case-insensitive
// comparison.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/NameIndex.h"
#include "platform/TextCase.h"

namespace dw {
namespace {

// SplitNameIndex needs an underscore followed only by decimal digits whose value fits the index.
// The prefix keeps the underscore, and any failure gives nullopt rather than a partial split.
TEST(SplitNameIndex, SplitsAtTheLastUnderscore)
{
    struct Case {
        const wchar_t* text;
        std::optional<std::wstring> prefix;
        size_t index;
    };
    const Case cases[] = {
        {L"key_12", L"key_", 12},
        {L"light_0", L"light_", 0},
        {L"my_key_7", L"my_key_", 7},  // the last '_' counts
        {L"KEY_007", L"KEY_", 7},      // leading zeros are digits
        {L"key", std::nullopt, 0},     // no '_'
        {L"key_", std::nullopt, 0},    // nothing after it
        {L"key_1a", std::nullopt, 0},  // not a number
        {L"key_-1", std::nullopt, 0},  // no sign
        {L"key_ 1", std::nullopt, 0},
        {L"", std::nullopt, 0},
        {L"key_99999999999999999999999", std::nullopt, 0},  // does not fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.text));
        const auto split = SplitNameIndex(c.text);
        ASSERT_EQ(split.has_value(), c.prefix.has_value());
        if (split) {
            EXPECT_EQ(std::wstring(split->prefix), *c.prefix);
            EXPECT_EQ(split->index, c.index);
        }
    }
}

TEST(SplitNameIndex, PrefixComparesWithoutCase)
{
    // The prefix, underscore included, is compared without case and only at the start of the text;
    // the digits after it must directly follow.
    EXPECT_EQ(IndexAfterPrefix(L"Light_5", L"light_"), 5u);
    EXPECT_EQ(IndexAfterPrefix(L"LIGHT_5", L"light_"), 5u);
    EXPECT_EQ(IndexAfterPrefix(L"key_5", L"light_"), std::nullopt);
    EXPECT_EQ(IndexAfterPrefix(L"xlight_5", L"light_"), std::nullopt);
    EXPECT_EQ(IndexAfterPrefix(L"light5", L"light_"), std::nullopt);
}

TEST(TextCase, FoldsAsciiLettersOnly)
{
    // Only ASCII letters fold, so É and é stay different whatever the locale.
    EXPECT_TRUE(EqualsIgnoringCase(L"Profile1", L"PROFILE1"));
    EXPECT_TRUE(EqualsIgnoringCase(std::string_view("MI_02"), std::string_view("mi_02")));
    EXPECT_FALSE(EqualsIgnoringCase(L"profile1", L"profile10"));
    EXPECT_FALSE(EqualsIgnoringCase(L"\u00C9", L"\u00E9"));  // the locale never decides
    EXPECT_EQ(FoldCase(L"KeySet_Ctrl"), L"keyset_ctrl");
    EXPECT_TRUE(StartsWithIgnoringCase(L"Key_Butt_Save", L"key_butt_"));
    EXPECT_FALSE(StartsWithIgnoringCase(L"key", L"key_"));
    // FindIgnoringCase returns the offset of the first match: "&COL03" begins at 27 in this device
    // path. An empty needle in empty text is found at 0, and a missing one gives npos.
    EXPECT_EQ(FindIgnoringCase("hid#VID_3554&PID_FA09&MI_02&COL03", "&col"), 27u);
    EXPECT_EQ(FindIgnoringCase("hid#vid_3554", "&col"), std::string_view::npos);
    EXPECT_EQ(FindIgnoringCase("", ""), 0u);
}

}  // namespace
}  // namespace dw

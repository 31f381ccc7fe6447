/*
 * Exercises the macro naming helpers and the conversion of single macro events between stored JSON
 * and their in-memory form. Each test feeds literal inputs to one helper and compares the result
 * with the expected value. Naming tests cover default numbered names, suffixes for imported names
 * and blank names. Event tests cover how a stored delay is parsed and then limited for display, a
 * stored object's round trip, and how a typed movement distance is reduced to one byte.
 */
#include "macros/MacroEvent.h"
#include "macros/MacroNaming.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dw {
namespace {

TEST(MacroNaming, NewNamesTakeTheSmallestFreeNumberIgnoringCase)
{
    std::vector<std::wstring> names{L"macro_1", L"MACRO_3"};
    // "macro_1" and "MACRO_3" hold numbers 1 and 3 when case is ignored, so 2 is the smallest free
    // number.
    EXPECT_EQ(DefaultMacroName(names), L"macro_2");
    names.push_back(L"macro_2");
    // With 1, 2 and 3 all taken, the next free number is 4.
    EXPECT_EQ(DefaultMacroName(names), L"macro_4");
    // With an empty list, numbering starts at 1.
    EXPECT_EQ(DefaultMacroName({}), L"macro_1");
}

TEST(MacroNaming, ImportedNamesAccumulateSuffixes)
{
    struct Case {
        std::wstring base;
        std::vector<std::wstring> names;
        std::wstring expected;
    };
    // A taken name gets "_1" appended, and when that is taken too the next suffix goes onto it:
    // "Boss fight" and "Boss fight_1" are both taken, so the result is "Boss fight_1_2". A clash
    // that differs only in case still counts. A free base name is kept unchanged even when its
    // "_1" form exists.
    const Case cases[] = {
        {L"Boss fight", {L"Boss fight", L"Boss fight_1"}, L"Boss fight_1_2"},
        {L"Boss fight", {L"boss FIGHT"}, L"Boss fight_1"},
        {L"Boss fight", {L"Boss fight_1"}, L"Boss fight"},
        {L"a", {L"a", L"a_1", L"a_1_2", L"a_1_2_3"}, L"a_1_2_3_4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UniqueMacroName(c.base, c.names), c.expected);
}

TEST(MacroNaming, BlankNames)
{
    // Only an empty or all-whitespace name is blank; spaces around visible text do not make it
    // blank.
    EXPECT_TRUE(IsBlankMacroName(L""));
    EXPECT_TRUE(IsBlankMacroName(L" \t "));
    EXPECT_FALSE(IsBlankMacroName(L" x "));
}

TEST(MacroEvent, DelaysAreReadFromTextOrNumberAndShownWithin16Bits)
{
    struct Case {
        const char* what;
        Json::Value stored;
        int64_t number;
        uint32_t shown;
    };
    // The number column is what StoredDelayOf parses and the shown column is what ShownDelay
    // reports. Text is read up to the first non-digit ("12ms" gives 12). No digits, empty text or
    // a missing value gives 0. Too many digits saturate at INT64_MAX, and a fraction is truncated
    // (7.9 gives 7). Anything above 65535, and any negative value, shows as 65535.
    const Case cases[] = {
        {"text", Json::Value("120"), 120, 120},
        {"integer 0 of a fresh recording", Json::Value(0), 0, 0},
        {"largest delay", Json::Value("65535"), 65535, 65535},
        {"one below", Json::Value(65534), 65534, 65534},
        {"above 16 bits", Json::Value("70000"), 70000, 65535},
        {"negative", Json::Value(-5), -5, 65535},
        {"negative text", Json::Value("-1"), -1, 65535},
        {"text after the digits is ignored", Json::Value("12ms"), 12, 12},
        {"no digits", Json::Value("abc"), 0, 0},
        {"empty", Json::Value(""), 0, 0},
        {"missing", Json::Value(), 0, 0},
        {"huge text saturates", Json::Value("99999999999999999999999"), INT64_MAX, 65535},
        {"fraction", Json::Value(7.9), 7, 7},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure inside this loop with the case description.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StoredDelayOf(c.stored), c.number);
        EXPECT_EQ(ShownDelay(c.number), c.shown);
    }
}

TEST(MacroEvent, StoredObjectsRoundTripWithTheDelayAsText)
{
    Json::Value stored(Json::objectValue);
    stored["Action"] = "down";
    stored["Button"] = 4;
    stored["Type"] = 10;
    stored["Delay"] = 0;  // as a fresh recording leaves it
    // An "Action" of "down" becomes true in the first field, and the integer delay 0 is accepted.
    const std::optional<MacroEvent> event = MacroEventFromJson(stored);
    ASSERT_TRUE(event);
    EXPECT_EQ(*event, (MacroEvent{true, 4, 10, 0}));

    // On writing, the delay is stored as the text "0" even though it was read from an integer.
    const Json::Value written = MacroEventToJson(*event);
    ASSERT_TRUE(written["Delay"].isString());
    EXPECT_EQ(written["Delay"].asString(), "0");
    EXPECT_EQ(written["Action"].asString(), "down");

    // A value that is not an object yields no event.
    EXPECT_FALSE(MacroEventFromJson(Json::Value("down")));
    Json::Value odd(Json::objectValue);
    odd["Action"] = "sideways";
    odd["Button"] = 0x1234;
    // An action other than "down" reads as false, and only the low byte of the button survives
    // (0x1234 gives 0x34). A missing Type or Delay becomes 0.
    EXPECT_EQ(*MacroEventFromJson(odd), (MacroEvent{false, 0x34, 0, 0}));
}

TEST(MacroEvent, MovementDistancesAreTakenModulo256)
{
    struct Case {
        const char* typed;
        int distance;
    };
    // Distances are taken modulo 256: 300 gives 300 - 256 = 44, and 256 gives 0. Trailing text is
    // ignored ("12x" gives 12). Empty text, text without leading digits and negative input all
    // give 0.
    const Case cases[] = {{"20", 20}, {"300", 44}, {"256", 0},  {"255", 255},
                          {"", 0},    {"abc", 0},  {"12x", 12}, {"-5", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MovementDistance(c.typed), c.distance) << c.typed;
}

}  // namespace
}  // namespace dw

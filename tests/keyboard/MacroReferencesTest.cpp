/*
 * Checks the two passes that keep key assignments pointing at macros that exist.
 * ResetStaleMacroReferences sends a key whose macro number is not below the macro count back to
 * its default. CorrectMacroReferencesAfterDelete does the same for the deleted number and moves
 * higher numbers down by one. Both edit the list in place and return whether anything changed. In
 * these cases a first byte of 0x70 or 0x71 marks a macro, with its number in the second byte.
 */
#include "keyboard/MacroReferences.h"

#include <gtest/gtest.h>

#include <vector>

namespace dw {
namespace {

// This is the plain-key default that every reverting case must land on.
constexpr Assignment kKeyA{0x20, 0x00, 0x04};

TEST(MacroReferences, MacrosBeyondTheListRevertToTheKeyDefault)
{
    struct Case {
        const char* what;
        Assignment current;
        size_t macroCount;
        bool reverts;
    };
    // Macro numbers start at 0, so with a count of 5 number 5 is stale and 4 is kept. With a count
    // of 0, every macro reference is stale. The third byte plays no part in the decision.
    const Case cases[] = {
        {"macro 5 of 5 (numbers 0..4)", {0x70, 5, 0}, 5, true},
        {"macro 4 of 5", {0x70, 4, 1}, 5, false},
        {"repeated macro 5 of 5", {0x71, 5, 3}, 5, true},
        {"repeated macro 0 of 1", {0x71, 0, 3}, 1, false},
        {"any macro with an empty list", {0x70, 0, 0}, 0, true},
        {"macro 200 of 3", {0x71, 200, 1}, 3, true},
        {"a key with a large value 1 is no macro", {0x20, 0x40, 0x04}, 0, false},
        {"a gun key is no macro", {0x72, 3, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<KeyEntry> list{MakeKeyEntry(7, c.current, kKeyA)};
        EXPECT_EQ(ResetStaleMacroReferences(list, c.macroCount), c.reverts);
        EXPECT_EQ(list[0].current, c.reverts ? kKeyA : c.current);
    }
}

TEST(MacroReferences, ResetCopiesTheWholeDefaultHalf)
{
    // The raw second entry has 0xBEEF in its current half and 3 in its default half.
    std::vector<KeyEntry> list{
        MakeKeyEntry(0, {0x70, 1, 0}, {0x20, 0, 0x29}),
        KeyEntry{0xBEEF, {0x71, 9, 2}, 3, {0x20, 0, 0x3A}},
        MakeKeyEntry(2, {0x70, 0, 0}, {0x20, 0, 0x3B}),
    };
    EXPECT_TRUE(ResetStaleMacroReferences(list, 1));
    EXPECT_EQ(list[0], MakeKeyEntry(0, {0x20, 0, 0x29}, {0x20, 0, 0x29}));
    // After the reset the current half copies the default half's number as well as its assignment,
    // so 0xBEEF becomes 3.
    EXPECT_EQ(list[1], MakeKeyEntry(3, {0x20, 0, 0x3A}, {0x20, 0, 0x3A}));
    EXPECT_EQ(list[2], MakeKeyEntry(2, {0x70, 0, 0}, {0x20, 0, 0x3B}));
    EXPECT_FALSE(ResetStaleMacroReferences(list, 1)) << "a second pass finds nothing to change";
}

TEST(MacroReferences, DeletingAMacroKeepsEveryOtherKeyOnItsMacro)
{
    // The list was [A, B, C]; macro 1 (B) is deleted, so C becomes macro 1.
    struct Case {
        const char* what;
        Assignment current;
        Assignment after;
    };
    const Case cases[] = {
        {"a key on the deleted macro gets its default", {0x70, 1, 2}, kKeyA},
        {"a repeated run of the deleted macro too", {0x71, 1, 5}, kKeyA},
        {"a key on C follows it to number 1", {0x70, 2, 3}, {0x70, 1, 3}},
        {"a repeated run of C keeps its count", {0x71, 2, 9}, {0x71, 1, 9}},
        {"a key on A is untouched", {0x70, 0, 0}, {0x70, 0, 0}},
        {"a plain key is untouched", {0x20, 2, 0x05}, {0x20, 2, 0x05}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<KeyEntry> list{MakeKeyEntry(7, c.current, kKeyA)};
        // The return value must be true exactly when the entry changed.
        EXPECT_EQ(CorrectMacroReferencesAfterDelete(list, 1), !(c.after == c.current));
        EXPECT_EQ(list[0].current, c.after);
    }
}

}  // namespace
}  // namespace dw

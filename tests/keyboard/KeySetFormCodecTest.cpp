// The key assignment panel's arithmetic: the fields that show an assignment, the assignment the
// fields describe, and captured key presses.

#include <gtest/gtest.h>

#include <functional>

#include "keyboard/FunctionTypes.h"
#include "keyboard/KeySetFormCodec.h"
#include "keyboard/LogicalKeys.h"

namespace dw {
namespace {

// Caps Lock, whose default is {0x20, 0, 0x39} as the first case shows, is the key edited in every
// test below.
constexpr size_t kCapsLock = 63;

// The entry pairs the key's current assignment with its default. The default is what the default
// category rebuilds.
KeyEntry CapsLockEntry(Assignment current)
{
    return MakeKeyEntry(kCapsLock, current, DefaultAssignmentOf(kCapsLock));
}

// Each case fills a fresh form and builds against Caps Lock currently set to {0x20, 0, 0x04}, with
// macroCount macros available. A nullopt result means the key's assignment is left as it is.
TEST(KeySetFormCodec, FieldsBuildTheirAssignment)
{
    struct Case {
        const char* what;
        std::function<void(KeySetForm&)> fill;
        size_t macroCount;
        std::optional<Assignment> built;
    };
    const Case cases[] = {
        {"default category gives the key's default",
         [](KeySetForm& f) { f.category = keyset::kDefault; }, 0, Assignment{0x20, 0, 0x39}},
        {"Shift check and captured A",
         [](KeySetForm& f) {
             f.category = keyset::kKeyboardKey;
             f.modifier = keyset::kShift;
             // Scan code 0x1E is A, and it must be accepted. The Shift check becomes value1 0x02
             // and A becomes usage 0x04.
             ASSERT_TRUE(ApplyCapturedKey(f, 0x1E, false));
         },
         0, Assignment{0x20, 0x02, 0x04}},
        {"empty key field stores usage 0",
         [](KeySetForm& f) {
             f.category = keyset::kKeyboardKey;
             f.modifier = keyset::kAlt;
             // keyUsage is set but keyNameKey stays empty, and the built value2 is 0. The empty
             // key name, not keyUsage, decides what is stored.
             f.keyUsage = 0x04;
         },
         0, Assignment{0x20, 0x04, 0x00}},
        {"wheel down 3 steps, delay 2, speed 5",
         [](KeySetForm& f) {
             f.category = keyset::kWheel;
             // Down 3 is stored as value2 0xFD, which is −3 as a signed byte (256 − 3). Delay 2
             // and speed 5 end up in value1 0x25, 2 in the high nibble and 5 in the low.
             f.wheel = {1, 3, 2, 5};
         },
         0, Assignment{0x12, 0x25, 0xFD}},
        {"wheel up 3 steps",
         [](KeySetForm& f) {
             // The form is reset so no field from a default-built form leaks in. Up 3 is stored as
             // +3, 0x03.
             f = {};
             f.category = keyset::kWheel;
             f.wheel = {0, 3, 2, 5};
         },
         0, Assignment{0x12, 0x25, 0x03}},
        {"pointer right 3 steps",
         [](KeySetForm& f) {
             f.category = keyset::kPointerMove;
             f.pointerMove = {1, 3, 0, 1};
         },
         0, Assignment{0x11, 0x01, 0x83}},
        {"macro repeated 10 times",
         [](KeySetForm& f) {
             f.category = keyset::kMacro;
             f.macroRow = 2;
             f.endMode = keyset::kRepeatEndMode;
             // With 3 macros, row 2 exists. Repeat mode gives type 0x71, the row in value1 and the
             // count 10 (0x0A) in value2.
             f.repeatCount = 10;
         },
         3, Assignment{0x71, 0x02, 0x0A}},
        {"macro with end mode 3",
         [](KeySetForm& f) {
             f.category = keyset::kMacro;
             f.macroRow = 0;
             // End mode 3 gives type 0x70, with the mode itself in value2.
             f.endMode = 3;
         },
         1, Assignment{0x70, 0x00, 0x03}},
        {"macro with an empty macro list leaves the key",
         [](KeySetForm& f) {
             f.category = keyset::kMacro;
             // Row 0 of an empty macro list does not exist, so nothing is built.
             f.macroRow = 0;
         },
         0, std::nullopt},
        {"macro beyond the list leaves the key",
         [](KeySetForm& f) {
             f.category = keyset::kMacro;
             // Rows 0 to 2 exist for 3 macros, so row 3 is out of range.
             f.macroRow = 3;
         },
         3, std::nullopt},
        {"numbers keep their low 8 bits",
         [](KeySetForm& f) {
             f.category = keyset::kFireKey;
             f.fireInterval = 300;
             // An interval of 300 keeps its low 8 bits: 300 − 256 = 44 = 0x2C.
             f.fireCount = 2;
         },
         0, Assignment{0x14, 0x2C, 0x02}},
        {"media row",
         [](KeySetForm& f) {
             f.category = keyset::kMedia;
             f.mediaRow = 1;
         },
         0, Assignment{0x30, 0xCD, 0x00}},
        {"no row chosen leaves the key", [](KeySetForm& f) { f.category = keyset::kSystem; }, 0,
         std::nullopt},
        {"combination row",
         [](KeySetForm& f) {
             f.category = keyset::kCombination;
             // Combination row 3 is sent with right Ctrl (value1 0x10) and usage 0x16. The
             // round-trip test reads the same code back as the save shortcut.
             f.combinationRow = 3;
         },
         0, Assignment{0x20, 0x10, 0x16}},
        {"gun preset",
         [](KeySetForm& f) {
             f.category = keyset::kGunKey;
             f.gunPreset = 2;
         },
         0, Assignment{0x72, 0x02, 0x00}},
        {"no category leaves the key", [](KeySetForm& f) { f.category = keyset::kNoCategory; }, 0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeySetForm form;
        c.fill(form);
        // The same Caps Lock entry and current assignment are used for every case, so only the
        // form's fields differ.
        EXPECT_EQ(AssignmentOfForm(form, CapsLockEntry({0x20, 0, 0x04}), c.macroCount), c.built);
    }
}

// Each stored assignment is shown through FormOfEntry and saved again through AssignmentOfForm
// with 4 macros. savedAgain can differ from the stored code where the form cannot tell left and
// right modifiers apart.
TEST(KeySetFormCodec, StoredAssignmentsShowAndSaveAgain)
{
    struct Case {
        const char* what;
        Assignment stored;
        int category;
        std::function<void(const KeySetForm&)> check;
        Assignment savedAgain;
    };
    const Case cases[] = {
        {"RShift + A shows the Shift check and is saved with left Shift",
         {0x20, 0x20, 0x04},
         keyset::kKeyboardKey,
         [](const KeySetForm& f) {
             // The form has one Shift check, so right Shift (0x20) reads as Shift and saves back
             // as left Shift (0x02).
             EXPECT_EQ(f.modifier, keyset::kShift);
             EXPECT_EQ(f.keyNameKey, L"keyboard_key_A");
         },
         {0x20, 0x02, 0x04}},
        {"right Ctrl alone is a key with the Ctrl check",
         {0x20, 0x10, 0x00},
         keyset::kKeyboardKey,
         [](const KeySetForm& f) {
             // Right Ctrl with no key reads as a keyboard key with only the Ctrl check, and saves
             // as left Ctrl (0x01).
             EXPECT_EQ(f.modifier, keyset::kCtrl);
             EXPECT_TRUE(f.keyNameKey.empty());
         },
         {0x20, 0x01, 0x00}},
        {"right Ctrl + S is the save shortcut",
         {0x20, 0x10, 0x16},
         keyset::kCombination,
         [](const KeySetForm& f) { EXPECT_EQ(f.combinationRow, 3); },
         {0x20, 0x10, 0x16}},
        {"wheel down 3 shows count 3",
         {0x12, 0x25, 0xFD},
         keyset::kWheel,
         [](const KeySetForm& f) {
             // 0xFD reads back as direction 1 (down) and count 3, and 0x25 reads back as delay 2
             // and speed 5.
             EXPECT_EQ(f.wheel, (KeySetMotion{1, 3, 2, 5}));
         },
         {0x12, 0x25, 0xFD}},
        {"pointer right 3",
         {0x11, 0x01, 0x83},
         keyset::kPointerMove,
         [](const KeySetForm& f) {
             EXPECT_EQ(f.pointerMove, (KeySetMotion{1, 3, 0, 1}));
         },
         {0x11, 0x01, 0x83}},
        {"repeated macro",
         {0x71, 0x01, 0x0A},
         keyset::kMacro,
         [](const KeySetForm& f) {
             EXPECT_EQ(f.macroRow, 1);
             EXPECT_EQ(f.endMode, keyset::kRepeatEndMode);
             EXPECT_EQ(f.repeatCount, 10);
         },
         {0x71, 0x01, 0x0A}},
        {"mouse button",
         {0x10, 0x02, 0x00},
         keyset::kMouseButton,
         [](const KeySetForm& f) { EXPECT_EQ(f.mouseButtonRow, 2); },
         {0x10, 0x02, 0x00}},
        {"system key",
         {0x40, 0x02, 0x00},
         keyset::kSystem,
         [](const KeySetForm& f) { EXPECT_EQ(f.systemRow, 1); },
         {0x40, 0x02, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyEntry entry = CapsLockEntry(c.stored);
        const KeySetForm form = FormOfEntry(entry);
        EXPECT_EQ(form.category, c.category);
        c.check(form);
        // A macroCount of 4 covers macro row 1 in the repeated-macro case.
        EXPECT_EQ(AssignmentOfForm(form, entry, 4), c.savedAgain);
    }
}

TEST(KeySetFormCodec, EntriesOutsideThePanelsCategories)
{
    // At its default: the default category, whatever the code.
    EXPECT_EQ(FormOfEntry(CapsLockEntry(DefaultAssignmentOf(kCapsLock))).category,
              keyset::kDefault);
    // Fn, on-board macro keys and the like are not edited here; saving leaves them.
    const KeyEntry fn = CapsLockEntry({fn::kSpecial, special::kFn, 0});
    // Fn is a special code that no category of the panel shows. It reads as kNoCategory, and
    // building from that form leaves the key alone.
    EXPECT_EQ(FormOfEntry(fn).category, keyset::kNoCategory);
    EXPECT_EQ(AssignmentOfForm(FormOfEntry(fn), fn, 0), std::nullopt);
}

// The form starts on key B (usage 0x05). A modifier press, left or right, sets its check and keeps
// B. Num Enter and Caps Lock replace the key. An unknown scan code is refused and changes nothing.
TEST(KeySetFormCodec, CapturedKeys)
{
    struct Case {
        uint8_t scan;
        bool extended;
        bool taken;
        int modifier;
        const wchar_t* nameKey;
    };
    const Case cases[] = {
        {0x1D, false, true, keyset::kCtrl, L"keyboard_key_B"},   // LCtrl: check, key kept
        {0x1D, true, true, keyset::kCtrl, L"keyboard_key_B"},    // RCtrl
        {0x36, false, true, keyset::kShift, L"keyboard_key_B"},  // RShift
        {0x5C, true, true, keyset::kWin, L"keyboard_key_B"},     // RWin
        {0x1C, true, true, keyset::kNoModifier, L"keyboard_key_Num Enter"},
        {0x3A, false, true, keyset::kNoModifier, L"keyboard_key_Caplk"},
        {0x7F, false, false, keyset::kNoModifier, L"keyboard_key_B"},  // no row: dropped
    };
    for (const Case& c : cases) {
        // The trace shows the scan code in hex and the extended flag, so a failing case can be
        // told apart from the others.
        SCOPED_TRACE(testing::Message() << std::hex << int(c.scan) << " e" << c.extended);
        KeySetForm form;
        form.keyNameKey = L"keyboard_key_B";
        form.keyUsage = 0x05;
        EXPECT_EQ(ApplyCapturedKey(form, c.scan, c.extended), c.taken);
        EXPECT_EQ(form.modifier, c.modifier);
        EXPECT_EQ(form.keyNameKey, c.nameKey);
    }
}

}  // namespace
}  // namespace dw

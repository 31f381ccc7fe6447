// The key assignment panel built from the skin's layout: its children, the fields going in and
// out of its controls, the category pages, the repeat count of the repeating end mode, and the
// working entry through a codec.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "UITestHarness.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/controls/CComboUI.h"
#include "widgets/CKeySetControlUI.h"
#include "widgets/IKeySetCodec.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

// The panel's layout of the skin, inside a window.
std::wstring PanelLayout()
{
    // The control's XML is taken from the skin file, starting at "<KeySetControl ", so whatever
    // precedes the element is dropped. If the element is missing, find gives npos and substr
    // throws std::out_of_range.
    std::ifstream in(DW_RESOURCES_DIR "/skin/XML/CustomControlXML/KeySetControl.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    xml = xml.substr(xml.find("<KeySetControl "));
    // Each byte is widened to one wide character before the text is wrapped in a Window element.
    return L"<Window>" + std::wstring(xml.begin(), xml.end()) + L"</Window>";
}

// Keyboard keys only: the modifier check is value 1, the key value 2.
class KeyOnlyCodec : public IKeySetCodec {
public:
    KeySetForm FormOf(const KeyEntry& entry) const override
    {
        // Every entry is shown as a keyboard key. value1 becomes the modifier and value2 the key
        // usage, and a key name is given only when the usage is nonzero.
        KeySetForm form;
        form.category = keyset::kKeyboardKey;
        form.modifier = entry.current.value1;
        form.keyUsage = entry.current.value2;
        form.keyNameKey = entry.current.value2 != 0 ? L"keyboard_key_A" : L"";
        return form;
    }
    std::optional<Assignment> AssignmentOf(const KeySetForm& form, const KeyEntry&,
                                           size_t) const override
    {
        // Forms of any other category yield no assignment.
        if (form.category != keyset::kKeyboardKey)
            return std::nullopt;
        // The first byte is fixed at 0x20, the same value the tests' entries carry. The modifier
        // and usage are narrowed back to bytes.
        return Assignment{0x20, static_cast<uint8_t>(form.modifier),
                          static_cast<uint8_t>(form.keyUsage)};
    }
    bool Capture(KeySetForm& form, uint8_t scanCode, bool) const override
    {
        // Scan code 0 is refused, which is why CaptureKey(0, …) fails in the working-entry test.
        if (scanCode == 0)
            return false;
        form.keyUsage = scanCode;
        form.keyNameKey = L"keyboard_key_A";
        return true;
    }
};

class KeySetControl : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterKeyPanelControls();
        window.Load(PanelLayout());
        panel = static_cast<CKeySetControlUI*>(
            window.Find(keysetname::kPanel)->GetInterface(CKeySetControlUI::kClassName));
        ASSERT_NE(panel, nullptr);
        panel->SetCodec(&codec);
        // Every list gets three rows, so the row indices 0..2 used in the forms below exist.
        for (KeySetList list :
             {KeySetList::MouseButtons, KeySetList::Dpi, KeySetList::Media, KeySetList::System,
              KeySetList::GunPresets, KeySetList::Combinations})
            panel->SetListItems(list, {L"first", L"second", L"third"});
        // Two macro rows make macroRow 1 valid in the round-trip test.
        panel->FillMacroList({L"Macro A", L"Macro B"});
    }
    ui::CComboUI* Combo(const wchar_t* name)
    {
        return static_cast<ui::CComboUI*>(window.Find(name)->GetInterface(L"Combo"));
    }

    KeyOnlyCodec codec;
    ui::test::UITestWindow window{900, 200};
    CKeySetControlUI* panel = nullptr;
};

TEST_F(KeySetControl, FindsEveryChildOfTheSkinAndHidesKeyboardlessCategories)
{
    // gtest builds the streamed message only when the check fails. front() is therefore reached
    // only when the list is not empty.
    EXPECT_TRUE(panel->GetMissingChildren().empty()) << std::string(
        panel->GetMissingChildren().front().begin(), panel->GetMissingChildren().front().end());
    ui::CComboUI* categories = Combo(keysetname::kFunctionCombo);
    ASSERT_EQ(categories->GetCount(), keyset::kCategoryCount);
    // Without a device type, every category is visible except DPI and the gun key. Setting the
    // mouse device type then shows DPI.
    for (int i = 0; i < keyset::kCategoryCount; ++i)
        EXPECT_EQ(categories->GetItemAt(i)->IsVisible(), i != keyset::kDpi && i != keyset::kGunKey)
            << i;
    panel->SetDeviceType(CKeySetControlUI::kMouseDevice);
    EXPECT_TRUE(categories->GetItemAt(keyset::kDpi)->IsVisible());
}

TEST_F(KeySetControl, FieldsGoInAndComeBackOut)
{
    KeySetForm full;
    full.category = keyset::kMacro;
    full.mouseButtonRow = 2;
    full.pointerMove = {1, 3, 2, 5};
    full.wheel = {1, 7, 4, 9};
    full.dpiRow = 1;
    full.fireInterval = 80;
    full.fireCount = 2;
    full.modifier = keyset::kAlt;
    full.keyNameKey = L"keyboard_key_A";
    full.keyUsage = 4;
    full.mediaRow = 0;
    full.systemRow = 2;
    full.macroRow = 1;
    full.endMode = keyset::kRepeatEndMode;
    full.repeatCount = 10;
    full.gunPreset = 2;
    full.combinationRow = 1;
    // Each field of the form is set, so the round trip through ShowForm and ReadForm covers every
    // control the panel fills.
    panel->ShowForm(full);
    EXPECT_EQ(panel->ReadForm(), full);
    // The macro page is shown, with the repeat count of the repeating end mode.
    auto* pages = static_cast<ui::CTabLayoutUI*>(window.Find(keysetname::kLayout));
    EXPECT_EQ(pages->GetCurSel(), keyset::kMacro);
    EXPECT_TRUE(window.Find(keysetname::kRepeatLayout)->IsVisible());
    // The end-mode combo is changed and then the panel's handler is called, as the window would
    // call it. Leaving the repeating mode hides the repeat count.
    Combo(keysetname::kEndModeCombo)->SelectItem(1, false, false);
    panel->OnEndModeChosen();
    EXPECT_FALSE(window.Find(keysetname::kRepeatLayout)->IsVisible());

    // An emptied key field holds no key.
    window.Find(keysetname::kKeyText)->SetText(L"");
    // Clearing the key text alone is enough for ReadForm to report no key (usage 0).
    EXPECT_EQ(panel->ReadForm().keyUsage, 0);
}

TEST_F(KeySetControl, ChoosingTheKeyboardKeyCategoryStartsWithNoKey)
{
    // The entry is key 63, with current assignment {0x20, 2, 4} and default {0x20, 0, 0x39}.
    panel->LoadEntry(MakeKeyEntry(63, {0x20, 2, 4}, {0x20, 0, 0x39}));
    Combo(keysetname::kFunctionCombo)->SelectItem(keyset::kKeyboardKey, false, false);
    // Switching to the keyboard-key category clears both the modifier and the key, along with the
    // key's text, instead of carrying over the loaded values.
    panel->OnCategoryChosen();
    const KeySetForm form = panel->ReadForm();
    EXPECT_EQ(form.modifier, keyset::kNoModifier);
    EXPECT_EQ(form.keyUsage, 0);
    EXPECT_TRUE(window.Find(keysetname::kKeyText)->GetText().empty());
}

TEST_F(KeySetControl, WorkingEntryThroughTheCodec)
{
    panel->LoadEntry(MakeKeyEntry(63, {0x20, 2, 4}, {0x20, 0, 0x39}));
    // The loaded modifier value 2 selects the option whose name ends in "_2".
    auto* shift = static_cast<ui::COptionUI*>(window.Find(L"key_ComBox_check_2"));
    EXPECT_TRUE(shift->IsSelected());
    // A captured key, then the panel's entry.
    EXPECT_FALSE(panel->CaptureKey(0, false));
    // The codec accepts scan code 0x1E. The loaded modifier 2 is kept, giving {0x20, 2, 0x1E} in
    // both the working entry and the built entry.
    EXPECT_TRUE(panel->CaptureKey(0x1E, false));
    EXPECT_EQ(panel->GetWorkingEntry().current, (Assignment{0x20, 2, 0x1E}));
    EXPECT_EQ(panel->BuildEntry().current, (Assignment{0x20, 2, 0x1E}));
    // Default: the entry's default, shown.
    panel->ResetToDefault();
    EXPECT_EQ(panel->GetWorkingEntry().current, (Assignment{0x20, 0, 0x39}));
    EXPECT_EQ(panel->ReadForm().keyUsage, 0x39);
    // The macro list: replaced, nothing chosen.
    panel->FillMacroList({L"Only"});
    EXPECT_EQ(Combo(keysetname::kMacroCombo)->GetCount(), 1);
    EXPECT_EQ(Combo(keysetname::kMacroCombo)->GetCurSel(), keyset::kNoRow);
}

}  // namespace
}  // namespace dw

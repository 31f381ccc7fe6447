// The macro editor built from the skin's layout over a temporary family folder: its children,
// the macro list operations as the editor shows them, saving on edits, and recording.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "UITestHarness.h"
#include "macros/CMacroList.h"
#include "profiles/JsonDocument.h"
#include "support/TempFolder.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CListUI.h"
#include "widgets/CMacroControlUI.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

std::wstring EditorLayout()
{
    // The editor's XML is taken from the skin file, starting at "<MacroControl ", and wrapped in a
    // Window element.
    std::ifstream in(DW_RESOURCES_DIR "/skin/XML/CustomControlXML/MacroControl.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    xml = xml.substr(xml.find("<MacroControl "));
    return L"<Window>" + std::wstring(xml.begin(), xml.end()) + L"</Window>";
}

class MacroControl : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterKeyPanelControls();
        window.Load(EditorLayout());
        editor = static_cast<CMacroControlUI*>(
            window.Find(macroname::kControl)->GetInterface(CMacroControlUI::kClassName));
        ASSERT_NE(editor, nullptr);
        // The children are bound after the layout is loaded, before any other call on the editor.
        editor->BindChildren();
        // Only scan code 0x1E translates, into the recorded input {10, 4}. Every other key yields
        // nothing.
        editor->SetKeyTranslator([](platform::PcScanCode key) {
            return key.code == 0x1E ? std::optional<platform::RecordedInput>({10, 4})
                                    : std::nullopt;
        });
        // The macros live in this test's temporary folder.
        editor->SetMacroFolder(folder.Folder());
    }
    ui::CListUI* List(const wchar_t* name)
    {
        return static_cast<ui::CListUI*>(window.Find(name)->GetInterface(L"List"));
    }
    // A fresh CMacroList reads the stored events from the folder, so checks see what was written,
    // not the editor's memory.
    Json::Value Saved(int index) const { return *CMacroList(folder.Folder()).StoredEvents(index); }

    test::TempFolder folder{"macro-editor"};
    ui::test::UITestWindow window{1000, 600};
    CMacroControlUI* editor = nullptr;
};

TEST_F(MacroControl, FindsEveryChildOfTheSkin)
{
    EXPECT_TRUE(editor->GetMissingChildren().empty());
    EXPECT_EQ(editor->GetSelectedMacro(), -1);
}

TEST_F(MacroControl, AddingSelectsTheNewMacroAndDeletingTheLastDisablesTheEditor)
{
    // With no macro, the action area starts disabled.
    EXPECT_FALSE(window.Find(macroname::kActionLayout)->IsEnabled());
    // New macros are named macro_1, macro_2, and so on. The newest is selected (index 1) and its
    // name is shown.
    EXPECT_EQ(editor->AddMacro(), L"macro_1");
    EXPECT_EQ(editor->AddMacro(), L"macro_2");
    EXPECT_EQ(editor->GetSelectedMacro(), 1);
    EXPECT_TRUE(window.Find(macroname::kActionLayout)->IsEnabled());
    EXPECT_EQ(window.Find(macroname::kNameEdit)->GetText(), L"macro_2");

    // Deleting macro_2 returns 1 and selects index 0, showing macro_1. Deleting that returns 0 and
    // leaves nothing selected. A further delete with no macros returns -1.
    EXPECT_EQ(editor->DeleteMacro(), 1);
    EXPECT_EQ(editor->GetSelectedMacro(), 0);
    EXPECT_EQ(window.Find(macroname::kNameEdit)->GetText(), L"macro_1");
    EXPECT_EQ(editor->DeleteMacro(), 0);
    EXPECT_EQ(editor->GetSelectedMacro(), -1);
    // With nothing selected, these parts are all disabled and the name field is emptied.
    for (const wchar_t* name :
         {macroname::kActionLayout, macroname::kMouseMoveLayout, macroname::kExportButton,
          macroname::kDeleteButton, macroname::kRenameButton})
        EXPECT_FALSE(window.Find(name)->IsEnabled()) << std::wstring(name).size();
    EXPECT_EQ(window.Find(macroname::kNameEdit)->GetText(), L"");
    EXPECT_EQ(editor->DeleteMacro(), -1);
}

TEST_F(MacroControl, RenameRefusesCaseVariantsAndBlanks)
{
    editor->AddMacro();
    struct Case {
        std::wstring typed;
        std::pair<std::wstring, int> result;
    };
    // The cases run in turn on macro_1. "Macro_1" differs only in case and gives {"", 0}. Blanks
    // give {"IsEmpty", -1}. "Combo" is accepted and appears in row 0 of the list.
    const Case cases[] = {
        {L"Macro_1", {L"", 0}},
        {L"   ", {L"IsEmpty", -1}},
        {L"Combo", {L"Combo", 0}},
    };
    for (const Case& c : cases) {
        window.Find(macroname::kNameEdit)->SetText(c.typed);
        EXPECT_EQ(editor->RenameMacro(), c.result);
    }
    EXPECT_EQ(List(macroname::kNameList)->GetItemAt(0)->GetText(), L"Combo");
}

TEST_F(MacroControl, EditsAreSavedWithTheDelayOfTheirFields)
{
    editor->AddMacro();
    // A left click inserts two rows. The first is saved with delay "50" and the second with action
    // "up".
    editor->InsertMouseAction(MouseActionKind::Left, MouseActionStep::Click);
    ui::CListUI* actions = List(macroname::kActionList);
    ASSERT_EQ(actions->GetCount(), 2);
    editor->SaveMacro();
    Json::Value saved = Saved(0);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["Delay"].asString(), "50");
    EXPECT_EQ(saved[1]["Action"].asString(), "up");

    // A delay typed into a row's field is what the next save writes.
    window.manager.FindSubControlByName(actions->GetItemAt(0), macroname::kDelayEdit)
        ->SetText(L"70000");
    actions->SelectItem(1, false, false);
    // Moving row 1 up swaps the rows, and the selection follows to 0. The "up" action is now
    // first, and the edited delay travels with its row to index 1.
    editor->MoveActionUp();  // also a save point in the window's handler
    editor->SaveMacro();
    saved = Saved(0);
    EXPECT_EQ(saved[0]["Action"].asString(), "up");
    EXPECT_EQ(saved[1]["Delay"].asString(), "65535");
    EXPECT_EQ(actions->GetCurSel(), 0);

    // The move distance is read from its field when the action is inserted. The test expects 44 in
    // the Button field of the saved row at index 1.
    window.Find(macroname::kMoveLeftEdit)->SetText(L"300");
    editor->InsertMouseAction(MouseActionKind::MoveLeft, MouseActionStep::Down);
    editor->SaveMacro();
    EXPECT_EQ(Saved(0)[1]["Button"].asInt(), 44);
    // Deleting all actions saves an empty JSON array, not a missing value.
    editor->DeleteAllActions();
    editor->SaveMacro();
    EXPECT_EQ(Saved(0), Json::Value(Json::arrayValue));
}

TEST_F(MacroControl, RecordingFillsTheListAndOnlyWhileItRuns)
{
    editor->AddMacro();
    using Clock = platform::CMacroRecorder::Clock;
    const Clock::time_point now = Clock::now();
    // Outside a recording, keys are ignored and no row is added.
    editor->OnRecordedKey(platform::RecordVariant::Append, {0x1E, false}, true, now);
    EXPECT_EQ(editor->Actions().RowCount(), 0u) << "not recording";

    window.Find(macroname::kFixedTimeEdit)->SetText(L"70000");
    static_cast<ui::COptionUI*>(window.Find(macroname::kTimeCheck)->GetInterface(L"Option"))
        ->Selected(true);
    ASSERT_TRUE(editor->IsTimeChecked());
    // Starting to record clamps the fixed delay 70000 to 65535 and swaps the start button for the
    // stop button.
    editor->StartRecording(platform::RecordTimeMode::FixedDelay);
    EXPECT_EQ(window.Find(macroname::kFixedTimeEdit)->GetText(), L"65535");
    EXPECT_FALSE(window.Find(macroname::kStartButton)->IsVisible());
    EXPECT_TRUE(window.Find(macroname::kStopButton)->IsVisible());
    // Where a click of the desktop stops the recording instead of being recorded.
    window.manager.UpdateLayout();
    const ui::UIRect stop = window.Find(macroname::kStopButton)->GetPos();
    ASSERT_FALSE(stop.IsEmpty());
    // The stop button's rectangle includes its left and top edges and excludes its right and
    // bottom edges.
    EXPECT_TRUE(editor->IsOnStopButton({stop.left, stop.top}));
    EXPECT_TRUE(editor->IsOnStopButton({stop.right - 1, stop.bottom - 1}));
    EXPECT_FALSE(editor->IsOnStopButton({stop.right, stop.top}));
    EXPECT_FALSE(editor->IsOnStopButton({stop.left, stop.top - 1}));
    // Key 0x1E pressed twice and released, then the left button. The test expects two saved events
    // from these calls, both with the fixed delay 65535.
    editor->OnRecordedKey(platform::RecordVariant::Append, {0x1E, false}, true, now);
    editor->OnRecordedKey(platform::RecordVariant::Append, {0x1E, false}, true, now);
    editor->OnRecordedKey(platform::RecordVariant::Append, {0x1E, false}, false, now);
    editor->OnRecordedButton(platform::RecordVariant::Append, platform::RecordedButton::Left, true,
                             true, now);
    editor->StopRecording();
    EXPECT_TRUE(window.Find(macroname::kStartButton)->IsVisible());
    // Once recording stops, the hidden stop button no longer catches points.
    EXPECT_FALSE(editor->IsOnStopButton({stop.left, stop.top})) << "hidden, it takes no click";
    editor->SaveMacro();
    const Json::Value saved = Saved(0);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["Delay"].asString(), "65535");
    EXPECT_EQ(saved[1]["Delay"].asString(), "65535");
}

}  // namespace
}  // namespace dw

// The routing tables and the control builder table as pure lookups.

#include <gtest/gtest.h>

#include <set>

#include <cwchar>
#include <memory>
#include <string>

#include "platform/TextCase.h"
#include "shell/MainWndControlBuilder.h"
#include "shell/MainWndRouting.h"
#include "shell/NotifySender.h"
#include "shell/RegisteredMessages.h"
#include "ui/core/CButtonUI.h"
#include "ui/core/CCheckBoxUI.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CSliderUI.h"

namespace dw::route {
namespace {

// Fixed names match in any case (closebtn, CloseBtn, NODEVICE_OK_BTN), while a few, such as
// profile_fun_spread_btn and macro_inset_movedownkey_btn, match only as written. Prefix routes
// carry the number after the prefix: key_7 gives slot 7, but key_abc and a bare key_ give the
// empty route. The case xcolor_option_4 shows that a prefix must start the name.
TEST(MainWndRouting, ClickNamesFollowTheCaseAndPrefixRules)
{
    struct Case {
        const wchar_t* name;
        ClickRoute route;
    };
    const Case cases[] = {
        {L"closebtn", {ClickAction::Close, 0}},
        {L"CloseBtn", {ClickAction::Close, 0}},
        {L"minbtn", {ClickAction::Minimise, 0}},
        {L"maxbtn", {ClickAction::Maximise, 0}},
        {L"restorebtn", {ClickAction::Restore, 0}},
        {L"skinbtn", {ClickAction::SkinWindow, 0}},
        {L"setbtn", {ClickAction::SettingsWindow, 0}},
        {L"NODEVICE_OK_BTN", {ClickAction::NoDeviceOk, 0}},
        {L"control_light_status", {ClickAction::ControlLightStatus, 0}},
        {L"key_7", {ClickAction::KeyButton, 7}},
        {L"Key_0", {ClickAction::KeyButton, 0}},
        {L"key_butt_keysave", {ClickAction::KeyAssignmentButton, 0}},
        {L"key_butt_keydefalut", {ClickAction::KeyAssignmentButton, 0}},
        {L"key_abc", {}},
        {L"key_ComBox_check_2", {ClickAction::KeyAssignmentButton, 2}},
        {L"deng_colordp_btn", {ClickAction::LightingColourPicker, 0}},
        {L"key_", {}},
        {L"color_option_4", {ClickAction::ColourOption, 4}},
        {L"audiocolor_option_4", {ClickAction::AudioColourOption, 4}},
        {L"dpi_color_option_4", {ClickAction::DpiColourOption, 4}},
        {L"windowdeviceset_1", {ClickAction::DesktopSettings, 1}},
        {L"xcolor_option_4", {}},
        {L"profile_fun_spread_btn", {ClickAction::ProfilePanelSpread, 0}},
        {L"Profile_fun_spread_btn", {}},
        {L"macro_inset_movedownkey_btn", {ClickAction::MacroInsertButton, 0}},
        {L"macro_inset_movedownkey_BTN", {}},
        {L"device_reset_btn", {ClickAction::ProfileButton, 0}},
        {L"CLOSE_BKCOLOR_BTN", {ClickAction::AudioBackgroundColour, 0}},
        {L"", {}},
    };
    // The failure message narrows each wide char to show the name.
    for (const Case& c : cases)
        EXPECT_EQ(ResolveClick(c.name), c.route) << std::string(c.name, c.name + wcslen(c.name));
}

// The second field is true for every keyset_ combo, including those whose action is None, so the
// gun key, combo key and mouse DPI combos still apply the assignment with no action of their own.
// Names outside the table give the default route.
TEST(MainWndRouting, SelectionsInTheAssignmentCombosApplyTheAssignment)
{
    struct Case {
        const wchar_t* name;
        ComboRoute route;
    };
    const Case cases[] = {
        {L"device_profile_combo", {ComboAction::ProfileSwitch, false}},
        {L"light_combo_custommodeSelect", {ComboAction::LightingMode, false}},
        {L"keyset_function_combo", {ComboAction::KeyFunction, true}},
        {L"keyset_macro_over_combo", {ComboAction::KeyFunction, true}},
        {L"keyset_gunkey_combo", {ComboAction::None, true}},
        {L"KEYSET_COMBOKEY_COMBO", {ComboAction::None, true}},
        {L"keyset_mousedpi_combo", {ComboAction::None, true}},
        {L"macro_name_list", {ComboAction::MacroSelected, false}},
        {L"something_else", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveItemSelect(c.name), c.route)
            << std::string(c.name, c.name + wcslen(c.name));
}

// Only the keyboard panel name and the bare device_key_light map to the keyboard;
// mousepad_device_key_light is not taken for the mouse panel, though it begins with "mouse".
TEST(MainWndRouting, RubberBandsOfTheKeyPanels)
{
    EXPECT_EQ(ResolveSelectionEnd(L"keyboard_device_key_light"), KeyPanel::Keyboard);
    EXPECT_EQ(ResolveSelectionEnd(L"device_key_light"), KeyPanel::Keyboard);
    EXPECT_EQ(ResolveSelectionEnd(L"mouse_device_key_light"), KeyPanel::Mouse);
    EXPECT_EQ(ResolveSelectionEnd(L"mousepad_device_key_light"), KeyPanel::None);
}

// Tab names match in any case and need the _Op_tab ending: Virtual7.1 alone and an unrelated name
// both give 0.
TEST(MainWndRouting, TabOptionsResolveToTheirTabNumber)
{
    struct Case {
        const wchar_t* name;
        int tab;
    };
    const Case cases[] = {
        {L"deng_Op_tab", 1},          {L"key_Op_tab", 2},        {L"MACRO_OP_TAB", 3},
        {L"system_Op_tab", 4},        {L"cursor_Op_tab", 5},     {L"6533_voice_Op_tab", 6},
        {L"magic_Op_tab", 7},         {L"Virtual7.1_Op_tab", 8}, {L"Virtual7.1", 0},
        {L"device_profile_combo", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveTabOption(c.name), c.tab) << std::string(c.name, c.name + wcslen(c.name));
}

// Only click_wpremove and click_wpedit are swallowed; the other click subtypes and the remaining
// listed types pass on.
TEST(MainWndRouting, NotificationTypes)
{
    EXPECT_EQ(ResolveNotifyType(L"windowinit"), NotifyKind::WindowInit);
    EXPECT_EQ(ResolveNotifyType(L"click"), NotifyKind::Click);
    EXPECT_EQ(ResolveNotifyType(L"click_select_end"), NotifyKind::ClickSelectEnd);
    EXPECT_EQ(ResolveNotifyType(L"click_wpremove"), NotifyKind::Swallowed);
    EXPECT_EQ(ResolveNotifyType(L"click_wpedit"), NotifyKind::Swallowed);
    for (const wchar_t* type : {L"click_wpadd", L"click_wpselect", L"msleave", L"msenter",
                                L"itemclick", L"textchanged", L"timer"})
        EXPECT_EQ(ResolveNotifyType(type), NotifyKind::PassOn);
}

// The route depends on both the notification kind and the name: DPI_slider_2 is StageSlider on
// ValueChanged, StageSliderMoved while dragged, and nothing on KillFocus. The number is read after
// the last '_', so DPI_slider_x gives nothing, and check boxes outside the table, such as
// pointer_precision_check_1, give the empty route.
TEST(MainWndRouting, MouseSettingsByNotificationAndName)
{
    struct Case {
        NotifyKind kind;
        const wchar_t* name;
        MouseSettingRoute route;
    };
    const Case cases[] = {
        {NotifyKind::SelectChanged, L"DPI_enable_check_3", {MouseSetting::StageEnable, 3}},
        {NotifyKind::SelectChanged, L"dpi_SELECT_check_0", {MouseSetting::StageSelect, 0}},
        {NotifyKind::SelectChanged, L"polling_rate_option_4", {MouseSetting::ReportRate, 4}},
        {NotifyKind::SelectChanged, L"mouse_device_seting_option_1", {MouseSetting::SubPage, 1}},
        {NotifyKind::SelectChanged, L"scrolls_page_check", {MouseSetting::ScrollPage, 0}},
        {NotifyKind::ValueChanged, L"DPI_slider_2", {MouseSetting::StageSlider, 2}},
        {NotifyKind::ValueChanged, L"double_click_slider", {MouseSetting::DoubleClick, 0}},
        // The same slider while it is dragged: the page only follows it.
        {NotifyKind::MoveValueChanged, L"DPI_slider_2", {MouseSetting::StageSliderMoved, 2}},
        {NotifyKind::MoveValueChanged, L"zoram_DPI_slider_1", {MouseSetting::MirrorSliderMoved, 1}},
        // "zoram_DPI_edit_" is not "DPI_edit_": the prefix is everything up to the last '_'.
        {NotifyKind::KillFocus, L"zoram_DPI_edit_0", {MouseSetting::MirrorEdit, 0}},
        {NotifyKind::KillFocus, L"DPI_edit_4", {MouseSetting::StageEdit, 4}},
        {NotifyKind::KillFocus, L"DPI_slider_2", {}},
        {NotifyKind::ValueChanged, L"DPI_slider_x", {}},
        {NotifyKind::SelectChanged, L"pointer_precision_check_1", {}},
        {NotifyKind::SelectChanged, L"repeat_delay_check_1", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveMouseSetting(c.kind, c.name), c.route)
            << std::string(c.name, c.name + wcslen(c.name));
}

// Rows are unique by case-folded element name, a row is a Layout row exactly when it names a
// layout file, and every such file lies under XML\CustomControlXML\.
TEST(MainWndControlBuilder, EveryElementHasOneRowAndLayoutsNameTheirFile)
{
    std::set<std::wstring> seen;
    for (const ControlBuilderRow& row : dw::ControlBuilderTable()) {
        EXPECT_TRUE(seen.insert(dw::FoldCase(row.element)).second) << "duplicate row";
        EXPECT_EQ(row.built == BuiltControl::Layout, !row.layout.empty());
        if (row.built == BuiltControl::Layout) {
            EXPECT_TRUE(row.layout.starts_with(L"XML\\CustomControlXML\\"));
        }
    }
    ASSERT_NE(dw::FindControlBuilderRow(L"kestovarkeyboarddevice"), nullptr);
    EXPECT_EQ(dw::FindControlBuilderRow(L"kestovarkeyboarddevice")->built,
              BuiltControl::KeyboardDevice);
    // A plain Button element has no row, so the lookup gives null and the table leaves it to the
    // library.
    EXPECT_EQ(dw::FindControlBuilderRow(L"Button"), nullptr);
}

// A row that names a class creates a control of it; a row whose class is not built yet creates
// nothing, so the builder falls back to the library's classes. (Layout rows need the skin folder;
// the skin's own tests build them.)
TEST(MainWndControlBuilder, EveryClassRowCreatesItsControl)
{
    // The callback creates nothing, so any control returned comes from the row itself.
    class NoControls : public ui::IDialogBuilderCallback {
    public:
        ui::CControlUI* CreateControl(const std::wstring&) override { return nullptr; }
    } callback;
    for (const ControlBuilderRow& row : dw::ControlBuilderTable()) {
        if (row.built == BuiltControl::Layout)
            continue;
        std::unique_ptr<ui::CControlUI> control(
            dw::CreateMainWndControl(row.element, callback, nullptr));
        // A control is expected exactly when the row's class is built; NotBuiltYet rows must
        // return null.
        EXPECT_EQ(control != nullptr, row.built != BuiltControl::NotBuiltYet)
            << std::string(row.element.begin(), row.element.end());
    }
}

TEST(MainWndMessages, RegisteredNamesGetStableDistinctNumbers)
{
    // Registering twice must give the same numbers.
    const CRegisteredMessages a = CRegisteredMessages::Register();
    const CRegisteredMessages b = CRegisteredMessages::Register();
    EXPECT_EQ(a.productTitle, b.productTitle);
    std::set<ui::UINT> ids{a.productTitle,    a.settingsForward, a.lightHandOverOut,
                           a.lightHandOverIn, a.audioCapture,    a.audioChild};
    ids.insert(a.hook.begin(), a.hook.end());
    ids.insert(a.mouseHook.begin(), a.mouseHook.end());
    ids.insert(a.game.begin(), a.game.end());
    // The 6 named numbers plus the hook, mouse hook and game arrays make 29, so the set size
    // proves that all of them are distinct; zero never appears.
    EXPECT_EQ(ids.size(), 6u + 14u + 5u + 4u);
    EXPECT_FALSE(ids.contains(0u));
    // HookIndex numbers the hook entries from 0 and continues into the mouse hooks, so
    // mouseHook[0] is 14. Game messages give -1 there and are counted by GameIndex instead, which
    // gives -1 for 0.
    EXPECT_EQ(a.HookIndex(a.hook[13]), 13);
    EXPECT_EQ(a.HookIndex(a.mouseHook[0]), 14);
    EXPECT_EQ(a.HookIndex(a.game[0]), -1);
    EXPECT_EQ(a.GameIndex(a.game[3]), 3);
    EXPECT_EQ(a.GameIndex(0), -1);
}

// Every handler of the main window reads its notification's sender through these: a notification
// without a sender, or from a control of another class, reads as nothing.
TEST(NotifySender, ReadsNameSelectionAndValueOfTheSender)
{
    // There is one sender of each class: the button has no selection or value, the option and
    // check box can be selected, and the slider carries a value.
    ui::CButtonUI button;
    button.SetName(L"plain_btn");
    ui::COptionUI chosen;
    chosen.SetName(L"chosen_option");
    chosen.Selected(true, false);
    ui::COptionUI left;
    left.SetName(L"left_option");
    ui::CCheckBoxUI ticked;
    ticked.SetName(L"ticked_check");
    ticked.Selected(true, false);
    ui::CSliderUI slider;
    slider.SetName(L"level_slider");
    // The maximum of 10 is set first so that the value 7 lies inside the range.
    slider.SetMaxValue(10);
    slider.SetValue(7);

    struct Case {
        ui::CControlUI* sender;
        const wchar_t* name;
        bool selected;
        int value;
    };
    // The null sender reads as an empty name, unselected and 0. The unselected option shows that
    // IsSelected reads the control's state, not just its class.
    const Case cases[] = {
        {nullptr, L"", false, 0},
        {&button, L"plain_btn", false, 0},
        {&chosen, L"chosen_option", true, 0},
        {&left, L"left_option", false, 0},
        {&ticked, L"ticked_check", true, 0},
        {&slider, L"level_slider", false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        // Each case uses a fresh message with only the sender set.
        ui::TNotifyUI msg;
        msg.pSender = c.sender;
        EXPECT_EQ(notify::SenderName(msg), c.name);
        EXPECT_EQ(notify::IsSelected(msg), c.selected);
        EXPECT_EQ(notify::SliderValue(msg), c.value);
    }
}

}  // namespace
}  // namespace dw::route

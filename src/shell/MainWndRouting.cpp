/*
 * Turns notification types and sender names into the actions the main window dispatches on. Each
 * Resolve function scans a constant table in order and returns its first match. Names compare
 * without regard to case, except click rows marked Exact. A numbered control name is split by
 * SplitNameIndex into a prefix and an index, and the index travels with the action; fixed names
 * carry index 0. When nothing matches, the caller gets the route's default: PassOn, None, 0, or a
 * value-initialised route.
 */
#include "shell/MainWndRouting.h"

#include <array>

#include "device/CDeviceProfileUI.h"
#include "platform/NameIndex.h"
#include "platform/TextCase.h"
#include "ui/core/UIMessages.h"

namespace dw::route {

namespace {

// How a fixed click name is compared with the sender's name.
enum class Match { IgnoreCase, Exact };

// `match` defaults to IgnoreCase, so only rows that say Exact compare case-sensitively. For
// example, "MINBTN" still reaches Minimise, while "PROFILE_FUN_SPREAD_BTN" matches no row.
struct NameRow {
    std::wstring_view name;
    ClickAction action;
    Match match = Match::IgnoreCase;
};

// clang-format off
constexpr std::array kClickNames{
    NameRow{L"minbtn", ClickAction::Minimise},
    NameRow{L"maxbtn", ClickAction::Maximise},
    NameRow{L"restorebtn", ClickAction::Restore},
    NameRow{L"skinbtn", ClickAction::SkinWindow},
    NameRow{L"setbtn", ClickAction::SettingsWindow},
    NameRow{L"closebtn", ClickAction::Close},
    NameRow{L"nodevice_ok_btn", ClickAction::NoDeviceOk},
    NameRow{L"control_light_status", ClickAction::ControlLightStatus},
    NameRow{L"default_btn", ClickAction::RestoreDefaults},
    NameRow{L"reset_repeat_btn", ClickAction::ResetRepeatTest},
    NameRow{L"device_add_btn", ClickAction::ProfileButton},
    NameRow{L"device_sub_btn", ClickAction::ProfileButton},
    NameRow{L"device_export_btn", ClickAction::ProfileButton},
    NameRow{L"device_import_btn", ClickAction::ProfileButton},
    NameRow{L"device_copy_btn", ClickAction::ProfileButton},
    NameRow{L"device_reset_btn", ClickAction::ProfileButton},
    NameRow{L"device_profile_edit_save_btn", ClickAction::ProfileButton},
    NameRow{L"key_butt_keysave", ClickAction::KeyAssignmentButton},
    NameRow{L"key_butt_keydefalut", ClickAction::KeyAssignmentButton},
    NameRow{L"key_butt_keycancel", ClickAction::KeyAssignmentButton},
    NameRow{L"key_butt_prosave", ClickAction::KeyAssignmentButton},
    NameRow{L"macro_btn_starredio", ClickAction::MacroRecordStart},
    NameRow{L"macro_btn_stopredio", ClickAction::MacroRecordStop},
    NameRow{L"macro_btn_name_add", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_name_sub", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_name_edit", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_save", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_cancel", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_export", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_import", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_up", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_down", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_uptop", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_downbottom", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_delete", ClickAction::MacroEditorButton},
    NameRow{L"macro_btn_deleteall", ClickAction::MacroEditorButton},
    NameRow{L"shootdate_save_btn", ClickAction::RecoilButton},
    NameRow{L"shootdate_reset_btn", ClickAction::RecoilButton},
    NameRow{L"shootdate_import_btn", ClickAction::RecoilButton},
    NameRow{L"shootdate_export_btn", ClickAction::RecoilButton},
    NameRow{L"bullet_selected_prev", ClickAction::RecoilButton},
    NameRow{L"bullet_selected_next", ClickAction::RecoilButton},
    NameRow{L"custom_bright_color_btn", ClickAction::CustomLightingAllOn},
    NameRow{L"custom_off_color_btn", ClickAction::CustomLightingAllOff},
    NameRow{L"deng_same_mode", ClickAction::SynchroniseLighting},
    NameRow{L"hs_EQ_btn_save", ClickAction::EqualiserButton},
    NameRow{L"hs_EQ_btn_delete", ClickAction::EqualiserButton},
    NameRow{L"profile_fun_spread_btn", ClickAction::ProfilePanelSpread, Match::Exact},
    NameRow{L"macro_inset_moveleftkey_btn", ClickAction::MacroInsertButton, Match::Exact},
    NameRow{L"macro_inset_moverightkey_btn", ClickAction::MacroInsertButton, Match::Exact},
    NameRow{L"macro_inset_moveupkey_btn", ClickAction::MacroInsertButton, Match::Exact},
    NameRow{L"macro_inset_movedownkey_btn", ClickAction::MacroInsertButton, Match::Exact},
    NameRow{L"device_select_prev", ClickAction::DeviceSelectPrevious},
    NameRow{L"device_select_next", ClickAction::DeviceSelectNext},
    NameRow{L"Close_bkColor_btn", ClickAction::AudioBackgroundColour},
    NameRow{L"music_setting_btn", ClickAction::AudioStyleWindow},
    NameRow{L"deng_colordp_btn", ClickAction::LightingColourPicker},
};

// Prefixes are compared whole against the prefix SplitNameIndex returns, not as leading text. So
// "key_" and "key_ComBox_check_" can never both match one split name, and their order in the table
// does not matter.
struct PrefixRow {
    std::wstring_view prefix;
    ClickAction action;
};

constexpr std::array kClickPrefixes{
    PrefixRow{L"key_", ClickAction::KeyButton},
    PrefixRow{L"color_option_", ClickAction::ColourOption},
    PrefixRow{L"audiocolor_option_", ClickAction::AudioColourOption},
    PrefixRow{L"windowdeviceset_", ClickAction::DesktopSettings},
    PrefixRow{L"DPI_color_option_", ClickAction::DpiColourOption},
    // The modifier checks of the key assignment panel store the key as its save button does.
    PrefixRow{L"key_ComBox_check_", ClickAction::KeyAssignmentButton},
};

// Maps a combo or list name to the handler of its "itemselect".
struct ComboRow {
    std::wstring_view name;
    ComboAction action;
};

// "keyset_function_combo" and "keyset_macro_over_combo" also appear in kAssignmentCombos, so a
// selection in them both routes to KeyFunction and applies the assignment.
constexpr std::array kComboNames{
    ComboRow{L"device_profile_combo", ComboAction::ProfileSwitch},
    ComboRow{L"light_combo_modeSelect", ComboAction::LightingMode},
    ComboRow{L"light_combo_custommodeSelect", ComboAction::LightingMode},
    ComboRow{L"light_combo_ZZCCmodeSelect", ComboAction::LightingMode},
    ComboRow{L"light_combo_audiomodeSelect", ComboAction::AudioLightingMode},
    ComboRow{L"keyset_function_combo", ComboAction::KeyFunction},
    ComboRow{L"keyset_macro_over_combo", ComboAction::KeyFunction},
    ComboRow{L"macro_name_list", ComboAction::MacroSelected},
    ComboRow{L"custom_eq_name_combo", ComboAction::EqualiserPreset},
};

// A selection in any of these applies the edited key assignment at once.
constexpr std::array<std::wstring_view, 11> kAssignmentCombos{
    L"keyset_function_combo", L"keyset_mousekey_combo",  L"keyset_mouseswing_combo", L"keyset_mousewheel_combo",
    L"keyset_mousedpi_combo", L"keyset_media_combo",     L"keyset_system_combo",     L"keyset_macro_combo",
    L"keyset_macro_over_combo", L"keyset_gunkey_combo",  L"keyset_combokey_combo",
};

// Maps a notification type string to the kind the main window switches on.
struct TypeRow {
    std::wstring_view type;
    NotifyKind kind;
};

// The two Swallowed rows are consumed with no action of their own, unlike unknown types, which
// come back as PassOn.
constexpr std::array kNotifyTypes{
    TypeRow{ui::notify::kWindowInit, NotifyKind::WindowInit},
    TypeRow{ui::notify::kWindowSize, NotifyKind::WindowSize},
    TypeRow{ui::notify::kColorChanged, NotifyKind::ColourChanged},
    TypeRow{ui::notify::kClick, NotifyKind::Click},
    TypeRow{ui::notify::kSelectChanged, NotifyKind::SelectChanged},
    TypeRow{ui::notify::kValueChanged, NotifyKind::ValueChanged},
    TypeRow{ui::notify::kMoveValueChanged, NotifyKind::MoveValueChanged},
    TypeRow{ui::notify::kItemSelect, NotifyKind::ItemSelect},
    TypeRow{ui::notify::kKillFocus, NotifyKind::KillFocus},
    TypeRow{notifytype::kClickSelectEnd, NotifyKind::ClickSelectEnd},
    TypeRow{notifytype::kClickWpRemove, NotifyKind::Swallowed},
    TypeRow{notifytype::kClickWpEdit, NotifyKind::Swallowed},
};
// clang-format on

bool NameMatches(std::wstring_view name, std::wstring_view expected, Match match)
{
    // Exact rows use plain equality of the views, so case and length must both agree.
    return match == Match::Exact ? name == expected : EqualsIgnoringCase(name, expected);
}

}  // namespace

NotifyKind ResolveNotifyType(std::wstring_view type)
{
    // Unknown or empty types fall through to PassOn, leaving the message to default handling.
    for (const TypeRow& row : kNotifyTypes)
        if (EqualsIgnoringCase(type, row.type))
            return row.kind;
    return NotifyKind::PassOn;
}

// Fixed names are tried before any split, so a listed name routes as listed whatever the split
// would give. Only when no fixed name matches is the name split and its prefix looked up.
ClickRoute ResolveClick(std::wstring_view senderName)
{
    for (const NameRow& row : kClickNames)
        if (NameMatches(senderName, row.name, row.match))
            return {row.action, 0};
    // A name that cannot be split into a prefix and index, and was not a fixed name, gets the
    // default route.
    const std::optional<NameIndex> split = SplitNameIndex(senderName);
    if (!split)
        return {};
    for (const PrefixRow& row : kClickPrefixes)
        if (EqualsIgnoringCase(split->prefix, row.prefix))
            return {row.action, split->index};
    return {};
}

// Returns the one-based position of the name in profilebar::kTabOptions; for example, the third
// entry gives 3. 0 means the name is no tab option, since valid numbers start at 1.
int ResolveTabOption(std::wstring_view senderName)
{
    // The profile bar's tab options, in tab-number order (number = position + 1).
    for (size_t i = 0; i < profilebar::kTabOptions.size(); ++i)
        if (EqualsIgnoringCase(senderName, profilebar::kTabOptions[i]))
            return static_cast<int>(i) + 1;
    return 0;
}

ComboRoute ResolveItemSelect(std::wstring_view senderName)
{
    // The two scans are independent. The first sets the action from the first matching kComboNames
    // row. The second sets appliesAssignment for any name in kAssignmentCombos. For example,
    // "keyset_media_combo" keeps the action ComboRoute starts with but has appliesAssignment true,
    // while "device_profile_combo" gets ProfileSwitch and appliesAssignment stays false.
    ComboRoute route;
    for (const ComboRow& row : kComboNames)
        if (EqualsIgnoringCase(senderName, row.name)) {
            route.action = row.action;
            break;
        }
    for (std::wstring_view name : kAssignmentCombos)
        if (EqualsIgnoringCase(senderName, name))
            route.appliesAssignment = true;
    return route;
}

// Tells the colour-changed notification of the lighting palette apart from the audio lighting
// palette; any other sender gives None.
ColourTarget ResolveColourChanged(std::wstring_view senderName)
{
    if (EqualsIgnoringCase(senderName, L"deng_Color_Pallet"))
        return ColourTarget::Lighting;
    if (EqualsIgnoringCase(senderName, L"deng_audioColor_Pallet"))
        return ColourTarget::AudioLighting;
    return ColourTarget::None;
}

// Both keyboard names map to the same panel, so a skin may use either.
KeyPanel ResolveSelectionEnd(std::wstring_view senderName)
{
    // The keyboard page's panel is "keyboard_device_key_light"; "device_key_light" is the name
    // the routing always knew, kept for skins that use it.
    if (EqualsIgnoringCase(senderName, L"device_key_light") ||
        EqualsIgnoringCase(senderName, L"keyboard_device_key_light"))
        return KeyPanel::Keyboard;
    if (EqualsIgnoringCase(senderName, L"mouse_device_key_light"))
        return KeyPanel::Mouse;
    return KeyPanel::None;
}

namespace {

// A row counts only for notifications of its own `kind`. The same name can therefore route
// differently per kind: "DPI_slider_" is StageSlider on ValueChanged and StageSliderMoved on
// MoveValueChanged.
struct MouseSettingRow {
    NotifyKind kind;
    std::wstring_view name;  // the prefix of a numbered row
    // When true, `name` is compared with the split prefix and the index is passed on; when false,
    // the whole sender name must equal `name` and the index is 0.
    bool numbered;
    MouseSetting setting;
};

// clang-format off
constexpr std::array kMouseSettingRows{
    MouseSettingRow{NotifyKind::SelectChanged, L"DPI_enable_check_", true, MouseSetting::StageEnable},
    MouseSettingRow{NotifyKind::SelectChanged, L"DPI_select_check_", true, MouseSetting::StageSelect},
    MouseSettingRow{NotifyKind::SelectChanged, L"polling_rate_option_", true, MouseSetting::ReportRate},
    MouseSettingRow{NotifyKind::SelectChanged, L"mouse_device_seting_option_", true, MouseSetting::SubPage},
    MouseSettingRow{NotifyKind::SelectChanged, L"pointer_precision_check", false, MouseSetting::PointerPrecision},
    MouseSettingRow{NotifyKind::SelectChanged, L"scrolls_page_check", false, MouseSetting::ScrollPage},
    MouseSettingRow{NotifyKind::ValueChanged, L"DPI_slider_", true, MouseSetting::StageSlider},
    MouseSettingRow{NotifyKind::ValueChanged, L"pointer_speed_slider", false, MouseSetting::PointerSpeed},
    MouseSettingRow{NotifyKind::ValueChanged, L"scroll_speed_slider", false, MouseSetting::ScrollSpeed},
    MouseSettingRow{NotifyKind::ValueChanged, L"double_click_slider", false, MouseSetting::DoubleClick},
    MouseSettingRow{NotifyKind::MoveValueChanged, L"DPI_slider_", true, MouseSetting::StageSliderMoved},
    MouseSettingRow{NotifyKind::MoveValueChanged, L"zoram_DPI_slider_", true, MouseSetting::MirrorSliderMoved},
    MouseSettingRow{NotifyKind::KillFocus, L"DPI_edit_", true, MouseSetting::StageEdit},
    MouseSettingRow{NotifyKind::KillFocus, L"zoram_DPI_edit_", true, MouseSetting::MirrorEdit},
};
// clang-format on

}  // namespace

MouseSettingRoute ResolveMouseSetting(NotifyKind kind, std::wstring_view senderName)
{
    // The split is done once, before the loop. When it fails, only unnumbered rows can match.
    const std::optional<NameIndex> split = SplitNameIndex(senderName);
    // Rows are tried in table order, skipping those of other kinds. For example, a KillFocus from
    // a name whose split prefix is "DPI_edit_" and whose index is 2 gives StageEdit with index 2.
    for (const MouseSettingRow& row : kMouseSettingRows) {
        if (row.kind != kind)
            continue;
        if (!row.numbered && EqualsIgnoringCase(senderName, row.name))
            return {row.setting, 0};
        if (row.numbered && split && EqualsIgnoringCase(split->prefix, row.name))
            return {row.setting, split->index};
    }
    // No row of this kind matched, so the result is the default MouseSettingRoute.
    return {};
}

}  // namespace dw::route

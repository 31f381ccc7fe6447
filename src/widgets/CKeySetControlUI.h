#pragma once

// The key assignment panel ("KeySetControl", found in a device page as "KeySetControlItem"). It
// keeps the working entry of the selected key and converts between that entry and its child
// controls, which the skin defines and the panel finds by name once (SetOwner... no: BindChildren,
// called when the panel is initialised). The main window routes the children's events to the
// key handlers, which call the operations below on the current device's panel.
//
// One category page per function category in "keyset_layout"; the category combo's items are
// the categories in order (a keyboard hides DPI and gun key). The captured key's field shows the
// language text of the key's name key.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/KeyEntry.h"
#include "model/KeySetForm.h"
#include "ui/core/CVerticalLayoutUI.h"

namespace dw::ui {
class CComboUI;
class COptionUI;
class CTabLayoutUI;
}  // namespace dw::ui

namespace dw {

class IKeySetCodec;

namespace keysetname {
inline constexpr const wchar_t* kPanel = L"KeySetControlItem";
inline constexpr const wchar_t* kLayout = L"keyset_layout";
inline constexpr const wchar_t* kFunctionCombo = L"keyset_function_combo";
inline constexpr const wchar_t* kDefaultButton = L"key_butt_keydefalut";
inline constexpr const wchar_t* kSaveButton = L"key_butt_keysave";
inline constexpr const wchar_t* kCancelButton = L"key_butt_keycancel";
inline constexpr const wchar_t* kDeviceSaveButton = L"key_butt_prosave";
inline constexpr const wchar_t* kMouseKeyCombo = L"keyset_mousekey_combo";
inline constexpr const wchar_t* kSwingCombo = L"keyset_mouseswing_combo";
inline constexpr const wchar_t* kSwingCount = L"keyset_mouseswing_num_edit";
inline constexpr const wchar_t* kSwingDelay = L"keyset_mouseswing_delay_edit";
inline constexpr const wchar_t* kSwingSpeed = L"keyset_mouseswing_speed_edit";
inline constexpr const wchar_t* kWheelCombo = L"keyset_mousewheel_combo";
inline constexpr const wchar_t* kWheelCount = L"keyset_mousewheel_num_edit";
inline constexpr const wchar_t* kWheelDelay = L"keyset_mousewheel_delay_edit";
inline constexpr const wchar_t* kWheelSpeed = L"keyset_mousewheel_speed_edit";
inline constexpr const wchar_t* kDpiCombo = L"keyset_mousedpi_combo";
inline constexpr const wchar_t* kFireInterval = L"keyset_mousefire_interval_edit";
inline constexpr const wchar_t* kFireCount = L"keyset_mousefire_num_edit";
inline constexpr const wchar_t* kKeyText = L"keyset_keyboard_text_edit";
inline constexpr const wchar_t* kModifierPrefix = L"key_ComBox_check_";
inline constexpr const wchar_t* kMediaCombo = L"keyset_media_combo";
inline constexpr const wchar_t* kSystemCombo = L"keyset_system_combo";
inline constexpr const wchar_t* kMacroCombo = L"keyset_macro_combo";
inline constexpr const wchar_t* kEndModeCombo = L"keyset_macro_over_combo";
inline constexpr const wchar_t* kRepeatLayout = L"keyset_macro_cycle_layout";
inline constexpr const wchar_t* kRepeatCount = L"keyset_macro_cycle_edit";
inline constexpr const wchar_t* kGunCombo = L"keyset_gunkey_combo";
inline constexpr const wchar_t* kCombinationCombo = L"keyset_combokey_combo";
}  // namespace keysetname

// The lists the owner fills from its vocabulary (each item a language key).
enum class KeySetList { MouseButtons, Dpi, Media, System, GunPresets, Combinations };

class CKeySetControlUI : public ui::CVerticalLayoutUI {
public:
    static constexpr const wchar_t* kClassName = L"KeySetControl";
    // Device types of SetDeviceType.
    static constexpr int kKeyboardDevice = 1;
    static constexpr int kMouseDevice = 2;
    // Item height of the macro list.
    static constexpr int kMacroItemHeight = 30;

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    void DoInit() override;

    // Finds the children by name. Missing ones are listed (and their fields left alone).
    void BindChildren();
    const std::vector<std::wstring>& GetMissingChildren() const { return m_missing; }

    void SetCodec(const IKeySetCodec* codec) { m_codec = codec; }
    // 1 keyboard (hides the DPI and gun-key categories), 2 mouse.
    void SetDeviceType(int type);
    int GetDeviceType() const { return m_deviceType; }
    // Replaces the items of one of the vocabulary lists by these language keys.
    void SetListItems(KeySetList list, const std::vector<std::wstring>& nameKeys);

    // ---- the operations of the panel ---------------------------------------------------------
    // Stores `entry` as the working entry and shows it: category, its page and its fields.
    void LoadEntry(const KeyEntry& entry);
    // The working entry with its current assignment replaced by the one the fields describe
    // (kept when they describe none); the working entry is updated too.
    KeyEntry BuildEntry();
    // The working entry gets its default assignment back and is shown.
    void ResetToDefault();
    // Replaces the macro list's items (names shown as they are) and selects none.
    void FillMacroList(const std::vector<std::wstring>& names);
    const KeyEntry& GetWorkingEntry() const { return m_working; }

    // ---- what the routed events do to the fields -----------------------------------------------
    // The category combo chose `category`: its page is shown; the keyboard-key page starts with
    // an empty key and no modifier.
    void OnCategoryChosen();
    // The end-mode combo changed: the repeat count shows only for the repeating end mode.
    void OnEndModeChosen();
    // A key press captured while the key field had the focus. False for a key the vocabulary
    // does not know.
    bool CaptureKey(uint8_t scanCode, bool extended);
    // The editing inputs (combos, edits, checks, buttons) follow `enabled`.
    void SetInputsEnabled(bool enabled);

    // The language changed: the key field shows the captured key's name in the new language.
    void ReloadTexts() { ShowForm(ReadForm()); }

    // The fields as the controls show them, and the controls set from fields (no notifications).
    KeySetForm ReadForm() const;
    void ShowForm(const KeySetForm& form);

private:
    template <class T>
    T* Child(const wchar_t* name, const wchar_t* interfaceName);
    void ShowCategoryPage(int category);
    ui::CComboUI* ListCombo(KeySetList list) const;

    const IKeySetCodec* m_codec = nullptr;
    int m_deviceType = kKeyboardDevice;
    KeyEntry m_working;
    // The captured key: its name key and usage (the field shows the name's text).
    std::wstring m_keyNameKey;
    int m_keyUsage = 0;
    size_t m_macroCount = 0;
    std::vector<std::wstring> m_missing;
    bool m_bound = false;

    ui::CTabLayoutUI* m_layout = nullptr;
    ui::CComboUI* m_functionCombo = nullptr;
    ui::CComboUI* m_mouseKeyCombo = nullptr;
    ui::CComboUI* m_swingCombo = nullptr;
    ui::CControlUI* m_swingCount = nullptr;
    ui::CControlUI* m_swingDelay = nullptr;
    ui::CControlUI* m_swingSpeed = nullptr;
    ui::CComboUI* m_wheelCombo = nullptr;
    ui::CControlUI* m_wheelCount = nullptr;
    ui::CControlUI* m_wheelDelay = nullptr;
    ui::CControlUI* m_wheelSpeed = nullptr;
    ui::CComboUI* m_dpiCombo = nullptr;
    ui::CControlUI* m_fireInterval = nullptr;
    ui::CControlUI* m_fireCount = nullptr;
    ui::CControlUI* m_keyText = nullptr;
    std::array<ui::COptionUI*, keyset::kModifierCount> m_modifiers{};
    ui::CComboUI* m_mediaCombo = nullptr;
    ui::CComboUI* m_systemCombo = nullptr;
    ui::CComboUI* m_macroCombo = nullptr;
    ui::CComboUI* m_endModeCombo = nullptr;
    ui::CControlUI* m_repeatLayout = nullptr;
    ui::CControlUI* m_repeatCount = nullptr;
    ui::CComboUI* m_gunCombo = nullptr;
    ui::CComboUI* m_combinationCombo = nullptr;
};

}  // namespace dw

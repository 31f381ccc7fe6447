#pragma once

// The lighting panel of a keyboard page ("LightControl", found in the page as
// "LightControlItem"): the effect list and the controls of the lighting record (brightness,
// speed, direction, single or multi colour, colour components, preset colours, palette, the
// colour button, the custom-light group and all-lit/all-dark buttons, the sub-mode and the audio
// style), and the keyboard's system settings (polling rate, key repeat, the three switches).
//
// The panel only shows and reads back: the skin defines the children and the panel finds them by
// name once (BindChildren); the main window routes their events to the lighting and settings
// handlers, which change the device object's record and call the operations below. Setting a
// control from here never raises a notification, so showing a record cannot echo back as an
// edit.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/KeyboardSystemSettings.h"
#include "model/LightingRecord.h"
#include "ui/core/CVerticalLayoutUI.h"
#include "widgets/CAudioLightControls.h"
#include "widgets/LightControlLayout.h"

namespace dw::ui {
class CButtonUI;
class CColorPaletteUI;
class CComboUI;
class COptionUI;
class CSliderUI;
class CTabLayoutUI;
}  // namespace dw::ui

namespace dw {

namespace lightname {
inline constexpr const wchar_t* kPanel = L"LightControlItem";
inline constexpr const wchar_t* kEffectCombo = L"light_combo_modeSelect";
inline constexpr const wchar_t* kGroupCombo = L"light_combo_custommodeSelect";
inline constexpr const wchar_t* kSubModeCombo = L"light_combo_ZZCCmodeSelect";
inline constexpr const wchar_t* kAudioCombo = L"light_combo_audiomodeSelect";
inline constexpr const wchar_t* kBrightnessSlider = L"deng_light_slider";
inline constexpr const wchar_t* kSpeedSlider = L"deng_speed_slider";
inline constexpr const wchar_t* kLeftCheck = L"deng_FXL_check";
inline constexpr const wchar_t* kRightCheck = L"deng_FXR_check";
inline constexpr const wchar_t* kMultiColourCheck = L"deng_7color_check";
inline constexpr const wchar_t* kRedEdit = L"deng_edit_R";
inline constexpr const wchar_t* kGreenEdit = L"deng_edit_G";
inline constexpr const wchar_t* kBlueEdit = L"deng_edit_B";
inline constexpr const wchar_t* kPresetPrefix = L"color_option_";
inline constexpr const wchar_t* kPalette = L"deng_Color_Pallet";
inline constexpr const wchar_t* kColourButton = L"deng_colordp_btn";
inline constexpr const wchar_t* kAllLitButton = L"custom_bright_color_btn";
inline constexpr const wchar_t* kAllDarkButton = L"custom_off_color_btn";
inline constexpr const wchar_t* kEffectLayout = L"lighteffect_layout";
inline constexpr const wchar_t* kColourLayout = L"deng_color_layout";
inline constexpr const wchar_t* kPaletteLayout = L"colorpallet_layout";
inline constexpr const wchar_t* kBrightnessLayout = L"deng_light_layout";
inline constexpr const wchar_t* kSpeedLayout = L"deng_speed_layout";
inline constexpr const wchar_t* kDirectionLayout = L"deng_fx_layout";
inline constexpr const wchar_t* kCustomLayout = L"lightcustom_layout";
inline constexpr const wchar_t* kSubModeLayout = L"light_combo_ZZCCmodeSelectLayout";
inline constexpr const wchar_t* kLightColourLayout = L"light_color_layout";
inline constexpr const wchar_t* kAudioLayout = L"light_combo_AudiomodeSelectLayout";
inline constexpr const wchar_t* kColourTabs = L"light_color_tablayout";
inline constexpr const wchar_t* kSyncButton = L"deng_same_mode";
inline constexpr const wchar_t* kPollingPrefix = L"polling_rate_option_";
inline constexpr const wchar_t* kRepeatDelayPrefix = L"repeat_delay_check_";
inline constexpr const wchar_t* kRepeatDelayLabel = L"repeat_delay_time_label1";
inline constexpr const wchar_t* kRepeatRateSlider = L"repeat_rate_slider";
inline constexpr const wchar_t* kRepeatTest = L"repeat_input_richedit";
inline constexpr const wchar_t* kRepeatReset = L"reset_repeat_btn";
inline constexpr const wchar_t* kWinLockSwitch = L"winlockflag_option";
inline constexpr const wchar_t* kWFlagSwitch = L"wflag_option";
inline constexpr const wchar_t* kKey6Switch = L"6flag_option";
// Language keys of texts the panel composes.
inline constexpr const wchar_t* kRepeatDelayTextKey = L"Repeat_Delay_Time";
inline constexpr const wchar_t* kRepeatInputTextKey = L"Repeat_input_text";
inline constexpr const wchar_t* kGroupTextKey = L"light_custom_group_text";
}  // namespace lightname

namespace lightpanel {
// Options of the polling rate and repeat delay groups.
inline constexpr int kOptionCount = 4;
// The repeat delay option n stands for kRepeatDelayStepMs x (n + 1) milliseconds.
inline constexpr int kRepeatDelayStepMs = 250;
inline constexpr int kEffectItemHeight = 30;
inline constexpr uint8_t kMaxComponent = 255;
}  // namespace lightpanel

// One item of the effect list: its language key and whether the list offers it.
struct EffectItem {
    std::wstring nameKey;
    bool visible = false;
};

class CLightControlUI : public ui::CVerticalLayoutUI {
public:
    static constexpr const wchar_t* kClassName = L"LightControl";

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    void DoInit() override;

    // Finds the children by name. Missing ones are listed (and their parts left alone).
    void BindChildren();
    const std::vector<std::wstring>& GetMissingChildren() const { return m_missing; }
    // The audio lighting's controls (effect 29).
    CAudioLightControls& Audio() { return m_audio; }

    // ---- lighting ----------------------------------------------------------------------------
    // One item per effect, in list order (item n is effect n); an effect the model does not
    // offer keeps its place but is hidden, so it cannot be chosen.
    void FillEffectList(const std::vector<EffectItem>& effects);
    // One item per custom-light group: "light_custom_group_text"'s text and the group's number
    // from 1.
    void FillGroupList(int groupCount);
    // Selects the effect and sets every control from `record`, then shows the effect's parts.
    void ShowRecord(const LightingRecord& record);
    // Enables, disables, shows and hides the sub-layouts for `effect` and sets the direction
    // texts (EffectLayoutFor, or the source a device with effects of its own gives).
    void ShowEffect(int effect);
    using EffectLayoutSource = EffectLayout (*)(int effect);
    void SetEffectLayoutSource(EffectLayoutSource source) { m_layoutSource = source; }
    // The colour edits, the palette and the colour button show the colour.
    void ShowColour(uint8_t red, uint8_t green, uint8_t blue);
    void ShowMultiColour(bool multiColour);

    int SelectedEffect() const;
    int SelectedGroup() const;
    int SelectedSubMode() const;
    int Brightness() const;
    int Speed() const;
    // The direction check that is selected: 0 left ("deng_FXL_check"), 1 right.
    int Direction() const;
    bool MultiColour() const;
    // The palette's colour as 0xRRGGBB.
    uint32_t PaletteColour() const;
    // Preset colour button `index`'s colour as 0xRRGGBB; nothing when there is no such button.
    std::optional<uint32_t> PresetColour(size_t index) const;
    // The component edit `edit` holds, limited to 0..255; the edit then shows the value taken
    // (a text above 255 shows "255"). Nothing when `edit` is not one of the three.
    std::optional<uint8_t> TakeComponent(const ui::CControlUI* edit);
    // The three edits' components, each as TakeComponent reads it (without changing the edits).
    uint32_t EditedColour() const;

    // ---- system settings ----------------------------------------------------------------------
    // Selects the polling rate and repeat delay options (indices outside 0..3 show option 0),
    // sets the repeat rate slider and the three switches, and labels the repeat delay.
    void ShowSystemSettings(const KeyboardSystemStages& stages);
    void ShowRepeatDelay(int option);
    int RepeatRate() const;
    bool SwitchSelected(const wchar_t* name) const;
    // Empties the repeat test field.
    void ClearRepeatTest();
    // The language changed: the texts the panel composes are made again.
    void ReloadTexts();

    // ---- pure helpers, for tests --------------------------------------------------------------
    // The option an index stands for: indices outside 0..3 show option 0.
    static int ShownOption(int index);
    // The component a typed text stands for: its leading decimal number limited to 0..255
    // (no number reads as 0).
    static uint8_t ComponentOf(std::wstring_view text);
    // "Repeat_Delay_Time"'s text, 250 x (option + 1), "ms".
    static std::wstring RepeatDelayLabel(const std::wstring& prefix, int option);

private:
    template <class T>
    T* Child(const std::wstring& name, const wchar_t* interfaceName);
    ui::CControlUI* Part(const wchar_t* name) { return Child<ui::CControlUI>(name, nullptr); }

    std::vector<std::wstring> m_missing;
    CAudioLightControls m_audio;
    int m_repeatDelayOption = 0;
    int m_groupCount = 0;
    EffectLayoutSource m_layoutSource = nullptr;

    ui::CComboUI* m_effectCombo = nullptr;
    ui::CComboUI* m_groupCombo = nullptr;
    ui::CComboUI* m_subModeCombo = nullptr;
    ui::CComboUI* m_audioCombo = nullptr;
    ui::CSliderUI* m_brightness = nullptr;
    ui::CSliderUI* m_speed = nullptr;
    ui::COptionUI* m_left = nullptr;
    ui::COptionUI* m_right = nullptr;
    ui::COptionUI* m_multiColour = nullptr;
    std::array<ui::CControlUI*, 3> m_components{};
    std::vector<ui::CControlUI*> m_presets;  // by index; null where the skin has no button
    ui::CColorPaletteUI* m_palette = nullptr;
    ui::CControlUI* m_colourButton = nullptr;
    ui::CControlUI* m_effectLayout = nullptr;
    ui::CControlUI* m_colourLayout = nullptr;
    ui::CControlUI* m_paletteLayout = nullptr;
    ui::CControlUI* m_brightnessLayout = nullptr;
    ui::CControlUI* m_speedLayout = nullptr;
    ui::CControlUI* m_directionLayout = nullptr;
    ui::CControlUI* m_customLayout = nullptr;
    ui::CControlUI* m_subModeLayout = nullptr;
    ui::CControlUI* m_lightColourLayout = nullptr;
    ui::CControlUI* m_audioLayout = nullptr;
    ui::CTabLayoutUI* m_colourTabs = nullptr;
    ui::CControlUI* m_syncButton = nullptr;
    std::array<ui::COptionUI*, lightpanel::kOptionCount> m_polling{};
    std::array<ui::COptionUI*, lightpanel::kOptionCount> m_repeatDelay{};
    ui::CControlUI* m_repeatDelayLabel = nullptr;
    ui::CSliderUI* m_repeatRate = nullptr;
    ui::CControlUI* m_repeatTest = nullptr;
    ui::COptionUI* m_winLock = nullptr;
    ui::COptionUI* m_wFlag = nullptr;
    ui::COptionUI* m_key6 = nullptr;
};

}  // namespace dw

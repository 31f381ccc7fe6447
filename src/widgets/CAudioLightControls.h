#pragma once

// The audio controls of the lighting panel (page 1 of "light_color_tablayout" and the audio
// style combo): they show an audio lighting record and read the record the user set back.
//
// The colour controls (three edits, palette, colour button, presets) edit one colour at a time,
// the background or the foreground, as the option pair "audio_BkColor_check" /
// "audio_FgColor_check" chooses; "deng_7audiocolor_check" is the hue wheel of the foreground and
// is shown only while the foreground is edited.
//
// Every named control must be in the skin. When one is missing, the operation that needs the
// controls does nothing and says so on the debug output ("SetAudioLightInfo control is NULL",
// "GetAudioLightInfo control is NULL", "GetLightAudioColor control is NULL").

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/AudioLightEdits.h"
#include "model/AudioLightRecord.h"

namespace dw::ui {
class CColorPaletteUI;
class CComboUI;
class CControlUI;
class COptionUI;
}  // namespace dw::ui

namespace dw {

namespace audioname {
inline constexpr const wchar_t* kStyleCombo = L"light_combo_audiomodeSelect";
inline constexpr const wchar_t* kBackgroundCheck = L"audio_BkColor_check";
inline constexpr const wchar_t* kForegroundCheck = L"audio_FgColor_check";
inline constexpr const wchar_t* kSevenColourCheck = L"deng_7audiocolor_check";
inline constexpr const wchar_t* kRedEdit = L"deng_audioedit_R";
inline constexpr const wchar_t* kGreenEdit = L"deng_audioedit_G";
inline constexpr const wchar_t* kBlueEdit = L"deng_audioedit_B";
inline constexpr const wchar_t* kPalette = L"deng_audioColor_Pallet";
inline constexpr const wchar_t* kColourButton = L"deng_audiocolordp_btn";
inline constexpr const wchar_t* kPresetPrefix = L"audiocolor_option_";
inline constexpr const wchar_t* kBackgroundOff = L"Close_bkColor_btn";
inline constexpr const wchar_t* kColourLayout = L"light_audiocolor_layout";
inline constexpr const wchar_t* kPaletteLayout = L"audiocolorpallet_layout";
// The capture program's colour: one slider and one label per component.
inline constexpr std::array<const wchar_t*, 3> kLightSliders{L"R_light_slider", L"G_light_slider",
                                                             L"B_light_slider"};
inline constexpr std::array<const wchar_t*, 3> kLightLabels{L"R_light_label", L"G_light_label",
                                                            L"B_light_label"};
// The debug texts of a skin that lacks a control.
inline constexpr const wchar_t* kShowMissing = L"SetAudioLightInfo control is NULL";
inline constexpr const wchar_t* kReadMissing = L"GetAudioLightInfo control is NULL";
inline constexpr const wchar_t* kColourMissing = L"GetLightAudioColor control is NULL";
}  // namespace audioname

class CAudioLightControls {
public:
    // Finds the controls below `panel` by name; the names not found are listed.
    void Bind(ui::CControlUI& panel);
    const std::vector<std::wstring>& Missing() const { return m_missing; }

    // Selects the style, the option of the colour being edited (and, for the foreground, the hue
    // wheel check), writes that colour into the edits, the palette and the colour button, and
    // enables the colour layouts except for the style without colours. False, and nothing
    // shown, when a control is missing.
    bool Show(const AudioLightRecord& record);
    // Updates `record` from the controls: the style, the colour being edited (unchanged while
    // neither option is selected) and, while the foreground is edited, the hue wheel. With
    // `takeColour` the colour button's colour is first stored into the colour being edited.
    // False, and `record` unchanged, when a control is missing.
    bool Read(AudioLightRecord& record, bool takeColour) const;

    // The palette's colour; nothing (and the debug text) without the palette.
    std::optional<audiolight::Rgb> PaletteColour() const;
    // Preset `index`'s colour (its background); nothing (and the debug text) without it.
    std::optional<audiolight::Rgb> PresetColour(size_t index) const;
    // When `edit` is one of the three component edits: its component (0..2) and the number it
    // holds (no number reads 0, above 255 reads 255); the edit then shows the number taken.
    struct Component {
        size_t index;
        uint8_t value;
    };
    std::optional<Component> TakeComponent(ui::CControlUI* edit) const;

private:
    bool Complete() const { return m_missing.empty() && m_root != nullptr; }

    ui::CControlUI* m_root = nullptr;
    std::vector<std::wstring> m_missing;
    ui::CComboUI* m_style = nullptr;
    ui::COptionUI* m_background = nullptr;
    ui::COptionUI* m_foreground = nullptr;
    ui::COptionUI* m_sevenColour = nullptr;
    std::array<ui::CControlUI*, 3> m_components{};
    ui::CColorPaletteUI* m_palette = nullptr;
    ui::CControlUI* m_colourButton = nullptr;
    ui::CControlUI* m_backgroundOff = nullptr;
    ui::CControlUI* m_colourLayout = nullptr;
    ui::CControlUI* m_paletteLayout = nullptr;
};

}  // namespace dw

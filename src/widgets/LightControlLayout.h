#pragma once

// Which parts of the lighting panel an effect uses: the sub-layouts enabled or disabled, shown
// or hidden, the colour tab page and the texts of the two direction checks. The rows are
// constexpr data; EffectLayoutFor starts from the state every effect starts from (the reset)
// and lays the effect's row over it, so that nothing one effect changed survives the next one.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace dw {

namespace lightlayout {
// The language keys of the direction checks' texts.
inline constexpr const wchar_t* kRightToLeft = L"light_set_right_to_left_text";
inline constexpr const wchar_t* kLeftToRight = L"light_set_left_to_right_text";
inline constexpr const wchar_t* kOutsideToInside = L"light_set_outside_to_inside_text";
inline constexpr const wchar_t* kInsideToOutside = L"light_set_inside_to_outside_text";
inline constexpr const wchar_t* kDownToUp = L"light_set_down_to_up_text";
inline constexpr const wchar_t* kUpToDown = L"light_set_up_to_down_text";
// Pages of "light_color_tablayout": the colour controls, or the audio lighting's.
inline constexpr int kColourPage = 0;
inline constexpr int kAudioPage = 1;
}  // namespace lightlayout

// One change an effect's row makes to a sub-layout's enabled or visible state.
enum class Change : uint8_t { Keep, Off, On };

// What an effect's row changes; Keep leaves the reset state.
struct EffectLayoutRow {
    Change multiColourCheck = Change::Off;  // "deng_7color_check", enabled
    Change colourLayout = Change::Off;      // "deng_color_layout", enabled
    Change palette = Change::Off;           // "colorpallet_layout", enabled
    Change brightness = Change::Off;        // "deng_light_layout", enabled
    Change speed = Change::Off;             // "deng_speed_layout", enabled
    Change speedShown = Change::Keep;       // "deng_speed_layout", visible
    Change direction = Change::Off;         // "deng_fx_layout", enabled
    Change directionShown = Change::Keep;   // "deng_fx_layout", visible
    Change lightColour = Change::Keep;      // "light_color_layout", enabled
    Change customShown = Change::Keep;      // "lightcustom_layout", visible
    Change subModeShown = Change::Keep;     // "light_combo_ZZCCmodeSelectLayout", visible
    Change audioShown = Change::Keep;       // "light_combo_AudiomodeSelectLayout", visible
    int tabPage = -1;                       // "light_color_tablayout" page; -1 keeps it
    const wchar_t* leftText = nullptr;      // "deng_FXL_check" text key; null keeps it
    const wchar_t* rightText = nullptr;     // "deng_FXR_check" text key; null keeps it
};

// The state the panel shows for an effect.
struct EffectLayout {
    bool effectEnabled = true;  // "lighteffect_layout": every effect
    bool multiColourCheckEnabled = false;
    bool colourLayoutEnabled = false;
    bool paletteEnabled = false;
    bool brightnessEnabled = false;
    bool speedEnabled = false;
    bool speedShown = true;
    bool directionEnabled = true;
    bool directionShown = false;
    bool lightColourEnabled = true;
    bool customShown = false;
    bool syncShown = false;  // "deng_same_mode"
    bool subModeShown = false;
    bool audioShown = false;
    int tabPage = lightlayout::kColourPage;
    // Text keys, compared by content (the same key may sit at two addresses).
    std::wstring_view leftText = lightlayout::kRightToLeft;
    std::wstring_view rightText = lightlayout::kLeftToRight;
    friend bool operator==(const EffectLayout&, const EffectLayout&) = default;
};

// The row of an effect: every effect the row covers, then what it changes.
struct EffectLayoutEntry {
    std::span<const int> effects;
    EffectLayoutRow row;
};

// The rows, for tests; an effect in none of them gets the "any other" row (everything off).
std::span<const EffectLayoutEntry> EffectLayoutTable();

// The row of `effect`.
EffectLayoutRow EffectLayoutRowFor(int effect);

// The reset, then `effect`'s row. Pure.
EffectLayout EffectLayoutFor(int effect);

}  // namespace dw

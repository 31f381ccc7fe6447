/*
 * Maps a lighting effect number to the panel state it needs. A constexpr table groups effect
 * numbers into rows of Change values, EffectLayoutRowFor finds the row, and EffectLayoutFor lays
 * it over a freshly reset EffectLayout. Keep leaves the reset value, and On and Off set it. The
 * tab page and the two texts change only when the row gives them.
 */
#include "widgets/LightControlLayout.h"

#include <algorithm>

namespace dw {

namespace {

using enum Change;
using namespace lightlayout;

// clang-format off
constexpr std::array kBasic{1, 2, 4};
constexpr std::array kRipple{3};
constexpr std::array kStill{5, 7};
constexpr std::array kColoured{6, 8, 9, 10, 13, 14, 15, 16, 17, 18, 20, 23, 28};
constexpr std::array kOwnColours{11, 12, 42};
constexpr std::array kVertical{19, 24};
constexpr std::array kCustom{21};
constexpr std::array kOff{22};
constexpr std::array kBrightOnly{26, 27};
constexpr std::array kAudio{29};
constexpr std::array kExternal{30};
constexpr std::array kFortieth{40};
constexpr std::array kColouredNoDirection{41, 43};
constexpr std::array kSubMode{45};

// Columns: 7colour check, colour layout, palette, brightness, speed, speed shown, direction,
// direction shown, light colour, custom shown, sub-mode shown, audio shown, tab page, texts.
constexpr std::array kRows{
    EffectLayoutEntry{kBasic, {On, On, On, On, On, Keep, Keep, On}},
    EffectLayoutEntry{kRipple, {Off, Off, Off, On, On, Keep, On, On, Off, Keep, Keep, Keep, -1,
                                kOutsideToInside, kInsideToOutside}},
    EffectLayoutEntry{kStill, {Off, On, On, On, Off, Off, Off}},
    EffectLayoutEntry{kColoured, {On, On, On, On, On, Keep, Off}},
    EffectLayoutEntry{kOwnColours, {Off, Off, Off, On, On, Keep, Off, Keep, Off}},
    EffectLayoutEntry{kVertical, {On, On, On, On, On, Keep, Keep, On, Keep, Keep, Keep, Keep, -1,
                                  kDownToUp, kUpToDown}},
    EffectLayoutEntry{kCustom, {Off, On, On, On, Off, Off, Off, Keep, Keep, On}},
    EffectLayoutEntry{kOff, {Off, Off, Off, Off, Off, Keep, Off}},
    EffectLayoutEntry{kBrightOnly, {Off, Off, Off, On, On, Keep, Off}},
    EffectLayoutEntry{kAudio, {On, On, On, On, Off, Off, Keep, Keep, Keep, Keep, Keep, On,
                               kAudioPage}},
    EffectLayoutEntry{kExternal, {Off, Off, Off, On, Off, Keep, Off, Keep, Off}},
    EffectLayoutEntry{kFortieth, {Off, Off, Off, On, On, Keep, Off, Keep, Off}},
    EffectLayoutEntry{kColouredNoDirection, {On, On, On, On, On, Keep, Keep}},
    EffectLayoutEntry{kSubMode, {Off, Off, Off, On, On, Off, Off, Keep, Off, Keep, On}},
};
// clang-format on

// Everything off: effects the table does not know.
constexpr EffectLayoutRow kOtherRow{};

void Apply(Change change, bool& state)
{
    if (change != Keep)
        state = change == On;
}

}  // namespace

// The rows are static, so the span stays valid for the whole program.
std::span<const EffectLayoutEntry> EffectLayoutTable()
{
    return kRows;
}

EffectLayoutRow EffectLayoutRowFor(int effect)
{
    // A linear search through each row's effect list. No number appears in two lists, so the order
    // of the rows does not decide the result. Rows give only their leading columns, and the rest
    // take EffectLayoutRow's member defaults.
    for (const EffectLayoutEntry& entry : kRows)
        if (std::ranges::find(entry.effects, effect) != entry.effects.end())
            return entry.row;
    // An unknown effect gets the all-default row. Its six Off columns disable those parts, while
    // the Keep columns leave the light colour enabled and speed shown, as in the reset.
    return kOtherRow;
}

EffectLayout EffectLayoutFor(int effect)
{
    // The reset: custom and sync hidden, direction enabled but hidden, speed shown, sub-mode and
    // audio style hidden, the light colour enabled, the colour page, the left/right texts.
    EffectLayout layout;
    // For example, effect 3 falls in the ripple row. It enables brightness, speed and direction,
    // shows direction, keeps speed shown, disables the light colour, stays on the colour page and
    // sets the outside-to-inside and inside-to-outside texts.
    const EffectLayoutRow row = EffectLayoutRowFor(effect);
    Apply(row.multiColourCheck, layout.multiColourCheckEnabled);
    Apply(row.colourLayout, layout.colourLayoutEnabled);
    Apply(row.palette, layout.paletteEnabled);
    Apply(row.brightness, layout.brightnessEnabled);
    Apply(row.speed, layout.speedEnabled);
    Apply(row.speedShown, layout.speedShown);
    Apply(row.direction, layout.directionEnabled);
    Apply(row.directionShown, layout.directionShown);
    Apply(row.lightColour, layout.lightColourEnabled);
    Apply(row.customShown, layout.customShown);
    Apply(row.subModeShown, layout.subModeShown);
    Apply(row.audioShown, layout.audioShown);
    // effectEnabled and syncShown have no column, so every effect gets their reset values. A -1
    // page or a null text likewise keeps the reset's colour page and right-to-left and
    // left-to-right texts.
    if (row.tabPage >= 0)
        layout.tabPage = row.tabPage;
    if (row.leftText != nullptr)
        layout.leftText = row.leftText;
    if (row.rightText != nullptr)
        layout.rightText = row.rightText;
    return layout;
}

}  // namespace dw

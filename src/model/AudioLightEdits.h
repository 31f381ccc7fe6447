#pragma once

// The edits the lighting panel's audio controls make to an audio lighting record, as pure
// functions. The colour controls edit one of the record's two colours at a time: the foreground
// while ColorTypeFlags is 1, the background otherwise. A foreground colour chosen by hand ends the
// hue wheel (7ColorFlags), since the user asked for that one colour.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/AudioLightRecord.h"

namespace dw::audiolight {

// ColorTypeFlags: which colour the colour controls edit.
inline constexpr uint32_t kEditBackground = 0;
inline constexpr uint32_t kEditForeground = 1;
// The audio style that lights its rings in the hue wheel only: it has no colours to edit.
inline constexpr uint8_t kRingsStyle = 3;

using Rgb = std::array<uint8_t, 3>;

constexpr bool EditsForeground(const AudioLightRecord& record)
{
    return record.colourTypeFlags == kEditForeground;
}

constexpr Rgb Background(const AudioLightRecord& record)
{
    return {record.BackgroundRed(), record.BackgroundGreen(), record.BackgroundBlue()};
}

constexpr Rgb Foreground(const AudioLightRecord& record)
{
    return {record.ForegroundRed(), record.ForegroundGreen(), record.ForegroundBlue()};
}

// The colour the colour controls show and edit.
constexpr Rgb EditedColour(const AudioLightRecord& record)
{
    return EditsForeground(record) ? Foreground(record) : Background(record);
}

constexpr Rgb RgbOf(uint32_t rgb)
{
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
            static_cast<uint8_t>(rgb)};
}

constexpr uint32_t PackedRgb(const Rgb& colour)
{
    return (uint32_t{colour[0]} << 16) | (uint32_t{colour[1]} << 8) | colour[2];
}

constexpr AudioLightRecord WithMode(AudioLightRecord record, uint8_t mode)
{
    const Rgb bk = Background(record);
    record.modeAndBackground = AudioLightRecord::Pack(mode, bk[0], bk[1], bk[2]);
    return record;
}

constexpr AudioLightRecord WithSevenColour(AudioLightRecord record, bool sevenColour)
{
    const Rgb fg = Foreground(record);
    record.foregroundAndFlags = AudioLightRecord::Pack(fg[0], fg[1], fg[2], sevenColour ? 1 : 0);
    return record;
}

constexpr AudioLightRecord WithBackground(AudioLightRecord record, const Rgb& colour)
{
    record.modeAndBackground =
        AudioLightRecord::Pack(record.AudioMode(), colour[0], colour[1], colour[2]);
    return record;
}

// The foreground colour; keeps 7ColorFlags.
constexpr AudioLightRecord WithForeground(AudioLightRecord record, const Rgb& colour)
{
    record.foregroundAndFlags =
        AudioLightRecord::Pack(colour[0], colour[1], colour[2], record.SevenColourFlags());
    return record;
}

// The colour being edited := `colour`; a foreground chosen this way also ends the hue wheel.
constexpr AudioLightRecord WithEditedColour(AudioLightRecord record, const Rgb& colour)
{
    if (!EditsForeground(record))
        return WithBackground(record, colour);
    return WithSevenColour(WithForeground(record, colour), false);
}

// One component (0 red, 1 green, 2 blue) of the colour being edited := `value`.
constexpr AudioLightRecord WithEditedComponent(AudioLightRecord record, size_t component,
                                               uint8_t value)
{
    Rgb colour = EditedColour(record);
    if (component >= colour.size())
        return record;
    colour[component] = value;
    return WithEditedColour(record, colour);
}

// The colour controls are usable except for the style that has no colours.
constexpr bool ColourControlsEnabled(uint8_t mode)
{
    return mode != kRingsStyle;
}

}  // namespace dw::audiolight

#pragma once

// What the renderers share: writing a key at a level or at the brightness value, the key colour,
// the counters that step within a range, and walking the grid. Internal to the renderers.

#include <cstddef>
#include <cstdint>

#include "keyboard/LightingEngineState.h"
#include "model/PreviewCounter.h"

namespace dw::lighting {

inline constexpr uint8_t kFullLevel = 255;
inline constexpr uint8_t kRunnerLevel = 254;

// The brightness value V of the record.
inline uint8_t ValueOf(const RenderContext& context)
{
    return BrightnessValue(context.record.Light);
}

inline Rgb RecordColour(const RenderContext& context)
{
    return {context.record.Red, context.record.Green, context.record.Blue};
}

inline bool MultiColour(const RenderContext& context)
{
    return context.record.MultiColor != 0;
}

inline bool Upwards(const RenderContext& context)
{
    return context.record.Fx != 0;
}

// A curve level scaled by the brightness value: the integer part of value x level / 256.
constexpr uint8_t Scale(uint8_t value, uint8_t level)
{
    return static_cast<uint8_t>(unsigned{value} * level / 256);
}

// Writes key `key` in `colour` at brightness `brightness`, keeping its lit flag. Keys outside
// the grid are left alone.
inline void WriteKey(EngineState& state, size_t key, Rgb colour, uint8_t brightness)
{
    if (key >= kGridKeyCount)
        return;
    LightState& light = state.keys[key];
    light.red = colour.red;
    light.green = colour.green;
    light.blue = colour.blue;
    light.brightness = brightness;
}

// The key's hue-wheel colour with multi-colour, otherwise the record colour.
inline Rgb KeyColour(const EngineState& state, const RenderContext& context, size_t key)
{
    return MultiColour(context) ? HueColour(state.hue[key]) : RecordColour(context);
}

// Writes `key` in `colour` at level `level` of the record's brightness value.
inline void WriteAtLevel(EngineState& state, const RenderContext& context, size_t key, Rgb colour,
                         uint8_t level)
{
    WriteKey(state, key, colour, Scale(ValueOf(context), level));
}

// Every grid key its key colour at its key level.
inline void WriteAllAtKeyLevel(EngineState& state, const RenderContext& context)
{
    for (size_t key = 0; key < kGridKeyCount; ++key)
        WriteAtLevel(state, context, key, KeyColour(state, context, key), state.level[key]);
}

// Every grid key one standard fade step, then its key colour at its key level.
inline void FadeAndWriteAll(EngineState& state, const RenderContext& context)
{
    for (size_t key = 0; key < kGridKeyCount; ++key) {
        state.level[key] = FadeStep(state.level[key], FadeKind::kStandard);
        WriteAtLevel(state, context, key, KeyColour(state, context, key), state.level[key]);
    }
}

// Every grid key in `colour` at `brightness`.
inline void FillKeys(EngineState& state, Rgb colour, uint8_t brightness)
{
    for (size_t key = 0; key < kGridKeyCount; ++key)
        WriteKey(state, key, colour, brightness);
}

// Calls `visit(key)` for each grid key of column `column`.
template <typename Visit>
void ForColumnKeys(size_t column, Visit&& visit)
{
    for (size_t r = 0; r < kRows; ++r) {
        const uint8_t key = GridKeyAt(static_cast<int>(column), static_cast<int>(r));
        if (key != kNoKey)
            visit(key);
    }
}

template <typename Visit>
void ForRowKeys(size_t row, Visit&& visit)
{
    for (size_t c = 0; c < kColumns; ++c) {
        const uint8_t key = GridKeyAt(static_cast<int>(c), static_cast<int>(row));
        if (key != kNoKey)
            visit(key);
    }
}

template <typename Visit>
void ForRingKeys(size_t ring, Visit&& visit)
{
    const Ring& keys = kRings[ring];
    for (size_t i = 0; i < keys.count; ++i)
        visit(keys.keys[i]);
}

// Steps counter `value` within `n` by `s` in the record's direction.
inline uint8_t StepCounter(uint8_t value, unsigned n, unsigned s, const RenderContext& context)
{
    return static_cast<uint8_t>(StepWithin(value, n, s, Upwards(context)));
}

// A hue index advanced by `by` within the hue cycle.
constexpr uint8_t AdvanceHue(unsigned hue, unsigned by)
{
    return static_cast<uint8_t>((hue + by) % kHueCycle);
}

// Whether the blink interval of `speed` has passed since the last toggle; if so, toggles.
inline bool BlinkDue(EngineState& state, uint64_t nowMs, unsigned speed)
{
    const uint64_t interval = uint64_t{BlinkInterval(speed)} * kBlinkUnitMs;
    if (nowMs - state.lastToggle < interval)
        return false;
    state.blinkOn = !state.blinkOn;
    state.lastToggle = nowMs;
    return true;
}

// Scripted shows and bouncing ripples (ScriptedShows.cpp), audio styles (AudioStyles.cpp).
void RenderStackingShow(EngineState& state, const RenderContext& context);
void RenderRingShow(EngineState& state, const RenderContext& context);
void RenderBouncingRipple(EngineState& state, const RenderContext& context);
void RenderCornerRipple(EngineState& state, const RenderContext& context);
void RenderAudio(EngineState& state, const RenderContext& context);

}  // namespace dw::lighting

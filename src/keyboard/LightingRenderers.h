#pragma once

// The lighting engine's renderers: one per effect index that has one, each a function of the
// engine state and the render context that writes only the state (the per-key light state
// among it). Also what the engine does besides rendering: re-arming for a new effect, the
// reactions to key presses, and the audio input. All pure; the lighting thread decides when
// to call them.

#include <cstddef>
#include <cstdint>
#include <span>

#include "keyboard/LightingEngineState.h"

namespace dw::lighting {

// Effect indices with a meaning of their own to the engine.
namespace fx {
inline constexpr size_t kHalo = 8;
inline constexpr size_t kRipple = 9;
inline constexpr size_t kKeyGlow = 10;
inline constexpr size_t kStackingShow = 13;
inline constexpr size_t kBouncingRipple = 14;
inline constexpr size_t kFallingLevels = 15;
inline constexpr size_t kRippleAllHues = 16;
inline constexpr size_t kPulseWave = 18;
inline constexpr size_t kFallingCounters = 20;
inline constexpr size_t kCustom = 21;
inline constexpr size_t kBlink = 23;
inline constexpr size_t kFourColourBreath = 26;
inline constexpr size_t kFourColourBlink = 27;
inline constexpr size_t kCornerRipple = 28;
inline constexpr size_t kAudio = 29;
inline constexpr size_t kExternalColour = 30;
inline constexpr size_t kRingShow = 43;
inline constexpr size_t kRowRunner = 44;
}  // namespace fx

// Whether `effect` has a renderer (indices without one play the saved sequence).
bool HasRenderer(size_t effect);

// Renders one frame of `effect`. Nothing happens for an index without a renderer.
void RenderEffect(size_t effect, EngineState& state, const RenderContext& context);

// Whether a frame of `effect` depends on the clock (the blinking effects): such an effect
// changes when its blink interval has passed, not when a frame is rendered.
bool RendersByClock(size_t effect);

// Re-arms the engine for `effect`: counters, key hues, hold states, key levels, ripple maps and
// the audio inputs are reset, then the effect's own seed is laid. For the custom-light effect
// the group's colours become the per-key colours.
void RearmEngine(size_t effect, EngineState& state, const RenderContext& context);

// A key of the grid went down (`pressed`) or up, under `effect`. `logicalKey` is the logical
// key the keyboard's key number maps to; keys outside the grid are ignored.
void ApplyKeyEvent(size_t effect, EngineState& state, const RenderContext& context,
                   size_t logicalKey, bool pressed);

// The band levels of one audio input. With effect 29 in audio style 2 they feed the beat
// detector (and are cleared), which marks key 51 on a beat.
void FeedAudioLevels(EngineState& state, const RenderContext& context,
                     std::span<const int32_t> levels);

// The last external colour (effect 30): the first three values are red, green and blue.
void FeedExternalColour(EngineState& state, std::span<const int32_t> values);

// Gives the per-key state the custom group's colours: each key its colour and lit flag, at
// brightness `value`. Grid keys only.
void ShowCustomColours(EngineState& state, uint8_t value);

}  // namespace dw::lighting

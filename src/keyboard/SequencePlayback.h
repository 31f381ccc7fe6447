#pragma once

// Saved-sequence playback, for effect indices without a renderer: the steps of the active
// sequence play one after the other, each for its `Time`, each with its own sub-effect. And the
// per-key effect layer: keys that carry a step of their own show it over the main effect.
//
// Both run once per pass of the lighting thread (a pass is one millisecond). Their counters
// count passes; a caller that let several passes go by without calling passes their number, so
// skipped passes count as if each had been made.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "keyboard/LightingEngineState.h"
#include "model/LightStep.h"

namespace dw::lighting {

// Sub-effects of a sequence step and of a key's own step.
namespace subfx {
inline constexpr uint8_t kBreathing = 0;
inline constexpr uint8_t kStatic = 1;
inline constexpr uint8_t kBlink = 2;
inline constexpr uint8_t kColourCycle = 3;  // per-key layer only
inline constexpr uint8_t kOff = 4;          // per-key layer; the moving wave in a sequence
inline constexpr uint8_t kWave = 4;
inline constexpr uint8_t kSpectrum = 5;
}  // namespace subfx

struct SequencePlayer {
    bool started = false;
    size_t stepIndex = 0;
    uint64_t stepStart = 0;
    uint8_t passCounter = 0;
    uint8_t phase = 0;
    bool blinkOn = false;
    uint64_t lastToggle = 0;
    uint8_t blinkHue = 0;
    bool shown = false;  // the current step has shown a frame
    friend bool operator==(const SequencePlayer&, const SequencePlayer&) = default;
};

// One pass (or `passes` passes) of playback at the context's time. With no steps every grid key
// goes black.
void PlaySequence(EngineState& state, SequencePlayer& player, std::span<const LightStep> steps,
                  const RenderContext& context, unsigned passes = 1);

// Milliseconds from `nowMs` until the next pass that can change what the sequence shows;
// nothing when no pass ever will (an empty sequence that is already dark, a single static step).
std::optional<uint64_t> SequenceNextChange(const SequencePlayer& player,
                                           std::span<const LightStep> steps,
                                           const RenderContext& context, uint64_t nowMs);

// The per-key effect layer: one slot per logical key; keys without a step are left alone.
struct KeyEffect {
    LightStep step;
    bool active = false;  // the key carries a step
    uint8_t counter = 0;
    uint8_t hue = 0;
    bool blinkOn = false;
    bool toggled = false;  // the blink has toggled at least once
    uint64_t lastToggle = 0;
    uint64_t blinkIntervalMs = 0;
    friend bool operator==(const KeyEffect&, const KeyEffect&) = default;
};
using KeyEffects = std::array<KeyEffect, kKeyCount>;

// Sets the keys' steps (`steps[k]` for logical key k; empty = none) and resets their counters:
// counter 0, hue 0, blink off with its last toggle at time 0 (so the first toggle comes at
// once), blink interval from the step's speed.
KeyEffects MakeKeyEffects(std::span<const std::optional<LightStep>> steps);

// One pass of the per-key layer at `nowMs`.
void ApplyKeyEffects(EngineState& state, KeyEffects& effects, uint64_t nowMs);

// Milliseconds until the layer can change again; nothing when no key animates.
std::optional<uint64_t> KeyEffectsNextChange(const KeyEffects& effects, uint64_t nowMs);

}  // namespace dw::lighting

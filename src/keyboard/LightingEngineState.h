#pragma once

// The working state of the keyboard's lighting engine and the inputs a render reads. Every
// renderer is a function of this state and a RenderContext: it reads both and writes only the
// state. The random source is a small generator whose state lives here too, so a render with
// the same state and context always gives the same result (a seed makes a run repeatable).

#include <array>
#include <cstddef>
#include <cstdint>

#include "keyboard/LightingGeometry.h"
#include "keyboard/LightingTables.h"
#include "model/AudioLightRecord.h"
#include "model/DeviceLightState.h"
#include "model/LightingRecord.h"

namespace dw::lighting {

inline constexpr size_t kRippleMapCount = 4;
inline constexpr size_t kBandCount = 25;
// Ripple map rows: bits 0..5 are the grid rows, 6 and 7 positions below it.
inline constexpr uint8_t kRowBelowGrid = 6;

// Hold states of the halo effect (8) and the key reactions.
inline constexpr uint8_t kHoldNone = 0;
inline constexpr uint8_t kHoldPressed = 1;
inline constexpr uint8_t kHoldReleased = 2;

using KeyBytes = std::array<uint8_t, kKeyCount>;
using RippleMap = std::array<uint8_t, kColumns>;

// A custom-light colour of one key: its colour and whether it is lit.
struct CustomKeyLight {
    Rgb colour;
    bool lit = false;
    friend constexpr bool operator==(const CustomKeyLight&, const CustomKeyLight&) = default;
};

// A repeatable source of random numbers (xorshift); the state is never 0.
struct RandomSource {
    uint32_t state = 0x9E3779B9u;
    void Seed(uint32_t seed) { state = seed != 0 ? seed : 0x9E3779B9u; }
    uint32_t Next()
    {
        uint32_t x = state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state = x;
        return x;
    }
    // A number in 0..bound-1.
    uint32_t Below(uint32_t bound) { return bound == 0 ? 0 : Next() % bound; }
    friend constexpr bool operator==(const RandomSource&, const RandomSource&) = default;
};

struct EngineState {
    // Animation counters.
    uint8_t P = 0;
    uint8_t Q = 0;
    uint8_t S = 0;  // frame divider, or the stage of the scripted show 43
    // Scripted show 13.
    uint8_t stage = 0;
    uint8_t period = 0;
    uint8_t repeats = 0;  // breaths in stage 3, inverted frames in stage 4

    KeyBytes level{};
    KeyBytes hue{};
    KeyBytes counterA{};
    KeyBytes counterB{};
    KeyBytes hold{};
    KeyBytes held{};
    std::array<RippleMap, kRippleMapCount> ripple{};

    // Audio and external inputs.
    std::array<int32_t, kBandCount> bands{};
    std::array<int32_t, kColumns> columnFlags{};
    std::array<int32_t, 3> externalColour{};
    int32_t beatAccumulator = 0;

    // Blinking effects (23, 27).
    bool blinkOn = false;
    uint64_t lastToggle = 0;

    RandomSource random;

    // The custom-light group's colours (effect 21).
    std::array<CustomKeyLight, kKeyCount> custom{};

    // The output: the per-key light state (red, green, blue, brightness, lit flag).
    std::array<LightState, kKeyCount> keys{};

    friend bool operator==(const EngineState&, const EngineState&) = default;
};

// What a render reads besides the state.
struct RenderContext {
    LightingRecord record;
    AudioLightRecord audio;
    uint64_t nowMs = 0;  // milliseconds of a monotonic clock (blinking effects)
};

}  // namespace dw::lighting

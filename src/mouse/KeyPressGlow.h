#pragma once

// The key-press glow of the mouse's lighting preview: every light holds a state and a level.
// A start puts every light into state 1 at level 255 with its own hue; each step a light in
// state 1 gains 15 (up to 255) and passes to state 2 once it reaches 255, and a light in state 2
// loses 15 (down to 0). So the lights glow at once and then fade by 15 per step.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace dw {

class KeyPressGlow {
public:
    static constexpr size_t kLightCount = 15;
    static constexpr uint8_t kLevelStep = 15;
    static constexpr uint8_t kFull = 255;

    enum class Hold : uint8_t { Idle = 0, Rising = 1, Fading = 2 };

    // Every light at full level, rising, with hue hues[i] (0 where `hues` is shorter).
    void Start(std::span<const uint8_t> hues);
    void Step();

    uint8_t Level(size_t light) const { return light < kLightCount ? m_level[light] : 0; }
    uint8_t Hue(size_t light) const { return light < kLightCount ? m_hue[light] : 0; }
    Hold State(size_t light) const { return light < kLightCount ? m_hold[light] : Hold::Idle; }
    // Some light is still lit.
    bool Glowing() const;

private:
    std::array<Hold, kLightCount> m_hold{};
    std::array<uint8_t, kLightCount> m_level{};
    std::array<uint8_t, kLightCount> m_hue{};
};

}  // namespace dw

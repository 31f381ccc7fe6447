/*
 * Glows every light on a key press: Start sets each light to full level with its hue from `hues`
 * (0 past its end), Step fades the levels to 0, and Glowing reports whether any is lit.
 */
#include "mouse/KeyPressGlow.h"

#include <algorithm>

namespace dw {

void KeyPressGlow::Start(std::span<const uint8_t> hues)
{
    for (size_t i = 0; i < kLightCount; ++i) {
        m_hold[i] = Hold::Rising;
        m_level[i] = kFull;
        m_hue[i] = i < hues.size() ? hues[i] : 0;
    }
}

void KeyPressGlow::Step()
{
    for (size_t i = 0; i < kLightCount; ++i) {
        if (m_hold[i] == Hold::Rising) {
            // Start leaves the level at full, so a rising light's first step only switches it to
            // fading.
            m_level[i] = static_cast<uint8_t>(std::min<int>(m_level[i] + kLevelStep, kFull));
            if (m_level[i] == kFull) {
                m_hold[i] = Hold::Fading;
            }
        } else if (m_hold[i] == Hold::Fading) {
            m_level[i] = static_cast<uint8_t>(std::max<int>(m_level[i] - kLevelStep, 0));
        }
    }
}

bool KeyPressGlow::Glowing() const
{
    return std::any_of(m_level.begin(), m_level.end(), [](uint8_t level) { return level > 0; });
}

}  // namespace dw

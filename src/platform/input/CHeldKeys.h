#pragma once

// Which keys are down, by X key code, as a stream of raw key events says. It passes a press,
// and a release only of a key that is down: the X server reports some releases twice (a lock
// key's release arrives twice through the test extension), and the second is no input.
// Keys already down when the stream starts are marked with Hold.

#include <bitset>
#include <cstdint>

namespace dw::platform {

class CHeldKeys {
public:
    static constexpr uint32_t kKeyCodes = 256;

    void Hold(uint32_t xKeyCode)
    {
        if (xKeyCode < kKeyCodes)
            m_down.set(xKeyCode);
    }
    // True when the event is input to pass on.
    bool Pass(uint32_t xKeyCode, bool pressed)
    {
        if (xKeyCode >= kKeyCodes)
            return false;
        if (pressed) {
            m_down.set(xKeyCode);
            return true;
        }
        const bool wasDown = m_down.test(xKeyCode);
        m_down.reset(xKeyCode);
        return wasDown;
    }

private:
    std::bitset<kKeyCodes> m_down;
};

}  // namespace dw::platform

#pragma once

// Paces the redrawing of a device picture's lighting preview. The device list entry's timer
// ticks every 10 ms on the cable, because a keyboard showing a host-rendered effect needs a light
// frame that often; the picture does not. Redrawing every key of the keyboard 100 times a second
// costs about half a core of software drawing, while 30 frames a second look the same. So the
// animation is drawn on every `ticksPerFrame`-th tick, and anything that changes what the picture
// shows (the page's mode, the effect) is drawn at the tick it happens.

#include <cstdint>

namespace dw {

class PreviewFramePacer {
public:
    // Whether this tick draws. `ticksPerFrame` is 1 or more; `scene` stands for what the picture
    // shows apart from the animation itself.
    bool Due(int ticksPerFrame, uint64_t scene)
    {
        const bool changed = !m_drawnAny || scene != m_scene;
        if (!changed && ++m_ticksSinceFrame < ticksPerFrame)
            return false;
        m_drawnAny = true;
        m_scene = scene;
        m_ticksSinceFrame = 0;
        return true;
    }

private:
    bool m_drawnAny = false;
    uint64_t m_scene = 0;
    int m_ticksSinceFrame = 0;
};

}  // namespace dw

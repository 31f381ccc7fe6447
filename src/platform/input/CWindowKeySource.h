#pragma once

// The key events of the program's own window. The window hands every key message it receives
// to Deliver; while a sink listens the event goes to it and the window drops the key (as the
// low-level hook swallows keys), otherwise the window handles the key as usual.

#include "platform/input/IKeyEventSource.h"

namespace dw::platform {

class CWindowKeySource : public IKeyEventSource {
public:
    bool Start(Sink sink) override;
    void Stop() override;
    bool IsStarted() const override { return static_cast<bool>(m_sink); }

    // True when a sink took the event (the window then leaves the key alone).
    bool Deliver(const KeyInputEvent& event);

private:
    Sink m_sink;
};

}  // namespace dw::platform

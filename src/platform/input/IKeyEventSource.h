#pragma once

// Where key events come from while the input hook listens: the program's own window (always
// available, X11 and Wayland alike), and later the whole desktop while a macro is recorded. A
// source hands every event to the one sink started on it, on the thread that owns the source
// (the UI thread for the window's source).

#include <functional>

#include "platform/input/KeyInputEvent.h"

namespace dw::platform {

class IKeyEventSource {
public:
    using Sink = std::function<void(const KeyInputEvent&)>;
    virtual ~IKeyEventSource() = default;

    // Starts handing events to `sink`, replacing any sink before. False when the source cannot
    // listen (then no sink is kept).
    virtual bool Start(Sink sink) = 0;
    // Stops; nothing is handed on afterwards. Stopping a stopped source does nothing.
    virtual void Stop() = 0;
    virtual bool IsStarted() const = 0;
};

}  // namespace dw::platform

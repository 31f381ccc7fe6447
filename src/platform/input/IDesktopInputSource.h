#pragma once

// The keys and mouse buttons of the whole desktop, read while a macro is recorded. A started
// source holds the keyboard (other programs do not receive keys; the lock keys still toggle) and
// leaves the mouse working. It hands every event to its sink on a thread of its own, until Stop,
// which returns once nothing more will be handed on.

#include <functional>

#include "platform/input/DesktopInputEvent.h"

namespace dw::platform {

enum class DesktopInputStart {
    Listening,
    // No display server to read from (a Wayland session, no desktop at all).
    NoDisplay,
    // The display server cannot report raw input.
    NoRawInput,
    // Another program holds the keyboard, so this one could not take it.
    KeyboardHeld,
};

class IDesktopInputSource {
public:
    using Sink = std::function<void(const DesktopInputEvent&)>;
    virtual ~IDesktopInputSource() = default;

    // Starts reading. Anything but Listening leaves the source stopped with nothing held.
    // Starting a started source stops it first.
    virtual DesktopInputStart Start(Sink sink) = 0;
    // Lets the keyboard go, stops reading and waits for the reader to end. Stopping a stopped
    // source does nothing.
    virtual void Stop() = 0;
    virtual bool IsStarted() const = 0;
};

}  // namespace dw::platform

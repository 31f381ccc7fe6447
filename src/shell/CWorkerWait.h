#pragma once

// Where a worker sleeps while it has nothing to do: in one poll on its stop event and on one
// descriptor that says there may be work (the HID backend's hot-plug descriptor for discovery,
// an eventfd for the lighting synchronisation), with a time-out only when work is due at a known
// time. A stop ends the wait at once, the descriptor wakes the worker at once, and with nothing
// pending it does not wake at all.

#include <chrono>
#include <cstdint>
#include <optional>

namespace dw {

class CStopEvent;

class CWorkerWait {
public:
    enum class Reason { Stopped, Woken, TimedOut };

    // `wakeFd` says there may be work (-1: none; then only the stop event and the time-out end a
    // wait). Its owner resets it; a descriptor left readable makes every wait return at once.
    CWorkerWait(const CStopEvent& stop, int wakeFd);

    // Waits until the stop event is set, the wake descriptor is readable or `timeout` has passed
    // (none: no time-out). A stop wins over the other two.
    Reason Wait(std::optional<std::chrono::milliseconds> timeout);

    // Whether the descriptor wakes a wait; false without one or after it failed. A caller that
    // gets false must give every wait a time-out to find its work itself.
    bool Watches() const { return m_wakeFd >= 0; }

    // Waits that returned so far, whatever the reason.
    uint64_t WakeupCount() const { return m_wakeups; }

private:
    const CStopEvent& m_stop;
    int m_wakeFd;
    uint64_t m_wakeups = 0;
};

}  // namespace dw

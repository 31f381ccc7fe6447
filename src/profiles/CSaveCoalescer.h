#pragma once

// Saves of one document coalesced in time. A slider drag or a run of clicks changes the working
// settings many times a second; writing the profile (read, change, write whole, fsync, rename)
// for each change would block the UI thread on the disk every time. Instead each change only
// marks the document as changed and starts a delay; when the delay is over the last state is
// written once. Flush writes what is pending at once: before the document's path or contents
// are replaced (a profile switch) and at exit, so the last change is never lost. Each write is
// the owner's ordinary atomic write.
//
//   CSaveCoalescer saves([&] { return profile.SaveDeviceSettings(); });
//   saves.SetTimer([&](bool start) { return start ? control.SetTimer(id, delay) : (control.KillTimer(id), true); });
//   saves.Request();   // on every change
//   saves.OnTimer();   // when the timer fires
//   saves.Flush();     // before switching profiles, at exit
//
// Without a timer (a command-line tool, an object outside a window) every request writes at
// once. Not thread-safe: the owner's thread (the UI thread) makes every call.

#include <cstdint>
#include <functional>

namespace dw {

class CSaveCoalescer {
public:
    // Writes the document's current state; false when the write failed.
    using Write = std::function<bool()>;
    // Starts (true) or stops (false) the delay timer. Starting answers false when no timer can
    // run; the change is then written at once.
    using Timer = std::function<bool(bool start)>;

    explicit CSaveCoalescer(Write write);

    void SetTimer(Timer timer) { m_timer = std::move(timer); }

    // The document changed: written when the running delay is over (one delay after the first
    // of a run of changes), or at once without a timer.
    void Request();
    // The delay is over: writes the last state if it is still pending, and stops the timer.
    void OnTimer();
    // Writes now what is pending. True when nothing was pending or the write worked; a failed
    // write stays pending for the next request or flush.
    bool Flush();

    bool Pending() const { return m_pending; }
    // Writes made so far, failed ones included (tests and the measurement).
    uint64_t WriteCount() const { return m_writes; }

private:
    bool WriteNow();

    Write m_write;
    Timer m_timer;
    bool m_pending = false;
    bool m_timerRunning = false;
    uint64_t m_writes = 0;
};

}  // namespace dw

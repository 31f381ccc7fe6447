#pragma once

// A manual-reset stop signal for a worker thread. The worker makes every wait through it, so a
// signal ends any wait at once; once set it stays set until Reset. A worker that waits on file
// descriptors (poll) adds WakeFd() to them: it is readable exactly while the event is set.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace dw {

class CStopEvent {
public:
    CStopEvent();
    ~CStopEvent();
    CStopEvent(const CStopEvent&) = delete;
    CStopEvent& operator=(const CStopEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits up to `timeout`; true when the event is (or becomes) set, false on time-out. The
    // workers' "sleep" between rounds.
    bool WaitFor(std::chrono::milliseconds timeout) const;
    // Readable while the event is set; -1 when the system refused an eventfd (then only the
    // waits above end at the signal).
    int WakeFd() const { return m_wakeFd; }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_set = false;
    int m_wakeFd = -1;
};

}  // namespace dw

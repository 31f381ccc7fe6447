#pragma once

// The device-discovery worker: it makes passes over the HID interfaces. A pass enumerates (and
// probes and claims free slots) only when the backend reports a hot-plug change since the last
// enumeration, when a connected slot's interface went away, while a supported interface found
// earlier could not be opened yet, or after the interfaces could not be listed; otherwise it
// only checks that every connected slot's interface can still be opened. Arrivals and removals
// go to the callbacks, which the device list turns into messages 3090 and 3091 to the main
// window.
//
// Between passes the worker sleeps (CWorkerWait). With a backend that signals hot-plug, a
// plug or unplug wakes it at once and a pass runs only on such a wake-up or when a retry is
// due; with nothing pending it sleeps until its stop event. With a backend that cannot signal,
// it passes once every period.
//
// Retries (an interface that would not open, a listing that failed) come one period after the
// failure, then at doubling intervals up to kUnopenedRetryMax. The loop ends only when its stop
// event is set.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "transport/CDeviceSlotList.h"
#include "transport/CHidConnection.h"

namespace dw::hid {
class IHidBackend;
}

namespace dw {

class CStopEvent;

class CDiscoveryLoop {
public:
    struct Callbacks {
        std::function<void(size_t slot)> arrival;
        std::function<void(size_t slot)> removal;
        // Once, after the first pass, also when that pass could not list the interfaces.
        std::function<void()> firstPass;
        // After every pass Run makes.
        std::function<void()> passed;
    };

    enum class PassResult { Ok, EnumerationFailed };

    // `backend` null: the process's active backend at each use. `slots` must outlive the loop.
    CDiscoveryLoop(hid::IHidBackend* backend, CDeviceSlotList& slots,
                   std::chrono::milliseconds period);

    // Passes until `stop` is set.
    void Run(CStopEvent& stop, const Callbacks& callbacks);
    // One pass.
    PassResult Pass(const Callbacks& callbacks);

    // Enumerations made so far (any thread).
    uint64_t EnumerationCount() const { return m_enumerations.load(); }
    uint64_t PassCount() const { return m_passes.load(); }
    // Times Run's wait between passes ended, whatever ended it (any thread).
    uint64_t WakeupCount() const { return m_wakeups.load(); }

private:
    hid::IHidBackend& Backend() const;
    // Enumerates, probes candidates and claims slots. False when listing failed.
    // `listed` receives every path listed.
    bool Enumerate(const Callbacks& callbacks, bool& someUnopened, std::set<std::wstring>& listed);
    void ReportFirstPass(const Callbacks& callbacks);
    // Whether the interface of a connected slot can still be opened.
    bool StillPresent(const std::wstring& path);
    // Schedules the next retry by the backoff, or clears it.
    void ScheduleRetry(bool needed);
    // How long Run may sleep before the next pass is due; none when no pass is pending and
    // hot-plug will wake it.
    std::optional<std::chrono::milliseconds> NextPassDue(bool watchesHotPlug) const;

    hid::IHidBackend* m_backend;
    CDeviceSlotList& m_slots;
    const std::chrono::milliseconds m_period;
    CHidConnection m_probe;

    bool m_firstPassDone = false;
    bool m_enumerateNext = true;
    uint64_t m_lastChangeCount = 0;
    // Retrying an interface that could not be opened or a failed listing: passes to wait and the
    // current backoff.
    int m_retryWaitPasses = 0;
    int m_retryBackoffPasses = 1;
    std::atomic<uint64_t> m_enumerations{0};
    std::atomic<uint64_t> m_passes{0};
    std::atomic<uint64_t> m_wakeups{0};
};

}  // namespace dw

#pragma once

// Synchronised lighting across devices: the "deng_same_mode" click, which takes the selected
// device's effect as one of the five synchronised types and gives every open device the same
// type in its own family's effect, and the synchronisation worker, which steps that type and
// writes the colour into every light of every synchronised device with an open transport.
//
// The worker sleeps until its next step is due while some device is synchronised, and until the
// next click (or its stop event) while none is: it never wakes to find nothing to do.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "shell/devices/SyncLighting.h"
#include "transport/DeviceKinds.h"

namespace dw {

class CKestovarUSBDevice;
class CStopEvent;

class CLightingSynchroniser {
public:
    // The device objects of each family (any thread; the provider locks what it must).
    using DevicesOfFamily = std::function<std::vector<CKestovarUSBDevice*>(int family)>;
    // Milliseconds of the program's clock.
    using TickSource = std::function<uint64_t()>;

    explicit CLightingSynchroniser(DevicesOfFamily devices);
    ~CLightingSynchroniser();
    CLightingSynchroniser(const CLightingSynchroniser&) = delete;
    CLightingSynchroniser& operator=(const CLightingSynchroniser&) = delete;

    // The click, with the selected device (null: nothing happens) and the screen size handed to
    // ApplySettings. False when nothing changed (no device, or its effect has no type).
    bool Synchronise(CKestovarUSBDevice* selected, int screenWidth, int screenHeight);

    // The worker: until `stop` is set, steps every threshold of the speed level (counted in
    // kSyncTickMs ticks of `tick`) while some device is synchronised; sleeps while none is.
    void Run(CStopEvent& stop, const TickSource& tick);
    // Wakes the worker to look at the devices again (Synchronise does it itself).
    void Wake();

    // Times the worker's wait ended, whatever ended it, and the steps it made (any thread).
    uint64_t WakeupCount() const { return m_wakeups.load(); }
    uint64_t StepCount() const { return m_steps.load(); }

    SyncLightingState State() const;
    // The synchronised devices with an open command transport.
    std::vector<CKestovarUSBDevice*> SynchronisedDevices() const;

private:
    DevicesOfFamily m_devices;
    mutable std::mutex m_lock;
    SyncLightingState m_state;
    int m_wakeFd = -1;
    std::atomic<uint64_t> m_wakeups{0};
    std::atomic<uint64_t> m_steps{0};
};

}  // namespace dw

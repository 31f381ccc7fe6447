#pragma once

// The settings window's three worker slots: a stop event each and room for a thread that an
// update integration may start (the program itself starts none). Stopping sets every stop
// event, then waits for each started worker to end by itself: every wait a worker makes goes
// through its stop event, so none is ever killed. Stopping twice does nothing.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

#include "shell/CStopEvent.h"

namespace dw {

class CSetWndWorkers {
public:
    static constexpr size_t kSlotCount = 3;
    using Body = std::function<void(CStopEvent& stop)>;

    CSetWndWorkers() = default;
    ~CSetWndWorkers() { Stop(); }
    CSetWndWorkers(const CSetWndWorkers&) = delete;
    CSetWndWorkers& operator=(const CSetWndWorkers&) = delete;

    // Makes the stop events (not set). Again after Stop: new ones.
    void Create();
    bool IsCreated() const { return m_slots != nullptr; }
    // Starts `body` in a free slot; false when there are no slots, the index is out of range or
    // the slot's worker has been started already.
    bool Start(size_t index, Body body);
    // Sets every stop event and joins every started worker, then lets the slots go. Returns
    // how many workers were joined.
    size_t Stop();

private:
    struct Slot {
        CStopEvent stop;
        std::thread thread;
    };
    std::unique_ptr<std::array<Slot, kSlotCount>> m_slots;
};

}  // namespace dw

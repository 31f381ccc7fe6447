/*
 * Runs worker bodies on threads, one per slot, each slot with its own stop event and a
 * mutex-guarded finished flag. StopAll sets every stop event, waits up to a bound for each thread,
 * then joins it; the destructor calls it.
 */
#include "shell/CWorkerSlots.h"

#include <string>

#include "platform/DebugOutput.h"

namespace dw {

CWorkerSlots::CWorkerSlots()
{
    // Each Slot sits behind a unique_ptr, so its address stays fixed for the thread holding a
    // reference to it.
    for (auto& slot : m_slots)
        slot = std::make_unique<Slot>();
}

CWorkerSlots::~CWorkerSlots()
{
    StopAll(std::chrono::milliseconds(mainwnd::kWorkerStopBoundMs));
}

bool CWorkerSlots::Start(size_t index, Body body)
{
    if (index >= m_slots.size() || !body)
        return false;
    Slot& slot = *m_slots[index];
    // An ended but unjoined thread still blocks a restart; only StopAll joins.
    if (slot.thread.joinable())
        return false;
    // Clears a stop left set by an earlier StopAll, which would end the new body at once.
    slot.stop.Reset();
    {
        std::lock_guard lock(slot.mutex);
        slot.finished = false;
    }
    slot.thread = std::thread([&slot, body = std::move(body)] {
        body(slot.stop);
        {
            std::lock_guard lock(slot.mutex);
            slot.finished = true;
        }
        slot.finishedChanged.notify_all();
    });
    return true;
}

bool CWorkerSlots::IsRunning(size_t index) const
{
    if (index >= m_slots.size())
        return false;
    Slot& slot = *m_slots[index];
    std::lock_guard lock(slot.mutex);
    return !slot.finished;
}

CStopEvent* CWorkerSlots::StopEvent(size_t index)
{
    return index < m_slots.size() ? &m_slots[index]->stop : nullptr;
}

std::vector<size_t> CWorkerSlots::StopAll(std::chrono::milliseconds bound)
{
    for (auto& slot : m_slots)
        slot->stop.Set();
    std::vector<size_t> overran;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = *m_slots[i];
        if (!slot.thread.joinable())
            continue;
        bool ended = false;
        {
            std::unique_lock lock(slot.mutex);
            ended = slot.finishedChanged.wait_for(lock, bound, [&slot] { return slot.finished; });
        }
        if (!ended) {
            overran.push_back(i);
            DebugOutput(L"worker " + std::to_wstring(i) + L" did not end within " +
                        std::to_wstring(bound.count()) + L" ms of its stop signal; waiting for it");
        }
        // Joins even after a time-out, so StopAll can block past the bound; late indices go into
        // the result.
        slot.thread.join();
    }
    return overran;
}

}  // namespace dw

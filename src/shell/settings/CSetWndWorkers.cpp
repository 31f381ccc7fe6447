/*
 * Runs up to three worker threads, each given its own stop event; Stop sets all events, joins
 * started threads, then releases the slots.
 */
#include "shell/settings/CSetWndWorkers.h"

namespace dw {

void CSetWndWorkers::Create()
{
    if (m_slots == nullptr)
        m_slots = std::make_unique<std::array<Slot, kSlotCount>>();
}

bool CSetWndWorkers::Start(size_t index, Body body)
{
    if (m_slots == nullptr || index >= kSlotCount || !body)
        return false;
    Slot& slot = (*m_slots)[index];
    if (slot.thread.joinable())
        return false;
    // The referenced stop event lives in the heap slots, which Stop releases only after joining.
    slot.thread = std::thread([&stop = slot.stop, body = std::move(body)] { body(stop); });
    return true;
}

size_t CSetWndWorkers::Stop()
{
    if (m_slots == nullptr)
        return 0;
    // All events are set before any join, so no worker waits on another's stop.
    for (Slot& slot : *m_slots)
        slot.stop.Set();
    size_t joined = 0;
    for (Slot& slot : *m_slots) {
        if (slot.thread.joinable()) {
            slot.thread.join();
            ++joined;
        }
    }
    m_slots.reset();
    return joined;
}

}  // namespace dw

/*
 * Implements one open handle on a virtual bus node. Each handle owns a queue of timed input
 * reports. Every method takes the core's mutex, so the queue, the node's reader list and its
 * present flag change together. Write hands a report straight to the core. Read waits on the
 * queue's condition variable until the front report is due, the node is gone, the time-out passes
 * or Abort is called. DiscardPending drops only reports that are already due.
 */
#include "emulator/VirtualHidHandle.h"

#include <algorithm>

namespace dw::emu {

// The queue is shared with the node's reader list, so reports keep arriving in it while the handle
// lives; a handle opened without read access is never registered and gets none.
VirtualHidHandle::VirtualHidHandle(std::shared_ptr<VirtualBusCore> core,
                                   std::shared_ptr<BusNode> node, const hid::OpenMode& mode)
    : m_core(std::move(core)),
      m_node(std::move(node)),
      m_queue(std::make_shared<HandleQueue>()),
      m_mode(mode)
{
    // Called with the core's lock held by VirtualHidBus::Open.
    if (m_mode.read)
        m_node->readers.push_back(m_queue);
}

VirtualHidHandle::~VirtualHidHandle()
{
    // Removing the queue under the core's lock takes it out of the node's readers, so no report is
    // added to it once the handle is gone.
    std::lock_guard lock(m_core->mutex);
    std::erase(m_node->readers, m_queue);
}

hid::IoResult VirtualHidHandle::Write(std::span<const uint8_t> report, int /*timeoutMs*/,
                                      size_t& transferred)
{
    transferred = 0;
    std::lock_guard lock(m_core->mutex);
    // A pending Abort is consumed by whichever Write or Read comes next and fails it with Aborted,
    // even though Write never waits.
    if (m_queue->abortPending) {
        m_queue->abortPending = false;
        return hid::IoResult::Aborted;
    }
    // The emulated endpoint accepts a report at once, so the time-out never runs out here.
    if (!m_mode.write || report.empty() || !m_node->present)
        return hid::IoResult::Failed;
    m_core->HandleOutput(*m_node, report);
    transferred = report.size();
    return hid::IoResult::Ok;
}

hid::IoResult VirtualHidHandle::Read(std::span<uint8_t> buffer, int timeoutMs, size_t& transferred)
{
    transferred = 0;
    std::unique_lock lock(m_core->mutex);
    if (!m_mode.read)
        return hid::IoResult::Failed;
    // A negative time-out waits with no deadline, and zero checks once before returning TimedOut;
    // timeoutMs = 50 sets the deadline 50 ms from now.
    const bool forever = timeoutMs < 0;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
    for (;;) {
        if (m_queue->abortPending) {
            m_queue->abortPending = false;
            return hid::IoResult::Aborted;
        }
        const Clock::time_point now = Clock::now();
        auto& reports = m_queue->reports;
        // A report is handed out only once its due time has come; one longer than the buffer is
        // cut to the buffer's size and the rest is lost.
        if (!reports.empty() && reports.front().due <= now) {
            const std::vector<uint8_t>& bytes = reports.front().bytes;
            transferred = std::min(bytes.size(), buffer.size());
            std::copy_n(bytes.begin(), transferred, buffer.begin());
            reports.pop_front();
            return hid::IoResult::Ok;
        }
        // This is checked after the queue, so reports already due are still read before a gone
        // device makes Read fail.
        if (!m_node->present)
            return hid::IoResult::Failed;
        if (!forever && now >= deadline)
            return hid::IoResult::TimedOut;

        // It wakes at the earlier of the deadline and the front report's due time. With a deadline
        // 40 ms away and the front report due in 10 ms, it waits 10 ms, loops and returns that
        // report.
        Clock::time_point wakeAt = forever ? Clock::time_point::max() : deadline;
        if (!reports.empty())
            wakeAt = std::min(wakeAt, reports.front().due);
        if (wakeAt == Clock::time_point::max())
            m_queue->wake.wait(lock);
        else
            m_queue->wake.wait_until(lock, wakeAt);
    }
}

size_t VirtualHidHandle::DiscardPending(size_t limit)
{
    std::lock_guard lock(m_core->mutex);
    if (!m_mode.read)
        return 0;
    // Only what has reached the handle goes: a reply still held back by a late-reply fault is
    // on its way from the device and arrives after the discard, as it would on a real node.
    const Clock::time_point now = Clock::now();
    auto& reports = m_queue->reports;
    size_t dropped = 0;
    // It stops at the first report not yet due, so nothing behind that report is dropped either.
    while (dropped < limit && !reports.empty() && reports.front().due <= now) {
        reports.pop_front();
        ++dropped;
    }
    return dropped;
}

void VirtualHidHandle::Abort()
{
    std::lock_guard lock(m_core->mutex);
    // notify_all breaks a Read blocked on this queue; with no Read waiting, the flag stays set for
    // the next Write or Read.
    m_queue->abortPending = true;
    m_queue->wake.notify_all();
}

}  // namespace dw::emu

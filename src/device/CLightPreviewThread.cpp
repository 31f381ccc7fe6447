/*
 * Drives one preview animator on a worker thread that sleeps on a condition variable between
 * passes, for as long as the animator's returned wait says. Wake, SetSeen and Stop change flags
 * under m_lock and notify. The worker reads the flags only under that lock and releases it while a
 * pass runs. The record listener that Start installs is removed by Stop once the join is done.
 */
#include "device/CLightPreviewThread.h"

#include <chrono>

#include "platform/DebugOutput.h"

namespace dw {

CLightPreviewThread::CLightPreviewThread(CLightPreview& preview, PreviewFamily family,
                                         std::wstring exitLog)
    : m_preview(preview),
      m_animator(preview, family),
      m_exitLog(std::move(exitLog))
{}

CLightPreviewThread::~CLightPreviewThread()
{
    Stop();
}

void CLightPreviewThread::Start()
{
    std::lock_guard lock(m_lock);
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_changed = true;
    m_preview.SetRecordListener([this] { Wake(); });
    m_thread = std::thread([this] { ThreadMain(); });
}

void CLightPreviewThread::Stop()
{
    std::thread thread;
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
        m_wake.notify_all();
        // The thread is moved out and joined only after the lock is dropped, because the worker
        // needs m_lock to see m_stop and leave its wait.
        thread = std::move(m_thread);
    }
    if (thread.joinable()) {
        thread.join();
        m_preview.SetRecordListener({});
    }
}

bool CLightPreviewThread::Running() const
{
    std::lock_guard lock(m_lock);
    return m_thread.joinable();
}

void CLightPreviewThread::Wake()
{
    std::lock_guard lock(m_lock);
    m_changed = true;
    m_wake.notify_all();
}

void CLightPreviewThread::SetSeen(bool seen)
{
    std::lock_guard lock(m_lock);
    if (seen == m_seen)
        return;
    m_seen = seen;
    // Becoming seen also marks a change. A worker hidden and shown again before it woke is still
    // in its timed wait, and this makes it pass at once instead of waiting out the interval.
    m_changed = m_changed || seen;
    m_wake.notify_all();
}

uint64_t CLightPreviewThread::PassCount() const
{
    std::lock_guard lock(m_lock);
    return m_passes;
}

void CLightPreviewThread::StartGlow(std::span<const uint8_t> hues)
{
    if (m_animator.StartGlow(hues))
        Wake();
}

void CLightPreviewThread::SetSequence(std::vector<LightStep> steps)
{
    m_animator.SetSequence(std::move(steps));
    Wake();
}

void CLightPreviewThread::SetKeyEffects(std::span<const std::optional<LightStep>> steps)
{
    m_animator.SetKeyEffects(steps);
    Wake();
}

void CLightPreviewThread::ThreadMain()
{
    std::unique_lock lock(m_lock);
    while (!m_stop) {
        if (!m_seen) {
            m_wake.wait(lock, [this] { return m_stop || m_seen; });
            continue;
        }
        // Cleared before the pass, so a Wake that arrives during the pass leaves m_changed set and
        // the wait below returns at once.
        m_changed = false;
        lock.unlock();
        const std::optional<uint64_t> wait = m_animator.RunPass(m_preview.Now());
        lock.lock();
        ++m_passes;
        const auto woken = [this] { return m_stop || m_changed || !m_seen; };
        // When the animator gives no wait, only a flag change can matter, so this wait has no
        // timeout.
        if (!wait)
            m_wake.wait(lock, woken);
        else
            m_wake.wait_for(lock, std::chrono::milliseconds(*wait), woken);
    }
    lock.unlock();
    if (!m_exitLog.empty())
        DebugOutput(m_exitLog);
}

}  // namespace dw

/*
 * Pairs a flag and condition variable with an eventfd, so one Set ends both condition waits and
 * poll waits; Set and Reset change both under one mutex.
 */
#include "shell/CStopEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace dw {

CStopEvent::CStopEvent()
    : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

CStopEvent::~CStopEvent()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void CStopEvent::Set()
{
    {
        std::lock_guard lock(m_mutex);
        // Writes only on the first Set, so the counter is 1 and Reset's single read empties it.
        if (!m_set && m_wakeFd >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
        }
        m_set = true;
    }
    m_changed.notify_all();
}

void CStopEvent::Reset()
{
    std::lock_guard lock(m_mutex);
    if (m_set && m_wakeFd >= 0) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
    }
    m_set = false;
}

bool CStopEvent::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool CStopEvent::WaitFor(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The predicate returns true at once when already set.
    return m_changed.wait_for(lock, timeout, [this] { return m_set; });
}

}  // namespace dw

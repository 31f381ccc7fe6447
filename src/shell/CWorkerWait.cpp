#include "shell/CWorkerWait.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>

#include "shell/CStopEvent.h"

namespace dw {

CWorkerWait::CWorkerWait(const CStopEvent& stop, int wakeFd)
    : m_stop(stop),
      m_wakeFd(wakeFd)
{}

CWorkerWait::Reason CWorkerWait::Wait(std::optional<std::chrono::milliseconds> timeout)
{
    const int stopFd = m_stop.WakeFd();
    if (stopFd < 0) {
        // Without an eventfd the stop event's own wait is all there is.
        ++m_wakeups;
        return m_stop.WaitFor(
                   timeout.value_or(std::chrono::milliseconds(std::numeric_limits<int>::max())))
                   ? Reason::Stopped
                   : Reason::TimedOut;
    }
    std::array<pollfd, 2> fds{{{stopFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}}};
    nfds_t count = m_wakeFd >= 0 ? 2 : 1;
    const auto deadline =
        std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
    for (;;) {
        int waitMs = -1;
        if (timeout) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            waitMs = static_cast<int>(
                std::clamp<int64_t>(left.count(), 0, std::numeric_limits<int>::max()));
        }
        const int ready = ::poll(fds.data(), count, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (count == 2 && (ready < 0 || (fds[1].revents & POLLNVAL) != 0)) {
            // The descriptor is unusable: waiting on it would return at once forever. The wait
            // goes on without it; Watches() now tells the caller to bring its own time-outs.
            m_wakeFd = -1;
            count = 1;
            continue;
        }
        ++m_wakeups;
        if (m_stop.IsSet())
            return Reason::Stopped;
        if (ready > 0 && count == 2 && (fds[1].revents & (POLLIN | POLLERR | POLLHUP)) != 0)
            return Reason::Woken;
        return Reason::TimedOut;
    }
}

}  // namespace dw

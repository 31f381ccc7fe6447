#include "platform/hid/HidrawNode.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <limits>

namespace dw::hid {

namespace {

using Clock = std::chrono::steady_clock;

// The buffer a discarded report is read into. hidraw hands over one report per read and drops
// whatever of it does not fit, so its size does not matter for discarding.
constexpr size_t kDiscardBufferBytes = 256;

// While the kernel refuses a write for the moment (EAGAIN), it is retried after this pause;
// the pause itself waits on the abort eventfd so that Abort still breaks it at once.
constexpr int kWriteRetryPauseMs = 2;

class Deadline {
public:
    explicit Deadline(int timeoutMs)
        : m_forever(timeoutMs < 0),
          m_end(m_forever ? Clock::time_point::max()
                          : Clock::now() + std::chrono::milliseconds(timeoutMs))
    {}

    // Milliseconds for poll: -1 forever, else the time left rounded up, 0 when past.
    int PollMs() const
    {
        if (m_forever) {
            return -1;
        }
        const auto left = m_end - Clock::now();
        if (left <= Clock::duration::zero()) {
            return 0;
        }
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        return static_cast<int>(std::min<decltype(ms)>(ms, std::numeric_limits<int>::max()));
    }
    bool Passed() const { return !m_forever && Clock::now() >= m_end; }

private:
    bool m_forever;
    Clock::time_point m_end;
};

// Reading the eventfd resets it: an abort is used up by the one wait it breaks.
void ConsumeAbort(int abortFd)
{
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(abortFd, &count, sizeof count);
}

// Waits until the node is ready for `events`, the abort eventfd is signalled, or the deadline
// passes. A pending abort wins over a ready node.
IoResult WaitReady(int fd, int abortFd, short events, const Deadline& deadline)
{
    for (;;) {
        pollfd fds[2] = {{abortFd, POLLIN, 0}, {fd, events, 0}};
        const int n = poll(fds, 2, deadline.PollMs());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return IoResult::Failed;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            ConsumeAbort(abortFd);
            return IoResult::Aborted;
        }
        if (n == 0) {
            return IoResult::TimedOut;
        }
        if ((fds[1].revents & events) != 0) {
            return IoResult::Ok;
        }
        if ((fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return IoResult::Failed;  // the device went away
        }
    }
}

int OpenFlags(const OpenMode& mode)
{
    int access = O_RDONLY;
    if (mode.read && mode.write) {
        access = O_RDWR;
    } else if (mode.write) {
        access = O_WRONLY;
    }
    return access | O_NONBLOCK | O_CLOEXEC;
}

}  // namespace

std::unique_ptr<HidrawNode> HidrawNode::Open(const std::string& path, const OpenMode& mode)
{
    // hidraw has no share modes: an "exclusive" open is an ordinary open here.
    const int fd = open(path.c_str(), OpenFlags(mode));
    if (fd < 0) {
        return nullptr;
    }
    const int abortFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (abortFd < 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<HidrawNode>(new HidrawNode(fd, abortFd, mode));
}

HidrawNode::HidrawNode(int fd, int abortFd, const OpenMode& mode)
    : m_fd(fd),
      m_abortFd(abortFd),
      m_canRead(mode.read || !mode.write),
      m_canWrite(mode.write)
{}

HidrawNode::~HidrawNode()
{
    close(m_fd);
    close(m_abortFd);
}

IoResult HidrawNode::Read(std::span<uint8_t> buffer, int timeoutMs, size_t& transferred)
{
    transferred = 0;
    if (!m_canRead) {
        return IoResult::Failed;
    }
    const Deadline deadline(timeoutMs);
    for (;;) {
        const IoResult ready = WaitReady(m_fd, m_abortFd, POLLIN, deadline);
        if (ready != IoResult::Ok) {
            return ready;
        }
        const ssize_t n = read(m_fd, buffer.data(), buffer.size());
        if (n >= 0) {
            transferred = static_cast<size_t>(n);
            return IoResult::Ok;
        }
        if (errno != EAGAIN && errno != EINTR) {
            return IoResult::Failed;  // ENODEV, EIO: the device is gone
        }
        if (deadline.Passed()) {
            return IoResult::TimedOut;
        }
    }
}

size_t HidrawNode::DiscardPending(size_t limit)
{
    if (!m_canRead) {
        return 0;
    }
    // The file is non-blocking: each read takes one waiting report or fails with EAGAIN once
    // none is left. The abort eventfd is not looked at, so a pending abort stays for the next
    // wait. `limit` bounds the loop even while the device keeps sending.
    std::array<uint8_t, kDiscardBufferBytes> scratch{};
    size_t dropped = 0;
    for (size_t attempt = 0; attempt < limit; ++attempt) {
        const ssize_t n = read(m_fd, scratch.data(), scratch.size());
        if (n > 0) {
            ++dropped;
            continue;
        }
        if (n == 0 || errno != EINTR) {
            break;  // EAGAIN: nothing left; anything else: the device is gone
        }
    }
    return dropped;
}

IoResult HidrawNode::Write(std::span<const uint8_t> report, int timeoutMs, size_t& transferred)
{
    transferred = 0;
    if (!m_canWrite || report.empty()) {
        return IoResult::Failed;
    }
    const Deadline deadline(timeoutMs);
    for (;;) {
        const IoResult ready = WaitReady(m_fd, m_abortFd, POLLOUT, deadline);
        if (ready != IoResult::Ok) {
            return ready;
        }
        const ssize_t n = write(m_fd, report.data(), report.size());
        if (n >= 0) {
            transferred = static_cast<size_t>(n);
            // hidraw sends a report whole or not at all; anything short is a failed transfer.
            return transferred == report.size() ? IoResult::Ok : IoResult::Failed;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            return IoResult::Failed;
        }
        // The node reports itself writable while the device is busy; pause before retrying.
        if (deadline.Passed()) {
            return IoResult::TimedOut;
        }
        const int pause = deadline.PollMs() < 0 ? kWriteRetryPauseMs
                                                : std::min(deadline.PollMs(), kWriteRetryPauseMs);
        pollfd abortOnly{m_abortFd, POLLIN, 0};
        if (poll(&abortOnly, 1, pause) > 0 && (abortOnly.revents & POLLIN) != 0) {
            ConsumeAbort(m_abortFd);
            return IoResult::Aborted;
        }
    }
}

void HidrawNode::Abort()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_abortFd, &one, sizeof one);
}

}  // namespace dw::hid

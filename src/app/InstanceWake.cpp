/*
 * Implements the second start's way of waking the running program over its local wake socket.
 * WakeRunningInstance tries the socket paths in order; each attempt connects, sends the wake line
 * followed by a newline, reads until a newline arrives or a wait runs out, and accepts any reply
 * that begins with the wake answer. WakeSocketPath derives a socket path from a lock file name.
 */
#include "app/InstanceWake.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace dw::app {

namespace {

constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kWakeSuffix = ".wake";

// Connects, sends the line and waits for the answer; false on any failure.
bool AskToShow(const std::string& path, std::chrono::milliseconds bound)
{
    sockaddr_un address{};
    // The path and its terminating null must fit in sun_path, so a path that would be cut short is
    // refused.
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    bool answered = false;
    const std::string line = std::string(kWakeLine) + "\n";
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
        std::string reply;
        pollfd wait{fd, POLLIN, 0};
        while (reply.find('\n') == std::string::npos &&
               ::poll(&wait, 1, static_cast<int>(bound.count())) > 0) {
            char chunk[64];
            const ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count <= 0)
                break;
            reply.append(chunk, static_cast<size_t>(count));
        }
        // A reply that begins with the answer is accepted: "ok\n" and "okay" both count, "no" does
        // not.
        answered = reply.rfind(kWakeAnswer, 0) == 0;
    }
    ::close(fd);
    return answered;
}

}  // namespace

std::string WakeSocketPath(const std::string& lockFile)
{
    std::string path = lockFile;
    // Only a trailing ".lock" is removed: "dunwake.lock" gives "dunwake.wake", and "dunwake" gives
    // "dunwake.wake".
    if (path.size() >= kLockSuffix.size() &&
        path.compare(path.size() - kLockSuffix.size(), kLockSuffix.size(), kLockSuffix) == 0)
        path.erase(path.size() - kLockSuffix.size());
    return path + std::string(kWakeSuffix);
}

bool WakeRunningInstance(const std::vector<std::string>& sockets, std::chrono::milliseconds bound)
{
    for (const std::string& socket : sockets)
        if (AskToShow(socket, bound))
            return true;
    return false;
}

}  // namespace dw::app

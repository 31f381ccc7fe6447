/*
 * Runs one child program at a time. Start spawns it in the current environment and opens a pidfd
 * that signals its end. IsRunning polls with a non-blocking waitpid, and Stop sends SIGTERM, waits
 * the grace period on the pidfd, then sends SIGKILL and reaps the child. m_pid and m_pidFd are
 * cleared together once the child is reaped.
 */
#include "platform/desktop/CChildProcess.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/DebugOutput.h"

extern char** environ;

namespace dw::platform {
namespace {

// A descriptor that becomes readable when the process ends (-1 where the kernel has none).
int OpenPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    // A failure gives -1, the same as no support, so Stop then sends SIGKILL without a grace
    // period.
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Waits at most `timeoutMs` for the process behind `pidFd` to end.
bool WaitForEnd(int pidFd, int timeoutMs)
{
    if (pidFd < 0)
        return false;
    pollfd fd{pidFd, POLLIN, 0};
    int n = 0;
    do {
        // A signal restarts the poll with the full timeout.
        n = poll(&fd, 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    return n > 0;
}

}  // namespace

CChildProcess::~CChildProcess()
{
    Stop();
}

bool CChildProcess::Start(const std::string& path, const std::vector<std::string>& arguments)
{
    if (IsRunning())
        return false;
    std::vector<char*> argv;
    std::string program = path;
    argv.push_back(program.data());
    // argv needs mutable char pointers, so the path and arguments are copied and live until
    // posix_spawn returns.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        DebugOutput(L"could not start " + std::wstring(path.begin(), path.end()));
        return false;
    }
    m_pid = pid;
    m_pidFd = OpenPidFd(pid);
    return true;
}

bool CChildProcess::IsRunning()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    // Any other result means the child was reaped or cannot be waited for, so the pid is
    // forgotten.
    if (waitpid(m_pid, &status, WNOHANG) == 0)
        return true;
    m_pid = -1;
    CloseEndWatch();
    return false;
}

void CChildProcess::Stop(int graceMs)
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    if (!WaitForEnd(m_pidFd, graceMs))
        kill(m_pid, SIGKILL);
    int status = 0;
    // The wait blocks until the child is reaped, so no zombie is left.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    m_pid = -1;
    CloseEndWatch();
}

void CChildProcess::CloseEndWatch()
{
    if (m_pidFd >= 0)
        close(m_pidFd);
    m_pidFd = -1;
}

}  // namespace dw::platform

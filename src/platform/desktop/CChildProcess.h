#pragma once

// A program this process starts and stops again: started with its arguments, asked to end with
// SIGTERM, and given a bounded time to do so before it is ended with SIGKILL. The child is always
// reaped, so it never lingers as a zombie; a child that ended by itself is noticed and reaped the
// next time anyone asks whether it runs.

#include <string>
#include <sys/types.h>
#include <vector>

namespace dw::platform {

class CChildProcess {
public:
    CChildProcess() = default;
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts `path` with `arguments` (argv[1..]). False when it could not be started or a child
    // of this object still runs.
    bool Start(const std::string& path, const std::vector<std::string>& arguments);
    // Whether the child runs; reaps a child that has ended.
    bool IsRunning();
    // Asks the child to end and waits for it at most `graceMs`; then ends it. Nothing without a
    // child.
    void Stop(int graceMs = 1000);
    pid_t Pid() const { return m_pid; }

private:
    void CloseEndWatch();

    pid_t m_pid = -1;
    int m_pidFd = -1;
};

}  // namespace dw::platform

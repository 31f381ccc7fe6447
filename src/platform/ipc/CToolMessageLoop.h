#pragma once

// The message loop of a small program that only talks over the program message bus (the audio
// capture program, a command-line tool waiting for answers): an application object of its own,
// the session bus, and a loop that runs until SIGTERM or SIGINT arrives or Quit() is called.
//
// Create it on the main thread before starting any other thread: it blocks SIGTERM and SIGINT
// for the process (threads started later inherit that) and takes them through a descriptor the
// loop waits on, so the program ends by returning from Run(), never inside a signal handler.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/ipc/IProgramMessageBus.h"

namespace dw::platform {

class CToolMessageLoop {
public:
    explicit CToolMessageLoop(const char* programName);
    ~CToolMessageLoop();
    CToolMessageLoop(const CToolMessageLoop&) = delete;
    CToolMessageLoop& operator=(const CToolMessageLoop&) = delete;

    // The session bus (unconnected when there is none).
    IProgramMessageBus& Bus();
    // Runs until a stop signal or Quit(); 0.
    int Run();
    // Ends Run(); any thread.
    void Quit();
    // Runs `task` on the loop's thread every `period` until the loop ends.
    void Every(std::chrono::milliseconds period, std::function<void()> task);
    // Runs `task` once on the loop's thread after `delay`.
    void After(std::chrono::milliseconds delay, std::function<void()> task);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace dw::platform

#pragma once

// The way a second start reaches the running program when there is no session bus: a local
// socket of the user beside the instance lock ("<lock file without .lock>.wake", mode 0600).
// The running program answers the line "show" with "ok" after queuing the product-title message
// a second instance sends over the bus; the second start then ends.

#include <chrono>
#include <string>
#include <vector>

namespace dw::app {

inline constexpr const char* kWakeLine = "show";
inline constexpr const char* kWakeAnswer = "ok";

// The wake socket beside a lock file. Pure.
std::string WakeSocketPath(const std::string& lockFile);

// Asks the program listening on one of the sockets (tried in order) to show its window; true
// once one answered. Waits at most `bound` for each.
bool WakeRunningInstance(const std::vector<std::string>& sockets, std::chrono::milliseconds bound);

}  // namespace dw::app

#pragma once

// One registered message from a command-line tool to the running programs of the user: connects
// to the session bus (with a Qt core application of its own when the process has none),
// broadcasts, and waits until the message has left the process.

#include <string>

#include "platform/MessageWords.h"

namespace dw::platform {

// kIpcOk when the message left the process within `timeoutMs`; kIpcNotSent without a session
// bus or when it could not be sent.
int BroadcastFromTool(const std::wstring& messageName, WParam wParam, LParam lParam, int timeoutMs);

}  // namespace dw::platform

#pragma once

// Reading a RegisteredMessage signal (docs/ipc.md) that another program put on the session bus.
// Any program of the user can send one, so everything about it is checked before it is taken:
// the signature, the number of arguments and the name's length.

#include <optional>
#include <string>

#include "platform/MessageWords.h"

class QDBusMessage;

namespace dw::platform {

struct ReceivedBroadcast {
    std::wstring name;
    WParam wParam = 0;
    LParam lParam = 0;
};

// The broadcast a signal carries: signature "stx", a name of 1 to kMaxMessageNameChars
// characters. Nothing for any other signal; nothing is registered or delivered here.
std::optional<ReceivedBroadcast> DecodeRegisteredMessageSignal(const QDBusMessage& message);

}  // namespace dw::platform

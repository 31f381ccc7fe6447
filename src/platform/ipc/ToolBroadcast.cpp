/*
 * Sends one broadcast from a process with no UI loop: it creates a Qt core application only when
 * none exists, opens its own session-bus connection, broadcasts, and flushes so the message leaves
 * before the process ends.
 */
#include "platform/ipc/ToolBroadcast.h"

#include <QCoreApplication>

#include <memory>

#include "platform/ipc/CDBusProgramMessageBus.h"

namespace dw::platform {

int BroadcastFromTool(const std::wstring& messageName, WParam wParam, LParam lParam, int timeoutMs)
{
    // The bus needs an application object; a tool has none of its own.
    std::unique_ptr<QCoreApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        // Static because QCoreApplication keeps references to argc and argv, which must outlive
        // it.
        static int argc = 1;
        static char name[] = "dunwake-ctl";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    std::unique_ptr<CDBusProgramMessageBus> bus = CDBusProgramMessageBus::ConnectToSessionBus();
    if (!bus->IsConnected())
        return kIpcNotSent;
    const int sent = bus->Broadcast(messageName, wParam, lParam);
    if (sent != kIpcOk)
        return sent;
    return bus->Flush(timeoutMs) ? kIpcOk : kIpcNotSent;
}

}  // namespace dw::platform

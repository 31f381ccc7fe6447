/*
 * Implements the program message bus against an in-process hub. Each bus attaches itself on
 * construction and detaches on destruction; sends become direct hub calls, and the hub calls back
 * into ReceiveMessage and ReceiveCopyData, which pass through the base class's checks and
 * handlers. With a null hub every send reports kIpcNotSent once its arguments pass.
 */
#include "platform/ipc/CLocalProgramMessageBus.h"

#include "platform/ipc/CLocalProgramMessageHub.h"

namespace dw::platform {

CLocalProgramMessageBus::CLocalProgramMessageBus(CLocalProgramMessageHub* hub)
    : m_hub(hub)
{
    if (m_hub != nullptr)
        m_hub->Attach(*this);
}

CLocalProgramMessageBus::~CLocalProgramMessageBus()
{
    if (m_hub != nullptr)
        m_hub->Detach(*this);
}

bool CLocalProgramMessageBus::ClaimProgramName(const std::string& programName)
{
    // An empty name is refused here; the hub grants a name that is free or already held by this
    // bus, so claiming it twice succeeds.
    return m_hub != nullptr && !programName.empty() && m_hub->Claim(*this, programName);
}

int CLocalProgramMessageBus::Broadcast(const std::wstring& messageName, WParam wParam,
                                       LParam lParam)
{
    if (!IsValidMessageName(messageName))
        return kIpcBadArgument;
    if (m_hub == nullptr)
        return kIpcNotSent;
    m_hub->Broadcast(*this, messageName, wParam, lParam);
    return kIpcOk;
}

int CLocalProgramMessageBus::SendCopyData(const std::string& programName, uintptr_t dwData,
                                          std::span<const uint8_t> bytes)
{
    // Any non-empty name is accepted here, with no well-known-name check as on D-Bus.
    if (programName.empty() || bytes.size() > kMaxCopyDataBytes)
        return kIpcBadArgument;
    if (m_hub == nullptr)
        return kIpcNotSent;
    // As on the real bus, a program that is not there is not the sender's error.
    m_hub->SendCopyData(programName, dwData, bytes);
    return kIpcOk;
}

void CLocalProgramMessageBus::ReceiveMessage(const std::wstring& messageName, WParam wParam,
                                             LParam lParam)
{
    DeliverMessage(messageName, wParam, lParam);
}

bool CLocalProgramMessageBus::ReceiveCopyData(uintptr_t dwData, std::span<const uint8_t> bytes)
{
    // The bound is checked on arrival too, so a block handed straight to the hub is held to it.
    if (bytes.size() > kMaxCopyDataBytes)
        return false;
    return DeliverCopyData(dwData, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace dw::platform

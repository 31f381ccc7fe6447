/*
 * Routes messages between the local test buses of one process: m_buses lists attached buses,
 * m_names maps each claimed name to its owner, and m_sent records broadcasts. Broadcasts fan out
 * to all attached buses but the sender; blocks go to the bus holding the name.
 */
#include "platform/ipc/CLocalProgramMessageHub.h"

#include <algorithm>
#include <iterator>

#include "platform/ipc/CLocalProgramMessageBus.h"

namespace dw::platform {

void CLocalProgramMessageHub::Attach(CLocalProgramMessageBus& bus)
{
    // Attaching twice is ignored, so a bus gets each broadcast once.
    if (std::ranges::find(m_buses, &bus) == m_buses.end())
        m_buses.push_back(&bus);
}

void CLocalProgramMessageHub::Detach(CLocalProgramMessageBus& bus)
{
    std::erase(m_buses, &bus);
    // Dropping the bus's names keeps m_names from pointing at a destroyed bus and frees them for
    // others.
    std::erase_if(m_names, [&](const auto& entry) { return entry.second == &bus; });
}

bool CLocalProgramMessageHub::Claim(CLocalProgramMessageBus& bus, const std::string& programName)
{
    const auto [it, inserted] = m_names.emplace(programName, &bus);
    // emplace leaves an existing entry alone, so a name held by another bus is refused, while
    // re-claiming one's own returns true.
    return inserted || it->second == &bus;
}

void CLocalProgramMessageHub::Broadcast(const CLocalProgramMessageBus& from,
                                        const std::wstring& messageName, WParam wParam,
                                        LParam lParam)
{
    m_sent.push_back(SentMessage{messageName, wParam, lParam});
    // A handler may attach or detach buses; deliver to the ones attached when the message left.
    const std::vector<CLocalProgramMessageBus*> targets = m_buses;
    for (CLocalProgramMessageBus* bus : targets) {
        // A bus detached by an earlier handler in this loop is skipped instead of being called
        // through a dangling pointer.
        if (bus != &from && std::ranges::find(m_buses, bus) != m_buses.end())
            bus->ReceiveMessage(messageName, wParam, lParam);
    }
}

bool CLocalProgramMessageHub::SendCopyData(const std::string& programName, uintptr_t dwData,
                                           std::span<const uint8_t> bytes)
{
    const auto it = m_names.find(programName);
    return it != m_names.end() && it->second->ReceiveCopyData(dwData, bytes);
}

}  // namespace dw::platform

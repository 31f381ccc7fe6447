/*
 * Holds the receiving state every bus shares: the listened names, stored case-folded, and the two
 * handlers, all behind one mutex. DeliverMessage and DeliverCopyData copy the handler under the
 * lock and call it after releasing it, so a handler may call Listen or set handlers without
 * deadlocking.
 */
#include "platform/ipc/CProgramMessageBusBase.h"

#include <cwctype>

#include "platform/MessageNameTable.h"
#include "platform/TextCase.h"

namespace dw::platform {

std::wstring CProgramMessageBusBase::Folded(std::wstring_view name)
{
    // The same folding the process's message table uses, so that "listened" and "the same
    // number" agree.
    return FoldCase(name);
}

bool CProgramMessageBusBase::IsValidMessageName(std::wstring_view messageName)
{
    return !messageName.empty() && messageName.size() <= kMaxMessageNameChars;
}

void CProgramMessageBusBase::Listen(const std::wstring& messageName)
{
    if (!IsValidMessageName(messageName))
        return;
    std::lock_guard lock(m_mutex);
    // Folding lets names that differ only in case match; listening twice is harmless since this is
    // a set.
    m_listened.insert(Folded(messageName));
}

void CProgramMessageBusBase::SetMessageHandler(ProgramMessageHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_messageHandler = std::move(handler);
}

void CProgramMessageBusBase::SetCopyDataHandler(CopyDataHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_copyDataHandler = std::move(handler);
}

bool CProgramMessageBusBase::HasCopyDataHandler() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<bool>(m_copyDataHandler);
}

bool CProgramMessageBusBase::DeliverMessage(const std::wstring& messageName, WParam wParam,
                                            LParam lParam)
{
    if (!IsValidMessageName(messageName))
        return false;
    ProgramMessageHandler handler;
    {
        std::lock_guard lock(m_mutex);
        // Only listened names get a number: a name from outside never grows the process's
        // message table.
        if (!m_listened.contains(Folded(messageName)) || !m_messageHandler)
            return false;
        handler = m_messageHandler;
    }
    // A result of 0 is treated as failure and the message is dropped.
    const MessageId id = RegisterMessageName(messageName);
    if (id == 0)
        return false;
    handler(id, wParam, lParam);
    return true;
}

bool CProgramMessageBusBase::DeliverCopyData(uintptr_t dwData, std::vector<uint8_t> bytes)
{
    if (bytes.size() > kMaxCopyDataBytes)
        return false;
    CopyDataHandler handler;
    {
        std::lock_guard lock(m_mutex);
        if (!m_copyDataHandler)
            return false;
        handler = m_copyDataHandler;
    }
    // bytes is moved into the handler, so it owns the buffer from here on.
    handler(dwData, std::move(bytes));
    return true;
}

}  // namespace dw::platform

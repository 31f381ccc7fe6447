/*
 * Routes a notification to handlers registered by type, optionally narrowed to a control name,
 * with both keys and the message compared after FoldCase. A message that names a known virtual
 * window goes to the pump registered under that name, and any other message goes to this pump's
 * own entries. Within one pump the newest matching entry wins, and an entry bound to the sender's
 * name beats one bound to the type alone.
 */
#include "ui/core/CNotifyPump.h"

#include "platform/TextCase.h"
#include "ui/core/CControlUI.h"
#include "ui/core/UIString.h"

namespace dw::ui {

bool CNotifyPump::AddVirtualWnd(const std::wstring& name, CNotifyPump* pump)
{
    // A pump cannot be its own virtual window; emplace keeps the first pump under a name, so a
    // duplicate name returns false.
    if (pump == nullptr || name.empty() || pump == this)
        return false;
    return m_virtualWnds.emplace(name, pump).second;
}

bool CNotifyPump::RemoveVirtualWnd(const std::wstring& name)
{
    return m_virtualWnds.erase(name) > 0;
}

CNotifyPump* CNotifyPump::GetVirtualWnd(const std::wstring& name) const
{
    const auto it = m_virtualWnds.find(name);
    return it == m_virtualWnds.end() ? nullptr : it->second;
}

bool CNotifyPump::NotifyPump(TNotifyUI& msg)
{
    if (!msg.sVirtualWnd.empty()) {
        // An unknown virtual-window name falls back to this pump's own entries.
        if (CNotifyPump* pump = GetVirtualWnd(msg.sVirtualWnd))
            return pump->LoopDispatch(msg);
    }
    return LoopDispatch(msg);
}

void CNotifyPump::OnNotify(std::wstring_view type, Handler handler)
{
    m_entries.push_back({FoldCase(type), {}, std::move(handler)});
}

void CNotifyPump::OnNotify(std::wstring_view type, std::wstring_view controlName, Handler handler)
{
    m_entries.push_back({FoldCase(type), FoldCase(controlName), std::move(handler)});
}

bool CNotifyPump::LoopDispatch(TNotifyUI& msg)
{
    const std::wstring type = FoldCase(msg.sType);
    const std::wstring sender =
        msg.pSender != nullptr ? FoldCase(msg.pSender->GetName()) : std::wstring{};
    const Entry* typeOnly = nullptr;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->type != type)
            continue;
        if (!it->controlName.empty()) {
            if (it->controlName == sender) {
                // Copied because push_back from the handler may reallocate m_entries and destroy
                // the stored function while it runs.
                Handler handler = it->handler;  // the handler may add entries
                handler(msg);
                return true;
            }
        } else if (typeOnly == nullptr) {
            typeOnly = &*it;
        }
    }
    if (typeOnly != nullptr) {
        Handler handler = typeOnly->handler;
        handler(msg);
        return true;
    }
    return false;
}

}  // namespace dw::ui

/*
 * Shows one page of a container by index: only the child at m_curSel is visible, and every page
 * fills the whole client area. AddAt, Remove and RemoveAll move or reset the index so the same
 * page stays shown where possible, then reapply visibility. SelectItem switches pages, requests
 * layout and repaint, and may raise tabselect. The selectedid attribute calls it without
 * notification, or parks the index in m_pendingSel.
 */
#include "ui/core/CTabLayoutUI.h"

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIString.h"

namespace dw::ui {

std::wstring CTabLayoutUI::GetClass() const
{
    return L"TabLayoutUI";
}

void* CTabLayoutUI::GetInterface(std::wstring_view name)
{
    if (name == L"TabLayout")
        return this;
    return CContainerUI::GetInterface(name);
}

// Every child is touched, so with m_curSel at -1 all of them are hidden.
void CTabLayoutUI::ApplyVisibility()
{
    for (int i = 0; i < GetCount(); ++i)
        m_items[static_cast<size_t>(i)]->SetVisible(i == m_curSel);
}

bool CTabLayoutUI::Add(CControlUI* control)
{
    return AddAt(control, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index)
{
    if (!CContainerUI::AddAt(control, index))
        return false;
    // A parked selectedid is taken once the count covers it. With selectedid 2 read first and then
    // three pages added, the adds select 0, keep 0, then select 2, and raise no tabselect.
    if (m_pendingSel >= 0 && m_pendingSel < GetCount()) {
        m_curSel = m_pendingSel;
        m_pendingSel = -1;
    } else if (m_curSel < 0) {
        m_curSel = 0;
    } else if (index <= m_curSel) {
        ++m_curSel;
    }
    ApplyVisibility();
    return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool doNotDestroy)
{
    const int index = GetItemIndex(control);
    // The index is taken before the base call, after which the control is no longer an item.
    if (index < 0 || !CContainerUI::Remove(control, doNotDestroy))
        return false;
    if (GetCount() == 0) {
        m_curSel = -1;
    } else if (index < m_curSel) {
        --m_curSel;
    } else if (index == m_curSel) {
        // The shown page went; show the one that took its place (or the new last one).
        if (m_curSel >= GetCount())
            m_curSel = GetCount() - 1;
    }
    ApplyVisibility();
    return true;
}

// Both indexes reset before the children go; no visibility pass is needed with none left.
void CTabLayoutUI::RemoveAll()
{
    m_curSel = -1;
    m_pendingSel = -1;
    CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int index, bool triggerEvent)
{
    if (index < 0 || index >= GetCount())
        return false;
    // Reselecting the current page succeeds without relayout or notification.
    if (index == m_curSel)
        return true;
    const int old = m_curSel;
    m_curSel = index;
    ApplyVisibility();
    NeedUpdate();
    Invalidate();
    // lParam carries the page that was left.
    if (triggerEvent)
        SendNotify(notify::kTabSelect, static_cast<WPARAM>(m_curSel), static_cast<LPARAM>(old));
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* control, bool triggerEvent)
{
    const int index = GetItemIndex(control);
    return index >= 0 && SelectItem(index, triggerEvent);
}

void CTabLayoutUI::SetChildrenPos(const UIRect& client)
{
    // Every page gets the whole client area, so switching pages needs no new layout.
    const UISize scroll = GetScrollPos();
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = m_items[static_cast<size_t>(i)];
        if (child->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        UIRect rc = client;
        rc.Deflate(child->GetPadding());
        rc.Offset(-scroll.cx, -scroll.cy);
        child->SetPos(rc, false);
    }
    ProcessScrollBar(client, 0, 0);
}

const CAttributeTable& CTabLayoutUI::Attributes()
{
    static const CAttributeTable table(&CContainerUI::Attributes(),
                                       {
                                           {L"selectedid",
                                            [](CControlUI& c, std::wstring_view v) {
                                                // Missing, unparsable or negative values are
                                                // Malformed; one past the current count is kept, not
                                                // rejected.
                                                const auto index = ParseInt(v);
                                                if (!index || *index < 0)
                                                    return AttributeResult::Malformed;
                                                // Pages are usually added after the attribute is read; out-of-range is kept for later.
                                                auto& tabs = static_cast<CTabLayoutUI&>(c);
                                                // False here means out of range, and the index waits
                                                // for AddAt.
                                                if (!tabs.SelectItem(*index, false))
                                                    tabs.m_pendingSel = *index;
                                                return AttributeResult::Ok;
                                            }},
                                       });
    return table;
}

const CAttributeTable& CTabLayoutUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw::ui

/*
 * Lays the items out vertically under an optional header that the list owns apart from its
 * children, and passes the manager, visibility, movement, painting and text reloads on to that
 * header. Each child edit goes through CVerticalLayoutUI first and is then reported to
 * m_selection, so item indexes and the selected index stay right. SelectItem is where selection
 * changes: it checks the target, takes focus, moves the mark, scrolls the item into view and
 * notifies. Layout records the horizontal extent of each visible header column in m_info.columns.
 * A scroll into view asked for before the items are placed waits for the next SetPos.
 */
#include "ui/core/controls/CListUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIString.h"
#include "ui/core/controls/CListHeaderUI.h"
#include "ui/core/controls/IListItemUI.h"

namespace dw::ui {

CListUI::CListUI()
{
    EnableScrollBar(true, false);
}

CListUI::~CListUI()
{
    // The header is not a child, so the list deletes it itself.
    delete m_header;
}

std::wstring CListUI::GetClass() const
{
    return L"ListUI";
}

void* CListUI::GetInterface(std::wstring_view name)
{
    if (name == L"List")
        return this;
    if (name == L"IListOwner")
        return static_cast<IListOwnerUI*>(this);
    return CVerticalLayoutUI::GetInterface(name);
}

UINT CListUI::GetControlFlags() const
{
    return IsEnabled() ? UIFLAG_TABSTOP : 0;
}

void CListUI::SetHeader(CListHeaderUI* header)
{
    // Setting the current header again returns before the delete, which would otherwise destroy
    // it.
    if (header == m_header)
        return;
    if (m_header != nullptr) {
        if (m_manager != nullptr)
            m_manager->ReapObjects(m_header);
        delete m_header;
    }
    m_header = header;
    // A "header=hidden" set earlier also applies to a header set later.
    if (m_header != nullptr && m_headerHidden)
        m_header->SetVisible(false);
    if (m_header != nullptr && m_manager != nullptr)
        m_header->SetManager(m_manager, this, true);
    // The header's height changes the item area, so the list is laid out again.
    NeedUpdate();
}

bool CListUI::Add(CControlUI* control)
{
    return AddAt(control, GetCount());
}

bool CListUI::AddAt(CControlUI* control, int index)
{
    if (control == nullptr)
        return false;
    // A header passed as a child becomes the header instead of an item. One that already has a
    // parent is refused.
    if (control->GetInterface(L"ListHeader") != nullptr) {
        if (control->GetParent() != nullptr)
            return false;
        SetHeader(static_cast<CListHeaderUI*>(control));
        return true;
    }
    // e.g. AddAt(c, 99) on 3 items appends at 3, and -5 inserts at 0.
    index = std::clamp(index, 0, GetCount());
    if (!CVerticalLayoutUI::AddAt(control, index))
        return false;
    m_selection.ItemInserted(index);
    return true;
}

bool CListUI::Remove(CControlUI* control, bool doNotDestroy)
{
    const int index = GetItemIndex(control);
    if (index < 0)
        return false;
    return RemoveAt(index, doNotDestroy);
}

bool CListUI::RemoveAt(int index, bool doNotDestroy)
{
    if (index < 0 || index >= GetCount())
        return false;
    // Detaching happens before the base removal, while the item is still at index and not yet
    // destroyed.
    m_selection.DetachItem(index);
    if (!CVerticalLayoutUI::RemoveAt(index, doNotDestroy))
        return false;
    m_selection.ItemRemoved(index);
    return true;
}

void CListUI::RemoveAll()
{
    // The items are going away, so none is unmarked. A pending scroll is dropped because its index
    // no longer exists.
    m_selection.Clear();
    m_pendingEnsureVisible = -1;
    CVerticalLayoutUI::RemoveAll();
}

bool CListUI::SetItemIndex(CControlUI* control, int index)
{
    // The selected item is captured before the reorder so its new index can be found afterwards.
    CControlUI* selected = m_selection.SelectedItem();
    if (!CVerticalLayoutUI::SetItemIndex(control, index))
        return false;
    m_selection.ItemsReordered(selected);
    return true;
}

bool CListUI::SelectItem(int index, bool takeFocus, bool notify)
{
    // -1 is allowed and clears the selection.
    if (index < -1 || index >= GetCount())
        return false;
    if (index >= 0) {
        CControlUI* control = GetItemAt(index);
        IListItemUI* item = CListSelection::AsListItem(control);
        // The target must be a visible, enabled list item; otherwise nothing changes and false is
        // returned.
        if (item == nullptr || !control->IsVisible() || !control->IsEnabled())
            return false;
    }
    // Focus is taken even when the index is already selected.
    if (takeFocus && IsEnabled())
        SetFocus();
    // Reselecting the current item returns true with no scroll and no notification.
    if (index == GetCurSel())
        return true;
    const int previous = m_selection.MoveTo(index);
    if (index >= 0)
        EnsureVisible(index);
    // e.g. moving from 2 to 5 sends wParam 5 and lParam 2; clearing sends -1 cast to WPARAM.
    if (notify)
        SendNotify(notify::kItemSelect, static_cast<WPARAM>(index), previous);
    return true;
}

UIRect CListUI::ItemArea() const
{
    UIRect area = GetClientRect();
    if (m_header != nullptr && m_header->IsVisible())
        area.top = std::min(area.bottom, m_header->GetPos().bottom);
    return area;
}

void CListUI::EnsureVisible(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    const UIRect item = GetItemAt(index)->GetPos();
    // An empty rectangle means layout has not placed the item or the list yet.
    if (item.IsEmpty() || GetPos().IsEmpty()) {
        // Items are not placed yet; scroll once the next layout has placed them.
        m_pendingEnsureVisible = index;
        return;
    }
    m_pendingEnsureVisible = -1;
    const UIRect area = ItemArea();
    int delta = 0;
    // An item above the area scrolls up by the gap. One below scrolls down enough to show its
    // bottom, but not past its top: for area 20..220 and item 200..260, delta = min(40, 180) = 40.
    // For a taller item 30..300, delta = min(80, 10) = 10, which aligns its top.
    if (item.top < area.top)
        delta = item.top - area.top;
    else if (item.bottom > area.bottom)
        delta = std::min(item.bottom - area.bottom, item.top - area.top);
    if (delta != 0) {
        const UISize pos = GetScrollPos();
        SetScrollPos({pos.cx, pos.cy + delta});
    }
}

int CListUI::ItemsPerPage() const
{
    const int areaHeight = ItemArea().GetHeight();
    int itemHeight = 0;
    // The selected item's height is the sample row height. Without one, the shared itemHeight is
    // used, or the header's default height, scaled.
    if (GetCurSel() >= 0)
        itemHeight = GetItemAt(GetCurSel())->GetHeight();
    if (itemHeight <= 0)
        itemHeight =
            Scale(m_info.itemHeight > 0 ? m_info.itemHeight : CListHeaderUI::kDefaultHeight);
    // Both max(1, …) guards avoid zero: a 200 px area with 24 px rows gives 8, and a tiny area
    // still gives 1.
    return std::max(1, areaHeight / std::max(1, itemHeight));
}

int CListUI::TargetForKey(UINT key) const
{
    const int count = GetCount();
    if (count == 0)
        return -1;
    switch (key) {
        case VK_UP:
            // With no selection, Up searches from the last index and Down from index 0.
            return GetCurSel() < 0 ? FindSelectable(count - 1, false)
                                   : FindSelectable(GetCurSel() - 1, false);
        case VK_DOWN:
            return GetCurSel() < 0 ? FindSelectable(0, true)
                                   : FindSelectable(GetCurSel() + 1, true);
        case VK_HOME:
            return FindSelectable(0, true);
        case VK_END:
            return FindSelectable(count - 1, false);
        case VK_PRIOR: {
            // PageUp aims one page above the selection, clamped to 0: selection 10 with 8 per page
            // gives 2. The forward search from 2 is taken if it does not pass the selection;
            // otherwise the search runs backward from 2.
            const int target = std::max(0, (GetCurSel() < 0 ? 0 : GetCurSel()) - ItemsPerPage());
            const int found = FindSelectable(target, true);
            return found >= 0 && (GetCurSel() < 0 || found <= GetCurSel())
                       ? found
                       : FindSelectable(target, false);
        }
        case VK_NEXT: {
            // PageDown aims one page below, clamped to the last index: 15 items, selection 10, 8
            // per page gives min(14, 18) = 14. The backward search is taken if it is not before
            // the selection.
            const int target =
                std::min(count - 1, (GetCurSel() < 0 ? 0 : GetCurSel()) + ItemsPerPage());
            const int found = FindSelectable(target, false);
            return found >= 0 && found >= GetCurSel() ? found : FindSelectable(target, true);
        }
        default:
            return -1;
    }
}

void CListUI::DoEvent(TEventUI& event)
{
    if (event.Type == UIEventType::KeyDown && IsEnabled()) {
        // Enter raises itemactivate from the selected item rather than from the list. The key is
        // consumed even with no selection.
        if (event.chKey == VK_RETURN) {
            if (GetCurSel() >= 0 && m_manager != nullptr)
                m_manager->SendNotify(GetItemAt(GetCurSel()), notify::kItemActivate);
            return;
        }
        const int target = TargetForKey(event.chKey);
        if (target >= 0) {
            SelectItem(target, true, true);
            return;
        }
        switch (event.chKey) {
            case VK_UP:
            case VK_DOWN:
            case VK_HOME:
            case VK_END:
            case VK_PRIOR:
            case VK_NEXT:
                return;  // no item to move to: nothing else should take the key
            default:
                break;
        }
    }
    // Other keys and all other events take the base handling.
    CVerticalLayoutUI::DoEvent(event);
}

void CListUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    // The base is set up first, then the header with the list as its parent.
    CVerticalLayoutUI::SetManager(manager, parent, init);
    if (m_header != nullptr)
        m_header->SetManager(manager, this, init);
}

CControlUI* CListUI::FindControl(FindControlProc proc, void* data, UINT flags)
{
    // When only visible controls are sought, a hidden list finds nothing, not even in its header.
    if ((flags & UIFIND_VISIBLE) != 0 && !IsVisible())
        return nullptr;
    // The header is searched before the items, matching its painting on top.
    if (m_header != nullptr) {
        if (CControlUI* found = m_header->FindControl(proc, data, flags))
            return found;
    }
    return CVerticalLayoutUI::FindControl(proc, data, flags);
}

void CListUI::SetVisible(bool visible)
{
    CVerticalLayoutUI::SetVisible(visible);
    // The header follows the list's resulting visibility, not the requested value.
    if (m_header != nullptr)
        m_header->SetInternVisible(IsVisible());
}

void CListUI::SetInternVisible(bool visible)
{
    CVerticalLayoutUI::SetInternVisible(visible);
    if (m_header != nullptr)
        m_header->SetInternVisible(IsVisible());
}

void CListUI::SetPos(UIRect rc, bool needInvalidate)
{
    CVerticalLayoutUI::SetPos(rc, needInvalidate);
    // A deferred scroll is retried once layout has placed the items.
    if (m_pendingEnsureVisible >= 0)
        EnsureVisible(m_pendingEnsureVisible);
}

void CListUI::SetChildrenPos(const UIRect& client)
{
    UIRect items = client;
    // Columns are rebuilt on every layout, and stay empty with no visible header.
    m_info.columns.clear();
    if (m_header != nullptr && m_header->IsVisible()) {
        const UISize size = m_header->EstimateSize({client.GetWidth(), client.GetHeight()});
        const int height = std::min(size.cy, client.GetHeight());
        m_header->SetPos({client.left, client.top, client.right, client.top + height}, false);
        items.top += height;
        for (int i = 0; i < m_header->GetCount(); ++i) {
            CControlUI* column = m_header->GetItemAt(i);
            // Only visible columns are recorded, each as a left x and right edge pair.
            if (column->IsVisible())
                m_info.columns.emplace_back(column->GetX(), column->GetPos().right);
        }
    }
    CVerticalLayoutUI::SetChildrenPos(items);
}

void CListUI::Move(UISize offset, bool needInvalidate)
{
    CVerticalLayoutUI::Move(offset, needInvalidate);
    if (m_header != nullptr)
        m_header->Move(offset, false);
    // Recorded columns shift with the header so they stay aligned with it.
    for (auto& column : m_info.columns) {
        column.first += offset.cx;
        column.second += offset.cx;
    }
}

void CListUI::DoPaint(IRenderContext& context, const UIRect& paint)
{
    CVerticalLayoutUI::DoPaint(context, paint);
    // The header stays above the items scrolled under it.
    if (m_header != nullptr && m_header->IsVisible()) {
        // The header paints only inside its own rectangle within the dirty area.
        const UIRect clip = m_header->GetPos().Intersect(paint);
        if (!clip.IsEmpty()) {
            context.PushClip(clip);
            m_header->DoPaint(context, clip);
            context.PopClip();
        }
    }
}

void CListUI::ReloadText()
{
    CVerticalLayoutUI::ReloadText();
    if (m_header != nullptr)
        m_header->ReloadText();
}

// Adds "header" to the layout attributes, plus rows for the shared look that write into m_info,
// which every item reads through GetListInfo.
const CAttributeTable& CListUI::Attributes()
{
    // clang-format off
    static const CAttributeTable table(&CVerticalLayoutUI::Attributes(), {
        {L"header", [](CControlUI& c, std::wstring_view v) {
            // "hidden" hides the header row.
            if (v != L"hidden" && v != L"visible")
                return AttributeResult::Malformed;
            auto& list = static_cast<CListUI&>(c);
            list.m_headerHidden = v == L"hidden";
            if (list.m_header != nullptr)
                list.m_header->SetVisible(!list.m_headerHidden);
            return AttributeResult::Ok;
        }},
    }, ListInfoAttributeRows([](CControlUI& c) -> TListInfoUI& { return static_cast<CListUI&>(c).m_info; }));
    // clang-format on
    return table;
}

const CAttributeTable& CListUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw::ui

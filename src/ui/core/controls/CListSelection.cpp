/*
 * Tracks the selected index and keeps every item's owner and index in step with container edits.
 * The caller brackets each edit: DetachItem before a removal, then ItemInserted or ItemRemoved
 * after it, and ItemsReordered with the item selected before the reorder.
 */
#include "ui/core/controls/CListSelection.h"

#include <algorithm>

namespace dw::ui {

IListItemUI* CListSelection::AsListItem(CControlUI* control)
{
    return control != nullptr ? static_cast<IListItemUI*>(control->GetInterface(L"ListItem"))
                              : nullptr;
}

CControlUI* CListSelection::SelectedItem() const
{
    return m_curSel >= 0 ? m_items.GetItemAt(m_curSel) : nullptr;
}

void CListSelection::Reindex(int from)
{
    // Controls that are not list items are skipped but still count in the indexes.
    for (int i = std::max(0, from); i < m_items.GetCount(); ++i) {
        if (IListItemUI* item = AsListItem(m_items.GetItemAt(i))) {
            item->SetOwner(&m_owner);
            item->SetIndex(i);
        }
    }
}

void CListSelection::ItemInserted(int index)
{
    // With selection 3, inserting at 2 or at 3 moves the selection to 4, following the selected
    // item down.
    if (m_curSel >= index)
        ++m_curSel;
    Reindex(index);
}

void CListSelection::DetachItem(int index)
{
    if (IListItemUI* item = AsListItem(m_items.GetItemAt(index))) {
        item->Select(false);
        item->SetOwner(nullptr);
    }
}

void CListSelection::ItemRemoved(int index)
{
    // With selection 5, removing index 2 makes it 4.
    if (m_curSel == index)
        m_curSel = -1;
    else if (m_curSel > index)
        --m_curSel;
    Reindex(index);
}

void CListSelection::ItemsReordered(CControlUI* selected)
{
    Reindex(0);
    m_curSel = selected != nullptr ? m_items.GetItemIndex(selected) : -1;
}

int CListSelection::MoveTo(int index)
{
    const int previous = m_curSel;
    // The old item is unmarked before the new one is marked.
    if (IListItemUI* old = AsListItem(SelectedItem()))
        old->Select(false);
    m_curSel = index;
    if (index >= 0)
        AsListItem(m_items.GetItemAt(index))->Select(true);
    return previous;
}

}  // namespace dw::ui

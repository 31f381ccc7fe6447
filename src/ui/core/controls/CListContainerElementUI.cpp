/*
 * A list row that is itself a horizontal layout of child controls. The row's behaviour (default
 * height, background, text colour) lives in m_state, which sees each event first; whatever it does
 * not take goes to the layout. Hit testing gives clicks on plain children to the row itself, while
 * children that take their own input keep them. When the owning list has header columns,
 * SetChildrenPos puts one visible child in each column instead of using the layout's own
 * arrangement.
 */
#include "ui/core/controls/CListContainerElementUI.h"

#include <algorithm>

#include "ui/core/CPaintManagerUI.h"

namespace dw::ui {

namespace {

// Controls that take input themselves inside a row: anything that can hold the focus or acts
// as a button.
bool TakesOwnInput(CControlUI* control)
{
    return (control->GetControlFlags() & UIFLAG_TABSTOP) != 0 ||
           control->GetInterface(L"Button") != nullptr;
}

}  // namespace

CListContainerElementUI::CListContainerElementUI()
    : m_state(*this)
{}

std::wstring CListContainerElementUI::GetClass() const
{
    return L"ListContainerElementUI";
}

void* CListContainerElementUI::GetInterface(std::wstring_view name)
{
    if (name == L"ListItem")
        return static_cast<IListItemUI*>(this);
    if (name == L"ListContainerElement")
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

bool CListContainerElementUI::Activate()
{
    // Only a row the base class agrees to activate, and that has an owner, asks the owner to
    // select its index with the focus.
    if (!CHorizontalLayoutUI::Activate())
        return false;
    if (GetOwner() != nullptr)
        GetOwner()->SelectItem(GetIndex(), true);
    return true;
}

UISize CListContainerElementUI::EstimateSize(UISize available)
{
    UISize size = CHorizontalLayoutUI::EstimateSize(available);
    // A row whose children give it no height gets the default height from m_state.
    if (size.cy == 0)
        size.cy = m_state.DefaultHeight();
    return size;
}

CControlUI* CListContainerElementUI::FindControl(FindControlProc proc, void* data, UINT flags)
{
    CControlUI* found = CHorizontalLayoutUI::FindControl(proc, data, flags);
    // Only hit tests are redirected; other searches, misses and hits on the row itself come back
    // unchanged.
    if ((flags & UIFIND_HITTEST) == 0 || found == nullptr || found == this)
        return found;
    // Walk up from the hit child: the first control below the row that takes input keeps it.
    for (CControlUI* c = found; c != nullptr && c != this; c = c->GetParent()) {
        if (TakesOwnInput(c))
            return found;
    }
    // Plain children hand the hit to the row, but a disabled or mouse-disabled row leaves it on
    // the child.
    return IsEnabled() && IsMouseEnabled() ? this : found;
}

void CListContainerElementUI::DoEvent(TEventUI& event)
{
    if (m_state.HandleEvent(event))
        return;
    CHorizontalLayoutUI::DoEvent(event);
}

void CListContainerElementUI::PaintBkColor(IRenderContext& context)
{
    // The row state's background is painted first, so a bkcolor set on the layout itself draws
    // over it.
    m_state.PaintBackground(context);
    CHorizontalLayoutUI::PaintBkColor(context);
}

void CListContainerElementUI::DrawItemText(IRenderContext& context, const UIRect& rc)
{
    std::wstring label = GetText();
    // A row with no text of its own shows the text of its first child, in order, whose text is not
    // empty.
    for (int i = 0; label.empty() && i < GetCount(); ++i)
        label = GetItemAt(i)->GetText();
    if (label.empty())
        return;
    const TListInfoUI* info = GetOwner() != nullptr ? GetOwner()->GetListInfo() : nullptr;
    UIRect textRc = rc;
    UINT style = text::kLeft | text::kVCenter;
    UIFontSpec font = GetFontSpec();
    UIColor color = m_state.TextColor();
    // The owner's list info, when there is one, overrides the padding, the text style and the
    // font.
    if (info != nullptr) {
        textRc.Deflate(Scale(info->textPadding));
        style = info->textStyle;
        if (GetManager() != nullptr)
            font = GetManager()->GetFont(info->font);
    }
    // A row-state colour with zero alpha means none is set, so the control's current text colour
    // is used.
    if (color >> 24 == 0)
        color = CurrentTextColor();
    context.DrawText(label, textRc, font, color, style | text::kSingleLine | text::kNoPrefix);
}

void CListContainerElementUI::SetChildrenPos(const UIRect& client)
{
    const TListInfoUI* info = GetOwner() != nullptr ? GetOwner()->GetListInfo() : nullptr;
    if (info == nullptr || info->columns.empty()) {
        CHorizontalLayoutUI::SetChildrenPos(client);
        return;
    }
    // One visible child per header column, each centred vertically as the row aligns them.
    size_t column = 0;
    for (CControlUI* child : m_items) {
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            SetFloatPos(GetItemIndex(child));
            continue;
        }
        // Children past the last column get an empty rectangle at the row's top-left corner and
        // take no room.
        if (column >= info->columns.size()) {
            child->SetPos({client.left, client.top, client.left, client.top}, false);
            continue;
        }
        const UIRect pad = child->GetPadding();
        // Column edges come from the header, clipped to the row and inset by the child's padding.
        // A column of 100..180 in a 0..400 row with padding 4 on each side gives 104..176.
        const int left = std::max(client.left, info->columns[column].first) + pad.left;
        const int right = std::min(client.right, info->columns[column].second) - pad.right;
        ++column;
        const int available = client.GetHeight() - pad.top - pad.bottom;
        // A fixed height is used up to the space left; otherwise the child fills it. With a row
        // height of 30, no padding and a fixed height of 20, VCenter puts the top 5 down.
        int height =
            child->GetFixedHeight() > 0 ? std::min(child->GetFixedHeight(), available) : available;
        int top = client.top + pad.top;
        if (GetChildVAlign() == text::kVCenter)
            top += (available - height) / 2;
        else if (GetChildVAlign() == text::kBottom)
            top += available - height;
        // available goes negative when the padding is larger than the row, so the height is
        // floored at 0 only after alignment.
        height = std::max(0, height);
        child->SetPos({left, top, std::max(left, right), top + height}, false);
    }
}

}  // namespace dw::ui

/*
 * Keeps the state every list item shares and draws it from the owner's shared look: colours,
 * images and default height come from the owner's TListInfoUI through GetListInfo. A change of
 * selection or hover invalidates the item so the next paint shows it. A press asks the owner to
 * select by index, and the owner's SelectItem marks the item through Select. Owner and index must
 * be set before events or painting have effect: with no owner nothing is painted and TextColor
 * gives 0.
 */
#include "ui/core/controls/CListItemState.h"

#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIMessages.h"

namespace dw::ui {

void CListItemState::Select(bool select)
{
    // An unchanged state returns at once, so a repeated Select does not repaint.
    if (select == m_selected)
        return;
    m_selected = select;
    m_item.Invalidate();
}

void CListItemState::PaintBackground(IRenderContext& context)
{
    const TListInfoUI* info = m_owner != nullptr ? m_owner->GetListInfo() : nullptr;
    if (info == nullptr)
        return;
    const UIRect& rc = m_item.GetPos();
    UIColor color = info->bkColor;
    const std::wstring* image = &info->bkImage;
    // Precedence is disabled, then selected, then hot, then alternate rows: a selected item under
    // the pointer paints selectedBkColor, not hotBkColor. Alternate rows change only the colour
    // and keep bkImage.
    if (!m_item.IsEnabled()) {
        color = info->disabledBkColor;
        image = &info->disabledImage;
    } else if (m_selected) {
        color = info->selectedBkColor;
        image = &info->selectedImage;
    } else if (m_hot) {
        color = info->hotBkColor;
        image = &info->hotImage;
    } else if (info->alternateBk && m_index % 2 == 1) {
        color = info->alternateBkColor;
    }
    // A colour whose top byte is zero counts as unset and fills nothing.
    if (color >> 24 != 0)
        context.FillRect(rc, color);
    if (!image->empty())
        m_item.DrawImage(context, *image);
    // The separator is the item's bottom pixel row.
    if (info->lineColor >> 24 != 0)
        context.FillRect({rc.left, rc.bottom - 1, rc.right, rc.bottom}, info->lineColor);
}

UIColor CListItemState::TextColor() const
{
    const TListInfoUI* info = m_owner != nullptr ? m_owner->GetListInfo() : nullptr;
    if (info == nullptr)
        return 0;
    UIColor color = 0;
    if (!m_item.IsEnabled())
        color = info->disabledTextColor;
    else if (m_selected)
        color = info->selectedTextColor;
    else if (m_hot)
        color = info->hotTextColor;
    // A state with no colour set falls back to textColor: a hot item with no hotTextColor gets
    // textColor.
    return color >> 24 != 0 ? color : info->textColor;
}

int CListItemState::DefaultHeight() const
{
    const TListInfoUI* info = m_owner != nullptr ? m_owner->GetListInfo() : nullptr;
    // An itemHeight of 0 or less falls back to kFallbackItemHeight, and both are scaled by the
    // item.
    const int height =
        info != nullptr && info->itemHeight > 0 ? info->itemHeight : kFallbackItemHeight;
    return m_item.Scale(height);
}

void CListItemState::Notify(const wchar_t* type)
{
    if (CPaintManagerUI* manager = m_item.GetManager())
        manager->SendNotify(&m_item, type);
}

bool CListItemState::HandleEvent(TEventUI& event)
{
    switch (event.Type) {
        case UIEventType::ButtonDown:
        case UIEventType::RButtonDown:
            if (!m_item.IsEnabled())
                return true;
            // Only a left press arms itemclick. A right press selects but leaves m_pressed false,
            // so the release raises nothing.
            m_pressed = event.Type == UIEventType::ButtonDown;
            if (m_owner != nullptr)
                m_owner->SelectItem(m_index, true);
            return true;
        case UIEventType::ButtonUp:
            // itemclick needs a left press and a release over the item's own rectangle; dragging
            // off and releasing cancels it.
            if (m_pressed && m_item.IsEnabled() && m_item.GetPos().Contains(event.ptMouse))
                Notify(notify::kItemClick);
            m_pressed = false;
            return true;
        case UIEventType::DblClick:
            if (!m_item.IsEnabled())
                return true;
            // The double click's own press: keep the selection, then activate.
            m_pressed = true;
            if (m_owner != nullptr)
                m_owner->SelectItem(m_index, true);
            Notify(notify::kItemActivate);
            return true;
        case UIEventType::MouseEnter:
            if (m_item.IsEnabled() && !m_hot) {
                m_hot = true;
                m_item.Invalidate();
            }
            // Hover changes return false so the control's own handling also sees them.
            return false;
        case UIEventType::MouseLeave:
            if (m_hot) {
                m_hot = false;
                m_item.Invalidate();
            }
            return false;
        case UIEventType::KeyDown:
        case UIEventType::ScrollWheel:
            // The owner moves the selection or scrolls. With no owner, the item's own handling
            // gets the event.
            if (m_owner != nullptr) {
                m_owner->DoEvent(event);
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace dw::ui

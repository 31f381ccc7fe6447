/*
 * A column header cell with hover and pressed states, a click notification and an optional drag
 * strip at its right edge for resizing. A press on the strip starts a resize: MouseMove turns the
 * pointer offset into a new fixed width until ButtonUp ends it. Any other press sets the pushed
 * state, and a release inside the cell raises the header click. The state bits pick the background
 * colour and the status image, and a thin separator line is drawn when its colour has alpha.
 */
#include "ui/core/controls/CListHeaderItemUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIString.h"

namespace dw::ui {

std::wstring CListHeaderItemUI::GetClass() const
{
    return L"ListHeaderItemUI";
}

void* CListHeaderItemUI::GetInterface(std::wstring_view name)
{
    if (name == L"ListHeaderItem")
        return this;
    return CControlUI::GetInterface(name);
}

int CListHeaderItemUI::GetSepWidth() const
{
    // Stored in 96-DPI units and scaled when read, so the drag strip grows with the display DPI.
    return Scale(m_sepWidth);
}

void CListHeaderItemUI::SetSepWidth(int width)
{
    // Negative widths become 0, which leaves no separator strip to grab.
    m_sepWidth = std::max(0, width);
}

void CListHeaderItemUI::SetSepColor(UIColor color)
{
    if (color == m_sepColor)
        return;
    m_sepColor = color;
    Invalidate();
}

void CListHeaderItemUI::SetHotBkColor(UIColor color)
{
    m_hotBkColor = color;
}

void CListHeaderItemUI::SetPushedBkColor(UIColor color)
{
    m_pushedBkColor = color;
}

UIRect CListHeaderItemUI::SeparatorRect() const
{
    const UIRect& rc = GetPos();
    // A strip sepwidth wide just inside the right edge, the full height of the cell.
    return {rc.right - GetSepWidth(), rc.top, rc.right, rc.bottom};
}

void CListHeaderItemUI::SetState(UINT state)
{
    // Repaints only on a real change, since hover and press events call this again and again.
    if (state == m_state)
        return;
    m_state = state;
    Invalidate();
}

void CListHeaderItemUI::DoEvent(TEventUI& event)
{
    switch (event.Type) {
        case UIEventType::ButtonDown:
        // A double click starts a resize or a press in the same way as a button down.
        case UIEventType::DblClick:
            if (!IsEnabled())
                return;
            // A press on the strip starts a resize instead of a press. The pointer x and the
            // current width are recorded so later moves are measured from the start.
            if (m_dragable && SeparatorRect().Contains(event.ptMouse)) {
                m_resizing = true;
                m_resizeStartX = event.ptMouse.x;
                m_resizeStartWidth = GetWidth();
                return;
            }
            SetState(m_state | UISTATE_PUSHED);
            return;
        case UIEventType::MouseMove:
            if (m_resizing) {
                // Widths are kept in 96-DPI units; the pointer moves in window pixels.
                const int width =
                    std::max(0, m_resizeStartWidth + event.ptMouse.x - m_resizeStartX);
                // At 144 DPI, a start width of 150 pixels with the pointer moved +30 gives 180
                // pixels, stored as 180*96/144 = 120 before the min/max clamp.
                const int dpi =
                    GetManager() != nullptr ? GetManager()->GetDPI() : CPaintManagerUI::kDefaultDPI;
                const int unscaled = width * CPaintManagerUI::kDefaultDPI / dpi;
                SetFixedWidth(std::clamp(unscaled, std::max(1, m_min.cx), std::max(1, m_max.cx)));
                // Both this item and its parent ask for a relayout so the new width reaches the
                // header and the container above it.
                NeedParentUpdate();
                if (GetParent() != nullptr)
                    GetParent()->NeedParentUpdate();
            } else if (m_dragable && SeparatorRect().Contains(event.ptMouse)) {
                SetCursor(CursorShape::SizeWE);
            } else {
                SetCursor(CursorShape::Arrow);
            }
            return;
        case UIEventType::ButtonUp:
            if (m_resizing) {
                // Ending a resize changes no state and raises no click.
                m_resizing = false;
                return;
            }
            if ((m_state & UISTATE_PUSHED) != 0) {
                SetState(m_state & ~UISTATE_PUSHED);
                // The click is raised only when the button is released inside the cell; a release
                // outside just clears the pushed state.
                if (GetPos().Contains(event.ptMouse))
                    SendNotify(notify::kHeaderClick);
            }
            return;
        case UIEventType::MouseEnter:
            if (IsEnabled())
                SetState(m_state | UISTATE_HOT);
            return;
        case UIEventType::MouseLeave:
            // Hot is cleared even when disabled, so it cannot stick.
            SetState(m_state & ~UISTATE_HOT);
            return;
        default:
            // Every other event goes to the base control.
            CControlUI::DoEvent(event);
            return;
    }
}

const CAttributeTable& CListHeaderItemUI::Attributes()
{
    using attr::Color;
    using attr::Stored;
    using C = CListHeaderItemUI;
    static const CAttributeTable table(&CControlUI::Attributes(),
                                       {
                                           {L"dragable", attr::Bool<&C::SetDragable>},
                                           {L"sepwidth", attr::Int<&C::SetSepWidth>},
                                           {L"sepcolor", Color<&C::SetSepColor>},
                                           {L"hotbkcolor", Color<&C::SetHotBkColor>},
                                           {L"pushedbkcolor", Color<&C::SetPushedBkColor>},
                                           {L"normalimage", Stored<&C::m_normalImage>},
                                           {L"hotimage", Stored<&C::m_hotImage>},
                                           {L"pushedimage", Stored<&C::m_pushedImage>},
                                       });
    return table;
}

const CAttributeTable& CListHeaderItemUI::GetAttributeTable() const
{
    return Attributes();
}

void CListHeaderItemUI::PaintBkColor(IRenderContext& context)
{
    CControlUI::PaintBkColor(context);
    UIColor color = 0;
    // Pushed wins over hot. A colour with zero alpha, the default, draws nothing over the base
    // background.
    if ((m_state & UISTATE_PUSHED) != 0)
        color = m_pushedBkColor;
    else if ((m_state & UISTATE_HOT) != 0)
        color = m_hotBkColor;
    if (color >> 24 != 0)
        context.FillRect(GetPos(), color);
}

void CListHeaderItemUI::PaintStatusImage(IRenderContext& context)
{
    const std::wstring* image = &m_normalImage;
    if ((m_state & UISTATE_PUSHED) != 0 && !m_pushedImage.empty())
        image = &m_pushedImage;
    else if ((m_state & UISTATE_HOT) != 0 && !m_hotImage.empty())
        image = &m_hotImage;
    if (!image->empty())
        DrawImage(context, *image);
    if (m_sepColor >> 24 != 0) {
        const UIRect& rc = GetPos();
        // A one-pixel line at the right edge, inset by a quarter of the height at the top and
        // bottom: a height of 24 draws rows 6..18.
        const int inset = rc.GetHeight() / 4;
        context.FillRect({rc.right - 1, rc.top + inset, rc.right, rc.bottom - inset}, m_sepColor);
    }
}

void CListHeaderItemUI::PaintText(IRenderContext& context)
{
    const std::wstring label = GetText();
    if (label.empty())
        return;
    UIRect rc = GetPos();
    // kNoPrefix keeps '&' in the label shown as written.
    rc.Deflate(GetTextPadding());
    context.DrawText(label, rc, GetFontSpec(), CurrentTextColor(),
                     GetTextStyle() | text::kNoPrefix);
}

}  // namespace dw::ui

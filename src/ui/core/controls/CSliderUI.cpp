/*
 * Turns pointer, key and wheel input into a snapped value on a progress bar and draws a track, a
 * fill and a thumb for it. Geometry comes from one chain: ThumbTravel gives the pixels the thumb
 * can move, GetThumbRect maps the value onto them and ValueAtPoint maps a pointer back. DoEvent
 * keeps the drag state (m_dragging, m_valueAtPress, m_grabOffset) between press, move and release,
 * and every user change goes through SetUserValue. Painting falls back to CProgressUI when no
 * track thickness is set.
 */
#include "ui/core/controls/CSliderUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIString.h"
#include "ui/core/controls/SliderMath.h"

namespace dw::ui {

std::wstring CSliderUI::GetClass() const
{
    return L"SliderUI";
}

void* CSliderUI::GetInterface(std::wstring_view name)
{
    if (name == L"Slider")
        return this;
    return CProgressUI::GetInterface(name);
}

UINT CSliderUI::GetControlFlags() const
{
    // A disabled slider drops out of the tab order, so it cannot take the keyboard.
    return IsEnabled() ? UIFLAG_TABSTOP : 0;
}

void CSliderUI::SetChangeStep(int step)
{
    // A step below one is raised to one, so the keys and the wheel always have a nonzero amount to
    // move by.
    m_step = std::max(1, step);
}

UISize CSliderUI::GetThumbSize() const
{
    return Scale(m_thumbSize);
}

void CSliderUI::SetThumbSize(UISize size)
{
    // Negative sizes become zero; a zero-sized thumb gives an empty thumb rectangle, which
    // PaintStatusImage then skips.
    size.cx = std::max(0, size.cx);
    size.cy = std::max(0, size.cy);
    if (size == m_thumbSize)
        return;
    m_thumbSize = size;
    Invalidate();
}

int CSliderUI::ThumbTravel() const
{
    const UISize thumb = GetThumbSize();
    const UIRect& rc = GetPos();
    // The thumb's leading edge moves over the length less one thumb, so the thumb never leaves the
    // control: a width of 200 with a 16-pixel thumb gives 184. A control smaller than its thumb
    // gives 0.
    return IsHorizontal() ? std::max(0, rc.GetWidth() - thumb.cx)
                          : std::max(0, rc.GetHeight() - thumb.cy);
}

int CSliderUI::GetTrackThickness() const
{
    return Scale(m_trackThickness);
}

void CSliderUI::SetTrackThickness(int thickness)
{
    thickness = std::max(0, thickness);
    if (thickness == m_trackThickness)
        return;
    m_trackThickness = thickness;
    Invalidate();
}

UIRect CSliderUI::TrackRect() const
{
    const UIRect& rc = GetPos();
    // At least one pixel thick. The track is centred across the control: a height of 30 with
    // thickness 4 puts its top 13 pixels down.
    const int thickness = std::max(1, GetTrackThickness());
    if (IsHorizontal()) {
        const int top = rc.top + (rc.GetHeight() - thickness) / 2;
        return {rc.left, top, rc.right, top + thickness};
    }
    const int left = rc.left + (rc.GetWidth() - thickness) / 2;
    return {left, rc.top, left + thickness, rc.bottom};
}

void CSliderUI::PaintBkColor(IRenderContext& context)
{
    // Without a track thickness the whole control is painted as the base class paints it.
    if (m_trackThickness <= 0) {
        CProgressUI::PaintBkColor(context);
        return;
    }
    // A colour whose top byte is zero draws nothing.
    if (GetBkColor() >> 24 == 0)
        return;
    // A radius of half the thickness gives the track round ends.
    const int radius = GetTrackThickness() / 2;
    context.FillRoundRect(TrackRect(), radius, radius, GetBkColor());
}

UIRect CSliderUI::GetThumbRect() const
{
    const UISize thumb = GetThumbSize();
    const UIRect& rc = GetPos();
    const int offset = OffsetFromValue(GetValue(), ThumbTravel(), GetMinValue(), GetMaxValue());
    if (IsHorizontal()) {
        const int left = rc.left + offset;
        const int top = rc.top + (rc.GetHeight() - thumb.cy) / 2;
        return {left, top, left + thumb.cx, top + thumb.cy};
    }
    // Vertical sliders grow upwards: the minimum is at the bottom.
    const int top = rc.bottom - thumb.cy - offset;
    const int left = rc.left + (rc.GetWidth() - thumb.cx) / 2;
    return {left, top, left + thumb.cx, top + thumb.cy};
}

int CSliderUI::ValueAtPoint(UIPoint pt) const
{
    const UIRect& rc = GetPos();
    // Removing the grab offset keeps the spot inside the thumb that was pressed under the pointer
    // while dragging; a vertical slider counts upwards from the bottom edge.
    const int offset =
        IsHorizontal() ? pt.x - rc.left - m_grabOffset : rc.bottom - pt.y - m_grabOffset;
    return ValueFromOffset(offset, ThumbTravel(), GetMinValue(), GetMaxValue());
}

bool CSliderUI::SetUserValue(int value)
{
    // Only user input is snapped here. Returning false when the snapped value equals the current
    // one lets callers skip the notification.
    const int snapped = SnapToStep(value, GetMinValue(), GetMaxValue(), m_step);
    if (snapped == GetValue())
        return false;
    SetValue(snapped);
    return true;
}

void CSliderUI::SetThumbState(UINT state)
{
    if (state == m_thumbState)
        return;
    m_thumbState = state;
    Invalidate();
}

void CSliderUI::EndDrag(bool notify)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // Clears just the pushed and captured bits, so a hot state set by the pointer stays.
    SetThumbState(m_thumbState & ~(UISTATE_PUSHED | UISTATE_CAPTURED));
    // One "valuechanged" at the end of a drag, only when the value differs from the one at the
    // press. A click on the thumb without moving reports nothing.
    if (notify && GetValue() != m_valueAtPress)
        SendNotify(notify::kValueChanged);
}

void CSliderUI::DoEvent(TEventUI& event)
{
    switch (event.Type) {
        case UIEventType::ButtonDown:
        // A double click is handled exactly like a press.
        case UIEventType::DblClick: {
            if (!IsEnabled())
                return;
            // Recorded first, so a jump made by a press on the track still counts as a change when
            // the drag ends.
            m_valueAtPress = GetValue();
            const UIRect thumb = GetThumbRect();
            const UISize size = GetThumbSize();
            if (thumb.Contains(event.ptMouse)) {
                // Keep the thumb where it was grabbed instead of centring it under the pointer.
                m_grabOffset =
                    IsHorizontal() ? event.ptMouse.x - thumb.left : thumb.bottom - event.ptMouse.y;
            } else {
                // Pressing the track centres the thumb under the pointer and jumps the value there
                // at once, with a move notification. The drag then continues from that grab
                // offset.
                m_grabOffset = IsHorizontal() ? size.cx / 2 : size.cy / 2;
                if (SetUserValue(ValueAtPoint(event.ptMouse)))
                    SendNotify(notify::kMoveValueChanged);
            }
            m_dragging = true;
            SetThumbState(m_thumbState | UISTATE_PUSHED | UISTATE_CAPTURED);
            return;
        }
        case UIEventType::MouseMove:
            if (m_dragging) {
                if (SetUserValue(ValueAtPoint(event.ptMouse)))
                    SendNotify(notify::kMoveValueChanged);
            } else if (IsEnabled()) {
                // Without a drag the pointer only switches the thumb's hot state.
                const bool overThumb = GetThumbRect().Contains(event.ptMouse);
                SetThumbState(overThumb ? (m_thumbState | UISTATE_HOT)
                                        : (m_thumbState & ~UISTATE_HOT));
            }
            return;
        case UIEventType::ButtonUp:
            if (m_dragging) {
                // The release position is applied before the drag ends, so the final move is
                // reported before "valuechanged".
                if (SetUserValue(ValueAtPoint(event.ptMouse)))
                    SendNotify(notify::kMoveValueChanged);
                EndDrag(true);
            }
            return;
        case UIEventType::MouseLeave:
            if (!m_dragging)
                SetThumbState(m_thumbState & ~UISTATE_HOT);
            return;
        case UIEventType::KillFocus:
            // The press can end without a release reaching us (the window lost the pointer);
            // the value the user left is still reported once.
            EndDrag(true);
            CProgressUI::DoEvent(event);
            return;
        case UIEventType::ScrollWheel:
            if (!IsEnabled() || m_dragging)
                return;
            // SB_LINEUP raises the value by one step and any other wheel code lowers it. Wheel
            // changes report "valuechanged" at once, with no drag behind them.
            if (SetUserValue(GetValue() + (event.wParam == SB_LINEUP ? m_step : -m_step)))
                SendNotify(notify::kValueChanged);
            return;
        case UIEventType::KeyDown: {
            // While dragging, keys are left to the base class so they cannot fight the pointer.
            if (!IsEnabled() || m_dragging) {
                CProgressUI::DoEvent(event);
                return;
            }
            const int range = GetMaxValue() - GetMinValue();
            // A page is a tenth of the range but never less than one step. With a range of 0..100
            // and step 1 it is 10; with 0..5 it is 1.
            const int page = std::max(m_step, range / kPageFraction);
            int target = GetValue();
            switch (event.chKey) {
                case VK_LEFT:
                case VK_DOWN:
                    target -= m_step;
                    break;
                case VK_RIGHT:
                case VK_UP:
                    target += m_step;
                    break;
                // PageUp (VK_PRIOR) raises the value and PageDown (VK_NEXT) lowers it, like Up and
                // Down.
                case VK_PRIOR:
                    target += page;
                    break;
                case VK_NEXT:
                    target -= page;
                    break;
                case VK_HOME:
                    target = GetMinValue();
                    break;
                case VK_END:
                    target = GetMaxValue();
                    break;
                default:
                    // Keys the slider does not use go to the base class unchanged.
                    CProgressUI::DoEvent(event);
                    return;
            }
            if (SetUserValue(target))
                SendNotify(notify::kValueChanged);
            return;
        }
        default:
            CProgressUI::DoEvent(event);
            return;
    }
}

const CAttributeTable& CSliderUI::Attributes()
{
    using attr::Text;
    // clang-format off
    static const CAttributeTable table(&CProgressUI::Attributes(), {
        {L"step", attr::Int<&CSliderUI::SetChangeStep>},
        {L"thumbsize", [](CControlUI& c, std::wstring_view v) {
            // A value that does not parse as a size is reported malformed and leaves the thumb as
            // it was.
            const auto size = ParseSize(v, true);
            if (!size)
                return AttributeResult::Malformed;
            static_cast<CSliderUI&>(c).SetThumbSize(*size);
            return AttributeResult::Ok;
        }},
        {L"trackthickness", attr::Int<&CSliderUI::SetTrackThickness>},
        {L"thumbcolor", attr::Color<&CSliderUI::SetThumbColor>},
        {L"thumbimage", Text<&CSliderUI::SetThumbImage>},
        {L"thumbhotimage", Text<&CSliderUI::SetThumbHotImage>},
        {L"thumbpushedimage", Text<&CSliderUI::SetThumbPushedImage>},
        {L"thumbdisabledimage", Text<&CSliderUI::SetThumbDisabledImage>},
        // Moves are always sent here; the switch is accepted for layouts that state it.
        {L"sendmove", [](CControlUI&, std::wstring_view v) {
            // Only the syntax is checked; the parsed value is discarded.
            return ParseBool(v) ? AttributeResult::Ok : AttributeResult::Malformed;
        }},
    });
    // clang-format on
    return table;
}

const CAttributeTable& CSliderUI::GetAttributeTable() const
{
    return Attributes();
}

void CSliderUI::SetThumbImage(const std::wstring& image)
{
    if (image == m_thumbImage)
        return;
    m_thumbImage = image;
    Invalidate();
}

void CSliderUI::SetThumbHotImage(const std::wstring& image)
{
    if (image == m_thumbHotImage)
        return;
    m_thumbHotImage = image;
    Invalidate();
}

void CSliderUI::SetThumbPushedImage(const std::wstring& image)
{
    if (image == m_thumbPushedImage)
        return;
    m_thumbPushedImage = image;
    Invalidate();
}

void CSliderUI::SetThumbDisabledImage(const std::wstring& image)
{
    if (image == m_thumbDisabledImage)
        return;
    m_thumbDisabledImage = image;
    Invalidate();
}

void CSliderUI::SetThumbColor(UIColor color)
{
    if (color == m_thumbColor)
        return;
    m_thumbColor = color;
    Invalidate();
}

void CSliderUI::PaintStatusImage(IRenderContext& context)
{
    const UIRect thumb = GetThumbRect();
    if (m_trackThickness <= 0) {
        CProgressUI::PaintStatusImage(context);
    } else if (GetForeColor() >> 24 != 0) {
        // The fill runs from the minimum's end of the track to the middle of the thumb.
        UIRect fill = TrackRect();
        if (IsHorizontal())
            fill.right = (thumb.left + thumb.right) / 2;
        else
            fill.top = (thumb.top + thumb.bottom) / 2;
        const int radius = GetTrackThickness() / 2;
        // At the minimum the fill can be empty and is skipped.
        if (!fill.IsEmpty())
            context.FillRoundRect(fill, radius, radius, GetForeColor());
    }

    if (thumb.IsEmpty())
        return;
    const std::wstring* image = &m_thumbImage;
    // Image choice by priority: disabled, then pushed, then hot, then the normal image. A state
    // whose image is empty falls through to the next.
    if (!IsEnabled() && !m_thumbDisabledImage.empty())
        image = &m_thumbDisabledImage;
    else if ((m_thumbState & UISTATE_PUSHED) && !m_thumbPushedImage.empty())
        image = &m_thumbPushedImage;
    else if ((m_thumbState & UISTATE_HOT) && !m_thumbHotImage.empty())
        image = &m_thumbHotImage;
    if (!image->empty()) {
        // If the image does not draw, the thumb colour is used instead.
        if (DrawImage(context, *image, &thumb))
            return;
    }
    if (m_thumbColor >> 24 != 0)
        context.FillEllipse(thumb, m_thumbColor);
}

}  // namespace dw::ui

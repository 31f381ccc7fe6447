/*
 * Implements a scroll bar with two optional arrow buttons, a rail and a thumb sized like the
 * visible page. SetPos computes the button and thumb rectangles from the item rect, the range and
 * the position. Every setter that changes one of these inputs calls SetPos again. DoEvent turns
 * clicks, drags, timer ticks and wheel turns into positions through ApplyPos. ApplyPos hands a
 * position to the owning container when there is one, and otherwise moves the bar and sends a
 * scroll notification itself. Painting picks a per-state image for each part, with a flat colour
 * as fallback.
 */
#include "ui/core/CScrollBarUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/CContainerUI.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIImageAttribute.h"
#include "ui/core/UIString.h"

namespace dw::ui {

namespace {
// A repeat direction of ±2 marks a page repeat and ±1 a line repeat. The timer handler tells them
// apart by magnitude.
constexpr int kPageRepeat = 2;
// Lines scrolled per wheel notch when the bar has no owner.
constexpr int kWheelLines = 3;
}  // namespace

CScrollBarUI::CScrollBarUI()
{
    m_bkColor = 0xFFF0F0F0;
}

std::wstring CScrollBarUI::GetClass() const
{
    return L"ScrollBarUI";
}

void* CScrollBarUI::GetInterface(std::wstring_view name)
{
    if (name == L"ScrollBar")
        return this;
    return CControlUI::GetInterface(name);
}

void CScrollBarUI::SetHorizontal(bool horizontal)
{
    if (m_horizontal == horizontal)
        return;
    m_horizontal = horizontal;
    // With no fixed size the bar's thickness comes from the other axis after the flip, so the
    // parent has to lay it out again.
    if (m_fixed.cx == 0 && m_fixed.cy == 0)
        NeedParentUpdate();
}

void CScrollBarUI::SetScrollRange(int range)
{
    // A negative range becomes 0, meaning nothing to scroll. The position is then clamped back
    // into 0..range.
    range = std::max(range, 0);
    if (m_range == range)
        return;
    m_range = range;
    m_scrollPos = std::clamp(m_scrollPos, 0, m_range);
    // Layout runs again on the current rect so the thumb takes its new length and place.
    SetPos(m_rcItem, false);
    Invalidate();
}

void CScrollBarUI::SetScrollPos(int pos)
{
    // Out-of-range positions are clamped silently: 500 with range 300 becomes 300.
    pos = std::clamp(pos, 0, m_range);
    if (m_scrollPos == pos)
        return;
    m_scrollPos = pos;
    SetPos(m_rcItem, false);
    Invalidate();
}

int CScrollBarUI::GetLineSize() const
{
    // Scale is applied on each read, so the stored line size stays unscaled.
    return Scale(m_lineSize);
}

void CScrollBarUI::SetLineSize(int size)
{
    // Zero or negative sizes are ignored, keeping the previous line size.
    if (size > 0)
        m_lineSize = size;
}

void CScrollBarUI::SetShowButton1(bool show)
{
    if (m_showButton1 == show)
        return;
    m_showButton1 = show;
    SetPos(m_rcItem, false);
    Invalidate();
}

void CScrollBarUI::SetShowButton2(bool show)
{
    if (m_showButton2 == show)
        return;
    m_showButton2 = show;
    SetPos(m_rcItem, false);
    Invalidate();
}

int CScrollBarUI::GetThickness() const
{
    const int fixed = m_horizontal ? GetFixedHeight() : GetFixedWidth();
    // A fixed size on the cross axis wins over the thickness attribute; only the attribute value
    // is scaled.
    return fixed > 0 ? fixed : Scale(m_thickness);
}

void CScrollBarUI::SetPos(UIRect rc, bool needInvalidate)
{
    CControlUI::SetPos(rc, needInvalidate);
    const int thick = m_horizontal ? rc.GetHeight() : rc.GetWidth();
    const int length = m_horizontal ? rc.GetWidth() : rc.GetHeight();
    // Arrow buttons are squares at both ends; they shrink when the bar is too short for them.
    const int b1 = m_showButton1 ? std::min(thick, length / 2) : 0;
    // A vertical bar 16 wide and 20 high gets buttons min(16, 20/2) = 10 high each, leaving a rail
    // of 0.
    const int b2 = m_showButton2 ? std::min(thick, length / 2) : 0;
    if (m_horizontal) {
        m_rcButton1 = {rc.left, rc.top, rc.left + b1, rc.bottom};
        m_rcButton2 = {rc.right - b2, rc.top, rc.right, rc.bottom};
    } else {
        m_rcButton1 = {rc.left, rc.top, rc.right, rc.top + b1};
        m_rcButton2 = {rc.left, rc.bottom - b2, rc.right, rc.bottom};
    }
    const int railStart = (m_horizontal ? rc.left : rc.top) + b1;
    const int railLen = std::max(0, length - b1 - b2);
    // The thumb is to the rail what the visible page is to the whole content.
    int page = railLen;
    // Without an owner the page is taken to be the rail itself.
    if (m_owner != nullptr)
        page = m_horizontal ? m_owner->GetClientRect().GetWidth()
                            : m_owner->GetClientRect().GetHeight();
    int thumbLen = railLen;
    if (m_range > 0 && page + m_range > 0)
        thumbLen = static_cast<int>(static_cast<long long>(railLen) * page / (page + m_range));
    // The minimum is applied first and the rail limit last, so on a rail shorter than kMinThumb
    // the thumb still fits the rail.
    thumbLen = std::min(railLen, std::max(thumbLen, Scale(kMinThumb)));
    const int travel = railLen - thumbLen;
    // The thumb moves over the rail minus its own length in proportion to the position. With a
    // travel of 100 and position 200 of 400, it sits 50 past the rail start.
    const int thumbStart =
        railStart + (m_range > 0
                         ? static_cast<int>(static_cast<long long>(travel) * m_scrollPos / m_range)
                         : 0);
    if (m_horizontal)
        m_rcThumb = {thumbStart, rc.top, thumbStart + thumbLen, rc.bottom};
    else
        m_rcThumb = {rc.left, thumbStart, rc.right, thumbStart + thumbLen};
}

void CScrollBarUI::ApplyPos(int pos)
{
    pos = std::clamp(pos, 0, m_range);
    if (pos == m_scrollPos)
        return;
    // With an owner, only the owner's position on this bar's axis is replaced, keeping the other
    // axis. The bar's own position is not set here.
    if (m_owner != nullptr) {
        UISize ownerPos = m_owner->GetScrollPos();
        (m_horizontal ? ownerPos.cx : ownerPos.cy) = pos;
        m_owner->SetScrollPos(ownerPos);
    } else {
        // A bar without an owner moves itself and reports the new, clamped position in wParam.
        SetScrollPos(pos);
        SendNotify(notify::kScroll, static_cast<WPARAM>(m_scrollPos));
    }
}

void CScrollBarUI::ScrollBy(int delta)
{
    ApplyPos(m_scrollPos + delta);
}

void CScrollBarUI::DoEvent(TEventUI& event)
{
    const UIPoint pt = event.ptMouse;
    // A page is the bar's length less one line, but never less than a line: a bar 300 long with
    // 20-pixel lines pages by 280.
    const int page = std::max(
        GetLineSize(), (m_horizontal ? m_rcItem.GetWidth() : m_rcItem.GetHeight()) - GetLineSize());
    switch (event.Type) {
        case UIEventType::ButtonDown:
        case UIEventType::DblClick:
            if (!IsEnabled())
                return;
            // Reset first so that a thumb press starts no repeat timer.
            m_repeatDirection = 0;
            if (m_rcButton1.Contains(pt)) {
                m_button1State |= UISTATE_PUSHED;
                m_repeatDirection = -1;
                ScrollBy(-GetLineSize());
            } else if (m_rcButton2.Contains(pt)) {
                m_button2State |= UISTATE_PUSHED;
                m_repeatDirection = 1;
                ScrollBy(GetLineSize());
            } else if (m_rcThumb.Contains(pt)) {
                m_thumbState |= UISTATE_CAPTURED | UISTATE_PUSHED;
                m_dragStart = pt;
                m_dragStartPos = m_scrollPos;
            } else {
                // A click on the rail pages toward the click: before the thumb scrolls back, after
                // it scrolls forward.
                const bool before = m_horizontal ? pt.x < m_rcThumb.left : pt.y < m_rcThumb.top;
                m_repeatDirection = before ? -kPageRepeat : kPageRepeat;
                ScrollBy(before ? -page : page);
            }
            if (m_repeatDirection != 0)
                SetTimer(kRepeatTimerId, kRepeatDelayMs);
            Invalidate();
            return;
        case UIEventType::ButtonUp:
            if (m_repeatDirection != 0) {
                KillTimer(kRepeatTimerId);
                m_repeatDirection = 0;
            }
            m_button1State &= ~UISTATE_PUSHED;
            m_button2State &= ~UISTATE_PUSHED;
            m_thumbState &= ~(UISTATE_CAPTURED | UISTATE_PUSHED);
            Invalidate();
            return;
        case UIEventType::MouseMove:
            if ((m_thumbState & UISTATE_CAPTURED) != 0) {
                // The rail is measured between the buttons' inner edges, which is the same span
                // SetPos used.
                const int railLen = m_horizontal ? m_rcButton2.left - m_rcButton1.right
                                                 : m_rcButton2.top - m_rcButton1.bottom;
                const int travel =
                    railLen - (m_horizontal ? m_rcThumb.GetWidth() : m_rcThumb.GetHeight());
                // A thumb that fills the whole rail has no travel, so dragging does nothing and
                // nothing is divided by zero.
                if (travel > 0) {
                    const int moved = m_horizontal ? pt.x - m_dragStart.x : pt.y - m_dragStart.y;
                    // The mouse offset maps back to a position by the inverse of SetPos's ratio.
                    // It is measured from the drag start, so rounding does not build up. Moving 25
                    // with a travel of 100 and a range of 400 adds 100.
                    ApplyPos(m_dragStartPos +
                             static_cast<int>(static_cast<long long>(moved) * m_range / travel));
                }
                return;
            }
            {
                // Hot tracking repaints only when the hot bit actually flips.
                const UINT old = m_thumbState;
                if (m_rcThumb.Contains(pt))
                    m_thumbState |= UISTATE_HOT;
                else
                    m_thumbState &= ~UISTATE_HOT;
                if (old != m_thumbState)
                    Invalidate();
            }
            return;
        case UIEventType::Timer:
            if (event.wParam == kRepeatTimerId && m_repeatDirection != 0) {
                // Magnitude 1 means an arrow-button repeat by a line; anything else means a rail
                // repeat by a page.
                const int step =
                    (m_repeatDirection == -1 || m_repeatDirection == 1) ? GetLineSize() : page;
                ScrollBy(m_repeatDirection < 0 ? -step : step);
            }
            return;
        case UIEventType::ScrollWheel:
            // An owner gets the wheel event, so turning the wheel over the bar scrolls the same
            // way as over the content.
            if (m_owner != nullptr) {
                m_owner->DoEvent(event);
            } else {
                // Any wheel wParam other than SB_LINEUP scrolls forward.
                ScrollBy((event.wParam == SB_LINEUP ? -1 : 1) * kWheelLines * GetLineSize());
            }
            return;
        case UIEventType::MouseLeave:
            m_thumbState &= ~UISTATE_HOT;
            Invalidate();
            return;
        default:
            CControlUI::DoEvent(event);
            return;
    }
}

void CScrollBarUI::PaintPart(IRenderContext& context, const UIRect& rc, UINT state,
                             const std::wstring& normal, const std::wstring& hot,
                             const std::wstring& pushed, const std::wstring& disabled, UIColor fill)
{
    if (rc.IsEmpty())
        return;
    const std::wstring* image = &normal;
    // States are checked in the order disabled, pushed, hot. A state without its own image falls
    // back to the normal image.
    if (!IsEnabled() && !disabled.empty())
        image = &disabled;
    else if ((state & UISTATE_PUSHED) != 0 && !pushed.empty())
        image = &pushed;
    else if ((state & UISTATE_HOT) != 0 && !hot.empty())
        image = &hot;
    // When there is no image or drawing it fails, the flat colour is used instead, and a colour of
    // 0 draws nothing.
    if (!image->empty() && DrawImage(context, *image, &rc))
        return;
    if (fill != 0)
        context.FillRect(rc, fill);
}

void CScrollBarUI::PaintBkImage(IRenderContext& context)
{
    if (!m_bkNormal.empty())
        DrawImage(context, m_bkNormal);
    CControlUI::PaintBkImage(context);
}

void CScrollBarUI::PaintStatusImage(IRenderContext& context)
{
    PaintPart(context, m_rcButton1, m_button1State, m_button1Normal, m_button1Hot, m_button1Pushed,
              m_button1Disabled, m_buttonColor);
    PaintPart(context, m_rcButton2, m_button2State, m_button2Normal, m_button2Hot, m_button2Pushed,
              m_button2Disabled, m_buttonColor);
    // The thumb is drawn only when there is something to scroll.
    if (m_range > 0) {
        PaintPart(context, m_rcThumb, m_thumbState, m_thumbNormal, m_thumbHot, m_thumbPushed,
                  m_thumbDisabled, m_thumbColor);
        if (!m_railNormal.empty())
            DrawImage(context, m_railNormal, &m_rcThumb);
    }
}

void CScrollBarUI::PaintBorder(IRenderContext& context)
{
    CControlUI::PaintBorder(context);
}

namespace {

// The images of the bar's parts are kept as written; a part is drawn from them when it paints.
template <std::wstring CScrollBarUI::*Member>
AttributeResult SetPartImage(CControlUI& control, std::wstring_view value)
{
    // The value is parsed only to reject malformed specs; the text is stored as written.
    if (!ParseImageAttribute(value))
        return AttributeResult::Malformed;
    static_cast<CScrollBarUI&>(control).*Member = std::wstring(value);
    control.Invalidate();
    return AttributeResult::Ok;
}

}  // namespace

const CAttributeTable& CScrollBarUI::Attributes()
{
    using R = AttributeResult;
    using attr::Bool;
    using attr::Count;
    using C = CScrollBarUI;
    // clang-format off
    static const CAttributeTable table(&CControlUI::Attributes(), {
        {L"button1normalimage", SetPartImage<&C::m_button1Normal>},
        {L"button1hotimage", SetPartImage<&C::m_button1Hot>},
        {L"button1pushedimage", SetPartImage<&C::m_button1Pushed>},
        {L"button1disabledimage", SetPartImage<&C::m_button1Disabled>},
        {L"button2normalimage", SetPartImage<&C::m_button2Normal>},
        {L"button2hotimage", SetPartImage<&C::m_button2Hot>},
        {L"button2pushedimage", SetPartImage<&C::m_button2Pushed>},
        {L"button2disabledimage", SetPartImage<&C::m_button2Disabled>},
        {L"thumbnormalimage", SetPartImage<&C::m_thumbNormal>},
        {L"thumbhotimage", SetPartImage<&C::m_thumbHot>},
        {L"thumbpushedimage", SetPartImage<&C::m_thumbPushed>},
        {L"thumbdisabledimage", SetPartImage<&C::m_thumbDisabled>},
        {L"railnormalimage", SetPartImage<&C::m_railNormal>},
        {L"bknormalimage", SetPartImage<&C::m_bkNormal>},
        {L"hor", Bool<&C::SetHorizontal>},
        {L"showbutton1", Bool<&C::SetShowButton1>},
        {L"showbutton2", Bool<&C::SetShowButton2>},
        {L"linesize", Count<&C::SetLineSize>},
        {L"range", Count<&C::SetScrollRange>},
        {L"value", Count<&C::SetScrollPos>},
        {L"thickness", [](CControlUI& c, std::wstring_view v) {
            const auto thickness = ParseInt(v);
            // A negative or unparsable thickness is malformed. A thickness of 0 is accepted but
            // keeps the current thickness.
            if (!thickness || *thickness < 0)
                return R::Malformed;
            if (*thickness > 0)
                static_cast<C&>(c).m_thickness = *thickness;
            return R::Ok;
        }},
        {L"thumbcolor", [](CControlUI& c, std::wstring_view v) {
            const auto color = ParseColor(v);
            if (!color)
                return R::Malformed;
            static_cast<C&>(c).m_thumbColor = *color;
            c.Invalidate();
            return R::Ok;
        }},
        {L"buttoncolor", [](CControlUI& c, std::wstring_view v) {
            const auto color = ParseColor(v);
            if (!color)
                return R::Malformed;
            static_cast<C&>(c).m_buttonColor = *color;
            c.Invalidate();
            return R::Ok;
        }},
    });
    // clang-format on
    return table;
}

const CAttributeTable& CScrollBarUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw::ui

/*
 * Gives a label button behaviour. DoEvent turns pointer and key input into the hot, pushed and
 * captured bits of m_buttonState and calls Activate, which sends the click notification. The paint
 * overrides read that state through StateImage, StateBkColor and StateTextColor. Each of these
 * picks the per-state image or colour and falls back to a less specific one when a value is empty
 * or zero. The generated setters redraw only when a value actually changes, and Attributes
 * registers them under layout names on top of the label's table.
 */
#include "ui/core/CButtonUI.h"

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIImageAttribute.h"
#include "ui/core/UIString.h"

namespace dw::ui {

CButtonUI::CButtonUI()
{
    // Button text starts on a single line, centred both horizontally and vertically.
    m_textStyle = text::kCenter | text::kVCenter | text::kSingleLine;
}

std::wstring CButtonUI::GetClass() const
{
    return L"ButtonUI";
}

void* CButtonUI::GetInterface(std::wstring_view name)
{
    if (name == L"Button")
        return this;
    return CLabelUI::GetInterface(name);
}

UINT CButtonUI::GetControlFlags() const
{
    // A button is a tab stop only while keyboard input is enabled for it. It always asks to set
    // the cursor, which DoEvent answers on SetCursor.
    return (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0) | UIFLAG_SETCURSOR;
}

bool CButtonUI::Activate()
{
    // No click is sent when the base activation fails.
    if (!CLabelUI::Activate())
        return false;
    SendNotify(notify::kClick);
    return true;
}

void CButtonUI::SetEnabled(bool enabled)
{
    // A repeated call returns early and keeps the current state bits.
    if (enabled == m_enabled)
        return;
    // A real change drops the hot, pushed and captured bits: a disabled button keeps only
    // UISTATE_DISABLED, and a re-enabled one starts from 0.
    m_buttonState = enabled ? 0 : UISTATE_DISABLED;
    CLabelUI::SetEnabled(enabled);
}

void CButtonUI::DoEvent(TEventUI& event)
{
    // Computed once for every event, though only the pointer cases below use it.
    const bool inside = m_rcItem.Contains(event.ptMouse);
    switch (event.Type) {
        case UIEventType::KeyDown:
            // Space and Enter click at once, with no pushed phase in between.
            if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
                Activate();
                return;
            }
            break;
        case UIEventType::ButtonDown:
        case UIEventType::DblClick:
            // The press sets the captured bit, so MouseMove and ButtonUp below act only on a press
            // that started on this button. A double click counts as a press.
            if (inside && IsEnabled()) {
                m_buttonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
                Invalidate();
            }
            return;
        case UIEventType::MouseMove:
            // While captured, the pushed bit follows whether the pointer is inside. Dragging out
            // clears it and dragging back sets it again, with a redraw only when the bit actually
            // flips.
            if ((m_buttonState & UISTATE_CAPTURED) != 0) {
                const UINT old = m_buttonState;
                if (inside)
                    m_buttonState |= UISTATE_PUSHED;
                else
                    m_buttonState &= ~UISTATE_PUSHED;
                if (old != m_buttonState)
                    Invalidate();
            }
            return;
        case UIEventType::ButtonUp:
            if ((m_buttonState & UISTATE_CAPTURED) != 0) {
                // Both bits are cleared and the button redrawn before Activate, so the click
                // handler sees a released button.
                m_buttonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
                Invalidate();
                // A click is a release over the button that got the press.
                if (inside)
                    Activate();
            }
            return;
        case UIEventType::MouseEnter:
            // A disabled button never becomes hot.
            if (IsEnabled()) {
                m_buttonState |= UISTATE_HOT;
                Invalidate();
            }
            return;
        case UIEventType::MouseLeave:
            if ((m_buttonState & UISTATE_HOT) != 0) {
                m_buttonState &= ~UISTATE_HOT;
                Invalidate();
            }
            return;
        case UIEventType::SetCursor:
            // The cursor is set only when a host window exists; otherwise the event is dropped.
            if (m_manager != nullptr && m_manager->GetHost() != nullptr)
                m_manager->GetHost()->SetCursor(m_cursor);
            return;
        default:
            break;
    }
    // Unhandled keys and any other event types go to the label.
    CLabelUI::DoEvent(event);
}

const std::wstring& CButtonUI::StateImage() const
{
    // The disabled state wins over every other state. Without a disabled image, the normal image
    // is used.
    if (!IsEnabled())
        return m_disabledImage.empty() ? m_normalImage : m_disabledImage;
    // The order is pushed, then hot, then focused, then normal. The hot test also matches while
    // pushed, so a pushed button with only a hot image shows the hot image.
    if ((m_buttonState & UISTATE_PUSHED) != 0 && !m_pushedImage.empty())
        return m_pushedImage;
    if ((m_buttonState & (UISTATE_HOT | UISTATE_PUSHED)) != 0 && !m_hotImage.empty())
        return m_hotImage;
    if (IsFocused() && !m_focusedImage.empty())
        return m_focusedImage;
    return m_normalImage;
}

UIColor CButtonUI::StateBkColor() const
{
    // Zero means no state colour, and PaintBkColor then paints the label's own background. A
    // disabled button returns its disabled colour even when that colour is zero.
    if (!IsEnabled())
        return m_disabledBkColor;
    if ((m_buttonState & UISTATE_PUSHED) != 0 && m_pushedBkColor != 0)
        return m_pushedBkColor;
    if ((m_buttonState & (UISTATE_HOT | UISTATE_PUSHED)) != 0)
        return m_hotBkColor;
    return 0;
}

UIColor CButtonUI::StateTextColor() const
{
    if (IsEnabled()) {
        // Zero colours are skipped, so a state with no text colour of its own falls through to the
        // next state and finally to the label's current colour.
        if ((m_buttonState & UISTATE_PUSHED) != 0 && m_pushedTextColor != 0)
            return m_pushedTextColor;
        if ((m_buttonState & (UISTATE_HOT | UISTATE_PUSHED)) != 0 && m_hotTextColor != 0)
            return m_hotTextColor;
        if (IsFocused() && m_focusedTextColor != 0)
            return m_focusedTextColor;
    }
    return CurrentTextColor();
}

void CButtonUI::PaintBkColor(IRenderContext& context)
{
    const UIColor color = StateBkColor();
    // A zero state colour defers entirely to the label background.
    if (color == 0) {
        CLabelUI::PaintBkColor(context);
        return;
    }
    const UISize round = GetBorderRound();
    // The fill uses the border's corner rounding when either radius is positive, so it follows the
    // border's shape.
    if (round.cx > 0 || round.cy > 0)
        context.FillRoundRect(m_rcItem, round.cx, round.cy, color);
    else
        context.FillRect(m_rcItem, color);
}

void CButtonUI::PaintStatusImage(IRenderContext& context)
{
    const std::wstring& image = StateImage();
    if (!image.empty())
        DrawImage(context, image);
    // The hot fore image replaces the plain fore image while hot. Either one is drawn over the
    // state image.
    if ((m_buttonState & UISTATE_HOT) != 0 && !m_hotForeImage.empty())
        DrawImage(context, m_hotForeImage);
    else if (!m_foreImage.empty())
        DrawImage(context, m_foreImage);
}

void CButtonUI::PaintText(IRenderContext& context)
{
    // With empty text, nothing is drawn.
    const std::wstring text = GetText();
    if (text.empty())
        return;
    UIRect rc = m_rcItem;
    // The text is inset by the text padding and drawn in the colour for the current state.
    rc.Deflate(GetTextPadding());
    context.DrawText(text, rc, GetFontSpec(), StateTextColor(), m_textStyle);
}

// Each generated setter assigns the value and redraws only when it differs from the stored value.
#define DW_BUTTON_SETTER(Name, member, Type)                                                       \
    void CButtonUI::Name(Type value)                                                               \
    {                                                                                              \
        if (member == value)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        Invalidate();                                                                              \
    }

DW_BUTTON_SETTER(SetNormalImage, m_normalImage, const std::wstring&)
DW_BUTTON_SETTER(SetHotImage, m_hotImage, const std::wstring&)
DW_BUTTON_SETTER(SetPushedImage, m_pushedImage, const std::wstring&)
DW_BUTTON_SETTER(SetFocusedImage, m_focusedImage, const std::wstring&)
DW_BUTTON_SETTER(SetDisabledImage, m_disabledImage, const std::wstring&)
DW_BUTTON_SETTER(SetHotForeImage, m_hotForeImage, const std::wstring&)
DW_BUTTON_SETTER(SetHotBkColor, m_hotBkColor, UIColor)
DW_BUTTON_SETTER(SetPushedBkColor, m_pushedBkColor, UIColor)
DW_BUTTON_SETTER(SetDisabledBkColor, m_disabledBkColor, UIColor)
DW_BUTTON_SETTER(SetHotTextColor, m_hotTextColor, UIColor)
DW_BUTTON_SETTER(SetPushedTextColor, m_pushedTextColor, UIColor)
DW_BUTTON_SETTER(SetFocusedTextColor, m_focusedTextColor, UIColor)

#undef DW_BUTTON_SETTER

const CAttributeTable& CButtonUI::Attributes()
{
    using attr::Color;
    using attr::Image;
    // Built on the first call. Names not listed here are looked up in the label's table chain.
    static const CAttributeTable table(
        &CLabelUI::Attributes(), {
                                     {L"normalimage", Image<&CButtonUI::SetNormalImage>},
                                     {L"hotimage", Image<&CButtonUI::SetHotImage>},
                                     {L"pushedimage", Image<&CButtonUI::SetPushedImage>},
                                     {L"focusedimage", Image<&CButtonUI::SetFocusedImage>},
                                     {L"disabledimage", Image<&CButtonUI::SetDisabledImage>},
                                     {L"hotforeimage", Image<&CButtonUI::SetHotForeImage>},
                                     {L"hotbkcolor", Color<&CButtonUI::SetHotBkColor>},
                                     {L"pushedbkcolor", Color<&CButtonUI::SetPushedBkColor>},
                                     {L"disabledbkcolor", Color<&CButtonUI::SetDisabledBkColor>},
                                     {L"hottextcolor", Color<&CButtonUI::SetHotTextColor>},
                                     {L"pushedtextcolor", Color<&CButtonUI::SetPushedTextColor>},
                                     {L"focusedtextcolor", Color<&CButtonUI::SetFocusedTextColor>},
                                 });
    return table;
}

const CAttributeTable& CButtonUI::GetAttributeTable() const
{
    // Returns the class's static table, so attributes applied through a CControlUI reference find
    // the button rows.
    return Attributes();
}

}  // namespace dw::ui

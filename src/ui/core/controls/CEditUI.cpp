/*
 * Implements the single-line field on top of CTextEditControl, which owns the text model
 * (m_model), the caret and the editing keys, while this file supplies the geometry. DisplayText
 * gives the text as shown, masked in password mode. XOfPos, PosFromPoint and GetCaretRect convert
 * between character positions and window x coordinates by measuring that shown text with the
 * manager's text metrics, offset by the sideways scroll m_scrollX. OnCaretMoved adjusts m_scrollX
 * so the caret stays inside the text rectangle, and PaintText draws the text shifted by the same
 * offset, then the selection band, then the caret.
 */
#include "ui/core/controls/CEditUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIString.h"
#include "ui/core/controls/TextMeasure.h"

namespace dw::ui {

CEditUI::CEditUI()
    : CTextEditControl(kCaretTimerId)
{
    // Four units on the left and right keep the text and caret off the field's edges; TextRect
    // deflates the position by this padding.
    m_textPadding = {4, 0, 4, 0};
}

std::wstring CEditUI::GetClass() const
{
    return L"EditUI";
}

void* CEditUI::GetInterface(std::wstring_view name)
{
    if (name == L"Edit")
        return this;
    return CTextEditControl::GetInterface(name);
}

void CEditUI::SetText(const std::wstring& text)
{
    m_model.SetText(text);
    // The scroll is reset before CaretMoved so the new text is measured from its start, not from
    // the old text's offset.
    m_scrollX = 0;
    CaretMoved();
}

void CEditUI::SetPasswordMode(bool password)
{
    if (password == m_password)
        return;
    m_password = password;
    // Switching the mask changes every character's width, so the caret position and the scroll are
    // worked out again.
    CaretMoved();
}

void CEditUI::SetPasswordChar(wchar_t ch)
{
    // Control characters below 0x20 are refused as masks, and a repeat of the current mask skips a
    // needless repaint.
    if (ch == m_passwordChar || ch < 0x20)
        return;
    m_passwordChar = ch;
    Invalidate();
}

void CEditUI::SetEnabled(bool enabled)
{
    CTextEditControl::SetEnabled(enabled);
    // Clears the hover bit so a field disabled under the pointer does not stay hot; MouseEnter
    // sets it again only while enabled.
    if (!enabled)
        m_buttonState = 0;
}

std::wstring CEditUI::DisplayText() const
{
    // One mask character per stored character, so positions in the model map one-to-one to
    // positions in the shown string.
    if (m_password)
        return std::wstring(m_model.GetText().size(), m_passwordChar);
    return m_model.GetText();
}

UIRect CEditUI::TextRect() const
{
    UIRect rc = GetPos();
    rc.Deflate(GetTextPadding());
    return rc;
}

int CEditUI::XOfPos(size_t pos) const
{
    const std::wstring shown = DisplayText();
    // Clamped so a position past the end measures the whole string; without a manager there are no
    // metrics and the width is 0.
    pos = std::min(pos, shown.size());
    const int width =
        GetManager() != nullptr
            ? MeasureLineWidth(GetManager()->GetTextMetrics(), GetFontSpec(), shown.substr(0, pos))
            : 0;
    return TextRect().left - m_scrollX + width;
}

size_t CEditUI::PosFromPoint(UIPoint pt) const
{
    if (GetManager() == nullptr)
        return 0;
    // Turns the window x into an x along the unscrolled line: pt.x 120, text left 104 and scroll
    // 30 give 46, which CaretFromX turns into a position.
    const int x = pt.x - TextRect().left + m_scrollX;
    return CaretFromX(GetManager()->GetTextMetrics(), GetFontSpec(), DisplayText(), x);
}

UIRect CEditUI::GetCaretRect() const
{
    const UIRect text = TextRect();
    // The caret is one line of the font tall but never taller than the text rectangle, and it is
    // centred: a height of 30 with a 16-pixel line puts its top 7 below text.top.
    int lineHeight = text.GetHeight();
    if (GetManager() != nullptr)
        lineHeight = std::min(lineHeight, GetManager()->GetTextMetrics().LineHeight(GetFontSpec()));
    const int top = text.top + (text.GetHeight() - lineHeight) / 2;
    const int x = XOfPos(m_model.GetCaret());
    return {x, top, x + std::max(1, Scale(1)), top + lineHeight};
}

void CEditUI::OnCaretMoved()
{
    const UIRect text = TextRect();
    if (GetManager() == nullptr || text.GetWidth() <= 0)
        return;
    ITextMetrics& metrics = GetManager()->GetTextMetrics();
    const std::wstring shown = DisplayText();
    const int caretX =
        MeasureLineWidth(metrics, GetFontSpec(), shown.substr(0, m_model.GetCaret()));
    const int fullWidth = MeasureLineWidth(metrics, GetFontSpec(), shown);
    // The caret's own width is kept out of the room. With a 100-pixel field the room is 99; caretX
    // 150 at scroll 20 gives 130 > 99, so the scroll becomes 51.
    const int room = text.GetWidth() - std::max(1, Scale(1));
    if (caretX - m_scrollX > room)
        m_scrollX = caretX - room;
    else if (caretX < m_scrollX)
        m_scrollX = caretX;
    // Never leave empty space at the end while text is hidden at the start.
    m_scrollX = std::clamp(m_scrollX, 0, std::max(0, fullWidth - room));
}

void CEditUI::DoEvent(TEventUI& event)
{
    switch (event.Type) {
        case UIEventType::SetFocus:
            // Select-all on focus is optional; the event still goes on to the base class after it.
            if (m_autoSelectAll)
                m_model.SelectAll();
            break;
        case UIEventType::MouseEnter:
            if (IsEnabled() && (m_buttonState & UISTATE_HOT) == 0) {
                m_buttonState |= UISTATE_HOT;
                Invalidate();
            }
            // Hover events stop here and never reach the base class.
            return;
        case UIEventType::MouseLeave:
            if ((m_buttonState & UISTATE_HOT) != 0) {
                m_buttonState &= ~UISTATE_HOT;
                Invalidate();
            }
            return;
        default:
            break;
    }
    CTextEditControl::DoEvent(event);
}

const CAttributeTable& CEditUI::Attributes()
{
    using attr::Stored;
    // clang-format off
    static const CAttributeTable table(&CTextEditControl::Attributes(), {
        {L"password", attr::Bool<&CEditUI::SetPasswordMode>},
        {L"autoselall", [](CControlUI& c, std::wstring_view v) {
            const auto on = ParseBool(v);
            // A value that does not parse as a boolean is reported as malformed and leaves the
            // flag unchanged.
            if (!on)
                return AttributeResult::Malformed;
            static_cast<CEditUI&>(c).m_autoSelectAll = *on;
            return AttributeResult::Ok;
        }},
        {L"passwordchar", [](CControlUI& c, std::wstring_view v) {
            // Exactly one character is required.
            if (v.size() != 1)
                return AttributeResult::Malformed;
            static_cast<CEditUI&>(c).SetPasswordChar(v[0]);
            return AttributeResult::Ok;
        }},
        {L"normalimage", Stored<&CEditUI::m_normalImage>},
        {L"hotimage", Stored<&CEditUI::m_hotImage>},
        {L"focusedimage", Stored<&CEditUI::m_focusedImage>},
        {L"disabledimage", Stored<&CEditUI::m_disabledImage>},
    });
    // clang-format on
    return table;
}

const CAttributeTable& CEditUI::GetAttributeTable() const
{
    return Attributes();
}

void CEditUI::PaintStatusImage(IRenderContext& context)
{
    const std::wstring* image = &m_normalImage;
    // Disabled wins over focused, and focused over hot. A state with no image falls back to the
    // normal image, and nothing is drawn when that is empty too.
    if (!IsEnabled() && !m_disabledImage.empty())
        image = &m_disabledImage;
    else if (IsFocused() && !m_focusedImage.empty())
        image = &m_focusedImage;
    else if ((m_buttonState & UISTATE_HOT) != 0 && !m_hotImage.empty())
        image = &m_hotImage;
    if (!image->empty())
        DrawImage(context, *image);
}

void CEditUI::PaintText(IRenderContext& context)
{
    const UIRect text = TextRect();
    if (text.IsEmpty())
        return;
    const UIFontSpec font = GetFontSpec();
    const UINT style = text::kLeft | text::kVCenter | text::kSingleLine | text::kNoPrefix;
    context.PushClip(text);

    const std::wstring shown = DisplayText();
    if (shown.empty()) {
        if (!m_placeholder.empty())
            context.DrawText(m_placeholder, text, font, m_placeholderColor,
                             style | text::kEndEllipsis);
    } else {
        // The difference of two XOfPos calls cancels the scroll and the left edge. The line starts
        // scroll pixels left of the text rectangle and is two scaled units wider than the text;
        // the clip hides what lies outside.
        const int fullWidth = XOfPos(shown.size()) - XOfPos(0);
        const UIRect line{text.left - m_scrollX, text.top,
                          text.left - m_scrollX + fullWidth + Scale(2), text.bottom};
        context.DrawText(shown, line, font, CurrentTextColor(), style);
        // The selection shows only while focused, or always in a read-only field. An unfocused
        // read-only field gets a fixed grey band instead of m_selectedBkColor.
        if (m_model.HasSelection() && (IsFocused() || m_readOnly)) {
            // The selection: a band behind the selected characters, drawn over with the text in
            // white so it stays readable whatever the field's colours are.
            const int left = XOfPos(m_model.GetSelectionStart());
            const int right = XOfPos(m_model.GetSelectionEnd());
            const UIRect caret = GetCaretRect();
            const UIRect band{left, caret.top, right, caret.bottom};
            context.PushClip(band);
            context.FillRect(band, IsFocused() ? m_selectedBkColor : 0xFF4A505A);
            context.DrawText(shown, line, font, 0xFFFFFFFF, style);
            context.PopClip();
        }
    }
    // The caret is painted inside the same clip as the text.
    PaintCaret(context);
    context.PopClip();
}

}  // namespace dw::ui

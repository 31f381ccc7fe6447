/*
 * A multi-line text editor built on CTextEditControl. m_model holds the text, caret and selection,
 * and m_layout splits the text into lines at the width of the text rectangle. Any change of text,
 * wrap or size rebuilds the layout through SetChildrenPos, which also sets the vertical scroll
 * range. Caret geometry, hit testing and painting map between positions and pixels as line index
 * times line height, minus the scroll offset. Up, Down, PageUp and PageDown keep a preferred x
 * across moves; any other caret move clears it.
 */
#include "ui/core/controls/CRichEditUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CScrollBarUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIString.h"
#include "ui/core/controls/TextMeasure.h"

namespace dw::ui {

CRichEditUI::CRichEditUI()
    : CTextEditControl(kCaretTimerId)
{
    m_model.SetMultiLine(true);
    m_textPadding = {4, 3, 4, 3};
    EnableScrollBar(true, false);
}

std::wstring CRichEditUI::GetClass() const
{
    return L"RichEditUI";
}

void* CRichEditUI::GetInterface(std::wstring_view name)
{
    if (name == L"RichEdit")
        return this;
    return CTextEditControl::GetInterface(name);
}

UINT CRichEditUI::GetControlFlags() const
{
    UINT flags = CTextEditControl::GetControlFlags();
    // The control asks for Enter only when returns are wanted and the text is editable.
    if (m_wantReturn && !m_readOnly)
        flags |= UIFLAG_WANTRETURN;
    return flags;
}

void CRichEditUI::SetText(const std::wstring& text)
{
    m_model.SetText(text);
    // Layout is rebuilt before CaretMoved, so the caret scroll measures the new lines.
    LayoutText();
    CaretMoved();
}

void CRichEditUI::SetWordWrap(bool wordWrap)
{
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    LayoutText();
    Invalidate();
}

UIRect CRichEditUI::TextRect() const
{
    UIRect rc = GetClientRect();
    rc.Deflate(GetTextPadding());
    return rc;
}

void CRichEditUI::SetChildrenPos(const UIRect& client)
{
    UIRect text = client;
    text.Deflate(GetTextPadding());
    // With no manager there are no metrics: the old layout is kept, and the scroll range uses its
    // content height.
    if (GetManager() != nullptr)
        m_layout.Build(m_model.GetText(), GetManager()->GetTextMetrics(), GetFontSpec(),
                       text.GetWidth(), m_wordWrap);
    const UIRect padding = GetTextPadding();
    // The range is the content height plus vertical padding: 10 lines of 16 px with padding 3 and
    // 3 gives 166.
    ProcessScrollBar(client, 0, m_layout.GetContentHeight() + padding.top + padding.bottom);
}

void CRichEditUI::LayoutText()
{
    // Before the control is placed, the rebuild waits for the next layout pass, which calls
    // SetChildrenPos.
    if (GetPos().IsEmpty()) {
        NeedUpdate();
        return;
    }
    SetChildrenPos(GetClientRect());
}

UIRect CRichEditUI::GetCaretRect() const
{
    const UIRect text = TextRect();
    const size_t caret = m_model.GetCaret();
    const int line = static_cast<int>(m_layout.LineOfPos(caret));
    const int lineHeight = m_layout.GetLineHeight();
    const int x = text.left + m_layout.XOfPos(caret);
    const int top = text.top - GetScrollPos().cy + line * lineHeight;
    // The caret is at least 1 pixel wide at any scale.
    return {x, top, x + std::max(1, Scale(1)), top + lineHeight};
}

size_t CRichEditUI::PosFromPoint(UIPoint pt) const
{
    const UIRect text = TextRect();
    // The point becomes layout coordinates: relative to the text rectangle, with the scroll offset
    // added back.
    return m_layout.PosFromPoint(pt.x - text.left, pt.y - text.top + GetScrollPos().cy);
}

void CRichEditUI::OnCaretMoved()
{
    // Any caret move clears the remembered column; LineCaretMoved restores it for line moves.
    m_preferredX = -1;
    // Scroll the caret's line into view.
    const UIRect caret = GetCaretRect();
    const UIRect text = TextRect();
    if (!text.IsEmpty()) {
        int delta = 0;
        // The scroll is minimal: a negative delta when the caret is above the text rectangle,
        // positive when below. The horizontal position is set to 0.
        if (caret.top < text.top)
            delta = caret.top - text.top;
        else if (caret.bottom > text.bottom)
            delta = caret.bottom - text.bottom;
        if (delta != 0)
            SetScrollPos({0, GetScrollPos().cy + delta});
    }
}

void CRichEditUI::LineCaretMoved()
{
    // CaretMoved clears m_preferredX, so it is saved and restored. Repeated Up/Down then keep the
    // column across shorter lines.
    const int column = m_preferredX;
    CaretMoved();
    m_preferredX = column;
}

bool CRichEditUI::HandleOwnKey(UINT key, uint16_t keyState)
{
    if (key == VK_RETURN) {
        if (!m_wantReturn || m_readOnly)
            return CTextEditControl::HandleOwnKey(key, keyState);  // "return"
        // When Insert reports no change, no change is signalled.
        if (m_model.Insert(L"\n"))
            TextChanged();
        return true;
    }
    return HandleLineKey(key, (keyState & UIKEYSTATE_SHIFT) != 0,
                         (keyState & UIKEYSTATE_CONTROL) != 0);
}

bool CRichEditUI::HandleLineKey(UINT key, bool shift, bool ctrl)
{
    const size_t caret = m_model.GetCaret();
    const size_t line = m_layout.LineOfPos(caret);
    switch (key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
            // The first vertical move records the caret's x; later ones reuse it.
            if (m_preferredX < 0)
                m_preferredX = m_layout.XOfPos(caret);
            // A page is the number of whole lines in the text rectangle, at least 1: 100 px with
            // 16 px lines gives 6.
            const int visibleLines =
                std::max(1, TextRect().GetHeight() / std::max(1, m_layout.GetLineHeight()));
            const int step = (key == VK_UP || key == VK_DOWN) ? 1 : visibleLines;
            const bool up = key == VK_UP || key == VK_PRIOR;
            size_t target;
            if (up) {
                // Up or PageUp on the first line goes to the start of the text, and Down or
                // PageDown on the last line goes to its end.
                if (line == 0) {
                    m_model.SetCaret(0, shift);
                    CaretMoved();
                    return true;
                }
                target = line > static_cast<size_t>(step) ? line - step : 0;
            } else {
                if (line + 1 >= m_layout.GetLineCount()) {
                    m_model.SetCaret(m_model.GetText().size(), shift);
                    CaretMoved();
                    return true;
                }
                target = std::min(m_layout.GetLineCount() - 1, line + step);
            }
            // The caret goes to the position PosOnLine gives for the remembered x on the target
            // line.
            m_model.SetCaret(m_layout.PosOnLine(target, m_preferredX), shift);
            LineCaretMoved();
            return true;
        }
        case VK_HOME:
            // Ctrl+Home goes to the start of the text, and Home to the start of the caret's layout
            // line.
            if (ctrl)
                m_model.SetCaret(0, shift);
            else if (m_layout.GetLineCount() > 0)
                m_model.SetCaret(m_layout.GetLine(line).start, shift);
            CaretMoved();
            return true;
        case VK_END:
            // Ctrl+End, or a layout with no lines, goes to the end of the text.
            if (ctrl || m_layout.GetLineCount() == 0) {
                m_model.SetCaret(m_model.GetText().size(), shift);
            } else {
                const auto& l = m_layout.GetLine(line);
                size_t end = l.start + l.length;
                // The end of a wrapped line is the start of the next; stop before its trailing space.
                if (line + 1 < m_layout.GetLineCount() && m_layout.GetLine(line + 1).start == end &&
                    l.length > 0)
                    --end;
                // e.g. a wrapped line starting at 10 with length 6, followed by a line at 16, puts
                // the caret at 15.
                m_model.SetCaret(end, shift);
            }
            CaretMoved();
            return true;
        default:
            return false;
    }
}

const CAttributeTable& CRichEditUI::Attributes()
{
    // clang-format off
    static const CAttributeTable table(&CTextEditControl::Attributes(), {
        {L"wantreturn", attr::Bool<&CRichEditUI::SetWantReturn>},
        {L"wordwrap", attr::Bool<&CRichEditUI::SetWordWrap>},
        // Always multi-line; accepted for layouts that state it.
        {L"multiline", [](CControlUI&, std::wstring_view v) {
            // A value ParseBool reads as false is rejected as malformed, since the control cannot
            // be made single-line.
            return ParseBool(v) ? AttributeResult::Ok : AttributeResult::Malformed;
        }},
        // The multi-line edit's name for "maxchar".
        {L"limittext", [](CControlUI& c, std::wstring_view v) {
            // The value goes through the base table's "maxchar" row, so its parsing and result are
            // the same.
            return CTextEditControl::Attributes().Apply(c, L"maxchar", v);
        }},
    });
    // clang-format on
    return table;
}

const CAttributeTable& CRichEditUI::GetAttributeTable() const
{
    return Attributes();
}

void CRichEditUI::PaintText(IRenderContext& context)
{
    const UIRect text = TextRect();
    // An empty text rectangle paints nothing, not even the caret.
    if (text.IsEmpty())
        return;
    const UIFontSpec font = GetFontSpec();
    // Each layout line is drawn single-line, because the layout has already broken the text.
    const UINT style = text::kLeft | text::kSingleLine | text::kNoPrefix;
    const int lineHeight = m_layout.GetLineHeight();
    const int scrollY = GetScrollPos().cy;
    context.PushClip(text);

    const std::wstring& all = m_model.GetText();
    // The placeholder shows only when the text is empty, word-wrapped across the rectangle, under
    // any caret.
    if (all.empty() && !m_placeholder.empty())
        context.DrawText(m_placeholder, text, font, m_placeholderColor,
                         text::kLeft | text::kWordBreak | text::kNoPrefix);

    const size_t selStart = m_model.GetSelectionStart();
    const size_t selEnd = m_model.GetSelectionEnd();
    // The selection is shown only while the control has focus.
    const bool showSelection = m_model.HasSelection() && IsFocused();
    ITextMetrics* metrics = GetManager() != nullptr ? &GetManager()->GetTextMetrics() : nullptr;
    for (size_t i = 0; i < m_layout.GetLineCount() && lineHeight > 0; ++i) {
        const int top = text.top - scrollY + static_cast<int>(i) * lineHeight;
        // Lines wholly above the rectangle are skipped, and drawing stops at the first line below
        // it.
        if (top + lineHeight < text.top)
            continue;
        if (top > text.bottom)
            break;
        const auto& line = m_layout.GetLine(i);
        const std::wstring content = all.substr(line.start, line.length);
        const UIRect rc{text.left, top, text.right + Scale(2), top + lineHeight};
        // The one-past-end bound counts a selected line break as overlap. Bounds are clipped to
        // the line: for a line at 10 of length 5 and selection 12..20, a = 2 and b = 5, and since
        // 20 > 15, 4 scaled px mark the selected break.
        if (showSelection && metrics != nullptr && selStart < line.start + line.length + 1 &&
            selEnd > line.start) {
            const size_t a = std::max(selStart, line.start) - line.start;
            const size_t b = std::min(selEnd, line.start + line.length) - line.start;
            const int left = text.left + MeasureLineWidth(*metrics, font, content.substr(0, a));
            int right = text.left + MeasureLineWidth(*metrics, font, content.substr(0, b));
            if (selEnd > line.start + line.length)
                right += Scale(4);  // the selected line break
            context.FillRect({left, top, right, top + lineHeight}, m_selectedBkColor);
        }
        // Empty lines draw no text but can still show a selection.
        if (!content.empty())
            context.DrawText(content, rc, font, CurrentTextColor(), style);
    }
    // The caret is painted after the text, inside the same clip.
    PaintCaret(context);
    context.PopClip();
}

}  // namespace dw::ui

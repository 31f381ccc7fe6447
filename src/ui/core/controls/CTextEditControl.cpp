/*
 * Supplies the editing behaviour shared by the single-line and multi-line edits, written once as a
 * template over their base control. The text, caret and selection live in m_model. Pointer events
 * and keys change the model through SetCaret, SelectWordAt and the editing commands. Each change
 * then ends in CaretMoved, or in TextChanged when the text itself changed. The derived edit
 * supplies the geometry through PosFromPoint, OnCaretMoved, LayoutText and GetCaretRect.
 */
#include "ui/core/controls/CTextEditControl.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIString.h"

namespace dw::ui {

template <class Base>
CTextEditControl<Base>::CTextEditControl(UINT caretTimerId)
    : m_caretTimerId(caretTimerId)
{
    // Members of the dependent base class need this-> to be found inside the template.
    this->m_cursor = CursorShape::IBeam;
}

template <class Base>
UINT CTextEditControl<Base>::GetControlFlags() const
{
    // A disabled edit is not a tab stop and does not set the cursor, so the I-beam is not shown
    // over it.
    return this->IsEnabled() ? (UIFLAG_TABSTOP | UIFLAG_SETCURSOR) : 0;
}

template <class Base>
void CTextEditControl<Base>::SetReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    this->Invalidate();
}

template <class Base>
void CTextEditControl<Base>::SetPlaceholder(const std::wstring& text)
{
    if (text == m_placeholder)
        return;
    m_placeholder = text;
    this->Invalidate();
}

template <class Base>
void CTextEditControl<Base>::SetPlaceholderColor(UIColor color)
{
    if (color == m_placeholderColor)
        return;
    m_placeholderColor = color;
    this->Invalidate();
}

template <class Base>
void CTextEditControl<Base>::SetSelectedBkColor(UIColor color)
{
    if (color == m_selectedBkColor)
        return;
    m_selectedBkColor = color;
    this->Invalidate();
}

template <class Base>
void CTextEditControl<Base>::SetCaretColor(UIColor color)
{
    if (color == m_caretColor)
        return;
    m_caretColor = color;
    this->Invalidate();
}

template <class Base>
void CTextEditControl<Base>::SetSel(int start, int end)
{
    const size_t size = m_model.GetText().size();
    // A negative end stands for the text's length: SetSel(2, -1) on "hello" selects positions 2 to
    // 5.
    m_model.SetSelection(start < 0 ? size : static_cast<size_t>(start),
                         end < 0 ? size : static_cast<size_t>(end));
    CaretMoved();
}

template <class Base>
void CTextEditControl<Base>::SetSelAll()
{
    m_model.SelectAll();
    CaretMoved();
}

template <class Base>
bool CTextEditControl<Base>::Activate()
{
    // Activation that succeeds also puts the focus here, which starts the caret.
    if (!Base::Activate())
        return false;
    this->SetFocus();
    return true;
}

template <class Base>
void CTextEditControl<Base>::SetEnabled(bool enabled)
{
    Base::SetEnabled(enabled);
    // Stops any pointer selection in progress, so a later move does not extend it.
    if (!enabled)
        m_selecting = false;
}

template <class Base>
void CTextEditControl<Base>::CaretMoved()
{
    // The view scrolls first, so GetCaretRect below and the repaint use the scrolled position.
    OnCaretMoved();
    if (this->IsFocused()) {
        // The caret is shown and the blink count reset, so it is visible right after any input and
        // blinks again for the full limit.
        m_caretShown = true;
        m_blinks = 0;
        this->SetTimer(m_caretTimerId, kCaretBlinkMs);
        CPaintManagerUI* manager = this->GetManager();
        // Both manager and host may be absent; the input method is then not told.
        if (manager != nullptr && manager->GetHost() != nullptr)
            manager->GetHost()->SetImeCursorRect(GetCaretRect());
    }
    this->Invalidate();
}

template <class Base>
void CTextEditControl<Base>::TextChanged()
{
    // Lines are laid out before the caret is placed, because the caret's position and the
    // scrolling depend on the new lines.
    LayoutText();
    CaretMoved();
    this->SendNotify(notify::kTextChanged);
}

template <class Base>
bool CTextEditControl<Base>::HandleOwnKey(UINT key, uint16_t /*keyState*/)
{
    // Enter raises "return" and is consumed; every other key goes on to the editing commands.
    if (key != VK_RETURN)
        return false;
    this->SendNotify(notify::kReturn);
    return true;
}

template <class Base>
void CTextEditControl<Base>::DoEvent(TEventUI& event)
{
    switch (event.Type) {
        case UIEventType::SetFocus:
            // The base handles the focus change before the caret is placed.
            Base::DoEvent(event);
            CaretMoved();
            return;
        case UIEventType::KillFocus:
            Base::DoEvent(event);
            // Losing focus stops the blink timer, hides the caret and ends any drag selection.
            this->KillTimer(m_caretTimerId);
            m_caretShown = false;
            m_selecting = false;
            this->Invalidate();
            return;
        case UIEventType::Timer:
            // Timers with other ids fall through to the base class.
            if (event.wParam != m_caretTimerId)
                break;
            // After 20 ticks (about 10.6 seconds at 530 ms) the timer is stopped and the caret
            // stays shown while focused. Before that each tick toggles it, and it is never shown
            // without the focus.
            if (++m_blinks >= kCaretBlinkLimit) {
                this->KillTimer(m_caretTimerId);
                m_caretShown = this->IsFocused();
            } else {
                m_caretShown = !m_caretShown && this->IsFocused();
            }
            this->Invalidate();
            return;
        case UIEventType::ButtonDown:
            if (!this->IsEnabled())
                return;
            if (!this->IsFocused())
                this->SetFocus();
            // Shift+click moves the caret while keeping the anchor, so it extends the selection; a
            // plain click collapses it.
            m_model.SetCaret(PosFromPoint(event.ptMouse),
                             (event.wKeyState & UIKEYSTATE_SHIFT) != 0);
            m_selecting = true;
            CaretMoved();
            return;
        case UIEventType::DblClick:
            if (!this->IsEnabled())
                return;
            // A concealed text has no words to show; a double click takes all of it.
            if (GetEditOptions().concealed)
                m_model.SelectAll();
            else
                m_model.SelectWordAt(PosFromPoint(event.ptMouse));
            // A double click does not start a drag selection.
            m_selecting = false;
            CaretMoved();
            return;
        case UIEventType::MouseMove:
            if (m_selecting) {
                m_model.SetCaret(PosFromPoint(event.ptMouse), true);
                CaretMoved();
            }
            return;
        case UIEventType::ButtonUp:
            m_selecting = false;
            return;
        case UIEventType::KeyDown: {
            if (!this->IsEnabled())
                break;
            if (HandleOwnKey(event.chKey, event.wKeyState))
                return;
            CPaintManagerUI* manager = this->GetManager();
            // With no manager the editing commands get a null backend.
            IUIBackend* backend = manager != nullptr ? manager->GetBackend() : nullptr;
            const EditOutcome out =
                ApplyEditKey(m_model, event.chKey, event.wKeyState, GetEditOptions(), backend);
            // Keys the commands do not handle reach the base class.
            if (!out.handled)
                break;
            // A key that changed the text also lays out and raises "textchanged"; a pure caret
            // move only repaints and scrolls.
            if (out.textChanged)
                TextChanged();
            else
                CaretMoved();
            return;
        }
        case UIEventType::Char: {
            if (!this->IsEnabled())
                return;
            const EditOutcome out =
                ApplyEditChar(m_model, event.chKey, event.wKeyState, GetEditOptions());
            // A typed character that leaves the text unchanged does nothing further.
            if (out.textChanged)
                TextChanged();
            return;
        }
        default:
            break;
    }
    Base::DoEvent(event);
}

template <class Base>
const CAttributeTable& CTextEditControl<Base>::Attributes()
{
    using attr::Bool;
    using attr::Color;
    using attr::Text;
    using C = CTextEditControl;
    // clang-format off
    static const CAttributeTable table(&Base::Attributes(), {
        {L"readonly", Bool<&C::SetReadOnly>},
        {L"numberonly", Bool<&C::SetNumberOnly>},
        {L"maxchar", [](CControlUI& c, std::wstring_view v) {
            const auto count = ParseInt(v);
            // A count that does not parse, or a negative one, is rejected and the limit is left as
            // it was.
            if (!count || *count < 0)
                return AttributeResult::Malformed;
            static_cast<C&>(c).m_model.SetMaxChars(static_cast<size_t>(*count));
            return AttributeResult::Ok;
        }},
        {L"prompttext", Text<&C::SetPlaceholder>},
        {L"tipvalue", Text<&C::SetPlaceholder>},
        {L"promptcolor", Color<&C::SetPlaceholderColor>},
        {L"tipvaluecolor", Color<&C::SetPlaceholderColor>},
        {L"selectedbkcolor", Color<&C::SetSelectedBkColor>},
        {L"caretcolor", Color<&C::SetCaretColor>},
    });
    // clang-format on
    return table;
}

template <class Base>
const CAttributeTable& CTextEditControl<Base>::GetAttributeTable() const
{
    return Attributes();
}

template <class Base>
void CTextEditControl<Base>::PaintCaret(IRenderContext& context)
{
    // Nothing is drawn without the focus, during the blink's hidden phase, or in a read-only
    // field.
    if (!this->IsFocused() || !m_caretShown || m_readOnly)
        return;
    // A caret colour with a zero top byte, as the default 0, follows the current text colour.
    const UIColor caret = m_caretColor >> 24 != 0 ? m_caretColor : this->CurrentTextColor();
    context.FillRect(GetCaretRect(), caret);
}

// Member definitions exist only in this file, so both bases used by the edits are instantiated
// here for the header's extern declarations.
template class CTextEditControl<CLabelUI>;
template class CTextEditControl<CContainerUI>;

}  // namespace dw::ui

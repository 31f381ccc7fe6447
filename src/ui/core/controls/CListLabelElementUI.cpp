/*
 * Makes a plain control into a list item: a CListItemState member handles selection, hover,
 * pointer events and background. Text is drawn with the owner's shared padding, style, font and
 * state colour.
 */
#include "ui/core/controls/CListLabelElementUI.h"

#include "ui/core/CPaintManagerUI.h"

namespace dw::ui {

// m_state holds a reference to this control, so the state lives exactly as long as the element.
CListLabelElementUI::CListLabelElementUI()
    : m_state(*this)
{}

std::wstring CListLabelElementUI::GetClass() const
{
    return L"ListLabelElementUI";
}

void* CListLabelElementUI::GetInterface(std::wstring_view name)
{
    // "ListItem" is the name CListSelection::AsListItem asks for. Answering it makes the control
    // indexed and selectable.
    if (name == L"ListItem")
        return static_cast<IListItemUI*>(this);
    if (name == L"ListLabelElement" || name == L"ListElement")
        return this;
    return CControlUI::GetInterface(name);
}

bool CListLabelElementUI::Activate()
{
    // The owner selects the item, taking focus, only when the base activation succeeds.
    if (!CControlUI::Activate())
        return false;
    if (GetOwner() != nullptr)
        GetOwner()->SelectItem(GetIndex(), true);
    return true;
}

UISize CListLabelElementUI::EstimateSize(UISize available)
{
    UISize size = CControlUI::EstimateSize(available);
    // A height of 0 means the control sets none, so the owner's item height or the fallback is
    // used.
    if (size.cy == 0)
        size.cy = m_state.DefaultHeight();
    return size;
}

void CListLabelElementUI::DoEvent(TEventUI& event)
{
    if (m_state.HandleEvent(event))
        return;
    CControlUI::DoEvent(event);
}

void CListLabelElementUI::PaintBkColor(IRenderContext& context)
{
    m_state.PaintBackground(context);
    // The state background goes first, and the control's own background colour paints over it.
    CControlUI::PaintBkColor(context);
}

void CListLabelElementUI::PaintText(IRenderContext& context)
{
    DrawItemText(context, GetPos());
}

void CListLabelElementUI::DrawItemText(IRenderContext& context, const UIRect& rc)
{
    const std::wstring label = GetText();
    if (label.empty())
        return;
    const TListInfoUI* info = GetOwner() != nullptr ? GetOwner()->GetListInfo() : nullptr;
    UIRect textRc = rc;
    UINT style = GetTextStyle();
    UIFontSpec font = GetFontSpec();
    UIColor color = m_state.TextColor();
    if (info != nullptr) {
        // When owned, the shared style replaces the control's own. The control's font is kept only
        // if it set one (GetFont not -1).
        textRc.Deflate(Scale(info->textPadding));
        style = info->textStyle;
        if (GetFont() == -1 && GetManager() != nullptr)
            font = GetManager()->GetFont(info->font);
    }
    if (color >> 24 == 0)
        color = CurrentTextColor();
    // Single-line and no-prefix are added to whatever style applies.
    context.DrawText(label, textRc, font, color, style | text::kSingleLine | text::kNoPrefix);
}

}  // namespace dw::ui

/*
 * A drop-down list control that owns its item controls but never lays them out or paints them
 * itself: a CComboDropDown pop-up borrows them while open. m_selection must hear of every insert,
 * removal and reorder. m_dropDown is non-null while a pop-up object exists. Removal, disabling,
 * hiding, a manager change and destruction all close the pop-up first, and the pop-up calls
 * OnDropDownClosed to clear the pointer. The closed combo paints a state image, the selected
 * item's text and a chevron, and lets the keyboard, the wheel and clicks move the selection or
 * toggle the list.
 */
#include "ui/core/controls/CComboUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIString.h"
#include "ui/core/controls/CComboDropDown.h"
#include "ui/core/controls/IListItemUI.h"

namespace dw::ui {

namespace {

// F4 toggles the list, like Alt+Down and Alt+Up.
constexpr UINT kVkF4 = 0x73;

}  // namespace

CComboUI::CComboUI()
{
    // The first padding applies to items in the list. The combo's own text padding leaves the
    // arrow area clear on the right.
    m_info.textPadding = {10, 0, 10, 0};
    m_textPadding = {8, 0, kArrowAreaWidth, 0};
}

CComboUI::~CComboUI()
{
    // The pop-up borrows the items; take them back before they are deleted with the combo.
    if (m_dropDown != nullptr)
        m_dropDown->Dismiss();
}

std::wstring CComboUI::GetClass() const
{
    return L"ComboUI";
}

void* CComboUI::GetInterface(std::wstring_view name)
{
    if (name == L"Combo")
        return this;
    if (name == L"IListOwner")
        return static_cast<IListOwnerUI*>(this);
    return CContainerUI::GetInterface(name);
}

// The combo is a tab stop only while enabled.
UINT CComboUI::GetControlFlags() const
{
    return IsEnabled() ? UIFLAG_TABSTOP : 0;
}

// ---- items ----------------------------------------------------------------------------------

bool CComboUI::Add(CControlUI* control)
{
    // Goes through AddAt so that the selection and an open pop-up are updated too.
    return AddAt(control, GetCount());
}

bool CComboUI::AddAt(CControlUI* control, int index)
{
    // Out-of-range indexes are clamped. Example: index 99 with 3 items inserts at 3, the end.
    index = std::clamp(index, 0, GetCount());
    if (!CContainerUI::AddAt(control, index))
        return false;
    // Only after a successful insert, so the selected index shifts past the new item.
    m_selection.ItemInserted(index);
    // An open list re-borrows the items so the new one appears.
    if (m_dropDown != nullptr)
        m_dropDown->Refresh();
    return true;
}

bool CComboUI::Remove(CControlUI* control, bool doNotDestroy)
{
    const int index = GetItemIndex(control);
    return index >= 0 && RemoveAt(index, doNotDestroy);
}

bool CComboUI::RemoveAt(int index, bool doNotDestroy)
{
    if (index < 0 || index >= GetCount())
        return false;
    // Items in an open list are on another window; close it before the item goes.
    CloseDropDown();
    // DetachItem runs while the item is still in the container; ItemRemoved runs only after the
    // base removal succeeds.
    m_selection.DetachItem(index);
    if (!CContainerUI::RemoveAt(index, doNotDestroy))
        return false;
    m_selection.ItemRemoved(index);
    Invalidate();
    return true;
}

void CComboUI::RemoveAll()
{
    CloseDropDown();
    m_selection.Clear();
    CContainerUI::RemoveAll();
    Invalidate();
}

bool CComboUI::SetItemIndex(CControlUI* control, int index)
{
    // The selected control is captured before the move so the selection can find its new index
    // afterwards.
    CControlUI* selected = m_selection.SelectedItem();
    if (!CContainerUI::SetItemIndex(control, index))
        return false;
    m_selection.ItemsReordered(selected);
    return true;
}

// ---- selection ------------------------------------------------------------------------------

bool CComboUI::SelectItem(int index, bool takeFocus, bool notify)
{
    // -1 is accepted and clears the selection; any other index outside the items fails.
    if (index < -1 || index >= GetCount())
        return false;
    if (index >= 0) {
        CControlUI* control = GetItemAt(index);
        // Only visible, enabled controls that are list items can be selected.
        if (CListSelection::AsListItem(control) == nullptr || !control->IsOwnVisible() ||
            !control->IsEnabled())
            return false;
    }
    // Focus is not taken while the pop-up is open.
    if (takeFocus && IsEnabled() && m_dropDown == nullptr)
        SetFocus();
    // Reselecting the current index reports success without notifying.
    if (index == GetCurSel())
        return true;
    const int previous = m_selection.MoveTo(index);
    if (m_dropDown != nullptr)
        m_dropDown->EnsureVisible(index);
    Invalidate();
    // "itemselect" carries the new index in wParam and the previous one in lParam.
    if (notify)
        SendNotify(notify::kItemSelect, static_cast<WPARAM>(index), previous);
    return true;
}

// Walks from `from` in one direction and stops at either end. A start outside the items returns -1
// at once. Example: with 3 items and item 2 selected, Down starts at 3 and finds nothing.
int CComboUI::FindSelectableItem(int from, bool forward) const
{
    // Items of a combo are never laid out here, so only their own visibility counts.
    for (int i = from; i >= 0 && i < GetCount(); i += forward ? 1 : -1) {
        CControlUI* control = GetItemAt(i);
        if (control->IsOwnVisible() && control->IsEnabled() &&
            CListSelection::AsListItem(control) != nullptr)
            return i;
    }
    return -1;
}

// Returns true for the four navigation keys even when nothing moves, so the key counts as handled.
// Up with no selection starts from the last item, and Down starts from the first.
bool CComboUI::HandleSelectionKey(UINT key)
{
    int target = -1;
    switch (key) {
        case VK_UP:
            target = FindSelectableItem(GetCurSel() < 0 ? GetCount() - 1 : GetCurSel() - 1, false);
            break;
        case VK_DOWN:
            target = FindSelectableItem(GetCurSel() < 0 ? 0 : GetCurSel() + 1, true);
            break;
        case VK_HOME:
            target = FindSelectableItem(0, true);
            break;
        case VK_END:
            target = FindSelectableItem(GetCount() - 1, false);
            break;
        default:
            return false;
    }
    if (target >= 0)
        SelectItem(target, false, true);
    return true;
}

// ---- drop-down ------------------------------------------------------------------------------

bool CComboUI::IsDropDownOpen() const
{
    return m_dropDown != nullptr;
}

bool CComboUI::OpenDropDown()
{
    if (m_dropDown != nullptr)
        return true;
    if (!IsVisible() || !IsEnabled() || m_manager == nullptr)
        return false;
    auto* dropDown = new CComboDropDown(*this);
    m_dropDown = dropDown;
    if (!dropDown->Open()) {
        // Open failed before a window existed; the object is ours to delete.
        m_dropDown = nullptr;
        delete dropDown;
        return false;
    }
    // The pushed state lasts while the list is open and is cleared in OnDropDownClosed.
    SetButtonState(m_buttonState | UISTATE_PUSHED);
    SendNotify(notify::kDropDown);
    return true;
}

void CComboUI::CloseDropDown()
{
    if (m_dropDown != nullptr)
        m_dropDown->Dismiss();
}

void CComboUI::OnDropDownPick(int index)
{
    // The close is posted rather than immediate, so the pop-up is not destroyed while it is still
    // dispatching the click that led here.
    SelectItem(index, false, true);
    if (m_dropDown != nullptr)
        m_dropDown->CloseLater();
}

void CComboUI::OnDropDownClosed()
{
    // Called by the pop-up just before it deletes itself, so the pointer must be dropped here.
    m_dropDown = nullptr;
    SetButtonState(m_buttonState & ~UISTATE_PUSHED);
    Invalidate();
}

// Width comes from dropboxsize.cx when set, otherwise from the combo. Height comes from
// dropboxsize.cy, or else sums the visible items, falling back to itemheight (or 24) for an item
// that estimates no height. Example at 96 DPI: five items of 24 give 120 + 2 = 122, then clamped
// between 24 and kMaxAutoDropHeight.
UIRect CComboUI::ComputeDropBoxRect(const UIRect& combo, const UIRect& workArea) const
{
    const int width = m_dropBoxSize.cx > 0 ? Scale(m_dropBoxSize.cx) : combo.GetWidth();
    int height = Scale(m_dropBoxSize.cy);
    if (height <= 0) {
        // Fit the items, up to a limit beyond which the list scrolls.
        int itemsHeight = 0;
        for (int i = 0; i < GetCount(); ++i) {
            CControlUI* item = GetItemAt(i);
            if (!item->IsOwnVisible())
                continue;
            const UISize size = item->EstimateSize({width, 0});
            itemsHeight +=
                size.cy > 0 ? size.cy : Scale(m_info.itemHeight > 0 ? m_info.itemHeight : 24);
        }
        height = std::clamp(itemsHeight + 2, Scale(24), Scale(kMaxAutoDropHeight));
    }
    UIRect rc{combo.left, combo.bottom, combo.left + width, combo.bottom + height};
    // No room below: open upwards, when there is more room above.
    if (!workArea.IsEmpty() && rc.bottom > workArea.bottom &&
        combo.top - workArea.top > workArea.bottom - combo.bottom)
        rc = {combo.left, combo.top - height, combo.left + width, combo.top};
    // Shifts left to fit the right edge, but never past the work area's left edge.
    if (!workArea.IsEmpty() && rc.right > workArea.right)
        rc.Offset(std::max(workArea.left, workArea.right - width) - rc.left, 0);
    return rc;
}

// ---- input ----------------------------------------------------------------------------------

void CComboUI::DoInit()
{
    // Applies a "cursel" that could not be selected while the attributes were parsed, unless
    // something selected an item since.
    if (m_initialSel >= 0 && GetCurSel() < 0)
        SelectItem(m_initialSel, false, false);
    m_initialSel = -1;
}

bool CComboUI::Activate()
{
    // The list opens only if the base activation succeeds.
    if (!CContainerUI::Activate())
        return false;
    return OpenDropDown();
}

void CComboUI::SetButtonState(UINT state)
{
    if (state == m_buttonState)
        return;
    m_buttonState = state;
    Invalidate();
}

void CComboUI::DoEvent(TEventUI& event)
{
    switch (event.Type) {
        case UIEventType::ButtonDown:
        case UIEventType::DblClick:
            if (IsEnabled()) {
                SetFocus();
                // A press toggles the list.
                if (m_dropDown != nullptr)
                    CloseDropDown();
                else
                    Activate();
            }
            return;
        case UIEventType::ButtonUp:
            return;
        case UIEventType::MouseEnter:
            if (IsEnabled())
                SetButtonState(m_buttonState | UISTATE_HOT);
            return;
        case UIEventType::MouseLeave:
            SetButtonState(m_buttonState & ~UISTATE_HOT);
            return;
        case UIEventType::ScrollWheel:
            if (m_dropDown != nullptr) {
                // The wheel scrolls an open list; on a closed combo it moves the selection like Up
                // and Down.
                m_dropDown->Scroll(event.wParam == SB_LINEUP);
                return;
            }
            if (IsEnabled())
                HandleSelectionKey(event.wParam == SB_LINEUP ? VK_UP : VK_DOWN);
            return;
        case UIEventType::KeyDown: {
            if (!IsEnabled())
                break;
            const bool alt = (event.wKeyState & UIKEYSTATE_ALT) != 0;
            if (m_dropDown != nullptr) {
                // With the list open, these keys close it; other navigation keys move the
                // selection inside the open list.
                if (event.chKey == VK_ESCAPE || event.chKey == VK_RETURN || event.chKey == kVkF4 ||
                    (alt && event.chKey == VK_UP)) {
                    CloseDropDown();
                    return;
                }
                if (HandleSelectionKey(event.chKey))
                    return;
                break;
            }
            // With the list closed, these keys open it.
            if (event.chKey == VK_RETURN || event.chKey == VK_SPACE || event.chKey == kVkF4 ||
                (alt && event.chKey == VK_DOWN)) {
                Activate();
                return;
            }
            if (HandleSelectionKey(event.chKey))
                return;
            break;
        }
        case UIEventType::KillFocus:
            CContainerUI::DoEvent(event);
            return;
        default:
            break;
    }
    CContainerUI::DoEvent(event);
}

// ---- tree and geometry ----------------------------------------------------------------------

void CComboUI::SetEnabled(bool enabled)
{
    if (!enabled)
        CloseDropDown();
    CContainerUI::SetEnabled(enabled);
}

void CComboUI::SetVisible(bool visible)
{
    if (!visible)
        CloseDropDown();
    CContainerUI::SetVisible(visible);
}

void CComboUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    // The borrowed items are tied to the old manager, so the list closes before the combo moves.
    if (manager != m_manager)
        CloseDropDown();
    CContainerUI::SetManager(manager, parent, init);
}

CControlUI* CComboUI::FindControl(FindControlProc proc, void* data, UINT flags)
{
    // Hit tests stop at the combo: its items are not on this window. Searches by name or
    // class still reach them.
    if ((flags & UIFIND_HITTEST) != 0)
        return CControlUI::FindControl(proc, data, flags);
    return CContainerUI::FindControl(proc, data, flags);
}

void CComboUI::SetPos(UIRect rc, bool needInvalidate)
{
    // The items are laid out by the pop-up, not inside the combo.
    CControlUI::SetPos(rc, needInvalidate);
}

void CComboUI::Move(UISize offset, bool needInvalidate)
{
    // Like SetPos, this bypasses the container so the borrowed items are not moved.
    CControlUI::Move(offset, needInvalidate);
}

UISize CComboUI::EstimateSize(UISize available)
{
    // The size ignores the items, which are never laid out inside the combo.
    return CControlUI::EstimateSize(available);
}

std::wstring CComboUI::GetText() const
{
    // Empty when nothing is selected; otherwise the selected item's text.
    if (GetCurSel() < 0 || GetCurSel() >= GetCount())
        return {};
    return GetItemAt(GetCurSel())->GetText();
}

// ---- painting -------------------------------------------------------------------------------

void CComboUI::DoPaint(IRenderContext& context, const UIRect& paint)
{
    // Only the combo itself: its items are painted by the pop-up.
    CControlUI::DoPaint(context, paint);
}

UIRect CComboUI::ArrowRect() const
{
    const UIRect& rc = GetPos();
    // The rightmost kArrowAreaWidth scaled pixels, never wider than the combo.
    const int width = std::min(Scale(kArrowAreaWidth), rc.GetWidth());
    return {rc.right - width, rc.top, rc.right, rc.bottom};
}

void CComboUI::PaintStatusImage(IRenderContext& context)
{
    // Priority runs disabled, pushed, hot, focused, then normal; each is used only if non-empty.
    const std::wstring* image = &m_normalImage;
    if (!IsEnabled() && !m_disabledImage.empty())
        image = &m_disabledImage;
    else if ((m_buttonState & UISTATE_PUSHED) != 0 && !m_pushedImage.empty())
        image = &m_pushedImage;
    else if ((m_buttonState & UISTATE_HOT) != 0 && !m_hotImage.empty())
        image = &m_hotImage;
    else if (IsFocused() && !m_focusedImage.empty())
        image = &m_focusedImage;
    if (!image->empty())
        DrawImage(context, *image);

    const UIRect arrow = ArrowRect();
    if (!m_arrowImage.empty()) {
        DrawImage(context, m_arrowImage, &arrow);
        return;
    }
    // A chevron in the arrow area, pointing up while the list is open.
    const UIColor color = m_arrowColor >> 24 != 0 ? m_arrowColor : CurrentTextColor();
    const int cx = (arrow.left + arrow.right) / 2;
    const int cy = (arrow.top + arrow.bottom) / 2;
    const int half = Scale(4);
    const int rise = Scale(2);
    // With dir 1 both arms meet at (cx, cy + rise), below their outer ends, so the chevron points
    // down. An open list gives -1 and points it up. The line width is Scale(2), but at least 1.
    const int dir = m_dropDown != nullptr ? -1 : 1;
    context.DrawLine({cx - half, cy - dir * rise}, {cx, cy + dir * rise},
                     Scale(2) > 1 ? Scale(2) : 1, color);
    context.DrawLine({cx, cy + dir * rise}, {cx + half, cy - dir * rise},
                     Scale(2) > 1 ? Scale(2) : 1, color);
}

void CComboUI::PaintText(IRenderContext& context)
{
    if (GetCurSel() < 0 || GetCurSel() >= GetCount())
        return;
    CControlUI* control = GetItemAt(GetCurSel());
    IListItemUI* item = CListSelection::AsListItem(control);
    if (item == nullptr)
        return;
    UIRect rc = GetPos();
    rc.Deflate(GetTextPadding());
    // A text colour with zero alpha lets the item draw its own text.
    if (GetTextColor() >> 24 == 0) {
        item->DrawItemText(context, rc);
        return;
    }
    // The combo's own colour and font win over the items' look for the closed combo.
    context.DrawText(control->GetText(), rc, GetFontSpec(), CurrentTextColor(),
                     (GetTextStyle() | text::kSingleLine | text::kNoPrefix | text::kEndEllipsis));
}

void CComboUI::PaintBorder(IRenderContext& context)
{
    // The hot border is drawn only while hot or pushed, with a non-transparent colour and a border
    // size above 0; otherwise the container's border is used.
    if ((m_buttonState & (UISTATE_HOT | UISTATE_PUSHED)) != 0 && m_hotBorderColor >> 24 != 0 &&
        GetBorderSize() > 0) {
        const UISize round = GetBorderRound();
        context.DrawRect(GetPos(), GetBorderSize(), m_hotBorderColor, round.cx, round.cy);
        return;
    }
    CContainerUI::PaintBorder(context);
}

// ---- attributes -----------------------------------------------------------------------------

#define DW_COMBO_IMAGE_SETTER(Name, member)                                                        \
    void CComboUI::Name(const std::wstring& image)                                                 \
    {                                                                                              \
        if (member == image)                                                                       \
            return;                                                                                \
        member = image;                                                                            \
        Invalidate();                                                                              \
    }

// Each generated setter skips the repaint when the image string is unchanged.
DW_COMBO_IMAGE_SETTER(SetNormalImage, m_normalImage)
DW_COMBO_IMAGE_SETTER(SetHotImage, m_hotImage)
DW_COMBO_IMAGE_SETTER(SetPushedImage, m_pushedImage)
DW_COMBO_IMAGE_SETTER(SetFocusedImage, m_focusedImage)
DW_COMBO_IMAGE_SETTER(SetDisabledImage, m_disabledImage)
DW_COMBO_IMAGE_SETTER(SetArrowImage, m_arrowImage)
#undef DW_COMBO_IMAGE_SETTER

void CComboUI::SetArrowColor(UIColor color)
{
    // Unchanged colours cause no repaint.
    if (color == m_arrowColor)
        return;
    m_arrowColor = color;
    Invalidate();
}

void CComboUI::SetHotBorderColor(UIColor color)
{
    if (color == m_hotBorderColor)
        return;
    m_hotBorderColor = color;
    Invalidate();
}

// Chained to CContainerUI's table, with extra rows from ListInfoAttributeRows bound to m_info.
const CAttributeTable& CComboUI::Attributes()
{
    using attr::Color;
    using attr::Text;
    using C = CComboUI;
    // clang-format off
    static const CAttributeTable table(&CContainerUI::Attributes(), {
        {L"dropboxsize", [](CControlUI& c, std::wstring_view v) {
            const auto size = ParseSize(v);
            // A value ParseSize rejects leaves the size unchanged.
            if (!size)
                return AttributeResult::Malformed;
            static_cast<C&>(c).SetDropBoxSize(*size);
            return AttributeResult::Ok;
        }},
        {L"dropbox", Text<&C::SetDropBoxAttributeList>},
        {L"arrowcolor", Color<&C::SetArrowColor>},
        {L"hotbordercolor", Color<&C::SetHotBorderColor>},
        {L"normalimage", Text<&C::SetNormalImage>},
        {L"hotimage", Text<&C::SetHotImage>},
        {L"pushedimage", Text<&C::SetPushedImage>},
        {L"focusedimage", Text<&C::SetFocusedImage>},
        {L"disabledimage", Text<&C::SetDisabledImage>},
        {L"arrowimage", Text<&C::SetArrowImage>},
        {L"cursel", [](CControlUI& c, std::wstring_view v) {
            // The builder sets attributes before it adds the items; DoInit applies it.
            const auto index = ParseInt(v);
            if (!index)
                return AttributeResult::Malformed;
            auto& combo = static_cast<C&>(c);
            // When the selection fails, for instance because the items are not yet added, the
            // index is kept for DoInit. The attribute reports Ok either way.
            if (!combo.SelectItem(*index, false, false))
                combo.m_initialSel = *index;
            return AttributeResult::Ok;
        }},
    }, ListInfoAttributeRows([](CControlUI& c) -> TListInfoUI& { return static_cast<C&>(c).m_info; }));
    // clang-format on
    return table;
}

const CAttributeTable& CComboUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw::ui

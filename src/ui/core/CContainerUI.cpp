/*
 * Holds, lays out, paints and routes events to a list of child controls, with optional scroll
 * bars. Add and AddAt attach a child to this container's manager. The Remove calls detach a child
 * and, when auto-destroy is on, either delete it at once or hand it to the manager for cleanup
 * during dispatch. SetPos places the container and then its children in the client rect, which is
 * the item rect minus the inset and any visible bars; SetChildrenPos and the row or column layout
 * in LayoutLinear both end in ProcessScrollBar, and a bar that appears or disappears triggers one
 * more layout pass. Scrolling clamps to the bar ranges and shifts the non-floating children by the
 * difference, while painting, hit testing and key or wheel handling all use the same client rect
 * and bars.
 */
#include "ui/core/CContainerUI.h"

#include <algorithm>

#include "platform/TextCase.h"
#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CScrollBarUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIString.h"

namespace dw::ui {

namespace {
// Used when no positive step has been set, and scaled like the other sizes.
constexpr int kDefaultScrollStep = 8;
}

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI()
{
    // Children first: their destructors reap themselves from the manager while the manager
    // still knows this container.
    RemoveAll();
    // The bars are deleted only after RemoveAll, which resets their scroll positions.
    delete m_vScroll;
    delete m_hScroll;
}

std::wstring CContainerUI::GetClass() const
{
    return L"ContainerUI";
}

void* CContainerUI::GetInterface(std::wstring_view name)
{
    if (name == L"Container")
        return this;
    return CControlUI::GetInterface(name);
}

// ---- children -------------------------------------------------------------------------------

CControlUI* CContainerUI::GetItemAt(int index) const
{
    // An out-of-range index gives null, as does any index on an empty container.
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

int CContainerUI::GetItemIndex(CControlUI* control) const
{
    // A linear search that returns -1 when the control is not a child.
    const auto it = std::find(m_items.begin(), m_items.end(), control);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

bool CContainerUI::SetItemIndex(CControlUI* control, int index)
{
    const int current = GetItemIndex(control);
    // The target must already be a valid position. With 3 children, index 3 fails. Moving the
    // child at 0 to 2 erases it, leaving 2 items, and then inserts it last.
    if (current < 0 || index < 0 || index >= GetCount())
        return false;
    if (current == index)
        return true;
    m_items.erase(m_items.begin() + current);
    m_items.insert(m_items.begin() + index, control);
    NeedUpdate();
    return true;
}

bool CContainerUI::Add(CControlUI* control)
{
    return AddAt(control, GetCount());
}

bool CContainerUI::AddAt(CControlUI* control, int index)
{
    // Rejects null, the container itself, a control that already has a parent, and an index past
    // the end. An index equal to GetCount appends.
    if (control == nullptr || control == this || control->GetParent() != nullptr || index < 0 ||
        index > GetCount())
        return false;
    m_items.insert(m_items.begin() + index, control);
    // With a manager, the child is initialised through it. Without one, only the child's parent
    // link is set.
    if (m_manager != nullptr)
        m_manager->InitControls(control, this);
    else
        control->SetManager(nullptr, this, false);
    // The child's inherited visibility follows the container. A layout is requested only when the
    // container is visible.
    control->SetInternVisible(IsVisible());
    if (IsVisible())
        NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy)
{
    const int index = GetItemIndex(control);
    if (index < 0)
        return false;
    return RemoveAt(index, doNotDestroy);
}

bool CContainerUI::RemoveAt(int index, bool doNotDestroy)
{
    CControlUI* control = GetItemAt(index);
    if (control == nullptr)
        return false;
    CPaintManagerUI* manager = m_manager;
    // The manager drops its references to the child before the child is detached and possibly
    // deleted.
    if (manager != nullptr)
        manager->ReapObjects(control);
    m_items.erase(m_items.begin() + index);
    control->SetManager(nullptr, nullptr, false);
    // doNotDestroy overrides auto-destroy. With delayed destroy on and an event being dispatched,
    // the manager frees the child later instead of it being deleted here.
    if (!doNotDestroy && m_autoDestroy) {
        if (manager != nullptr && m_delayedDestroy && manager->IsDispatching())
            manager->AddDelayedCleanup(control);
        else
            delete control;
    }
    NeedUpdate();
    return true;
}

void CContainerUI::RemoveAll()
{
    // Removes from the back, with the same reap, detach and destroy steps as RemoveAt.
    while (!m_items.empty()) {
        CControlUI* control = m_items.back();
        if (m_manager != nullptr)
            m_manager->ReapObjects(control);
        m_items.pop_back();
        control->SetManager(nullptr, nullptr, false);
        if (m_autoDestroy) {
            if (m_manager != nullptr && m_delayedDestroy && m_manager->IsDispatching())
                m_manager->AddDelayedCleanup(control);
            else
                delete control;
        }
    }
    // With no children left, both bars scroll back to the start.
    if (m_vScroll != nullptr)
        m_vScroll->SetScrollPos(0);
    if (m_hScroll != nullptr)
        m_hScroll->SetScrollPos(0);
    NeedUpdate();
}

// ---- layout parameters ----------------------------------------------------------------------

UIRect CContainerUI::GetInset() const
{
    // The inset is stored unscaled; callers receive the scaled value.
    return Scale(m_inset);
}

void CContainerUI::SetInset(const UIRect& inset)
{
    if (m_inset == inset)
        return;
    m_inset = inset;
    NeedUpdate();
}

int CContainerUI::GetChildPadding() const
{
    return Scale(m_childPadding);
}

void CContainerUI::SetChildPadding(int padding)
{
    // A negative padding is ignored rather than stored.
    if (padding < 0 || m_childPadding == padding)
        return;
    m_childPadding = padding;
    NeedUpdate();
}

void CContainerUI::SetChildAlign(UINT align)
{
    if (m_childAlign == align)
        return;
    m_childAlign = align;
    NeedUpdate();
}

void CContainerUI::SetChildVAlign(UINT align)
{
    if (m_childVAlign == align)
        return;
    m_childVAlign = align;
    NeedUpdate();
}

// ---- scrolling ------------------------------------------------------------------------------

void CContainerUI::EnableScrollBar(bool enableVertical, bool enableHorizontal)
{
    // A new bar starts hidden; ProcessScrollBar shows it once the content overflows.
    if (enableVertical && m_vScroll == nullptr) {
        m_vScroll = new CScrollBarUI;
        m_vScroll->SetOwner(this);
        m_vScroll->SetVisible(false);
        m_vScroll->SetManager(m_manager, this, false);
    } else if (!enableVertical && m_vScroll != nullptr) {
        // The manager forgets the bar before it is deleted.
        if (m_manager != nullptr)
            m_manager->ReapObjects(m_vScroll);
        delete m_vScroll;
        m_vScroll = nullptr;
    }
    if (enableHorizontal && m_hScroll == nullptr) {
        m_hScroll = new CScrollBarUI;
        m_hScroll->SetHorizontal(true);
        m_hScroll->SetOwner(this);
        m_hScroll->SetVisible(false);
        m_hScroll->SetManager(m_manager, this, false);
    } else if (!enableHorizontal && m_hScroll != nullptr) {
        if (m_manager != nullptr)
            m_manager->ReapObjects(m_hScroll);
        delete m_hScroll;
        m_hScroll = nullptr;
    }
    NeedUpdate();
}

UISize CContainerUI::GetScrollPos() const
{
    UISize pos;
    // A bar that exists but is hidden reports position 0 on its axis.
    if (m_vScroll != nullptr && m_vScroll->IsOwnVisible())
        pos.cy = m_vScroll->GetScrollPos();
    if (m_hScroll != nullptr && m_hScroll->IsOwnVisible())
        pos.cx = m_hScroll->GetScrollPos();
    return pos;
}

UISize CContainerUI::GetScrollRange() const
{
    UISize range;
    if (m_vScroll != nullptr && m_vScroll->IsOwnVisible())
        range.cy = m_vScroll->GetScrollRange();
    if (m_hScroll != nullptr && m_hScroll->IsOwnVisible())
        range.cx = m_hScroll->GetScrollRange();
    return range;
}

void CContainerUI::SetScrollPos(UISize pos)
{
    // Each axis is clamped to the range 0 to its bar's range. With a range of 120, a request of
    // 150 gives 120. A hidden bar has range 0, which pins that axis at 0.
    const UISize range = GetScrollRange();
    pos.cx = std::clamp(pos.cx, 0, range.cx);
    pos.cy = std::clamp(pos.cy, 0, range.cy);
    const UISize old = GetScrollPos();
    if (pos == old)
        return;
    if (m_vScroll != nullptr && m_vScroll->IsOwnVisible())
        m_vScroll->SetScrollPos(pos.cy);
    if (m_hScroll != nullptr && m_hScroll->IsOwnVisible())
        m_hScroll->SetScrollPos(pos.cx);
    // Children move by the old position minus the new one: scrolling down by 8 moves each child up
    // by 8, with no new layout.
    const UISize offset{old.cx - pos.cx, old.cy - pos.cy};
    for (CControlUI* child : m_items) {
        // Floating children stay put because they are placed against the item rect.
        if (child->IsVisible() && !child->IsFloat())
            child->Move(offset, false);
    }
    Invalidate();
}

int CContainerUI::GetScrollStepSize() const
{
    // A step of 0 or less falls back to the default.
    return Scale(m_scrollStep > 0 ? m_scrollStep : kDefaultScrollStep);
}

void CContainerUI::SetScrollStepSize(int step)
{
    if (step > 0)
        m_scrollStep = step;
}

void CContainerUI::LineUp()
{
    SetScrollPos({GetScrollPos().cx, GetScrollPos().cy - GetScrollStepSize()});
}
void CContainerUI::LineDown()
{
    SetScrollPos({GetScrollPos().cx, GetScrollPos().cy + GetScrollStepSize()});
}
void CContainerUI::PageUp()
{
    // A page is the client height less one step, so one step of the previous view stays visible,
    // and it is never less than one step. Height 100 with step 8 gives 92.
    const int page =
        std::max(GetClientRect().GetHeight() - GetScrollStepSize(), GetScrollStepSize());
    SetScrollPos({GetScrollPos().cx, GetScrollPos().cy - page});
}
void CContainerUI::PageDown()
{
    const int page =
        std::max(GetClientRect().GetHeight() - GetScrollStepSize(), GetScrollStepSize());
    SetScrollPos({GetScrollPos().cx, GetScrollPos().cy + page});
}
void CContainerUI::HomeUp()
{
    SetScrollPos({GetScrollPos().cx, 0});
}
void CContainerUI::EndDown()
{
    SetScrollPos({GetScrollPos().cx, GetScrollRange().cy});
}
void CContainerUI::LineLeft()
{
    SetScrollPos({GetScrollPos().cx - GetScrollStepSize(), GetScrollPos().cy});
}
void CContainerUI::LineRight()
{
    SetScrollPos({GetScrollPos().cx + GetScrollStepSize(), GetScrollPos().cy});
}
void CContainerUI::PageLeft()
{
    const int page =
        std::max(GetClientRect().GetWidth() - GetScrollStepSize(), GetScrollStepSize());
    SetScrollPos({GetScrollPos().cx - page, GetScrollPos().cy});
}
void CContainerUI::PageRight()
{
    const int page =
        std::max(GetClientRect().GetWidth() - GetScrollStepSize(), GetScrollStepSize());
    SetScrollPos({GetScrollPos().cx + page, GetScrollPos().cy});
}
void CContainerUI::HomeLeft()
{
    SetScrollPos({0, GetScrollPos().cy});
}
void CContainerUI::EndRight()
{
    SetScrollPos({GetScrollRange().cx, GetScrollPos().cy});
}

UIRect CContainerUI::GetClientRect() const
{
    UIRect rc = m_rcItem;
    rc.Deflate(GetInset());
    // Visible bars take their thickness from the right and bottom edges.
    if (m_vScroll != nullptr && m_vScroll->IsOwnVisible())
        rc.right -= m_vScroll->GetThickness();
    if (m_hScroll != nullptr && m_hScroll->IsOwnVisible())
        rc.bottom -= m_hScroll->GetThickness();
    // Clamped so that an inset larger than the control gives an empty rect instead of a negative
    // size.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

void CContainerUI::ProcessScrollBar(UIRect rc, int cxRequired, int cyRequired)
{
    bool relayout = false;
    if (m_vScroll != nullptr) {
        // The vertical bar is needed when the content is taller than the client height, and its
        // range is the overflow: 500 needed in a height of 300 gives a range of 200.
        const bool need = cyRequired > rc.GetHeight();
        if (need != m_vScroll->IsOwnVisible()) {
            m_vScroll->SetVisible(need);
            // Hiding a bar resets its position so the content is not left scrolled.
            if (!need)
                m_vScroll->SetScrollPos(0);
            relayout = true;
        }
        if (need) {
            m_vScroll->SetScrollRange(cyRequired - rc.GetHeight());
            // The bar is placed in the strip just right of rc.
            m_vScroll->SetPos({rc.right, rc.top, rc.right + m_vScroll->GetThickness(), rc.bottom});
        }
    }
    if (m_hScroll != nullptr) {
        const bool need = cxRequired > rc.GetWidth();
        if (need != m_hScroll->IsOwnVisible()) {
            m_hScroll->SetVisible(need);
            if (!need)
                m_hScroll->SetScrollPos(0);
            relayout = true;
        }
        if (need) {
            m_hScroll->SetScrollRange(cxRequired - rc.GetWidth());
            m_hScroll->SetPos(
                {rc.left, rc.bottom, rc.right, rc.bottom + m_hScroll->GetThickness()});
        }
    }
    // Showing or hiding a bar changes the client area once; the second pass cannot flip the
    // bar again because the content size does not depend on it in the other direction.
    static thread_local int depth = 0;
    // depth stops recursion: the nested SetChildrenPos calls ProcessScrollBar again, which will
    // not start another layout pass.
    if (relayout && depth == 0) {
        ++depth;
        SetChildrenPos(GetClientRect());
        --depth;
    }
}

// ---- control overrides ----------------------------------------------------------------------

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    // Children and bars get the manager before the container itself, and the bars are never
    // initialised here.
    for (CControlUI* child : m_items)
        child->SetManager(manager, this, init);
    if (m_vScroll != nullptr)
        m_vScroll->SetManager(manager, this, false);
    if (m_hScroll != nullptr)
        m_hScroll->SetManager(manager, this, false);
    CControlUI::SetManager(manager, parent, init);
}

CControlUI* CContainerUI::FindControl(FindControlProc proc, void* data, UINT flags)
{
    // The visible and enabled filters reject the whole subtree at once.
    if ((flags & UIFIND_VISIBLE) != 0 && !IsVisible())
        return nullptr;
    if ((flags & UIFIND_ENABLED) != 0 && !IsEnabled())
        return nullptr;
    const bool hitTest = (flags & UIFIND_HITTEST) != 0;
    // For hit tests, data points to the point being tested.
    const UIPoint* pt = hitTest ? static_cast<const UIPoint*>(data) : nullptr;
    if (hitTest && !m_rcItem.Contains(*pt))
        return nullptr;
    // With mouse children disabled, the container answers for its whole area.
    if (hitTest && !m_mouseChildEnabled)
        return CControlUI::FindControl(proc, data, flags);
    if ((flags & UIFIND_ME_FIRST) != 0) {
        if (CControlUI* me = CControlUI::FindControl(proc, data, flags))
            return me;
    }
    // Bars are tried before children, so a hit on a bar wins over content beneath it.
    for (CScrollBarUI* bar : {m_vScroll, m_hScroll}) {
        if (bar != nullptr && bar->IsOwnVisible()) {
            if (CControlUI* found = bar->FindControl(proc, data, flags))
                return found;
        }
    }
    const UIRect client = GetClientRect();
    const auto visit = [&](CControlUI* child) -> CControlUI* {
        // Outside the client area only floating children can be hit.
        if (hitTest && !child->IsFloat() && !client.Contains(*pt))
            return nullptr;
        return child->FindControl(proc, data, flags);
    };
    // TOP_FIRST walks from the last child, which is painted last.
    if ((flags & UIFIND_TOP_FIRST) != 0) {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            if (CControlUI* found = visit(*it))
                return found;
        }
    } else {
        for (CControlUI* child : m_items) {
            if (CControlUI* found = visit(child))
                return found;
        }
    }
    // Without ME_FIRST, the container itself is the fallback once no child matched.
    if ((flags & UIFIND_ME_FIRST) == 0)
        return CControlUI::FindControl(proc, data, flags);
    return nullptr;
}

void CContainerUI::SetVisible(bool visible)
{
    // Children are updated only when the container's own flag actually changes.
    if (m_visible == visible)
        return;
    CControlUI::SetVisible(visible);
    // Children receive the container's effective visibility, which includes its ancestors.
    for (CControlUI* child : m_items)
        child->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool visible)
{
    // Always propagates, because the effective visibility can change even when this container's
    // own flag does not.
    CControlUI::SetInternVisible(visible);
    for (CControlUI* child : m_items)
        child->SetInternVisible(IsVisible());
}

void CContainerUI::SetPos(UIRect rc, bool needInvalidate)
{
    CControlUI::SetPos(rc, needInvalidate);
    // The children are laid out after the container's rect is set, because GetClientRect reads
    // m_rcItem.
    SetChildrenPos(GetClientRect());
}

void CContainerUI::SetChildrenPos(const UIRect& client)
{
    const UISize scroll = GetScrollPos();
    int cxNeeded = 0;
    int cyNeeded = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = m_items[static_cast<size_t>(i)];
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        UIRect rc = client;
        rc.Deflate(child->GetPadding());
        // Each child fills the padded client rect unless it estimates a size. An estimate of {0,
        // 40} in a 200 by 300 rect gives 200 wide and 40 tall, before the min and max clamp.
        const UISize want = child->EstimateSize({rc.GetWidth(), rc.GetHeight()});
        int cx = want.cx > 0 ? want.cx : rc.GetWidth();
        int cy = want.cy > 0 ? want.cy : rc.GetHeight();
        // The upper bound is at least the minimum, so the clamp never gets a maximum below its
        // minimum.
        cx = std::clamp(cx, child->GetMinWidth(),
                        std::max(child->GetMinWidth(), child->GetMaxWidth()));
        cy = std::clamp(cy, child->GetMinHeight(),
                        std::max(child->GetMinHeight(), child->GetMaxHeight()));
        rc.right = rc.left + cx;
        rc.bottom = rc.top + cy;
        // The needed size includes padding and is unscrolled; the largest child decides whether a
        // bar is needed.
        cxNeeded = std::max(cxNeeded, cx + child->GetPadding().left + child->GetPadding().right);
        cyNeeded = std::max(cyNeeded, cy + child->GetPadding().top + child->GetPadding().bottom);
        // Only the placed rect is shifted by the scroll position.
        rc.Offset(-scroll.cx, -scroll.cy);
        child->SetPos(rc, false);
    }
    ProcessScrollBar(client, cxNeeded, cyNeeded);
}

void CContainerUI::SetFloatPos(int index)
{
    CControlUI* child = GetItemAt(index);
    if (child == nullptr || !child->IsFloat())
        return;
    const UIRect pos = child->GetFloatPos();
    const UIFloatPercent& pct = child->GetFloatPercent();
    const int w = m_rcItem.GetWidth();
    const int h = m_rcItem.GetHeight();
    UIRect rc;
    // Each edge is a fixed offset plus a fraction of the container size, measured from its
    // top-left. A left of 10 with 0.5 in a container 200 wide lands 110 in from m_rcItem.left.
    rc.left = m_rcItem.left + pos.left + static_cast<int>(pct.left * w);
    rc.top = m_rcItem.top + pos.top + static_cast<int>(pct.top * h);
    rc.right = m_rcItem.left + pos.right + static_cast<int>(pct.right * w);
    rc.bottom = m_rcItem.top + pos.bottom + static_cast<int>(pct.bottom * h);
    // A pos without a size takes the fixed (or estimated) size.
    const UISize want = child->EstimateSize({w, h});
    if (rc.right <= rc.left)
        rc.right = rc.left + std::max(want.cx, child->GetFixedWidth());
    if (rc.bottom <= rc.top)
        rc.bottom = rc.top + std::max(want.cy, child->GetFixedHeight());
    child->SetPos(rc, false);
}

void CContainerUI::Move(UISize offset, bool needInvalidate)
{
    CControlUI::Move(offset, needInvalidate);
    for (CControlUI* child : m_items) {
        if (child->IsVisible())
            child->Move(offset, false);
    }
    if (m_vScroll != nullptr && m_vScroll->IsOwnVisible())
        m_vScroll->Move(offset, false);
    if (m_hScroll != nullptr && m_hScroll->IsOwnVisible())
        m_hScroll->Move(offset, false);
}

void CContainerUI::DoPaint(IRenderContext& context, const UIRect& paint)
{
    // Nothing is painted when the dirty area misses this control.
    const UIRect area = paint.Intersect(m_rcItem);
    if (area.IsEmpty())
        return;
    CControlUI::DoPaint(context, paint);
    if (!m_items.empty()) {
        const UIRect client = GetClientRect();
        const UIRect clientArea = area.Intersect(client);
        for (CControlUI* child : m_items) {
            if (!child->IsVisible())
                continue;
            // Floating children are clipped to the container area; the others are clipped to the
            // client area, which excludes the inset and the bars.
            const UIRect clip = child->IsFloat() ? area : clientArea;
            if (clip.IsEmpty() || clip.Intersect(child->GetPos()).IsEmpty())
                continue;
            // The clip is pushed before each child and popped after it.
            context.PushClip(clip);
            child->DoPaint(context, clip);
            context.PopClip();
        }
    }
    // The bars are painted after the children, so they appear on top.
    for (CScrollBarUI* bar : {m_vScroll, m_hScroll}) {
        if (bar != nullptr && bar->IsOwnVisible() && !area.Intersect(bar->GetPos()).IsEmpty())
            bar->DoPaint(context, area);
    }
}

void CContainerUI::DoEvent(TEventUI& event)
{
    const bool vertical = m_vScroll != nullptr && m_vScroll->IsOwnVisible();
    const bool horizontal = m_hScroll != nullptr && m_hScroll->IsOwnVisible();
    // The wheel scrolls vertically when the vertical bar is shown, otherwise horizontally.
    // SB_LINEUP means up or left; any other value means down or right.
    if (event.Type == UIEventType::ScrollWheel && (vertical || horizontal)) {
        if (vertical)
            event.wParam == SB_LINEUP ? LineUp() : LineDown();
        else
            event.wParam == SB_LINEUP ? LineLeft() : LineRight();
        return;
    }
    // The arrow, page, home and end keys scroll only while the vertical bar is shown. Other keys
    // go to the base.
    if (event.Type == UIEventType::KeyDown && vertical) {
        switch (event.chKey) {
            case VK_UP:
                LineUp();
                return;
            case VK_DOWN:
                LineDown();
                return;
            case VK_PRIOR:
                PageUp();
                return;
            case VK_NEXT:
                PageDown();
                return;
            case VK_HOME:
                HomeUp();
                return;
            case VK_END:
                EndDown();
                return;
            default:
                break;
        }
    }
    CControlUI::DoEvent(event);
}

void CContainerUI::ReloadText()
{
    CControlUI::ReloadText();
    // The text of every child is reloaded too, after the container's own.
    for (CControlUI* child : m_items)
        child->ReloadText();
}

// Starts at the index clamped into range, then walks in one direction to the first child that is
// visible and enabled. It returns -1 when none is found or the container is empty. Index 10 with 4
// children starts at 3.
int CContainerUI::FindSelectable(int index, bool forward) const
{
    if (m_items.empty())
        return -1;
    index = std::clamp(index, 0, GetCount() - 1);
    for (int i = index; i >= 0 && i < GetCount(); i += forward ? 1 : -1) {
        const CControlUI* c = m_items[static_cast<size_t>(i)];
        if (c->IsVisible() && c->IsEnabled())
            return i;
    }
    return -1;
}

const CAttributeTable& CContainerUI::Attributes()
{
    using R = AttributeResult;
    // clang-format off
    static const CAttributeTable table(&CControlUI::Attributes(), {
        {L"inset", attr::Rect<&CContainerUI::SetInset>},
        {L"childpadding", attr::Count<&CContainerUI::SetChildPadding>},
        {L"childalign", [](CControlUI& c, std::wstring_view v) {
            // The value is compared after case folding. Anything but left, center or right is
            // Malformed and leaves the alignment unchanged.
            const std::wstring align = FoldCase(v);
            auto& container = static_cast<CContainerUI&>(c);
            if (align == L"left")
                container.SetChildAlign(text::kLeft);
            else if (align == L"center")
                container.SetChildAlign(text::kCenter);
            else if (align == L"right")
                container.SetChildAlign(text::kRight);
            else
                return R::Malformed;
            return R::Ok;
        }},
        {L"childvalign", [](CControlUI& c, std::wstring_view v) {
            const std::wstring align = FoldCase(v);
            auto& container = static_cast<CContainerUI&>(c);
            if (align == L"top")
                container.SetChildVAlign(text::kLeft);
            else if (align == L"vcenter" || align == L"center")
                container.SetChildVAlign(text::kVCenter);
            else if (align == L"bottom")
                container.SetChildVAlign(text::kBottom);
            else
                return R::Malformed;
            return R::Ok;
        }},
        {L"mousechild", attr::Bool<&CContainerUI::SetMouseChildEnabled>},
        {L"vscrollbar", [](CControlUI& c, std::wstring_view v) {
            // Switching one bar on or off keeps the other bar as it is.
            const auto on = ParseBool(v);
            if (!on)
                return R::Malformed;
            auto& container = static_cast<CContainerUI&>(c);
            container.EnableScrollBar(*on, container.m_hScroll != nullptr);
            return R::Ok;
        }},
        {L"hscrollbar", [](CControlUI& c, std::wstring_view v) {
            const auto on = ParseBool(v);
            if (!on)
                return R::Malformed;
            auto& container = static_cast<CContainerUI&>(c);
            container.EnableScrollBar(container.m_vScroll != nullptr, *on);
            return R::Ok;
        }},
        {L"vscrollbarstyle", [](CControlUI& c, std::wstring_view v) {
            auto& container = static_cast<CContainerUI&>(c);
            // A style creates the bar if needed, then applies the text as the bar's own attribute
            // list. Only a Malformed result is passed up; Unknown entries still yield Ok.
            container.EnableScrollBar(true, container.m_hScroll != nullptr);
            return container.m_vScroll->ApplyAttributeList(v) == R::Malformed ? R::Malformed : R::Ok;
        }},
        {L"hscrollbarstyle", [](CControlUI& c, std::wstring_view v) {
            auto& container = static_cast<CContainerUI&>(c);
            container.EnableScrollBar(container.m_vScroll != nullptr, true);
            return container.m_hScroll->ApplyAttributeList(v) == R::Malformed ? R::Malformed : R::Ok;
        }},
        {L"scrollstepsize", [](CControlUI& c, std::wstring_view v) {
            const auto step = ParseInt(v);
            // Zero or negative steps are Malformed here, while SetScrollStepSize ignores them
            // without a result.
            if (!step || *step <= 0)
                return R::Malformed;
            static_cast<CContainerUI&>(c).SetScrollStepSize(*step);
            return R::Ok;
        }},
        {L"autodestroy", [](CControlUI& c, std::wstring_view v) {
            const auto on = ParseBool(v);
            if (!on)
                return R::Malformed;
            static_cast<CContainerUI&>(c).m_autoDestroy = *on;
            return R::Ok;
        }},
        {L"delayeddestroy", [](CControlUI& c, std::wstring_view v) {
            const auto on = ParseBool(v);
            if (!on)
                return R::Malformed;
            static_cast<CContainerUI&>(c).m_delayedDestroy = *on;
            return R::Ok;
        }},
    });
    // clang-format on
    return table;
}

const CAttributeTable& CContainerUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw::ui

namespace dw::ui {

// Places visible children one after another along a row or column. Children with a positive
// estimate take it, clamped; the rest share whatever length is left over.
void CContainerUI::LayoutLinear(const UIRect& client, bool horizontal)
{
    // Main axis: x for a row, y for a column. "Len" is the size along it, "cross" across it.
    const auto mainLen = [horizontal](UISize s) { return horizontal ? s.cx : s.cy; };
    const auto crossLen = [horizontal](UISize s) { return horizontal ? s.cy : s.cx; };
    const int clientLen = horizontal ? client.GetWidth() : client.GetHeight();
    const int clientCross = horizontal ? client.GetHeight() : client.GetWidth();
    const int gap = GetChildPadding();
    const UISize scroll = GetScrollPos();

    struct Item {
        CControlUI* control;
        UIRect padding;
        UISize want;
        int len;  // -1 while it shares the rest
        // The main-axis bounds; maxLen is never below minLen.
        int minLen;
        int maxLen;
    };
    std::vector<Item> items;
    items.reserve(m_items.size());
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = m_items[static_cast<size_t>(i)];
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        Item item{child, child->GetPadding(), {}, -1, 0, 0};
        const int padCross = horizontal ? item.padding.top + item.padding.bottom
                                        : item.padding.left + item.padding.right;
        // The estimate is given only the cross size. A main size of 0 lets the child report its
        // own natural length.
        item.want = child->EstimateSize(horizontal ? UISize{0, clientCross - padCross}
                                                   : UISize{clientCross - padCross, 0});
        item.minLen = horizontal ? child->GetMinWidth() : child->GetMinHeight();
        item.maxLen =
            std::max(item.minLen, horizontal ? child->GetMaxWidth() : child->GetMaxHeight());
        // A positive estimate fixes the length, clamped. Otherwise the length stays -1 and the
        // child stretches.
        if (mainLen(item.want) > 0)
            item.len = std::clamp(mainLen(item.want), item.minLen, item.maxLen);
        items.push_back(item);
    }

    const auto padMain = [horizontal](const Item& it) {
        return horizontal ? it.padding.left + it.padding.right : it.padding.top + it.padding.bottom;
    };
    // Share the rest among the stretching children; one whose share breaks its min or max
    // takes that bound and leaves the sharing, and the rest is shared again.
    int share = 0;
    int stretchCount = 0;
    // Each round either fixes at least one stretching child or stops, so items.size() + 1 rounds
    // are enough.
    for (size_t round = 0; round <= items.size(); ++round) {
        stretchCount = 0;
        // used is the gaps between children plus each child's main padding plus the fixed lengths.
        int used = items.empty() ? 0 : gap * static_cast<int>(items.size() - 1);
        for (const Item& it : items) {
            used += padMain(it);
            if (it.len >= 0)
                used += it.len;
            else
                ++stretchCount;
        }
        if (stretchCount == 0)
            break;
        // With a client of 300, 100 used and 2 stretching children, each gets 100. If one has a
        // max of 60, it is fixed at 60, and the next round gives the other 140.
        share = std::max(0, clientLen - used) / stretchCount;
        bool changed = false;
        for (Item& it : items) {
            if (it.len < 0 && (share < it.minLen || share > it.maxLen)) {
                it.len = std::clamp(share, it.minLen, it.maxLen);
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    // The pixels lost to rounding go to the last stretching child.
    int remainder = 0;
    if (stretchCount > 0) {
        int used = items.empty() ? 0 : gap * static_cast<int>(items.size() - 1);
        for (const Item& it : items)
            used += padMain(it) + (it.len >= 0 ? it.len : share);
        // Integer division drops up to stretchCount - 1 pixels. For example, 101 shared by 2 gives
        // 50 each and a remainder of 1.
        remainder = std::max(0, clientLen - used);
    }

    // When a child still stretches and the content fits, total equals clientLen, so alignment has
    // no effect.
    int total = items.empty() ? 0 : gap * static_cast<int>(items.size() - 1);
    for (const Item& it : items)
        total += padMain(it) + (it.len >= 0 ? it.len : share);
    total += remainder;

    // Alignment along the main axis when the children do not fill it.
    int pos = horizontal ? client.left - scroll.cx : client.top - scroll.cy;
    const UINT mainAlign = horizontal ? m_childAlign : m_childVAlign;
    // Alignment applies only when there is slack: center adds half of it, and right or bottom adds
    // all of it before the first child.
    if (total < clientLen) {
        if ((horizontal && mainAlign == text::kCenter) ||
            (!horizontal && mainAlign == text::kVCenter))
            pos += (clientLen - total) / 2;
        else if ((horizontal && mainAlign == text::kRight) ||
                 (!horizontal && mainAlign == text::kBottom))
            pos += clientLen - total;
    }

    int crossNeeded = 0;
    // Found so that the remainder goes to one child only, the last one that stretches.
    int lastStretch = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].len < 0)
            lastStretch = static_cast<int>(i);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        int len = it.len >= 0 ? it.len : share;
        if (static_cast<int>(i) == lastStretch)
            len += remainder;
        const int padBefore = horizontal ? it.padding.left : it.padding.top;
        const int padAfter = horizontal ? it.padding.right : it.padding.bottom;
        const int crossBefore = horizontal ? it.padding.top : it.padding.left;
        const int crossAfter = horizontal ? it.padding.bottom : it.padding.right;
        const int crossAvail = clientCross - crossBefore - crossAfter;
        const int crossMin = horizontal ? it.control->GetMinHeight() : it.control->GetMinWidth();
        const int crossMax =
            std::max(crossMin, horizontal ? it.control->GetMaxHeight() : it.control->GetMaxWidth());
        // The cross size is the estimate or the available cross space, clamped to the child's
        // cross bounds.
        int cross = crossLen(it.want) > 0 ? crossLen(it.want) : crossAvail;
        cross = std::clamp(cross, crossMin, crossMax);
        int crossPos =
            (horizontal ? client.top - scroll.cy : client.left - scroll.cx) + crossBefore;
        const UINT crossAlign = horizontal ? m_childVAlign : m_childAlign;
        // The cross alignment comes from the other axis's setting: vertical alignment for a row,
        // horizontal alignment for a column.
        if ((horizontal && crossAlign == text::kVCenter) ||
            (!horizontal && crossAlign == text::kCenter))
            crossPos += (crossAvail - cross) / 2;
        else if ((horizontal && crossAlign == text::kBottom) ||
                 (!horizontal && crossAlign == text::kRight))
            crossPos += crossAvail - cross;
        // Includes the cross padding; the largest value decides the bar on the cross axis.
        crossNeeded = std::max(crossNeeded, cross + crossBefore + crossAfter);

        // The position advances by the padding before, the length, the padding after and the gap.
        pos += padBefore;
        const UIRect rc = horizontal ? UIRect{pos, crossPos, pos + len, crossPos + cross}
                                     : UIRect{crossPos, pos, crossPos + cross, pos + len};
        it.control->SetPos(rc, false);
        pos += len + padAfter + gap;
    }
    // The main-axis total and the largest cross extent decide which bars are needed.
    if (horizontal)
        ProcessScrollBar(client, total, crossNeeded);
    else
        ProcessScrollBar(client, crossNeeded, total);
}

}  // namespace dw::ui

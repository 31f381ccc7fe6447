/*
 * A pop-up menu window. Init drops any earlier window, creates a 1x1 pop-up at the point, then
 * sizes it with MeasureMenu and places it with PlaceMenu within the screen work area before
 * showing it. CreateControl maps the Menu and MenuElement tags to a vertical layout and a button.
 * The first click posts the item's name to the owner and closes the menu; deactivation and Escape
 * close it without a report.
 */
#include "ui/core/CMenuWnd.h"

#include <algorithm>
#include <cwctype>

#include "platform/TextCase.h"
#include "ui/core/CButtonUI.h"
#include "ui/core/CContainerUI.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CVerticalLayoutUI.h"

namespace dw::ui {

namespace {

constexpr const wchar_t* kMenuElementClass = L"MenuElement";

}  // namespace

bool CMenuWnd::Init(CWindowWnd& owner, const std::wstring& xml, UIPoint point, UINT alignment)
{
    // An owner without a message loop cannot host a menu, so Init fails.
    if (owner.GetMessageLoop() == nullptr)
        return false;
    return Init(*owner.GetMessageLoop(), owner.GetHWND(), xml, point, alignment);
}

bool CMenuWnd::Init(CMessageLoop& loop, HWND owner, const std::wstring& xml, UIPoint point,
                    UINT alignment)
{
    // A reused object drops its old window first; clearing m_chosen lets the new menu report a
    // click.
    DestroyWindow();
    m_xml = xml;
    m_owner = owner;
    m_chosen = false;
    // The final size is only known once the layout exists, so the window starts as a 1x1 rectangle
    // at the point.
    if (!Create(loop, owner, L"menu", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                {point.x, point.y, point.x + 1, point.y + 1}))
        return false;
    const UISize size = MeasureMenu();
    MoveWindow(PlaceMenu(point, alignment, size, loop.GetBackend().GetScreenWorkArea(point)));
    ShowWindow(true, true);
    return true;
}

UISize CMenuWnd::MeasureMenu()
{
    // A size the layout gives wins when both sides are positive.
    const UISize fromLayout = m_pm.GetInitSize();
    if (fromLayout.cx > 0 && fromLayout.cy > 0)
        return fromLayout;
    CControlUI* root = m_pm.GetRoot();
    int width = root != nullptr && root->GetFixedWidth() > 0 ? root->GetFixedWidth()
                                                             : m_pm.Scale(kDefaultWidth);
    int height = 0;
    if (auto* container = dynamic_cast<CContainerUI*>(root); container != nullptr) {
        for (int i = 0; i < container->GetCount(); ++i) {
            CControlUI* item = container->GetItemAt(i);
            if (item == nullptr || !item->IsVisible())
                continue;
            // For example, one item of fixed height 30 and one with none, at scale 1, give 30 + 30
            // = 60. An item's fixed width can only widen the menu, and max keeps the height at
            // least 1 when no item is visible.
            height += item->GetFixedHeight() > 0 ? item->GetFixedHeight()
                                                 : m_pm.Scale(kDefaultItemHeight);
            width = std::max(width, item->GetFixedWidth());
        }
    }
    return {width, std::max(height, 1)};
}

UIRect CMenuWnd::PlaceMenu(UIPoint point, UINT alignment, UISize size, const UIRect& workArea)
{
    // Right opens leftwards only without Left; with both bits set, Left wins.
    int left = (alignment & kAlignRight) != 0 && (alignment & kAlignLeft) == 0 ? point.x - size.cx
                                                                               : point.x;
    int top = (alignment & kAlignBottom) != 0 && (alignment & kAlignTop) == 0 ? point.y - size.cy
                                                                              : point.y;
    if (!workArea.IsEmpty()) {
        // Clamped into the work area: with right 1920, x 1900 and width 160, left becomes 1760. A
        // menu wider than the area keeps its left edge visible, and an empty area skips clamping.
        left = std::max(workArea.left, std::min(left, workArea.right - size.cx));
        top = std::max(workArea.top, std::min(top, workArea.bottom - size.cy));
    }
    return {left, top, left + size.cx, top + size.cy};
}

CControlUI* CMenuWnd::CreateControl(const std::wstring& className)
{
    if (EqualsIgnoringCase(className, L"Menu"))
        return new CVerticalLayoutUI();
    if (EqualsIgnoringCase(className, kMenuElementClass))
        return new CButtonUI();
    // Any other class name gets nullptr.
    return nullptr;
}

void CMenuWnd::Notify(TNotifyUI& msg)
{
    // m_chosen ignores a second click that arrives before the menu closes.
    if (msg.sType == notify::kClick && msg.pSender != nullptr && !m_chosen) {
        m_chosen = true;
        CMessageLoop* loop = GetMessageLoop();
        // wParam carries the raw pointer while ownership goes to the loop, which keeps the string
        // until the message is handled. If the owner is gone, nothing is posted and the string is
        // freed here.
        auto name = std::make_shared<const std::wstring>(msg.pSender->GetName());
        const WPARAM wParam = reinterpret_cast<WPARAM>(name.get());
        if (loop != nullptr && loop->IsWindow(m_owner))
            loop->PostMessageOwning(m_owner, WM_MENUCLICK, wParam, 0, std::move(name));
        Close();
        return;
    }
    WindowImplBase::Notify(msg);
}

LRESULT CMenuWnd::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM /*lParam*/, bool& handled)
{
    handled = false;
    if ((msg == WM_ACTIVATE && wParam == WA_INACTIVE) ||
        (msg == WM_KEYDOWN && wParam == VK_ESCAPE)) {
        Close();
        // Deactivation is left unhandled so default processing continues; only Escape is marked
        // handled.
        handled = msg == WM_KEYDOWN;
    }
    return 0;
}

}  // namespace dw::ui

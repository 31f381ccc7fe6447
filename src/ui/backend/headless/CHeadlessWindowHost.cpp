/*
 * Stands in for a native window. It keeps geometry, visibility and state in memory and delivers
 * the messages a native window would send straight to the CWindowWnd. The constructor registers
 * the host under the window's handle and Destroy unregisters it, after which Deliver returns 0.
 * Maximize and Restore go through SetRect, so they send WM_MOVE and WM_SIZE too. Invalidate only
 * records repaint areas until Paint clears them and draws the whole client area.
 */
#include "ui/backend/headless/CHeadlessWindowHost.h"

#include "ui/backend/headless/CHeadlessBackend.h"
#include "ui/core/CWindowWnd.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIWindowStyles.h"

namespace dw::ui::headless {

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

}  // namespace

CHeadlessWindowHost::CHeadlessWindowHost(CHeadlessBackend& backend, CWindowWnd& window,
                                         const WindowCreateParams& params, PaintCallback paint)
    : m_backend(backend),
      m_window(&window),
      m_hwnd(window.GetHWND()),
      m_params(params),
      m_paint(std::move(paint)),
      m_caption(params.caption),
      m_topMost(params.topMost)
{
    // A width or height of zero or less falls back to the default, so {10, 20, 10, 20} becomes
    // {10, 20, 650, 500}.
    const int width = params.rect.GetWidth() > 0 ? params.rect.GetWidth() : kDefaultWidth;
    const int height = params.rect.GetHeight() > 0 ? params.rect.GetHeight() : kDefaultHeight;
    m_rect = {params.rect.left, params.rect.top, params.rect.left + width,
              params.rect.top + height};
    m_backend.RegisterHost(m_hwnd, this);
}

CHeadlessWindowHost::~CHeadlessWindowHost()
{
    Destroy();
}

LRESULT CHeadlessWindowHost::Deliver(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_window == nullptr)
        return 0;
    return m_window->DeliverHostMessage(msg, wParam, lParam);
}

void CHeadlessWindowHost::SetRect(const UIRect& screenRect)
{
    const UIRect old = m_rect;
    m_rect = screenRect;
    // A size below the minimum grows from the left and top edges: with a 300x200 minimum, {0, 0,
    // 100, 100} becomes {0, 0, 300, 200}.
    if (m_rect.GetWidth() < m_minSize.cx)
        m_rect.right = m_rect.left + m_minSize.cx;
    if (m_rect.GetHeight() < m_minSize.cy)
        m_rect.bottom = m_rect.top + m_minSize.cy;
    // As a native window does, the window hears of its new size and position at once.
    const HWND self = m_hwnd;
    if (old.left != m_rect.left || old.top != m_rect.top)
        Deliver(WM_MOVE, 0, MakeLParam(m_rect.left, m_rect.top));
    // WM_MOVE may lead the window to destroy itself, which unregisters this host; WM_SIZE is then
    // skipped.
    if (m_backend.GetHost(self) == this &&
        (old.GetWidth() != m_rect.GetWidth() || old.GetHeight() != m_rect.GetHeight()))
        Deliver(WM_SIZE, m_maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MakeLParam(m_rect.GetWidth(), m_rect.GetHeight()));
}

void CHeadlessWindowHost::Show(ShowCommand command)
{
    switch (command) {
        case ShowCommand::Hide:
            m_visible = false;
            if (m_backend.GetActiveWindow() == m_hwnd)
                m_backend.SetActive(nullptr);
            break;
        case ShowCommand::Show:
            m_visible = true;
            Activate();
            break;
        case ShowCommand::ShowNoActivate:
            m_visible = true;
            break;
        case ShowCommand::Minimize:
            m_visible = true;
            m_minimized = true;
            if (m_backend.GetActiveWindow() == m_hwnd)
                m_backend.SetActive(nullptr);
            // The maximized flag is kept, so Restore after Maximize and then Minimize still
            // returns to the saved rectangle.
            Deliver(WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case ShowCommand::Maximize:
            m_visible = true;
            m_minimized = false;
            if (!m_maximized) {
                // The rectangle is saved only when the window is not yet maximized, so a repeated
                // Maximize keeps the restore rectangle.
                m_restoredRect = m_rect;
                m_maximized = true;
                // The centre picks the screen, for example (320, 240) for {0, 0, 640, 480}.
                const UIPoint middle{(m_rect.left + m_rect.right) / 2,
                                     (m_rect.top + m_rect.bottom) / 2};
                SetRect(m_backend.GetScreenWorkArea(middle));
            }
            Activate();
            break;
        case ShowCommand::Restore:
            m_visible = true;
            m_minimized = false;
            if (m_maximized) {
                m_maximized = false;
                SetRect(m_restoredRect);
            }
            Activate();
            break;
    }
}

void CHeadlessWindowHost::Activate()
{
    if (m_visible && m_window != nullptr)
        m_backend.SetActive(m_hwnd);
}

void CHeadlessWindowHost::Invalidate(const UIRect& rc)
{
    ++m_invalidateCount;
    // An empty rectangle means the whole window, and any other is clipped to it: {600, 400, 700,
    // 500} on a 640x480 window adds {600, 400, 640, 480}. Requests accumulate by union.
    const UIRect whole{0, 0, m_rect.GetWidth(), m_rect.GetHeight()};
    m_invalid = m_invalid.Union(rc.IsEmpty() ? whole : rc.Intersect(whole));
}

void CHeadlessWindowHost::Destroy()
{
    if (m_window == nullptr)
        return;
    m_window = nullptr;
    m_paint = nullptr;
    m_visible = false;
    m_backend.UnregisterHost(m_hwnd);
}

void CHeadlessWindowHost::Paint(IRenderContext& context)
{
    // The record is cleared before painting, so repaint requests made by the paint callback count
    // toward the next render.
    m_invalidateCount = 0;
    m_invalid = {};
    if (m_paint)
        m_paint(context, {0, 0, m_rect.GetWidth(), m_rect.GetHeight()});
}

}  // namespace dw::ui::headless

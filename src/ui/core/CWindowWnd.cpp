/*
 * Runs a window's lifecycle on top of a CMessageLoop and a backend IWindowHost. Create registers a
 * handle with the loop, builds the host (whose paint callback calls PaintWindow), then sends
 * WM_CREATE. DestroyWindow reverses this with the full message sequence. Host-facing calls forward
 * to m_host and do nothing without one, while handle-facing calls (timers, messages, enabling) go
 * through the loop and need m_hWnd. ShowModal shares a stack ModalState with Close and
 * DestroyWindow through m_modal: Close stores the result, destruction sets done, and that ends
 * ShowModal's nested loop.
 */
#include "ui/core/CWindowWnd.h"

#include <algorithm>

#include "ui/core/CMessageLoop.h"
#include "ui/core/UIMessages.h"

namespace dw::ui {

// Lives on ShowModal's stack. result starts as IDCANCEL, so a window destroyed without Close
// reports cancel, and done is what the nested loop waits for.
struct CWindowWnd::ModalState {
    UINT result = IDCANCEL;
    bool done = false;
};

CWindowWnd::CWindowWnd() = default;

CWindowWnd::~CWindowWnd()
{
    if (m_hWnd == nullptr)
        return;
    // Deleted while the window exists: remove it without calling into the half-destroyed object.
    if (m_modal != nullptr)
        m_modal->done = true;
    // Same order as DestroyWindow but without messages or OnFinalMessage: BeginDestroy, then the
    // host's Destroy, then UnregisterWindow.
    HWND self = m_hWnd;
    m_loop->BeginDestroy(self);
    if (m_host) {
        m_host->Destroy();
        m_host.reset();
    }
    m_loop->UnregisterWindow(self);
}

IUIBackend* CWindowWnd::GetBackend() const
{
    return m_loop == nullptr ? nullptr : &m_loop->GetBackend();
}

bool CWindowWnd::Create(CMessageLoop& loop, HWND parent, const std::wstring& caption, DWORD style,
                        DWORD exStyle, const UIRect& rect)
{
    // A second Create on a live window fails rather than registering a new handle.
    if (m_hWnd != nullptr)
        return false;
    m_loop = &loop;
    // The handle exists before the host is built and is unregistered again below if the backend
    // returns no host.
    m_hWnd = loop.RegisterWindow(*this, parent);

    WindowCreateParams params;
    params.caption = caption;
    params.rect = rect;
    // Only a non-popup with a caption or thick frame gets the desktop frame; WS_POPUP | WS_CAPTION
    // is still frameless because WS_POPUP wins.
    const bool desktopFrame =
        (style & WS_POPUP) == 0 && (style & (WS_CAPTION | WS_THICKFRAME)) != 0;
    params.frameless = !desktopFrame;
    params.toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    params.topMost = (exStyle & WS_EX_TOPMOST) != 0;
    // A parent the loop does not know as a window is ignored, so the new window is then unowned.
    params.owner = loop.IsWindow(parent) ? parent : nullptr;
    // The callback captures this; both the destructor and DestroyWindow destroy the host before
    // the object can go away.
    m_host = loop.GetBackend().CreateWindowHost(
        *this, params,
        [this](IRenderContext& context, const UIRect& invalid) { PaintWindow(context, invalid); });
    if (!m_host) {
        loop.UnregisterWindow(m_hWnd);
        m_hWnd = nullptr;
        return false;
    }
    // A WM_CREATE handler returning -1 cancels creation through a full DestroyWindow, including
    // OnFinalMessage, so the object may already be deleted when false is returned.
    if (HandleMessage(WM_CREATE, 0, 0) == -1) {
        DestroyWindow();
        return false;
    }
    // A WM_CREATE handler may have destroyed the window itself, which clears m_hWnd.
    if (m_hWnd == nullptr)
        return false;
    // Disabling and showing happen after WM_CREATE, so the handler runs before any WM_SHOWWINDOW;
    // WS_EX_NOACTIVATE shows without activation.
    if ((style & WS_DISABLED) != 0)
        loop.EnableWindow(m_hWnd, false);
    if ((style & WS_VISIBLE) != 0)
        ShowWindow(true, (exStyle & WS_EX_NOACTIVATE) == 0);
    return true;
}

void CWindowWnd::DestroyWindow()
{
    // m_destroying turns re-entrant calls, for example from a WM_DESTROY handler, into no-ops.
    if (m_hWnd == nullptr || m_destroying)
        return;
    m_destroying = true;
    CMessageLoop& loop = *m_loop;
    HWND self = m_hWnd;
    // Owned windows are destroyed first, each with its own full message sequence, while this owner
    // still exists.
    for (HWND owned : loop.GetOwnedWindows(self)) {
        if (CWindowWnd* window = loop.FromHandle(owned))
            window->DestroyWindow();
    }
    loop.BeginDestroy(self);
    HandleMessage(WM_DESTROY, 0, 0);
    if (m_host) {
        m_host->Destroy();
        m_host.reset();
    }
    // WM_NCDESTROY is sent after the host is closed but while m_hWnd is still set.
    HandleMessage(WM_NCDESTROY, 0, 0);
    loop.UnregisterWindow(self);
    // Cleared before OnFinalMessage, so any method called from there treats the window as gone.
    m_hWnd = nullptr;
    m_destroying = false;
    // Setting done ends ShowModal's loop; clearing m_modal keeps a later Close from writing into
    // the finished state.
    if (m_modal != nullptr) {
        m_modal->done = true;
        m_modal = nullptr;
    }
    // Last step because an override may delete this; nothing touches members afterwards.
    OnFinalMessage(self);
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus)
{
    if (!m_host)
        return;
    if (!show)
        m_host->Show(ShowCommand::Hide);
    else
        m_host->Show(takeFocus ? ShowCommand::Show : ShowCommand::ShowNoActivate);
    TellShown();
}

void CWindowWnd::TellShown()
{
    if (m_hWnd != nullptr && m_host)
        HandleMessage(WM_SHOWWINDOW, IsWindowVisible() && !IsIconic() ? 1 : 0, 0);
}

void CWindowWnd::ShowWindowCommand(int command)
{
    if (!m_host)
        return;
    switch (command) {
        case SW_HIDE:
            m_host->Show(ShowCommand::Hide);
            break;
        case SW_SHOWNOACTIVATE:
            m_host->Show(ShowCommand::ShowNoActivate);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            m_host->Show(ShowCommand::Minimize);
            break;
        case SW_SHOWMAXIMIZED:
            m_host->Show(ShowCommand::Maximize);
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            m_host->Show(ShowCommand::Restore);
            break;
        // Any other command, SW_SHOW included, shows with activation.
        default:
            m_host->Show(ShowCommand::Show);
            break;
    }
    TellShown();
}

UINT CWindowWnd::ShowModal()
{
    if (m_hWnd == nullptr)
        return IDCANCEL;
    // Only locals after the loop: the object may be gone by then.
    CMessageLoop& loop = *m_loop;
    const HWND self = m_hWnd;
    // The owner is disabled only if it was enabled, so a modal window over an already disabled
    // owner does not re-enable it on return.
    const HWND owner = loop.GetOwner(self);
    const bool ownerWasEnabled = owner != nullptr && loop.IsWindowEnabled(owner);
    ModalState state;
    // Points to a stack object; Close, DestroyWindow and the destructor reach it through m_modal
    // while the loop runs.
    m_modal = &state;
    if (ownerWasEnabled)
        loop.EnableWindow(owner, false);
    ShowWindow(true, true);

    // Runs nested until destruction sets done or the handle is no longer a window.
    loop.RunUntil([&] { return state.done || !loop.IsWindow(self); });

    // The owner is re-enabled and activated only if it still exists and is visible, so it gets the
    // keyboard back.
    if (ownerWasEnabled && loop.IsWindow(owner)) {
        loop.EnableWindow(owner, true);
        CWindowWnd* ownerWindow = loop.FromHandle(owner);
        if (ownerWindow != nullptr && ownerWindow->IsWindowVisible() &&
            ownerWindow->GetHost() != nullptr)
            ownerWindow->GetHost()->Activate();
    }
    // A quit ended the loop while the window still exists: it is no longer modal.
    if (loop.IsWindow(self))
        m_modal = nullptr;
    return state.result;
}

void CWindowWnd::Close(UINT result)
{
    if (m_hWnd == nullptr)
        return;
    // The result is stored at once so ShowModal returns it whatever later destroys the window;
    // WM_CLOSE also carries it in wParam.
    if (m_modal != nullptr)
        m_modal->result = result;
    PostMessage(WM_CLOSE, result, 0);
}

void CWindowWnd::CenterWindow()
{
    if (!m_host)
        return;
    const UIRect rc = m_host->GetRect();
    // Example: a 400x300 window centred on an owner at (100,100)-(900,700) gets left
    // 100+(800-400)/2 = 300 and top 100+(600-300)/2 = 250.
    const UIPoint middle{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    UIRect area = m_loop->GetBackend().GetScreenWorkArea(middle);
    UIRect centreOn = area;
    // The owner replaces the work area as the target only when visible and not minimised; the
    // clamp then uses the work area of the owner's screen.
    const HWND owner = m_loop->GetOwner(m_hWnd);
    if (CWindowWnd* ownerWindow = m_loop->FromHandle(owner);
        ownerWindow != nullptr && ownerWindow->IsWindowVisible() && !ownerWindow->IsIconic()) {
        centreOn = ownerWindow->GetWindowRect();
        const UIPoint ownerMiddle{(centreOn.left + centreOn.right) / 2,
                                  (centreOn.top + centreOn.bottom) / 2};
        area = m_loop->GetBackend().GetScreenWorkArea(ownerMiddle);
    }
    const int width = rc.GetWidth();
    const int height = rc.GetHeight();
    int left = centreOn.left + (centreOn.GetWidth() - width) / 2;
    int top = centreOn.top + (centreOn.GetHeight() - height) / 2;
    // Keep the window on its screen when it fits there.
    if (!area.IsEmpty()) {
        // min keeps the right or bottom edge inside; max wins when the window is larger than the
        // area, pinning it to the left or top. For area 0..1920, width 400 and left 1700, left
        // becomes min(1700, 1520) = 1520.
        left = std::max(area.left, std::min(left, area.right - width));
        top = std::max(area.top, std::min(top, area.bottom - height));
    }
    m_host->SetRect({left, top, left + width, top + height});
}

void CWindowWnd::SetIcon(const std::wstring& imagePath)
{
    if (m_host)
        m_host->SetIcon(imagePath);
}

void CWindowWnd::SetTopMost(bool topMost)
{
    if (m_host)
        m_host->SetTopMost(topMost);
}

void CWindowWnd::SetCaption(const std::wstring& caption)
{
    if (m_host)
        m_host->SetCaption(caption);
}

bool CWindowWnd::IsWindowVisible() const
{
    return m_host && m_host->IsVisible();
}

bool CWindowWnd::IsIconic() const
{
    return m_host && m_host->IsMinimized();
}

bool CWindowWnd::IsZoomed() const
{
    return m_host && m_host->IsMaximized();
}

void CWindowWnd::EnableWindow(bool enable)
{
    if (m_hWnd != nullptr)
        m_loop->EnableWindow(m_hWnd, enable);
}

bool CWindowWnd::IsWindowEnabled() const
{
    return m_hWnd != nullptr && m_loop->IsWindowEnabled(m_hWnd);
}

UIRect CWindowWnd::GetWindowRect() const
{
    return m_host ? m_host->GetRect() : UIRect{};
}

void CWindowWnd::MoveWindow(const UIRect& screenRect)
{
    if (m_host)
        m_host->SetRect(screenRect);
}

void CWindowWnd::ResizeClient(int width, int height)
{
    if (!m_host)
        return;
    const UIRect rc = m_host->GetRect();
    // Sets the outer rect; GetClientRect takes its size from that same rect, so the client becomes
    // width by height.
    m_host->SetRect({rc.left, rc.top, rc.left + width, rc.top + height});
}

LRESULT CWindowWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd == nullptr ? 0 : m_loop->SendMessage(m_hWnd, msg, wParam, lParam);
}

void CWindowWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd != nullptr)
        m_loop->PostMessage(m_hWnd, msg, wParam, lParam);
}

bool CWindowWnd::SetTimer(UINT id, UINT elapseMs)
{
    return m_hWnd != nullptr && m_loop->SetTimer(m_hWnd, id, elapseMs);
}

void CWindowWnd::KillTimer(UINT id)
{
    if (m_hWnd != nullptr)
        m_loop->KillTimer(m_hWnd, id);
}

UIRect CWindowWnd::GetClientRect() const
{
    if (!m_host)
        return {};
    const UIRect rc = m_host->GetRect();
    // No frame is subtracted: the client area has the host rect's size, starting at 0,0.
    return {0, 0, rc.GetWidth(), rc.GetHeight()};
}

void CWindowWnd::Invalidate(const UIRect& rc)
{
    if (m_host)
        m_host->Invalidate(rc);
}

void CWindowWnd::SetCapture(bool capture)
{
    if (m_host)
        m_host->SetCapture(capture);
}

void CWindowWnd::SetCursor(CursorShape shape)
{
    if (m_host)
        m_host->SetCursor(shape);
}

void CWindowWnd::SetImeCursorRect(const UIRect& rc)
{
    if (m_host)
        m_host->SetImeCursorRect(rc);
}

LRESULT CWindowWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The base handles nothing itself and forwards every message to DefWindowProc.
    return DefWindowProc(msg, wParam, lParam);
}

bool CWindowWnd::IsInputMessage(UINT msg)
{
    return (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) ||
           (msg >= WM_KEYDOWN && msg <= WM_SYSKEYUP) || msg == WM_IME_COMPOSITION;
}

LRESULT CWindowWnd::DeliverHostMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Messages arriving after the handle is gone are dropped.
    if (m_hWnd == nullptr)
        return 0;
    if (IsInputMessage(msg) && !m_loop->IsWindowEnabled(m_hWnd)) {
        // The user reaches for a window that a modal window blocks: bring the modal one forward.
        if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
            // Every visible owned window is activated, not only the modal one.
            for (HWND owned : m_loop->GetOwnedWindows(m_hWnd)) {
                CWindowWnd* window = m_loop->FromHandle(owned);
                if (window != nullptr && window->IsWindowVisible() && window->GetHost() != nullptr)
                    window->GetHost()->Activate();
            }
        }
        // A disabled window swallows all its input, key messages included.
        return 0;
    }
    return HandleMessage(msg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND /*hwnd*/) {}

void CWindowWnd::PaintWindow(IRenderContext& /*context*/, const UIRect& /*invalid*/) {}

// Unhandled messages return 0, except WM_NCHITTEST, where HTCLIENT makes the whole window client
// area.
LRESULT CWindowWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (msg) {
        case WM_CLOSE:
            DestroyWindow();
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are reserved in Win32, so they are masked off
            // before comparing.
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    ShowWindowCommand(SW_MINIMIZE);
                    break;
                case SC_MAXIMIZE:
                    ShowWindowCommand(SW_SHOWMAXIMIZED);
                    break;
                case SC_RESTORE:
                    ShowWindowCommand(SW_RESTORE);
                    break;
                case SC_CLOSE:
                    // SC_CLOSE goes through WM_CLOSE, so a HandleMessage override sees the close
                    // request; the default then destroys the window.
                    SendMessage(WM_CLOSE, 0, 0);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_NCHITTEST:
            return HTCLIENT;
        default:
            return 0;
    }
}

}  // namespace dw::ui

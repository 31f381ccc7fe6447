#include "shell/CDisplayCheck.h"

#include <optional>

#include "platform/screen/IScreenInfo.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CWindowWnd.h"

namespace dw {

CDisplayCheck::CDisplayCheck(ui::CWindowWnd& window, ui::CPaintManagerUI& manager,
                             platform::IScreenInfo* screens)
    : m_window(window),
      m_manager(manager),
      m_screens(screens)
{}

void CDisplayCheck::StoreScreenSize()
{
    if (m_screens != nullptr) {
        if (const std::optional<platform::ScreenMetrics> screen = m_screens->PrimaryScreen()) {
            m_screenWidth = screen->widthPixels;
            m_screenHeight = screen->heightPixels;
            return;
        }
    }
    if (ui::IUIBackend* backend = m_window.GetBackend()) {
        const ui::UIRect screen = backend->GetScreenRect({0, 0});
        m_screenWidth = screen.GetWidth();
        m_screenHeight = screen.GetHeight();
    }
}

void CDisplayCheck::Run()
{
    const bool wasVisible = m_window.IsWindowVisible() && !m_window.IsIconic();
    // A minimised window is restored so that its size can be set; a hidden one is sized where
    // it is, without being shown for a moment (it would flash up from the tray).
    if (m_window.IsIconic())
        m_window.SendMessage(ui::WM_SYSCOMMAND, ui::SC_RESTORE, 0);

    const ui::UIRect rect = m_window.GetWindowRect();
    const int centreX = (rect.left + rect.right) / 2;
    const int centreY = (rect.top + rect.bottom) / 2;
    int width = 0;
    int height = 0;
    if (m_screens != nullptr) {
        if (const std::optional<platform::ScreenMetrics> screen =
                m_screens->ScreenNearest(centreX, centreY)) {
            width = screen->widthPixels;
            height = screen->heightPixels;
        }
    } else if (ui::IUIBackend* backend = m_window.GetBackend()) {
        const ui::UIRect screen = backend->GetScreenRect({centreX, centreY});
        width = screen.GetWidth();
        height = screen.GetHeight();
    }
    m_dpi = (width > mainwnd::kLargeScreenMinWidth && height > mainwnd::kLargeScreenMinHeight)
                ? mainwnd::kLargeScreenDPI
                : mainwnd::kNormalDPI;

    // The window's size is given at 96 DPI and then scaled with the chosen DPI.
    ui::CPaintManagerUI::SetAllDPI(mainwnd::kNormalDPI);
    m_window.ResizeClient(mainwnd::kCheckedWidth, mainwnd::kCheckedHeight);
    ui::CPaintManagerUI::SetAllDPI(m_dpi);
    m_window.ResizeClient(m_manager.Scale(mainwnd::kCheckedWidth),
                          m_manager.Scale(mainwnd::kCheckedHeight));
    m_window.CenterWindow();
    m_window.ShowWindow(wasVisible);
}

void CDisplayCheck::OnDisplayChange()
{
    m_displayChanged = true;
    Run();
}

void CDisplayCheck::OnRootResized()
{
    if (!m_displayChanged)
        return;
    m_displayChanged = false;
    Run();
}

}  // namespace dw

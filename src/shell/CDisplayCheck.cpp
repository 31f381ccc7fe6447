#include "shell/CDisplayCheck.h"

#include <optional>

#include "platform/screen/IScreenInfo.h"
#include "shell/MainWindowFit.h"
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

    const ui::UIRect current = m_window.GetWindowRect();
    const MainWindowFit fit = FitMainWindow({mainwnd::kCheckedWidth, mainwnd::kCheckedHeight},
                                            ScreenUnder(current), current);
    m_dpi = fit.dpi;
    // Every window draws at the main window's density, so that the texts of the pop-ups match
    // its texts; windows opened later start at it too.
    ui::CPaintManagerUI::SetAllDPI(m_dpi);
    m_window.MoveWindow(fit.rect);
    m_window.ShowWindow(wasVisible);
}

ScreenArea CDisplayCheck::ScreenUnder(const ui::UIRect& window) const
{
    const int centreX = (window.left + window.right) / 2;
    const int centreY = (window.top + window.bottom) / 2;
    ScreenArea area;
    if (m_screens != nullptr) {
        const std::optional<platform::ScreenMetrics> screen =
            m_screens->ScreenNearest(centreX, centreY);
        if (!screen)
            return area;
        const auto rect = [](const platform::ScreenRectangle& r) {
            return ui::UIRect{r.x, r.y, r.x + r.width, r.y + r.height};
        };
        area.geometry = rect(screen->geometry);
        area.available = rect(screen->available);
        // A screen that tells only its pixels is taken as unscaled, at the desktop's origin.
        if (area.geometry.IsEmpty())
            area.geometry = {0, 0, screen->widthPixels, screen->heightPixels};
        return area;
    }
    if (ui::IUIBackend* backend = m_window.GetBackend()) {
        area.geometry = backend->GetScreenRect({centreX, centreY});
        area.available = backend->GetScreenWorkArea({centreX, centreY});
    }
    return area;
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

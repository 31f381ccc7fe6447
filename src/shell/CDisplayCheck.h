#pragma once

// Fits the main window to the screen it is on (MainWindowFit): the density its skin is drawn at,
// which every other window then takes too, and its place, centred in the screen's available
// area and never larger than it; the window is shown or hidden as it was. Also keeps the primary
// screen's size in device pixels, which the lighting sent to the devices needs.
//
// A display change is checked at once and once more when the window's root has its new size
// (the desktop may resize the window after the change). UI thread only.

#include "shell/MainWindowFit.h"
#include "shell/MainWndMessages.h"

namespace dw::platform {
class IScreenInfo;
}

namespace dw::ui {
class CPaintManagerUI;
class CWindowWnd;
}  // namespace dw::ui

namespace dw {

class CDisplayCheck {
public:
    // screens may be null: the window library's backend answers for the screens then.
    CDisplayCheck(ui::CWindowWnd& window, ui::CPaintManagerUI& manager,
                  platform::IScreenInfo* screens);

    // Reads the primary screen's size.
    void StoreScreenSize();
    // Fits the window to the screen nearest its centre.
    void Run();
    // The display changed: checks now and again at the root's next resize.
    void OnDisplayChange();
    // The root was resized: the check after a display change.
    void OnRootResized();

    int Dpi() const { return m_dpi; }
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }

private:
    // The screen nearest the window's centre; empty when nothing is known of it.
    ScreenArea ScreenUnder(const ui::UIRect& window) const;

    ui::CWindowWnd& m_window;
    ui::CPaintManagerUI& m_manager;
    platform::IScreenInfo* m_screens;
    bool m_displayChanged = false;
    int m_dpi = mainwnd::kNormalDPI;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

}  // namespace dw

#include "shell/MainWindowFit.h"

#include <algorithm>

#include "shell/MainWndMessages.h"
#include "ui/core/CPaintManagerUI.h"

namespace dw {

namespace {

int ScaleBy(int value, int dpi)
{
    // The paint manager's own rounding, so that the window and its root agree on the size.
    return value * dpi / mainwnd::kNormalDPI;
}

}  // namespace

int FittingDpi(ui::UISize skinSize, const ui::UIRect& area, int preferred)
{
    if (skinSize.cx <= 0 || skinSize.cy <= 0 || area.IsEmpty())
        return preferred;
    // The largest step whose scaled size still fits in both directions.
    const long long byWidth =
        static_cast<long long>(area.GetWidth()) * mainwnd::kNormalDPI / skinSize.cx;
    const long long byHeight =
        static_cast<long long>(area.GetHeight()) * mainwnd::kNormalDPI / skinSize.cy;
    const long long fits = std::min(byWidth, byHeight) / kDpiStep * kDpiStep;
    const int dpi = static_cast<int>(std::min<long long>(preferred, fits));
    return std::clamp(dpi, ui::CPaintManagerUI::kMinDPI, ui::CPaintManagerUI::kMaxDPI);
}

MainWindowFit FitMainWindow(ui::UISize skinSize, const ScreenArea& screen,
                            const ui::UIRect& current)
{
    MainWindowFit fit;
    if (screen.geometry.IsEmpty()) {
        fit.dpi = mainwnd::kNormalDPI;
        fit.rect = {current.left, current.top, current.left + skinSize.cx,
                    current.top + skinSize.cy};
        return fit;
    }
    const ui::UIRect area = screen.available.IsEmpty() ? screen.geometry : screen.available;
    const bool large = screen.geometry.GetWidth() > mainwnd::kLargeScreenMinWidth &&
                       screen.geometry.GetHeight() > mainwnd::kLargeScreenMinHeight;
    fit.dpi = FittingDpi(skinSize, area, large ? mainwnd::kLargeScreenDPI : mainwnd::kNormalDPI);
    // Even at the smallest density a very small screen may be smaller still: the window then
    // takes the whole available area and its layout makes do.
    const int width = std::min(ScaleBy(skinSize.cx, fit.dpi), area.GetWidth());
    const int height = std::min(ScaleBy(skinSize.cy, fit.dpi), area.GetHeight());
    const int left = area.left + (area.GetWidth() - width) / 2;
    const int top = area.top + (area.GetHeight() - height) / 2;
    fit.rect = {left, top, left + width, top + height};
    return fit;
}

}  // namespace dw

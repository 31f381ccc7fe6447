#pragma once

// Where the main window goes on a screen, and at which density its skin is drawn. Everything is
// in device-independent pixels, the unit window geometry is given in: a desktop that scales its
// screens (a scale factor of 2 shows a 1920 x 1080 monitor as 960 x 540) is fitted as the user
// sees it, and the scale is never applied twice.
//
// The skin gives the window's size at 96 DPI. A screen larger than 1500 x 960 draws it at 144
// DPI, any other at 96; when the window would then not fit the screen's available area (the
// screen less its panels), the density goes down until it does, in steps of one sixteenth
// (6 DPI), to no less than the smallest density the window library draws at. The window is
// centred in the available area and never larger than it. Pure.

#include "ui/core/UIDefs.h"

namespace dw {

struct ScreenArea {
    ui::UIRect geometry;   // the whole screen
    ui::UIRect available;  // the screen less its panels; empty: the whole screen
};

struct MainWindowFit {
    int dpi = 96;
    ui::UIRect rect;  // screen coordinates
    friend bool operator==(const MainWindowFit&, const MainWindowFit&) = default;
};

// A density in 96-DPI steps of one sixteenth.
inline constexpr int kDpiStep = 6;

// `skinSize` is the window's size at 96 DPI. `current` is where the window is now; it keeps that
// place and the normal density when nothing is known of the screen (an empty geometry).
MainWindowFit FitMainWindow(ui::UISize skinSize, const ScreenArea& screen,
                            const ui::UIRect& current);

// The density, in steps of kDpiStep, at which `skinSize` fits into `area`; at most `preferred`.
int FittingDpi(ui::UISize skinSize, const ui::UIRect& area, int preferred);

}  // namespace dw

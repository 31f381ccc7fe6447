#pragma once

// The size of a monitor, for the main window's display check: its size in device pixels and its
// physical size in millimetres (0 when the monitor does not report it), and where it lies on the
// desktop in device-independent pixels (the unit of window geometry), whole and less its panels.

#include <optional>

namespace dw::platform {

// A rectangle of the desktop in device-independent pixels.
struct ScreenRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenRectangle&, const ScreenRectangle&) = default;
};

struct ScreenMetrics {
    int widthPixels = 0;
    int heightPixels = 0;
    int widthMm = 0;
    int heightMm = 0;
    // Empty when not known: the device pixels then stand for them, at the desktop's origin.
    ScreenRectangle geometry;
    ScreenRectangle available;
    friend bool operator==(const ScreenMetrics&, const ScreenMetrics&) = default;
};

class IScreenInfo {
public:
    virtual ~IScreenInfo() = default;

    // The primary monitor; nothing when there is no display.
    virtual std::optional<ScreenMetrics> PrimaryScreen() const = 0;
    // The monitor that contains the point (desktop coordinates), else the nearest one; nothing
    // when there is no display.
    virtual std::optional<ScreenMetrics> ScreenNearest(int x, int y) const = 0;
};

}  // namespace dw::platform

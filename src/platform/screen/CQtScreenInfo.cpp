/*
 * Reads monitor metrics from Qt's screens inside a GUI application. PrimaryScreen converts Qt's
 * primary screen. ScreenNearest picks the screen whose geometry lies closest to a point by squared
 * distance, and falls back to PrimaryScreen when Qt lists no screen. Both answer nothing when the
 * application object is not a QGuiApplication.
 */
#include "platform/screen/CQtScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <limits>

namespace dw::platform {

namespace {

bool HasGuiApplication()
{
    // qobject_cast yields null for a plain QCoreApplication, which has no screens.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

ScreenMetrics MetricsOf(const QScreen& screen)
{
    // Qt measures geometry in device-independent pixels; the display check wants the pixels of
    // the monitor, as a program that is not scaled sees them.
    const QSize logical = screen.geometry().size();
    // Example: a 1280x720 logical screen at ratio 1.5 gives 1920x1080 device pixels. A ratio that
    // is not positive is taken as 1.
    const qreal ratio = screen.devicePixelRatio() > 0 ? screen.devicePixelRatio() : 1.0;
    const QSizeF millimetres = screen.physicalSize();
    const QRect whole = screen.geometry();
    const QRect available = screen.availableGeometry();
    return ScreenMetrics{
        static_cast<int>(std::lround(logical.width() * ratio)),
        static_cast<int>(std::lround(logical.height() * ratio)),
        static_cast<int>(std::lround(millimetres.width())),
        static_cast<int>(std::lround(millimetres.height())),
        {whole.x(), whole.y(), whole.width(), whole.height()},
        {available.x(), available.y(), available.width(), available.height()},
    };
}

// Squared distance from a point to a rectangle (0 inside).
long long DistanceSquared(const QRect& rect, int x, int y)
{
    // QRect::right() and bottom() are the last pixels inside the rectangle. For a 1920-wide screen
    // at x 0, right() is 1919, so a point at x 2000 gives dx 81 and a distance of 6561, while x
    // 1919 is inside.
    const long long dx =
        x < rect.left() ? rect.left() - x : (x > rect.right() ? x - rect.right() : 0);
    const long long dy =
        y < rect.top() ? rect.top() - y : (y > rect.bottom() ? y - rect.bottom() : 0);
    return dx * dx + dy * dy;
}

}  // namespace

std::optional<ScreenMetrics> CQtScreenInfo::PrimaryScreen() const
{
    if (!HasGuiApplication())
        return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return std::nullopt;
    return MetricsOf(*screen);
}

std::optional<ScreenMetrics> CQtScreenInfo::ScreenNearest(int x, int y) const
{
    if (!HasGuiApplication())
        return std::nullopt;
    const QScreen* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const long long distance = DistanceSquared(screen->geometry(), x, y);
        // Strict less-than keeps the earlier screen in Qt's order when two are equally near.
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    if (nearest == nullptr)
        return PrimaryScreen();
    return MetricsOf(*nearest);
}

}  // namespace dw::platform

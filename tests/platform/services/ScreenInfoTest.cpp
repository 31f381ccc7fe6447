// Monitor sizes from Qt's screens, on the offscreen platform.

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "platform/screen/CQtScreenInfo.h"

namespace dw::platform {
namespace {

// The order matters: the first checks run before any application exists, and the rest after one is
// made.
TEST(QtScreenInfo, NoDisplayWithoutAGuiApplicationThenTheOffscreenMonitor)
{
    CQtScreenInfo screens;
    // A leftover application in this process would hide the no-display case.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(screens.PrimaryScreen(), std::nullopt);
    EXPECT_EQ(screens.ScreenNearest(0, 0), std::nullopt);

    // Set before the application is constructed, which is when Qt chooses its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "platform_screen_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    const auto primary = screens.PrimaryScreen();
    ASSERT_TRUE(primary.has_value());
    const QScreen* qtScreen = QGuiApplication::primaryScreen();
    // Device pixels are the logical geometry times the device pixel ratio, rounded: a width of 800
    // at ratio 1.5 gives 1200.
    EXPECT_EQ(primary->widthPixels,
              qRound(qtScreen->geometry().width() * qtScreen->devicePixelRatio()));
    EXPECT_EQ(primary->heightPixels,
              qRound(qtScreen->geometry().height() * qtScreen->devicePixelRatio()));
    EXPECT_GT(primary->widthPixels, 0);
    EXPECT_GT(primary->widthMm, 0);
    // A point far off every monitor takes the nearest one.
    EXPECT_EQ(screens.ScreenNearest(-100000, 100000), primary);
    // A point on the monitor also gives that monitor.
    EXPECT_EQ(screens.ScreenNearest(10, 10), primary);
}

}  // namespace
}  // namespace dw::platform

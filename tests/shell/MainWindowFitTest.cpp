// Where the main window goes and at which density, on the screens users have: sizes are in
// device-independent pixels, so a desktop scale factor shrinks the screen the window is fitted
// to instead of enlarging the window a second time.

#include <gtest/gtest.h>

#include "shell/MainWindowFit.h"

namespace dw {
namespace {

constexpr ui::UISize kSkin{1000, 640};

TEST(MainWindowFit, FitsInsideTheAvailableAreaAtEveryScale)
{
    struct Case {
        const char* name;
        ScreenArea screen;
        MainWindowFit expected;
    };
    const Case cases[] = {
        // 1920 x 1080 with a 40-pixel panel: the large density fits.
        {"1920 x 1080, scale 1",
         {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
         {144, {210, 40, 1710, 1000}}},
        // Scale 1.5 shows it as 1280 x 720: the normal density, 1500 x 960 device pixels.
        {"1920 x 1080, scale 1.5",
         {{0, 0, 1280, 720}, {0, 0, 1280, 693}},
         {96, {140, 26, 1140, 666}}},
        // Scale 2: 960 x 540; the window goes down in steps until it fits.
        {"1920 x 1080, scale 2", {{0, 0, 960, 540}, {0, 0, 960, 520}}, {78, {74, 0, 886, 520}}},
        {"1024 x 600", {{0, 0, 1024, 600}, {}}, {90, {43, 0, 980, 600}}},
        {"1024 x 600 with a panel",
         {{0, 0, 1024, 600}, {0, 24, 1024, 600}},
         {84, {74, 32, 949, 592}}},
        {"1366 x 768", {{0, 0, 1366, 768}, {0, 0, 1366, 738}}, {96, {183, 49, 1183, 689}}},
        // A second screen right of the first: the window is centred on that one.
        {"second screen",
         {{1920, 0, 4480, 1440}, {1920, 0, 4480, 1440}},
         {144, {2450, 240, 3950, 1200}}},
        // Smaller than the smallest density: the window takes the available area.
        {"tiny", {{0, 0, 400, 300}, {}}, {48, {0, 0, 400, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MainWindowFit fit = FitMainWindow(kSkin, c.screen, {5, 5, 805, 577});
        EXPECT_EQ(fit.dpi, c.expected.dpi);
        EXPECT_EQ(fit.rect, c.expected.rect);
        const ui::UIRect area =
            c.screen.available.IsEmpty() ? c.screen.geometry : c.screen.available;
        EXPECT_EQ(fit.rect.Intersect(area), fit.rect) << "never larger than the available area";
        EXPECT_EQ(fit.dpi % kDpiStep, 0);
    }
}

TEST(MainWindowFit, WithoutAScreenTheWindowKeepsItsPlaceAtTheNormalDensity)
{
    const MainWindowFit fit = FitMainWindow(kSkin, {}, {30, 40, 830, 612});
    EXPECT_EQ(fit.dpi, 96);
    EXPECT_EQ(fit.rect, (ui::UIRect{30, 40, 1030, 680}));
}

}  // namespace
}  // namespace dw

// What the mouse page shows of the DPI stages: which stage rows may be switched, the report-rate
// option, the stages a stage choice writes and the mirror pair's limits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mouse/MouseDpiPage.h"

namespace dw {
namespace {

std::vector<DpiStage> StagesOn(std::initializer_list<int> active)
{
    std::vector<DpiStage> stages;
    for (int on : active)
        stages.push_back(DpiStage{static_cast<uint8_t>(on), 0, 7, 7, 1, 2, 3});
    return stages;
}

TEST(MouseDpiPage, OneStageAlwaysStaysOn)
{
    struct Case {
        const char* what;
        std::vector<DpiStage> stages;
        int current;
        std::array<bool, 5> switchable;
    };
    const Case cases[] = {
        {"all on: only the current stage is locked",
         StagesOn({1, 1, 1, 1, 1}),
         1,
         {true, false, true, true, true}},
        {"four switched off: the last one on is locked",
         StagesOn({0, 0, 1, 0, 0}),
         0,
         {false, true, false, true, true}},
        {"one switched back on: every check but the current one is free",
         StagesOn({0, 1, 1, 0, 0}),
         2,
         {true, true, false, true, true}},
        {"two stages in the profile: the missing ones are off and free",
         StagesOn({1, 1}),
         0,
         {false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        const auto rows = StageRowStates(c.stages, c.current);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].switchable, c.switchable[i]) << c.what << ", stage " << i;
            EXPECT_EQ(rows[i].current, static_cast<int>(i) == c.current) << c.what;
            EXPECT_EQ(rows[i].enabled, i < c.stages.size() && c.stages[i].active != 0) << c.what;
        }
    }
}

TEST(MouseDpiPage, OnlyTheCurrentStageHasTheCurrentThumb)
{
    EXPECT_STREQ(SliderImagesOfStage(true).thumb, L"Control/SliderBar1_Thumb.png");
    EXPECT_STREQ(SliderImagesOfStage(false).thumb, L"Control/SliderBar2_Thumb.png");
    EXPECT_STREQ(SliderImagesOfStage(false).fore, SliderImagesOfStage(true).fore);
}

TEST(MouseDpiPage, ReportRateOutsideTheOptionsShowsOptionZero)
{
    const std::pair<int, size_t> cases[] = {{0, 0}, {3, 3}, {4, 4}, {5, 0}, {7, 0}, {-1, 0}};
    for (const auto& [rate, option] : cases)
        EXPECT_EQ(ReportRateOption(rate), option) << rate;
}

TEST(MouseDpiPage, ChoosingAStageGrowsTwoStagesToFiveFromTheSliders)
{
    const std::vector<int> sliders{7, 9, 11, 13, 15};
    const std::vector<DpiStage> stages = StagesOnSelect(StagesOn({1, 1}), sliders, 3);
    ASSERT_EQ(stages.size(), 5u);
    EXPECT_EQ(stages[0], (DpiStage{1, 0, 7, 7, 1, 2, 3}));
    EXPECT_EQ(stages[1], (DpiStage{1, 0, 9, 9, 1, 2, 3}));
    // The added stages take their index from their slider and zero in every other byte; the
    // chosen one is switched on, since the mouse cannot run a stage that is off.
    EXPECT_EQ(stages[2], (DpiStage{0, 0, 11, 11, 0, 0, 0}));
    EXPECT_EQ(stages[3], (DpiStage{1, 0, 13, 13, 0, 0, 0}));
    EXPECT_EQ(stages[4], (DpiStage{0, 0, 15, 15, 0, 0, 0}));
}

TEST(MouseDpiPage, MirrorPairKeepsItsDpiWithinItsLimits)
{
    const std::pair<std::string, int> cases[] = {{"9000", 6500}, {"12", 200},  {"1600", 1600},
                                                 {"", 200},      {"abc", 200}, {"6500", 6500}};
    for (const auto& [text, dpi] : cases)
        EXPECT_EQ(MirrorDpi(text), dpi) << "'" << text << "'";
}

}  // namespace
}  // namespace dw

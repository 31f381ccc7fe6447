/*
 * Pure rules that turn a profile's DPI stages, report rate and typed mirror DPI into what the
 * mouse page's controls show, and that apply a stage choice to the stage list.
 */
#include "mouse/MouseDpiPage.h"

#include <algorithm>
#include <charconv>

namespace dw {

namespace {

constexpr StageSliderImages kCurrentStageImages{L"Control/SliderBar_BK1.png",
                                                L"Control/SliderBar1_Thumb.png"};
constexpr StageSliderImages kOtherStageImages{L"Control/SliderBar_BK1.png",
                                              L"Control/SliderBar2_Thumb.png"};

}  // namespace

std::array<StageRowState, mousepage::kStageCount> StageRowStates(std::span<const DpiStage> stages,
                                                                 int currentStage)
{
    std::array<StageRowState, mousepage::kStageCount> rows{};
    size_t on = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A stage beyond the end of `stages` counts as off.
        rows[i].enabled = i < stages.size() && stages[i].active != 0;
        rows[i].current = static_cast<int>(i) == currentStage;
        on += rows[i].enabled ? 1 : 0;
    }
    for (StageRowState& row : rows)
        row.switchable = !row.current && !(row.enabled && on <= 1);
    return rows;
}

StageSliderImages SliderImagesOfStage(bool current)
{
    return current ? kCurrentStageImages : kOtherStageImages;
}

size_t ReportRateOption(int rate)
{
    // Negative indices and indices of 5 or more show option 0.
    if (rate < 0 || static_cast<size_t>(rate) >= mousepage::kReportRateOptions)
        return 0;
    return static_cast<size_t>(rate);
}

void GrowStages(std::vector<DpiStage>& stages, size_t count)
{
    // Never shrinks; added stages are value-initialised.
    if (stages.size() < count)
        stages.resize(count);
}

std::vector<DpiStage> StagesOnSelect(std::vector<DpiStage> stages, std::span<const int> sliders,
                                     size_t current)
{
    // The list grows to cover every slider and the current stage: with 3 sliders and current 4 it
    // has 5 stages.
    GrowStages(stages, std::max(sliders.size(), current + 1));
    for (size_t i = 0; i < sliders.size(); ++i) {
        // Slider values are clamped into 16 bits: -5 becomes 0.
        const auto index = static_cast<uint16_t>(std::clamp(sliders[i], 0, 0xFFFF));
        stages[i].dpiX = index;
        stages[i].dpiY = index;
    }
    // Only the current stage is switched on; the other stages keep their active flags.
    stages[current].active = 1;
    return stages;
}

int MirrorDpi(std::string_view text)
{
    int value = 0;
    // A parse failure gives 0, which the clamp turns into 200; "7000" gives 6500, and "12x" parses
    // as 12 and gives 200.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{})
        value = 0;
    return std::clamp(value, mousepage::kMirrorLowestDpi, mousepage::kMirrorHighestDpi);
}

}  // namespace dw

#pragma once

// What the mouse page shows of the DPI stages, the report rate and the mirror DPI pair, as pure
// functions of the profile's values: the page binds the controls and asks these rules what each
// one shows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/DpiStage.h"

namespace dw {

namespace mousepage {
inline constexpr size_t kStageCount = 5;
// The report-rate options of the page, "polling_rate_option_" 0 .. 4.
inline constexpr size_t kReportRateOptions = 5;
// The mirror pair ("zoram_DPI_edit_") keeps its typed DPI within these.
inline constexpr int kMirrorLowestDpi = 200;
inline constexpr int kMirrorHighestDpi = 6500;
}  // namespace mousepage

// How the controls of one stage row show.
struct StageRowState {
    bool enabled = false;     // "DPI_enable_check_" selected, "DPI_layout_" enabled
    bool switchable = false;  // the user may switch the enable check
    bool current = false;     // "DPI_select_check_" selected; the slider has the current images
    friend bool operator==(const StageRowState&, const StageRowState&) = default;
};

// The five stage rows of `stages` (missing stages are off). A stage stays switchable unless
// switching it off would leave the mouse without the stage it runs or without any stage on: the
// current stage and the last stage still on cannot be switched off.
std::array<StageRowState, mousepage::kStageCount> StageRowStates(std::span<const DpiStage> stages,
                                                                 int currentStage);

// The slider images of a stage row: the current stage's thumb stands out.
struct StageSliderImages {
    const wchar_t* fore;
    const wchar_t* thumb;  // also the hot and the pushed thumb
};
StageSliderImages SliderImagesOfStage(bool current);

// The "polling_rate_option_" that shows report-rate index `rate`: an index the page has no
// option for shows option 0 (the profile's index is still what the mouse is sent).
size_t ReportRateOption(int rate);

// The stages with every stage below `count` present: missing stages are added with zero bytes.
void GrowStages(std::vector<DpiStage>& stages, size_t count);

// Choosing stage `current`: the stage list grows to one stage per slider, each stage takes its
// slider's DPI index (both axes) and the current stage is switched on.
std::vector<DpiStage> StagesOnSelect(std::vector<DpiStage> stages, std::span<const int> sliders,
                                     size_t current);

// The mirror edit's typed DPI (decimal; not a number counts as 0) kept within 200 .. 6500.
int MirrorDpi(std::string_view text);

}  // namespace dw

#pragma once

// The mouse page's own controls: the five DPI stage rows ("DPI_layout_", "DPI_enable_check_",
// "DPI_select_check_", "DPI_slider_", "DPI_edit_", "DPI_color_option_" 0 .. 4), the report-rate
// options ("polling_rate_option_" 0 .. 4), the pointer settings, the sub-pages and the mirror
// pair ("zoram_DPI_slider_", "zoram_DPI_edit_"). It shows values and reads the sliders; what a
// value means is MouseDpiPage's and the device object's. Controls are looked up by name inside
// the page on first use and remembered until Forget (a rebuilt page). A control the skin lacks
// is skipped. Nothing here raises a notification. UI thread only.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "model/DpiStage.h"
#include "mouse/MouseDpiPage.h"
#include "mouse/MouseInfo.h"
#include "profiles/MouseGroups.h"
#include "ui/core/UIDefs.h"

namespace dw::ui {
class CControlUI;
class COptionUI;
class CSliderUI;
}  // namespace dw::ui

namespace dw {

namespace mousectl {
inline constexpr const wchar_t* kStageLayout = L"DPI_layout_";
inline constexpr const wchar_t* kEnableCheck = L"DPI_enable_check_";
inline constexpr const wchar_t* kSelectCheck = L"DPI_select_check_";
inline constexpr const wchar_t* kSlider = L"DPI_slider_";
inline constexpr const wchar_t* kEdit = L"DPI_edit_";
inline constexpr const wchar_t* kColourOption = L"DPI_color_option_";
inline constexpr const wchar_t* kReportRateOption = L"polling_rate_option_";
inline constexpr const wchar_t* kPointerSpeed = L"pointer_speed_slider";
inline constexpr const wchar_t* kPointerPrecision = L"pointer_precision_check";
inline constexpr const wchar_t* kScrollSpeed = L"scroll_speed_slider";
inline constexpr const wchar_t* kScrollPage = L"scrolls_page_check";
inline constexpr const wchar_t* kDoubleClick = L"double_click_slider";
inline constexpr const wchar_t* kSubPages = L"mouse_device_seting_layout";
inline constexpr const wchar_t* kSubPageOptions = L"mouse_option_layout";
inline constexpr const wchar_t* kSubPageOption = L"mouse_device_seting_option_";
inline constexpr const wchar_t* kMirrorSlider = L"zoram_DPI_slider_";
inline constexpr const wchar_t* kMirrorEdit = L"zoram_DPI_edit_";
}  // namespace mousectl

class CMouseSettingsView {
public:
    // Finds a control of the page by name (null when the page has none).
    using Finder = std::function<ui::CControlUI*(const std::wstring&)>;

    explicit CMouseSettingsView(Finder find);

    // The page was rebuilt: every remembered control is forgotten.
    void Forget() { m_controls.clear(); }

    // Slider ranges from the info block: 0 .. highest index.
    void SetRanges(const MouseInfo& info);
    // Every stage row, from the stages and the current stage.
    void ShowStages(std::span<const DpiStage> stages, int currentStage, const MouseInfo& info);
    // Slider `stage` at `index`, its images, and the edit showing the DPI of `index`.
    void ShowStageIndex(size_t stage, int index, bool current, const MouseInfo& info);
    void ShowReportRate(int rate);
    void ShowPointer(const MousePointerSettings& pointer);
    // Sub-page `page` of "mouse_device_seting_layout" (0 when it has no such page) and its option.
    void ShowSubPage(size_t page);
    void ShowMirror(size_t pair, int dpi);

    // What the controls hold now.
    std::array<int, mousepage::kStageCount> SliderIndices() const;
    std::optional<ui::UIColor> StageColour(size_t stage) const;
    std::optional<int> SliderValue(const std::wstring& name) const;
    void SetStageColour(size_t stage, ui::UIColor colour);

private:
    ui::CControlUI* Find(const std::wstring& name) const;
    ui::CControlUI* Find(const wchar_t* prefix, size_t index) const;
    ui::COptionUI* Option(const std::wstring& name) const;
    ui::CSliderUI* Slider(const std::wstring& name) const;

    Finder m_find;
    mutable std::unordered_map<std::wstring, ui::CControlUI*> m_controls;
};

}  // namespace dw

/*
 * Maps the mouse page's named controls to the values the page shows, and reads the sliders back.
 * Each public call resolves control names through Find, which asks the injected finder once per
 * name and keeps only the hits in m_controls. Typed access goes through Option and Slider, which
 * ask the control for its interface. Every setter and getter skips a control the page lacks, so a
 * skin missing a row or option only loses that display. Getters report a missing control as
 * nullopt, or as 0 in SliderIndices.
 */
#include "device/mouse/CMouseSettingsView.h"

#include "ui/core/CContainerUI.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/controls/CSliderUI.h"

namespace dw {

namespace {

constexpr ui::UIColor kOpaque = 0xFF000000;

// Packs the stage's bytes as opaque 0xAARRGGBB: red 255, green 0, blue 16 gives 0xFFFF0010.
ui::UIColor StageColourOf(const DpiStage& stage)
{
    return kOpaque | static_cast<ui::UIColor>(stage.red) << 16 |
           static_cast<ui::UIColor>(stage.green) << 8 | stage.blue;
}

// Builds indexed control names, such as "DPI_slider_" and 3 giving "DPI_slider_3".
std::wstring Numbered(const wchar_t* prefix, size_t index)
{
    return prefix + std::to_wstring(index);
}

}  // namespace

CMouseSettingsView::CMouseSettingsView(Finder find)
    : m_find(std::move(find))
{}

// A remembered control is returned without calling the finder; an empty finder makes every miss
// null.
ui::CControlUI* CMouseSettingsView::Find(const std::wstring& name) const
{
    if (const auto found = m_controls.find(name); found != m_controls.end())
        return found->second;
    ui::CControlUI* control = m_find ? m_find(name) : nullptr;
    // A control not found now may come with the page; only found ones are remembered.
    if (control != nullptr)
        m_controls.emplace(name, control);
    return control;
}

ui::CControlUI* CMouseSettingsView::Find(const wchar_t* prefix, size_t index) const
{
    return Find(Numbered(prefix, index));
}

// Null when the control is missing; otherwise the control's "Option" interface.
ui::COptionUI* CMouseSettingsView::Option(const std::wstring& name) const
{
    ui::CControlUI* control = Find(name);
    return control != nullptr ? static_cast<ui::COptionUI*>(control->GetInterface(L"Option"))
                              : nullptr;
}

ui::CSliderUI* CMouseSettingsView::Slider(const std::wstring& name) const
{
    ui::CControlUI* control = Find(name);
    return control != nullptr ? static_cast<ui::CSliderUI*>(control->GetInterface(L"Slider"))
                              : nullptr;
}

// Every stage slider gets the same range, whether or not its stage is in use.
void CMouseSettingsView::SetRanges(const MouseInfo& info)
{
    for (size_t i = 0; i < mousepage::kStageCount; ++i)
        if (ui::CSliderUI* slider = Slider(Numbered(mousectl::kSlider, i))) {
            slider->SetMinValue(0);
            slider->SetMaxValue(info.highestIndex);
        }
}

// Loops over the row states rather than the stages, so a row with no stage still gets its enable
// state; only rows that have a stage get a slider value, edit text and colour.
void CMouseSettingsView::ShowStages(std::span<const DpiStage> stages, int currentStage,
                                    const MouseInfo& info)
{
    const auto rows = StageRowStates(stages, currentStage);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (ui::CControlUI* layout = Find(mousectl::kStageLayout, i))
            layout->SetEnabled(rows[i].enabled);
        if (ui::COptionUI* check = Option(Numbered(mousectl::kEnableCheck, i))) {
            check->Selected(rows[i].enabled, false);
            check->SetEnabled(rows[i].switchable);
        }
        if (i >= stages.size())
            continue;
        ShowStageIndex(i, stages[i].dpiX, rows[i].current, info);
        if (ui::CControlUI* colour = Find(mousectl::kColourOption, i))
            colour->SetBkColor(StageColourOf(stages[i]));
    }
}

// All three thumb images get the same picture, so hover and press keep the look chosen by
// `current`.
void CMouseSettingsView::ShowStageIndex(size_t stage, int index, bool current,
                                        const MouseInfo& info)
{
    if (ui::CSliderUI* slider = Slider(Numbered(mousectl::kSlider, stage))) {
        slider->SetValue(index);
        const StageSliderImages images = SliderImagesOfStage(current);
        slider->SetForeImage(images.fore);
        slider->SetThumbImage(images.thumb);
        slider->SetThumbHotImage(images.thumb);
        slider->SetThumbPushedImage(images.thumb);
    }
    if (ui::COptionUI* select = Option(Numbered(mousectl::kSelectCheck, stage)))
        select->Selected(current, false);
    // The edit shows DPI derived from the index through DpiOfIndex, not the raw index.
    if (ui::CControlUI* edit = Find(mousectl::kEdit, stage))
        edit->SetText(std::to_wstring(DpiOfIndex(index, info)));
}

// Selects the option ReportRateOption names and clears the others; an option number outside the
// range leaves none selected.
void CMouseSettingsView::ShowReportRate(int rate)
{
    const size_t shown = ReportRateOption(rate);
    for (size_t i = 0; i < mousepage::kReportRateOptions; ++i)
        if (ui::COptionUI* option = Option(Numbered(mousectl::kReportRateOption, i)))
            option->Selected(i == shown, false);
}

// The two checks are ticked for any nonzero value.
void CMouseSettingsView::ShowPointer(const MousePointerSettings& pointer)
{
    if (ui::CSliderUI* slider = Slider(mousectl::kPointerSpeed))
        slider->SetValue(pointer.MouseSpeed);
    if (ui::CSliderUI* slider = Slider(mousectl::kScrollSpeed))
        slider->SetValue(pointer.WheelScorlllinse);
    if (ui::CSliderUI* slider = Slider(mousectl::kDoubleClick))
        slider->SetValue(pointer.DoubleClickTime);
    if (ui::COptionUI* check = Option(mousectl::kPointerPrecision))
        check->Selected(pointer.PointerPrecision != 0, false);
    if (ui::COptionUI* check = Option(mousectl::kScrollPage))
        check->Selected(pointer.ScorllPage != 0, false);
}

void CMouseSettingsView::ShowSubPage(size_t page)
{
    ui::CControlUI* control = Find(mousectl::kSubPages);
    auto* tabs = control != nullptr
                     ? static_cast<ui::CTabLayoutUI*>(control->GetInterface(L"TabLayout"))
                     : nullptr;
    if (tabs == nullptr)
        return;
    // A page past the tab count falls back to 0: with 3 tabs, page 5 shows page 0.
    const size_t shown = page < static_cast<size_t>(tabs->GetCount()) ? page : 0;
    tabs->SelectItem(static_cast<int>(shown), false);
    ui::CControlUI* row = Find(mousectl::kSubPageOptions);
    auto* options =
        row != nullptr ? static_cast<ui::CContainerUI*>(row->GetInterface(L"Container")) : nullptr;
    if (options == nullptr)
        return;
    const std::wstring chosen = Numbered(mousectl::kSubPageOption, shown);
    // Only children of class "OptionUI" are touched; the one named with the shown page's number is
    // selected and the rest are cleared.
    for (int i = 0; i < options->GetCount(); ++i) {
        ui::CControlUI* child = options->GetItemAt(i);
        if (child->GetClass() != L"OptionUI")
            continue;
        static_cast<ui::COptionUI*>(child->GetInterface(L"Option"))
            ->Selected(child->GetName() == chosen, false);
    }
}

// The edit and the slider of the pair both show the same DPI value.
void CMouseSettingsView::ShowMirror(size_t pair, int dpi)
{
    if (ui::CControlUI* edit = Find(mousectl::kMirrorEdit, pair))
        edit->SetText(std::to_wstring(dpi));
    if (ui::CSliderUI* slider = Slider(Numbered(mousectl::kMirrorSlider, pair)))
        slider->SetValue(dpi);
}

// A stage whose slider is missing reads as index 0.
std::array<int, mousepage::kStageCount> CMouseSettingsView::SliderIndices() const
{
    std::array<int, mousepage::kStageCount> indices{};
    for (size_t i = 0; i < indices.size(); ++i)
        if (ui::CSliderUI* slider = Slider(Numbered(mousectl::kSlider, i)))
            indices[i] = slider->GetValue();
    return indices;
}

// nullopt tells a missing colour control apart from a real colour value.
std::optional<ui::UIColor> CMouseSettingsView::StageColour(size_t stage) const
{
    if (ui::CControlUI* colour = Find(mousectl::kColourOption, stage))
        return colour->GetBkColor();
    return std::nullopt;
}

void CMouseSettingsView::SetStageColour(size_t stage, ui::UIColor colour)
{
    if (ui::CControlUI* option = Find(mousectl::kColourOption, stage))
        option->SetBkColor(colour);
}

// nullopt tells a missing slider apart from a slider at 0.
std::optional<int> CMouseSettingsView::SliderValue(const std::wstring& name) const
{
    if (ui::CSliderUI* slider = Slider(name))
        return slider->GetValue();
    return std::nullopt;
}

}  // namespace dw

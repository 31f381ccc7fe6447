#pragma once

// The colour picker: a modal window ("ColorSelectWnd", skin "PalletDialog.xml") with a palette,
// 20 preset colours, 20 collected colours, the three components in decimal, a swatch of the
// current colour and a multi-colour choice. It remembers the presets, the collected colours and
// the slots last chosen in "color_option_info.config" (ColorOptionInfo).
//
// Use:
//     const ColourChoice choice = CColorSelectWnd::Choose(window, configFile, 0x19C3FF);
//     if (choice.result == colorpicker::kChosen) ... choice.colour (0xRRGGBB), choice.multiColour
//
// "Keep" puts the current colour in the first empty collected slot (the chosen slot once all
// are filled). An empty collected slot cannot be chosen. UI thread only.

#include <array>
#include <cstdint>
#include <filesystem>

#include "ui/core/WindowImplBase.h"
#include "widgets/ColorOptionInfo.h"

namespace dw::ui {
class CColorPaletteUI;
class COptionUI;
}  // namespace dw::ui

namespace dw {

namespace colorpicker {
inline constexpr const wchar_t* kWindowClassName = L"ColorSelectWnd";
inline constexpr const wchar_t* kSkinFile = L"PalletDialog.xml";
inline constexpr const wchar_t* kPalette = L"Pallet";
inline constexpr const wchar_t* kRedEdit = L"color_edit_r";
inline constexpr const wchar_t* kGreenEdit = L"color_edit_g";
inline constexpr const wchar_t* kBlueEdit = L"color_edit_b";
inline constexpr const wchar_t* kSwatch = L"color_show_btn";
inline constexpr const wchar_t* kPresetPrefix = L"color_option_";
inline constexpr const wchar_t* kCollectedPrefix = L"collect_color_option_";
inline constexpr const wchar_t* kMultiColour = L"7color";
inline constexpr const wchar_t* kMultiColourCollect = L"7color_collect";
inline constexpr const wchar_t* kMultiColourLayout = L"7color_layout";
inline constexpr const wchar_t* kCollectButton = L"collect_btn";
inline constexpr const wchar_t* kOkButton = L"okbtn";
inline constexpr const wchar_t* kCloseButton = L"closebtn";
inline constexpr const wchar_t* kMultiColourImage = L"common/base1.png";
inline constexpr const wchar_t* kFilledMark = L"1";
// Results of the window.
inline constexpr int kClosed = 0;
inline constexpr int kChosen = 1;
inline constexpr int kNoPalette = 2;
}  // namespace colorpicker

struct ColourChoice {
    int result = colorpicker::kClosed;
    uint32_t colour = 0;  // 0xRRGGBB
    bool multiColour = false;
};

class CColorSelectWnd : public ui::WindowImplBase {
public:
    // `configFile` holds what the picker remembers; `initialColour` is 0xRRGGBB.
    CColorSelectWnd(std::filesystem::path configFile, uint32_t initialColour);

    // Opens the picker over `parent`, waits until it closes and says how.
    static ColourChoice Choose(ui::CWindowWnd& parent, const std::filesystem::path& configFile,
                               uint32_t initialColour);

    void InitWindow() override;

    uint32_t CurrentColour() const { return m_colour; }
    int SelectedPreset() const { return m_info.presetSelected; }
    int SelectedCollected() const { return m_info.collectedSelected; }
    const ColorOptionInfo& Options() const { return m_info; }
    // How the window closed (kClosed until it did).
    const ColourChoice& Choice() const { return m_choice; }
    // Keeps the current colour in the first empty collected slot (the chosen one once every slot
    // is filled) and writes the collected colours.
    void CollectCurrentColour();

protected:
    std::wstring GetWindowClassName() const override { return colorpicker::kWindowClassName; }
    std::wstring GetSkinFile() override { return colorpicker::kSkinFile; }
    void OnClick(ui::TNotifyUI& msg) override;
    void OnFinalMessage(ui::HWND hwnd) override;

private:
    void OnSelectChanged(ui::TNotifyUI& msg);
    void OnComponentTyped(ui::TNotifyUI& msg);
    // The current colour becomes `rgb`; palette, swatch and (unless typing) the edits follow.
    void ShowColour(uint32_t rgb, bool edits);
    void ShowSlots();
    void Save();
    void Finish(int result);

    std::filesystem::path m_configFile;
    uint32_t m_colour = 0;
    ColorOptionInfo m_info;
    ColourChoice m_choice;
    ColourChoice* m_out = nullptr;  // Choose's result, written when the window closes
    bool m_deleteOnFinalMessage = false;

    ui::CColorPaletteUI* m_palette = nullptr;
    std::array<ui::CControlUI*, 3> m_edits{};
    ui::CControlUI* m_swatch = nullptr;
    ui::COptionUI* m_multiColour = nullptr;
    std::array<ui::COptionUI*, coloroption::kSlots> m_presets{};
    std::array<ui::COptionUI*, coloroption::kSlots> m_collected{};
};

}  // namespace dw

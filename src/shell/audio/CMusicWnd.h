#pragma once

// The audio styles dialog ("music.xml", 369 x 276, owned by the main window): it edits a copy of
// the audio styles. "audio_select_tab1".."audio_select_tab4" select style 0..3 and show its
// colour on "audio_r_slider", "audio_g_slider", "audio_b_slider"; moving a slider stores that
// component into the selected style; "audio_edit_name1".."audio_edit_name4" rename the styles
// when they lose the focus. "okbtn" closes the dialog accepting the copy (IDOK), "closebtn"
// discarding it (IDCANCEL).

#include <array>
#include <functional>

#include "profiles/CAudioStyles.h"
#include "ui/core/WindowImplBase.h"

namespace dw {

namespace ui {
class COptionUI;
class CSliderUI;
class CEditUI;
}  // namespace ui

namespace musicwnd {
inline constexpr const wchar_t* kWindowClassName = L"MusicWnd";
inline constexpr const wchar_t* kSkinFile = L"music.xml";
inline constexpr int kWidth = 369;
inline constexpr int kHeight = 276;
inline constexpr const wchar_t* kOkButton = L"okbtn";
inline constexpr const wchar_t* kCloseButton = L"closebtn";
}  // namespace musicwnd

class CMusicWnd : public ui::WindowImplBase {
public:
    explicit CMusicWnd(CAudioStyles styles);

    // The copy as the user left it.
    const CAudioStyles& Styles() const { return m_styles; }

    void InitWindow() override;

protected:
    std::wstring GetWindowClassName() const override { return musicwnd::kWindowClassName; }
    std::wstring GetSkinFile() override { return musicwnd::kSkinFile; }
    void OnClick(ui::TNotifyUI& msg) override;

private:
    void ShowSelectedColour();
    void OnTabSelected(ui::TNotifyUI& msg);
    void OnSliderMoved(ui::TNotifyUI& msg);
    void OnNameLeft(ui::TNotifyUI& msg);

    CAudioStyles m_styles;
    std::array<ui::COptionUI*, CAudioStyles::kStyleCount> m_tabs{};
    std::array<ui::CEditUI*, CAudioStyles::kStyleCount> m_names{};
    std::array<ui::CSliderUI*, 3> m_sliders{};
};

// Opens the dialog owned by `owner` on a copy of `styles` and runs it modally. `onOpen` is told
// the dialog's handle when it opens and null when it has closed. The edited styles when the user
// accepted them, nothing otherwise.
std::optional<CAudioStyles> ShowMusicWnd(ui::CWindowWnd& owner, const CAudioStyles& styles,
                                         const std::function<void(ui::HWND)>& onOpen);

}  // namespace dw

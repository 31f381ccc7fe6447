#pragma once

// The headset's equaliser and microphone panel ("Voice6533Control", found in the headset page as
// "Voice6533ControlItem"): the thirteen equaliser options (twelve presets and the custom type),
// the ten band sliders, the custom curves' combo, name field and save and delete buttons, and the
// microphone and monitoring switches and levels.
//
// The panel finds its children by name once (BindChildren, also run when it is initialised) and
// handles their notifications itself: each one starts an action of the headset's audio controls,
// after which the panel shows their state again. Showing the state raises no notification, so
// the controls never echo a change back.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/HeadsetAudioView.h"
#include "ui/core/CVerticalLayoutUI.h"

namespace dw::ui {
class CComboUI;
class COptionUI;
class CSliderUI;
struct TNotifyUI;
}  // namespace dw::ui

namespace dw {

class IHeadsetAudioControls;

namespace voicename {
inline constexpr const wchar_t* kPanel = L"Voice6533ControlItem";
inline constexpr const wchar_t* kEqOptionPrefix = L"6533_eq_option_";       // 1..13
inline constexpr const wchar_t* kBandSliderPrefix = L"6533_eq_hz_slider_";  // 0..9
inline constexpr const wchar_t* kCustomLayout = L"custom_eq_option_layout";
inline constexpr const wchar_t* kCurveCombo = L"custom_eq_name_combo";
inline constexpr const wchar_t* kCurveNameEdit = L"custom_eq_name_edit";
inline constexpr const wchar_t* kSaveButton = L"hs_EQ_btn_save";
inline constexpr const wchar_t* kDeleteButton = L"hs_EQ_btn_delete";
inline constexpr const wchar_t* kMicOption = L"6533_MicIn_option";
inline constexpr const wchar_t* kMicSlider = L"6533_MicIn_slider";
inline constexpr const wchar_t* kMonitorOption = L"6533_MicMoniter_option";
inline constexpr const wchar_t* kMonitorSlider = L"6533_MicMoniter_slider";
inline constexpr int kEqOptionCount = 13;
}  // namespace voicename

class CVoice6533ControlUI : public ui::CVerticalLayoutUI {
public:
    static constexpr const wchar_t* kClassName = L"Voice6533Control";
    // Called when a curve could not be saved; the owner shows the message "message_text_5".
    using SaveRefused = std::function<void()>;

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    void DoInit() override;

    // Finds the children by name and hooks their notifications (once). Missing ones are listed.
    void BindChildren();
    const std::vector<std::wstring>& GetMissingChildren() const { return m_missing; }

    // The headset's audio controls (may be null: the panel then only shows what it has). The
    // panel shows their state at once.
    void SetControls(IHeadsetAudioControls* controls);
    void SetSaveRefused(SaveRefused refused) { m_saveRefused = std::move(refused); }
    // Shows the controls' state (after a page refresh from the profile).
    void ShowView();

private:
    void Hook(ui::CControlUI* control, std::function<void(ui::TNotifyUI&)> handler);
    void OnEqOption(ui::TNotifyUI& msg, int n);
    void OnBandSlider(size_t band);
    void OnCurvePicked();
    void OnSave();
    void ShowCurves(const HeadsetAudioView& view);
    // Runs `action` on the controls, then shows their state.
    void Act(const std::function<void(IHeadsetAudioControls&)>& action);

    IHeadsetAudioControls* m_controls = nullptr;
    SaveRefused m_saveRefused;
    std::vector<std::wstring> m_missing;
    std::vector<std::wstring> m_shownCurves;
    bool m_bound = false;

    std::array<ui::COptionUI*, voicename::kEqOptionCount> m_eqOptions{};
    std::array<ui::CSliderUI*, kHeadsetEqBandCount> m_bandSliders{};
    ui::CControlUI* m_customLayout = nullptr;
    ui::CComboUI* m_curveCombo = nullptr;
    ui::CControlUI* m_curveNameEdit = nullptr;
    ui::CControlUI* m_saveButton = nullptr;
    ui::CControlUI* m_deleteButton = nullptr;
    ui::COptionUI* m_micOption = nullptr;
    ui::CSliderUI* m_micSlider = nullptr;
    ui::COptionUI* m_monitorOption = nullptr;
    ui::CSliderUI* m_monitorSlider = nullptr;
};

}  // namespace dw

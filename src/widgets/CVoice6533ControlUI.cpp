/*
 * Binds the headset audio panel to an IHeadsetAudioControls object: the equaliser options, band
 * sliders, curve combo with its name field and save and delete buttons, and the microphone and
 * monitoring switches and sliders. Each hooked notification becomes one call through Act, which
 * skips it when no controls are set and then runs ShowView. ShowView writes the widgets back from
 * the controls' View(), so the panel shows the state the controls accepted. Saving takes its own
 * path because a refused save must reach the owner's callback.
 */
#include "widgets/CVoice6533ControlUI.h"

#include "ui/core/CNotifyPump.h"
#include "ui/core/COptionUI.h"
#include "ui/core/UIMessages.h"
#include "ui/core/controls/CComboUI.h"
#include "ui/core/controls/CListLabelElementUI.h"
#include "ui/core/controls/CSliderUI.h"
#include "widgets/CNamedChildren.h"
#include "widgets/IHeadsetAudioControls.h"

namespace dw {

namespace {

using namespace voicename;

// These setters tolerate null, so ShowView can run over a layout that lacks some children.
void ShowOption(ui::COptionUI* option, bool selected)
{
    if (option != nullptr)
        option->Selected(selected, false);
}

void ShowLevel(ui::CSliderUI* slider, int value)
{
    if (slider != nullptr)
        slider->SetValue(value);
}

bool Is(const ui::TNotifyUI& msg, const wchar_t* type)
{
    return msg.sType == type;
}

}  // namespace

std::wstring CVoice6533ControlUI::GetClass() const
{
    return kClassName;
}

void* CVoice6533ControlUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return ui::CVerticalLayoutUI::GetInterface(name);
}

void CVoice6533ControlUI::DoInit()
{
    ui::CVerticalLayoutUI::DoInit();
    BindChildren();
}

void CVoice6533ControlUI::Hook(ui::CControlUI* control, std::function<void(ui::TNotifyUI&)> handler)
{
    // Children that were not found are already listed as missing and simply get no handler.
    if (control != nullptr)
        control->AddNotifyHandler(std::move(handler));
}

void CVoice6533ControlUI::BindChildren()
{
    if (m_bound)
        return;
    m_bound = true;
    CNamedChildren children(*this);
    for (size_t i = 0; i < m_eqOptions.size(); ++i) {
        // Equaliser options are named from 1 and passed on as type n; band sliders are named from
        // 0 and passed on by index.
        const int n = static_cast<int>(i) + 1;
        m_eqOptions[i] =
            children.Find<ui::COptionUI>(kEqOptionPrefix + std::to_wstring(n), L"Option");
        Hook(m_eqOptions[i], [this, n](ui::TNotifyUI& msg) { OnEqOption(msg, n); });
    }
    for (size_t band = 0; band < m_bandSliders.size(); ++band) {
        m_bandSliders[band] =
            children.Find<ui::CSliderUI>(kBandSliderPrefix + std::to_wstring(band), L"Slider");
        Hook(m_bandSliders[band], [this, band](ui::TNotifyUI& msg) {
            if (Is(msg, ui::notify::kValueChanged))
                OnBandSlider(band);
        });
    }
    m_customLayout = children.Find(kCustomLayout);
    m_curveCombo = children.Find<ui::CComboUI>(kCurveCombo, L"Combo");
    Hook(m_curveCombo, [this](ui::TNotifyUI& msg) {
        if (Is(msg, ui::notify::kItemSelect))
            OnCurvePicked();
    });
    m_curveNameEdit = children.Find(kCurveNameEdit);
    m_saveButton = children.Find(kSaveButton);
    Hook(m_saveButton, [this](ui::TNotifyUI& msg) {
        if (Is(msg, ui::notify::kClick))
            OnSave();
    });
    m_deleteButton = children.Find(kDeleteButton);
    Hook(m_deleteButton, [this](ui::TNotifyUI& msg) {
        if (Is(msg, ui::notify::kClick))
            Act([](IHeadsetAudioControls& c) { c.DeleteCurve(); });
    });
    m_micOption = children.Find<ui::COptionUI>(kMicOption, L"Option");
    Hook(m_micOption, [this](ui::TNotifyUI& msg) {
        // Any selection change toggles. ShowView then sets the switch from the controls' state, so
        // the switch ends up showing whatever the controls hold.
        if (Is(msg, ui::notify::kSelectChanged))
            Act([](IHeadsetAudioControls& c) { c.ToggleMicrophone(); });
    });
    m_micSlider = children.Find<ui::CSliderUI>(kMicSlider, L"Slider");
    Hook(m_micSlider, [this](ui::TNotifyUI& msg) {
        if (Is(msg, ui::notify::kValueChanged))
            Act([level = m_micSlider->GetValue()](IHeadsetAudioControls& c) {
                c.SetMicrophoneLevel(level);
            });
    });
    m_monitorOption = children.Find<ui::COptionUI>(kMonitorOption, L"Option");
    Hook(m_monitorOption, [this](ui::TNotifyUI& msg) {
        if (Is(msg, ui::notify::kSelectChanged))
            Act([](IHeadsetAudioControls& c) { c.ToggleMonitoring(); });
    });
    m_monitorSlider = children.Find<ui::CSliderUI>(kMonitorSlider, L"Slider");
    Hook(m_monitorSlider, [this](ui::TNotifyUI& msg) {
        if (Is(msg, ui::notify::kValueChanged))
            Act([level = m_monitorSlider->GetValue()](IHeadsetAudioControls& c) {
                c.SetMonitoringLevel(level);
            });
    });
    m_missing = children.Missing();
}

void CVoice6533ControlUI::SetControls(IHeadsetAudioControls* controls)
{
    m_controls = controls;
    ShowView();
}

void CVoice6533ControlUI::Act(const std::function<void(IHeadsetAudioControls&)>& action)
{
    if (m_controls == nullptr)
        return;
    action(*m_controls);
    ShowView();
}

void CVoice6533ControlUI::OnEqOption(ui::TNotifyUI& msg, int n)
{
    // The option that lost its selection raises the same notification; only the new one counts.
    if (!Is(msg, ui::notify::kSelectChanged) || msg.wParam == 0)
        return;
    Act([n](IHeadsetAudioControls& c) { c.ChooseEqType(n); });
}

void CVoice6533ControlUI::OnBandSlider(size_t band)
{
    // The gain is the slider's value at the time of the notification; a slider at -3 sends
    // ChangeBand(band, -3).
    const int32_t gain = m_bandSliders[band]->GetValue();
    Act([band, gain](IHeadsetAudioControls& c) { c.ChangeBand(band, gain); });
}

void CVoice6533ControlUI::OnCurvePicked()
{
    const int row = m_curveCombo->GetCurSel();
    // A negative row, meaning nothing is selected, becomes no curve.
    const std::optional<size_t> index =
        row >= 0 ? std::optional<size_t>(static_cast<size_t>(row)) : std::nullopt;
    Act([index](IHeadsetAudioControls& c) { c.SelectCurve(index); });
}

void CVoice6533ControlUI::OnSave()
{
    // Saving is not routed through Act because its bool result decides whether the field is
    // cleared and the owner told.
    if (m_controls == nullptr)
        return;
    const std::wstring name = m_curveNameEdit != nullptr ? m_curveNameEdit->GetText() : L"";
    const bool saved = m_controls->SaveCurve(name);
    // A saved name is in the combo now; the field is left for the next one.
    if (saved && m_curveNameEdit != nullptr)
        m_curveNameEdit->SetText(L"");
    ShowView();
    // The refusal callback runs after ShowView, so the panel already shows the unchanged state
    // when the owner reacts.
    if (!saved && m_saveRefused)
        m_saveRefused();
}

void CVoice6533ControlUI::ShowView()
{
    // Without controls, the widgets are left as they were.
    if (m_controls == nullptr)
        return;
    const HeadsetAudioView& view = m_controls->View();
    for (size_t i = 0; i < m_eqOptions.size(); ++i)
        ShowOption(m_eqOptions[i], view.eqOption == static_cast<int>(i) + 1);
    for (size_t band = 0; band < m_bandSliders.size(); ++band)
        ShowLevel(m_bandSliders[band], view.sliders[band]);
    if (m_customLayout != nullptr)
        m_customLayout->SetEnabled(view.customLayoutEnabled);
    ShowCurves(view);
    ShowOption(m_micOption, view.micOn);
    ShowLevel(m_micSlider, view.micLevel);
    ShowOption(m_monitorOption, view.monitorOn);
    ShowLevel(m_monitorSlider, view.monitorLevel);
}

void CVoice6533ControlUI::ShowCurves(const HeadsetAudioView& view)
{
    if (m_curveCombo == nullptr)
        return;
    // The combo is rebuilt only when the name list changed, so routine repaints do not recreate
    // its items.
    if (m_shownCurves != view.curveNames) {
        m_curveCombo->RemoveAll();
        for (const std::wstring& name : view.curveNames) {
            auto* item = new ui::CListLabelElementUI();
            item->SetText(name);
            m_curveCombo->Add(item);
        }
        m_shownCurves = view.curveNames;
    }
    // A selected curve index becomes its row; no selection gives -1.
    const int row = view.selectedCurve ? static_cast<int>(*view.selectedCurve) : -1;
    m_curveCombo->SelectItem(row, false, false);
}

}  // namespace dw

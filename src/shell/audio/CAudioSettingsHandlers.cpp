/*
 * Sits in the settings dispatch chain and claims the notifications that concern audio lighting,
 * matching sender names case-insensitively. Everything else passes unchanged to the next handler.
 * Checks and colour-component edits go to the audio panel handlers. Light sliders go to the audio
 * lighting handlers, whose returned text is written into the nearest label control for that
 * component. Move-value, recoil and relabel events are always passed straight on.
 */
#include "shell/audio/CAudioSettingsHandlers.h"

#include <optional>
#include <string>

#include "platform/TextCase.h"
#include "shell/NotifySender.h"
#include "shell/audio/CAudioLightingHandlers.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CSliderUI.h"
#include "widgets/CAudioLightControls.h"
#include "widgets/CNamedChildren.h"

namespace dw {

namespace {

// Case-insensitive, so a layout that writes a name in another case still matches.
bool Is(const std::wstring& name, const wchar_t* wanted)
{
    return EqualsIgnoringCase(name, wanted);
}

// The component (0..2) whose light slider `name` is.
std::optional<size_t> LightSliderOf(const std::wstring& name)
{
    // The position in kLightSliders is the component index, and kLightLabels is indexed the same
    // way, so the two arrays must keep the same order.
    for (size_t i = 0; i < audioname::kLightSliders.size(); ++i)
        if (Is(name, audioname::kLightSliders[i]))
            return i;
    return std::nullopt;
}

// The nearest control named `name` around `control`: its siblings first, then further out.
ui::CControlUI* NearestNamed(ui::CControlUI& control, const wchar_t* name)
{
    // The search starts at the parent, so the control itself is never examined. The first ancestor
    // whose named children contain the name wins; null if none does.
    for (ui::CControlUI* around = control.GetParent(); around != nullptr;
         around = around->GetParent())
        if (CNamedChildren children(*around); children.Has(name))
            return children.Find(name);
    return nullptr;
}

}  // namespace

void CAudioSettingsHandlers::OnSelectChanged(ui::TNotifyUI& msg)
{
    const std::wstring name = notify::SenderName(msg);
    if (Is(name, audioname::kSevenColourCheck)) {
        m_audio.Panel().OnStyleOrSevenColour();
        return;
    }
    if (Is(name, audioname::kBackgroundCheck) || Is(name, audioname::kForegroundCheck)) {
        // The pair reports the option left as well as the one chosen; the chosen one counts.
        if (notify::IsSelected(msg))
            m_audio.Panel().OnColourTarget();
        return;
    }
    // Anything not matched above continues down the chain.
    m_next.OnSelectChanged(msg);
}

void CAudioSettingsHandlers::OnValueChanged(ui::TNotifyUI& msg)
{
    const std::optional<size_t> component = LightSliderOf(notify::SenderName(msg));
    // GetInterface(L"Slider") gives null for a sender that is not a slider, so a matching name
    // alone is not enough.
    auto* slider = msg.pSender != nullptr
                       ? static_cast<ui::CSliderUI*>(msg.pSender->GetInterface(L"Slider"))
                       : nullptr;
    // Both the name and the slider type must match; otherwise the notification is forwarded as if
    // unrelated.
    if (!component || slider == nullptr) {
        m_next.OnValueChanged(msg);
        return;
    }
    // For example, the R slider at 120 is component 0, and the returned label is written to the
    // control named kLightLabels[0].
    const std::wstring label = m_audio.OnLightSlider(*component, slider->GetValue());
    // Without a label control nearby, the value has still been applied; only the text is left as
    // it was.
    if (ui::CControlUI* shown = NearestNamed(*slider, audioname::kLightLabels[*component]))
        shown->SetText(label);
}

void CAudioSettingsHandlers::OnMoveValueChanged(ui::TNotifyUI& msg)
{
    // Drags are not intercepted here; only OnValueChanged feeds the light sliders.
    m_next.OnMoveValueChanged(msg);
}

void CAudioSettingsHandlers::OnKillFocus(ui::TNotifyUI& msg)
{
    const std::wstring name = notify::SenderName(msg);
    // Losing focus is the moment a typed component is taken. The sender is passed on so the panel
    // can tell which edit it was.
    if (Is(name, audioname::kRedEdit) || Is(name, audioname::kGreenEdit) ||
        Is(name, audioname::kBlueEdit))
        m_audio.Panel().OnComponentEdit(msg.pSender);
    else
        m_next.OnKillFocus(msg);
}

void CAudioSettingsHandlers::OnRecoilButton(ui::TNotifyUI& msg)
{
    m_next.OnRecoilButton(msg);
}

void CAudioSettingsHandlers::RelabelKeys()
{
    m_next.RelabelKeys();
}

}  // namespace dw

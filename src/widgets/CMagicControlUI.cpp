/*
 * Drives the voice changer panel from an IHeadsetAudioControls object. DoInit binds the named
 * children once and hooks the switch and each voice option, and their handlers route through Act.
 * Act runs one change on the controls and then ShowView repaints the widgets from the controls'
 * View(), so they show what the controls hold rather than what was clicked. Engine availability is
 * kept here and applied by ShowView on top of that view.
 */
#include "widgets/CMagicControlUI.h"

#include "ui/core/CNotifyPump.h"
#include "ui/core/COptionUI.h"
#include "ui/core/UIMessages.h"
#include "widgets/CNamedChildren.h"
#include "widgets/IHeadsetAudioControls.h"

namespace dw {

using namespace magicname;

std::wstring CMagicControlUI::GetClass() const
{
    return kClassName;
}

void* CMagicControlUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return ui::CVerticalLayoutUI::GetInterface(name);
}

void CMagicControlUI::DoInit()
{
    ui::CVerticalLayoutUI::DoInit();
    BindChildren();
}

void CMagicControlUI::BindChildren()
{
    // BindChildren may run from DoInit and from an owner; the flag keeps the handlers from being
    // attached twice.
    if (m_bound)
        return;
    m_bound = true;
    CNamedChildren children(*this);
    m_enableOption = children.Find<ui::COptionUI>(kEnableOption, L"Option");
    if (m_enableOption != nullptr) {
        m_enableOption->AddNotifyHandler([this](ui::TNotifyUI& msg) {
            if (msg.sType == ui::notify::kSelectChanged)
                Act([on = m_enableOption->IsSelected()](IHeadsetAudioControls& c) {
                    c.SetVoiceChanger(on);
                });
        });
    }
    m_optionLayout = children.Find(kOptionLayout);
    m_note = children.Find(kUnavailableNote);
    // Voices are numbered from 1 and found until the first number that is absent, so a gap ends
    // the list: with 1, 2 and 4 present, only two voices are bound.
    for (int n = 1; children.Has(kVoicePrefix + std::to_wstring(n)); ++n) {
        auto* voice = children.Find<ui::COptionUI>(kVoicePrefix + std::to_wstring(n), L"Option");
        if (voice == nullptr)
            break;
        voice->AddNotifyHandler([this, n](ui::TNotifyUI& msg) { OnVoice(msg, n); });
        m_voices.push_back(voice);
    }
    // Has lists nothing, so a layout with no voices at all would report nothing; the first
    // expected name is listed instead.
    if (m_voices.empty())
        m_missing.push_back(kVoicePrefix + std::wstring(L"1"));
    m_missing.insert(m_missing.end(), children.Missing().begin(), children.Missing().end());
}

void CMagicControlUI::SetControls(IHeadsetAudioControls* controls)
{
    m_controls = controls;
    ShowView();
}

void CMagicControlUI::SetEngineAvailable(bool available)
{
    // An unchanged availability skips the repaint.
    if (m_engineAvailable == available)
        return;
    m_engineAvailable = available;
    ShowView();
}

void CMagicControlUI::Act(const std::function<void(IHeadsetAudioControls&)>& action)
{
    if (m_controls == nullptr)
        return;
    action(*m_controls);
    ShowView();
}

void CMagicControlUI::OnVoice(ui::TNotifyUI& msg, int n)
{
    // The voice that lost its selection raises the same notification; only the new one counts.
    if (msg.sType != ui::notify::kSelectChanged || msg.wParam == 0)
        return;
    Act([n](IHeadsetAudioControls& c) { c.ChooseVoice(n); });
}

void CMagicControlUI::ShowView()
{
    if (m_note != nullptr)
        m_note->SetVisible(!m_engineAvailable);
    if (m_enableOption != nullptr)
        m_enableOption->SetEnabled(m_engineAvailable);
    // Without controls, the note and the switch still follow availability, but the voices' layout
    // stays disabled.
    if (m_controls == nullptr) {
        if (m_optionLayout != nullptr)
            m_optionLayout->SetEnabled(false);
        return;
    }
    const HeadsetAudioView& view = m_controls->View();
    if (m_enableOption != nullptr)
        m_enableOption->Selected(view.voiceOn, false);
    if (m_optionLayout != nullptr)
        m_optionLayout->SetEnabled(m_engineAvailable && view.voiceLayoutEnabled);
    // Voice i+1 of the view selects m_voices[i]: voiceOption 2 selects the second voice, and 0
    // selects none.
    for (size_t i = 0; i < m_voices.size(); ++i)
        m_voices[i]->Selected(view.voiceOption == static_cast<int>(i) + 1, false);
}

}  // namespace dw

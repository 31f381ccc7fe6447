#pragma once

// The headset's voice changer panel ("MagicControl", found in the headset page as
// "MagicControlItem"): the switch, and the voice options "magic_option_" 1, 2, ... (as many as
// the layout holds) in a layout that is enabled while the voice changer is on.
//
// The voice changer is an effect of the headset chip's own sound engine. Where the audio layer
// has no such engine, the owner says so (SetEngineAvailable(false)): the switch and the voices
// are disabled and the one-line note "magic_unavailable_note" shows; the page still shows what
// the profile holds. Children are found and hooked as in the equaliser panel.

#include <functional>
#include <string>
#include <vector>

#include "ui/core/CVerticalLayoutUI.h"

namespace dw::ui {
class COptionUI;
struct TNotifyUI;
}  // namespace dw::ui

namespace dw {

class IHeadsetAudioControls;

namespace magicname {
inline constexpr const wchar_t* kPanel = L"MagicControlItem";
inline constexpr const wchar_t* kEnableOption = L"magic_enable_option";
inline constexpr const wchar_t* kOptionLayout = L"magic_option_layout";
inline constexpr const wchar_t* kVoicePrefix = L"magic_option_";  // 1..
inline constexpr const wchar_t* kUnavailableNote = L"magic_unavailable_note";
}  // namespace magicname

class CMagicControlUI : public ui::CVerticalLayoutUI {
public:
    static constexpr const wchar_t* kClassName = L"MagicControl";

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    void DoInit() override;

    void BindChildren();
    const std::vector<std::wstring>& GetMissingChildren() const { return m_missing; }
    size_t VoiceCount() const { return m_voices.size(); }

    void SetControls(IHeadsetAudioControls* controls);
    void SetEngineAvailable(bool available);
    bool IsEngineAvailable() const { return m_engineAvailable; }
    void ShowView();

private:
    void OnVoice(ui::TNotifyUI& msg, int n);
    void Act(const std::function<void(IHeadsetAudioControls&)>& action);

    IHeadsetAudioControls* m_controls = nullptr;
    bool m_engineAvailable = true;
    bool m_bound = false;
    std::vector<std::wstring> m_missing;
    ui::COptionUI* m_enableOption = nullptr;
    ui::CControlUI* m_optionLayout = nullptr;
    ui::CControlUI* m_note = nullptr;
    std::vector<ui::COptionUI*> m_voices;
};

}  // namespace dw

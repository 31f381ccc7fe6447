#pragma once

// The rows of the main window's settings dispatch that belong to audio-reactive lighting: the
// lighting panel's audio checks and colour edits (to the audio panel handlers) and the capture
// program's colour sliders "R_light_slider", "G_light_slider", "B_light_slider" (commands 6, 7, 8
// to the capture program; their labels show "R %d", "G %d", "B %d"). Every other control goes on
// to `next`. UI thread only.

#include "shell/IDeviceSettingsHandlers.h"

namespace dw {

class CAudioLightingHandlers;

class CAudioSettingsHandlers final : public IDeviceSettingsHandlers {
public:
    CAudioSettingsHandlers(CAudioLightingHandlers& audio, IDeviceSettingsHandlers& next)
        : m_audio(audio),
          m_next(next)
    {}

    void OnSelectChanged(ui::TNotifyUI& msg) override;
    void OnValueChanged(ui::TNotifyUI& msg) override;
    void OnMoveValueChanged(ui::TNotifyUI& msg) override;
    void OnKillFocus(ui::TNotifyUI& msg) override;
    void OnRecoilButton(ui::TNotifyUI& msg) override;
    void RelabelKeys() override;

private:
    CAudioLightingHandlers& m_audio;
    IDeviceSettingsHandlers& m_next;
};

}  // namespace dw

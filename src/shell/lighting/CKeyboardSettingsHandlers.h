#pragma once

// The rows of the main window's settings dispatch that belong to the keyboard's lighting page:
// the keyboard's system settings (polling rate and repeat delay options, repeat rate slider, the
// Windows-key lock, W and six-key switches) and the lighting panel's checks, sliders and colour
// edits, which go to the lighting handlers. Every other control goes on to `others` (the mouse
// page, the recoil patterns, the headset, the key labels).
//
// A system setting is stored in the keyboard's system settings and its profile, the profile is
// saved, and the settings block is written when the setting travels in it (ChangeSystemSetting).
// UI thread only.

#include "shell/IDeviceSettingsHandlers.h"

namespace dw {

class CKestovarKeyboardDevice;
class CLightingHandlers;
class IDeviceList;

class CKeyboardSettingsHandlers : public IDeviceSettingsHandlers {
public:
    CKeyboardSettingsHandlers(IDeviceList& devices, CLightingHandlers& lighting,
                              IDeviceSettingsHandlers& others);

    void OnSelectChanged(ui::TNotifyUI& msg) override;
    void OnValueChanged(ui::TNotifyUI& msg) override;
    void OnMoveValueChanged(ui::TNotifyUI& msg) override;
    void OnKillFocus(ui::TNotifyUI& msg) override;
    void OnRecoilButton(ui::TNotifyUI& msg) override;
    void RelabelKeys() override;

private:
    CKestovarKeyboardDevice* SelectedKeyboard() const;
    // The keyboard rows of "selectchanged"; false for a control they do not cover.
    bool OnKeyboardOption(ui::TNotifyUI& msg);

    IDeviceList& m_devices;
    CLightingHandlers& m_lighting;
    IDeviceSettingsHandlers& m_others;
};

}  // namespace dw

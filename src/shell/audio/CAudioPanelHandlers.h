#pragma once

// The handlers of the lighting panel's audio controls, on the selected device. Every edit follows
// one pattern (Change): read the audio lighting record back from the controls (with or without
// the colour button's colour), change it, set it back on the device (which shows it and keeps it
// in the profile), save the profile and apply the lighting. Nothing is written to the keyboard:
// the audio effect is rendered on the host. Without a selected device nothing happens.
//
// UI thread only.

#include <cstddef>
#include <functional>

#include "model/AudioLightRecord.h"

namespace dw {

namespace ui {
class CControlUI;
}
class CAudioLightControls;
class IDeviceList;

class CAudioPanelHandlers {
public:
    explicit CAudioPanelHandlers(IDeviceList& devices)
        : m_devices(devices)
    {}

    // "light_combo_audiomodeSelect" item selected, "deng_7audiocolor_check" changed: the record
    // as the controls show it.
    void OnStyleOrSevenColour();
    // "audio_BkColor_check" / "audio_FgColor_check" selected: the controls then show the other
    // colour.
    void OnColourTarget();
    // "deng_audioColor_Pallet" "colorchanged": the colour being edited := the palette's.
    void OnPaletteColour();
    // "audiocolor_option_N" clicked: the colour being edited := the preset's.
    void OnPreset(size_t index);
    // "deng_audioedit_R/G/B" left: that component of the colour being edited := the edit's number.
    void OnComponentEdit(ui::CControlUI* edit);
    // "Close_bkColor_btn" clicked: the background becomes black.
    void OnBackgroundOff();

private:
    CAudioLightControls* SelectedControls() const;
    // The one pattern of every edit; false without a selected device.
    bool Change(bool takeColour, const std::function<void(AudioLightRecord&)>& change);

    IDeviceList& m_devices;
};

}  // namespace dw

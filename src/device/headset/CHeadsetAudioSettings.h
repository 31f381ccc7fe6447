#pragma once

// What the headset page's audio controls do: the equaliser's twelve presets and custom type,
// the band sliders, the named custom curves, the microphone and monitoring switches and levels,
// and the voice changer. Each action sends its property write through CHeadsetAudio, updates the
// headset record and the equaliser groups of the profile, saves, and updates View(), the state
// the page's controls show. The page binds its controls to these actions and to View(); the
// command line and the automation channel call the same actions.
//
// The microphone and monitoring settings change the profile only when their write succeeded;
// the equaliser and the voice changer store what the user chose whatever the write returned.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "device/headset/CHeadsetAudio.h"
#include "model/HeadsetAudioView.h"
#include "profiles/CHs6533Profiledata.h"
#include "widgets/IHeadsetAudioControls.h"

namespace dw {

static_assert(std::is_same_v<EqGains, HeadsetEqGains>, "the page shows the profile's gains");

class CHeadsetAudioSettings : public IHeadsetAudioControls {
public:
    using Save = std::function<void()>;

    // `audio` and `profile` must outlive this object; `save` writes the profile document.
    CHeadsetAudioSettings(CHeadsetAudio& audio, CHs6533Profiledata& profile, Save save);

    // Page refresh after the profile was loaded (or ReadAudioState stored the device's state).
    void Refresh();
    const HeadsetAudioView& View() const override { return m_view; }
    const HeadsetRecord& Record() const { return m_record; }

    // --- Equaliser ----------------------------------------------------------------------------
    // n = 1..12: the preset's gains to the sliders and the device, stored with the type; n = 13:
    // the custom type with the selected curve. Other n do nothing.
    void ChooseEqType(int n) override;
    // Band `band` (0..9) moved to `gain`: the page switches to the custom type without a curve
    // and the device follows; the profile is not changed until the curve is saved.
    void ChangeBand(size_t band, int32_t gain) override;
    // The user picked curve `index` in the combo; an index past the list clears the selection.
    void SelectCurve(std::optional<size_t> index) override;
    // Saves the sliders as curve `name` (new) or, with an empty name, into the selected curve.
    // False when the name is empty and no curve is selected, when 20 curves exist, or when the
    // name is taken (letter case ignored); the caller shows "message_text_5".
    bool SaveCurve(const std::wstring& name) override;
    // Deletes the selected curve; with none left the page returns to preset 1.
    void DeleteCurve() override;

    // --- Microphone and monitoring -------------------------------------------------------------
    void ToggleMicrophone() override;
    void SetMicrophoneLevel(int level) override;
    void ToggleMonitoring() override;
    void SetMonitoringLevel(int level) override;

    // --- Voice changer --------------------------------------------------------------------------
    void SetVoiceChanger(bool on) override;
    // n = 0 does nothing.
    void ChooseVoice(int n) override;

private:
    void ApplySelectedCurve();
    void SendGains(const EqGains& gains);
    void StoreRecord();
    void RefreshRecordView();

    CHeadsetAudio& m_audio;
    CHs6533Profiledata& m_profile;
    Save m_save;
    HeadsetRecord m_record;
    HeadsetAudioView m_view;
};

}  // namespace dw

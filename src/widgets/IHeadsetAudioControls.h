#pragma once

// What the headset page's audio panels need of the headset: the state to show and the actions
// their controls start. The headset device hands its audio settings in; the panels never see
// the device or its audio layer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/HeadsetAudioView.h"

namespace dw {

class IHeadsetAudioControls {
public:
    virtual ~IHeadsetAudioControls() = default;

    virtual const HeadsetAudioView& View() const = 0;

    // Equaliser: type n (1..12 preset, 13 custom), band moved, curve picked, saved, deleted.
    virtual void ChooseEqType(int n) = 0;
    virtual void ChangeBand(size_t band, int32_t gain) = 0;
    virtual void SelectCurve(std::optional<size_t> index) = 0;
    // False when the curve could not be saved (the page then says so).
    virtual bool SaveCurve(const std::wstring& name) = 0;
    virtual void DeleteCurve() = 0;

    // Microphone and monitoring.
    virtual void ToggleMicrophone() = 0;
    virtual void SetMicrophoneLevel(int level) = 0;
    virtual void ToggleMonitoring() = 0;
    virtual void SetMonitoringLevel(int level) = 0;

    // Voice changer.
    virtual void SetVoiceChanger(bool on) = 0;
    virtual void ChooseVoice(int n) = 0;
};

}  // namespace dw

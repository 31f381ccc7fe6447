#pragma once

// The lighting panel's audio controls as the keyboard object uses them (IAudioLightPanel): the
// record the object keeps is shown there, and read back from there before the object hands it
// out. Without controls (no page yet) the object keeps the record in memory only.

#include "device/IAudioLightPanel.h"

namespace dw {

class CAudioLightControls;

class CAudioLightPanel final : public IAudioLightPanel {
public:
    void Attach(CAudioLightControls* controls) { m_controls = controls; }

    void ShowAudioLightRecord(const AudioLightRecord& record) override;
    bool ReadAudioLightRecord(AudioLightRecord& record, bool takeColour) override;

private:
    CAudioLightControls* m_controls = nullptr;
};

}  // namespace dw

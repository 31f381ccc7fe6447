#pragma once

// The headset's card as the system has it: found by the headset's USB id below an asound folder
// (/proc/asound), its mixer through ALSA and the equaliser in the PipeWire sound server in front
// of the card's own sink.

#include <string>

#include "platform/audio/IHeadsetBinder.h"

namespace dw::audio {

class CSystemHeadsetBinder final : public IHeadsetBinder {
public:
    explicit CSystemHeadsetBinder(std::string asoundFolder);

    std::optional<UsbCard> FindCard() const override;
    HeadsetParts Open(const UsbCard& card) override;

private:
    std::string m_asoundFolder;
};

}  // namespace dw::audio

#pragma once

// The microphone and monitoring properties on the headset card's simple mixer.
//
// The microphone is the capture volume and switch of the card's microphone element; monitoring
// (the microphone heard in the headset, "sidetone") is the playback volume and switch of the
// same element, which the card's playback mixer takes from the microphone. The microphone
// element is the one named "Mic"; on a card that names it otherwise, the first element with a
// capture volume. The channel parameter is not used: the headset's microphone is mono.
//
// Answers: dB values and scalars as text with two decimals, mute as "1" (muted) or "0".
// Written values: mute as a 32-bit integer, scalars (0..1) and dB values as 32-bit floats; a
// scalar is taken to the nearest step of the element.

#include <optional>
#include <span>
#include <string>

#include "platform/audio/AudioProperties.h"
#include "platform/audio/IMixerElements.h"

namespace dw::audio {

class CHeadsetMixerProperties {
public:
    static constexpr std::string_view kMicrophoneElement = "Mic";

    // `mixer` must outlive this object.
    explicit CHeadsetMixerProperties(IMixerElements& mixer);

    // The element the microphone and monitoring use; empty when the card has none.
    const std::string& MicrophoneElement() const { return m_element; }

    // `group` is Microphone or Monitoring. kOk, or a failure code with `value` untouched.
    int Read(PropertyGroup group, Quantity quantity, std::span<uint8_t> value) const;
    int Write(PropertyGroup group, Quantity quantity, std::span<const uint8_t> value);

private:
    static MixerDirection DirectionOf(PropertyGroup group);

    IMixerElements& m_mixer;
    std::string m_element;
};

}  // namespace dw::audio

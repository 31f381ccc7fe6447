#pragma once

// The few calls of a sound card's simple mixer that the headset's microphone and monitoring
// properties need: elements by name, their volume range and dB scale, volume and switch. The
// ALSA backend serves it from the headset's own card; tests and the emulated headset serve it
// from a description of the card's elements (CDescribedMixer).
//
// Volumes are raw steps of the element; dB values are in hundredths of a dB, as the card's dB
// scale gives them. Every call on an element that does not exist, or that has no such control
// in that direction, returns false and changes nothing.

#include <string>
#include <string_view>
#include <vector>

namespace dw::audio {

enum class MixerDirection { Playback, Capture };

struct MixerRange {
    long min = 0;
    long max = 0;
    long minCentiDb = 0;
    long maxCentiDb = 0;
    friend constexpr bool operator==(const MixerRange&, const MixerRange&) = default;
};

class IMixerElements {
public:
    virtual ~IMixerElements() = default;

    virtual std::vector<std::string> ElementNames() const = 0;
    virtual bool HasVolume(std::string_view element, MixerDirection direction) const = 0;
    virtual bool HasSwitch(std::string_view element, MixerDirection direction) const = 0;
    virtual bool Range(std::string_view element, MixerDirection direction,
                       MixerRange& range) const = 0;
    virtual bool Volume(std::string_view element, MixerDirection direction, long& raw) const = 0;
    virtual bool SetVolume(std::string_view element, MixerDirection direction, long raw) = 0;
    virtual bool Decibels(std::string_view element, MixerDirection direction,
                          long& centiDb) const = 0;
    // true = on (sound passes), false = muted.
    virtual bool Switch(std::string_view element, MixerDirection direction, bool& on) const = 0;
    virtual bool SetSwitch(std::string_view element, MixerDirection direction, bool on) = 0;
};

}  // namespace dw::audio

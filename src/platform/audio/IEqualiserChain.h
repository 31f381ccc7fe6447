#pragma once

// The ten-band equaliser in front of the headset's playback: on/off and the gain of each band
// (band 1..10 at 31, 62, 125, 250, 500, 1k, 2k, 4k, 8k and 16k Hz; gain in dB). A backend
// without a sound server to place it in answers false.

#include <array>

namespace dw::audio {

inline constexpr std::array<int, 10> kEqualiserFrequencies = {31,   62,   125,  250,  500,
                                                              1000, 2000, 4000, 8000, 16000};

class IEqualiserChain {
public:
    virtual ~IEqualiserChain() = default;

    virtual bool SetEnabled(bool on) = 0;
    virtual bool Enabled(bool& on) const = 0;
    // band 1..10.
    virtual bool SetBandGain(int band, int gainDb) = 0;
    virtual bool BandGain(int band, int& gainDb) const = 0;
};

}  // namespace dw::audio

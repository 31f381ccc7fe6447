#pragma once

// Turns recorded sound into the sound packets the main program takes: every hop of samples
// (1200 at 48 kHz, 40 packets a second) the last 2048 samples are weighted with a window and
// transformed. The window rises as half a Hann window over all but the newest 5 ms and falls as
// half of a short one over those, so that a sound that has just begun already weighs almost fully
// (a Hann window over the whole length would hide its first 10 ms, and with them a quarter of a
// packet's worth of delay); the magnitudes are gathered into 125 frequency bins spaced evenly on a log scale
// from 40 Hz to 16 kHz (five bins to each of the main program's 25 bands, low to high), and each
// bin's loudness becomes a sound value:
//
//   value = 800 x (level in dB relative to a full-scale sine + 60) / 60, held within 0 .. 800
//
// so a bin 60 dB or more below full scale gives 0 and a full-scale sine 800. The values 125..499
// are 0: the main program reads 125 of them.
//
// The main program's bands follow the change of each value from one packet to the next. So that
// they follow loudness and not only its changes, the sign of the values alternates from packet to
// packet: a steady sound of value v changes by 2v each packet, and the band level of five such
// values settles at 2.5 v (a full-scale band at 2000, the top of the range the audio styles
// use); silence changes nothing and the levels fall away.

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "keyboard/AudioPackets.h"

namespace dw::audio {

class CSoundAnalyser {
public:
    static constexpr unsigned kSampleRate = 48000;
    static constexpr size_t kWindowSamples = 2048;
    static constexpr size_t kHopSamples = kSampleRate / 40;
    static constexpr size_t kFallSamples = kSampleRate / 200;
    static constexpr size_t kBinCount = 125;
    static constexpr float kLowestHz = 40.0f;
    static constexpr float kHighestHz = 16000.0f;
    static constexpr float kRangeDb = 60.0f;
    static constexpr int32_t kFullValue = 800;
    static_assert(kHopSamples <= kWindowSamples, "a hop never passes over unseen samples");

    using PacketSink = std::function<void(const SoundValues& values)>;

    explicit CSoundAnalyser(PacketSink sink);

    // Mono samples in -1 .. 1; a packet goes to the sink after every hop.
    void TakeSamples(std::span<const float> samples);
    // Forgets the sound so far (the next packet starts from silence).
    void Restart();

    // The sound values of one window of samples (without the alternating sign).
    std::array<int32_t, kBinCount> AnalyseWindow(std::span<const float> window) const;

private:
    void EmitPacket();

    PacketSink m_sink;
    std::vector<float> m_window;  // the last kWindowSamples samples, oldest first
    std::vector<float> m_weights;
    // The transform's peak of a full-scale sine: half the sum of the weights.
    float m_fullScale = 1.0f;
    // For each bin the range of transform bins it gathers: [first, last].
    std::array<std::pair<size_t, size_t>, kBinCount> m_binRanges{};
    size_t m_sinceLastPacket = 0;
    bool m_negative = false;
};

}  // namespace dw::audio

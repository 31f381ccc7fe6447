/*
 * Turns a stream of samples into level packets. TakeSamples slides new samples into a fixed
 * window, and every kHopSamples EmitPacket weights the window, takes FFT magnitudes, and maps the
 * loudest magnitude in each log-spaced band onto 0..kFullValue on a decibel scale. Consecutive
 * packets alternate in sign, and Restart clears the window, the hop count and the sign.
 */
#include "CSoundAnalyser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Fft.h"

namespace dw::audio {

CSoundAnalyser::CSoundAnalyser(PacketSink sink)
    : m_sink(std::move(sink)),
      m_window(kWindowSamples, 0.0f),
      m_weights(kWindowSamples)
{
    // The weights rise over the first kRise samples along a half cosine and fall back over the
    // last kFallSamples.
    constexpr size_t kRise = kWindowSamples - kFallSamples;
    constexpr float kPi = std::numbers::pi_v<float>;
    float sum = 0.0f;
    for (size_t i = 0; i < kWindowSamples; ++i) {
        m_weights[i] =
            i < kRise ? 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / kRise)
                      : 0.5f + 0.5f * std::cos(kPi * static_cast<float>(i - kRise) / kFallSamples);
        sum += m_weights[i];
    }
    // Half the weights' sum is the peak a full-scale sine reaches, so dividing by it gives an
    // amplitude where 1 is full scale.
    m_fullScale = sum / 2.0f;
    const float hzPerBin = static_cast<float>(kSampleRate) / kWindowSamples;
    const float ratio = kHighestHz / kLowestHz;
    for (size_t b = 0; b < kBinCount; ++b) {
        // Band edges grow geometrically from kLowestHz to kHighestHz, so every band spans the same
        // frequency ratio.
        const float low = kLowestHz * std::pow(ratio, static_cast<float>(b) / kBinCount);
        const float high = kLowestHz * std::pow(ratio, static_cast<float>(b + 1) / kBinCount);
        // A bin narrower than the transform's resolution takes the transform bin at its middle.
        const auto first = static_cast<size_t>(std::lround(low / hzPerBin));
        // The -1 leaves the high edge's transform bin to the next band, and max keeps at least one
        // bin per band.
        const auto last = std::max(first, static_cast<size_t>(std::lround(high / hzPerBin)) - 1);
        m_binRanges[b] = {first, std::min(last, kWindowSamples / 2)};
    }
}

void CSoundAnalyser::TakeSamples(std::span<const float> samples)
{
    while (!samples.empty()) {
        // No more is taken than completes the current hop, so a packet is emitted at every hop
        // boundary even inside one large input.
        const size_t take = std::min(samples.size(), kHopSamples - m_sinceLastPacket);
        std::shift_left(m_window.begin(), m_window.end(), static_cast<std::ptrdiff_t>(take));
        std::copy_n(samples.begin(), take, m_window.end() - static_cast<std::ptrdiff_t>(take));
        samples = samples.subspan(take);
        m_sinceLastPacket += take;
        if (m_sinceLastPacket == kHopSamples) {
            m_sinceLastPacket = 0;
            EmitPacket();
        }
    }
}

void CSoundAnalyser::Restart()
{
    std::fill(m_window.begin(), m_window.end(), 0.0f);
    m_sinceLastPacket = 0;
    m_negative = false;
}

std::array<int32_t, CSoundAnalyser::kBinCount>
CSoundAnalyser::AnalyseWindow(std::span<const float> window) const
{
    std::vector<float> weighted(kWindowSamples);
    for (size_t i = 0; i < kWindowSamples; ++i)
        weighted[i] = window[i] * m_weights[i];
    const std::vector<float> magnitudes = FftMagnitudes(weighted);
    // A sine of amplitude a gives a peak of a x (sum of the window) / 2.
    const float fullScale = m_fullScale;
    std::array<int32_t, kBinCount> values{};
    for (size_t b = 0; b < kBinCount; ++b) {
        const auto [first, last] = m_binRanges[b];
        const float peak =
            *std::max_element(magnitudes.begin() + static_cast<std::ptrdiff_t>(first),
                              magnitudes.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        const float amplitude = peak / fullScale;
        // A silent band has a zero peak and stays 0, which avoids log10 of zero.
        if (amplitude <= 0.0f)
            continue;
        const float db = 20.0f * std::log10(amplitude);
        // Maps -kRangeDb..0 dB onto 0..1, so a peak half of kRangeDb below full scale gives 0.5.
        const float scaled = std::clamp((db + kRangeDb) / kRangeDb, 0.0f, 1.0f);
        values[b] = static_cast<int32_t>(std::lround(scaled * kFullValue));
    }
    return values;
}

void CSoundAnalyser::EmitPacket()
{
    const std::array<int32_t, kBinCount> bins = AnalyseWindow(m_window);
    SoundValues packet{};
    // The sign flips on every packet, and the first packet after construction or Restart is
    // positive.
    const int32_t sign = m_negative ? -1 : 1;
    m_negative = !m_negative;
    for (size_t b = 0; b < kBinCount; ++b)
        packet[b] = sign * bins[b];
    if (m_sink)
        m_sink(packet);
}

}  // namespace dw::audio

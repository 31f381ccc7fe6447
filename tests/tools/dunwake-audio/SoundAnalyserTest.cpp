// The capture program's analysis: one packet per hop, loudness on a 60 dB scale per log-spaced
// bin, the alternating sign, and what the main program's band levels make of it (a steady sound
// holds its level, silence lets it fall to 0).

#include "CSoundAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "keyboard/CAudioBandLevels.h"

namespace dw::audio {
namespace {

std::vector<float> Sine(float hz, float amplitude, size_t samples, size_t offset = 0)
{
    std::vector<float> out(samples);
    for (size_t i = 0; i < samples; ++i)
        out[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz *
                                                         static_cast<double>(offset + i) /
                                                         CSoundAnalyser::kSampleRate));
    return out;
}

// The bin whose range holds `hz`.
size_t BinOf(float hz)
{
    const double position = std::log(hz / CSoundAnalyser::kLowestHz) /
                            std::log(CSoundAnalyser::kHighestHz / CSoundAnalyser::kLowestHz);
    return static_cast<size_t>(position * CSoundAnalyser::kBinCount);
}

TEST(SoundAnalyser, LoudnessOnASixtyDecibelScale)
{
    struct Case {
        float amplitude;
        int32_t low, high;  // the bin of the tone
    };
    const Case cases[] = {
        {1.0f, 780, 800},     // full scale
        {0.0316f, 380, 420},  // -30 dB: half the range
        {0.0005f, 0, 0},      // -66 dB: below the range
    };
    CSoundAnalyser analyser({});
    for (const Case& c : cases) {
        const auto values =
            analyser.AnalyseWindow(Sine(1000.0f, c.amplitude, CSoundAnalyser::kWindowSamples));
        const int32_t v = values[BinOf(1000.0f)];
        EXPECT_GE(v, c.low) << "amplitude " << c.amplitude;
        EXPECT_LE(v, c.high) << "amplitude " << c.amplitude;
        EXPECT_EQ(values[BinOf(100.0f)], 0) << "far from the tone: nothing";
    }
}

TEST(SoundAnalyser, OnePacketPerHopWithAlternatingSignAndUnusedValuesZero)
{
    std::vector<SoundValues> packets;
    CSoundAnalyser analyser([&](const SoundValues& v) { packets.push_back(v); });
    const std::vector<float> tone = Sine(440.0f, 0.5f, 3 * CSoundAnalyser::kHopSamples + 100);
    // Fed in uneven pieces, as the sound server delivers them.
    size_t at = 0;
    for (size_t piece : {7u, 1193u, 2000u, 500u}) {
        analyser.TakeSamples(std::span<const float>(tone).subspan(at, piece));
        at += piece;
    }
    ASSERT_EQ(packets.size(), 3u);
    const size_t bin = BinOf(440.0f);
    EXPECT_LT(packets[1][bin], 0);
    EXPECT_GT(packets[2][bin], 0);
    EXPECT_EQ(packets[1][bin], -packets[2][bin]) << "a steady tone, the same loudness";
    for (const SoundValues& packet : packets)
        for (size_t i = CSoundAnalyser::kBinCount; i < packet.size(); ++i)
            ASSERT_EQ(packet[i], 0) << "value " << i;
}

TEST(SoundAnalyser, BandLevelsHoldForASteadySoundAndFallInSilence)
{
    CAudioBandLevels bands;
    CSoundAnalyser analyser([&](const SoundValues& v) { bands.TakePacket(v); });
    const size_t band = BinOf(1000.0f) / CAudioBandLevels::kValuesPerBand;
    // Two seconds of a steady tone: the level settles and stays.
    size_t at = 0;
    std::vector<int32_t> levels;
    for (int packet = 0; packet < 80; ++packet) {
        analyser.TakeSamples(Sine(1000.0f, 0.5f, CSoundAnalyser::kHopSamples, at));
        at += CSoundAnalyser::kHopSamples;
        levels.push_back(bands.BandLevels()[band]);
    }
    EXPECT_GT(levels[40], 300);
    EXPECT_LT(levels[40], 2000);
    EXPECT_NEAR(levels[79], levels[40], levels[40] / 10) << "no decay while the sound lasts";

    const std::vector<float> silence(CSoundAnalyser::kHopSamples, 0.0f);
    for (int packet = 0; packet < 20; ++packet)
        analyser.TakeSamples(silence);
    for (int32_t level : bands.BandLevels())
        EXPECT_EQ(level, 0);
}

}  // namespace
}  // namespace dw::audio

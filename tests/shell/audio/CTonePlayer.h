#pragma once

// One playback stream to the private sound server that stays open between sounds, so that a
// measurement does not count a stream's set-up as delay: Play writes silence or a chord and
// returns once the server has taken it; Latency says how long the server will still play before
// the next sample written is heard.

#include <pulse/simple.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "PrivateSoundServer.h"

namespace dw::test {

class CTonePlayer {
public:
    static constexpr unsigned kRate = CPrivateSoundServer::kRate;

    CTonePlayer()
    {
        const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, kRate, 1};
        pa_buffer_attr attributes{};
        attributes.maxlength = static_cast<uint32_t>(-1);
        attributes.tlength = kRate / 50 * sizeof(float);  // 20 ms ahead at most
        attributes.prebuf = static_cast<uint32_t>(-1);
        attributes.minreq = static_cast<uint32_t>(-1);
        int error = 0;
        m_stream = pa_simple_new(nullptr, "dunwake bench", PA_STREAM_PLAYBACK, nullptr, "tone",
                                 &sampleFormat, nullptr, &attributes, &error);
    }
    ~CTonePlayer()
    {
        if (m_stream != nullptr) {
            int error = 0;
            pa_simple_drain(m_stream, &error);
            pa_simple_free(m_stream);
        }
    }
    CTonePlayer(const CTonePlayer&) = delete;
    CTonePlayer& operator=(const CTonePlayer&) = delete;

    bool IsOpen() const { return m_stream != nullptr; }

    // `seconds` of a chord of sines (amplitude `amplitude` each) or, with amplitude 0, silence.
    bool Play(const std::vector<float>& frequencies, float amplitude, double seconds)
    {
        if (m_stream == nullptr)
            return false;
        const auto total = static_cast<size_t>(seconds * kRate);
        std::vector<float> block(kRate / 200);
        int error = 0;
        for (size_t at = 0; at < total; at += block.size()) {
            for (size_t i = 0; i < block.size(); ++i) {
                float sample = 0.0f;
                const double t = static_cast<double>(m_written + i) / kRate;
                for (float f : frequencies)
                    sample +=
                        amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * f * t));
                block[i] = sample;
            }
            m_written += block.size();
            if (pa_simple_write(m_stream, block.data(), block.size() * sizeof(float), &error) < 0)
                return false;
        }
        return true;
    }

    // How long until the next sample written is heard.
    std::chrono::microseconds Latency()
    {
        int error = 0;
        const pa_usec_t latency = m_stream != nullptr ? pa_simple_get_latency(m_stream, &error) : 0;
        return std::chrono::microseconds(latency);
    }

private:
    pa_simple* m_stream = nullptr;
    size_t m_written = 0;
};

}  // namespace dw::test

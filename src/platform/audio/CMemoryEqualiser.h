#pragma once

// An equaliser that only remembers its settings: the emulated headset's. Thread-safe.

#include <array>
#include <mutex>

#include "platform/audio/IEqualiserChain.h"

namespace dw::audio {

class CMemoryEqualiser final : public IEqualiserChain {
public:
    bool SetEnabled(bool on) override;
    bool Enabled(bool& on) const override;
    bool SetBandGain(int band, int gainDb) override;
    bool BandGain(int band, int& gainDb) const override;

private:
    mutable std::mutex m_lock;
    bool m_enabled = false;
    std::array<int, kEqualiserFrequencies.size()> m_gains{};
};

}  // namespace dw::audio

/*
 * Stores the enable flag and one gain per equaliser band under a lock. It fails only on a band
 * number out of range, and starts disabled with every gain at 0.
 */
#include "platform/audio/CMemoryEqualiser.h"

namespace dw::audio {

namespace {

bool ValidBand(int band)
{
    // Bands are numbered from 1, so band 1 is m_gains[0].
    return band >= 1 && band <= static_cast<int>(kEqualiserFrequencies.size());
}

}  // namespace

bool CMemoryEqualiser::SetEnabled(bool on)
{
    std::lock_guard lock(m_lock);
    m_enabled = on;
    return true;
}

bool CMemoryEqualiser::Enabled(bool& on) const
{
    std::lock_guard lock(m_lock);
    on = m_enabled;
    return true;
}

bool CMemoryEqualiser::SetBandGain(int band, int gainDb)
{
    if (!ValidBand(band))
        return false;
    std::lock_guard lock(m_lock);
    m_gains[static_cast<size_t>(band - 1)] = gainDb;
    return true;
}

bool CMemoryEqualiser::BandGain(int band, int& gainDb) const
{
    if (!ValidBand(band))
        return false;
    std::lock_guard lock(m_lock);
    gainDb = m_gains[static_cast<size_t>(band - 1)];
    return true;
}

}  // namespace dw::audio

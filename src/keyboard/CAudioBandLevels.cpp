/*
 * Reduces each sound packet to 25 band levels by measuring how far every value moved since the
 * previous packet. TakePacket updates the stored previous packet, the levels and the spread on
 * every call. The counter holds back two packets and returns the levels on the third, then starts
 * again from zero.
 */
#include "keyboard/CAudioBandLevels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dw {
namespace {

int32_t Saturated(int64_t value)
{
    // Clamping keeps a level from huge changes at INT32_MAX instead of letting it wrap.
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::optional<CAudioBandLevels::Levels>
CAudioBandLevels::TakePacket(const audio::SoundValues& values)
{
    std::array<int64_t, audio::kSoundValueCount> change{};
    for (size_t k = 0; k < values.size(); ++k) {
        // The difference of two 32-bit values can reach 2^32 - 1, which only 64 bits hold. The
        // first packet is compared with the zeros of a fresh or reset object.
        change[k] = std::abs(int64_t{values[k]} - int64_t{m_previous[k]});
        m_previous[k] = values[k];
    }
    for (size_t b = 0; b < kBandCount; ++b) {
        const size_t first = b * kValuesPerBand;
        // Example: an old level of 100 with changes 10, 20, 30, 40 and 50 gives (100 + 150) / 5 =
        // 50; with no changes it gives 100 / 5 = 20.
        int64_t sum = m_levels[b];
        for (size_t i = 0; i < kValuesPerBand; ++i)
            sum += change[first + i];
        m_levels[b] = Saturated(sum / static_cast<int64_t>(kValuesPerBand));
        // How far the changes stray from the level; kept for diagnosis only.
        double squares = m_spread[b];
        for (size_t i = 0; i < kValuesPerBand; ++i) {
            // Deviations are measured from the level just updated, and the old spread value is
            // added into the squares. The root is capped before the conversion so the cast cannot
            // overflow.
            const double apart = static_cast<double>(change[first + i] - m_levels[b]);
            squares += apart * apart;
        }
        m_spread[b] = Saturated(static_cast<int64_t>(std::min(
            std::sqrt(squares / 4.0), static_cast<double>(std::numeric_limits<int32_t>::max()))));
    }
    // Packets 1 and 2 return nothing and packet 3 returns the levels; the counter is reset only
    // then.
    if (++m_packets <= kPacketsPerHandOver)
        return std::nullopt;
    m_packets = 0;
    return m_levels;
}

}  // namespace dw

#pragma once

// The band levels the main program computes from the sound packets of the capture program.
// Each packet is compared with the previous one: the change of every value, summed over five
// consecutive values, moves one of 25 band levels (the old level is carried into the sum, so a
// level falls away by a fifth a packet once the sound stops changing). Every third packet the
// levels are handed on to the keyboard. Levels, spread values and the previous packet persist
// across packets.
//
// Sound values come from another program: the arithmetic is wide enough for any 32-bit value, and
// a level that would not fit 32 bits is held at the largest one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "keyboard/AudioPackets.h"

namespace dw {

class CAudioBandLevels {
public:
    static constexpr size_t kBandCount = audio::kBandCount;
    static constexpr size_t kValuesPerBand = 5;
    // A packet count above this hands the levels on.
    static constexpr unsigned kPacketsPerHandOver = 2;

    using Levels = std::array<int32_t, kBandCount>;

    // Takes one packet; returns the levels when they are due to go to the keyboard.
    std::optional<Levels> TakePacket(const audio::SoundValues& values);

    const Levels& BandLevels() const { return m_levels; }
    const Levels& Spread() const { return m_spread; }
    void Reset() { *this = CAudioBandLevels(); }

private:
    audio::SoundValues m_previous{};
    Levels m_levels{};
    Levels m_spread{};
    unsigned m_packets = 0;
};

}  // namespace dw

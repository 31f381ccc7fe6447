#pragma once

// The 17-byte output reports that paint the headset's 13 LEDs. One frame is twelve reports:
// for red, then green, then blue, LEDs 0-6 and LEDs 7-12 of zone 0x22, then the same two of
// zone 0x44. Both zones carry the same values.
//
// Report: byte 0 the id 0xFF, byte 1 the zone, byte 2 the colour and LED group, bytes 3-9 the
// group's values (LEDs 7-12 fill six and leave a 0), bytes 10-16 zero.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/DeviceLightState.h"

namespace dw {

namespace hsled {
inline constexpr size_t kReportSize = 17;
inline constexpr size_t kLedCount = 13;
inline constexpr size_t kReportsPerFrame = 12;

inline constexpr size_t kReportId = 0;
inline constexpr size_t kZone = 1;
inline constexpr size_t kGroup = 2;
inline constexpr size_t kValues = 3;

inline constexpr uint8_t kReportIdValue = 0xFF;
inline constexpr uint8_t kZoneA = 0x22;
inline constexpr uint8_t kZoneB = 0x44;
// A value above this is sent as this.
inline constexpr uint8_t kMaxValue = 247;
}  // namespace hsled

using HeadsetLedReport = std::array<uint8_t, hsled::kReportSize>;
using HeadsetLedFrame = std::array<HeadsetLedReport, hsled::kReportsPerFrame>;

// colour x brightness / 256, rounded down, at most 247.
constexpr uint8_t HeadsetLedValue(uint8_t colour, uint8_t brightness)
{
    const unsigned value = (unsigned{colour} * unsigned{brightness}) / 256u;
    return static_cast<uint8_t>(value > hsled::kMaxValue ? hsled::kMaxValue : value);
}

// The frame for `lights` (LED i = lights[i]); LEDs beyond the span are dark, lights beyond 13
// are not sent.
HeadsetLedFrame BuildHeadsetLedFrame(std::span<const LightState> lights);

}  // namespace dw

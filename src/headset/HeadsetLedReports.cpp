/*
 * Builds one LED frame from a span of light states by walking a fixed table of colour groups. For
 * each colour, both zones get the low group and then the high group. The twelve slots therefore
 * fill red first, then green, then blue.
 */
#include "headset/HeadsetLedReports.h"

namespace dw {

namespace {

// One report's LEDs: the group code, the LightState member its values come from, and the run of
// LEDs it covers.
struct LedGroup {
    uint8_t code;
    uint8_t LightState::*channel;
    size_t firstLed;
    size_t count;
};

// One colour's two groups, in the order they are sent.
struct ColourGroups {
    LedGroup low;   // LEDs 0-6
    LedGroup high;  // LEDs 7-12
};

constexpr std::array<ColourGroups, 3> kColours = {{
    {{0xAA, &LightState::red, 0, 7}, {0xAD, &LightState::red, 7, 6}},
    {{0xAB, &LightState::green, 0, 7}, {0xAE, &LightState::green, 7, 6}},
    {{0xAC, &LightState::blue, 0, 7}, {0xAF, &LightState::blue, 7, 6}},
}};

constexpr std::array<uint8_t, 2> kZones = {hsled::kZoneA, hsled::kZoneB};

HeadsetLedReport BuildReport(uint8_t zone, const LedGroup& group,
                             std::span<const LightState> lights)
{
    HeadsetLedReport report{};
    report[hsled::kReportId] = hsled::kReportIdValue;
    report[hsled::kZone] = zone;
    report[hsled::kGroup] = group.code;
    // The report starts zeroed, so slots past the group's count and LEDs beyond the span stay 0.
    // Red 255 at brightness 128 gives 255 x 128 / 256 = 127.
    for (size_t i = 0; i < group.count; ++i) {
        const size_t led = group.firstLed + i;
        if (led >= lights.size())
            break;
        report[hsled::kValues + i] =
            HeadsetLedValue(lights[led].*group.channel, lights[led].brightness);
    }
    return report;
}

}  // namespace

HeadsetLedFrame BuildHeadsetLedFrame(std::span<const LightState> lights)
{
    HeadsetLedFrame frame{};
    size_t next = 0;
    for (const ColourGroups& colour : kColours) {
        for (uint8_t zone : kZones) {
            // next runs from 0 to 11, because 3 colours x 2 zones x 2 groups fill the frame
            // exactly.
            frame[next++] = BuildReport(zone, colour.low, lights);
            frame[next++] = BuildReport(zone, colour.high, lights);
        }
    }
    return frame;
}

}  // namespace dw

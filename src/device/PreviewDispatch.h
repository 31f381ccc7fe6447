#pragma once

// Which preview step each effect entry of a mouse, mousepad or headset runs, and how often.
// The mouse counts ticks of at least 2 ms; the mousepad and the headset count passes of about
// 2 ms. An entry steps when its count reaches the interval of its row at the record's speed.
// Entries without a step of their own play the saved light sequence in every pass instead.

#include <array>
#include <cstddef>
#include <cstdint>

namespace dw {

enum class PreviewStepKind : uint8_t {
    GroupWave,  // mouse: the wave over the seven light groups
    LightWave,  // mousepad and headset: the wave over the single lights
    Cycle,      // the base steps
    Breath,
    Static,
    BlinkCycle,
    FourColour,
    BlinkFourColour,
    Off,
    RunningGroups,   // mouse: one mark running over the seven groups
    RunningSingles,  // mousepad and headset: over the single lights
    RunningPairs,    // mousepad and headset: over pairs of lights
    KeyPressGlow,    // mouse: every light flashes on notification 0x0403 and fades
    Sequence,        // the saved light sequence, in every pass
};

// The preview families with a dispatch of their own.
enum class PreviewFamily : uint8_t { Mouse, Mousepad, Headset };

struct PreviewRow {
    PreviewStepKind step = PreviewStepKind::Sequence;
    std::array<uint8_t, 5> intervals{};  // ticks or passes between steps, speed 0..4
};

namespace previewtable {
inline constexpr std::array<uint8_t, 5> kUsual{8, 6, 4, 2, 1};
inline constexpr std::array<uint8_t, 5> kRunning{16, 12, 8, 4, 2};

// Mouse entries 0..10; entry 9 and any entry above 10 play the sequence.
inline constexpr std::array<PreviewRow, 11> kMouse{{
    {PreviewStepKind::GroupWave, kUsual},
    {PreviewStepKind::Cycle, kUsual},
    {PreviewStepKind::Breath, kUsual},
    {PreviewStepKind::Static, kUsual},
    {PreviewStepKind::BlinkCycle, kUsual},
    {PreviewStepKind::RunningGroups, kRunning},
    {PreviewStepKind::KeyPressGlow, kUsual},
    {PreviewStepKind::FourColour, kUsual},
    {PreviewStepKind::BlinkFourColour, kUsual},
    {PreviewStepKind::Sequence, {}},
    {PreviewStepKind::Off, kUsual},
}};

// Mousepad and headset entries 0..8; entry 5 and any entry above 8 play the sequence.
inline constexpr std::array<PreviewRow, 9> kPad{{
    {PreviewStepKind::LightWave, kUsual},
    {PreviewStepKind::Cycle, kUsual},
    {PreviewStepKind::Breath, kUsual},
    {PreviewStepKind::Static, kUsual},
    {PreviewStepKind::BlinkCycle, kUsual},
    {PreviewStepKind::Sequence, {}},
    {PreviewStepKind::RunningSingles, kUsual},
    {PreviewStepKind::RunningPairs, kUsual},
    {PreviewStepKind::Off, kUsual},
}};
}  // namespace previewtable

// The row of effect entry `entry` for `family`.
constexpr PreviewRow PreviewRowFor(PreviewFamily family, uint8_t entry)
{
    if (family == PreviewFamily::Mouse)
        return entry < previewtable::kMouse.size() ? previewtable::kMouse[entry] : PreviewRow{};
    return entry < previewtable::kPad.size() ? previewtable::kPad[entry] : PreviewRow{};
}

// Ticks or passes between two steps of the row at speed `speed` (speeds above 4 read as 4);
// 0 for the sequence, which plays in every pass.
constexpr unsigned PreviewInterval(const PreviewRow& row, unsigned speed)
{
    return row.intervals[speed < row.intervals.size() ? speed : row.intervals.size() - 1];
}

}  // namespace dw

#pragma once

// The preview steps the mouse, the mousepad and the headset have beyond the base steps of
// CLightPreview: the waves, the running lights and the key-press glow. Each is a pure function
// of the preview's state (CLightPreview::Work): it reads the record, moves the counters and the
// effect buffers, and writes every light's colour and brightness, keeping the lights' flags.
//
// The step counter P steps within its range by its step in the record's direction (`Fx` set:
// upwards), as the base steps' counters do.

#include <array>
#include <cstddef>
#include <cstdint>

#include "device/CLightPreview.h"

namespace dw {

class KeyPressGlow;

namespace preview {

// The mouse's 15 lights in seven groups; kNoLight ends a group of two.
inline constexpr uint8_t kNoLight = 0xFF;
inline constexpr size_t kMouseGroupCount = 7;
inline constexpr std::array<std::array<uint8_t, 3>, kMouseGroupCount> kMouseGroups{{
    {0, 13, kNoLight},
    {1, 12, kNoLight},
    {2, 11, kNoLight},
    {3, 10, kNoLight},
    {4, 9, kNoLight},
    {5, 8, kNoLight},
    {6, 14, 7},
}};

// The running lights of the mousepad and the headset rotate this many columns for pairs of
// lights (all of them for single lights).
inline constexpr size_t kPairColumns = 8;

// Mouse, entry 0: with MultiColor group g shows hue (P + 1 + 7g) mod 192 at the brightness
// value V (P within 192); without it the record's colour at V x wave curve (P + 1 + 7g) mod 96
// (P within 96).
void StepGroupWave(CLightPreview::Work& work);
// Mousepad, entry 0: the mouse's group wave with light i in place of group g.
void StepPadWave(CLightPreview::Work& work);
// Headset, entry 0: with MultiColor light i shows hue (P + 1 + 16i) mod 192 at V (P within 192
// by 1); without it the record's colour at V x wave curve (P + 10i) mod 96 (P within 96 by 3).
void StepHeadsetWave(CLightPreview::Work& work);

// A new running light: both effect buffers cleared and column 0 marked, so one mark runs.
void StartRunningLight(CLightPreview::Work& work);
// Mouse, entry 5: P moves, the marked columns 0..8 raise their levels to full, the columns
// rotate by one (towards higher indices with Fx), then each group fades by one step of
// `entry`'s fade and shows its colour at V x its level / 256.
void StepRunningGroups(CLightPreview::Work& work, uint8_t entry);
// Mousepad and headset, entries 6 (single lights) and 7 (pairs of lights): as the mouse's,
// but the marks raise and rotate only on every second step (Q counts the steps), every marked
// position of the units is raised, and pairs rotate the first kPairColumns columns only.
void StepRunningLights(CLightPreview::Work& work, uint8_t entry, bool pairs);

// Mouse, entry 6: the glow steps once; every light shows the record's colour (with MultiColor
// its own hue) at V x its glow level / 256.
void StepGlow(CLightPreview::Work& work, KeyPressGlow& glow);

}  // namespace preview
}  // namespace dw

// The engine's reactions to keys pressed and released on the keyboard, and its audio input.

#include <algorithm>
#include <array>

#include "keyboard/LightingRenderHelpers.h"
#include "keyboard/LightingRenderers.h"
#include "keyboard/RippleMaps.h"

namespace dw::lighting {
namespace {

// The halo around a pressed key: offsets from it and what each neighbour gains on the press
// and loses on the release.
struct HaloNeighbour {
    // Column and row offsets from the pressed key.
    int dc;
    int dr;
    uint8_t gain;
    uint8_t loss;
};
constexpr uint8_t kAdjacentLoss = 15;
constexpr uint8_t kOuterLoss = 90;
// Adjacent keys gain much and lose little: a dark neighbour goes to 150 on the press and stays at
// 135 after the release. The two keys two columns away gain 60 but lose 90, so a dark one returns
// to 0.
constexpr std::array<HaloNeighbour, 12> kHalo{{
    {0, -1, 150, kAdjacentLoss},
    {0, 1, 150, kAdjacentLoss},
    {-1, 0, 150, kAdjacentLoss},
    {1, 0, 150, kAdjacentLoss},
    {0, -2, 90, kOuterLoss},
    {0, 2, 90, kOuterLoss},
    {-1, -1, 90, kOuterLoss},
    {-1, 1, 90, kOuterLoss},
    {1, -1, 90, kOuterLoss},
    {1, 1, 90, kOuterLoss},
    {-2, 0, 60, kOuterLoss},
    {2, 0, 60, kOuterLoss},
}};

constexpr size_t kHaloSize = kHalo.size();

uint8_t NeighbourKey(GridPosition at, const HaloNeighbour& n)
{
    // Callers skip a result of kNoKey.
    return GridKeyAt(at.column + n.dc, at.row + n.dr);
}

// Whether `key` lies in the halo of a held key other than `except` (or is such a key).
bool InAnotherHalo(const EngineState& s, size_t key, size_t except)
{
    // Each call scans every held grid key and its 12 neighbours.
    for (size_t other = 0; other < kGridKeyCount; ++other) {
        if (other == except || s.held[other] == 0)
            continue;
        if (other == key)
            return true;
        const GridPosition at = kKeyPositions[other];
        for (size_t i = 0; i < kHaloSize; ++i) {
            if (NeighbourKey(at, kHalo[i]) == key)
                return true;
        }
    }
    return false;
}

void HaloPress(EngineState& s, size_t key, GridPosition at)
{
    // The pressed key jumps to full level. Each neighbour adds its gain, capped at 255: 200 plus
    // 150 gives 255.
    s.hold[key] = kHoldPressed;
    s.held[key] = 1;
    s.level[key] = kFullLevel;
    for (size_t i = 0; i < kHaloSize; ++i) {
        const uint8_t n = NeighbourKey(at, kHalo[i]);
        if (n == kNoKey)
            continue;
        s.hold[n] = kHoldPressed;
        s.level[n] = static_cast<uint8_t>(std::min(255, s.level[n] + kHalo[i].gain));
    }
}

void HaloRelease(EngineState& s, size_t key, GridPosition at)
{
    for (size_t i = 0; i < kHaloSize; ++i) {
        const uint8_t n = NeighbourKey(at, kHalo[i]);
        // A neighbour that another held key also covers keeps its hold and level, so releasing one
        // of two adjacent held keys does not dim what they share.
        if (n == kNoKey || InAnotherHalo(s, n, key))
            continue;
        s.hold[n] = kHoldReleased;
        s.level[n] = static_cast<uint8_t>(std::max(0, s.level[n] - kHalo[i].loss));
    }
    // The released key itself stays pressed while it lies in another held key's halo.
    if (!InAnotherHalo(s, key, key))
        s.hold[key] = kHoldReleased;
    s.held[key] = 0;
}

// Audio style 2's beat detector: every input adds its strength; a full accumulator is a beat.
constexpr int32_t kQuietScale = 600;
// Band levels are scaled by 600/2000 before being turned into a quietness value per band.
constexpr int32_t kLevelScale = 2000;
constexpr int32_t kLoudQuietness = 500;
constexpr int32_t kBeatThreshold = 71;
constexpr int32_t kBeatScale = 25;
constexpr size_t kBeatKey = 51;
constexpr uint8_t kBeatStyle = 2;

}  // namespace

void ApplyKeyEvent(size_t effect, EngineState& state, const RenderContext&, size_t logicalKey,
                   bool pressed)
{
    // Keys past the grid are ignored, so kKeyPositions and the state arrays are indexed only
    // within the grid.
    if (logicalKey >= kGridKeyCount)
        return;
    switch (effect) {
        case fx::kHalo: {
            const GridPosition at = kKeyPositions[logicalKey];
            // A grid key with no position has no halo.
            if (!at.Valid())
                return;
            if (pressed)
                HaloPress(state, logicalKey, at);
            else
                HaloRelease(state, logicalKey, at);
            break;
        }
        case fx::kRipple:
        case fx::kRowRunner:
            if (pressed)
                MarkKey(state.ripple, logicalKey);
            break;
        case fx::kKeyGlow:
            state.hold[logicalKey] = pressed ? kHoldPressed : kHoldReleased;
            state.level[logicalKey] = kFullLevel;
            // Each press and each release picks a fresh random hue.
            state.hue[logicalKey] = static_cast<uint8_t>(state.random.Below(kHueCycle));
            break;
        default:
            break;
    }
}

void FeedAudioLevels(EngineState& state, const RenderContext& context,
                     std::span<const int32_t> levels)
{
    // Clearing first makes missing bands zero; extra levels beyond the band count are dropped.
    state.bands.fill(0);
    std::copy_n(levels.begin(), std::min(levels.size(), state.bands.size()), state.bands.begin());
    // Other effects and audio modes only store the bands.
    if (context.record.SelectItem != fx::kAudio || context.audio.AudioMode() != kBeatStyle)
        return;
    int64_t sum = 0;
    for (int32_t level : state.bands) {
        // A band with t up to 600 adds 600 - t; louder bands add 500. Silent input gives a mean of
        // 600 and adds 0. Every band at 2000 gives t = 600, a mean of 0, and adds 25, so the third
        // such input reaches 75, which meets the threshold of 71.
        const int64_t t = int64_t{level} * kQuietScale / kLevelScale;
        sum += t > kQuietScale ? kLoudQuietness : kQuietScale - t;
    }
    const int64_t mean = sum / static_cast<int64_t>(kBandCount);
    state.beatAccumulator += static_cast<int32_t>(kBeatScale - mean * kBeatScale / kQuietScale);
    // In the beat style the bands are used up here, so later renders see zeros.
    state.bands.fill(0);
    if (state.beatAccumulator >= kBeatThreshold) {
        state.beatAccumulator = 0;
        // A beat starts a ripple at key 51, just as a key press does in the ripple effects.
        MarkKey(state.ripple, kBeatKey);
    }
}

}  // namespace dw::lighting

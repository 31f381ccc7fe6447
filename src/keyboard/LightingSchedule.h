#pragma once

// When the lighting engine renders: the frame interval of each effect at each speed, and the
// time between two renders it gives.
//
// The lighting thread makes one pass per millisecond and counts a tick each time the clock has
// moved on by 2 ms; an effect renders when the tick count reaches its frame interval T (then
// the count restarts), so every 2T ms, and in every pass (every millisecond) when T is 0. The
// speed table has rows for effects 0..35; effect 26 uses row 6 and effect 27 row 23. Effect 29
// ignores the table and renders every second tick. Effects 36..45 have the rows below.

#include <array>
#include <cstddef>
#include <cstdint>

#include "keyboard/LightingTables.h"

namespace dw::lighting {

inline constexpr uint64_t kPassMs = 1;
inline constexpr uint64_t kTickMs = 2;
inline constexpr uint8_t kAudioFrameInterval = 2;
inline constexpr size_t kFirstLateEffect = 36;

// Frame intervals of effects 36..45 at speed levels 0..4. 36..39 have no renderer (they play
// the saved sequence, which counts passes, not ticks). The animated effects 40..44 take the
// usual row of the animated effects below 36, so that a speed level looks alike across effects:
// the spectrum (40) then goes round the hue cycle in 3 s at speed 0 and 1.2 s at speed 2. The
// fixed hue (45) uses the same row; it changes only when its record does.
inline constexpr std::array<FrameIntervalRow, 10> kLateFrameIntervals = [] {
    constexpr FrameIntervalRow kUsual{8, 5, 3, 1, 0};
    std::array<FrameIntervalRow, 10> rows{};
    for (size_t i = 40 - kFirstLateEffect; i < rows.size(); ++i)
        rows[i] = kUsual;
    return rows;
}();

// The frame interval T of `effect` at `speed`.
constexpr uint8_t EngineFrameInterval(size_t effect, unsigned speed)
{
    constexpr size_t kAudioEffect = 29;
    if (effect == kAudioEffect)
        return kAudioFrameInterval;
    if (effect == 26)
        return FrameInterval(6, speed);
    if (effect == 27)
        return FrameInterval(23, speed);
    if (effect >= kFirstLateEffect && effect < kFirstLateEffect + kLateFrameIntervals.size())
        return kLateFrameIntervals[effect - kFirstLateEffect][ClampLevel(speed)];
    return FrameInterval(effect, speed);
}

// The host-rendered audio effect changes on the keyboard only when the light-frame timer sends a
// frame (every 10 ms on the cable). Its renders are therefore made in batches at that pace
// instead of one wake-up of the lighting thread every 4 ms: the thread wakes at most every
// kRenderBatchMs (an input still wakes it at once) and makes every render that came due since
// the last pass, at most kMaxBatchRenders of them, so the effect renders as often as before.
inline constexpr uint64_t kRenderBatchMs = 10;
inline constexpr uint64_t kMaxBatchRenders = 8;

constexpr bool RendersInBatches(size_t effect)
{
    constexpr size_t kAudioEffect = 29;
    return effect == kAudioEffect;
}

// Milliseconds between two renders of `effect` at `speed`.
constexpr uint64_t RenderPeriodMs(size_t effect, unsigned speed)
{
    const uint8_t interval = EngineFrameInterval(effect, speed);
    return interval == 0 ? kPassMs : kTickMs * interval;
}

}  // namespace dw::lighting

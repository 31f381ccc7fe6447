// The scripted shows (effects 13 and 43) and the bouncing ripples (14 and 28).

#include "keyboard/LightingRenderHelpers.h"
#include "keyboard/RippleMaps.h"

namespace dw::lighting {
namespace {

// ---- effect 13 ------------------------------------------------------------------------------------
namespace show13 {
// Stages of effect 13, run in this order, with RippleOut wrapping back to Stacking.
constexpr uint8_t kStacking = 0;
constexpr uint8_t kUnstacking = 1;
constexpr uint8_t kRingsInward = 2;
constexpr uint8_t kCentreBreathes = 3;
constexpr uint8_t kCentreBlinks = 4;
constexpr uint8_t kCentreMark = 5;
constexpr uint8_t kRippleOut = 6;

// Passes along the serpentine last 132, 110, 88, 66, 44 and 22 frames, each 22 shorter. When the
// period reaches 0, stacking ends.
constexpr uint8_t kPeriod = 132;
constexpr uint8_t kPeriodDrop = 22;
constexpr uint8_t kOuterRing = 12;
constexpr uint8_t kBreaths = 3;
constexpr uint8_t kBlinkFrames = 10;
constexpr uint8_t kRippleFrames = 21;
constexpr size_t kCentreKey = 51;
}  // namespace show13

// One standard fade step on each grid key only.
void FadeGrid(EngineState& s)
{
    for (size_t key = 0; key < kGridKeyCount; ++key)
        s.level[key] = FadeStep(s.level[key], FadeKind::kStandard);
}

// Skips indexes past the path's end and entries that are not grid keys, so callers may step past
// the end.
void SetPathLevel(EngineState& s, const auto& path, size_t index, uint8_t level)
{
    if (index >= path.size())
        return;
    const uint8_t key = path[index];
    if (key < kGridKeyCount)
        s.level[key] = level;
}

void SetCentreLevels(EngineState& s, uint8_t level)
{
    ForRingKeys(0, [&](size_t key) { s.level[key] = level; });
    ForRingKeys(1, [&](size_t key) { s.level[key] = level; });
}

void InvertCentreLevels(EngineState& s)
{
    const auto invert = [&](size_t key) {
        // Each call swaps a level between x and 255 - x.
        s.level[key] = static_cast<uint8_t>(255 - s.level[key]);
    };
    ForRingKeys(0, invert);
    ForRingKeys(1, invert);
}

void StepStackingShow(EngineState& s, const RenderContext& x)
{
    using namespace show13;
    switch (s.stage) {
        case kStacking:
            FadeGrid(s);
            SetPathLevel(s, kRowSerpentine, s.Q, kRunnerLevel);
            ++s.Q;
            if (s.Q >= s.period) {
                s.Q = 0;
                s.period =
                    static_cast<uint8_t>(s.period > kPeriodDrop ? s.period - kPeriodDrop : 0);
                if (s.period == 0) {
                    s.Q = kRowSerpentineLength;
                    s.stage = kUnstacking;
                }
            }
            // Positions from the current period onward stay full, so each finished pass leaves a
            // longer lit tail while the runner fades behind it.
            for (size_t i = s.period; i < kRowSerpentineLength; ++i)
                SetPathLevel(s, kRowSerpentine, i, kFullLevel);
            break;
        case kUnstacking:
            if (s.Q > 0) {
                --s.Q;
                SetPathLevel(s, kRowSerpentine, s.Q, 0);
            } else {
                s.stage = kRingsInward;
                // Rings are drawn from 11 down to 0, one per frame, at runner level, then fade.
                s.Q = kOuterRing;
            }
            break;
        case kRingsInward:
            FadeGrid(s);
            if (s.Q > 0) {
                --s.Q;
                ForRingKeys(s.Q, [&](size_t key) { s.level[key] = kRunnerLevel; });
            } else if (s.level[kCentreKey] == 0) {
                s.stage = kCentreBreathes;
                s.Q = 0;
                s.repeats = 0;
            }
            break;
        case kCentreBreathes:
            SetCentreLevels(s, BreathCurve(s.Q));
            ++s.Q;
            if (s.Q >= kBreathCurve.size()) {
                s.Q = 0;
                ++s.repeats;
                if (s.repeats >= kBreaths) {
                    s.stage = kCentreBlinks;
                    s.repeats = 0;
                }
            }
            break;
        case kCentreBlinks:
            InvertCentreLevels(s);
            ++s.repeats;
            // Ten inversions is an even count, so the centre ends at the levels it started with.
            if (s.repeats >= kBlinkFrames) {
                s.stage = kCentreMark;
                s.Q = 0;
                s.repeats = 0;
            }
            break;
        case kCentreMark:
            // A single frame seeds the ripple at the centre key, and RippleOut spreads it.
            MarkKey(s.ripple, kCentreKey);
            s.stage = kRippleOut;
            break;
        case kRippleOut:
        default:
            FadeGrid(s);
            LightCoveredKeys(s, MultiColour(x));
            DiamondSpread(s.ripple);
            ++s.Q;
            // After 21 ripple frames the show restarts with a full 132-frame pass.
            if (s.Q >= kRippleFrames) {
                s.stage = kStacking;
                s.period = kPeriod;
                s.Q = 0;
            }
            break;
    }
}

// ---- effect 43 ----------------------------------------------------------------------------------
namespace show43 {
constexpr uint8_t kRows = 0;
constexpr uint8_t kPairs = 1;
constexpr uint8_t kMark = 2;
constexpr uint8_t kRipple = 3;
constexpr uint8_t kWaitDark = 4;

// Pair steps 0..30 run, cycling the pair table by modulo. The show then waits for key 72 to go
// dark.
constexpr uint8_t kLastPairStep = 30;
constexpr size_t kPairsDoneKey = 72;
constexpr size_t kMarkKey = 52;
constexpr size_t kCornerKey = 124;
}  // namespace show43

void LightShowKey(EngineState& s, const RenderContext& x, uint8_t key)
{
    if (key >= kGridKeyCount)
        return;
    s.level[key] = kFullLevel;
    if (MultiColour(x))
        s.hue[key] = static_cast<uint8_t>(s.random.Below(kHueCycle));
}

void StepRingShow(EngineState& s, const RenderContext& x)
{
    using namespace show43;
    switch (s.S) {
        case kRows:
            for (uint8_t key : kShowRows[s.P % kShowRowCount])
                LightShowKey(s, x, key);
            ++s.P;
            if (s.P >= kShowRowCount) {
                s.P = 0;
                s.S = kPairs;
            }
            break;
        case kPairs:
            if (s.P <= kLastPairStep) {
                for (uint8_t key : kShowPairs[s.P % kShowPairCount])
                    LightShowKey(s, x, key);
                ++s.P;
            } else if (s.level[kPairsDoneKey] == 0) {
                s.P = 0;
                s.S = kMark;
            }
            break;
        case kMark:
            MarkKey(s.ripple, kMarkKey);
            s.S = kRipple;
            break;
        case kRipple:
            LightCoveredKeys(s, MultiColour(x));
            DiamondSpread(s.ripple);
            // The ripple runs until it lights key 124. The show then waits for that key to fade to
            // 0 before the rows start again.
            if (s.level[kCornerKey] != 0)
                s.S = kWaitDark;
            break;
        case kWaitDark:
        default:
            if (s.level[kCornerKey] == 0) {
                s.S = kRows;
                s.P = 0;
            }
            break;
    }
}

// ---- bouncing ripples ---------------------------------------------------------------------------

constexpr uint8_t kTopRow = 1u << 0;
// Bit of the position just below the grid rows, the bottom bounce point.
constexpr uint8_t kBelowRow = 1u << kRowBelowGrid;

// Marks the top or bottom of `column` again when the maps hold exactly that position there.
void Bounce(EngineState& s, size_t column, uint8_t top, uint8_t bottom)
{
    const uint8_t rows = CoveredRows(s.ripple, column);
    // Marking sets the bit in all four maps, so a lone front at the top or bottom starts new
    // fronts in every direction.
    if (rows == top)
        MarkPosition(s.ripple, column, 0);
    if (rows == bottom)
        MarkPosition(s.ripple, column, kRowBelowGrid);
}

}  // namespace

void RenderStackingShow(EngineState& state, const RenderContext& context)
{
    // Fading happens inside the stages through FadeGrid. Here each key is only written, in the
    // record colour.
    StepStackingShow(state, context);
    for (uint8_t key : kKeyOrderKeys)
        WriteAtLevel(state, context, key, RecordColour(context), state.level[key]);
}

void RenderRingShow(EngineState& state, const RenderContext& context)
{
    StepRingShow(state, context);
    FadeAndWriteAll(state, context);
}

void RenderBouncingRipple(EngineState& state, const RenderContext& context)
{
    // With divider 2 the ripple advances every second frame, while FadeAndWriteAll fades every
    // frame.
    constexpr size_t kColumn = 9;
    constexpr uint8_t kDivider = 2;
    Bounce(state, kColumn, kTopRow, kBelowRow);
    ++state.S;
    if (state.S >= kDivider) {
        state.S = 0;
        LightCoveredKeys(state, MultiColour(context));
        DiamondSpread(state.ripple);
    }
    FadeAndWriteAll(state, context);
}

void RenderCornerRipple(EngineState& state, const RenderContext& context)
{
    constexpr size_t kStartColumn = 1;
    constexpr size_t kEndColumn = 22;
    // Column 1 bounces only at the top and column 22 only below the grid, by the same rule as
    // Bounce.
    if (CoveredRows(state.ripple, kStartColumn) == kTopRow)
        MarkPosition(state.ripple, kStartColumn, 0);
    if (CoveredRows(state.ripple, kEndColumn) == kBelowRow)
        MarkPosition(state.ripple, kEndColumn, kRowBelowGrid);
    LightCoveredKeys(state, MultiColour(context));
    DiamondSpread(state.ripple);
    for (uint8_t key : kKeyOrderKeys) {
        // Fades and writes in one loop, using each key's own colour rather than the record colour.
        state.level[key] = FadeStep(state.level[key], FadeKind::kStandard);
        WriteAtLevel(state, context, key, KeyColour(state, context, key), state.level[key]);
    }
}

}  // namespace dw::lighting

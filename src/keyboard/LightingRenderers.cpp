/*
 * Gives each effect index its renderer and dispatches through a table built at compile time;
 * indices whose entry stays null have no renderer. Every renderer advances counters kept in
 * EngineState (P, Q and the per-key level, hue and counter arrays) and writes the per-key light
 * state through the shared helpers. The same fields are reused by many effects, so RearmEngine
 * resets them and lays the new effect's seed; effects 15, 18 and 20 then step from the per-key
 * values that seed wrote.
 */
#include "keyboard/LightingRenderers.h"

#include <algorithm>

#include "keyboard/LightingRenderHelpers.h"
#include "keyboard/RippleMaps.h"

namespace dw::lighting {
namespace {

constexpr unsigned kWaveSteps = kWaveCurve.size();      // 96
constexpr unsigned kBreathSteps = kBreathCurve.size();  // 128
constexpr unsigned kPulseSteps = kPulseCurve.size();    // 112
constexpr unsigned kRowProfileSteps = 23;
constexpr Rgb kBlack{};
// RenderRingWave uses this colour for every ring, whatever the record's colour or multi-colour
// setting.
constexpr Rgb kRingColour{0, 180, 255};  // effect 3

// ---- waves over columns, rows and paths ---------------------------------------------------------

void RenderColumnWave(EngineState& s, const RenderContext& x)  // 1
{
    s.P = StepCounter(s.P, kWaveSteps, 1, x);
    for (size_t c = 0; c < kColumns; ++c) {
        // Each column sits 7 wave steps after the one to its left, plus one: with P = 10, column 2
        // reads step (10 + 1 + 14) % 96 = 25.
        const uint8_t level = WaveCurve((s.P + 1 + 7 * c) % kWaveSteps);
        ForColumnKeys(c, [&](size_t key) { WriteAtLevel(s, x, key, RecordColour(x), level); });
    }
}

void RenderColumnFade(EngineState& s, const RenderContext& x)  // 2
{
    s.P = StepCounter(s.P, kWaveSteps, 1, x);
    for (size_t c = 0; c < kColumns; ++c) {
        // Columns are 25 fade steps apart, so at P = 0 column 4 reads step 100 % 96 = 4.
        const uint8_t level = FadeCurve((s.P + 25 * c) % kWaveSteps);
        ForColumnKeys(c, [&](size_t key) { WriteAtLevel(s, x, key, RecordColour(x), level); });
    }
}

void RenderRingWave(EngineState& s, const RenderContext& x)  // 3
{
    constexpr int kStep = 2;
    constexpr int kLast = kWaveSteps - 1;
    // Q moves two steps per frame and jumps to the far end instead of wrapping by remainder: going
    // up from 94 gives 96 > 95, so 0, not 1; going down from 1 gives -1, so 95.
    int q = s.Q + (Upwards(x) ? kStep : -kStep);
    if (q > kLast)
        q = 0;
    else if (q < 0)
        q = kLast;
    s.Q = static_cast<uint8_t>(q);
    for (size_t r = 0; r < kRingCount; ++r) {
        const uint8_t level = WaveCurve((s.Q + 11 * r) % kWaveSteps);
        ForRingKeys(r, [&](size_t key) {
            // The ring's level is also stored as each of its keys' level, not just shown.
            s.level[key] = level;
            WriteAtLevel(s, x, key, kRingColour, level);
        });
    }
}

void RenderKeyOrderWave(EngineState& s, const RenderContext& x)  // 4
{
    s.P = StepCounter(s.P, kWaveSteps, 1, x);
    // The first key in key order reads step P and each following key 5 steps further on, wrapping
    // at the curve's end.
    size_t index = s.P;
    for (uint8_t key : kKeyOrderKeys) {
        WriteAtLevel(s, x, key, RecordColour(x), WaveCurve(index));
        index = (index + 5) % kWaveSteps;
    }
}

void RenderStatic(EngineState& s, const RenderContext& x)  // 5
{
    const uint8_t value = ValueOf(x);
    if (!MultiColour(x)) {
        FillKeys(s, RecordColour(x), value);
        return;
    }
    for (size_t r = 0; r < kRingCount; ++r) {
        // With multi-colour each ring gets its own hue, 12 hue steps below the previous ring,
        // starting at 138 for ring 0: ring 3 gets 102.
        const Rgb colour = HueColour(static_cast<uint8_t>(138 - 12 * r));
        ForRingKeys(r, [&](size_t key) { WriteKey(s, key, colour, value); });
    }
}

void RenderBreathing(EngineState& s, const RenderContext& x)  // 6
{
    // Breathing always steps forward and ignores the record's direction, wrapping after the last
    // breath step.
    s.P = static_cast<uint8_t>((s.P + 1u) % kBreathSteps);
    const uint8_t brightness = Scale(ValueOf(x), BreathCurve(s.P));
    for (size_t c = 0; c < kColumns; ++c) {
        const Rgb colour =
            MultiColour(x) ? HueColour(static_cast<uint8_t>(7 * c)) : RecordColour(x);
        ForColumnKeys(c, [&](size_t key) { WriteKey(s, key, colour, brightness); });
    }
}

void RenderColumnProfile(EngineState& s, const RenderContext& x)  // 7
{
    for (size_t c = 0; c < kColumns; ++c) {
        const uint8_t level = ColumnProfile(c);
        ForColumnKeys(c, [&](size_t key) { WriteAtLevel(s, x, key, RecordColour(x), level); });
    }
}

void RenderHalo(EngineState& s, const RenderContext& x)  // 8
{
    constexpr unsigned kGain = 15;
    constexpr unsigned kLoss = 5;
    for (size_t key = 0; key < kGridKeyCount; ++key) {
        // Held keys brighten by 15 per frame up to 255 and released keys dim by 5 down to 0: 250
        // pressed becomes 255, 3 released becomes 0. Any other hold state leaves the level as it
        // is.
        if (s.hold[key] == kHoldPressed)
            s.level[key] = static_cast<uint8_t>(std::min(255u, s.level[key] + kGain));
        else if (s.hold[key] == kHoldReleased)
            s.level[key] = static_cast<uint8_t>(s.level[key] > kLoss ? s.level[key] - kLoss : 0);
        WriteAtLevel(s, x, key, KeyColour(s, x, key), s.level[key]);
    }
}

void RenderRipple(EngineState& s, const RenderContext& x)  // 9, 16
{
    LightCoveredKeys(s, MultiColour(x));
    DiamondSpread(s.ripple);
    for (size_t key = 0; key < kGridKeyCount; ++key) {
        s.level[key] = FadeStep(s.level[key], FadeKind::kStandard);
        // Every key's hue moves 7 steps per frame, so with multi-colour the ripple drifts round
        // the wheel. Effect 16 shares this renderer but is re-armed with all hues at 0 rather than
        // the spread default hues.
        s.hue[key] = AdvanceHue(s.hue[key], 7);
        WriteAtLevel(s, x, key, KeyColour(s, x, key), s.level[key]);
    }
}

// 15 and 20: each key in key order moves along the fade curve; at its end the key restarts
// with a random hue. 15 moves the key level by 2, 20 counter B by 1.
void RenderFallingKeys(EngineState& s, const RenderContext& x, KeyBytes& position, unsigned step)
{
    for (uint8_t key : kKeyOrderKeys) {
        unsigned next = position[key] + step;
        // The position restarts at 0 instead of wrapping by remainder, and each restart draws a
        // new hue for that key: with step 2 a key one short of the curve's end goes to 0, not 1.
        if (next >= kFadeCurveSize) {
            next = 0;
            s.hue[key] = static_cast<uint8_t>(s.random.Below(kHueCycle));
        }
        position[key] = static_cast<uint8_t>(next);
        WriteKey(s, key, KeyColour(s, x, key), Scale(ValueOf(x), FadeCurve(next)));
    }
}

void RenderRain(EngineState& s, const RenderContext& x)  // 17
{
    constexpr int kDrops = 6;
    constexpr uint32_t kDropRange = 104;
    for (int i = 0; i < kDrops; ++i) {
        // A random draw below 104 picks an entry of the shuffled order, which picks a rain-path
        // entry; entries outside the grid are skipped, so a frame can start fewer than six drops.
        const uint8_t key = kRainPath[kShuffledOrder[s.random.Below(kDropRange)]];
        if (key >= kGridKeyCount)
            continue;
        s.level[key] = kFullLevel;
        s.hue[key] = static_cast<uint8_t>(s.random.Below(kHueCycle));
    }
    // New drops are faded in the same frame, so they first show one fade step below full.
    FadeAndWriteAll(s, x);
}

void RenderPulse(EngineState& s, const RenderContext& x)  // 18
{
    for (uint8_t key : kKeyOrderKeys) {
        // Each key cycles its own counter through the pulse curve; the stagger comes from
        // SeedPulse, and the curve value passes one fade step before it is shown.
        s.counterA[key] = static_cast<uint8_t>((s.counterA[key] + 1u) % kPulseSteps);
        s.level[key] = FadeStep(PulseCurve(s.counterA[key]), FadeKind::kStandard);
        WriteAtLevel(s, x, key, RecordColour(x), s.level[key]);
    }
}

void RenderRowWave(EngineState& s, const RenderContext& x)  // 19
{
    s.P = StepCounter(s.P, kRowProfileSteps, 1, x);
    // Row 0 reads the step after P and each lower row 4 steps further on.
    size_t index = (s.P + 1u) % kRowProfileSteps;
    for (size_t r = 0; r < kRows; ++r) {
        const uint8_t level = RowProfile(index);
        ForRowKeys(r, [&](size_t key) { WriteAtLevel(s, x, key, RecordColour(x), level); });
        index = (index + 4) % kRowProfile.size();
    }
}

void RenderCustom(EngineState& s, const RenderContext& x)  // 21
{
    // Custom colours are rewritten every frame, so a change of the record's brightness shows on
    // the next render.
    ShowCustomColours(s, ValueOf(x));
}

void RenderDark(EngineState& s, const RenderContext&)  // 22
{
    FillKeys(s, kBlack, 0);
}

void RenderBlink(EngineState& s, const RenderContext& x)  // 23
{
    if (BlinkDue(s, x.nowMs, x.record.Speed)) {
        // The hue moves 16 steps at every toggle, on or off, and goes back to 0 instead of
        // carrying the remainder, so the sequence is 0, 16, 32, … then 0.
        const unsigned next = s.P + 16u;
        s.P = static_cast<uint8_t>(next >= kHueCycle ? 0 : next);
    }
    if (!s.blinkOn) {
        FillKeys(s, kBlack, 0);
        return;
    }
    FillKeys(s, MultiColour(x) ? HueColour(s.P) : RecordColour(x), ValueOf(x));
}

void RenderRunner(EngineState& s, const RenderContext& x)  // 24
{
    // Upwards, P walks the serpentine from index 0, lighting each key at the runner level; once P
    // reaches the length, one frame resets it to 0 without lighting. Downwards, P is first set to
    // the length, then each frame decrements and lights index P, so indices length − 1 down to 0
    // are lit.
    if (Upwards(x)) {
        if (s.P < kSerpentineLength) {
            const uint8_t key = kSerpentine[s.P];
            if (key < kGridKeyCount)
                s.level[key] = kRunnerLevel;
            ++s.P;
        } else {
            s.P = 0;
        }
    } else {
        if (s.P == 0 || s.P > kSerpentineLength) {
            s.P = kSerpentineLength;
        } else {
            --s.P;
            const uint8_t key = kSerpentine[s.P];
            if (key < kGridKeyCount)
                s.level[key] = kRunnerLevel;
        }
    }
    // Only keys in key order fade and are written here; the runner's key fades once in the frame
    // it is lit.
    for (uint8_t key : kKeyOrderKeys) {
        s.level[key] = FadeStep(s.level[key], FadeKind::kStandard);
        WriteAtLevel(s, x, key, KeyColour(s, x, key), s.level[key]);
    }
}

void RenderFourColourBreath(EngineState& s, const RenderContext& x)  // 26
{
    s.P = StepCounter(s.P, kBreathSteps, 1, x);
    // The next of the four colours is chosen each time the breath counter lands on 0, once per
    // breath cycle.
    if (s.P == 0)
        s.Q = static_cast<uint8_t>((s.Q + 1u) % kFourColours.size());
    FillKeys(s, FourColour(s.Q), Scale(ValueOf(x), BreathCurve(s.P)));
}

void RenderFourColourBlink(EngineState& s, const RenderContext& x)  // 27
{
    // The colour changes at each toggle, on or off.
    if (BlinkDue(s, x.nowMs, x.record.Speed))
        s.Q = static_cast<uint8_t>((s.Q + 1u) % kFourColours.size());
    if (!s.blinkOn) {
        FillKeys(s, kBlack, 0);
        return;
    }
    FillKeys(s, FourColour(s.Q), ValueOf(x));
}

uint8_t ColourByte(int32_t value)
{
    // Out-of-range inputs are clamped: -5 becomes 0 and 300 becomes 255.
    return static_cast<uint8_t>(std::clamp<int32_t>(value, 0, 255));
}

void RenderExternalColour(EngineState& s, const RenderContext& x)  // 30
{
    const Rgb colour{ColourByte(s.externalColour[0]), ColourByte(s.externalColour[1]),
                     ColourByte(s.externalColour[2])};
    FillKeys(s, colour, ValueOf(x));
}

void RenderSpectrum(EngineState& s, const RenderContext& x)  // 40
{
    s.P = StepCounter(s.P, kHueCycle, 1, x);
    FillKeys(s, HueColour(s.P), ValueOf(x));
}

void RenderRowRainbow(EngineState& s, const RenderContext& x)  // 41
{
    s.P = StepCounter(s.P, kHueCycle, 1, x);
    for (size_t r = 0; r < kRows; ++r) {
        // Row r shows the hue 1 + 7 × r steps after P, so rows form a moving band of the wheel.
        const Rgb colour = HueColour(AdvanceHue(s.P, 1 + 7 * r));
        ForRowKeys(r, [&](size_t key) { WriteKey(s, key, colour, ValueOf(x)); });
    }
}

void RenderRainbow(EngineState& s, const RenderContext& x)  // 42
{
    for (size_t key = 0; key < kGridKeyCount; ++key) {
        // Each key keeps its own hue and moves it by one step; the default hues laid by
        // RearmEngine make keys start at different points of the wheel.
        s.hue[key] = AdvanceHue(s.hue[key], 1);
        WriteKey(s, key, HueColour(s.hue[key]), ValueOf(x));
    }
}

void RenderRowRunner(EngineState& s, const RenderContext& x)  // 44
{
    LightCoveredKeys(s, MultiColour(x));
    // Same steps as the ripple, but the maps spread along rows and hues do not advance.
    RowSpread(s.ripple);
    FadeAndWriteAll(s, x);
}

void RenderFixedHue(EngineState& s, const RenderContext& x)  // 45
{
    uint8_t hue = 174;
    // Modes 1 to 3 select their own hue; every other mode value uses 174.
    switch (x.record.ZZCCLedMode) {
        case 1:
            hue = 25;
            break;
        case 2:
            hue = 70;
            break;
        case 3:
            hue = 95;
            break;
        default:
            break;
    }
    FillKeys(s, HueColour(hue), ValueOf(x));
}

void RenderFalling15(EngineState& s, const RenderContext& x)
{
    RenderFallingKeys(s, x, s.level, 2);
}
void RenderFalling20(EngineState& s, const RenderContext& x)
{
    RenderFallingKeys(s, x, s.counterB, 1);
}

using Renderer = void (*)(EngineState&, const RenderContext&);
// The table covers indices 0 to 45; indices 0, 10, 11, 12, 25 and 31 to 39 are left null and so
// have no renderer.
constexpr size_t kRendererTableSize = 46;

constexpr std::array<Renderer, kRendererTableSize> kRenderers = [] {
    std::array<Renderer, kRendererTableSize> table{};
    table[1] = RenderColumnWave;
    table[2] = RenderColumnFade;
    table[3] = RenderRingWave;
    table[4] = RenderKeyOrderWave;
    table[5] = RenderStatic;
    table[6] = RenderBreathing;
    table[7] = RenderColumnProfile;
    table[fx::kHalo] = RenderHalo;
    table[fx::kRipple] = RenderRipple;
    table[fx::kStackingShow] = RenderStackingShow;
    table[fx::kBouncingRipple] = RenderBouncingRipple;
    table[fx::kFallingLevels] = RenderFalling15;
    table[fx::kRippleAllHues] = RenderRipple;
    table[17] = RenderRain;
    table[fx::kPulseWave] = RenderPulse;
    table[19] = RenderRowWave;
    table[fx::kFallingCounters] = RenderFalling20;
    table[fx::kCustom] = RenderCustom;
    table[22] = RenderDark;
    table[fx::kBlink] = RenderBlink;
    table[24] = RenderRunner;
    table[fx::kFourColourBreath] = RenderFourColourBreath;
    table[fx::kFourColourBlink] = RenderFourColourBlink;
    table[fx::kCornerRipple] = RenderCornerRipple;
    table[fx::kAudio] = RenderAudio;
    table[fx::kExternalColour] = RenderExternalColour;
    table[40] = RenderSpectrum;
    table[41] = RenderRowRainbow;
    table[42] = RenderRainbow;
    table[fx::kRingShow] = RenderRingShow;
    table[fx::kRowRunner] = RenderRowRunner;
    table[45] = RenderFixedHue;
    return table;
}();

// ---- re-arming --------------------------------------------------------------------------------

void SeedFallingLevels(EngineState& s)  // 15
{
    for (size_t c = 0; c < kColumns; ++c) {
        for (size_t r = 0; r < kRows; ++r) {
            // Keys at or beyond kKeyCount are skipped; other keys take their start level from the
            // pattern and hue 6 × column.
            const uint8_t key = kGeometry[c][r];
            if (key >= kKeyCount)
                continue;
            s.level[key] = kStartPattern[c][r];
            s.hue[key] = static_cast<uint8_t>(6 * c);
        }
    }
}

void SeedPulse(EngineState& s)  // 18
{
    constexpr unsigned kStep = 7;
    unsigned value = 0;
    for (uint8_t index : kShuffledOrder) {
        // Keys in shuffled order get counters 7, 14, 21, … modulo 112, so the sixteenth key gets 0
        // and the cycle restarts.
        value = (value + kStep) % kPulseSteps;
        const uint8_t key = kKeyOrder[index];
        if (key < kKeyCount)
            s.counterA[key] = static_cast<uint8_t>(value);
    }
}

void SeedFallingCounters(EngineState& s)  // 20
{
    for (size_t c = 0; c < kColumns; ++c) {
        // Each column starts from 192 − 8 × column and each row steps 35 down, or 158 up when that
        // would go below 0: column 0 gives 157, 122, 87, 52, 17, then 175.
        int a = 192 - 8 * static_cast<int>(c);
        for (size_t r = 0; r < kRows; ++r) {
            a = a - 35 < 0 ? a + 158 : a - 35;
            const uint8_t key = kGeometry[c][r];
            if (key >= kKeyCount)
                continue;
            s.counterB[key] = static_cast<uint8_t>(a);
            s.hue[key] = static_cast<uint8_t>(6 * c);
        }
    }
}

constexpr uint8_t kStackingPeriod = 132;

}  // namespace

bool HasRenderer(size_t effect)
{
    // Indices past the table count as having no renderer, so RenderEffect never reads outside it.
    return effect < kRenderers.size() && kRenderers[effect] != nullptr;
}

void RenderEffect(size_t effect, EngineState& state, const RenderContext& context)
{
    if (HasRenderer(effect))
        kRenderers[effect](state, context);
}

bool RendersByClock(size_t effect)
{
    // These are the two renderers that toggle through BlinkDue.
    return effect == fx::kBlink || effect == fx::kFourColourBlink;
}

void RearmEngine(size_t effect, EngineState& state, const RenderContext& context)
{
    // Q, counterA, counterB, the custom colours and the external colour are not reset here; Q is
    // reset only for the stacking show, so other effects continue from its old value.
    state.P = 0;
    state.S = 0;
    state.hue.fill(0);
    state.hold.fill(0);
    state.held.fill(0);
    state.level.fill(0);
    for (RippleMap& map : state.ripple)
        map.fill(0);
    state.bands.fill(0);
    state.beatAccumulator = 0;
    state.columnFlags.fill(1);

    switch (effect) {
        case fx::kStackingShow:
            state.stage = 0;
            state.period = kStackingPeriod;
            state.Q = 0;
            state.repeats = 0;
            break;
        case fx::kBouncingRipple:
            MarkPosition(state.ripple, 9, kRowBelowGrid);
            break;
        case fx::kFallingLevels:
            SeedFallingLevels(state);
            break;
        case fx::kPulseWave:
            SeedPulse(state);
            break;
        case fx::kFallingCounters:
            SeedFallingCounters(state);
            break;
        case fx::kCustom:
            // The custom colours are written at once, before the first frame renders.
            ShowCustomColours(state, ValueOf(context));
            break;
        case fx::kCornerRipple:
            MarkPosition(state.ripple, 1, 0);
            break;
        case fx::kRippleAllHues:
            break;  // hues stay 0
        default:
            for (size_t key = 0; key < kKeyCount; ++key)
                state.hue[key] = static_cast<uint8_t>(33 * (key + 1) % kHueCycle);
            break;
    }
}

void ShowCustomColours(EngineState& state, uint8_t value)
{
    for (size_t key = 0; key < kGridKeyCount; ++key) {
        const CustomKeyLight& custom = state.custom[key];
        WriteKey(state, key, custom.colour, value);
        // WriteKey leaves the lit flag alone, so it is set here from the custom entry.
        state.keys[key].flag = custom.lit ? 1 : 0;
    }
}

void FeedExternalColour(EngineState& state, std::span<const int32_t> values)
{
    // Copies as many values as both sides hold: extra values are ignored and, with fewer than
    // three, the rest keep their previous value.
    for (size_t i = 0; i < state.externalColour.size() && i < values.size(); ++i)
        state.externalColour[i] = values[i];
}

}  // namespace dw::lighting

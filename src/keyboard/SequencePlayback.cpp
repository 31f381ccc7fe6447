/*
 * Renders two lighting layers pass by pass into the engine state: a saved sequence whose steps
 * play in turn, each with its own sub-effect, and a per-key layer that overwrites single keys with
 * their own step. PlaySequence advances a SequencePlayer, whose shared pass counter and phase
 * drive whichever sub-effect the current step names, and it moves to the next step once more than
 * the step's Time has passed. SequenceNextChange reads the same player and thresholds to say how
 * long a caller may wait. MakeKeyEffects builds the per-key slots, ApplyKeyEffects steps them once
 * per pass, and KeyEffectsNextChange gives the matching wait.
 */
#include "keyboard/SequencePlayback.h"

#include <algorithm>

#include "keyboard/LightingRenderHelpers.h"

namespace dw::lighting {
namespace {

constexpr unsigned kBreathSteps = kBreathCurve.size();  // 128
constexpr unsigned kWaveSteps = kWaveCurve.size();      // 96
// The pass counter is capped here and then restarts at 0, since it is stored in a uint8_t.
constexpr unsigned kPassCounterWrap = 255;
constexpr unsigned kWaveHueStep = 12;
constexpr unsigned kBlinkHueStep = 14;
constexpr size_t kSpectrumRow = 1;
constexpr Rgb kBlack{};

uint8_t StepValue(const LightStep& step)
{
    return BrightnessValue(step.LEDBrightness);
}

Rgb StepColour(const LightStep& step)
{
    return {step.red, step.green, step.blue};
}

// Passes a sub-effect counts before it shows its next frame.
unsigned StepThreshold(const LightStep& step)
{
    if (step.LEDREGMode == subfx::kSpectrum)
        return FrameInterval(kSpectrumRow, step.LEDSpeed);
    return BlinkInterval(step.LEDSpeed);
}

uint64_t BlinkIntervalMs(unsigned speed)
{
    // Widened to 64 bits before the multiply, so a long interval cannot overflow an unsigned.
    return uint64_t{BlinkInterval(speed)} * kBlinkUnitMs;
}

void ShowWave(EngineState& s, const SequencePlayer& p, const LightStep& step)
{
    // Direction 0 runs d one ahead of the phase, wrapping to 0 at kHueCycle. Any other direction
    // mirrors it as kHueCycle - phase, and phase 0 gives kHueCycle - 1 so that d stays below
    // kHueCycle; for example, phase 0 gives d = 1 forward and kHueCycle - 1 in reverse.
    const unsigned d =
        step.LEDDirection == 0
            ? (p.phase + 1u >= kHueCycle ? 0u : p.phase + 1u)
            : (kHueCycle - p.phase >= kHueCycle ? kHueCycle - 1 : kHueCycle - p.phase);
    const uint8_t value = StepValue(step);
    for (size_t key = 0; key < kGridKeyCount; ++key) {
        // Multicolour spreads hues 12 apart per key. Single colour keeps the step's colour and
        // sends a brightness wave across the keys, sampled 12 curve points apart: with d = 1, key
        // 0 reads point 13 and key 7 reads (1 + 96) % 96 = 1.
        if (step.LEDMultiColor != 0)
            WriteKey(s, key, HueColour(AdvanceHue(d, kWaveHueStep * key)), value);
        else
            WriteKey(s, key, StepColour(step),
                     Scale(value, WaveCurve((d + kWaveHueStep * (key + 1)) % kWaveSteps)));
    }
}

// Whether the pass counter has reached `threshold`; if so it restarts.
bool CounterDue(SequencePlayer& p, unsigned threshold)
{
    if (p.passCounter < threshold)
        return false;
    p.passCounter = 0;
    return true;
}

// Most sub-effects draw only when the pass counter reaches the step's threshold, which restarts
// the counter. The phase is shared by all sub-effects and is not reset when the step changes.
void PlayStep(EngineState& s, SequencePlayer& p, const LightStep& step, const RenderContext& x,
              unsigned passes)
{
    const unsigned threshold = StepThreshold(step);
    const uint8_t value = StepValue(step);
    switch (step.LEDREGMode) {
        case subfx::kBreathing:
            if (CounterDue(p, threshold)) {
                p.phase = static_cast<uint8_t>((p.phase + 1u) % kBreathSteps);
                const Rgb colour = step.LEDMultiColor != 0 ? HueColour(0) : StepColour(step);
                FillKeys(s, colour, Scale(value, BreathCurve(p.phase)));
            }
            break;
        case subfx::kStatic:
            // Refilled each time the counter comes round. Setting shown tells SequenceNextChange
            // that the step needs no more frames until it ends.
            if (CounterDue(p, threshold)) {
                FillKeys(s, StepColour(step), value);
                p.shown = true;
            }
            break;
        case subfx::kBlink:
            // Blink advances its phase by every pass, due or not, and only uses CounterDue to
            // restart the counter; the visible toggle runs on wall time instead.
            p.phase = static_cast<uint8_t>((p.phase + passes) % kBreathSteps);
            CounterDue(p, threshold);
            // The interval comes from the context record's Speed, not the step's, which is the
            // same value SequenceNextChange uses. Each toggle picks a hue 14 past the phase,
            // falling back to 0 at kHueCycle.
            if (x.nowMs - p.lastToggle >= BlinkIntervalMs(x.record.Speed)) {
                p.blinkOn = !p.blinkOn;
                p.lastToggle = x.nowMs;
                const unsigned hue = p.phase + kBlinkHueStep;
                p.blinkHue = static_cast<uint8_t>(hue >= kHueCycle ? 0 : hue);
            }
            if (!p.blinkOn)
                FillKeys(s, kBlack, 0);
            else
                FillKeys(s, step.LEDMultiColor != 0 ? HueColour(p.blinkHue) : StepColour(step),
                         value);
            break;
        case subfx::kWave:
            if (CounterDue(p, threshold)) {
                p.phase = static_cast<uint8_t>((p.phase + 1u) % kHueCycle);
                ShowWave(s, p, step);
            }
            break;
        case subfx::kSpectrum:
            if (CounterDue(p, threshold)) {
                p.phase = static_cast<uint8_t>((p.phase + 1u) % kHueCycle);
                FillKeys(s, HueColour(p.phase), value);
            }
            break;
        default:
            break;  // nothing is rendered; the keys keep their last state
    }
}

}  // namespace

// Order matters here. The index is clamped before the empty check, so a sequence that shrank
// restarts at step 0. The counter is bumped before PlayStep, so the step sees this call's passes.
// The step end is tested with the copy that was played.
void PlaySequence(EngineState& state, SequencePlayer& player, std::span<const LightStep> steps,
                  const RenderContext& context, unsigned passes)
{
    if (!player.started) {
        player.started = true;
        player.stepStart = context.nowMs;
    }
    if (player.stepIndex >= steps.size())
        player.stepIndex = 0;
    if (steps.empty()) {
        FillKeys(state, kBlack, 0);
        return;
    }
    const LightStep step = steps[player.stepIndex];
    // Passes of 0 count as one. The sum is capped so the uint8_t cannot wrap: a counter of 250
    // plus 10 passes stores 255, which PlayStep may consume, and the check below restarts it at 0
    // if it did not.
    const unsigned counter = player.passCounter + std::max(passes, 1u);
    player.passCounter = static_cast<uint8_t>(std::min(counter, kPassCounterWrap));
    PlayStep(state, player, step, context, std::max(passes, 1u));
    if (player.passCounter >= kPassCounterWrap)
        player.passCounter = 0;
    // Strictly more than Time must pass: with stepStart 1000 and Time 500, the step ends on the
    // pass at 1501. Moving on clears shown but keeps the phase and counter.
    if (context.nowMs - player.stepStart > step.Time) {
        player.stepIndex = player.stepIndex + 1 >= steps.size() ? 0 : player.stepIndex + 1;
        player.stepStart = context.nowMs;
        player.shown = false;
    }
}

// Mirrors PlaySequence's rules without changing the player, reading threshold passes as
// milliseconds. An unstarted player gives 0, so the first pass runs at once.
std::optional<uint64_t> SequenceNextChange(const SequencePlayer& player,
                                           std::span<const LightStep> steps,
                                           const RenderContext& context, uint64_t nowMs)
{
    if (steps.empty())
        return std::nullopt;
    if (!player.started)
        return 0;
    // Clamped the same way PlaySequence clamps the index.
    const LightStep& step = steps[player.stepIndex < steps.size() ? player.stepIndex : 0];
    std::optional<uint64_t> next;
    const auto consider = [&next](uint64_t ms) { next = next ? std::min(*next, ms) : ms; };
    // The step ends once more than its time has passed.
    if (steps.size() > 1 || step.LEDREGMode != subfx::kStatic) {
        // The +1 matches the strict comparison in PlaySequence: stepStart 1000 and Time 500 give
        // 1501, so at 1400 the wait is 101.
        const uint64_t end = player.stepStart + uint64_t{step.Time} + 1;
        consider(end > nowMs ? end - nowMs : 0);
    }
    const unsigned threshold = StepThreshold(step);
    // This is the number of passes left until CounterDue fires; a counter already at or past the
    // threshold fires on the next pass.
    const uint64_t toThreshold =
        player.passCounter < threshold ? uint64_t{threshold} - player.passCounter : 1;
    switch (step.LEDREGMode) {
        case subfx::kBreathing:
        case subfx::kWave:
        case subfx::kSpectrum:
            consider(std::max<uint64_t>(toThreshold, 1));
            break;
        case subfx::kStatic:
            // Shown once the counter first comes round; after that only the step's end matters.
            if (!player.shown)
                consider(std::max<uint64_t>(toThreshold, 1));
            break;
        // Blink frames change only on a toggle, so only the toggle time counts here, not the
        // counter.
        case subfx::kBlink: {
            const uint64_t due = player.lastToggle + BlinkIntervalMs(context.record.Speed);
            consider(due > nowMs ? due - nowMs : 0);
            break;
        }
        // Other modes draw nothing, so only the step's end can change the keys.
        default:
            break;
    }
    return next;
}

// ---- per-key layer ----------------------------------------------------------------------------

KeyEffects MakeKeyEffects(std::span<const std::optional<LightStep>> steps)
{
    // Value-initialised, so slots beyond the span, or with an empty entry, stay inactive.
    KeyEffects effects{};
    for (size_t key = 0; key < effects.size() && key < steps.size(); ++key) {
        if (!steps[key])
            continue;
        KeyEffect& effect = effects[key];
        effect.step = *steps[key];
        effect.active = true;
        // Computed once from the step's own speed, unlike the sequence blink, which reads the
        // record's speed on every pass.
        effect.blinkIntervalMs = BlinkIntervalMs(effect.step.LEDSpeed);
    }
    return effects;
}

// Writes only active keys, and only in the modes handled below. An invalid breathing or
// colour-cycle step leaves the key as the main effect drew it.
void ApplyKeyEffects(EngineState& state, KeyEffects& effects, uint64_t nowMs)
{
    for (size_t key = 0; key < effects.size(); ++key) {
        KeyEffect& e = effects[key];
        if (!e.active)
            continue;
        const LightStep& step = e.step;
        const uint8_t value = StepValue(step);
        LightState& light = state.keys[key];
        const auto show = [&light](Rgb colour, uint8_t brightness) {
            light.red = colour.red;
            light.green = colour.green;
            light.blue = colour.blue;
            light.brightness = brightness;
        };
        switch (step.LEDREGMode) {
            case subfx::kBreathing: {
                if (!step.valid)
                    break;
                // Each pass adds LEDSpeed + 4. At speed 0 the counter goes 4, 8, …, 124, and the
                // 32nd pass reaches 128, resets to 0 and moves the hue on by one, held at
                // kHueCycle - 1 rather than wrapping.
                const unsigned counter = e.counter + step.LEDSpeed + 4u;
                if (counter >= kBreathSteps) {
                    e.counter = 0;
                    e.hue = static_cast<uint8_t>(std::min<unsigned>(e.hue + 1u, kHueCycle - 1));
                } else {
                    e.counter = static_cast<uint8_t>(counter);
                }
                show(step.LEDMultiColor != 0 ? HueColour(e.hue) : StepColour(step),
                     Scale(value, BreathCurve(e.counter)));
                break;
            }
            case subfx::kStatic:
                show(StepColour(step), value);
                break;
            case subfx::kBlink:
                // An effect that has never toggled toggles on its first pass and turns on,
                // whatever lastToggle holds.
                if (!e.toggled || nowMs - e.lastToggle >= e.blinkIntervalMs) {
                    e.toggled = true;
                    e.blinkOn = !e.blinkOn;
                    e.lastToggle = nowMs;
                    const unsigned hue = e.hue + kBlinkHueStep;
                    e.hue = static_cast<uint8_t>(hue >= kHueCycle ? 0 : hue);
                }
                if (e.blinkOn)
                    show(step.LEDMultiColor != 0 ? HueColour(e.hue) : StepColour(step), value);
                else
                    show(kBlack, 0);
                break;
            case subfx::kColourCycle:
                if (!step.valid)
                    break;
                // Counts passes up to BlinkInterval of the step's speed, then moves the hue one
                // step, wrapping at kHueCycle.
                if (++e.counter >= BlinkInterval(step.LEDSpeed)) {
                    e.counter = 0;
                    e.hue = static_cast<uint8_t>((e.hue + 1u) % kHueCycle);
                }
                show(HueColour(e.hue), value);
                break;
            // Value 4 is kWave in a sequence, but in this layer it turns the key dark.
            case subfx::kOff:
                show(kBlack, 0);
                break;
            default:
                break;
        }
    }
}

// Breathing and colour-cycle keys change every pass, so a valid one ends the search with 1. A
// blink that has not toggled yet returns 0; otherwise the soonest blink toggle wins. Static and
// off keys write the same values each pass and add no wait.
std::optional<uint64_t> KeyEffectsNextChange(const KeyEffects& effects, uint64_t nowMs)
{
    std::optional<uint64_t> next;
    for (const KeyEffect& e : effects) {
        if (!e.active)
            continue;
        switch (e.step.LEDREGMode) {
            case subfx::kBreathing:
            case subfx::kColourCycle:
                if (e.step.valid)
                    return 1;
                break;
            case subfx::kBlink: {
                if (!e.toggled)
                    return 0;
                const uint64_t due = e.lastToggle + e.blinkIntervalMs;
                const uint64_t wait = due > nowMs ? due - nowMs : 0;
                next = next ? std::min(*next, wait) : wait;
                break;
            }
            default:
                break;
        }
    }
    return next;
}

}  // namespace dw::lighting

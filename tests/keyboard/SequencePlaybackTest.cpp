// Saved-sequence playback and the per-key effect layer, on an injected clock.

#include "keyboard/SequencePlayback.h"

#include <gtest/gtest.h>

#include <vector>

namespace dw::lighting {
namespace {

// Builds a valid step at brightness 4 with the given mode, speed, duration and colour.
LightStep Step(uint8_t mode, uint8_t speed, uint32_t time, Rgb colour = {100, 50, 25})
{
    LightStep step;
    step.LEDREGMode = mode;
    step.LEDBrightness = 4;
    step.LEDSpeed = speed;
    step.red = colour.red;
    step.green = colour.green;
    step.blue = colour.blue;
    step.Time = time;
    step.valid = true;
    return step;
}

Rgb ColourOf(const LightState& light)
{
    return {light.red, light.green, light.blue};
}

// Blink reads its interval from the record's speed, not from the step's speed.
RenderContext At(uint64_t nowMs, uint8_t speed = 4)
{
    RenderContext context;
    context.record.Speed = speed;
    context.nowMs = nowMs;
    return context;
}

TEST(SequencePlayback, StepsAdvanceOnceMoreThanTheirTimeHasPassed)
{
    // A step holds until more than its Time has passed: the first holds at 110 and advances at
    // 111, and the second, begun at 111, ends at 117 and wraps to step 0. The pass that advances
    // still shows the old colour.
    const std::vector<LightStep> steps{Step(subfx::kStatic, 4, 10, {1, 1, 1}),
                                       Step(subfx::kStatic, 4, 5, {2, 2, 2})};
    EngineState state;
    SequencePlayer player;
    struct Expect {
        uint64_t now;
        size_t stepAfter;
        Rgb shown;
    };
    // Speed 4: the static step shows itself in every pass.
    const Expect expected[] = {
        {100, 0, {1, 1, 1}}, {110, 0, {1, 1, 1}}, {111, 1, {1, 1, 1}},
        {112, 1, {2, 2, 2}}, {117, 0, {2, 2, 2}}, {118, 0, {1, 1, 1}},
    };
    for (const Expect& e : expected) {
        PlaySequence(state, player, steps, At(e.now));
        EXPECT_EQ(player.stepIndex, e.stepAfter) << "at " << e.now;
        EXPECT_EQ(ColourOf(state.keys[0]), e.shown) << "at " << e.now;
    }
}

TEST(SequencePlayback, AnEmptySequenceTurnsEveryKeyBlackAndAStepIndexPastTheEndRestarts)
{
    EngineState state;
    state.keys[3] = {9, 9, 9, 9, 1};
    SequencePlayer player;
    // An empty sequence zeroes colour and brightness but keeps the fifth field, and it reports no
    // next change.
    PlaySequence(state, player, {}, At(0));
    EXPECT_EQ(state.keys[3], (LightState{0, 0, 0, 0, 1}));
    EXPECT_FALSE(SequenceNextChange(player, {}, At(0), 0));

    const std::vector<LightStep> one{Step(subfx::kStatic, 4, 1000)};
    // A stepIndex past the end restarts at 0 instead of being read.
    player.stepIndex = 7;
    PlaySequence(state, player, one, At(1));
    EXPECT_EQ(player.stepIndex, 0u);
}

TEST(SequencePlayback, BreathingCountsPassesAndSkippedPassesCount)
{
    const std::vector<LightStep> steps{Step(subfx::kBreathing, 0, 100000)};  // every 8 passes
    EngineState once;
    SequencePlayer one;
    for (uint64_t t = 1; t <= 16; ++t)
        PlaySequence(once, one, steps, At(t));
    EngineState skipped;
    SequencePlayer many;
    // The second player renders only at 1, 8 and 16 and passes the skipped count as the last
    // argument. The waits 7 and 8 from SequenceNextChange are the gaps it must cover, and it must
    // end on the same phase and colours as the player run every millisecond.
    PlaySequence(skipped, many, steps, At(1));
    ASSERT_EQ(SequenceNextChange(many, steps, At(1), 1), 7u);
    PlaySequence(skipped, many, steps, At(8), 7);
    ASSERT_EQ(SequenceNextChange(many, steps, At(8), 8), 8u);
    PlaySequence(skipped, many, steps, At(16), 8);
    EXPECT_EQ(one.phase, 2);
    EXPECT_EQ(many.phase, one.phase);
    EXPECT_EQ(skipped.keys, once.keys);
}

TEST(SequencePlayback, SpectrumAndWaveMoveThroughTheHues)
{
    EngineState state;
    SequencePlayer player;
    const std::vector<LightStep> spectrum{Step(subfx::kSpectrum, 4, 100000)};
    PlaySequence(state, player, spectrum, At(0));
    PlaySequence(state, player, spectrum, At(1));
    // Two spectrum passes at speed 4 leave key 40 on hue 2.
    EXPECT_EQ(ColourOf(state.keys[40]), HueColour(2));

    LightStep wave = Step(subfx::kWave, 4, 100000);
    wave.LEDMultiColor = 1;
    SequencePlayer wavePlayer;
    PlaySequence(state, wavePlayer, std::vector<LightStep>{wave}, At(0));
    // Phase 1, direction 0: start 2; key i takes hue 2 + 12 i.
    EXPECT_EQ(ColourOf(state.keys[0]), HueColour(2));
    EXPECT_EQ(ColourOf(state.keys[3]), HueColour(38));
    EXPECT_EQ(ColourOf(state.keys[16]), HueColour(2));  // 194 wraps to 2
}

TEST(SequencePlayback, BlinkUsesTheRecordsSpeedForItsInterval)
{
    const std::vector<LightStep> steps{Step(subfx::kBlink, 4, 100000)};
    EngineState state;
    SequencePlayer player;
    // At record speed 0 the blink interval is 1600 ms: it turns on at 2000, holds through 3599,
    // and turns off at 3600.
    PlaySequence(state, player, steps, At(2000, 0));  // record speed 0: 8 x 200 ms
    EXPECT_TRUE(player.blinkOn);
    EXPECT_EQ(state.keys[0].brightness, 255);
    EXPECT_EQ(SequenceNextChange(player, steps, At(2000, 0), 2000), 1600u);
    PlaySequence(state, player, steps, At(3599, 0));
    EXPECT_TRUE(player.blinkOn);
    PlaySequence(state, player, steps, At(3600, 0));
    EXPECT_FALSE(player.blinkOn);
    EXPECT_EQ(state.keys[0].brightness, 0);
}

TEST(KeyEffectLayer, SubEffectsOnTheInjectedClock)
{
    std::vector<std::optional<LightStep>> steps(kKeyCount);
    steps[1] = Step(subfx::kStatic, 0, 0, {7, 8, 9});
    steps[2] = Step(subfx::kBlink, 3, 0, {1, 2, 3});  // 2 x 200 ms
    steps[3] = Step(subfx::kBreathing, 2, 0);         // counter + 6 per pass
    steps[4] = Step(subfx::kOff, 0, 0);
    steps[5] = Step(subfx::kColourCycle, 4, 0);  // hue + 1 every pass
    LightStep invalid = Step(subfx::kBreathing, 2, 0);
    invalid.valid = false;
    steps[6] = invalid;
    KeyEffects effects = MakeKeyEffects(steps);

    EngineState state;
    state.keys[4] = {5, 5, 5, 5, 0};
    state.keys[6] = {6, 6, 6, 6, 0};
    state.keys[0] = {1, 1, 1, 1, 0};
    // At time 0, static shows its colour at full brightness, blink turns on, breathing scales 255
    // by BreathCurve(6) / 256, off zeroes the key, and the colour cycle moves to hue 1.
    ApplyKeyEffects(state, effects, 0);
    EXPECT_EQ(state.keys[1], (LightState{7, 8, 9, 255, 0}));
    EXPECT_EQ(state.keys[2], (LightState{1, 2, 3, 255, 0})) << "the first toggle comes at once";
    EXPECT_EQ(effects[3].counter, 6);
    EXPECT_EQ(state.keys[3].brightness, 255 * BreathCurve(6) / 256);
    EXPECT_EQ(state.keys[4], (LightState{0, 0, 0, 0, 0}));
    EXPECT_EQ(ColourOf(state.keys[5]), HueColour(1));
    EXPECT_EQ(state.keys[6], (LightState{6, 6, 6, 6, 0})) << "an invalid breathing step is skipped";
    EXPECT_EQ(state.keys[0], (LightState{1, 1, 1, 1, 0})) << "keys without a step are left alone";

    // Blink at speed 3 toggles every 400 ms, so it is still on at 399; the toggles at 0 and 400
    // leave the hue at 28.
    ApplyKeyEffects(state, effects, 399);
    EXPECT_EQ(state.keys[2].brightness, 255);
    ApplyKeyEffects(state, effects, 400);
    EXPECT_EQ(state.keys[2].brightness, 0);
    EXPECT_EQ(effects[2].hue, 28) << "each toggle moves the hue on by 14";

    // The three earlier passes left the breathing counter at 18, and 21 more passes at 6 each
    // bring it to 144.
    for (int pass = 0; pass < 21; ++pass)
        ApplyKeyEffects(state, effects, 500);
    EXPECT_EQ(effects[3].hue, 1) << "the breath wrapped once past 128";

    EXPECT_EQ(KeyEffectsNextChange(effects, 500), 1u) << "breathing keys need every pass";
    effects[3].active = false;
    effects[5].active = false;
    // With only blink active, the next toggle is due at 800, which is 300 ms after 500.
    EXPECT_EQ(KeyEffectsNextChange(effects, 500), 300u) << "the next blink toggle";
}

}  // namespace
}  // namespace dw::lighting

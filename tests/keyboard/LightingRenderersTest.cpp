// The renderers of the lighting engine on hand-built states: the edges of each rule, the seeds
// of re-arming, the scripted shows' stages and the key reactions.

#include "keyboard/LightingRenderers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "keyboard/LightingSchedule.h"
#include "keyboard/RippleMaps.h"

namespace dw::lighting {
namespace {

// The record's colour 10, 20, 30 is fixed so tests can tell the record's own colour from a hue.
// Light 4 is the full brightness setting used by the level tests. Effect, speed, Fx and MultiColor
// vary per test.
RenderContext Context(uint8_t effect, uint8_t speed = 2, uint8_t fx = 0, uint8_t multi = 0)
{
    RenderContext context;
    context.record.SelectItem = effect;
    context.record.Light = 4;
    context.record.Speed = speed;
    context.record.Fx = fx;
    context.record.MultiColor = multi;
    context.record.Red = 10;
    context.record.Green = 20;
    context.record.Blue = 30;
    return context;
}

// The state comes from RearmEngine on a default EngineState, so each test starts from exactly the
// seeds that effect's rearm writes.
EngineState Armed(const RenderContext& context)
{
    EngineState state;
    RearmEngine(context.record.SelectItem, state, context);
    return state;
}

// Brightness and flag are dropped so colours can be compared as Rgb.
Rgb ColourOf(const LightState& light)
{
    return {light.red, light.green, light.blue};
}

// The period is twice the speed-table interval in milliseconds, read from the effect's row and the
// speed's column, and interval 0 gives 1 ms. Row 2 at speed 0 holds 12, so the period is 24 ms.
TEST(LightingSchedule, RenderPeriodsBySpeedTableRow)
{
    struct Case {
        size_t effect;
        unsigned speed;
        uint64_t periodMs;
    };
    const Case cases[] = {
        {1, 4, 1},    // interval 0: every pass
        {1, 0, 16},   // interval 8: every eighth tick of 2 ms
        {2, 3, 1},    // row 2 is 12, 8, 5, 0, 0
        {2, 4, 1},    //
        {2, 0, 24},   //
        {17, 2, 6},   // rows 17 and 19 are 3, 3, 3, 3, 0
        {26, 0, 16},  // row 6
        {27, 4, 1},   // row 23
        {29, 0, 4},   // every second tick whatever the speed
        {29, 4, 4},   //
        {33, 1, 1},   // rows 31..35 are all 0
        {40, 2, 6},   // the rows chosen for 36..45
        {44, 0, 16},  //
        {36, 0, 1},   // no renderer: the sequence counts passes
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderPeriodMs(c.effect, c.speed), c.periodMs)
            << "effect " << c.effect << " speed " << c.speed;
}

// Effects outside the table, such as 200, must answer false.
TEST(LightingRenderers, EffectsWithoutARendererPlayTheSequence)
{
    for (size_t effect : {0u, 10u, 11u, 12u, 25u, 31u, 35u, 36u, 39u, 46u, 200u})
        EXPECT_FALSE(HasRenderer(effect)) << effect;
    for (size_t effect : {1u, 9u, 13u, 24u, 26u, 30u, 40u, 45u})
        EXPECT_TRUE(HasRenderer(effect)) << effect;
}

// One render steps P from 189 to 190, and each row's hue is derived from it. Row 0 gets 191, while
// row 1 wraps round to 6.
TEST(LightingRenderers, RowRainbowHuesWrapAtTheCycle)
{
    RenderContext context = Context(41, 2, 1);
    EngineState state = Armed(context);
    state.P = 189;  // 190 after the step
    RenderEffect(41, state, context);
    EXPECT_EQ(state.P, 190);
    EXPECT_EQ(ColourOf(state.keys[GridKeyAt(2, 0)]), HueColour(191));  // row 0
    EXPECT_EQ(ColourOf(state.keys[GridKeyAt(2, 1)]), HueColour(6));    // row 1
    // At Light 4 a row-rainbow key is written at full brightness.
    EXPECT_EQ(state.keys[GridKeyAt(2, 1)].brightness, 255);
}

// With MultiColor 1, each ring gets its own hue: 138 for ring 0 (key 51), 126 for ring 1, and 6
// for ring 11. With MultiColor 0, every grid key takes the record's colour.
TEST(LightingRenderers, StaticRingsTakeTheirHuesOnlyWithMultiColour)
{
    RenderContext context = Context(5, 2, 0, 1);
    EngineState state = Armed(context);
    state.keys[0].brightness = 7;  // ring 10: written; key 126 is no ring key
    RenderEffect(5, state, context);
    EXPECT_EQ(ColourOf(state.keys[51]), HueColour(138));  // ring 0
    EXPECT_EQ(ColourOf(state.keys[118]), HueColour(6));   // ring 11
    EXPECT_EQ(ColourOf(state.keys[30]), HueColour(126));  // ring 1
    EXPECT_EQ(state.keys[51].brightness, 255);

    // The same state is rendered again, so this also checks that the second frame overwrites every
    // ring hue rather than leaving one behind.
    context.record.MultiColor = 0;
    context.record.Light = 0;
    RenderEffect(5, state, context);
    for (size_t key = 0; key < kGridKeyCount; ++key) {
        EXPECT_EQ(ColourOf(state.keys[key]), (Rgb{10, 20, 30}));
        EXPECT_EQ(state.keys[key].brightness, 0) << "Light 0 is dark for every key";
    }
}

TEST(LightingRenderers, LevelsScaleByTheBrightnessValue)
{
    // Light 4 gives 255 for a key written at V and 254 for a key at level 255.
    RenderContext context = Context(9);
    EngineState state = Armed(context);
    // Marking key 51 in the ripple maps makes effect 9 write it at full level this frame.
    MarkKey(state.ripple, 51);
    RenderEffect(9, state, context);
    EXPECT_EQ(state.keys[51].brightness, 255 * 215 / 256);  // 255, then one standard fade

    RenderContext halo = Context(fx::kHalo);
    EngineState held = Armed(halo);
    ApplyKeyEvent(fx::kHalo, held, halo, 51, true);
    RenderEffect(fx::kHalo, held, halo);
    EXPECT_EQ(held.keys[51].brightness, 254);
}

// A press sets the key to 255 and adds to its halo: 150 above and 60 two columns right. A
// neighbour already at 200 saturates at 255 instead of wrapping. A release takes 15 off, but a key
// is marked released only if no other held key's halo still covers it.
TEST(LightingRenderers, HaloPressAddsUpToFullAndReleaseSparesOtherHalos)
{
    const RenderContext context = Context(fx::kHalo);
    EngineState state = Armed(context);
    const uint8_t left = GridKeyAt(9, 2);  // key 50, left of key 51 at (10, 2)
    const uint8_t above = GridKeyAt(10, 1);
    const uint8_t twoRight = GridKeyAt(12, 2);
    state.level[left] = 200;
    ApplyKeyEvent(fx::kHalo, state, context, 51, true);
    EXPECT_EQ(state.level[51], 255);
    EXPECT_EQ(state.level[left], 255) << "capped at 255, not beyond";
    EXPECT_EQ(state.level[above], 150);
    EXPECT_EQ(state.level[twoRight], 60);
    EXPECT_EQ(state.hold[left], kHoldPressed);
    // held counts presses per key, and a release brings it back to 0.
    EXPECT_EQ(state.held[51], 1);

    // A second key held two columns right: key 51's right neighbour is in both halos.
    ApplyKeyEvent(fx::kHalo, state, context, twoRight, true);
    // Column 11 row 2 lies between key 51 and the key two columns right, so it is in both halos.
    const uint8_t between = GridKeyAt(11, 2);
    ApplyKeyEvent(fx::kHalo, state, context, 51, false);
    EXPECT_EQ(state.held[51], 0);
    EXPECT_EQ(state.hold[left], kHoldReleased);
    // The release takes 15 off: 255 − 15 = 240 for the left neighbour and 150 − 15 = 135 above.
    EXPECT_EQ(state.level[left], 255 - 15);
    EXPECT_EQ(state.hold[between], kHoldPressed) << "still in the other key's halo";
    EXPECT_EQ(state.hold[51], kHoldPressed) << "key 51 neighbours the key still held";
    EXPECT_EQ(state.level[above], 150 - 15);

    // Each frame a pressed key gains 15 and a released one loses 5.
    const uint8_t before = state.level[above];
    // The key above is now kHoldReleased, so one frame takes it from 135 to 130.
    RenderEffect(fx::kHalo, state, context);
    EXPECT_EQ(state.level[above], before - 5);
}

// Key 126 has no grid cell, 500 is past every table, and effect 1 has no key reaction, so none of
// these events may change any field of the state.
TEST(LightingRenderers, KeysOutsideTheGridAndOtherEffectsIgnoreKeyEvents)
{
    const RenderContext context = Context(fx::kHalo);
    const EngineState armed = Armed(context);
    EngineState state = armed;
    ApplyKeyEvent(fx::kHalo, state, context, 126, true);
    ApplyKeyEvent(fx::kHalo, state, context, 500, true);
    ApplyKeyEvent(1, state, context, 51, true);
    EXPECT_EQ(state, armed);

    // A row-runner press marks the key's cell, so key 51 at column 10 row 2 sets bit 2 of column
    // 10.
    ApplyKeyEvent(fx::kRowRunner, state, context, 51, true);
    EXPECT_EQ(CoveredRows(state.ripple, 10), 1u << 2);
    ApplyKeyEvent(fx::kRowRunner, state, context, 52, false);
    EXPECT_EQ(CoveredRows(state.ripple, 11), 0u) << "a release marks nothing";
}

// Each block arms a fresh state and checks the seeds that only its effect writes.
TEST(LightingRenderers, RearmingSeedsByEffect)
{
    {
        const EngineState s = Armed(Context(fx::kStackingShow));
        EXPECT_EQ(s.stage, 0);
        EXPECT_EQ(s.period, 132);
        EXPECT_EQ(s.Q, 0);
    }
    {
        const EngineState s = Armed(Context(fx::kBouncingRipple));
        // The bouncing ripple starts from column 9 row 6, and the corner ripple from column 1 row
        // 0.
        EXPECT_EQ(CoveredRows(s.ripple, 9), 1u << 6);
    }
    {
        const EngineState s = Armed(Context(fx::kCornerRipple));
        EXPECT_EQ(CoveredRows(s.ripple, 1), 1u);
    }
    {
        const EngineState s = Armed(Context(fx::kFallingLevels));
        // Falling levels are seeded from a start pattern per cell, with hues stepped by column.
        EXPECT_EQ(s.level[GridKeyAt(6, 2)], 0);     // start pattern column 6 row 2
        EXPECT_EQ(s.level[GridKeyAt(13, 0)], 192);  // column 13 row 0
        EXPECT_EQ(s.hue[GridKeyAt(13, 0)], 78);     // 6 x column
    }
    {
        const EngineState s = Armed(Context(fx::kPulseWave));
        // The key at shuffled position n, mapped through kKeyOrder, starts at 7 × (n + 1), so the
        // first two are 7 and 14.
        EXPECT_EQ(s.counterA[kKeyOrder[kShuffledOrder[0]]], 7);
        EXPECT_EQ(s.counterA[kKeyOrder[kShuffledOrder[1]]], 14);
        EXPECT_EQ(s.counterA[kKeyOrder[kShuffledOrder[15]]], 0);  // 16 x 7 = 112 wraps
    }
    {
        const EngineState s = Armed(Context(fx::kFallingCounters));
        // Column 1 starts at 184: 149, 114, 79, 44, 9, then 9 - 35 < 0 gives 167.
        EXPECT_EQ(s.counterB[GridKeyAt(1, 1)], 114);
        EXPECT_EQ(s.counterB[GridKeyAt(1, 5)], 167);
        EXPECT_EQ(s.hue[GridKeyAt(1, 5)], 6);
    }
    {
        // The all-hues ripple starts key 5 at hue 0.
        const EngineState s = Armed(Context(fx::kRippleAllHues));
        EXPECT_EQ(s.hue[5], 0);
    }
    {
        // Stale level, hold, ripple mark and P are planted first, to show that rearming effect 40
        // clears them as well as writing hues.
        EngineState s;
        s.level[3] = 90;
        s.hold[3] = 2;
        MarkKey(s.ripple, 3);
        s.P = 7;
        RearmEngine(40, s, Context(40));
        EXPECT_EQ(s.hue[0], 33);
        EXPECT_EQ(s.hue[5], 6);  // 33 x 6 = 198
        EXPECT_EQ(s.level[3], 0);
        EXPECT_EQ(s.hold[3], 0);
        EXPECT_EQ(s.P, 0);
        EXPECT_EQ(CoveredRows(s.ripple, kKeyPositions[3].column), 0);
    }
}

// The custom effect writes keys during the rearm itself, with no render, copying each key's colour
// and lit flag from state.custom. An unlit key at Light 2 still gets brightness 135.
TEST(LightingRenderers, CustomEffectShowsTheGroupsColoursAndLitFlags)
{
    RenderContext context = Context(fx::kCustom);
    context.record.Light = 2;
    EngineState state;
    state.custom[4] = {{1, 2, 3}, true};
    state.custom[5] = {{4, 5, 6}, false};
    RearmEngine(fx::kCustom, state, context);
    EXPECT_EQ(ColourOf(state.keys[4]), (Rgb{1, 2, 3}));
    EXPECT_EQ(state.keys[4].flag, 1);
    EXPECT_EQ(state.keys[5].flag, 0);
    EXPECT_EQ(state.keys[5].brightness, 135);
}

// The stages effect `effect`'s show goes through, each listed when first entered.
std::vector<uint8_t> StagesVisited(size_t effect, int frames, uint8_t EngineState::*stage)
{
    const RenderContext context = Context(static_cast<uint8_t>(effect));
    EngineState state = Armed(context);
    // The armed stage is listed first, and a stage is appended only when it differs from the
    // previous entry, so a return to an earlier stage shows up again. The member pointer lets the
    // same helper follow stage or S.
    std::vector<uint8_t> stages{state.*stage};
    for (int i = 0; i < frames; ++i) {
        RenderEffect(effect, state, context);
        if (state.*stage != stages.back())
            stages.push_back(state.*stage);
    }
    return stages;
}

TEST(LightingRenderers, ScriptedShowsGoThroughTheirStagesAndStartAgain)
{
    const auto firstEight = [](std::vector<uint8_t> stages) {
        // Only the first eight stages are kept, so later laps do not affect the comparison.
        stages.resize(std::min<size_t>(stages.size(), 8));
        return stages;
    };
    // The stacking show passes through stages 0 to 6 and returns to 0 within 2000 frames; the ring
    // show steps S through 0 to 4 and back within 400.
    EXPECT_EQ(firstEight(StagesVisited(fx::kStackingShow, 2000, &EngineState::stage)),
              (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 0}));
    const std::vector<uint8_t> ring = StagesVisited(fx::kRingShow, 400, &EngineState::S);
    EXPECT_EQ(std::vector<uint8_t>(ring.begin(), ring.begin() + 6),
              (std::vector<uint8_t>{0, 1, 2, 3, 4, 0}));
}

// 132 frames match the armed period of 132. After them, the period has dropped by 22 to 110, Q is
// back to 0, and row-serpentine entries 115 and 123 stand at full level.
TEST(LightingRenderers, StackingShowStacksThenUnstacksTheRowSerpentine)
{
    const RenderContext context = Context(fx::kStackingShow);
    EngineState state = Armed(context);
    for (int i = 0; i < 132; ++i)
        RenderEffect(fx::kStackingShow, state, context);
    // One period done: the period dropped by 22 and its tail is stacked at full level.
    EXPECT_EQ(state.period, 110);
    EXPECT_EQ(state.Q, 0);
    EXPECT_EQ(state.level[kRowSerpentine[115]], 255);
    EXPECT_EQ(state.level[kRowSerpentine[131 - 8]], 255);
}

// At speed 4, the blink interval is 200 ms and the toggle follows nowMs rather than the number of
// frames. The light is still on at 1199 ms and turns off at 1200 ms, which is 200 ms after 1000,
// with brightness 0.
TEST(LightingRenderers, BlinkTogglesByTheClockNotByFrames)
{
    RenderContext context = Context(fx::kBlink, 4);  // blink interval 1 x 200 ms
    EngineState state = Armed(context);
    context.nowMs = 1000;
    RenderEffect(fx::kBlink, state, context);
    EXPECT_TRUE(state.blinkOn);
    EXPECT_EQ(state.P, 16);
    context.nowMs = 1199;
    RenderEffect(fx::kBlink, state, context);
    EXPECT_TRUE(state.blinkOn);
    context.nowMs = 1200;
    RenderEffect(fx::kBlink, state, context);
    EXPECT_FALSE(state.blinkOn);
    EXPECT_EQ(state.keys[0].brightness, 0);
    EXPECT_TRUE(RendersByClock(fx::kBlink));
    EXPECT_FALSE(RendersByClock(40));
}

// With Fx 1, P counts up, and a step past 169 resets it to 0 without lighting a key. With Fx 0, it
// starts at 170 on the first frame and counts down.
TEST(LightingRenderers, RunnerLightsTheSerpentineAndRestarts)
{
    const RenderContext up = Context(24, 2, 1);
    EngineState state = Armed(up);
    state.P = 169;
    RenderEffect(24, state, up);
    EXPECT_EQ(state.P, 170);
    RenderEffect(24, state, up);
    EXPECT_EQ(state.P, 0) << "past 169 it restarts without lighting a key";

    const RenderContext down = Context(24, 2, 0);
    state = Armed(down);
    RenderEffect(24, state, down);
    EXPECT_EQ(state.P, 170);
    RenderEffect(24, state, down);
    EXPECT_EQ(state.P, 169);
}

// ZZCCLedMode 1, 2 and 3 pick hues 25, 70 and 95; any other value, such as 0 or 9, falls back to
// 174.
TEST(LightingRenderers, FixedHueByModeExtension)
{
    struct Case {
        uint8_t mode;
        uint8_t hue;
    };
    for (const Case& c : {Case{1, 25}, Case{2, 70}, Case{3, 95}, Case{0, 174}, Case{9, 174}}) {
        RenderContext context = Context(45);
        context.record.ZZCCLedMode = c.mode;
        EngineState state = Armed(context);
        RenderEffect(45, state, context);
        EXPECT_EQ(ColourOf(state.keys[7]), HueColour(c.hue)) << "mode " << int{c.mode};
    }
}

// A RippleMap is indexed by column and holds one bit per row. One spread from column 10 row 2
// moves the mark one step up, down, left and right into separate maps, and column 12 is still
// unreached.
TEST(LightingRenderers, RipplesSpreadAsADiamond)
{
    RippleMaps maps{};
    MarkPosition(maps, 10, 2);
    DiamondSpread(maps);
    EXPECT_EQ(maps[0][10], 1u << 1);  // up
    EXPECT_EQ(maps[0][9], 1u << 2);   // from the right neighbour
    EXPECT_EQ(maps[1][11], 1u << 2);  // from the left neighbour
    EXPECT_EQ(maps[2][10], 1u << 3);  // down
    EXPECT_EQ(CoveredRows(maps, 12), 0u);
    // A mark in row 7 spread downwards would need bit 8, so it is dropped.
    MarkPosition(maps, 0, 7);
    DiamondSpread(maps);
    EXPECT_EQ(maps[2][0] & 0x80, 0u) << "a bit moved past bit 7 is lost";

    // After RowSpread, maps 0 and 2 are empty, and the edge columns of maps 1 and 3 hold nothing.
    RowSpread(maps);
    EXPECT_EQ(maps[0], RippleMap{});
    EXPECT_EQ(maps[2], RippleMap{});
    EXPECT_EQ(maps[1][0], 0u);
    EXPECT_EQ(maps[3][kColumns - 1], 0u);
}

// In audio mode 2, each loud input adds 25 to the beat accumulator. After two inputs it holds 50
// with no mark. The third input marks key 51, resets the accumulator to 0 and clears the bands.
TEST(LightingRenderers, BeatDetectorMarksTheCentreAtMostEveryThirdInput)
{
    RenderContext context = Context(fx::kAudio);
    context.audio.modeAndBackground = AudioLightRecord::Pack(2, 0, 0, 0);
    EngineState state = Armed(context);
    const std::vector<int32_t> loud(kBandCount, 2000);  // quietness 0: strength 25
    FeedAudioLevels(state, context, loud);
    FeedAudioLevels(state, context, loud);
    EXPECT_EQ(CoveredRows(state.ripple, 10), 0u);
    EXPECT_EQ(state.beatAccumulator, 50);
    FeedAudioLevels(state, context, loud);
    EXPECT_EQ(CoveredRows(state.ripple, 10), 1u << 2) << "key 51 marked";
    EXPECT_EQ(state.beatAccumulator, 0);
    EXPECT_EQ(state.bands, (std::array<int32_t, kBandCount>{}));
}

// Pack puts the mode and the background colour in one field, and the foreground colour in the
// other. A loud band 10 lights rows 1 to 5 of column 10 in the foreground colour at level 255.
// Dark cells, such as row 0 of that column and other columns, show the background colour.
TEST(LightingRenderers, AudioColumnsLightFromTheBottomAndShowTheBackgroundWhenDark)
{
    RenderContext context = Context(fx::kAudio);
    context.audio.modeAndBackground = AudioLightRecord::Pack(0, 1, 2, 3);
    context.audio.foregroundAndFlags = AudioLightRecord::Pack(200, 100, 50, 0);
    EngineState state = Armed(context);
    std::vector<int32_t> levels(kBandCount, 0);
    levels[10] = 2000;  // quietness 0: h = 1, rows 1..5 of column 10 lit
    FeedAudioLevels(state, context, levels);
    RenderEffect(fx::kAudio, state, context);
    EXPECT_EQ(ColourOf(state.keys[GridKeyAt(10, 1)]), (Rgb{200, 100, 50}));
    EXPECT_EQ(state.level[GridKeyAt(10, 1)], 255);
    EXPECT_EQ(ColourOf(state.keys[GridKeyAt(10, 0)]), (Rgb{1, 2, 3})) << "quiet: background";
    EXPECT_EQ(ColourOf(state.keys[GridKeyAt(3, 4)]), (Rgb{1, 2, 3}));
    EXPECT_EQ(state.bands, (std::array<int32_t, kBandCount>{})) << "a frame takes the levels";
}

// Every effect with a renderer runs 300 frames at speed 4 with Fx and MultiColor set. The clock
// advances 7 ms per frame so clock-driven effects also step. Key 150, beyond the grid, must keep
// its planted value.
TEST(LightingRenderers, EveryRendererKeepsOffTheKeysBeyondTheGrid)
{
    for (size_t effect = 0; effect < 46; ++effect) {
        if (!HasRenderer(effect))
            continue;
        RenderContext context = Context(static_cast<uint8_t>(effect), 4, 1, 1);
        EngineState state = Armed(context);
        state.keys[150] = {1, 2, 3, 4, 1};
        for (int frame = 0; frame < 300; ++frame) {
            context.nowMs += 7;
            RenderEffect(effect, state, context);
        }
        EXPECT_EQ(state.keys[150], (LightState{1, 2, 3, 4, 1})) << "effect " << effect;
    }
}

}  // namespace
}  // namespace dw::lighting

// The lighting previews of the mouse, the mousepad and the headset: which step each effect
// entry runs, the waves, the running lights and the glow at chosen counters, the passes of the
// animator at readings of an injected clock, and the thread around it.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device/CLightPreviewThread.h"
#include "device/CPreviewAnimator.h"
#include "device/PreviewDispatch.h"
#include "device/PreviewEffects.h"
#include "device/PreviewPanelLayout.h"
#include "model/LightingTables.h"

namespace dw {
namespace {

using Kind = PreviewStepKind;
using lighting::HueColour;
using lighting::Rgb;
using lighting::WaveCurve;

constexpr Rgb kOwn{10, 20, 30};

LightingRecord Record(uint8_t entry, uint8_t speed, uint8_t fx, uint8_t multi, uint8_t light = 4)
{
    LightingRecord r;
    r.SelectItem = entry;
    r.Light = light;
    r.Speed = speed;
    r.Fx = fx;
    r.MultiColor = multi;
    r.Red = kOwn.red;
    r.Green = kOwn.green;
    r.Blue = kOwn.blue;
    return r;
}

Rgb ColourOf(const LightState& light)
{
    return {light.red, light.green, light.blue};
}

// A preview of `lights` lights at `record`, with its step counter at `p`.
struct PreviewFixture {
    CLightPreview preview;
    PreviewFixture(size_t lights, const LightingRecord& record, uint8_t p = 0)
    {
        preview.SetLightCount(lights);
        preview.SetLightingRecord(record);
        CLightPreview::Counters counters;
        counters.step = p;
        preview.SetCounters(counters);
        preview.RunStep([](CLightPreview::Work& work) { preview::StartRunningLight(work); });
    }
    void Run(void (*step)(CLightPreview::Work&)) { preview.RunStep(step); }
    LightState Light(int i) const { return preview.GetLightState(i); }
};

TEST(PreviewDispatch, EntriesChooseTheirStepAndInterval)
{
    struct Case {
        PreviewFamily family;
        uint8_t entry;
        Kind step;
        unsigned slowest;  // speed 0
        unsigned fastest;  // speed 4 (and above)
    };
    const Case cases[] = {
        {PreviewFamily::Mouse, 0, Kind::GroupWave, 8, 1},
        {PreviewFamily::Mouse, 5, Kind::RunningGroups, 16, 2},
        {PreviewFamily::Mouse, 6, Kind::KeyPressGlow, 8, 1},
        {PreviewFamily::Mouse, 8, Kind::BlinkFourColour, 8, 1},
        {PreviewFamily::Mouse, 9, Kind::Sequence, 0, 0},
        {PreviewFamily::Mouse, 10, Kind::Off, 8, 1},
        {PreviewFamily::Mouse, 11, Kind::Sequence, 0, 0},
        {PreviewFamily::Mousepad, 0, Kind::LightWave, 8, 1},
        {PreviewFamily::Headset, 5, Kind::Sequence, 0, 0},
        {PreviewFamily::Headset, 6, Kind::RunningSingles, 8, 1},
        {PreviewFamily::Mousepad, 7, Kind::RunningPairs, 8, 1},
        {PreviewFamily::Mousepad, 8, Kind::Off, 8, 1},
        {PreviewFamily::Headset, 9, Kind::Sequence, 0, 0},
    };
    for (const Case& c : cases) {
        const PreviewRow row = PreviewRowFor(c.family, c.entry);
        SCOPED_TRACE(testing::Message() << "family " << int(c.family) << " entry " << int(c.entry));
        EXPECT_EQ(row.step, c.step);
        EXPECT_EQ(PreviewInterval(row, 0), c.slowest);
        EXPECT_EQ(PreviewInterval(row, 4), c.fastest);
        EXPECT_EQ(PreviewInterval(row, 9), c.fastest);
    }
}

TEST(PreviewWaves, LightsFollowTheWaveAtTheirPlace)
{
    struct Case {
        const char* name;
        void (*step)(CLightPreview::Work&);
        LightingRecord record;
        uint8_t p;
        uint8_t pAfter;
        int light;
        Rgb colour;
        uint8_t brightness;
    };
    const Case cases[] = {
        // Mouse: group 1 is lights 1 and 12, group 6 lights 6, 14 and 7.
        {"mouse multi, group 1", preview::StepGroupWave, Record(0, 2, 1, 1), 10, 11, 12,
         HueColour(11 + 1 + 7), 255},
        {"mouse multi, group 6 wraps", preview::StepGroupWave, Record(0, 2, 1, 1), 190, 191, 7,
         HueColour((191 + 1 + 42) % 192), 255},
        {"mouse multi, down from 0", preview::StepGroupWave, Record(0, 2, 0, 1, 1), 0, 191, 0,
         HueColour(0), 80},
        {"mouse single colour, group 2", preview::StepGroupWave, Record(0, 2, 1, 0), 95, 0, 11,
         kOwn, static_cast<uint8_t>(255 * WaveCurve(1 + 14) / 256)},
        // Mousepad: light i in place of group g.
        {"pad multi, light 12", preview::StepPadWave, Record(0, 2, 1, 1), 10, 11, 12,
         HueColour((11 + 1 + 84) % 192), 255},
        {"pad single colour, light 14", preview::StepPadWave, Record(0, 2, 1, 0, 3), 3, 4, 14, kOwn,
         static_cast<uint8_t>(195 * WaveCurve((4 + 1 + 98) % 96) / 256)},
        // Headset: hues 16 apart; the single-colour wave moves by 3, lights 10 apart from P.
        {"headset multi, light 3", preview::StepHeadsetWave, Record(0, 2, 1, 1), 20, 21, 3,
         HueColour(21 + 1 + 48), 255},
        {"headset single colour, light 5", preview::StepHeadsetWave, Record(0, 2, 1, 0), 93, 0, 5,
         kOwn, static_cast<uint8_t>(255 * WaveCurve(50) / 256)},
        {"headset single colour down", preview::StepHeadsetWave, Record(0, 2, 0, 0), 1, 93, 0, kOwn,
         static_cast<uint8_t>(255 * WaveCurve(93) / 256)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewFixture f(15, c.record, c.p);
        f.Run(c.step);
        EXPECT_EQ(f.preview.GetCounters().step, c.pAfter);
        EXPECT_EQ(ColourOf(f.Light(c.light)), c.colour);
        EXPECT_EQ(f.Light(c.light).brightness, c.brightness);
    }
}

// Steps until level `unit` of the effect buffer is raised to full again after the first time.
int RunningPeriod(PreviewFixture& f, const std::function<void(CLightPreview::Work&)>& step)
{
    int firstRaise = -1;
    for (int i = 0; i < 200; ++i) {
        bool raised = false;
        f.preview.RunStep([&](CLightPreview::Work& work) {
            const uint8_t before = work.levels[0];
            step(work);
            raised = work.levels[0] > before;
        });
        if (raised) {
            if (firstRaise >= 0)
                return i - firstRaise;
            firstRaise = i;
        }
    }
    return -1;
}

TEST(PreviewRunningLights, OneMarkRunsRoundTheUnitsAndComesBack)
{
    // The mouse's mark runs over 7 groups, then 16 positions beyond them: 23 steps a round.
    PreviewFixture mouse(15, Record(5, 2, 1, 0));
    EXPECT_EQ(RunningPeriod(mouse, [](auto& w) { preview::StepRunningGroups(w, 5); }), 23);
    // Pads move the mark every second step: 23 columns for single lights, 8 for pairs.
    PreviewFixture singles(13, Record(6, 2, 1, 0));
    EXPECT_EQ(RunningPeriod(singles, [](auto& w) { preview::StepRunningLights(w, 6, false); }), 46);
    PreviewFixture pairs(15, Record(7, 2, 0, 0));
    EXPECT_EQ(RunningPeriod(pairs, [](auto& w) { preview::StepRunningLights(w, 7, true); }), 16);
}

TEST(PreviewRunningLights, TheMarkLightsItsUnitAndFadesBehind)
{
    // Mouse, upwards: the first step raises group 0 (lights 0 and 13) and fades it once (255 ->
    // 215); the next raises group 1 while group 0 fades on (215 -> 175).
    PreviewFixture mouse(15, Record(5, 2, 1, 0));
    const auto step = [](CLightPreview::Work& w) { preview::StepRunningGroups(w, 5); };
    mouse.preview.RunStep(step);
    EXPECT_EQ(mouse.Light(13), (LightState{10, 20, 30, 215 * 255 / 256, 0}));
    EXPECT_EQ(mouse.Light(1).brightness, 0);
    mouse.preview.RunStep(step);
    EXPECT_EQ(mouse.Light(0).brightness, 175 * 255 / 256);
    EXPECT_EQ(mouse.Light(12).brightness, 215 * 255 / 256);

    // Pairs on a pad: lights 2 and 3 are lit together once the mark has moved to pair 1.
    PreviewFixture pad(15, Record(7, 2, 1, 0));
    for (int i = 0; i < 4; ++i)
        pad.preview.RunStep([](CLightPreview::Work& w) { preview::StepRunningLights(w, 7, true); });
    EXPECT_GT(pad.Light(2).brightness, 0);
    EXPECT_EQ(pad.Light(2), pad.Light(3));
    EXPECT_EQ(pad.Light(4).brightness, 0);
}

TEST(PreviewRunningLights, MultiColourRunKeepsItsColoursWhileTheStartIsLit)
{
    // Upwards the run starts at group 0: while it is lit, every group keeps its first light's
    // colour; P still moves by 12 per group.
    PreviewFixture f(15, Record(5, 2, 1, 1), 0);
    f.preview.SetLightState(1, PackLightColour(1, 2, 3, 0), 0);
    f.preview.RunStep([](CLightPreview::Work& w) { preview::StepRunningGroups(w, 5); });
    EXPECT_EQ(ColourOf(f.Light(12)), (Rgb{1, 2, 3}));
    EXPECT_EQ(f.preview.GetCounters().step, 1 + 7 * 12);

    // With group 0 dark the hue comes from P: group g takes P + 12 (g + 1).
    PreviewFixture dark(15, Record(5, 2, 1, 1), 0);
    dark.preview.RunStep([](CLightPreview::Work& w) {
        w.columns.fill(0);
        preview::StepRunningGroups(w, 5);
    });
    EXPECT_EQ(ColourOf(dark.Light(13)), HueColour(1 + 12));
    EXPECT_EQ(ColourOf(dark.Light(7)), HueColour(1 + 7 * 12));
}

TEST(PreviewGlow, FlashesAtOnceThenFadesBy15)
{
    PreviewFixture f(15, Record(6, 2, 0, 1, 4));
    KeyPressGlow glow;
    std::array<uint8_t, KeyPressGlow::kLightCount> hues{};
    hues[3] = 40;
    glow.Start(hues);
    f.preview.RunStep([&](CLightPreview::Work& w) { preview::StepGlow(w, glow); });
    EXPECT_EQ(f.Light(3),
              (LightState{HueColour(40).red, HueColour(40).green, HueColour(40).blue, 254, 0}));
    f.preview.RunStep([&](CLightPreview::Work& w) { preview::StepGlow(w, glow); });
    EXPECT_EQ(f.Light(3).brightness, 255 * 240 / 256);
}

TEST(PreviewPanelLayout, ThePanelOffersWhatTheEntrysStepUses)
{
    struct Case {
        PreviewFamily family;
        int entry;
        bool colour, speed, direction, brightness;
    };
    const Case cases[] = {
        {PreviewFamily::Mousepad, 0, true, true, true, true},      // wave
        {PreviewFamily::Mousepad, 1, false, true, false, true},    // colour cycle
        {PreviewFamily::Mousepad, 3, true, false, false, true},    // static
        {PreviewFamily::Mousepad, 5, false, false, false, false},  // saved sequence
        {PreviewFamily::Headset, 7, true, true, true, true},       // running pairs
        {PreviewFamily::Mousepad, 8, false, false, false, false},  // off
        {PreviewFamily::Mouse, 5, true, true, true, true},         // running light
        {PreviewFamily::Mouse, 8, false, true, false, true},       // four-colour blink
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << int(c.family) << " entry " << c.entry);
        const EffectLayout layout = PreviewPanelLayout(c.family, c.entry);
        EXPECT_EQ(layout.colourLayoutEnabled, c.colour);
        EXPECT_EQ(layout.speedEnabled, c.speed);
        EXPECT_EQ(layout.directionShown, c.direction);
        EXPECT_EQ(layout.brightnessEnabled, c.brightness);
    }
}

// ---- the animator ---------------------------------------------------------------------------

struct AnimatorFixture {
    CLightPreview preview;
    CPreviewAnimator animator;
    uint64_t now = 1000;
    explicit AnimatorFixture(PreviewFamily family, size_t lights, const LightingRecord& record)
        : animator(preview, family)
    {
        preview.SetClock([this] { return now; });
        preview.SetLightCount(lights);
        preview.SetLightingRecord(record);
    }
};

TEST(PreviewAnimator, AnimatedStepsWaitTheirIntervalStillOnesWaitForAChange)
{
    struct Case {
        const char* name;
        PreviewFamily family;
        LightingRecord record;
        std::optional<uint64_t> wait;  // after the first pass
    };
    const Case cases[] = {
        {"mouse wave, speed 0: 8 ticks", PreviewFamily::Mouse, Record(0, 0, 1, 1), 16},
        {"mouse running light, speed 4: 2 ticks", PreviewFamily::Mouse, Record(5, 4, 1, 1), 4},
        {"pad wave, speed 4: every pass", PreviewFamily::Mousepad, Record(0, 4, 1, 1), 2},
        {"headset running pairs, speed 1", PreviewFamily::Headset, Record(7, 1, 1, 1), 12},
        {"static colour", PreviewFamily::Mouse, Record(3, 2, 1, 1), std::nullopt},
        {"lights off", PreviewFamily::Headset, Record(8, 2, 1, 1), std::nullopt},
        {"glow never started", PreviewFamily::Mouse, Record(6, 2, 1, 1), std::nullopt},
        {"blink, speed 2: next toggle", PreviewFamily::Mousepad, Record(4, 2, 1, 1), 800},
        {"empty sequence", PreviewFamily::Mouse, Record(9, 2, 1, 1), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorFixture f(c.family, 13, c.record);
        EXPECT_EQ(f.animator.RunPass(f.now), c.wait);
    }
}

TEST(PreviewAnimator, ARecordChangeShowsAtOnce)
{
    AnimatorFixture f(PreviewFamily::Mousepad, 15, Record(3, 2, 1, 1));
    EXPECT_EQ(f.animator.RunPass(100), std::nullopt);
    EXPECT_EQ(ColourOf(f.preview.GetLightState(0)), kOwn);
    LightingRecord red = Record(3, 2, 1, 1);
    red.Red = 200;
    f.preview.SetLightingRecord(red);
    EXPECT_EQ(f.animator.RunPass(101), std::nullopt);
    EXPECT_EQ(f.preview.GetLightState(14).red, 200);
}

TEST(PreviewAnimator, GlowStartsOnlyOnItsEntryAndSettlesWhenDark)
{
    AnimatorFixture f(PreviewFamily::Mouse, 15, Record(6, 4, 1, 0));
    const std::array<uint8_t, KeyPressGlow::kLightCount> hues{};
    EXPECT_EQ(f.animator.RunPass(0), std::nullopt);
    EXPECT_TRUE(f.animator.StartGlow(hues));
    uint64_t now = 0;
    int passes = 0;
    while (f.animator.RunPass(now).has_value()) {
        now += CPreviewAnimator::kTickMs;
        ++passes;
    }
    EXPECT_EQ(passes, 18);  // 255 at once, then 17 fades of 15 to 0
    EXPECT_EQ(f.preview.GetLightState(5).brightness, 0);

    AnimatorFixture other(PreviewFamily::Mouse, 15, Record(0, 4, 1, 0));
    EXPECT_FALSE(other.animator.StartGlow(hues));
    AnimatorFixture pad(PreviewFamily::Mousepad, 15, Record(6, 4, 1, 0));
    EXPECT_FALSE(pad.animator.StartGlow(hues));
}

TEST(PreviewAnimator, PadRunningLightsAreNotDark)
{
    for (uint8_t entry : {6, 7}) {
        AnimatorFixture f(PreviewFamily::Headset, 13, Record(entry, 4, 1, 0));
        uint64_t now = 0;
        for (int i = 0; i < 4; ++i)
            now += f.animator.RunPass(now).value_or(1);
        EXPECT_GT(f.preview.GetLightState(0).brightness, 0) << "entry " << int(entry);
    }
}

TEST(PreviewAnimator, PadLightsOwnStepsShowOverTheEffect)
{
    AnimatorFixture f(PreviewFamily::Mousepad, 15, Record(8, 2, 1, 0));
    std::vector<std::optional<LightStep>> steps(15);
    LightStep own;
    own.LEDREGMode = 1;  // static
    own.LEDBrightness = 4;
    own.red = 50;
    own.valid = true;
    steps[2] = own;
    f.animator.SetKeyEffects(steps);
    f.animator.RunPass(0);
    EXPECT_EQ(f.preview.GetLightState(2), (LightState{50, 0, 0, 255, 0}));
    EXPECT_EQ(f.preview.GetLightState(1).brightness, 0);
}

TEST(PreviewAnimator, SequenceEntriesPlayTheSavedSequence)
{
    AnimatorFixture f(PreviewFamily::Mouse, 15, Record(9, 2, 1, 0));
    LightStep step;
    step.LEDREGMode = 1;  // static, shown once its pass counter is due
    step.LEDBrightness = 4;
    step.LEDSpeed = 4;
    step.green = 70;
    step.Time = 100000;
    step.valid = true;
    f.animator.SetSequence({step});
    f.animator.RunPass(0);
    f.animator.RunPass(5);
    EXPECT_EQ(f.preview.GetLightState(14), (LightState{0, 70, 0, 255, 0}));
}

// ---- the thread -----------------------------------------------------------------------------

// Waits (without a bound on how fast) until `done` holds; fails after a generous limit.
template <class Done>
bool Eventually(Done&& done)
{
    for (int i = 0; i < 5000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(LightPreviewThread, ARecordChangeWakesASettledThreadAndStopEndsIt)
{
    CLightPreview preview;
    preview.SetLightCount(15);
    preview.SetLightingRecord(Record(3, 2, 1, 0));
    CLightPreviewThread thread(preview, PreviewFamily::Mousepad);
    thread.Start();
    EXPECT_TRUE(Eventually([&] { return ColourOf(preview.GetLightState(0)) == kOwn; }));
    LightingRecord blue = Record(3, 2, 1, 0);
    blue.Blue = 222;
    preview.SetLightingRecord(blue);
    EXPECT_TRUE(Eventually([&] { return preview.GetLightState(7).blue == 222; }));
    const uint64_t passes = thread.PassCount();
    thread.Stop();
    EXPECT_FALSE(thread.Running());
    // A settled static colour took one pass per change, not one per interval.
    EXPECT_LE(passes, 4u);
}

// A pad wave at speed 4 steps every 2 ms. While its page is not seen the thread makes no pass at
// all; shown again, it goes on at once.
TEST(LightPreviewThread, AnUnseenPreviewRestsAndGoesOnWhenSeenAgain)
{
    CLightPreview preview;
    preview.SetLightCount(15);
    preview.SetLightingRecord(Record(0, 4, 1, 1));
    CLightPreviewThread thread(preview, PreviewFamily::Mousepad);
    thread.Start();
    EXPECT_TRUE(Eventually([&] { return thread.PassCount() > 5; })) << "it animates when seen";

    thread.SetSeen(false);
    const uint64_t resting = thread.PassCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // 50 steps of the wave
    // The pass under way when told may still end; no other.
    EXPECT_LE(thread.PassCount(), resting + 1) << "no pass while nobody sees the preview";

    thread.SetSeen(true);
    EXPECT_TRUE(Eventually([&] { return thread.PassCount() > resting + 5; }));
    thread.Stop();
    EXPECT_FALSE(thread.Running());
}

}  // namespace
}  // namespace dw

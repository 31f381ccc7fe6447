// The lighting engine: its passes on an injected clock (when it renders, when it sleeps) and its
// thread with readers on other threads (every frame whole; run under ThreadSanitizer too).

#include "keyboard/CLightingEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "keyboard/LightingRenderers.h"

namespace dw {
namespace {

// Builds a record with the given effect and speed, Light 4 and MultiColor 0, and leaves every
// other field at LightingRecord's defaults. Tests that need colours set them on the returned copy.
LightingRecord Record(uint8_t effect, uint8_t speed)
{
    LightingRecord record;
    record.SelectItem = effect;
    record.Speed = speed;
    record.Light = 4;
    record.MultiColor = 0;
    return record;
}

// P counts renders, so each case gives the renders due from 0 to lastMs at one pass per
// millisecond. Speed 0 renders at 0, 16, ..., 96, which is 7 renders. Speed 2 renders at 0, 6,
// ..., 54, which is 10. Speed 4 renders on all 100 passes from 0 to 99.
TEST(LightingEngine, RendersAtTheIntervalOfItsSpeed)
{
    struct Case {
        uint8_t effect;
        uint8_t speed;
        uint64_t lastMs;
        uint8_t expectedP;
    };
    const Case cases[] = {
        {40, 4, 99, 100},  // interval 0: every pass
        {40, 0, 99, 7},    // interval 8: every 16 ms (0, 16, ..., 96)
        {40, 2, 59, 10},   // interval 3: every 6 ms
    };
    for (const Case& c : cases) {
        // The injected clock returns 0. The times the engine acts on here are the ones passed to
        // RunPass.
        CLightingEngine engine([] { return uint64_t{0}; });
        LightingRecord record = Record(c.effect, c.speed);
        record.Fx = 1;
        engine.SetRecord(record);
        for (uint64_t t = 0; t <= c.lastMs; ++t)
            engine.RunPass(t);
        EXPECT_EQ(engine.State().P, c.expectedP)
            << "effect " << int{c.effect} << " speed " << int{c.speed};
    }
}

TEST(LightingEngine, TheAudioEffectRendersInBatchesAsOftenAsOneRenderPerWakeUp)
{
    // Passes every millisecond render effect 29 every 4 ms; passes at the pace the thread asks
    // for make the same renders in batches, and it asks for at most one pass per 10 ms.
    const auto rendersUpTo = [](uint64_t lastMs, bool onlyWhenAsked) {
        // Each call builds a fresh engine on effect 29. With onlyWhenAsked, time jumps by the wait
        // that RunPass returns; otherwise it steps 1 ms. wakeUps counts the passes made.
        CLightingEngine engine([] { return uint64_t{0}; });
        engine.SetRecord(Record(29, 2));
        uint64_t wakeUps = 0;
        for (uint64_t t = 0; t <= lastMs;) {
            const std::optional<uint64_t> wait = engine.RunPass(t);
            ++wakeUps;
            EXPECT_TRUE(wait.has_value());
            if (onlyWhenAsked && wait) {
                // Each wait the engine asks for must be at least 10 ms. That is what keeps the
                // batched run at one pass per 10 ms or fewer.
                EXPECT_GE(*wait, 10u) << t;
            }
            // A pass that returns no wait would leave t unchanged in the batched run. The
            // EXPECT_TRUE above flags that case, and the step falls back to 1 ms so the loop still
            // ends.
            t += onlyWhenAsked && wait ? *wait : 1;
        }
        return std::pair{int{engine.State().P}, wakeUps};
    };
    const auto [everyMs, passes] = rendersUpTo(100, false);
    const auto [batched, wakeUps] = rendersUpTo(100, true);
    // A render every 4 ms from 0 to 100 inclusive is 100 / 4 + 1 = 26 renders.
    EXPECT_EQ(everyMs, 26) << "renders at 0, 4, ..., 100";
    EXPECT_EQ(batched, everyMs);
    // Steps of at least 10 ms starting at 0 give at most 11 passes: 0, 10, ..., 100.
    EXPECT_LE(wakeUps, 11u);
}

TEST(LightingEngine, ASettledEffectWaitsForAnInput)
{
    CLightingEngine engine([] { return uint64_t{0}; });
    engine.SetRecord(Record(5, 4));  // static, interval 0
    // The first pass renders and still asks for a later pass. The wait is only dropped once a
    // render changes nothing.
    EXPECT_TRUE(engine.RunPass(0).has_value());
    // The second render changed nothing: no pass is due until something changes.
    EXPECT_FALSE(engine.RunPass(1).has_value());
    EXPECT_FALSE(engine.RunPass(2).has_value());

    LightingRecord red = Record(5, 4);
    red.Red = 255;
    red.Green = 0;
    red.Blue = 0;
    // A new record makes a pass due again, so the pass at 3 draws the red colour even though the
    // engine had stopped asking for passes.
    engine.SetRecord(red);
    engine.RunPass(3);
    EXPECT_EQ(engine.ReadFrame().keys[0].red, 255);
}

TEST(LightingEngine, BlinkWakesAtItsToggleOnly)
{
    CLightingEngine engine([] { return uint64_t{0}; });
    // Blink toggles every 200 ms at speed 4.
    engine.SetRecord(Record(lighting::fx::kBlink, 4));  // 200 ms
    engine.RunPass(1000);
    // After rendering at 1000, a pass at 1001 asks to sleep until the next toggle: 1000 + 200 −
    // 1001 = 199 ms, not a fixed poll interval.
    const std::optional<uint64_t> wait = engine.RunPass(1001);
    ASSERT_TRUE(wait.has_value());
    EXPECT_EQ(*wait, 199u);
}

TEST(LightingEngine, EffectsWithoutARendererPlayTheSequenceOrGoDark)
{
    CLightingEngine engine([] { return uint64_t{0}; });
    // Effect 36 has no renderer, so the lights come from the sequence set next.
    engine.SetRecord(Record(36, 2));
    LightStep step;
    step.LEDREGMode = lighting::subfx::kStatic;
    step.LEDBrightness = 4;
    step.LEDSpeed = 4;
    step.red = 9;
    step.Time = 50;
    step.valid = true;
    // The sequence holds a single valid static step that paints red 9. After the pass at 0, key 10
    // shows that step.
    engine.SetSequence({step});
    engine.RunPass(0);
    EXPECT_EQ(engine.ReadFrame().keys[10].red, 9);

    // An empty sequence leaves such an effect with nothing to play. The next pass turns the key
    // off, which shows up as a default LightState.
    engine.SetSequence({});
    engine.RunPass(1);
    EXPECT_EQ(engine.ReadFrame().keys[10], LightState{});
}

TEST(LightingEngine, ChangingTheEffectRearmsAndKeyEventsReachTheRenderer)
{
    CLightingEngine engine([] { return uint64_t{0}; });
    engine.SetRecord(Record(lighting::fx::kHalo, 4));
    // The press is queued before the first pass, and the pass hands it to the Halo renderer, which
    // lights key 51.
    engine.KeyEvent(51, true);
    engine.RunPass(0);
    EXPECT_EQ(engine.ReadFrame().keys[51].brightness, 254);
    // SetRecord re-arms the new renderer on the spot, without waiting for a pass. The level Halo
    // built up is cleared and the period is set afresh.
    engine.SetRecord(Record(lighting::fx::kStackingShow, 4));
    EXPECT_EQ(engine.State().level[51], 0);
    EXPECT_EQ(engine.State().period, 132);
}

TEST(LightingEngine, SeedMakesRandomEffectsRepeatable)
{
    const auto run = [](uint32_t seed) {
        // Effect 17 is driven through RenderOnce, 50 renders at 1 ms steps. The only thing that
        // differs between runs is the seed, so equal seeds must give equal key arrays.
        CLightingEngine engine([] { return uint64_t{0}; });
        engine.SetRecord(Record(17, 4));
        engine.SeedRandom(seed);
        for (uint64_t t = 0; t < 50; ++t)
            engine.RenderOnce(t);
        return engine.ReadFrame().keys;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

// The thread renders effect 40 (every key the same hue) at full speed while readers take frames
// and another thread keeps changing the record: every frame a reader sees is one render.
TEST(LightingEngine, ReadersAlwaysSeeWholeFramesAndStopEndsTheThread)
{
    // This engine uses its default clock and runs on its own thread started by Start.
    CLightingEngine engine;
    LightingRecord record = Record(40, 4);
    engine.SetRecord(record);
    engine.Start();
    ASSERT_TRUE(engine.Running());

    std::atomic<bool> done{false};
    // The writer changes the brightness level (Light 0 to 4) and sends presses and releases across
    // keys 0 to 125. This keeps the renderer's inputs changing while frames are read.
    std::thread writer([&] {
        for (int i = 0; !done.load(); ++i) {
            LightingRecord changed = record;
            changed.Light = static_cast<uint8_t>(i % 5);
            engine.SetRecord(changed);
            engine.KeyEvent(static_cast<size_t>(i % 126), i % 2 == 0);
            std::this_thread::yield();
        }
    });
    uint64_t seen = 0;
    for (int i = 0; i < 2000; ++i) {
        const CLightingEngine::Frame frame = engine.ReadFrame();
        // Effect 40 gives every key the same colour and brightness. A key that differs from key 0
        // would mean the reader got parts of two renders.
        for (size_t key = 1; key < lighting::kGridKeyCount; ++key) {
            ASSERT_EQ(frame.keys[key].red, frame.keys[0].red) << "generation " << frame.generation;
            ASSERT_EQ(frame.keys[key].brightness, frame.keys[0].brightness);
        }
        // The largest generation seen shows whether any rendered frame reached the reader.
        seen = std::max(seen, frame.generation);
    }
    // The writer is stopped and joined before Stop, so no SetRecord or KeyEvent call runs while
    // the thread shuts down.
    done.store(true);
    writer.join();
    engine.Stop();
    EXPECT_FALSE(engine.Running());
    EXPECT_GT(seen, 0u);
}

TEST(LightingEngine, AHiddenEngineSleepsUntilShown)
{
    CLightingEngine engine;
    engine.SetRecord(Record(40, 4));
    engine.SetDisplayed(false);
    engine.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The count is sampled after 20 ms hidden. It must not move in the next 20 ms, which shows the
    // hidden thread sleeps instead of passing.
    const uint64_t passes = engine.PassCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(engine.PassCount(), passes);
    engine.SetDisplayed(true);
    // The test polls for up to one second in 1 ms steps, so a slow machine gets time to wake the
    // thread while a fast one exits at the first pass.
    for (int i = 0; i < 1000 && engine.PassCount() == passes; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(engine.PassCount(), passes);
    engine.Stop();
}

}  // namespace
}  // namespace dw

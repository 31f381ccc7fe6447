// The keyboard lighting engine's cost: one renderer call for every effect over the 170 keys, one
// second of the lighting thread's work (1000 passes, every one rendering, every key carrying its
// own breathing step on top) for the costly effects, and one light frame built from the state.

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "keyboard/CLightingEngine.h"
#include "keyboard/KeyboardLightImages.h"
#include "keyboard/LightingRenderers.h"
#include "keyboard/RippleMaps.h"
#include "keyboard/SequencePlayback.h"

namespace {

using namespace dw;
using namespace dw::lighting;

RenderContext Context(size_t effect)
{
    RenderContext context;
    context.record.SelectItem = static_cast<uint8_t>(effect);
    context.record.Light = 4;
    context.record.Speed = 4;
    context.record.Fx = 1;
    context.record.MultiColor = 1;
    context.audio.modeAndBackground = AudioLightRecord::Pack(0, 10, 10, 10);
    context.audio.foregroundAndFlags = AudioLightRecord::Pack(255, 128, 0, 1);
    return context;
}

// One renderer call; the state keeps moving (ripples re-marked, audio fed) so that each call
// does its full work.
void BM_Renderer(benchmark::State& state)
{
    const size_t effect = static_cast<size_t>(state.range(0));
    RenderContext context = Context(effect);
    if (effect == fx::kAudio)
        context.audio.modeAndBackground =
            AudioLightRecord::Pack(static_cast<uint8_t>(state.range(1)), 10, 10, 10);
    EngineState engine;
    RearmEngine(effect, engine, context);
    const std::vector<int32_t> levels(kBandCount, 900);
    uint64_t frame = 0;
    for (auto _ : state) {
        if (frame % 16 == 0) {
            MarkKey(engine.ripple, 51);
            FeedAudioLevels(engine, context, levels);
        }
        context.nowMs = frame * 2;
        RenderEffect(effect, engine, context);
        benchmark::DoNotOptimize(engine.keys);
        ++frame;
    }
}

void RendererArguments(benchmark::internal::Benchmark* b)
{
    for (int effect = 0; effect < 46; ++effect) {
        if (!HasRenderer(static_cast<size_t>(effect)))
            continue;
        if (effect == static_cast<int>(fx::kAudio)) {
            for (int style = 0; style <= 6; ++style)
                b->Args({effect, style});
        } else {
            b->Args({effect, 0});
        }
    }
}
BENCHMARK(BM_Renderer)->Apply(RendererArguments)->ArgNames({"effect", "style"});

// A sequence pass (effects without a renderer) with a moving wave step.
void BM_SequencePass(benchmark::State& state)
{
    LightStep wave;
    wave.LEDREGMode = subfx::kWave;
    wave.LEDBrightness = 4;
    wave.LEDSpeed = 4;
    wave.LEDMultiColor = 0;
    wave.Time = 1u << 30;
    wave.valid = true;
    const std::vector<LightStep> steps{wave};
    EngineState engine;
    SequencePlayer player;
    RenderContext context = Context(36);
    for (auto _ : state) {
        ++context.nowMs;
        PlaySequence(engine, player, steps, context);
        benchmark::DoNotOptimize(engine.keys);
    }
}
BENCHMARK(BM_SequencePass);

// The per-key layer with every one of the 170 keys breathing.
void BM_KeyLayerPass(benchmark::State& state)
{
    LightStep breath;
    breath.LEDREGMode = subfx::kBreathing;
    breath.LEDBrightness = 4;
    breath.LEDSpeed = 2;
    breath.LEDMultiColor = 1;
    breath.valid = true;
    const std::vector<std::optional<LightStep>> steps(kKeyCount, breath);
    KeyEffects effects = MakeKeyEffects(steps);
    EngineState engine;
    uint64_t now = 0;
    for (auto _ : state) {
        ApplyKeyEffects(engine, effects, ++now);
        benchmark::DoNotOptimize(engine.keys);
    }
}
BENCHMARK(BM_KeyLayerPass);

// One second of the lighting thread: 1000 passes of 1 ms, each rendering (speed 4), each with
// the per-key layer over 170 breathing keys, each publishing the frame.
void BM_EngineSecond(benchmark::State& state)
{
    const size_t effect = static_cast<size_t>(state.range(0));
    uint64_t clock = 0;
    CLightingEngine engine([&clock] { return clock; });
    LightingRecord record = Context(effect).record;
    engine.SetRecord(record, true);
    if (effect == fx::kAudio)
        engine.SetAudioRecord(Context(effect).audio);
    LightStep breath;
    breath.LEDREGMode = subfx::kBreathing;
    breath.LEDBrightness = 4;
    breath.LEDSpeed = 2;
    breath.valid = true;
    const std::vector<std::optional<LightStep>> steps(kKeyCount, breath);
    engine.SetKeyEffects(steps);
    const std::vector<int32_t> levels(kBandCount, 900);
    for (auto _ : state) {
        for (int pass = 0; pass < 1000; ++pass) {
            if (pass % 16 == 0) {
                engine.FeedAudio(levels);
                engine.KeyEvent(51, pass % 32 == 0);
            }
            engine.RunPass(clock++);
        }
        benchmark::DoNotOptimize(engine.ReadFrame());
    }
}
BENCHMARK(BM_EngineSecond)
    ->ArgName("effect")
    ->Arg(9)
    ->Arg(13)
    ->Arg(17)
    ->Arg(29)
    ->Arg(43)
    ->Arg(44)
    ->Unit(benchmark::kMicrosecond);

// One light frame for a 120-slot keyboard from the published state.
void BM_LightFrame(benchmark::State& state)
{
    CLightingEngine engine([] { return uint64_t{0}; });
    engine.SetRecord(Context(40).record, true);
    engine.RenderOnce(0);
    LogicalKeyMap positions{};
    for (size_t key = 0; key < positions.size(); ++key)
        positions[key] = key < 120 ? static_cast<uint8_t>(key) : slotmap::kNone;
    for (auto _ : state) {
        const CLightingEngine::Frame frame = engine.ReadFrame();
        benchmark::DoNotOptimize(BuildLightFrame(frame.keys, positions, 120));
    }
}
BENCHMARK(BM_LightFrame);

}  // namespace

BENCHMARK_MAIN();

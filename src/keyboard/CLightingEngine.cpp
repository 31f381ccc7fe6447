/*
 * Computes per-key light state on its own thread and publishes it as frames for readers. Inputs
 * (records, custom colours, sequence, key effects, key and audio events) change the state under
 * m_lock and call WakeLocked, which marks the engine changed and unsettled and wakes the thread.
 * Each pass either renders the selected effect on a timed grid, when it has a renderer, or plays
 * the step sequence; then it applies per-key effects, publishes, and returns the milliseconds
 * until the next change, which the thread sleeps unless woken. While not displayed no passes run.
 * Frames are copied to m_front under m_frameLock so ReadFrame does not wait on rendering;
 * m_sequenceLock is taken inside m_lock, and SetSequence releases it before taking m_lock, so the
 * two never deadlock.
 */
#include "keyboard/CLightingEngine.h"

#include <algorithm>
#include <chrono>

#include "keyboard/LightingRenderers.h"
#include "keyboard/LightingSchedule.h"
#include "platform/DebugOutput.h"

namespace dw {
namespace {

// Passes counted at most when the thread slept through several (the counters of the sequence
// wrap at 255 anyway).
constexpr uint64_t kMaxCountedPasses = 255;
constexpr std::wstring_view kThreadEndLog = L"KB灯光线程设定退出";

// Fallback time base when no clock was injected; the steady clock does not jump with wall-clock
// changes.
uint64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Empty means no change is scheduled, so it loses to any value: EarlierOf(nullopt, 40) is 40,
// EarlierOf(30, 40) is 30.
std::optional<uint64_t> EarlierOf(std::optional<uint64_t> a, std::optional<uint64_t> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

}  // namespace

CLightingEngine::CLightingEngine(Clock clock)
    : m_clock(std::move(clock))
{
    std::lock_guard lock(m_lock);
    // Arms the initial effect at time 0 and publishes a first frame, so ReadFrame has one before
    // the thread starts.
    RearmLocked(0);
}

CLightingEngine::~CLightingEngine()
{
    Stop();
}

uint64_t CLightingEngine::Now() const
{
    return m_clock ? m_clock() : SteadyMilliseconds();
}

// ---- the thread ---------------------------------------------------------------------------------

void CLightingEngine::Start()
{
    std::lock_guard lock(m_lock);
    // A second Start while the thread exists does nothing.
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_changed = true;
    m_thread = std::thread([this] { ThreadMain(); });
}

void CLightingEngine::Stop()
{
    std::thread thread;
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
        m_wake.notify_all();
        // The join happens outside the lock because the thread needs m_lock to see m_stop and
        // leave its loop.
        thread = std::move(m_thread);
    }
    if (thread.joinable())
        thread.join();
}

bool CLightingEngine::Running() const
{
    std::lock_guard lock(m_lock);
    return m_thread.joinable();
}

void CLightingEngine::SetDisplayed(bool displayed)
{
    std::lock_guard lock(m_lock);
    // An unchanged value wakes nothing.
    if (m_displayed == displayed)
        return;
    m_displayed = displayed;
    WakeLocked();
}

void CLightingEngine::ThreadMain()
{
    std::unique_lock lock(m_lock);
    while (!m_stop) {
        if (!m_displayed) {
            // Hidden: sleeps until SetDisplayed(true) or Stop, then checks the loop condition
            // again.
            m_wake.wait(lock, [this] { return m_stop || m_displayed; });
            continue;
        }
        // The lock is released around the pass because RunPass takes m_lock itself; inputs may
        // arrive meanwhile.
        lock.unlock();
        const uint64_t now = Now();
        const std::optional<uint64_t> wait = RunPass(now);
        lock.lock();
        // An input that arrived during the pass starts another pass at once instead of sleeping.
        if (m_stop || m_changed)
            continue;
        const auto woken = [this] { return m_stop || m_changed || !m_displayed; };
        // No due time: sleep until an input, stop or hide; a wait of 0 runs the next pass
        // immediately.
        if (!wait) {
            m_wake.wait(lock, woken);
        } else if (*wait > 0) {
            // The clock the engine reads may be a test's; the wait itself is real time.
            m_wake.wait_for(lock, std::chrono::milliseconds(*wait), woken);
        }
    }
    DebugOutput(std::wstring(kThreadEndLog));
}

// ---- inputs ---------------------------------------------------------------------------------------

void CLightingEngine::WakeLocked()
{
    // m_changed makes the thread run again; clearing m_settled lets a settled effect render again.
    m_changed = true;
    m_settled = false;
    m_wake.notify_all();
}

void CLightingEngine::SetRecord(const LightingRecord& record, bool rearm)
{
    std::lock_guard lock(m_lock);
    // Only a change of effect rearms by itself; other changes keep the running animation unless
    // `rearm` is set.
    const bool effectChanged = record.SelectItem != m_record.SelectItem;
    m_record = record;
    if (effectChanged || rearm)
        RearmLocked(Now());
    WakeLocked();
}

LightingRecord CLightingEngine::Record() const
{
    std::lock_guard lock(m_lock);
    return m_record;
}

void CLightingEngine::SetAudioRecord(const AudioLightRecord& record)
{
    std::lock_guard lock(m_lock);
    m_audio = record;
    WakeLocked();
}

void CLightingEngine::SetCustomColours(const CustomLights& colours)
{
    std::lock_guard lock(m_lock);
    m_state.custom = colours;
    // With the custom effect selected the new colours show at once at the record's brightness,
    // without waiting for a pass.
    if (m_record.SelectItem == lighting::fx::kCustom)
        lighting::ShowCustomColours(m_state, lighting::BrightnessValue(m_record.Light));
    PublishLocked();
    WakeLocked();
}

CLightingEngine::CustomLights CLightingEngine::CustomColours() const
{
    std::lock_guard lock(m_lock);
    return m_state.custom;
}

void CLightingEngine::SetSequence(std::vector<LightStep> steps)
{
    {
        std::lock_guard sequence(m_sequenceLock);
        m_sequence = std::move(steps);
    }
    std::lock_guard lock(m_lock);
    // The player is reset so the new steps play from the start; the first pass then counts as one
    // pass.
    m_player = {};
    WakeLocked();
}

void CLightingEngine::SetKeyEffects(std::span<const std::optional<LightStep>> steps)
{
    std::lock_guard lock(m_lock);
    m_keyEffects = lighting::MakeKeyEffects(steps);
    // Passes skip per-key effects entirely when none is active.
    m_hasKeyEffects = std::any_of(m_keyEffects.begin(), m_keyEffects.end(),
                                  [](const lighting::KeyEffect& e) { return e.active; });
    WakeLocked();
}

void CLightingEngine::KeyEvent(size_t logicalKey, bool pressed)
{
    std::lock_guard lock(m_lock);
    lighting::ApplyKeyEvent(m_record.SelectItem, m_state, ContextLocked(Now()), logicalKey,
                            pressed);
    WakeLocked();
}

void CLightingEngine::FeedAudio(std::span<const int32_t> levels)
{
    std::lock_guard lock(m_lock);
    lighting::FeedAudioLevels(m_state, ContextLocked(Now()), levels);
    WakeLocked();
}

void CLightingEngine::FeedColour(std::span<const int32_t> values)
{
    std::lock_guard lock(m_lock);
    lighting::FeedExternalColour(m_state, values);
    WakeLocked();
}

void CLightingEngine::Rearm()
{
    std::lock_guard lock(m_lock);
    RearmLocked(Now());
    WakeLocked();
}

void CLightingEngine::SeedRandom(uint32_t seed)
{
    std::lock_guard lock(m_lock);
    // No wake: the seed only affects later renders.
    m_state.random.Seed(seed);
}

void CLightingEngine::RearmLocked(uint64_t nowMs)
{
    lighting::RearmEngine(m_record.SelectItem, m_state, ContextLocked(nowMs));
    // The next render is due immediately.
    m_nextRender = nowMs;
    m_settled = false;
    PublishLocked();
}

lighting::RenderContext CLightingEngine::ContextLocked(uint64_t nowMs) const
{
    return {m_record, m_audio, nowMs};
}

// ---- passes ---------------------------------------------------------------------------------------

std::optional<uint64_t> CLightingEngine::RunPass(uint64_t nowMs)
{
    std::lock_guard lock(m_lock);
    m_changed = false;
    ++m_passes;
    const lighting::RenderContext context = ContextLocked(nowMs);
    const size_t effect = m_record.SelectItem;
    std::optional<uint64_t> next;

    if (lighting::HasRenderer(effect)) {
        // Before the grid time only the next wait is computed; the state is not rendered.
        const bool renders = nowMs >= m_nextRender;
        if (renders) {
            const uint64_t period = lighting::RenderPeriodMs(effect, m_record.Speed);
            // A batch only follows a pass that left a batching effect unsettled.
            const bool batched = lighting::RendersInBatches(effect) && m_batchPending;
            // Example: period 20, m_nextRender 100, now 165 gives 1 + 65/20 = 4 renders, capped at
            // kMaxBatchRenders.
            const uint64_t due =
                batched ? std::min(lighting::kMaxBatchRenders, 1 + (nowMs - m_nextRender) / period)
                        : 1;
            for (uint64_t render = 0; render < due; ++render) {
                // A render that leaves the state as it was has settled: until an input changes
                // something, rendering again would give the same frame.
                const lighting::EngineState before = m_state;
                lighting::RenderEffect(effect, m_state, context);
                // Clock-driven effects never settle, since the blink changes with time alone.
                m_settled = !lighting::RendersByClock(effect) && before == m_state;
                if (m_settled)
                    break;
            }
            // A batch keeps the renders on their grid; a render late by more than a batch starts
            // the grid again from now.
            m_nextRender = batched ? m_nextRender + due * period : nowMs + period;
            // Continuing the example, 100 + 4 × 20 = 180 stays; if the cap left the grid at or
            // before now, it restarts at now + period.
            if (m_nextRender <= nowMs)
                m_nextRender = nowMs + period;
        }
        if (lighting::RendersByClock(effect)) {
            // Blinking effects wake at the later of the next toggle (last toggle plus interval ×
            // blink unit) and the next render.
            const uint64_t toggle =
                m_state.lastToggle +
                uint64_t{lighting::BlinkInterval(m_record.Speed)} * lighting::kBlinkUnitMs;
            const uint64_t due = std::max(toggle, m_nextRender);
            next = due > nowMs ? due - nowMs : 0;
        } else if (!m_settled) {
            next = m_nextRender > nowMs ? m_nextRender - nowMs : 0;
            // After a batch the next one waits; an input that came before its render was due
            // is rendered when it is due.
            if (lighting::RendersInBatches(effect) && renders)
                next = std::max(*next, lighting::kRenderBatchMs);
        }
        m_batchPending = lighting::RendersInBatches(effect) && !m_settled;
    } else {
        // Each elapsed millisecond since the last pass counts as a pass, at least 1: 40 ms gives
        // 40 passes, 1000 ms gives 255.
        const uint64_t elapsed = m_player.started ? nowMs - m_lastPass : 1;
        const unsigned passes =
            static_cast<unsigned>(std::clamp<uint64_t>(elapsed, 1, kMaxCountedPasses));
        std::lock_guard sequence(m_sequenceLock);
        lighting::PlaySequence(m_state, m_player, m_sequence, context, passes);
        next = lighting::SequenceNextChange(m_player, m_sequence, context, nowMs);
    }

    if (m_hasKeyEffects) {
        lighting::ApplyKeyEffects(m_state, m_keyEffects, nowMs);
        // Wakes for whichever comes first, the effect's change or a key effect's.
        next = EarlierOf(next, lighting::KeyEffectsNextChange(m_keyEffects, nowMs));
    }
    m_lastPass = nowMs;
    PublishLocked();
    return next;
}

// A single render without scheduling: m_nextRender, m_settled, m_passes and m_lastPass are left as
// they are.
void CLightingEngine::RenderOnce(uint64_t nowMs)
{
    std::lock_guard lock(m_lock);
    const lighting::RenderContext context = ContextLocked(nowMs);
    const size_t effect = m_record.SelectItem;
    if (lighting::HasRenderer(effect)) {
        lighting::RenderEffect(effect, m_state, context);
    } else {
        std::lock_guard sequence(m_sequenceLock);
        lighting::PlaySequence(m_state, m_player, m_sequence, context, 1);
    }
    if (m_hasKeyEffects)
        lighting::ApplyKeyEffects(m_state, m_keyEffects, nowMs);
    PublishLocked();
}

void CLightingEngine::PublishLocked()
{
    std::lock_guard frame(m_frameLock);
    // Identical keys keep the generation, so readers can tell nothing changed; generation 0 forces
    // the first publish.
    if (m_front.keys == m_state.keys && m_front.generation != 0)
        return;
    m_front.keys = m_state.keys;
    ++m_front.generation;
}

CLightingEngine::Frame CLightingEngine::ReadFrame() const
{
    std::lock_guard frame(m_frameLock);
    return m_front;
}

lighting::EngineState CLightingEngine::State() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

uint64_t CLightingEngine::PassCount() const
{
    std::lock_guard lock(m_lock);
    return m_passes;
}

}  // namespace dw

#pragma once

// The keyboard's lighting engine: the working state, what it is given (the lighting record,
// the audio lighting record, the custom colours, the active sequence, the keys' own steps, key
// events and audio or colour input), and the lighting thread that renders the selected effect
// into the per-key light state at the effect's speed.
//
// The thread sleeps until the next pass that can change anything: the next render of an
// animated effect, the next toggle of a blinking one, the next frame of the sequence or of a
// key's own step. An effect that has settled (a render left the state as it was: a static
// effect, a reaction that died down) and an engine nobody looks at (SetDisplayed(false)) do
// not wake it at all; any input wakes it. Its waits are on a condition that Stop also signals,
// so it always ends within one pass.
//
// Readers (the preview and the light-frame timer) take the per-key state with ReadFrame: the
// thread publishes each pass's result as a whole under a short lock, so a frame never mixes
// two renders.
//
// Every input may come from any thread. RunPass makes one pass on the caller's thread at a
// given time, for tests and for tools that render without a thread.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "keyboard/LightingEngineState.h"
#include "keyboard/SequencePlayback.h"
#include "model/AudioLightRecord.h"
#include "model/LightStep.h"
#include "model/LightingRecord.h"

namespace dw {

class CLightingEngine {
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<uint64_t()>;
    using KeyLights = std::array<LightState, lighting::kKeyCount>;
    using CustomLights = std::array<lighting::CustomKeyLight, lighting::kKeyCount>;

    // A consistent copy of the per-key light state and the number of the pass that made it.
    struct Frame {
        KeyLights keys{};
        uint64_t generation = 0;
    };

    // An empty clock uses the steady clock.
    explicit CLightingEngine(Clock clock = {});
    ~CLightingEngine();
    CLightingEngine(const CLightingEngine&) = delete;
    CLightingEngine& operator=(const CLightingEngine&) = delete;

    // ---- the thread ---------------------------------------------------------------------------
    void Start();
    // Ends the thread and waits for it; it ends within one pass.
    void Stop();
    bool Running() const;
    // Whether anything shows the engine's output (a visible preview, a light-frame stream).
    // While nothing does the thread sleeps until that changes.
    void SetDisplayed(bool displayed);

    // ---- inputs -------------------------------------------------------------------------------
    // Takes a new lighting record. The engine re-arms when the effect index changed, or when
    // `rearm` says so (applying the profile's lighting re-arms the custom-light effect too).
    void SetRecord(const LightingRecord& record, bool rearm = false);
    LightingRecord Record() const;
    void SetAudioRecord(const AudioLightRecord& record);
    // The custom group's colours; in the custom-light effect the keys show them at once.
    void SetCustomColours(const CustomLights& colours);
    CustomLights CustomColours() const;
    // The active sequence (effects without a renderer play it from its first step).
    void SetSequence(std::vector<LightStep> steps);
    // The keys' own steps, one slot per logical key; their counters restart.
    void SetKeyEffects(std::span<const std::optional<LightStep>> steps);
    // A grid key went down or up (already mapped from the keyboard's key number).
    void KeyEvent(size_t logicalKey, bool pressed);
    void FeedAudio(std::span<const int32_t> levels);
    void FeedColour(std::span<const int32_t> values);
    // Re-arms the engine for the current effect.
    void Rearm();

    // ---- output -------------------------------------------------------------------------------
    Frame ReadFrame() const;

    // ---- one pass -----------------------------------------------------------------------------
    // Makes the pass due at `nowMs`; returns the milliseconds until the next pass that can change
    // anything, or nothing when only an input can.
    std::optional<uint64_t> RunPass(uint64_t nowMs);
    // Renders the current effect once regardless of its timing (renderer invocation, or one
    // sequence pass for an effect without a renderer) and publishes the frame.
    void RenderOnce(uint64_t nowMs);
    // Seeds the random source (repeatable runs).
    void SeedRandom(uint32_t seed);
    // A copy of the working state.
    lighting::EngineState State() const;
    // Passes made so far.
    uint64_t PassCount() const;

private:
    void ThreadMain();
    uint64_t Now() const;
    lighting::RenderContext ContextLocked(uint64_t nowMs) const;
    void RearmLocked(uint64_t nowMs);
    void PublishLocked();
    // Marks that an input changed something; the thread makes a pass at once.
    void WakeLocked();

    Clock m_clock;

    // Data lock: the working state and everything the renders read.
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    lighting::EngineState m_state;
    LightingRecord m_record;
    AudioLightRecord m_audio;
    lighting::KeyEffects m_keyEffects{};
    bool m_hasKeyEffects = false;
    lighting::SequencePlayer m_player;
    uint64_t m_nextRender = 0;
    // The last pass left renders to the next batch (the effect renders in batches and had not
    // settled): the next pass makes the renders that came due meanwhile.
    bool m_batchPending = false;
    uint64_t m_lastPass = 0;
    bool m_settled = false;
    bool m_changed = true;
    bool m_displayed = true;
    bool m_stop = false;
    uint64_t m_passes = 0;

    // Sequence lock: the active sequence's steps.
    mutable std::mutex m_sequenceLock;
    std::vector<LightStep> m_sequence;

    // The published frame.
    mutable std::mutex m_frameLock;
    Frame m_front;

    std::thread m_thread;
};

}  // namespace dw

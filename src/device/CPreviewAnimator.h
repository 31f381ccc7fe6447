#pragma once

// One pass of a mouse's, mousepad's or headset's lighting preview at a time: the effect entry
// of the lighting record chooses the step (PreviewDispatch.h), the step runs when its interval
// has passed, the saved light sequence plays in every pass for the entries without a step, and
// on the mousepad and the headset the per-key effect layer is applied after every pass.
//
// A pass says how long until the next pass that can change anything, or that only a change
// can (a static colour shown, lights dark, a glow faded out), so the thread around it never
// wakes to find nothing to do. The record is read from the preview at every pass; a new effect
// entry starts a new running light (both effect buffers cleared, column 0 marked), which the
// mousepad and headset need as much as the mouse does, and steps at once.
//
// Threads: RunPass runs on the preview thread; StartGlow on the mouse's notification reader;
// the rest on the UI thread. Everything here is under one lock.

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "device/CLightPreview.h"
#include "device/PreviewDispatch.h"
#include "keyboard/LightingEngineState.h"
#include "keyboard/SequencePlayback.h"
#include "model/LightStep.h"
#include "mouse/KeyPressGlow.h"

namespace dw {

class CPreviewAnimator {
public:
    // Milliseconds per tick of the mouse and per pass of the mousepad and headset: a step with
    // interval n runs every n x kTickMs.
    static constexpr uint64_t kTickMs = 2;
    // The effect entry whose step is the key-press glow (mouse).
    static constexpr uint8_t kGlowEntry = 6;

    // `preview` must outlive the animator.
    CPreviewAnimator(CLightPreview& preview, PreviewFamily family);

    // Makes the pass due at `nowMs` (the preview's clock). Returns the milliseconds until the
    // next pass that can change anything, or nothing when only a change can.
    std::optional<uint64_t> RunPass(uint64_t nowMs);

    // Notification 0x0403 of the mouse: every light at full level with hue hues[i], fading from
    // the next step. Ignored unless the key-press glow is the record's entry. True when it
    // started (the thread is then to be woken).
    bool StartGlow(std::span<const uint8_t> hues);
    KeyPressGlow Glow() const;

    // The active saved sequence; it plays from its first step.
    void SetSequence(std::vector<LightStep> steps);
    // The lights' own steps (steps[i] for light i); mousepad and headset only.
    void SetKeyEffects(std::span<const std::optional<LightStep>> steps);

    PreviewFamily Family() const { return m_family; }

private:
    std::optional<uint64_t> StepLocked(const LightingRecord& record, const PreviewRow& row,
                                       uint64_t nowMs);
    std::optional<uint64_t> PlaySequenceLocked(const LightingRecord& record, uint64_t nowMs);
    std::optional<uint64_t> ApplyKeyEffectsLocked(uint64_t nowMs);
    // Runs `render` on the sequence player's state with the preview's lights copied in and out.
    template <class Render>
    void OnLightsAsKeys(Render&& render);

    CLightPreview& m_preview;
    const PreviewFamily m_family;
    const uint64_t m_passMs;

    mutable std::mutex m_lock;
    std::optional<LightingRecord> m_lastRecord;
    uint64_t m_nextStep = 0;
    uint64_t m_lastPass = 0;
    bool m_settled = false;
    KeyPressGlow m_glow;
    std::vector<LightStep> m_sequence;
    lighting::SequencePlayer m_player;
    lighting::KeyEffects m_keyEffects{};
    bool m_hasKeyEffects = false;
    // The lights as the sequence player and the per-key layer see them: keys 0..n-1.
    lighting::EngineState m_keys;
};

}  // namespace dw

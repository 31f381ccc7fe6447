#pragma once

// The preview thread of a mouse, mousepad or headset page: it makes the animator's passes and
// between them blocks on its stop event for as long as the animator says nothing can change
// (the current step's interval, the next blink toggle), or until a change wakes it: a new
// lighting record, a key-press glow, a new sequence. While its page is not seen it makes no
// passes at all. Stop sets the event and joins; the thread leaves at once, whatever it was
// waiting for.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "device/CPreviewAnimator.h"

namespace dw {

class CLightPreviewThread {
public:
    // `preview` must outlive the thread. `exitLog` is the diagnostic line written when the
    // thread leaves (empty: none).
    CLightPreviewThread(CLightPreview& preview, PreviewFamily family, std::wstring exitLog = {});
    ~CLightPreviewThread();
    CLightPreviewThread(const CLightPreviewThread&) = delete;
    CLightPreviewThread& operator=(const CLightPreviewThread&) = delete;

    // Starts the thread (nothing when it runs); the preview's record changes wake it.
    void Start();
    void Stop();
    bool Running() const;
    // Something the animator reads changed: the thread makes a pass now.
    void Wake();
    // Whether anybody sees the preview (its page is shown). While nobody does, the thread makes
    // no passes and blocks until the preview is seen again, stopped or told so; then it makes a
    // pass at once, at the animation's current time. Seen until told otherwise.
    void SetSeen(bool seen);

    // Notification 0x0403 of the mouse (see CPreviewAnimator::StartGlow); wakes the thread.
    void StartGlow(std::span<const uint8_t> hues);
    void SetSequence(std::vector<LightStep> steps);
    void SetKeyEffects(std::span<const std::optional<LightStep>> steps);

    CPreviewAnimator& Animator() { return m_animator; }
    const CPreviewAnimator& Animator() const { return m_animator; }
    // Passes made since the start (for tests that wait for the thread).
    uint64_t PassCount() const;

private:
    void ThreadMain();

    CLightPreview& m_preview;
    CPreviewAnimator m_animator;
    const std::wstring m_exitLog;

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_changed = false;
    bool m_seen = true;
    uint64_t m_passes = 0;
    std::thread m_thread;
};

}  // namespace dw

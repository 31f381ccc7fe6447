/*
 * Runs one preview pass per call. Each pass compares the preview's lighting record with the last
 * one seen, runs either the entry's step or the saved sequence, and on the mousepad and headset
 * then applies the per-key layer. It returns the time until the next useful pass. m_nextStep,
 * m_settled and m_lastPass carry the timing from pass to pass, and a record change or a glow start
 * clears m_settled. The sequence and the per-key layer render into m_keys, which is copied from
 * the lights and written back within the same pass. All members are used under m_lock, while calls
 * into the preview take the preview's own locks.
 */
#include "device/CPreviewAnimator.h"

#include <algorithm>

#include "device/PreviewEffects.h"
#include "model/LightingTables.h"

namespace dw {
namespace {

// The mouse counts a pass every millisecond; the mousepad and the headset wait 1 ms on their
// stop event and then sleep 1 ms, so theirs take two.
constexpr uint64_t kMousePassMs = 1;
constexpr uint64_t kPadPassMs = 2;
// Passes counted at most when several went by at once (the sequence's counters wrap at 255).
constexpr uint64_t kMaxCountedPasses = 255;

// An empty value means no deadline, so the other one wins: EarlierOf(5, nothing) is 5,
// EarlierOf(5, 3) is 3, and two empty values stay empty.
std::optional<uint64_t> EarlierOf(std::optional<uint64_t> a, std::optional<uint64_t> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

bool Blinks(PreviewStepKind step)
{
    return step == PreviewStepKind::BlinkCycle || step == PreviewStepKind::BlinkFourColour;
}

// Steps whose every run shows the same thing until the record changes.
bool Still(PreviewStepKind step)
{
    return step == PreviewStepKind::Static || step == PreviewStepKind::Off;
}

}  // namespace

CPreviewAnimator::CPreviewAnimator(CLightPreview& preview, PreviewFamily family)
    : m_preview(preview),
      m_family(family),
      m_passMs(family == PreviewFamily::Mouse ? kMousePassMs : kPadPassMs)
{
    // The running light is started before the first pass, just as RunPass starts it again on every
    // entry change.
    m_preview.RunStep([](CLightPreview::Work& work) { preview::StartRunningLight(work); });
}

template <class Render>
void CPreviewAnimator::OnLightsAsKeys(Render&& render)
{
    std::vector<LightState> lights = m_preview.LightStates();
    // Only lights that have a key slot are copied. The write-back takes the minimum again because
    // the light count can change through SetLightCount between the copy and the step.
    const size_t count = std::min(lights.size(), m_keys.keys.size());
    std::copy_n(lights.begin(), count, m_keys.keys.begin());
    render();
    m_preview.RunStep([&](CLightPreview::Work& work) {
        for (size_t i = 0; i < std::min(count, work.lights.size()); ++i) {
            // Each light takes the rendered state but keeps its own flag, as the preview's
            // built-in steps do.
            const uint8_t flag = work.lights[i].flag;
            work.lights[i] = m_keys.keys[i];
            work.lights[i].flag = flag;
        }
    });
}

std::optional<uint64_t> CPreviewAnimator::RunPass(uint64_t nowMs)
{
    std::lock_guard lock(m_lock);
    const LightingRecord record = m_preview.GetLightingRecord();
    const PreviewRow row = PreviewRowFor(m_family, record.SelectItem);
    // On the first pass (no record yet) or on a new effect entry, the running light restarts and
    // any glow is dropped.
    if (!m_lastRecord || m_lastRecord->SelectItem != record.SelectItem) {
        m_preview.RunStep([](CLightPreview::Work& work) { preview::StartRunningLight(work); });
        m_glow = {};
    }
    if (!m_lastRecord || *m_lastRecord != record) {
        // Any change of the record shows at once.
        m_nextStep = nowMs;
        // A Static or Off step that had settled runs again with the new record.
        m_settled = false;
        m_lastRecord = record;
    }
    std::optional<uint64_t> wait = row.step == PreviewStepKind::Sequence
                                       ? PlaySequenceLocked(record, nowMs)
                                       : StepLocked(record, row, nowMs);
    // The mouse never applies the per-key layer, and the others skip it when no light has an
    // active effect.
    if (m_family != PreviewFamily::Mouse && m_hasKeyEffects)
        wait = EarlierOf(wait, ApplyKeyEffectsLocked(nowMs));
    // PlaySequenceLocked counts the passes elapsed since this reading.
    m_lastPass = nowMs;
    return wait;
}

std::optional<uint64_t> CPreviewAnimator::StepLocked(const LightingRecord& record,
                                                     const PreviewRow& row, uint64_t nowMs)
{
    // Once settled, nothing runs until a record change or StartGlow clears the flag.
    if (m_settled)
        return std::nullopt;
    // The step is not due yet, so the remainder is returned: with m_nextStep 110 and nowMs 104 the
    // result is 6.
    if (nowMs < m_nextStep)
        return m_nextStep - nowMs;
    const uint8_t entry = record.SelectItem;
    switch (row.step) {
        case PreviewStepKind::GroupWave:
            m_preview.RunStep(preview::StepGroupWave);
            break;
        case PreviewStepKind::LightWave:
            m_preview.RunStep(m_family == PreviewFamily::Headset ? preview::StepHeadsetWave
                                                                 : preview::StepPadWave);
            break;
        case PreviewStepKind::Cycle:
            m_preview.StepCycle();
            break;
        case PreviewStepKind::Breath:
            m_preview.StepBreath();
            break;
        case PreviewStepKind::Static:
            m_preview.StepStatic();
            break;
        case PreviewStepKind::BlinkCycle:
            m_preview.StepBlinkCycle();
            break;
        case PreviewStepKind::FourColour:
            m_preview.StepFourColour();
            break;
        case PreviewStepKind::BlinkFourColour:
            m_preview.StepBlinkFourColour();
            break;
        case PreviewStepKind::Off:
            m_preview.StepOff();
            break;
        case PreviewStepKind::RunningGroups:
            m_preview.RunStep(
                [entry](CLightPreview::Work& work) { preview::StepRunningGroups(work, entry); });
            break;
        case PreviewStepKind::RunningSingles:
        case PreviewStepKind::RunningPairs: {
            const bool pairs = row.step == PreviewStepKind::RunningPairs;
            m_preview.RunStep([entry, pairs](CLightPreview::Work& work) {
                preview::StepRunningLights(work, entry, pairs);
            });
            break;
        }
        case PreviewStepKind::KeyPressGlow:
            m_preview.RunStep(
                [this](CLightPreview::Work& work) { preview::StepGlow(work, m_glow); });
            break;
        case PreviewStepKind::Sequence:
            break;
    }
    // The period is the interval times kTickMs: an interval of 5 gives 10 ms, so the next step
    // falls at nowMs + 10.
    const uint64_t period = uint64_t{PreviewInterval(row, record.Speed)} * kTickMs;
    m_nextStep = nowMs + period;
    // Still steps and a glow that has faded out show nothing new, so the animator settles and asks
    // for no timed wake.
    if (Still(row.step) || (row.step == PreviewStepKind::KeyPressGlow && !m_glow.Glowing())) {
        m_settled = true;
        return std::nullopt;
    }
    if (Blinks(row.step)) {
        // Between two toggles a blinking step shows the same thing; the next pass is the toggle.
        const uint64_t interval =
            uint64_t{lighting::BlinkInterval(record.Speed)} * lighting::kBlinkUnitMs;
        const uint64_t toggle = m_preview.GetCounters().lastToggle + interval;
        // Taking the maximum lets a later toggle win. With the period ending at now + 10 and the
        // toggle due at now + 40, the wait is 40. It also keeps m_nextStep at or after nowMs, so
        // the subtraction below cannot wrap.
        m_nextStep = std::max(m_nextStep, toggle);
    }
    return m_nextStep - nowMs;
}

std::optional<uint64_t> CPreviewAnimator::PlaySequenceLocked(const LightingRecord& record,
                                                             uint64_t nowMs)
{
    // A clock that did not advance counts as 0 elapsed, which the clamp below turns into one pass.
    const uint64_t elapsed = nowMs > m_lastPass ? nowMs - m_lastPass : 0;
    // On the mouse (1 ms per pass), 7 ms gives 7 passes. On the mousepad (2 ms per pass), 7 ms
    // gives 3. On the mouse, 1000 ms is capped at 255.
    const auto passes =
        static_cast<unsigned>(std::clamp<uint64_t>(elapsed / m_passMs, 1, kMaxCountedPasses));
    const lighting::RenderContext context{record, {}, nowMs};
    OnLightsAsKeys([&] { lighting::PlaySequence(m_keys, m_player, m_sequence, context, passes); });
    const std::optional<uint64_t> next =
        lighting::SequenceNextChange(m_player, m_sequence, context, nowMs);
    // The sequence counts passes: it is never asked back sooner than one pass.
    return next ? std::optional<uint64_t>(std::max(*next, m_passMs)) : std::nullopt;
}

std::optional<uint64_t> CPreviewAnimator::ApplyKeyEffectsLocked(uint64_t nowMs)
{
    OnLightsAsKeys([&] { lighting::ApplyKeyEffects(m_keys, m_keyEffects, nowMs); });
    const std::optional<uint64_t> next = lighting::KeyEffectsNextChange(m_keyEffects, nowMs);
    // The per-key layer gets the same one-pass floor: on the mousepad, a change due in 0 ms gives
    // 2.
    return next ? std::optional<uint64_t>(std::max(*next, m_passMs)) : std::nullopt;
}

bool CPreviewAnimator::StartGlow(std::span<const uint8_t> hues)
{
    // The family and the entry are checked through the preview's lock before m_lock is taken.
    if (m_family != PreviewFamily::Mouse || m_preview.GetLightingRecord().SelectItem != kGlowEntry)
        return false;
    std::lock_guard lock(m_lock);
    m_glow.Start(hues);
    // This lets a glow step that settled after fading run again. The caller must wake the thread,
    // since a settled pass returns no wait.
    m_settled = false;
    return true;
}

KeyPressGlow CPreviewAnimator::Glow() const
{
    std::lock_guard lock(m_lock);
    // Returns a copy taken under the lock, so the caller never sees a glow halfway through a pass.
    return m_glow;
}

void CPreviewAnimator::SetSequence(std::vector<LightStep> steps)
{
    std::lock_guard lock(m_lock);
    m_sequence = std::move(steps);
    // Resetting the player makes the new sequence start at its first step. Nothing is woken here;
    // the thread wrapper does that.
    m_player = {};
}

void CPreviewAnimator::SetKeyEffects(std::span<const std::optional<LightStep>> steps)
{
    std::lock_guard lock(m_lock);
    std::vector<std::optional<LightStep>> perKey(steps.begin(), steps.end());
    m_keyEffects = lighting::MakeKeyEffects(perKey);
    // RunPass skips the per-key layer entirely unless at least one key effect is active.
    m_hasKeyEffects = std::any_of(m_keyEffects.begin(), m_keyEffects.end(),
                                  [](const lighting::KeyEffect& e) { return e.active; });
}

}  // namespace dw

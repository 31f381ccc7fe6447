#pragma once

// The lighting preview of a device page: one state per light of the page, the lighting record
// the previews show, the counters of the animated previews and the clock the blinking ones
// measure their intervals with, and the working buffers of the host-rendered effects (a level
// per key and a row of columns).
//
// Each preview step writes every light's colour and brightness from the record and the
// counters, keeping the lights' flags. The steps run on the lighting-synchronisation and preview
// threads while the UI thread paints, so the light states, the record and the counters are
// guarded by one lock (a painter sees each light whole; a frame may still mix two steps). The
// effect buffers have a lock of their own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "model/DeviceLightState.h"
#include "model/LightingRecord.h"

namespace dw {

class CLightPreview {
public:
    // Sizes of the effect buffers.
    static constexpr size_t kPerKeyLevelCount = 170;
    static constexpr size_t kColumnCount = 23;
    // RaiseMarkedLevels looks at this many leading columns.
    static constexpr size_t kMarkedColumnCount = 9;
    // A key level raised by RaiseMarkedLevels.
    static constexpr uint8_t kFullLevel = 255;

    // Milliseconds of a monotonic clock.
    using Clock = std::function<uint64_t()>;

    // The animated previews' position.
    struct Counters {
        uint8_t step = 0;         // position on the curve or the colour wheel
        uint8_t colour = 0;       // colour of the breathing previews
        uint8_t blink = 0;        // 1 while a blinking preview is lit
        uint64_t lastToggle = 0;  // clock reading of the last blink toggle
        friend bool operator==(const Counters&, const Counters&) = default;
    };

    // Everything a device's own preview step works on, handed out under both locks.
    struct Work {
        const LightingRecord& record;
        Counters& counters;
        std::span<LightState> lights;
        std::array<uint8_t, kPerKeyLevelCount>& levels;
        std::array<uint8_t, kColumnCount>& columns;
    };

    // The clock of the blinking previews; an empty clock restores the steady clock.
    void SetClock(Clock clock);
    uint64_t Now() const;

    // Runs `step` on the preview's state with both locks held, so a step of a device's own
    // (a wave over light groups, a running light) changes it as whole as the steps below do.
    void RunStep(const std::function<void(Work&)>& step);

    // Called (outside the locks) whenever the lighting record is set, so a preview thread that
    // waits for a change wakes. Empty: nobody is told.
    void SetRecordListener(std::function<void()> listener);

    // ---- lights -------------------------------------------------------------------------------
    // Sets the number of lights and zeroes every state and extra, whether or not it changed.
    void SetLightCount(size_t count);
    size_t LightCount() const;
    // Stores `colour` (PackLightColour) and `flag` as light `index`; ignored out of range.
    void SetLightState(int index, uint32_t colour, uint8_t flag);
    // Light `index`, or all zero out of range.
    LightState GetLightState(int index) const;
    // Every light state, as one consistent copy.
    std::vector<LightState> LightStates() const;
    std::vector<LightExtra> LightExtras() const;
    // Ignored out of range.
    void SetLightExtra(size_t index, const LightExtra& extra);

    void SetLightingRecord(const LightingRecord& record);
    LightingRecord GetLightingRecord() const;

    Counters GetCounters() const;
    void SetCounters(const Counters& counters);

    // ---- preview steps ------------------------------------------------------------------------
    // Breathing in the record's colour, or round the colour wheel when it is multi-coloured.
    void StepBreath();
    // Breathing through the four fixed colours.
    void StepFourColour();
    // The record's colour at its brightness.
    void StepStatic();
    // Round the colour wheel.
    void StepCycle();
    // Blinking at the record's speed, in its colour or round the colour wheel.
    void StepBlinkCycle();
    // Blinking through the four fixed colours.
    void StepBlinkFourColour();
    // Every light dark.
    void StepOff();

    // ---- effect buffers -----------------------------------------------------------------------
    // Lowers key `keyIndex`'s level by one fade step: mode 0 the kind-0 fade, mode 29 the audio
    // fade, any other mode the standard fade. An index outside the buffer is ignored.
    void FadeKeyLevel(int keyIndex, int mode);
    // Sets the key level to full for each of the first kMarkedColumnCount columns that is
    // non-zero (same index).
    void RaiseMarkedLevels();
    // Rotates the columns by one place: towards higher indices when `direction` is non-zero
    // (the last comes to the front), otherwise towards lower indices.
    void RotateColumns(int direction);
    void ClearEffectBuffers();
    std::array<uint8_t, kPerKeyLevelCount> KeyLevels() const;
    std::array<uint8_t, kColumnCount> Columns() const;
    // Ignored out of range.
    void SetKeyLevel(size_t index, uint8_t level);
    void SetColumn(size_t index, uint8_t value);

private:
    // Writes colour and brightness into every light state, keeping the flags. Lock held.
    void FillLightsLocked(uint8_t red, uint8_t green, uint8_t blue, uint8_t brightness);
    // Whether the blink interval of the record has passed; if so the phase toggles. Lock held.
    bool BlinkDueLocked();
    uint64_t NowLocked() const;

    mutable std::mutex m_lightLock;
    std::vector<LightState> m_lightStates;
    std::vector<LightExtra> m_lightExtras;
    LightingRecord m_lightingRecord;
    Counters m_counters;
    Clock m_clock;
    std::function<void()> m_recordListener;

    mutable std::mutex m_effectLock;
    std::array<uint8_t, kPerKeyLevelCount> m_keyLevels{};
    std::array<uint8_t, kColumnCount> m_columns{};
};

}  // namespace dw
